/*
 * Picks a logical screen size for a window, and separately works out where a logical screen sits
 * in a window and how the mouse maps back. Both functions depend on their arguments alone and keep
 * no state.
 */
#include "app/LogicalResolution.h"

#include <cmath>

namespace Lumra {

LogicalResolution ChooseLogicalResolution(const std::vector<ResolutionInfo>& table, std::uint32_t windowWidth,
                                          std::uint32_t windowHeight)
{
    LogicalResolution result{windowWidth, windowHeight, false};
    for (const ResolutionInfo& row : table) {
        if (row.width == windowWidth && row.height == windowHeight) {
            return result;
        }
    }
    // A window height of 0 makes this infinite or NaN; no row then beats best, and the window's
    // own size comes back with scaling set.
    const float target = static_cast<float>(windowWidth) / static_cast<float>(windowHeight);
    float best = 9999999.0f;
    const ResolutionInfo* chosen = nullptr;
    for (const ResolutionInfo& row : table) {
        if (row.height == 0) {
            continue; // no aspect ratio to compare
        }
        const float d = std::fabs(static_cast<float>(row.width) / static_cast<float>(row.height) - target);
        // Strictly better only: ties keep the earlier row.
        if (best > d) {
            best = d;
            chosen = &row;
        }
    }
    if (chosen == nullptr) {
        result.scaling = true;
        return result;
    }
    result.width = chosen->width;
    result.height = chosen->height;
    // The tolerance absorbs float rounding. A 1920x1080 window with a 1280x720 row gives a
    // difference of 0, so scaling stays false though the sizes differ; a 1280x800 row gives about
    // 0.18 and sets it.
    result.scaling = best >= 1e-5f;
    return result;
}

ScreenFit FitScreen(std::uint32_t logicalWidth, std::uint32_t logicalHeight, std::uint32_t windowWidth,
                    std::uint32_t windowHeight)
{
    ScreenFit fit;
    if (logicalWidth == 0 || logicalHeight == 0) {
        return fit;
    }
    const float sx = static_cast<float>(windowWidth) / static_cast<float>(logicalWidth);
    const float sy = static_cast<float>(windowHeight) / static_cast<float>(logicalHeight);
    // The smaller ratio keeps both sides inside the window. 1280x720 in 1920x1200 gives 1.5 and
    // 1.67, so 1.5 is taken: the picture is 1920x1080 at y 60, and a click at y 60 maps back to 0.
    fit.scale = sx <= sy ? sx : sy;
    fit.drawWidth = static_cast<std::uint32_t>(std::floor(static_cast<float>(logicalWidth) * fit.scale + 0.5f));
    fit.drawHeight = static_cast<std::uint32_t>(std::floor(static_cast<float>(logicalHeight) * fit.scale + 0.5f));
    // Integer halves rounding toward zero; 64 bits so a box a pixel wider
    // than the window after rounding gives -0, not a huge offset.
    fit.x = static_cast<std::int32_t>(static_cast<std::int64_t>(windowWidth) / 2 -
                                      static_cast<std::int64_t>(fit.drawWidth) / 2);
    fit.y = static_cast<std::int32_t>(static_cast<std::int64_t>(windowHeight) / 2 -
                                      static_cast<std::int64_t>(fit.drawHeight) / 2);
    // A window side of 0 makes the scale 0, which must not be divided by.
    fit.mouseScale = fit.scale > 0.0f ? 1.0f / fit.scale : 1.0f;
    fit.mouseOffsetX = -fit.x;
    fit.mouseOffsetY = -fit.y;
    return fit;
}

} // namespace Lumra
