#pragma once

// A screenshot's frame drawn again off the screen, as the dim and picture
// checks read it: one box alone on an empty screen, or the whole frame with
// its dim layers see-through.

#include "graphics/DrawWatcher.h"
#include "graphics/RenderTarget.h"
#include "graphics/gl/GlRenderer.h"
#include "graphics/gl/GlObjects.h"
#include "ui/ScreenBox.h"
#include "ui/StaticText.h"
#include "ui/UIBox.h"
#include "ui/UIManager.h"
#include "ui/testkit/DimUnderCheck.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Lumra::TestKit {

class ShotRedraw {
public:
    // The queue about to be drawn (before cUIManager::Render empties it).
    void Keep(const cUIManager& ui) { m_queue = ui.DrawOrder(); }
    void Forget() { m_queue.clear(); }
    // What could not be drawn again alone since asked last, each a fault:
    // read as drawing nothing, a box would pass unread.
    std::vector<std::string> TakeFailures() { return std::exchange(m_failures, {}); }
    const std::vector<cUIManager::QueueEntry>& Queue() const { return m_queue; }
    // Before the renderer goes.
    void Release()
    {
        m_queue.clear();
        m_target.reset();
        m_screen.reset();
        // Each target before the box whose texture it draws into.
        for (auto& [size, scratch] : m_scratch) {
            scratch.target.reset();
        }
        m_scratch.clear();
    }

    // Every visible box of the kept frame in drawing order; one drawn
    // through a transform of its own, or past empty bounds (a puppet), is
    // bounded by where it draws alone.
    std::vector<ShotBox> Boxes(cUIManager& ui, cGLRenderer& gl, std::uint32_t width, std::uint32_t height)
    {
        std::vector<ShotBox> boxes;
        const cMatrix4 identity = MatrixIdentity();
        for (const cUIManager::QueueEntry& entry : m_queue) {
            const cUIBoxWithFP& box = *entry.box;
            if (!box.IsVisible()) {
                continue;
            }
            ShotBox shot;
            shot.box = &box;
            shot.label = dynamic_cast<const cStaticText*>(&box);
            shot.bounds = box.GetBounds();
            shot.bounds.left += entry.x - box.GetX();
            shot.bounds.right += entry.x - box.GetX();
            shot.bounds.top += entry.y - box.GetY();
            shot.bounds.bottom += entry.y - box.GetY();
            if (!(entry.world == identity) || std::fabs(box.GetRotation()) > 1e-5f ||
                shot.bounds.right < shot.bounds.left) {
                shot.bounds = DrawnBounds(ui, gl, box, width, height);
                if (shot.bounds.right < shot.bounds.left) {
                    continue;
                }
            }
            shot.owner = entry.owner;
            shot.layer = entry.layer;
            shot.part = entry.part;
            shot.aboveDims = entry.aboveDims;
            boxes.push_back(shot);
        }
        return boxes;
    }

    // The box as the kept frame draws it, alone on a clear screen, in `area`.
    std::vector<std::uint32_t> Alone(cUIManager& ui, cGLRenderer& gl, const cUIBoxWithFP& box, const UIBounds& area,
                                     std::uint32_t width, std::uint32_t height)
    {
        return Draw(ui, gl, EntryOf(box), {0, 0, 0, 0}, area, width, height);
    }

