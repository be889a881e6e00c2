#pragma once

// What a picture shows of a progress bar: how far its gold fill reaches and
// where its number's ink stands, for checks that the bar shows what its
// number says.

#include <cstdint>
#include <functional>

namespace Lumra {
class cProgressBox;
}

namespace Lumra::TestKit {

struct ProgressBarSeen {
    float filled = 0;                         // share of the bar the fill covers
    std::int32_t holes = 0;                   // groove columns inside the fill
    std::int32_t inkTop = -1, inkBottom = -1; // rows of the number's ink (-1: none)
};

// The picture's 0xAARRGGBB at a point of the logical screen.
using ScreenPixel = std::function<std::uint32_t(std::int32_t x, std::int32_t y)>;

ProgressBarSeen SeeProgressBar(const cProgressBox& bar, const ScreenPixel& pixel);

} // namespace Lumra::TestKit
