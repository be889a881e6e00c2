#pragma once

// A screenshot's frame drawn again off the screen, as the dim and picture
// checks read it: one box alone on an empty screen, or the whole frame with
// its dim layers see-through.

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
#include <memory>
#include <vector>

namespace Lumra::TestKit {

class ShotRedraw {
public:
    // The queue about to be drawn (before cUIManager::Render empties it).
    void Keep(const cUIManager& ui) { m_queue = ui.DrawOrder(); }
    void Forget() { m_queue.clear(); }
    const std::vector<cUIManager::QueueEntry>& Queue() const { return m_queue; }
    // Before the renderer goes.
    void Release()
    {
        m_queue.clear();
        m_target.reset();
        m_screen.reset();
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
};

} // namespace Lumra::TestKit
