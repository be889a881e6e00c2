#include "ui/testkit/DimUnderCheck.h"

#include "ui/StaticText.h"
#include "ui/testkit/ShotColours.h"

#include <algorithm>
#include <map>
#include <sstream>

namespace Lumra::TestKit {

namespace {

// A pixel this dark shows no dimming; one within this of its undimmed
// colour kept it.
constexpr std::uint32_t kDimUnderDarkest = 48;
constexpr int kDimUnderSame = 4;

std::uint32_t DimUnderBrightest(std::uint32_t rgb)
{
    return std::max({(rgb >> 16) & 0xFFu, (rgb >> 8) & 0xFFu, rgb & 0xFFu});
}

} // namespace

bool IsDimLayer(const ShotBox& box, std::uint32_t width, std::uint32_t height)
{
    const std::uint32_t colour = box.box->GetDrawColor();
    const std::uint32_t alpha = colour >> 24;
    // A shade a window draws into its own target dims only what it drew there.
    // A label dims when it writes nothing: a button catching the clicks
    // around a window it dims the screen for (the menu's backdrop).
    if ((box.label != nullptr && !box.label->IsEmpty()) || box.window != nullptr || alpha < 0x30 || alpha > 0xF0 ||
        DimUnderBrightest(colour & 0xFFFFFFu) > 0x20 || box.bounds.right < box.bounds.left) {
        return false;
    }
    // Over a quarter of the screen: a small shade (a button's shadow) is no dim.
    const std::int64_t w = std::min<std::int64_t>(box.bounds.right, width - 1) - std::max(box.bounds.left, 0) + 1;
    const std::int64_t h = std::min<std::int64_t>(box.bounds.bottom, height - 1) - std::max(box.bounds.top, 0) + 1;
    return w > 0 && h > 0 && w * h * 4 >= std::int64_t(width) * height;
}

std::vector<std::string> CheckDims(const std::vector<ShotBox>& boxes, const std::vector<std::uint32_t>& shot,
                                   const std::vector<std::uint32_t>& undimmed, const DrawBoxAlone& drawAlone,
                                   std::uint32_t width, std::uint32_t height)
{
    std::vector<std::string> faults;
    if (shot.size() != std::size_t(width) * height || undimmed.size() != shot.size()) {
        return faults;
    }
    for (std::size_t index = 0; index < boxes.size(); ++index) {
        if (!IsDimLayer(boxes[index], width, height)) {
            continue;
        }
        const UIBounds& at = boxes[index].bounds;
        const UIBounds area{std::max(at.left, 0), std::max(at.top, 0), std::min(at.right, std::int32_t(width) - 1),
                            std::min(at.bottom, std::int32_t(height) - 1)};
        const std::int32_t spanX = area.right - area.left + 1;
        // What is drawn over each pixel of the dim last: nothing (0), its
        // own window (1), or another part's box (its index + 2). By its
        // bounds, or where a box drawn beyond them (a puppet) drew.
        std::vector<std::size_t> over(std::size_t(spanX) * std::size_t(area.bottom - area.top + 1), 0);
        // The parts whose windows lie over the dim: its own, and each of a
        // dim drawn over it since.
        std::vector<std::uint32_t> windows{boxes[index].part};
        for (std::size_t later = index + 1; later < boxes.size(); ++later) {
            const ShotBox& box = boxes[later];
            if (IsDimLayer(box, width, height)) {
                windows.push_back(box.part);
                continue;
            }
            // A modal box's owner is drawn above every dim, as is what is
            // queued to stand there.
            const bool own = box.aboveDims || box.owner > boxes[index].owner || box.fade ||
                             std::find(windows.begin(), windows.end(), box.part) != windows.end();
            const std::size_t mark = own ? 1 : later + 2;
            UIBounds b = box.bounds;
            if (b.right < b.left) {
                const std::vector<std::uint32_t> drawn = drawAlone(*box.box, area);
                for (std::size_t cell = 0; cell < drawn.size() && cell < over.size(); ++cell) {
                    over[cell] = (drawn[cell] >> 24) != 0 ? mark : over[cell];
                }
                continue;
            }
            // A box a window drew covers only what of it the window shows.
            const UIBounds& clip = box.clip;
            if (clip.right >= clip.left) {
                b = {std::max(b.left, clip.left), std::max(b.top, clip.top), std::min(b.right, clip.right),
                     std::min(b.bottom, clip.bottom)};
            }
            for (std::int32_t y = std::max(b.top, area.top); y <= std::min(b.bottom, area.bottom); ++y) {
                for (std::int32_t x = std::max(b.left, area.left); x <= std::min(b.right, area.right); ++x) {
                    over[std::size_t(y - area.top) * std::size_t(spanX) + std::size_t(x - area.left)] = mark;
                }
            }
        }
        // The pixels left at their undimmed colour, by what lies over them
        // (the dim's own window's: none), in drawing order.
        struct Kept {
            std::size_t count = 0;
            std::int32_t x = -1, y = -1;
            std::uint32_t colour = 0;
        };
        std::map<std::size_t, Kept> kept;
        for (std::int32_t y = area.top; y <= area.bottom; ++y) {
            for (std::int32_t x = area.left; x <= area.right; ++x) {
                const std::size_t by =
                    over[std::size_t(y - area.top) * std::size_t(spanX) + std::size_t(x - area.left)];
                if (by == 1) {
                    continue;
                }
                const std::size_t cell = std::size_t(y) * width + std::size_t(x);
                const std::uint32_t before = undimmed[cell] & 0xFFFFFFu;
                if (DimUnderBrightest(before) < kDimUnderDarkest || !NearColour(shot[cell], before, kDimUnderSame)) {
                    continue;
                }
                Kept& found = kept[by];
                if (found.count++ == 0) {
                    found.x = x;
                    found.y = y;
                    found.colour = before;
                }
            }
        }
        for (const auto& [by, found] : kept) {
            if (found.count <= kDimKeptMark) {
                continue;
            }
            std::ostringstream out;
            out << "dim " << (at.right - at.left + 1) << "x" << (at.bottom - at.top + 1) << " at (" << at.left << ","
                << at.top << "): ";
            if (by == 0) {
                out << "pixels under it keep their undimmed colour";
            } else {
                const ShotBox& stranger = boxes[by - 2];
                const UIBounds& b = stranger.bounds;
                out << (stranger.label != nullptr ? "label " : "box ") << (b.right - b.left + 1) << "x"
                    << (b.bottom - b.top + 1) << " at (" << b.left << "," << b.top
                    << ") of another part of the frame drawn over it bright";
            }
            out << " (" << found.count << " px, first at (" << found.x << "," << found.y << ") "
                << ((found.colour >> 16) & 0xFFu) << "," << ((found.colour >> 8) & 0xFFu) << ","
                << (found.colour & 0xFFu) << ")";
            faults.push_back(out.str());
        }
    }
    return faults;
}

} // namespace Lumra::TestKit
