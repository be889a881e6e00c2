/*
 * Feeds scripted input to the recording window, keyboard and mouse and checks what a caller reads
 * back frame by frame. Input is queued or set first, then one Pump (window) or Poll (devices)
 * takes it in, and only then is the state read. The null variants are checked for what they answer
 * with no input behind them. ToLogical, the mapping from client to logical positions, is also
 * tested directly at the ends of its range.
 */
#include "platform/InputEvents.h"
#include "platform/NullInput.h"
#include "platform/NullWindow.h"
#include "platform/RecordingInput.h"
#include "platform/RecordingWindow.h"

#include <gtest/gtest.h>

#include <vector>

namespace Lumra {
namespace {

// Runs one frame and returns the code the UI would see. The checks are EXPECT, since gtest's
// ASSERT macros work only in functions returning void.
std::int32_t CodeAfterPump(cAPI& window)
{
    UIInputEvent event;
    int count = 0;
    EXPECT_TRUE(window.Pump());
    EXPECT_TRUE(window.GetMouseState(&event, &count));
    EXPECT_EQ(count, 1);
    return event.code;
}

TEST(MouseStateTest, ButtonCodesMoveFromPressedToHeldAndReleasedToNone)
{
    struct Step {
        std::int32_t input; // kMouseNoMessage: no button message this frame
        std::int32_t seen;
    };
    // A click inside one frame shows only the release; a held button goes
    // pressed, held, held; the wheel stays until the next button message.
    const std::vector<std::vector<Step>> scripts = {
        {{kMouseNoMessage, kMouseNoMessage}, {kMouseLeftReleased, kMouseLeftReleased}, {kMouseNoMessage, kMouseNone}},
        {{kMouseLeftPressed, kMouseLeftPressed}, {kMouseNoMessage, kMouseLeftHeld}, {kMouseNoMessage, kMouseLeftHeld}},
        {{kMouseLeftPressed, kMouseLeftPressed},
         {kMouseRightPressed, kMouseRightPressed},
         {kMouseLeftReleased, kMouseLeftReleased},
         {kMouseNoMessage, kMouseNone}},
        {{kMouseWheel, kMouseWheel},
         {kMouseNoMessage, kMouseWheel},
         {kMouseMiddlePressed, kMouseMiddlePressed},
         {kMouseNoMessage, kMouseMiddleHeld}},
    };
    for (std::size_t n = 0; n < scripts.size(); ++n) {
        SCOPED_TRACE(n);
        // A new window for each script, so a button left held or a lasting wheel code cannot leak
        // into the next one.
        cRecordingAPI window;
        for (const Step& step : scripts[n]) {
            window.QueueMouse({step.input, 0, 0});
        }
        // The whole script is already queued, so each Pump has to take exactly one entry. In the
        // third script the right button is still down at the end, yet the code is none: it follows
        // the last button message, not the set of buttons down.
        for (const Step& step : scripts[n]) {
            EXPECT_EQ(CodeAfterPump(window), step.seen);
        }
    }
}

TEST(MouseStateTest, ClientPositionsMapToLogicalOnes)
{
    cRecordingAPI window;
    // The offset is added before the scale: y 211 gives 211 - 60 = 151, then 151 / 1.5 = 100.67.
    // Scaling first would give another result.
    window.SetMouseScale(1.0f / 1.5f);
    window.SetMouseOffset(0, -60);
    window.QueueMouse({kMouseNoMessage, 0, 60});
    window.QueueMouse({kMouseNoMessage, 151, 211});
    UIInputEvent event;
    int count = 0;
    ASSERT_TRUE(window.Pump());
    ASSERT_TRUE(window.GetMouseState(&event, &count));
    EXPECT_EQ(event.x, 0);
    EXPECT_EQ(event.y, 0);
    ASSERT_TRUE(window.Pump());
    ASSERT_TRUE(window.GetMouseState(&event, &count));
    EXPECT_EQ(event.x, 101); // 100.67 rounds up
    EXPECT_EQ(event.y, 101);
    EXPECT_FALSE(window.GetMouseState(nullptr, &count));
    EXPECT_FALSE(window.GetMouseState(&event, nullptr));
    // Setting the scale and offset is logged; queueing, pumping and reading the mouse are not.
    EXPECT_EQ(window.Calls(), (std::vector<std::string>{"SetMouseScale 0.666667", "SetMouseOffset 0 -60"}));
}

// A pointer far outside the window (a hidden window's, on some displays)
// maps to a point far outside the screen, never past the range.
TEST(MouseStateTest, APointFarOutsideStaysFarOutside)
{
    // The product, about -2.9 billion, does not fit in 32 bits, so the result is held at 2^24 on
    // the negative side. In the next two lines position plus offset already leaves the 32-bit
    // range, so that sum must not be done in 32-bit integers.
    EXPECT_EQ(ToLogical(-805240832, 0, 3.6f), -16777216);
    EXPECT_EQ(ToLogical(INT32_MIN, -100, 1.5f), -16777216);
    EXPECT_EQ(ToLogical(INT32_MAX, 100, 1.5f), 16777216);
    EXPECT_EQ(ToLogical(151, 0, 1.0f / 1.5f), 101);
    // -100.67 goes to the nearest integer, -101; cutting off the fraction would give -100.
    EXPECT_EQ(ToLogical(-151, 0, 1.0f / 1.5f), -101);
}

TEST(WindowTest, CloseEndsThePumpForGood)
{
    cNullAPI null;
    EXPECT_TRUE(null.Create(1280, 720));
    EXPECT_TRUE(null.Pump());
    EXPECT_TRUE(null.Close());
    EXPECT_FALSE(null.Pump());
    EXPECT_TRUE(null.Close());
    EXPECT_FALSE(null.Pump());

    cRecordingAPI scripted;
    scripted.CloseAfterPumps(2);
    EXPECT_TRUE(scripted.Pump());
    EXPECT_TRUE(scripted.Pump());
    EXPECT_FALSE(scripted.Pump());
    EXPECT_FALSE(scripted.Pump());
    // Four calls were made, but only the two that returned true count.
    EXPECT_EQ(scripted.Pumps(), 2);
}

TEST(KeyboardTest, EdgesFollowWhatIsDownAtEachPoll)
{
    cRecordingKeyboard keyboard;
    const int key = 0x1C; // Enter
    std::vector<int> seen;
    for (bool down : {true, true, true, false, false}) {
        keyboard.SetDown(key, down);
        ASSERT_TRUE(keyboard.Poll());
        // All four states are asked for, so a poll that matched two of them, or none, would change
        // the length of the list.
        for (int state : {kEdgeUp, kEdgePressed, kEdgeReleased, kEdgeHeld}) {
            if (keyboard.IsKeyState(key, state)) {
                seen.push_back(state);
            }
        }
    }
    EXPECT_EQ(seen, (std::vector<int>{kEdgePressed, kEdgeHeld, kEdgeHeld, kEdgeReleased, kEdgeUp}));

    // Pressed and released between two polls: never seen. Code 0 is no key.
    keyboard.SetDown(key, true);
    keyboard.SetDown(key, false);
    keyboard.SetDown(0, true);
    ASSERT_TRUE(keyboard.Poll());
    EXPECT_TRUE(keyboard.IsKeyState(key, kEdgeUp));
    EXPECT_TRUE(keyboard.IsKeyState(0, kEdgeUp));
    EXPECT_TRUE(keyboard.IsKeyState(300, kEdgeUp));
    // Five polls in the loop and one after it.
    EXPECT_EQ(keyboard.Polls(), 6);
}

TEST(MouseDeviceTest, WheelAddsUpAndButtonsHaveEdges)
{
    cRecordingMouse mouse;
    // Positions are absolute and wheel amounts add up: from 0, the two moves end at x 30, not 40,
    // while the wheel gives 120 + 120 = 240.
    mouse.Move(10, 20, 120);
    mouse.Move(30, 25, 120);
    mouse.SetButton(1, true);
    ASSERT_TRUE(mouse.Poll());
    EXPECT_EQ(mouse.WheelTotal(), 240);
    EXPECT_EQ(mouse.RelativeZ(), 240);
    EXPECT_EQ(mouse.RelativeX(), 30);
    EXPECT_EQ(mouse.CursorY(), 25);
    EXPECT_TRUE(mouse.IsButtonState(0, 1, kEdgePressed));
    mouse.SetButton(1, false);
    ASSERT_TRUE(mouse.Poll());
    EXPECT_TRUE(mouse.IsButtonState(0, 1, kEdgeReleased));
    // The relative value covers only the time since the previous poll; the total keeps running.
    EXPECT_EQ(mouse.RelativeZ(), 0);
    EXPECT_EQ(mouse.WheelTotal(), 240);

    cNullKeyboard nullKeyboard;
    cNullMouse nullMouse;
    EXPECT_FALSE(nullKeyboard.Poll());
    EXPECT_FALSE(nullMouse.Poll());
    EXPECT_TRUE(nullKeyboard.IsKeyState(0x1C, kEdgeUp));
    EXPECT_FALSE(nullMouse.IsButtonState(0, 0, kEdgePressed));
}

} // namespace
} // namespace Lumra
