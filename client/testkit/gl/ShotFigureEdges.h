#pragma once

// The dragons' thumbnails a frame draws, each read back from its own texture
// as the figure edge check reads it: a figure whose drawn pixels reach its
// picture's edge is cut there. A texture is read again only when it was
// drawn into since.

#include "client/pets/PetThumbnail.h"
#include "graphics/gl/GlObjects.h"
#include "graphics/gl/GlRenderer.h"
#include "ui/testkit/FigureEdgeCheck.h"
#include "ui/testkit/LabelInkCheck.h"
#include "ui/testkit/TextOverPictureCheck.h"

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace Lumra::TestKit {

class ShotFigureEdges {
public:
    // One line per thumbnail among `boxes` (the frame's, as drawn) whose
    // figure its picture's edge cuts.
    std::vector<std::string> Faults(cGLRenderer& gl, const std::vector<ShotBox>& boxes)
    {
        std::vector<std::string> faults;
        for (const ShotBox& box : boxes) {
            const auto* thumbnail = box.box != nullptr ? dynamic_cast<const cPetThumbnail*>(box.box) : nullptr;
            if (thumbnail == nullptr || (box.box->GetDrawColor() >> 24) == 0) {
                continue;
            }
            const std::optional<FigureOnEdges> edges = EdgesOf(gl, *thumbnail);
            if (!edges) {
                continue;
            }
            if (std::optional<std::string> fault = FigureCutFault(*edges, box.bounds)) {
                faults.push_back(std::move(*fault));
            }
        }
        return faults;
    }
    // The box a thumbnail's figure draws in its own picture, read as the
    // edge check reads it; none for a picture not made yet.
    std::optional<UIBounds> DrawnBox(cGLRenderer& gl, const cPetThumbnail& thumbnail)
    {
        std::uint32_t width = 0, height = 0;
        std::optional<std::uint32_t> background;
        if (ReadPicture(gl, thumbnail, width, height, background) == nullptr) {
            return std::nullopt;
        }
        return FigureDrawnBox(m_pixels, width, height, background);
    }
    // Before the renderer goes.
    void Release() { m_kept.clear(); }

private:
    // The picture's pixels into m_pixels, its size and the colour it was
    // cleared to (none: cleared to nothing); its target, null for a picture
    // not made yet.
    cGLRenderTarget* ReadPicture(cGLRenderer& gl, const cPetThumbnail& thumbnail, std::uint32_t& width,
                                 std::uint32_t& height, std::optional<std::uint32_t>& background, bool read = true)
    {
        const cPetThumbnailCore* core = thumbnail.GetCore();
        auto* target =
            core != nullptr && !core->IsPending() ? dynamic_cast<cGLRenderTarget*>(core->GetRenderTarget()) : nullptr;
        if (target == nullptr || !target->GetSize(&width, &height)) {
            return nullptr;
        }
        if (read && !gl.ReadTargetPixels(target, 0, 0, width, height, m_pixels)) {
            return nullptr;
        }
        // Cleared to a colour of its own, the picture's background is no figure.
        const PetThumbnailLook& look = core->Look();
        background = look.alpha >= kPictureDrawnAlpha
                         ? std::optional<std::uint32_t>((std::uint32_t(look.red) << 16) |
                                                        (std::uint32_t(look.green) << 8) | look.blue)
                         : std::nullopt;
        return target;
    }
    // None for a picture not made yet (it draws nothing).
    std::optional<FigureOnEdges> EdgesOf(cGLRenderer& gl, const cPetThumbnail& thumbnail)
    {
        std::uint32_t width = 0, height = 0;
        std::optional<std::uint32_t> background;
        const cGLRenderTarget* target = ReadPicture(gl, thumbnail, width, height, background, false);
        if (target == nullptr) {
            return std::nullopt;
        }
        const std::uint64_t stamp = cGLTextureImage::Stamp(target->TextureName());
        const std::uint64_t key = stamp * 1000003u + target->TextureName();
        if (stamp != 0) {
            if (const auto kept = m_kept.find(key); kept != m_kept.end()) {
                return kept->second;
            }
        }
        if (ReadPicture(gl, thumbnail, width, height, background) == nullptr) {
            return std::nullopt;
        }
        const FigureOnEdges edges = FigureOnPictureEdges(m_pixels, width, height, background);
        if (stamp != 0) {
            if (m_kept.size() > kKeptLimit) {
                m_kept.clear();
            }
            m_kept.emplace(key, edges);
        }
        return edges;
    }

    static constexpr std::size_t kKeptLimit = 4096;
    std::unordered_map<std::uint64_t, FigureOnEdges> m_kept;
    std::vector<std::uint32_t> m_pixels;
};

} // namespace Lumra::TestKit
