#include "ui/testkit/DimUnderCheck.h"

#include "ui/testkit/ShotColours.h"

#include <algorithm>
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
    if (box.label != nullptr || box.window != nullptr || alpha < 0x30 || alpha > 0xF0 ||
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
        // What is drawn over the dim: by its bounds, or where a box drawn
        // beyond them (a puppet) drew.
        std::vector<std::uint8_t> over(std::size_t(spanX) * std::size_t(area.bottom - area.top + 1), 0);
        for (std::size_t later = index + 1; later < boxes.size(); ++later) {
            UIBounds b = boxes[later].bounds;
            if (b.right < b.left) {
                const std::vector<std::uint32_t> drawn = drawAlone(*boxes[later].box, area);
                for (std::size_t cell = 0; cell < drawn.size() && cell < over.size(); ++cell) {
                    over[cell] = std::uint8_t(over[cell] | ((drawn[cell] >> 24) != 0 ? 1 : 0));
                }
                continue;
            }
            // A box a window drew covers only what of it the window shows.
            const UIBounds& clip = boxes[later].clip;
            if (clip.right >= clip.left) {
                b = {std::max(b.left, clip.left), std::max(b.top, clip.top), std::min(b.right, clip.right),
                     std::min(b.bottom, clip.bottom)};
            }
            for (std::int32_t y = std::max(b.top, area.top); y <= std::min(b.bottom, area.bottom); ++y) {
                for (std::int32_t x = std::max(b.left, area.left); x <= std::min(b.right, area.right); ++x) {
                    over[std::size_t(y - area.top) * std::size_t(spanX) + std::size_t(x - area.left)] = 1;
                }
            }
        }
        std::size_t kept = 0;
        std::int32_t firstX = -1, firstY = -1;
        std::uint32_t firstColour = 0;
        for (std::int32_t y = area.top; y <= area.bottom; ++y) {
            for (std::int32_t x = area.left; x <= area.right; ++x) {
                if (over[std::size_t(y - area.top) * std::size_t(spanX) + std::size_t(x - area.left)] != 0) {
                    continue;
                }
                const std::size_t cell = std::size_t(y) * width + std::size_t(x);
                const std::uint32_t before = undimmed[cell] & 0xFFFFFFu;
                if (DimUnderBrightest(before) < kDimUnderDarkest || !NearColour(shot[cell], before, kDimUnderSame)) {
                    continue;
                }
                if (kept++ == 0) {
                    firstX = x;
                    firstY = y;
                    firstColour = before;
                }
            }
        }
        if (kept <= kDimKeptMark) {
            continue;
        }
        std::ostringstream out;
        out << "dim " << (at.right - at.left + 1) << "x" << (at.bottom - at.top + 1) << " at (" << at.left << ","
            << at.top << "): pixels under it keep their undimmed colour (" << kept << " px, first at (" << firstX << ","
            << firstY << ") " << ((firstColour >> 16) & 0xFFu) << "," << ((firstColour >> 8) & 0xFFu) << ","
            << (firstColour & 0xFFu) << ")";
        faults.push_back(out.str());
    }
    return faults;
}

} // namespace Lumra::TestKit
