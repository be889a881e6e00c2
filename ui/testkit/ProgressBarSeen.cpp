#include "ui/testkit/ProgressBarSeen.h"

#include "ui/ProgressBox.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace Lumra::TestKit {

ProgressBarSeen SeeProgressBar(const cProgressBox& bar, const ScreenPixel& pixel)
{
    ProgressBarSeen seen;
    // A column of the bar is gold (filled), the groove's brown all down, or
    // under the number's letters or plate, which tell nothing. The fill reaches its
    // last gold column, with no groove before it.
    const cImageBox& fill = bar.MainMiddle();
    const std::int32_t w = std::int32_t(fill.GetWidth()), h = std::int32_t(fill.GetHeight());
    std::int32_t end = fill.GetX();
    std::vector<std::int32_t> grooves;
    for (std::int32_t x = fill.GetX(); x < fill.GetX() + w; ++x) {
        bool golden = false, brown = true;
        for (std::int32_t y = fill.GetY(); y < fill.GetY() + h; ++y) {
            const std::uint32_t p = pixel(x, y);
            const std::uint32_t r = (p >> 16) & 0xFFu, g = (p >> 8) & 0xFFu, b = p & 0xFFu;
            golden = golden || (r > 190u && g > 135u && b < 110u);
            brown = brown && r >= 75u && r <= 135u && g >= 32u && g <= 92u && b >= 10u && b <= 68u;
        }
        if (golden) {
            end = x + 1;
        } else if (brown) {
            grooves.push_back(x);
        }
    }
    seen.filled = w > 0 ? float(end - fill.GetX()) / float(w) : 0.0f;
    seen.holes = std::int32_t(std::count_if(grooves.begin(), grooves.end(), [&](std::int32_t x) { return x < end; }));
    // The number's ink: pixels of its text's colour, over the label's
    // columns or, on a plate, inside the plate's rounded ends. A row its
    // colour crosses whole there is the plate's rim, not a figure.
    const cStaticText& label = bar.Label();
    const cImageBox& plate = bar.LabelPlate();
    const bool plated = plate.IsVisible() && plate.IsDrawLayers();
    const std::int32_t round = plated ? std::int32_t(plate.GetHeight()) / 3 : 0;
    const std::int32_t left = (plated ? plate.GetX() : label.GetX()) + round;
    const std::int32_t right =
        (plated ? plate.GetX() + std::int32_t(plate.GetWidth()) : label.GetX() + std::int32_t(label.GetWidth())) -
        round;
    // The colour its figures were written in: their texels' most opaque.
    std::uint32_t colour = 0;
    for (const std::uint32_t texel : label.GetPixels()) {
        colour = (texel >> 24) > (colour >> 24) ? texel : colour;
    }
    const auto inked = [colour](std::uint32_t p) {
        for (const int shift : {0, 8, 16}) {
            if (std::abs(std::int32_t((p >> shift) & 0xFFu) - std::int32_t((colour >> shift) & 0xFFu)) > 24) {
                return false;
            }
        }
        return true;
    };
    for (std::int32_t y = label.GetY() - 12; y < label.GetY() + std::int32_t(label.GetHeight()) + 12; ++y) {
        std::int32_t count = 0;
        for (std::int32_t x = left; x < right; ++x) {
            count += inked(pixel(x, y)) ? 1 : 0;
        }
        if (count > 0 && (!plated || count < right - left)) {
            seen.inkTop = seen.inkTop < 0 ? y : seen.inkTop;
            seen.inkBottom = y;
        }
    }
    return seen;
}

} // namespace Lumra::TestKit
