/*
 * Drives a spin control and its text box variant through a headless window, on a clock the tests
 * step by hand. Frame is the path for input: it advances the clock, queues window events, pumps
 * the window and lets the control process them. The tests cover the timing of repeats while a
 * button is held, single clicks at slow and fast frame rates, range limits, the shown number and
 * the layout. A control must be created through Make or Create before it can take a frame.
 */
#include "ui/SpinControl.h"
#include "ui/tests/GameFonts.h"
#include "ui/UIManager.h"
#include "ui/testkit/RecordingRenderer.h"
#include "UiRootFixture.h"

#include "framework/GameClock.h"
#include "framework/SingleTone.h"
#include "platform/HeadlessWindow.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Lumra {
namespace {

class SpinControlTest : public TestKit::UiClockFixture {
protected:
    SpinControlTest() : UiClockFixture(4) {}
    void SetUp() override
    {
        UiClockFixture::SetUp();
        // The window needs to exist before any control is created, since Create is given its
        // address.
        ASSERT_TRUE(window.Create(640, 480));
    }

    // One frame of `ms` with the given window events.
    void Frame(cSpinControl& spin, std::vector<WindowEvent> events, std::uint32_t ms = 10)
    {
        clock.now += ms;
        // The order is fixed: the clock moves first, the events are queued, Pump delivers them to
        // the window, and the control then reads the window's state. An empty list is a frame in
        // which a pressed button simply stays down.
        window.QueueFrame(std::move(events));
        ASSERT_TRUE(window.Pump());
        ASSERT_TRUE(spin.ProcessInput());
    }
    // Increase button at (100, 100), decrease below it, both 20 x 20.
    void Make(cSpinControl& spin)
    {
        ASSERT_TRUE(spin.Create(&window, &renderer, 20, 20));
        spin.SetPosition(100, 100);
    }

