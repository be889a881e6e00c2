/*
 * Drives push buttons, check boxes and radio boxes with hand-built mouse events and checks the
 * state number, image frame, position, sounds and text colour that result. The fixture first
 * writes small PNG frames to a temporary folder; Make then loads as many as a control needs and
 * puts it at a fixed place. Feed hands over one event as one frame of input and returns the state
 * it leaves, so a test reads as a series of frames. Radio boxes also share a static list, and the
 * order in which they are built decides their groups.
 */
#include "ui/Button.h"
#include "ui/UIManager.h"
#include "ui/testkit/RecordingRenderer.h"
#include "UiRootFixture.h"

#include "framework/SingleTone.h"
#include "framework/Text.h"
#include "framework/testkit/TempDir.h"
#include "graphics/PngFile.h"
#include "sound/RecordingSoundDevice.h"
#include "sound/Sound.h"
#include "sound/SoundFactory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace Lumra {
namespace {

constexpr UIInputEvent Ev(std::int32_t code, std::int32_t x, std::int32_t y)
{
    return UIInputEvent{code, x, y};
}
constexpr std::int32_t kPress = kMouseLeftPressed, kHeld = kMouseLeftHeld, kRelease = kMouseLeftReleased,
                       kNone = kMouseNone;

// Seven frames cover the largest set used here: four for a button, six for a check box, seven for
// a radio box. A larger count in Make would ask for a PNG that SetUp has not written.
class ButtonTest : public TestKit::UiRootFixture {
protected:
    void SetUp() override
    {
        UiRootFixture::SetUp();
        for (int i = 0; i < 7; ++i) {
            ArgbImage image;
            image.width = 40;
            image.height = 20;
            // Opaque pixels whose blue byte tells the frames apart: frame 6 gives 6 * 30 = 180, or
            // 0xFF0000B4. The value must stay below 256 or it would spill into green.
            image.pixels.assign(40 * 20, 0xFF000000u | std::uint32_t(i * 30));
            ASSERT_TRUE(WritePngFile(dir.File("frame" + std::to_string(i) + ".png"), image));
        }
    }
    // A box at (10, 10) of 40 x 20 with `frames` images.
    void Make(cButton& button, int frames)
    {
        // A failed ASSERT leaves only Make, not the calling test, so later failures in the same
        // test may just follow from this one.
        ASSERT_TRUE(button.Create(&renderer, 16, 32));
        for (int i = 0; i < frames; ++i) {
            ASSERT_TRUE(button.AddImageFile(FromUtf8(dir.File("frame" + std::to_string(i) + ".png"))));
        }
        if (frames == 0) {
            button.SetSize(40, 20);
        }
        // The box then covers x 10 to 49 and y 10 to 29; the event points in the tests depend on
        // these bounds.
        button.SetPosition(10, 10);
    }
    // Expects ProcessInput to return true even when the event misses the button or the button is
    // disabled; the effect shows only in the returned state.
    static std::int32_t Feed(cButton& button, UIInputEvent e)
    {
        EXPECT_TRUE(button.ProcessInput(&e, 1));
        return button.GetState();
    }

