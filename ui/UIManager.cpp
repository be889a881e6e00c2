/*
 * Stamps each box added in a frame with its position, world, input owner and layer, then draws the
 * boxes sorted by owner, layer and depth, and empties the queue. AddToQueue reads the current
 * queue state, so SetQueueOwner, BeginLayer and the like must come before the box they concern.
 * m_layer is the live count of the current owner only; the counts of the others wait in
 * m_ownerLayers. Windows are a separate list, rendered by RenderWindows.
 */
#include "ui/UIManager.h"

#include "graphics/DrawWatcher.h"
#include "graphics/RenderTarget.h"
#include "graphics/Renderer.h"
#include "ui/UIBox.h"
#include "ui/ScreenBox.h"

#include <algorithm>

namespace Lumra {

// With m_layer at 0, a covering box gets layer 1, plain boxes after it also get 1, and the next
// covering box gets 2. A box rejected here opens no layer, so a pending BeginLayer waits for the
// next box accepted.
void cUIManager::AddToQueue(cUIBoxWithFP* box)
{
    if (box == nullptr || (box->GetColor() >> 24) == 0) {
        return;
    }
    QueueEntry entry;
    entry.box = box;
    entry.alive = box->LifeToken();
    if (box->IsCovering() || m_layerPending) {
        ++m_layer;
        m_layerPending = false;
    }
    entry.layer = m_underCovers ? 0 : m_layer;
    entry.owner = m_underCovers ? 0 : m_queueOwner;
    entry.part = m_queuePart;
    entry.aboveDims = m_aboveDims;
    entry.x = box->GetX();
    entry.y = box->GetY();
    cRenderer* renderer = m_renderer != nullptr ? m_renderer : box->GetRenderer();
    if (renderer != nullptr) {
        // Taken now because the caller may change the world before Render, which multiplies it by
        // the world in force then.
        renderer->GetWorldMatrix(&entry.world);
    }
    m_queue.push_back(entry);
}

namespace {

// Reads depths when sorting, not when queueing, and dereferences both boxes, so destroyed ones
// must be dropped first.
bool DrawnBefore(const cUIManager::QueueEntry& a, const cUIManager::QueueEntry& b)
{
    if (a.owner != b.owner) {
        return a.owner < b.owner;
    }
    return a.layer != b.layer ? a.layer < b.layer : a.box->GetDepth() < b.box->GetDepth();
}

} // namespace

// With owners 1 to 3 open, closing 2 leaves m_owners at 1, so the next owner opened is 2 again.
// Owner 0 and numbers above m_owners are ignored.
void cUIManager::CloseInputOwner(std::int32_t owner)
{
    if (owner > 0 && owner <= m_owners) {
        m_owners = owner - 1;
    }
}

// Grows the list with zeros as needed; growth can move it, so use the reference before the next
// call.
std::int32_t& cUIManager::LayerOf(std::int32_t owner)
{
    const std::size_t index = std::size_t(std::max(owner, 0));
    if (m_ownerLayers.size() <= index) {
        m_ownerLayers.resize(index + 1, 0);
    }
    return m_ownerLayers[index];
}

std::int32_t cUIManager::SetQueueOwner(std::int32_t owner)
{
    const std::int32_t before = m_queueOwner;
    // Each owner counts its own covering boxes: a modal box queued first in
    // its frame would otherwise lift the whole screen above the menu bar,
    // which is queued under the screen's covers and so vanished under it.
    if (owner != before) {
        // Owner 0 at layer 2 stores the 2 while a new owner 1 starts from 0; switching back
        // resumes at 2.
        LayerOf(before) = m_layer;
        m_layer = LayerOf(owner);
    }
    m_queueOwner = owner;
    return before;
}

void cUIManager::DropGoneBoxes() const
{
    std::erase_if(m_queue, [](const QueueEntry& entry) { return entry.BoxGone(); });
}

std::vector<cUIManager::QueueEntry> cUIManager::DrawOrder() const
{
    DropGoneBoxes();
    // Sorts a copy, so Queue still answers in queue order.
    std::vector<QueueEntry> order = m_queue;
    std::stable_sort(order.begin(), order.end(), DrawnBefore);
    return order;
}

const cUIBoxWithFP* cUIManager::TopBoxAt(std::int32_t x, std::int32_t y) const
{
    const std::vector<QueueEntry> order = DrawOrder();
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        const cUIBoxWithFP& box = *it->box;
        // The right and bottom edges are outside: a box queued at x 10 with width 20 is hit from
        // 10 to 29.
        if (box.IsVisible() && x >= it->x && y >= it->y && x < it->x + std::int32_t(box.GetWidth()) &&
            y < it->y + std::int32_t(box.GetHeight())) {
            return &box;
        }
    }
    return nullptr;
}