    // A box a window drew into its own target, alone, where the screen
    // shows it, in `area`: the window's contents drawn again with every other
    // box holding back, read at the window's place (`x`, `y`) inside `clip`,
    // their alpha faded by the window's `alpha`.
    std::vector<std::uint32_t> InWindow(cGLRenderer& gl, const cUIBoxWithFP& window, const cUIBoxWithFP& box,
                                        std::int32_t x, std::int32_t y, const UIBounds& clip, std::uint32_t alpha,
                                        const UIBounds& area)
    {
        std::vector<std::uint32_t> out(
            std::size_t(area.right - area.left + 1) * std::size_t(area.bottom - area.top + 1), 0);
        auto* shown = const_cast<cWindow*>(dynamic_cast<const cWindow*>(&window));
        std::uint32_t width = 0, height = 0;
        if (shown == nullptr || shown->GetRenderTarget() == nullptr ||
            !shown->GetRenderTarget()->GetSize(&width, &height)) {
            // Read as drawing nothing, its row would pass unread.
            m_failures.push_back("a box drawn into a window that has no target of its own");
            return out;
        }
        // What of the area the window shows, in its target's pixels.
        const UIBounds read{std::max({area.left, clip.left, x}) - x, std::max({area.top, clip.top, y}) - y,
                            std::min({area.right, clip.right, x + std::int32_t(width) - 1}) - x,
                            std::min({area.bottom, clip.bottom, y + std::int32_t(height) - 1}) - y};
        Scratch& scratch = ScratchOf(gl, width, height);
        if (read.right < read.left || read.bottom < read.top) {
            return out;
        }
        if (scratch.target == nullptr) {
            m_failures.push_back("no target to draw a window's box again alone in");
            return out;
        }
        cRenderTarget* previous = nullptr;
        gl.GetCurrentRenderTarget(&previous);
        cUIBoxWithShaderManager& shaders = *GetUIShaderManager();
        cTexture* screenTexture = shaders.GetScreenTexture();
        const bool copyMode = shaders.IsCopyMode();
        bool separate = false;
        int src = 0, dst = 0, srcAlpha = 0, dstAlpha = 0;
        gl.GetSeparateAlphaBlend(&separate, &src, &dst, &srcAlpha, &dstAlpha);
        cMatrix4 world;
        gl.GetWorldMatrix(&world);
        // As the frame drew the window's contents (cUIManager::RenderWindows).
        gl.SetSeparateAlphaBlend(true, kBlendSrcAlpha, kBlendInvSrcAlpha, kBlendOne, kBlendOne);
        gl.SetWorldMatrix(MatrixIdentity());
        shaders.SetScreenTexture(scratch.box->GetRenderTexture(), false);
        std::vector<std::uint32_t>& pixels = m_pixels;
        pixels.clear();
        if (scratch.target->Bind()) {
            gl.SetClearColor(0, 0, 0, 0);
            if (gl.BeginFrame()) {
                OneBoxDraws only(box);
                shown->DrawContent();
                gl.EndFrame();
            }
            if (!gl.ReadTargetPixels(dynamic_cast<cGLRenderTarget*>(scratch.target.get()), std::uint32_t(read.left),
                                     std::uint32_t(read.top), std::uint32_t(read.right - read.left + 1),
                                     std::uint32_t(read.bottom - read.top + 1), pixels)) {
                pixels.clear();
            }
        }
        shaders.SetScreenTexture(screenTexture, copyMode);
        gl.SetWorldMatrix(world);
        gl.SetSeparateAlphaBlend(separate, src, dst, srcAlpha, dstAlpha);
        if (previous != nullptr) {
            previous->Bind();
        }
        const std::int32_t spanX = read.right - read.left + 1;
        if (pixels.size() != std::size_t(spanX) * std::size_t(read.bottom - read.top + 1)) {
            m_failures.push_back("a window's box drawn again alone could not be read back");
            return out;
        }
        const std::int32_t outX = area.right - area.left + 1;
        for (std::int32_t row = read.top; row <= read.bottom; ++row) {
            for (std::int32_t column = read.left; column <= read.right; ++column) {
                const std::uint32_t pixel =
                    pixels[std::size_t(row - read.top) * std::size_t(spanX) + std::size_t(column - read.left)];
                const std::uint32_t faded = (pixel >> 24) * alpha / 0xFF;
                out[std::size_t(row + y - area.top) * std::size_t(outX) + std::size_t(column + x - area.left)] =
                    faded << 24 | (pixel & 0xFFFFFFu);
            }
        }
        return out;
    }

    // The kept frame with every dim layer among `boxes` drawn see-through.
    std::vector<std::uint32_t> Undimmed(cUIManager& ui, cGLRenderer& gl, const std::vector<ShotBox>& boxes,
                                        const std::array<std::uint8_t, 4>& background, std::uint32_t width,
                                        std::uint32_t height)
    {
        std::vector<std::pair<cUIBoxWithFP*, std::uint32_t>> dims;
        for (const ShotBox& box : boxes) {
            if (IsDimLayer(box, width, height)) {
                auto* dim = const_cast<cUIBoxWithFP*>(box.box);
                dims.emplace_back(dim, dim->GetDrawColor());
                dim->SetColor(dims.back().second & 0x00FFFFFFu);
            }
        }
        std::vector<std::uint32_t> out =
            Draw(ui, gl, m_queue, background, {0, 0, std::int32_t(width) - 1, std::int32_t(height) - 1}, width, height);
        for (const auto& [dim, colour] : dims) {
            dim->SetColor(colour);
        }
        return out;
    }

private:
    // While it lives, only `box` draws its quads.
    class OneBoxDraws : public cDrawWatcher {
    public:
        explicit OneBoxDraws(const cUIBoxWithFP& box) : m_box(box), m_before(DrawWatcher()) { DrawWatcher() = this; }
        ~OneBoxDraws() override { DrawWatcher() = m_before; }
        OneBoxDraws(const OneBoxDraws&) = delete;
        OneBoxDraws& operator=(const OneBoxDraws&) = delete;
        void BoxDrawn(cRenderer&, const cRoot&, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                      const cTexture*) override
        {
        }
        void PuppetTextDrawn(cRenderer&, const std::vector<std::uint32_t>&, std::int32_t, std::int32_t, std::int32_t,
                             std::int32_t, std::int32_t, std::int32_t, int, std::uint32_t, std::int32_t, bool,
                             std::uint32_t, bool) override
        {
        }
        bool Draws(const cRoot& box) const override { return &box == &m_box; }

    private:
        const cRoot& m_box;
        cDrawWatcher* m_before;
    };

