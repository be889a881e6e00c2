#pragma once

#include "gamedata/OnDemandRecords.h"

#include <cstdint>
#include <vector>

namespace Lumra {

struct LogicalResolution {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    // The chosen row's aspect ratio differs from the window's.
    bool scaling = false;
};

// The logical size for a window from the resolution table: the first row of
// exactly the window's size, else the first row whose aspect ratio is nearest
// the window's; an empty table keeps the window's size (and says it scales).
LogicalResolution ChooseLogicalResolution(const std::vector<ResolutionInfo>& table, std::uint32_t windowWidth,
                                          std::uint32_t windowHeight);

// Where the logical screen sits in the window: scaled uniformly to fit,
// centred, bars in the clear colour. The mouse maps back with
// (client + offset) * mouseScale.
struct ScreenFit {
    std::uint32_t drawWidth = 0;
    std::uint32_t drawHeight = 0;
    std::int32_t x = 0;
    std::int32_t y = 0;
    float scale = 1.0f;
    float mouseScale = 1.0f;
    std::int32_t mouseOffsetX = 0;
    std::int32_t mouseOffsetY = 0;
};
ScreenFit FitScreen(std::uint32_t logicalWidth, std::uint32_t logicalHeight, std::uint32_t windowWidth,
                    std::uint32_t windowHeight);

} // namespace Lumra