    cHeadlessAPI window;
};

TEST_F(SpinControlTest, HeldButtonRepeatsAndSpeedsUp)
{
    cSpinControl spin;
    Make(spin);
    // The decrease button sits directly under the increase button: 100 + 20 = 120.
    EXPECT_EQ(spin.DecreaseButton().GetY(), 120);
    Frame(spin, {WindowEvent::Down(0, 105, 105)});
    EXPECT_EQ(spin.GetValue(), 1);
    EXPECT_TRUE(spin.IsChanged());
    Frame(spin, {});
    // The change flag lasts for one frame; the next frame without a step clears it.
    EXPECT_FALSE(spin.IsChanged());
    // The press and its repeats...
    std::vector<std::uint32_t> stepTimes;
    // One empty frame has passed since the press, so at a given t the button has been down for t +
    // 10 ms. The tolerance of 20 below takes that in.
    for (std::uint32_t t = 10; t < 2500; t += 10) {
        const std::int32_t before = spin.GetValue();
        Frame(spin, {});
        if (spin.GetValue() != before) {
            stepTimes.push_back(t);
        }
    }
    // The checks below read up to index 11, so fewer steps must stop the test here.
    ASSERT_GE(stepTimes.size(), 12u);
    // Each recorded change was a single step, and the extra 1 is the press itself.
    EXPECT_EQ(spin.GetValue(), std::int32_t(stepTimes.size()) + 1);
    // ...the first repeat after 400 ms, then 200 ms apart, then every 48 ms
    // (a frame of 10 ms rounds it up).
    EXPECT_NEAR(double(stepTimes[0]), 400.0, 20.0);
    EXPECT_NEAR(double(stepTimes[1] - stepTimes[0]), 200.0, 10.0);
    // The ninth repeat still follows at the slow pace; by the gap between the eleventh and twelfth
    // the fast pace has set in.
    EXPECT_NEAR(double(stepTimes[8] - stepTimes[7]), 200.0, 10.0);
    EXPECT_NEAR(double(stepTimes[11] - stepTimes[10]), 50.0, 10.0);
    // Letting go stops it.
    Frame(spin, {WindowEvent::Up(0, 105, 105)});
    Frame(spin, {});
    const std::int32_t released = spin.GetValue();
    // Fifty frames of 10 ms are 500 ms, longer than the 400 ms wait, so a repeat left running
    // would show.
    for (int i = 0; i < 50; ++i) {
        Frame(spin, {});
    }
    EXPECT_EQ(spin.GetValue(), released);
    EXPECT_FALSE(spin.IsRepeating());
    // The decrease button steps down by the step.
    spin.SetStep(5);
    Frame(spin, {WindowEvent::Down(0, 105, 125)});
    EXPECT_EQ(spin.GetValue(), released - 5);
}

// A click of 30 to 350 ms is one step, whatever the frame rate: the frame
// that sees the release never repeats, even 400 ms after the press.
TEST_F(SpinControlTest, AClickIsOneStepAtAnyFrameRate)
{
    struct Click {
        const char* what;
        std::uint32_t frameMs;
        // Event-free frames between the press and the release. The release is read (heldFrames +
        // 1) * frameMs after the press: 16 ms frames with 21 held give 352 ms, still under the 400
        // ms wait.
        int heldFrames;
    };
    const Click clicks[] = {
        {"60 frames a second, 30 ms", 16, 1},   {"60 frames a second, 150 ms", 16, 9},
        {"8 frames a second, 150 ms", 120, 1},  {"4 frames a second, 30 ms", 250, 0},
        {"60 frames a second, 250 ms", 16, 15}, {"60 frames a second, 350 ms", 16, 21},
        {"3 frames a second, 350 ms", 350, 0},
    };
    for (const Click& click : clicks) {
        SCOPED_TRACE(click.what);
        cSpinControl spin;
        Make(spin);
        // Clicks the increase button at y 105, then the decrease button at y 125, with the same
        // control, so a repeat left over from the first would disturb the second.
        for (std::int32_t y : {105, 125}) {
            const std::int32_t before = spin.GetValue();
            Frame(spin, {WindowEvent::Move(105, y), WindowEvent::Down(0, 105, y)}, click.frameMs);
            for (int i = 0; i < click.heldFrames; ++i) {
                Frame(spin, {}, click.frameMs);
            }
            Frame(spin, {WindowEvent::Up(0, 105, y)}, click.frameMs);
            // Idle frames after the release would bring out a late repeat.
            for (int i = 0; i < 3; ++i) {
                Frame(spin, {}, click.frameMs);
            }
            EXPECT_EQ(spin.GetValue(), before + (y == 105 ? 1 : -1)) << (y == 105 ? "up" : "down");
            EXPECT_FALSE(spin.IsRepeating());
        }
        spin.Release();
    }
}

// The repeat waits from the press's own time, not from the frame that reads
// it: with frames 300 ms (or 500 ms) apart a click is still one step, and a
// hold repeats once it has lasted longer than the wait, as it does at 60
// frames a second. Each event reaches the first frame after it happened.
TEST_F(SpinControlTest, TheRepeatWaitsFromThePressItselfWhateverTheFrames)
{
    struct Case {
        const char* what;
        std::uint32_t frameMs;
        std::uint32_t pressAt, releaseAt; // ms after the first frame began
        std::int32_t steps;
    };
    // Worked through for the 1000 ms hold: the press at 20 is read at 300, the frame at 600 finds
    // it 580 ms old and repeats, the one at 900 repeats again, and the one at 1200 sees the
    // release and does not. That makes 3 steps. In the case read 480 ms late, press and release
    // arrive together in the frame at 500 and count as one click.
    const Case cases[] = {
        {"a 150 ms click inside one slow frame", 300, 20, 170, 1},
        {"a 150 ms click across two slow frames", 300, 250, 400, 1},
        {"a 150 ms click read 480 ms late", 500, 20, 170, 1},
        {"held 700 ms over slow frames", 300, 20, 720, 2},
        {"held 1000 ms over slow frames", 300, 20, 1020, 3},
        {"held 550 ms at 60 frames a second", 16, 20, 570, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        cSpinControl spin;
        Make(spin);
        const std::uint32_t start = clock.now;
        WindowEvent press = WindowEvent::Down(0, 105, 105);
        // Setting the time by hand parts the moment of the press from the frame that reads it,
        // which is what this test is about.
        press.time = start + c.pressAt;
        WindowEvent release = WindowEvent::Up(0, 105, 105);
        release.time = start + c.releaseAt;
        bool pressed = false, released = false;
        // Here t is the clock's distance from start while the frame runs, as Frame adds frameMs
        // first. The bound leaves three idle frames after the one that reads the release.
        for (std::uint32_t t = c.frameMs; t < c.releaseAt + 4 * c.frameMs; t += c.frameMs) {
            std::vector<WindowEvent> events;
            // Each event goes into the first frame at or after its time, and the flag keeps it
            // from being sent twice.
            if (!pressed && c.pressAt <= t) {
                events.push_back(press);
                pressed = true;
            }
            if (!released && c.releaseAt <= t) {
                events.push_back(release);
                released = true;
            }
            Frame(spin, std::move(events), c.frameMs);
        }
        EXPECT_EQ(spin.GetValue(), c.steps);
        EXPECT_FALSE(spin.IsRepeating());
        spin.Release();
    }
}

TEST_F(SpinControlTest, Limits)
{
    struct Case {
        const char* what;
        bool range;
        std::int32_t minimum, maximum, start;
        bool increase;
        std::int32_t expected;
    };
    // Rows without a range leave the control at its default limits, and their two zeros are not
    // used. The last row checks that a step up from INT32_MAX stays there and does not overflow.
    const Case cases[] = {
        {"at the maximum", true, 1, 10, 10, true, 10},
        {"at the minimum", true, 1, 10, 1, false, 1},
        {"inside", true, 1, 10, 5, true, 6},
        {"unbounded up", false, 0, 0, 1000, true, 1001},
        {"unbounded below zero", false, 0, 0, 0, false, -1},
        {"no wrap at the top", false, 0, 0, INT32_MAX, true, INT32_MAX},
    };
    for (const Case& c : cases) {
        cSpinControl spin;
        Make(spin);
        if (c.range) {
            spin.SetRange(c.minimum, c.maximum);
        }
        EXPECT_EQ(spin.SetValue(c.start), c.start) << c.what;
        Frame(spin, {WindowEvent::Down(0, 105, c.increase ? 105 : 125)});
        EXPECT_EQ(spin.GetValue(), c.expected) << c.what;
        // Pressing against a limit still reports a change.
        EXPECT_TRUE(spin.IsChanged()) << c.what;
        Frame(spin, {WindowEvent::Up(0, 105, 105)});
        Frame(spin, {});
        spin.Release();
    }
}

TEST_F(SpinControlTest, InvertedRangeSettlesOnTheMaximum)
{
    cSpinControl spin;
    Make(spin);
    spin.SetRange(5, 3);
    // The result is as if the lower limit were applied first and the upper one last: 0 is raised
    // to 5, then cut to 3.
    EXPECT_EQ(spin.GetValue(), 3);
    // A proper range is needed in between, because 7 could not be set while the inverted one
    // holds.
    spin.SetRange(0, 100);
    spin.SetValue(7);
    spin.SetRange(5, 3);
    EXPECT_EQ(spin.GetValue(), 3);
    EXPECT_EQ(spin.SetValue(100), 3);
}

TEST_F(SpinControlTest, DisabledSpinIgnoresClicks)
{
    cSpinControl spin;
    Make(spin);
    spin.SetEnable(false);
    Frame(spin, {WindowEvent::Down(0, 105, 105)});
    EXPECT_EQ(spin.GetValue(), 0);
    // Disabling the control disables its buttons as well.
    EXPECT_FALSE(spin.IncreaseButton().IsEnable());
}

TEST_F(SpinControlTest, TextBoxShowsTheValueWithSeparators)
{
    cSpinTextBox spin;
    ASSERT_TRUE(spin.Create(&window, &renderer, 20, 20, TestKit::kLatinFontPath, 16, 2, 2, 0xFFFFFFFFu));
    EXPECT_EQ(spin.Shown(), u"0");
    spin.SetValue(1234567);
    EXPECT_EQ(spin.Shown(), u"1,234,567");
    EXPECT_FALSE(spin.NumberText().IsEmpty());
    spin.SetThousands(false);
    spin.SetValue(-1234567);
    EXPECT_EQ(spin.Shown(), u"-1234567");
    // Narrowing the range moves -1234567 up to 0, and the shown text must follow without a call to
    // SetValue.
    spin.SetRange(0, 999);
    EXPECT_EQ(spin.Shown(), u"0");
}

TEST_F(SpinControlTest, TextBoxLaysOutAroundItsCentre)
{
    cSpinTextBox spin;
    ASSERT_TRUE(spin.Create(&window, &renderer, 20, 20, TestKit::kLatinFontPath, 16, 0, 0, 0xFFFFFFFFu));
    // Fixes the number's size so that the positions below do not depend on font metrics.
    spin.NumberText().SetSize(60, 30);
    spin.SetGap(4);
    spin.SetPosition(200, 100);
    // Vertical: 60 + 20 + 4 wide, centred on x; buttons stacked on y.
    EXPECT_EQ(spin.NumberText().GetX(), 158);
    EXPECT_EQ(spin.NumberText().GetY(), 85);
    EXPECT_EQ(spin.IncreaseButton().GetX(), 222);
    EXPECT_EQ(spin.IncreaseButton().GetY(), 80);
    EXPECT_EQ(spin.DecreaseButton().GetY(), 100);
    spin.SetVertical(false);
    spin.Layout();
    // Side by side: 20 + 60 + 20 + 4.
    EXPECT_EQ(spin.NumberText().GetX(), 148);
    EXPECT_EQ(spin.IncreaseButton().GetX(), 212);
    EXPECT_EQ(spin.DecreaseButton().GetX(), 232);
    EXPECT_EQ(spin.DecreaseButton().GetY(), 90);
}

} // namespace
} // namespace Lumra
