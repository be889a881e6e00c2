/*
 * Runs FitWindow over a table of desktops and compares the place it returns, the window without
 * its frame, with worked-out bounds. The first case asks 1024 x 768: 800 less the borders of 32
 * and 4 leaves 764, so only the height is cut.
 */
#include "platform/WindowFit.h"

#include <gtest/gtest.h>

namespace Lumra {
namespace {

TEST(WindowFitTest, TheWindowAndItsFrameStandInsideTheUsableBounds)
{
    // Each window is asked 4:3 at `width`; the frame is top, left, bottom, right.
    struct Case {
        const char* name;
        int width;
        ScreenRect usable;
        WindowFrame frame;
        ScreenRect expected;
    };
    const Case cases[] = {
        {"800 px high, the bottom border counts", 1024, {0, 0, 1280, 800}, {32, 4, 4, 4}, {128, 32, 1024, 764}},
        {"a top panel moves it down", 1024, {0, 28, 1280, 772}, {32, 0, 0, 0}, {128, 60, 1024, 740}},
        {"a window that fits keeps its size", 1280, {0, 0, 1920, 1080}, {32, 0, 0, 0}, {320, 76, 1280, 960}},
        {"a narrow desktop takes the width", 1280, {0, 0, 1024, 1200}, {30, 2, 2, 2}, {2, 134, 1020, 960}},
        {"never below 960 x 720, title bar shown", 1024, {0, 0, 1024, 600}, {32, 4, 4, 4}, {4, 32, 1016, 720}},
        {"the second display", 1024, {1920, 0, 1280, 800}, {32, 4, 4, 4}, {2048, 32, 1024, 764}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ScreenRect place = FitWindow(c.width, c.width * 3 / 4, c.usable, c.frame);
        EXPECT_EQ(place.x, c.expected.x);
        EXPECT_EQ(place.y, c.expected.y);
        EXPECT_EQ(place.width, c.expected.width);
        EXPECT_EQ(place.height, c.expected.height);
        // The bottom edge is checked only when the framed window can fit. At 600 px the kept
        // height of 720 needs 756 with its borders, so that case must run past the usable bounds.
        if (place.height + c.frame.top + c.frame.bottom <= c.usable.height) {
            EXPECT_LE(place.y + place.height + c.frame.bottom, c.usable.y + c.usable.height);
        }
    }
}

} // namespace
} // namespace Lumra