    // A target of a window's size to draw its contents again into.
    struct Scratch {
        std::unique_ptr<cScreenBox> box;
        std::unique_ptr<cRenderTarget> target;
    };
    Scratch& ScratchOf(cGLRenderer& gl, std::uint32_t width, std::uint32_t height)
    {
        Scratch& scratch = m_scratch[std::uint64_t(width) << 32 | height];
        if (scratch.box == nullptr) {
            scratch.box = std::make_unique<cScreenBox>();
            cRenderTarget* target = nullptr;
            if (scratch.box->Create(&gl, width, height) && scratch.box->CreateRenderTarget(&target)) {
                scratch.target.reset(target);
            }
        }
        return scratch;
    }

    // The kept frame's entry of `box`, alone (none where the frame does not draw it).
    std::vector<cUIManager::QueueEntry> EntryOf(const cUIBoxWithFP& box) const
    {
        for (const cUIManager::QueueEntry& entry : m_queue) {
            if (entry.box == &box) {
                return {entry};
            }
        }
        return {};
    }

    UIBounds DrawnBounds(cUIManager& ui, cGLRenderer& gl, const cUIBoxWithFP& box, std::uint32_t width,
                         std::uint32_t height)
    {
        // Read in place: a whole screen a box, over every puppet of a frame.
        if (!MakeTarget(gl, width, height)) {
            return UIBounds{0, 0, -1, -1};
        }
        const std::vector<std::uint32_t>& drawn =
            Render(ui, gl, EntryOf(box), {0, 0, 0, 0}, {0, 0, std::int32_t(width) - 1, std::int32_t(height) - 1});
        UIBounds at{std::int32_t(width), std::int32_t(height), -1, -1};
        if (drawn.size() != std::size_t(width) * height) {
            return UIBounds{0, 0, -1, -1};
        }
        const std::uint32_t* cell = drawn.data();
        for (std::int32_t y = 0; y < std::int32_t(height); ++y) {
            for (std::int32_t x = 0; x < std::int32_t(width); ++x, ++cell) {
                if ((*cell >> 24) != 0) {
                    at.left = std::min(at.left, x);
                    at.right = std::max(at.right, x);
                    at.top = std::min(at.top, y);
                    at.bottom = y;
                }
            }
        }
        return at.right < at.left ? UIBounds{0, 0, -1, -1} : at;
    }

    std::vector<std::uint32_t> Draw(cUIManager& ui, cGLRenderer& gl, std::vector<cUIManager::QueueEntry> entries,
                                    const std::array<std::uint8_t, 4>& clear, const UIBounds& area, std::uint32_t width,
                                    std::uint32_t height)
    {
        if (!MakeTarget(gl, width, height)) {
            return {};
        }
        return Render(ui, gl, std::move(entries), clear, area);
    }

    bool MakeTarget(cGLRenderer& gl, std::uint32_t width, std::uint32_t height)
    {
        if (m_screen == nullptr) {
            m_screen = std::make_unique<cScreenBox>();
            cRenderTarget* target = nullptr;
            if (!m_screen->Create(&gl, width, height) || !m_screen->CreateRenderTarget(&target)) {
                return false;
            }
            m_target.reset(target);
        }
        return m_target != nullptr;
    }

    // The entries drawn on the kept target; the pixels of `area` stay in a
    // buffer of ours, reused from one drawing to the next.
    const std::vector<std::uint32_t>& Render(cUIManager& ui, cGLRenderer& gl,
                                             std::vector<cUIManager::QueueEntry> entries,
                                             const std::array<std::uint8_t, 4>& clear, const UIBounds& area)
    {
        std::vector<std::uint32_t>& pixels = m_pixels;
        cRenderTarget* window = nullptr;
        gl.GetCurrentRenderTarget(&window);
        if (m_target == nullptr || !m_target->Bind()) {
            pixels.clear();
            return pixels;
        }
        bool separate = false;
        int src = 0, dst = 0, srcAlpha = 0, dstAlpha = 0;
        gl.GetSeparateAlphaBlend(&separate, &src, &dst, &srcAlpha, &dstAlpha);
        gl.SetSeparateAlphaBlend(true, kBlendSrcAlpha, kBlendInvSrcAlpha, kBlendOne, kBlendOne);
        gl.SetClearColor(clear[0], clear[1], clear[2], clear[3]);
        if (gl.BeginFrame()) {
            ui.SwapQueue(entries);
            ui.Render();
            ui.SwapQueue(entries);
            gl.EndFrame();
            if (!gl.ReadTargetPixels(dynamic_cast<cGLRenderTarget*>(m_target.get()), std::uint32_t(area.left),
                                     std::uint32_t(area.top), std::uint32_t(area.right - area.left + 1),
                                     std::uint32_t(area.bottom - area.top + 1), pixels)) {
                pixels.clear();
            }
        } else {
            pixels.clear();
        }
        gl.SetSeparateAlphaBlend(separate, src, dst, srcAlpha, dstAlpha);
        if (window != nullptr) {
            window->Bind();
        }
        return pixels;
    }

    std::vector<cUIManager::QueueEntry> m_queue;
    std::unique_ptr<cScreenBox> m_screen;
    std::unique_ptr<cRenderTarget> m_target;
    std::vector<std::uint32_t> m_pixels;
    std::vector<std::string> m_failures;
    std::map<std::uint64_t, Scratch> m_scratch;
};

} // namespace Lumra::TestKit
