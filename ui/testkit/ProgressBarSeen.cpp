#include "ui/testkit/ProgressBarSeen.h"

#include "ui/ProgressBox.h"

#include <algorithm>
#include <vector>

namespace Lumra::TestKit {

ProgressBarSeen SeeProgressBar(const cProgressBox& bar, const ScreenPixel& pixel)
{
    ProgressBarSeen seen;
    // A column of the bar is gold (filled), the groove's brown all down, or
    // under the number's letters, which tell nothing. The fill reaches its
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
    const cStaticText& label = bar.Label();
    for (std::int32_t y = label.GetY() - 12; y < label.GetY() + std::int32_t(label.GetHeight()) + 12; ++y) {
        for (std::int32_t x = label.GetX(); x < label.GetX() + std::int32_t(label.GetWidth()); ++x) {
            const std::uint32_t p = pixel(x, y);
            if (((p >> 16) & 0xFFu) > 235u && ((p >> 8) & 0xFFu) > 235u && (p & 0xFFu) > 235u) {
                seen.inkTop = seen.inkTop < 0 ? y : seen.inkTop;
                seen.inkBottom = y;
                break;
            }
        }
    }
    return seen;
}

} // namespace Lumra::TestKit
