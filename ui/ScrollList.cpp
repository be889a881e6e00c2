/*
 * Places the caller's boxes in a column or row, shifted by the scroll bar's offset. Input runs
 * from the window through the bar to the items, and a changed offset triggers a new layout, which
 * in turn tells the bar how large the contents are. The item list holds bare pointers, so a box
 * must be removed before it is destroyed.
 */
#include "ui/ScrollList.h"

#include <algorithm>

namespace Lumra {

cScrollList::~cScrollList()
{
    m_items.clear();
}

bool cScrollList::Create(cRenderer* renderer, std::uint32_t width, std::uint32_t height)
{
    if (!cWindow::Create(renderer, width, height) || !m_scrollBar.Create(renderer, width, height)) {
        return false;
    }
    // Lists scroll vertically unless their owner says otherwise.
    m_scrollBar.SetHorizontalEnabled(false);
    m_scrollBar.HorizontalThumb().SetVisible(false);
    m_items.clear();
    UpdateLayout();
    return true;
}

bool cScrollList::Release()
{
    const bool ok = cWindow::Release();
    m_scrollBar.Release();
    m_items.clear();
    return ok;
}

bool cScrollList::SetSize(std::uint32_t width, std::uint32_t height)
{
    const bool ok = cWindow::SetSize(width, height);
    if (m_scrollBar.IsCreated()) {
        m_scrollBar.SetSize(width, height);
        ResetScroll();
    }
    return ok;
}

std::int32_t cScrollList::AddItem(cUIBoxWithFP* box)
{
    if (box == nullptr) {
        return 0;
    }
    m_items.push_back(box);
    UpdateLayout();
    return std::int32_t(m_items.size());
}

void cScrollList::ResetScroll()
{
    m_scrollBar.ResetScroll();
    UpdateLayout();
}

void cScrollList::UpdateLayout()
{
    std::int32_t sx = 0, sy = 0, maxWidth = 0, maxHeight = 0;
    const std::size_t n = m_items.size();
    for (std::size_t i = 0; i < n; ++i) {
        // Reverse changes only the placing order: with three items, index 2 is placed first, while
        // input and drawing still go in insertion order.
        cUIBoxWithFP* item = m_items[m_reverse ? n - 1 - i : i];
        item->SetPosition(m_scrollBar.GetOffsetX() + m_itemOriginX + sx, m_scrollBar.GetOffsetY() + m_itemOriginY + sy);
        const std::int32_t w = std::int32_t(item->GetWidth());
        // In a column, heights 40 and 30 with spacing 5 put the second item at 45 and make the
        // contents 80 high, the gap after the last item included.
        const std::int32_t h = std::int32_t(item->GetHeight()) + m_spacing;
        maxWidth = std::max(maxWidth, w);
        maxHeight = std::max(maxHeight, h);
        if (m_horizontal) {
            sx += w;
        } else {
            sy += h;
        }
    }
    m_scrollBar.SetContent(0, 0, m_horizontal ? sx : maxWidth, m_horizontal ? maxHeight : sy);
    m_scrollBar.UpdateThumb();
}

bool cScrollList::ProcessInput(const UIInputEvent* events, int count)
{
    if (!m_enabled) {
        return true;
    }
    if (!cWindow::ProcessInput(events, count)) {
        return false;
    }
    if (count <= 0 || events == nullptr) {
        return true;
    }
    const int local = int(m_localEvents.size());
    const std::int32_t oldX = m_scrollBar.GetOffsetX(), oldY = m_scrollBar.GetOffsetY();
    m_scrollBar.ProcessInput(m_localEvents.data(), local);
    // A drag must not click the item under the cursor.
    m_itemEvents = m_localEvents;
    if (m_scrollBar.IsScrollDragging()) {
        // Only the codes in the copy change; the events still reach the items with their other
        // fields intact.
        for (UIInputEvent& event : m_itemEvents) {
            event.code = kMouseNone;
        }
    }
    for (cUIBoxWithFP* item : m_items) {
        if (!item->ProcessInput(m_itemEvents.data(), local)) {
            return false;
        }
    }
    // The last spring-back step clears bouncing: its offset must still land.
    const bool shifted = m_scrollBar.GetOffsetX() != oldX || m_scrollBar.GetOffsetY() != oldY;
    if (m_scrollBar.HasMoved() || m_scrollBar.IsBouncing() || shifted) {
        UpdateLayout();
    }
    return true;
}

bool cScrollList::DrawContent()
{
    if (!IsVisible()) {
        return true;
    }
    bool ok = true;
    for (cUIBoxWithFP* item : m_items) {
        // Draw stands before ok, so an earlier failure does not keep later items from being drawn.
        ok = item->Draw() && ok;
    }
    return m_scrollBar.Draw() && ok;
}

bool cScrollList::RemoveItem(const cUIBoxWithFP* box)
{
    // Compares addresses only, so the box itself is not read; if it is listed twice, just the
    // first entry goes.
    const auto it = std::find(m_items.begin(), m_items.end(), box);
    if (it == m_items.end()) {
        return false;
    }
    m_items.erase(it);
    UpdateLayout();
    return true;
}

void cScrollList::ClearItems()
{
    // The items go first, so the layout inside ResetScroll no longer touches them.
    m_items.clear();
    m_itemEvents.clear();
    ResetScroll();
    UpdateLayout();
}

} // namespace Lumra