    TestKit::cTempDir dir;
};

// One event with the state and image frame expected right after it. States: 0 normal, 1 pressed, 2
// held, 3 clicked. Frames: 0 at rest, 1 pressed, 2 dragged outside.
struct Step {
    UIInputEvent event;
    std::int32_t state;
    std::int32_t frame;
};
struct Sequence {
    const char* name;
    std::vector<Step> steps;
};

TEST_F(ButtonTest, StateSequences)
{
    // Only the positions matter here; the code 0 is replaced by at().
    const UIInputEvent in = Ev(0, 20, 20), out = Ev(0, 100, 100);
    const auto at = [](std::int32_t code, UIInputEvent where) { return Ev(code, where.x, where.y); };
    // A press inside must come first, or a later hold or release inside does nothing. Dragging out
    // keeps state 2 and changes only the frame, 1 to 2, so coming back can still end in a click,
    // while a release outside drops to 0. The edge rows use the last pixels inside, 10 + 40 - 1 =
    // 49 and 10 + 20 - 1 = 29; x = 50 and x = 9 already miss.
    const Sequence sequences[] = {
        {"click", {{at(kPress, in), 1, 1}, {at(kHeld, in), 2, 1}, {at(kRelease, in), 3, 0}, {at(kNone, in), 0, 0}}},
        {"quick click", {{at(kPress, in), 1, 1}, {at(kRelease, in), 3, 0}, {at(kNone, out), 0, 0}}},
        {"press outside, release inside",
         {{at(kPress, out), 0, 0}, {at(kHeld, in), 0, 0}, {at(kRelease, in), 0, 0}, {at(kNone, in), 0, 0}}},
        {"drag out and release",
         {{at(kPress, in), 1, 1}, {at(kHeld, out), 2, 2}, {at(kHeld, out), 2, 2}, {at(kRelease, out), 0, 0}}},
        {"drag out and back",
         {{at(kPress, in), 1, 1}, {at(kHeld, out), 2, 2}, {at(kHeld, in), 2, 1}, {at(kRelease, in), 3, 0}}},
        {"edges are inside", {{Ev(kPress, 10, 10), 1, 1}, {Ev(kRelease, 49, 29), 3, 0}}},
        {"just outside", {{Ev(kPress, 50, 29), 0, 0}, {Ev(kPress, 9, 10), 0, 0}}},
    };
    for (const Sequence& s : sequences) {
        // A new button per sequence, because some sequences end in state 3 and would affect the
        // next one.
        cButton button;
        Make(button, 4);
        int i = 0;
        for (const Step& step : s.steps) {
            EXPECT_EQ(Feed(button, step.event), step.state) << s.name << " step " << i;
            EXPECT_EQ(button.GetImageFrame(), step.frame) << s.name << " step " << i;
            ++i;
        }
    }
}

TEST_F(ButtonTest, ClickedIsReportedInExactlyOneFrame)
{
    cButton button;
    Make(button, 4);
    // A frame's events: the first left press, hold or release decides.
    const UIInputEvent frames[][2] = {
        {Ev(kNone, 0, 0), Ev(kPress, 20, 20)},      {Ev(kHeld, 20, 20), Ev(kNone, 0, 0)},
        {Ev(kRelease, 20, 20), Ev(kPress, 20, 20)}, {Ev(kNone, 0, 0), Ev(kNone, 0, 0)},
        {Ev(kNone, 0, 0), Ev(kNone, 0, 0)},
    };
    // The states after the five frames are 1, 2, 3, 0, 0. In the third frame the release comes
    // before a new press, so the click counts and that press is dropped; were the press to win,
    // the count would be 0.
    int clicked = 0;
    for (const auto& frame : frames) {
        button.ProcessInput(frame, 2);
        clicked += button.GetState() == kControlClicked ? 1 : 0;
    }
    EXPECT_EQ(clicked, 1);
    EXPECT_EQ(button.GetState(), kControlNormal);
}

// With a single image there is no pressed picture, so the button itself moves by one pixel, from
// 10 to 11, while it is held with the mouse inside.
TEST_F(ButtonTest, SingleImageShiftsWhilePressed)
{
    cButton button;
    Make(button, 1);
    ASSERT_TRUE(button.NeedsPressOffset());
    Feed(button, Ev(kPress, 20, 20));
    EXPECT_EQ(button.GetX(), 11);
    EXPECT_EQ(button.GetY(), 11);
    Feed(button, Ev(kHeld, 20, 20));
    EXPECT_EQ(button.GetX(), 11);
    Feed(button, Ev(kHeld, 200, 20));
    EXPECT_EQ(button.GetX(), 10) << "dragged outside: back";
    EXPECT_EQ(button.GetY(), 10);
    Feed(button, Ev(kHeld, 20, 20));
    EXPECT_EQ(button.GetX(), 11);
    // The shift is undone in the same frame that reports the click, so code reacting to the click
    // sees the original position.
    Feed(button, Ev(kRelease, 20, 20));
    EXPECT_EQ(button.GetState(), kControlClicked);
    EXPECT_EQ(button.GetX(), 10);
    EXPECT_EQ(button.GetY(), 10);

    // With four images the pressed frame shows the press, so the position stays put.
    cButton framed;
    Make(framed, 4);
    EXPECT_FALSE(framed.NeedsPressOffset());
    Feed(framed, Ev(kPress, 20, 20));
    EXPECT_EQ(framed.GetX(), 10);
}

TEST_F(ButtonTest, DisabledShowsItsFrameAndIgnoresInput)
{
    cButton button;
    Make(button, 4);
    Feed(button, Ev(kPress, 20, 20));
    // Disabling in the middle of a press drops it: the state goes from 1 to 0 at once, without
    // waiting for an event, and frame 3 is shown.
    ASSERT_TRUE(button.SetEnable(false));
    EXPECT_EQ(button.GetState(), kControlNormal);
    EXPECT_EQ(button.GetImageFrame(), 3);
    EXPECT_TRUE(button.IsDimmed());
    EXPECT_EQ(Feed(button, Ev(kPress, 20, 20)), kControlNormal);
    ASSERT_TRUE(button.SetEnable(true));
    EXPECT_EQ(button.GetImageFrame(), 0);
    button.SetState(kControlReserved);
    EXPECT_EQ(Feed(button, Ev(kPress, 20, 20)), kControlReserved) << "state 5 ignores input";
}

TEST_F(ButtonTest, SoundsPlayOnEnteringAStateAndAMissingOneIsSilent)
{
    // Locals are destroyed in reverse order, so the button goes before the factory and the factory
    // before the device it refers to.
    cRecordingSoundDevice device;
    cSoundFactory factory(device);
    cButton button;
    Make(button, 4);
    EXPECT_TRUE(
        button.SetSound(kControlPressed, FromUtf8(WYRM_GAME_DIR "/ResourceFiles/Sounds/select06.wav"), &factory));
    EXPECT_FALSE(button.SetSound(kControlClicked, u"ResourceFiles/Sounds/missing.wav", &factory));
    EXPECT_FALSE(button.SetSound(6, u"ResourceFiles/Sounds/select06.wav", &factory));
    EXPECT_FALSE(button.SetSound(1, u"", &factory));
    EXPECT_FALSE(button.SetSound(1, u"x.wav", nullptr));
    const auto plays = [&device] {
        // rfind with position 0 is a prefix test, so any recorded call starting with "Play"
        // counts, whatever follows.
        return std::count_if(device.Calls().begin(), device.Calls().end(),
                             [](const std::string& c) { return c.rfind("Play", 0) == 0; });
    };
    Feed(button, Ev(kPress, 20, 20));
    EXPECT_EQ(plays(), 1);
    Feed(button, Ev(kHeld, 20, 20));
    EXPECT_EQ(Feed(button, Ev(kRelease, 20, 20)), kControlClicked) << "the missing sound stops nothing";
    EXPECT_EQ(plays(), 1);
    // The event without a button takes the state from clicked back to normal, so the next press is
    // a change of state again and plays the sound.
    Feed(button, Ev(kNone, 20, 20));
    Feed(button, Ev(kPress, 20, 20));
    EXPECT_EQ(plays(), 2);
    button.SetState(kControlPressed);
    EXPECT_EQ(plays(), 2) << "no replay without a change of state";
}

// Frames 0 to 2 are the unchecked faces and 3 to 5 the checked ones, each in the order rest,
// pressed, dragged outside. A checked box held outside thus shows 3 + 2 = 5.
TEST_F(ButtonTest, CheckBoxTogglesOnlyOnAClick)
{
    cCheckBox box;
    Make(box, 6);
    Feed(box, Ev(kPress, 20, 20));
    Feed(box, Ev(kRelease, 20, 20));
    EXPECT_TRUE(box.IsChecked());
    EXPECT_EQ(box.GetImageFrame(), 0) << "the new face shows from the next event";
    Feed(box, Ev(kNone, 0, 0));
    EXPECT_EQ(box.GetImageFrame(), 3);
    Feed(box, Ev(kPress, 20, 20));
    EXPECT_EQ(box.GetImageFrame(), 4);
    Feed(box, Ev(kHeld, 200, 20));
    EXPECT_EQ(box.GetImageFrame(), 5);
    Feed(box, Ev(kRelease, 200, 20));
    EXPECT_TRUE(box.IsChecked()) << "released outside: no toggle";
    EXPECT_EQ(box.GetImageFrame(), 3);
    // Unlike a click, SetChecked changes the face at once, with no event in between.
    box.SetChecked(false);
    EXPECT_EQ(box.GetImageFrame(), 0);
    EXPECT_EQ(box.GetDisabledFrame(), 3);
}

// Adds nothing to the fixture; it gives the radio tests a suite name of their own.
class RadioTest : public ButtonTest {};

TEST_F(RadioTest, GroupsRunFromOneGroupStartToTheNext)
{
    // Counted relative to the starting size, so radio boxes alive elsewhere do not upset the
    // check.
    const std::size_t before = cRadioBox::List().size();
    cRadioBox a, b, c, d, e;
    ASSERT_EQ(cRadioBox::List().size(), before + 5);
    cRadioBox* all[] = {&a, &b, &c, &d, &e};
    for (cRadioBox* box : all) {
        Make(*box, 7);
    }
    // The list follows construction order, so these two marks make the groups {a, b, c} and {d,
    // e}. Selecting b therefore clears a, while selecting e leaves b alone.
    a.SetGroupStart(true);
    d.SetGroupStart(true);
    a.Select(true);
    b.Select(true);
    e.Select(true);
    EXPECT_FALSE(a.IsSelected());
    EXPECT_TRUE(b.IsSelected());
    EXPECT_TRUE(e.IsSelected());
    EXPECT_EQ(b.GetImageFrame(), 3);
    EXPECT_EQ(a.GetImageFrame(), 0);
    // Clicking C selects it (4) and unselects A and B, not D and E.
    EXPECT_EQ(Feed(c, Ev(kPress, 20, 20)), kControlPressed);
    // A click that changes the selection ends in kControlSelected, not kControlClicked, so a
    // caller can tell a new choice from a repeated one.
    EXPECT_EQ(Feed(c, Ev(kRelease, 20, 20)), kControlSelected);
    EXPECT_TRUE(c.IsSelected());
    EXPECT_FALSE(a.IsSelected());
    EXPECT_FALSE(b.IsSelected());
    EXPECT_TRUE(e.IsSelected());
    EXPECT_EQ(b.GetImageFrame(), 0);
    EXPECT_EQ(c.GetImageFrame(), 3);
    // Clicking it again reports 3 and changes nothing.
    Feed(c, Ev(kNone, 0, 0));
    Feed(c, Ev(kPress, 20, 20));
    EXPECT_EQ(Feed(c, Ev(kRelease, 20, 20)), kControlClicked);
    EXPECT_TRUE(c.IsSelected());
    EXPECT_TRUE(e.IsSelected());
    // Disabled: frame 6 whatever the selection.
    c.SetEnable(false);
    EXPECT_EQ(c.GetImageFrame(), 6);
}

TEST_F(RadioTest, DestroyingAGroupStartKeepsTheRestTogether)
{
    // Held by pointer so that it can be destroyed while the others live; built first, so it heads
    // the list.
    auto first = std::make_unique<cRadioBox>();
    cRadioBox second, third, other;
    for (cRadioBox* box : {first.get(), &second, &third, &other}) {
        Make(*box, 7);
    }
    first->SetGroupStart(true);
    other.SetGroupStart(true);
    second.Select(true);
    other.Select(true);
    // Destroying the start passes the mark to second and also clears second's selection. Selecting
    // third and then second shows that the two still exclude each other, and other keeps its own
    // choice.
    first.reset();
    EXPECT_TRUE(second.IsGroupStart());
    EXPECT_FALSE(second.IsSelected());
    third.Select(true);
    second.Select(true);
    EXPECT_FALSE(third.IsSelected());
    EXPECT_TRUE(other.IsSelected());
}

TEST_F(RadioTest, UnselectedCaptionIsGreyWithTheBoxAlpha)
{
    cRadioBox box;
    Make(box, 7);
    box.SetColor(0x80FFFFFFu);
    // The alpha 0x80 comes from the box colour, while white is dimmed to 0xB4 in each colour byte.
    EXPECT_EQ(box.GetTextColor(), 0x80B4B4B4u);
    box.Select(true);
    EXPECT_EQ(box.GetTextColor(), 0x80FFFFFFu);
    box.Reset();
    EXPECT_FALSE(box.IsSelected());
    box.SetGreyWhenUnselected(false);
    EXPECT_EQ(box.GetTextColor(), 0x80FFFFFFu);
}

} // namespace
} // namespace Lumra
