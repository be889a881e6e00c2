/*
 * Checks how a logical screen size is chosen for a window, how that screen is placed inside the
 * window, and how window points map back to it. Each test walks a table of literal cases, so no
 * window or renderer is needed. The last test feeds the offsets and scale from FitScreen into
 * ToLogical, so it fails if the two stop agreeing.
 */
#include "app/LogicalResolution.h"
#include "platform/InputEvents.h"

#include <gtest/gtest.h>

namespace Lumra {
namespace {

TEST(LogicalResolutionTest, ChoosesFromTheTable)
{
    // Row order matters: 4:3 and 16:9 each appear more than once, and the expected results depend
    // on which row comes first.
    const std::vector<ResolutionInfo> table = {{1280, 960}, {1024, 768}, {1280, 720}, {1600, 900}, {1920, 1080}};
    struct Case {
        std::vector<ResolutionInfo> table;
        std::uint32_t w, h;
        LogicalResolution expected;
    };
    // An exact size beats an earlier row of the same aspect: 1600 x 900 is chosen although 1280 x
    // 720 stands before it. The last flag is false whenever a row shares the window's aspect, even
    // at another size. For 1920 x 1200 the aspects differ by about 0.18 and 0.27, so 1280 x 720
    // wins in either order.
    const Case cases[] = {
        // Exact match.
        {table, 1280, 960, {1280, 960, false}},
        {table, 1600, 900, {1600, 900, false}},
        // Same aspect as three rows: the earliest wins.
        {table, 2560, 1440, {1280, 720, false}},
        {table, 800, 600, {1280, 960, false}},
        {{{1280, 960}, {1280, 720}}, 1920, 1080, {1280, 720, false}},
        // 1.6: 1280 x 720 is nearer than 1280 x 960.
        {{{1280, 720}, {1280, 960}}, 1920, 1200, {1280, 720, true}},
        {{{1280, 960}, {1280, 720}}, 1920, 1200, {1280, 720, true}},
        // Equal differences (1.25 and 1.75 around 1.5): the earlier row.
        {{{1000, 800}, {1400, 800}}, 1500, 1000, {1000, 800, true}},
        {{{1400, 800}, {1000, 800}}, 1500, 1000, {1400, 800, true}},
        // Empty table: the window's size, scaled.
        {{}, 1366, 768, {1366, 768, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << " x " << c.h);
        const LogicalResolution r = ChooseLogicalResolution(c.table, c.w, c.h);
        EXPECT_EQ(r.width, c.expected.width);
        EXPECT_EQ(r.height, c.expected.height);
        EXPECT_EQ(r.scaling, c.expected.scaling);
    }
}

TEST(LogicalResolutionTest, FitsTheScreenIntoTheWindow)
{
    struct Case {
        std::uint32_t lw, lh, ww, wh;
        std::uint32_t dw, dh;
        std::int32_t x, y;
        float scale;
    };
    // The scale is the smaller of the two window-to-screen ratios. For 1280 x 960 in 1920 x 1080
    // these are 1.5 and 1.125, so the width is 1280 * 1.125 = 1440 and each side bar is (1920 -
    // 1440) / 2 = 240.
    const Case cases[] = {
        {1280, 960, 1280, 960, 1280, 960, 0, 0, 1.0f},
        {1280, 720, 1920, 1080, 1920, 1080, 0, 0, 1.5f},
        // Letterbox: bars above and below.
        {1280, 720, 1920, 1200, 1920, 1080, 0, 60, 1.5f},
        // Pillarbox: bars left and right.
        {1280, 960, 1920, 1080, 1440, 1080, 240, 0, 1.125f},
        // Smaller window than the screen.
        {1280, 960, 640, 600, 640, 480, 0, 60, 0.5f},
        // Odd sizes: halves round toward zero.
        {1280, 720, 1001, 1000, 1001, 563, 0, 219, 1001.0f / 1280.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.ww << " x " << c.wh);
        const ScreenFit fit = FitScreen(c.lw, c.lh, c.ww, c.wh);
        EXPECT_EQ(fit.drawWidth, c.dw);
        EXPECT_EQ(fit.drawHeight, c.dh);
        EXPECT_EQ(fit.x, c.x);
        EXPECT_EQ(fit.y, c.y);
        EXPECT_FLOAT_EQ(fit.scale, c.scale);
        // The mouse offset is the negated draw position, so adding it to a window point measures
        // from the drawn screen's corner.
        EXPECT_EQ(fit.mouseOffsetX, -c.x);
        EXPECT_EQ(fit.mouseOffsetY, -c.y);
    }
}

TEST(LogicalResolutionTest, WindowPositionsMapToLogicalOnes)
{
    struct Case {
        std::uint32_t lw, lh, ww, wh;
        std::int32_t cx, cy, x, y;
    };
    // With a 60 pixel top bar and scale 1.5, window y 10 gives (10 - 60) / 1.5 = -33.3, expected
    // as -33; rounding down would give -34. Points in the bars are not clamped.
    const Case cases[] = {
        {1280, 960, 1280, 960, 17, 933, 17, 933},
        {1280, 720, 1920, 1080, 960, 540, 640, 360},
        {1280, 720, 1920, 1200, 0, 60, 0, 0},
        {1280, 720, 1920, 1200, 1919, 1139, 1279, 719},
        // In the bars: outside the logical screen.
        {1280, 720, 1920, 1200, 30, 10, 20, -33},
        {1280, 960, 1920, 1080, 240, 540, 0, 480},
        {1280, 960, 1920, 1080, 100, 0, -124, 0},
    };
    for (const Case& c : cases) {
        const ScreenFit fit = FitScreen(c.lw, c.lh, c.ww, c.wh);
        EXPECT_EQ(ToLogical(c.cx, fit.mouseOffsetX, fit.mouseScale), c.x);
        EXPECT_EQ(ToLogical(c.cy, fit.mouseOffsetY, fit.mouseScale), c.y);
    }
}

} // namespace
} // namespace Lumra