bool cUIManager::Render()
{
    DropGoneBoxes();
    std::stable_sort(m_queue.begin(), m_queue.end(), DrawnBefore);
    cRenderer* renderer = m_renderer;
    if (renderer == nullptr && !m_queue.empty()) {
        renderer = m_queue.front().box->GetRenderer();
    }
    if (DrawWatcher() != nullptr) {
        DrawWatcher()->QueueDrawing(renderer);
    }
    cMatrix4 w0;
    if (renderer != nullptr) {
        renderer->GetWorldMatrix(&w0);
    }
    bool ok = true;
    for (const QueueEntry& entry : m_queue) {
        // A box's draw may free another.
        if (entry.BoxGone()) {
            continue;
        }
        cUIBoxWithFP& box = *entry.box;
        const std::int32_t oldX = box.GetX();
        const std::int32_t oldY = box.GetY();
        // The box takes its queued place for the draw only, so a box queued twice can appear in
        // two places.
        if (!box.SetPosition(entry.x, entry.y)) {
            ok = false;
            break;
        }
        if (renderer != nullptr) {
            renderer->SetWorldMatrix(entry.world * w0);
        }
        const bool drawn = box.Draw();
        const bool moved = box.SetPosition(oldX, oldY);
        // A failure ends the drawing; the entries left are dropped with the queue, and the world
        // is still put back.
        if (!drawn || !moved) {
            ok = false;
            break;
        }
    }
    if (renderer != nullptr) {
        renderer->SetWorldMatrix(w0);
    }
    // The capacity stays for the next frame.
    m_queue.clear();
    // Counted afresh each frame, unless drawn from inside a part (a window
    // composing its own layers).
    if (m_queuePart == 0) {
        m_parts = 0;
    }
    m_layer = 0;
    m_ownerLayers.clear();
    m_layerPending = false;
    return ok;
}

// Rebuilds each owner's count from its highest layer: if owner 0 comes back with layers 0 to 2,
// its next covering box gets 3.
void cUIManager::SwapQueue(std::vector<QueueEntry>& other)
{
    m_queue.swap(other);
    DropGoneBoxes();
    m_ownerLayers.clear();
    for (const QueueEntry& entry : m_queue) {
        std::int32_t& layer = LayerOf(entry.owner);
        layer = std::max(layer, entry.layer);
    }
    m_layer = LayerOf(m_queueOwner);
    m_layerPending = false;
}

void cUIManager::AddWindow(cWindow* window)
{
    if (window != nullptr && std::find(m_windows.begin(), m_windows.end(), window) == m_windows.end()) {
        m_windows.push_back(window);
    }
}

void cUIManager::RemoveWindow(cWindow* window)
{
    const auto it = std::find(m_windows.begin(), m_windows.end(), window);
    if (it != m_windows.end()) {
        m_windows.erase(it);
    }
}

bool cUIManager::RenderWindows()
{
    ++m_windowPass;
    if (m_windows.empty()) {
        return true;
    }
    if (m_renderer == nullptr) {
        return false;
    }
    bool on = false;
    int src = 0, dst = 0, srcAlpha = 0, dstAlpha = 0;
    m_renderer->GetSeparateAlphaBlend(&on, &src, &dst, &srcAlpha, &dstAlpha);
    m_renderer->SetSeparateAlphaBlend(true, kBlendSrcAlpha, kBlendInvSrcAlpha, kBlendOne, kBlendOne);
    cRenderTarget* previous = nullptr;
    m_renderer->GetCurrentRenderTarget(&previous);
    bool ok = true;
    // A window may unlist itself while it renders; walk a copy.
    const std::vector<cWindow*> windows = m_windows;
    for (cWindow* window : windows) {
        if (!window->RenderContent()) {
            ok = false;
            break;
        }
    }
    // Reached after a failed window too, so the render target and blend state are put back either
    // way.
    if (previous != nullptr) {
        previous->Bind();
    }
    m_renderer->SetSeparateAlphaBlend(on, src, dst, srcAlpha, dstAlpha);
    return ok;
}

void cUIManager::Release()
{
    m_queue.clear();
    m_layer = 0;
    m_ownerLayers.clear();
    m_layerPending = false;
    m_underCovers = false;
    m_aboveDims = false;
    m_queuePart = 0;
    m_owners = 0;
    m_queueOwner = 0;
    m_windows.clear();
}

} // namespace Lumra
