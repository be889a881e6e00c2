/*
 * Tests a bar of buttons docked to a screen edge: where buttons sit, how one group slides out
 * while another comes in, and how labels and alarm balloons follow their buttons. Buttons are
 * addressed by group and key, and the key picks one of five slots along the bar. The bar has to be
 * created and its background sized before the layout is updated, and buttons come after that.
 * Slides read the fake clock but advance only when the bar is fed input, so tests set the clock,
 * feed an event and then check.
 */
#include "ControlFixture.h"

#include "framework/Text.h"
#include "graphics/Freetype2.h"
#include "ui/AlarmButton.h"
#include "ui/ButtonBar.h"
#include "ui/ResizingBox.h"

#include "sound/RecordingSoundDevice.h"
#include "sound/Sound.h"
#include "sound/SoundFactory.h"

#include <filesystem>
#include <initializer_list>
#include <utility>
#include <vector>

namespace Lumra {
namespace {

using TestKit::kJapaneseFont;
using TestKit::kLatinFont;

// Builds bars of a known size on the fixture's screen of 1024 x 768. The helpers use ASSERT, which
// on failure leaves the helper and not the test that called it.
class ButtonBarTest : public TestKit::ControlFixture {
protected:
    // A bar docked at `dock` whose background is `thickness` thick.
    void MakeBar(cButtonBar& bar, std::int32_t dock = kDockBottom, std::uint32_t thickness = 128)
    {
        ASSERT_TRUE(bar.Create(&renderer, dock));
        // The bar takes its thickness from the background, so the layout is updated once that size
        // is known. The other dimension comes from the screen edge.
        ASSERT_TRUE(bar.Background().SetSize(thickness, thickness));
        bar.UpdateLayout();
    }
    void Add(cButtonBar& bar, std::int32_t group, std::int32_t key, std::uint32_t w = 64, std::uint32_t h = 64)
    {
        ASSERT_TRUE(bar.AddButton(group, key, Image(w, h), kLatinFont, 15, 64, 64));
    }
    // A bottom bar with 64 x 64 buttons at these (group, key) places.
    void MakeBar(cButtonBar& bar, std::initializer_list<std::pair<std::int32_t, std::int32_t>> buttons)
    {
        MakeBar(bar);
        for (const auto& [group, key] : buttons) {
            Add(bar, group, key);
        }
    }
    // Positions come in the order of the bar's entry list, which need not be the order of the
    // keys.
    static std::vector<std::int32_t> Xs(const cButtonBar& bar, std::int32_t group)
    {
        std::vector<std::int32_t> xs;
        for (const auto& e : bar.Entries()) {
            if (e.group == group) {
                xs.push_back(e.button->GetX());
            }
        }
        return xs;
    }
};

// Five slots leave six equal gaps: (1024 - 5 x 64) / 6 = 117, so slots start at 117 and repeat
// every 64 + 117 = 181, giving 298, 479 and, for key 4, 841. The division is by five slots however
// many buttons are present. Across the bar a button is centred: 640 + (128 - 64) / 2 = 672. The
// right bar starts at 1024 - 128 = 896, and its key 2 sits at 88 + 2 x (48 + 88) = 360.
TEST_F(ButtonBarTest, ButtonsTakeTheirSlotsOnEveryDockEdge)
{
    struct Case {
        const char* what;
        std::int32_t dock;
        std::uint32_t buttonW, buttonH;
        std::vector<std::int32_t> keys;
        std::int32_t barX, barY, barW, barH;
        std::vector<std::pair<std::int32_t, std::int32_t>> places;
    };
    // 1024 x 768 screen, 128 thick bar.
    const Case cases[] = {
        {"bottom, three of five",
         kDockBottom,
         64,
         64,
         {0, 1, 2},
         0,
         640,
         1024,
         128,
         {{117, 672}, {298, 672}, {479, 672}}},
        {"top, keys 4 and 0", kDockTop, 64, 40, {4, 0}, 0, 0, 1024, 128, {{841, 44}, {117, 44}}},
        // (768 - 5 x 48) / 6 = 88
        {"left", kDockLeft, 40, 48, {0, 1}, 0, 0, 128, 768, {{44, 88}, {44, 224}}},
        {"right", kDockRight, 40, 48, {2}, 896, 0, 128, 768, {{940, 360}}},
        // 5 x 300 > 1024: edge to edge from the start, not thrown off-screen.
        {"too wide to fit", kDockBottom, 300, 64, {0, 1}, 0, 640, 1024, 128, {{0, 672}, {300, 672}}},
    };
    for (const Case& c : cases) {
        cButtonBar bar;
        MakeBar(bar, c.dock);
        // Keys are added in the order listed; the top bar gets 4 before 0 to show that the place
        // follows the key and not the order of adding.
        for (std::int32_t key : c.keys) {
            Add(bar, 0, key, c.buttonW, c.buttonH);
        }
        EXPECT_EQ(bar.GetX(), c.barX) << c.what;
        EXPECT_EQ(bar.GetY(), c.barY) << c.what;
        EXPECT_EQ(std::int32_t(bar.GetWidth()), c.barW) << c.what;
        EXPECT_EQ(std::int32_t(bar.GetHeight()), c.barH) << c.what;
        for (std::size_t i = 0; i < c.keys.size(); ++i) {
            const cAlarmButton* b = bar.GetButton(0, c.keys[i]);
            ASSERT_NE(b, nullptr);
            EXPECT_EQ(b->GetX(), c.places[i].first) << c.what << " key " << c.keys[i];
            EXPECT_EQ(b->GetY(), c.places[i].second) << c.what << " key " << c.keys[i];
        }
    }
}

TEST_F(ButtonBarTest, GroupsShareTheirPlacesAndOnlyTheCurrentOneShows)
{
    cButtonBar bar;
    MakeBar(bar, {{0, 0}});
    Add(bar, 2, 0, 96, 64); // a wider group lays out with its own gap
    EXPECT_EQ(bar.GetButton(0, 0)->GetX(), 117);
    // 544 / 6 is 90 in whole pixels, while the group of 64-wide buttons keeps its gap of 117: the
    // widest button counts within its own group.
    EXPECT_EQ(bar.GetButton(2, 0)->GetX(), (1024 - 5 * 96) / 6);
    EXPECT_TRUE(bar.GetButton(0, 0)->IsVisible());
    EXPECT_TRUE(bar.GetButton(0, 0)->IsEnable());
    // Group 0 is current from the start, so a button added to another group begins hidden and
    // disabled.
    EXPECT_FALSE(bar.GetButton(2, 0)->IsVisible());
    EXPECT_FALSE(bar.GetButton(2, 0)->IsEnable());
    EXPECT_EQ(bar.GetButtonCount(0), 1);
    EXPECT_EQ(bar.GetButtonCount(1), 0);
}

// Milestones of a 300 ms slide from group 0 to group 1 on a 1024-wide bar,
// then back: the old group leaves towards the start, the new one comes in
// from the far end; both stay disabled until the slide ends.
TEST_F(ButtonBarTest, GroupSwitchSlidesOverThreeHundredMilliseconds)
{
    cButtonBar bar;
    MakeBar(bar, {{0, 0}, {1, 1}, {3, 0}});
    const std::int32_t home0 = 117, home1 = 298;
    struct Milestone {
        std::uint32_t ms;
        std::int32_t x0, x1;
        bool sliding;
    };
    // The distance covered is 1024 x ms / 300, to the nearest pixel: 256 at 75 ms, 512 at 150 and
    // 1021 at 299, when the new group has 1024 - 1021 = 3 left to go. At 300 both groups are back
    // at their own places and the old one is hidden.
    const Milestone forward[] = {
        {0, home0, home1 + 1024, true},
        {75, home0 - 256, home1 + 768, true},
        {150, home0 - 512, home1 + 512, true},
        {299, home0 - 1021, home1 + 3, true},
        {300, home0, home1, false},
        {900, home0, home1, false},
    };
    // Read before the switch, which starts the slide at the current time. Milestones then set the
    // clock outright, so their times do not add up.
    const std::uint32_t start = clock.now;
    bar.SwitchGroup(1);
    EXPECT_EQ(bar.GetPreviousGroup(), 0);
    EXPECT_EQ(bar.GetCurrentGroup(), 1);
    EXPECT_FALSE(bar.GetButton(3, 0)->IsVisible()) << "a third group stays hidden";
    for (const Milestone& m : forward) {
        clock.now = start + m.ms;
        // A mouse event that does nothing still makes the bar step its slide; without it the
        // positions would stay as they were.
        Feed(bar, kMouseNone, 0, 0);
        EXPECT_EQ(bar.IsSliding(), m.sliding) << m.ms;
        EXPECT_EQ(bar.GetButton(0, 0)->GetX(), m.x0) << m.ms;
        EXPECT_EQ(bar.GetButton(1, 1)->GetX(), m.x1) << m.ms;
        EXPECT_EQ(bar.GetButton(1, 1)->IsEnable(), !m.sliding) << m.ms;
        // The group that leaves is disabled from the first moment and stays so afterwards, but it
        // remains visible until it has left.
        EXPECT_FALSE(bar.GetButton(0, 0)->IsEnable()) << m.ms;
        EXPECT_EQ(bar.GetButton(0, 0)->IsVisible(), m.sliding) << m.ms;
        EXPECT_TRUE(bar.GetButton(1, 1)->IsVisible()) << m.ms;
    }

    // Back to the lower group: the other way round.
    const Milestone back[] = {
        {0, home0 - 1024, home1, true},
        {150, home0 - 512, home1 + 512, true},
        {300, home0, home1, false},
    };
    // Taken anew, since the slide forward ended with the clock at 900 ms.
    const std::uint32_t again = clock.now;
    bar.SwitchGroup(0);
    for (const Milestone& m : back) {
        clock.now = again + m.ms;
        Feed(bar, kMouseNone, 0, 0);
        EXPECT_EQ(bar.IsSliding(), m.sliding) << "back " << m.ms;
        EXPECT_EQ(bar.GetButton(0, 0)->GetX(), m.x0) << "back " << m.ms;
        EXPECT_EQ(bar.GetButton(1, 1)->GetX(), m.x1) << "back " << m.ms;
    }
    EXPECT_TRUE(bar.GetButton(0, 0)->IsEnable());
    EXPECT_FALSE(bar.GetButton(1, 1)->IsVisible());
}

TEST_F(ButtonBarTest, AVerticalBarSlidesAlongItsHeight)
{
    cButtonBar bar;
    MakeBar(bar, kDockRight);
    Add(bar, 0, 0, 40, 48);
    Add(bar, 1, 0, 40, 48);
    const std::uint32_t start = clock.now;
    bar.SwitchGroup(1);
    clock.now = start + 150;
    Feed(bar, kMouseNone, 0, 0);
    // The slide covers the bar's length, here the screen's height of 768, so half the time moves
    // both groups by 384. Their place at rest is (768 - 5 x 48) / 6 = 88.
    EXPECT_EQ(bar.GetButton(0, 0)->GetY(), 88 - 384);
    EXPECT_EQ(bar.GetButton(1, 0)->GetY(), 88 + 384);
    EXPECT_EQ(bar.GetButton(1, 0)->GetX(), 940) << "across the bar nothing moves";
}

TEST_F(ButtonBarTest, ASlideEndsOnlyWhenTheBarGetsInput)
{
    cButtonBar bar;
    MakeBar(bar, {{0, 0}, {1, 0}});
    bar.SwitchGroup(1);
    // Long past the 300 ms, yet nothing has stepped the bar, so it still counts as sliding and the
    // new group stays disabled.
    clock.now += 5000;
    EXPECT_TRUE(bar.IsSliding());
    EXPECT_FALSE(bar.GetButton(1, 0)->IsEnable());
    bar.SetEnable(false);
    Feed(bar, kMouseNone, 0, 0);
    EXPECT_TRUE(bar.IsSliding()) << "a bar with its input off does not step";
    bar.SetEnable(true);
    Feed(bar, kMouseNone, 0, 0);
    EXPECT_FALSE(bar.IsSliding());
    EXPECT_TRUE(bar.GetButton(1, 0)->IsEnable());
}

TEST_F(ButtonBarTest, NoButtonCanBeClickedDuringASlide)
{
    cButtonBar bar;
    MakeBar(bar, {{0, 0}, {1, 0}});
    const std::uint32_t start = clock.now;
    bar.SwitchGroup(1);
    // The new button comes in over the old one's place at 300 ms; until then
    // a click anywhere does nothing.
    for (std::uint32_t ms : {0u, 100u, 200u, 299u}) {
        clock.now = start + ms;
        // Aims 10 pixels inside the incoming button as it was last placed, so the clicks follow it
        // on its way in.
        const std::int32_t x = bar.GetButton(1, 0)->GetX() + 10;
        Feed(bar, kMouseLeftPressed, x, 680);
        Feed(bar, kMouseLeftReleased, x, 680);
        EXPECT_EQ(bar.GetButtonState(1, 0), kControlNormal) << ms;
        EXPECT_EQ(bar.GetButtonState(0, 0), kControlNormal) << ms;
    }
    clock.now = start + 300;
    // Ends the slide and enables the new group before the press arrives. The point (130, 680) lies
    // inside the button's place at rest, which starts at (117, 672).
    Feed(bar, kMouseNone, 0, 0);
    Feed(bar, kMouseLeftPressed, 130, 680);
    Feed(bar, kMouseLeftReleased, 130, 680);
    EXPECT_EQ(bar.GetButtonState(1, 0), kControlClicked);
}

TEST_F(ButtonBarTest, DefaultEnableTakesEffectWhenASlideEndsButNotOnASwitchToTheSameGroup)
{
    cButtonBar bar;
    MakeBar(bar, {{0, 0}, {1, 0}, {1, 1}});
    // Set while group 1 is not current, so nothing shows yet; the value is applied when the slide
    // to that group ends. Key 4 has no button, and the call reports that.
    ASSERT_TRUE(bar.SetButtonDefaultEnable(1, 1, false));
    EXPECT_FALSE(bar.SetButtonDefaultEnable(1, 4, false));
    bar.SwitchGroup(1);
    clock.now += 300;
    Feed(bar, kMouseNone, 0, 0);
    EXPECT_TRUE(bar.GetButton(1, 0)->IsEnable());
    EXPECT_FALSE(bar.GetButton(1, 1)->IsEnable());

    // No slide starts, so the step that applies the default setting is passed over and the button
    // switched off by default comes on.
    bar.SwitchGroup(1);
    EXPECT_FALSE(bar.IsSliding());
    EXPECT_TRUE(bar.GetButton(1, 1)->IsEnable()) << "the same group: every button on at once";
    EXPECT_TRUE(bar.GetButton(1, 1)->IsVisible());
    EXPECT_FALSE(bar.GetButton(0, 0)->IsVisible());
}

TEST_F(ButtonBarTest, ReAddingAKeyReplacesTheButtonInPlace)
{
    cButtonBar bar;
    MakeBar(bar, {{0, 0}, {0, 1}, {0, 2}});
    const cAlarmButton* before = bar.GetButton(0, 1);
    Add(bar, 0, 1, 80, 64);
    ASSERT_EQ(bar.Entries().size(), 3u);
    // Still the second entry: the new button takes the old one's index and is not appended, and
    // the count stays at three.
    EXPECT_EQ(bar.Entries()[1].key, 1);
    EXPECT_EQ(bar.Entries()[1].button->GetWidth(), 80u);
    EXPECT_EQ(bar.GetButtonCount(0), 3);
    (void)before; // deleted: only its replacement is reachable
    // The group's places follow the new widest button.
    EXPECT_EQ(Xs(bar, 0), (std::vector<std::int32_t>{104, 288, 472}));
}

TEST_F(ButtonBarTest, RemovingButtonsAndLookupsOfMissingOnes)
{
    cButtonBar bar;
    MakeBar(bar);
    // The reserved state is the answer for a button that does not exist, so a caller can tell it
    // from a normal one.
    EXPECT_EQ(bar.GetButtonState(0, 0), kControlReserved) << "empty list";
    Add(bar, 0, 0);
    Add(bar, 0, 1);
    Add(bar, 0, 3);
    EXPECT_EQ(bar.GetButtonState(0, 7), kControlReserved);
    EXPECT_EQ(bar.GetButtonState(0, 0), kControlNormal);
    // The argument is a group, the key is fixed at 3. Group 1 has no such button, which reads as
    // not enabled.
    EXPECT_TRUE(bar.IsButton3Enabled(0));
    EXPECT_FALSE(bar.IsButton3Enabled(1));
    EXPECT_FALSE(bar.SetButtonEnable(0, 9, true));
    EXPECT_FALSE(bar.SetButtonText(0, 9, u"x", 0.5f, 0.5f, 0xFFFFFFFFu));
    EXPECT_FALSE(bar.SetButtonAlarmText(0, 9, u"1", 0xFFFFFFFFu));

    // A missing key changes nothing in the list but still re-applies the
    // group: a button switched off comes back on.
    ASSERT_TRUE(bar.SetButtonEnable(0, 3, false));
    EXPECT_FALSE(bar.IsButton3Enabled(0));
    bar.RemoveButton(0, 9);
    EXPECT_EQ(bar.Entries().size(), 3u);
    EXPECT_TRUE(bar.IsButton3Enabled(0));

    bar.RemoveButton(0, 1);
    // Removing erases the entry, so an index or pointer into the list taken before the call no
    // longer names the same button.
    ASSERT_EQ(bar.Entries().size(), 2u);
    EXPECT_EQ(bar.Entries()[1].key, 3) << "later entries move up";
    bar.RemoveAllButtons();
    EXPECT_TRUE(bar.Entries().empty());
    EXPECT_EQ(bar.GetButtonState(0, 0), kControlReserved);
}

TEST_F(ButtonBarTest, EnableGroupRemembersAndRestores)
{
    cButtonBar bar;
    MakeBar(bar, {{0, 0}, {0, 1}, {1, 0}});
    // Switched off by itself before the group is locked. The lock has to remember this state per
    // button, or unlocking would turn both on.
    ASSERT_TRUE(bar.SetButtonEnable(0, 1, false));
    bar.EnableGroup(0, false);
    EXPECT_FALSE(bar.GetButton(0, 0)->IsEnable());
    EXPECT_FALSE(bar.GetButton(0, 1)->IsEnable());
    bar.EnableGroup(0, true);
    EXPECT_TRUE(bar.GetButton(0, 0)->IsEnable());
    EXPECT_FALSE(bar.GetButton(0, 1)->IsEnable()) << "what it was before the lock";
    EXPECT_FALSE(bar.GetButton(1, 0)->IsEnable()) << "other groups untouched";
}

TEST_F(ButtonBarTest, AButtonHeldThroughAGroupSwitchComesBackToItsPlace)
{
    cButtonBar bar;
    MakeBar(bar, {{0, 0}, {1, 0}});
    Feed(bar, kMouseLeftPressed, 130, 680);
    // The release does not come before the switch, so the button is still shifted when the slide
    // begins. Were its current x taken as its place, it would come back to 118 and stay there.
    ASSERT_EQ(bar.GetButton(0, 0)->GetX(), 118) << "pressed: shifted by a pixel";
    // Two full slides, there and back, each finished by 300 ms and one input event.
    for (std::int32_t group : {1, 0}) {
        bar.SwitchGroup(group);
        clock.now += 300;
        Feed(bar, kMouseNone, 0, 0);
    }
    EXPECT_EQ(bar.GetButton(0, 0)->GetX(), 117);
    EXPECT_EQ(bar.GetButton(0, 0)->GetY(), 672);
}

TEST_F(ButtonBarTest, ClicksReachTheCurrentGroupsButtons)
{
    cButtonBar bar;
    MakeBar(bar, {{0, 0}, {0, 1}});
    // x = 300 is just inside key 1, which spans 298 to 362; key 0 ends at 181 and must not react.
    Feed(bar, kMouseLeftPressed, 300, 700);
    EXPECT_EQ(bar.GetButtonState(0, 1), kControlPressed);
    Feed(bar, kMouseLeftReleased, 300, 700);
    EXPECT_EQ(bar.GetButtonState(0, 1), kControlClicked);
    EXPECT_EQ(bar.GetButtonState(0, 0), kControlNormal);
    // The clicked state lasts for one input step: the next event, even one without a button,
    // returns it to normal. A caller has to ask for it between the two.
    Feed(bar, kMouseNone, 300, 700);
    EXPECT_EQ(bar.GetButtonState(0, 1), kControlNormal);
}

TEST_F(ButtonBarTest, ButtonSoundIsThePressedStatesSound)
{
    cRecordingSoundDevice device;
    cSoundFactory factory(device);
    cButtonBar bar;
    MakeBar(bar, {{0, 0}});
    // The call names no state: the sound goes to the pressed one. For a key without a button it
    // returns false.
    ASSERT_TRUE(bar.SetButtonSound(0, 0, u"ResourceFiles/Sounds/select03.wav", &factory));
    const cSound* sound = bar.GetButton(0, 0)->GetSound(kControlPressed);
    ASSERT_NE(sound, nullptr);
    EXPECT_NE(sound->Get(), nullptr);
    EXPECT_FALSE(bar.SetButtonSound(0, 1, u"ResourceFiles/Sounds/select03.wav", &factory));
    // The sounds go back to the factory before it goes.
    bar.Release();
}

// The first row of the label holding any ink.
std::int32_t TopInkRow(const cStaticText& label)
{
    // Pixels lie row by row, w to a row, so the first index with non-zero alpha divided by w gives
    // the topmost row with ink. A label without ink yields -1.
    const auto& pixels = label.GetPixels();
    const std::uint32_t w = label.GetTextWidth();
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        if ((pixels[i] >> 24) != 0) {
            return std::int32_t(i / w);
        }
    }
    return -1;
}

TEST_F(ButtonBarTest, ButtonTextIsCentredOnItsRelativePoint)
{
    cButtonBar bar;
    MakeBar(bar);
    // Both buttons have the same size, so a difference between their ink rows comes from the
    // number of lines alone.
    Add(bar, 0, 0, 96, 96);
    Add(bar, 0, 1, 96, 96);
    // Centred on the middle, where two lines fit at the bar's size.
    ASSERT_TRUE(bar.SetButtonText(0, 0, u"Egg", 0.5f, 0.5f, 0xFFFFFFFFu));
    ASSERT_TRUE(bar.SetButtonText(0, 1, u"Egg\nEgg", 0.5f, 0.5f, 0xFFFFFFFFu));
    cAlarmButton* one = bar.GetButton(0, 0);
    const std::int32_t lineHeight = one->GetLineHeight();
    ASSERT_GT(lineHeight, 0);
    const std::int32_t top1 = TopInkRow(*one), top2 = TopInkRow(*bar.GetButton(0, 1));
    ASSERT_GE(top1, 0);
    // The second block is one line taller and centred on the same point, so its top moves up by
    // half a line. One pixel is allowed for rounding.
    EXPECT_NEAR(top1 - top2, lineHeight / 2, 1) << "two lines sit half a line higher";
    // One line: its block centred on 0.5 x 96 = 48.
    EXPECT_NEAR(top1, 48 - lineHeight / 2, lineHeight / 2);

    ASSERT_TRUE(bar.SetButtonTextOutline(0, 0, 0xFF000000u));
    EXPECT_EQ(one->GetTextStyle(), kTextOutline);
    EXPECT_EQ(one->GetOutlineColor(), 0xFF000000u);
}

TEST_F(ButtonBarTest, ALabelTooLongForItsTabStepsDownUntilItFitsOnOneLine)
{
    struct Case {
        const std::string* font;
        std::u16string text;
        bool shrinks;
    };
    const Case cases[] = {
        {&kLatinFont, u"Egg", false},          {&kLatinFont, u"World Map", true},
        {&kLatinFont, u"Costume Dye", true},   {&kJapaneseFont, u"ワールドマップ", true},
        {&kJapaneseFont, u"衣装の染色", true},
    };
    for (const Case& c : cases) {
        cButtonBar bar;
        MakeBar(bar);
        ASSERT_TRUE(bar.AddButton(0, 0, Image(96, 96), *c.font, 16, 64, 64));
        // With wrapping on, a long label could also break into two lines; the checks below want it
        // smaller and on one line instead.
        bar.GetButton(0, 0)->SetWordWrap(true);
        cAlarmButton& button = *bar.GetButton(0, 0);
        // The label of another text first: the fit starts again from the bar's size.
        ASSERT_TRUE(bar.SetButtonText(0, 0, u"Wyrmhollow Dragon Stall", 0.5f, 0.794f, 0xFFFFFFFFu));
        button.EraseText();
        ASSERT_TRUE(bar.SetButtonText(0, 0, c.text, 0.5f, 0.794f, 0xFFFFFFFFu));
        EXPECT_EQ(button.GetFontSize() < 16, c.shrinks) << ToUtf8(c.text);
        // 9 is the smallest size the fit may end on; it must not go lower to gain room.
        EXPECT_GE(button.GetFontSize(), 9) << ToUtf8(c.text);
        // Inside the tab, which is 84 x 34 with its top at 58: one line, no glyph cut.
        const cFreetype2& font = *button.GetFont();
        // The tab is centred in the 96-wide button, (96 - 84) / 2 = 6, so ink may run from 6 to 90
        // across and from 58 to 58 + 34 = 92 down.
        EXPECT_GE(font.GetDrawnLeft(), 6) << ToUtf8(c.text);
        EXPECT_LE(font.GetDrawnRight(), 90) << ToUtf8(c.text);
        EXPECT_GE(font.GetDrawnTop(), 58) << ToUtf8(c.text);
        EXPECT_LE(font.GetDrawnBottom(), 92) << ToUtf8(c.text);
        EXPECT_EQ(font.GetLineCount(), 1) << ToUtf8(c.text);
    }
}

TEST_F(ButtonBarTest, AlarmBalloonFollowsItsTextAndHidesWhenEmpty)
{
    cButtonBar bar;
    MakeBar(bar, {{0, 0}});
    EXPECT_EQ(bar.GetButton(0, 0)->GetAlarm(), nullptr) << "no balloons before the alarm style";
    // Set before the next Add, since a button gets its balloon while it is being added. The values
    // 56 and 2 are the offset from the button's corner at which the balloon is centred.
    bar.SetAlarmStyle(kLatinFont.c_str(), 56, 2, 0xFF000000u);
    Add(bar, 0, 1);
    cAlarmButton* b = bar.GetButton(0, 1);
    cResizingBox* balloon = b->GetAlarm();
    ASSERT_NE(balloon, nullptr);
    EXPECT_FALSE(balloon->IsVisible());
    EXPECT_FALSE(balloon->IsEnable());
    EXPECT_EQ(balloon->Label().GetTextStyle(), kTextShadow);
    EXPECT_EQ(balloon->GetFontSize(), 15);

    struct Case {
        const char16_t* text;
        bool shown;
    };
    // Shown, hidden and shown again, so the empty text is seen to undo the first one and a wider
    // text to bring the balloon back.
    for (const Case& c : {Case{u"3", true}, Case{u"", false}, Case{u"128", true}}) {
        ASSERT_TRUE(bar.SetButtonAlarmText(0, 1, c.text, 0xFFFFFFFFu));
        EXPECT_EQ(balloon->IsVisible(), c.shown);
        EXPECT_EQ(balloon->IsEnable(), c.shown);
        // The width is the border plus the text's own width, so an empty text leaves the bare 26
        // of the border. The height stays 26, which is why y subtracts 13.
        const std::int32_t width = balloon->GetBorderWidth() + balloon->MeasureText(c.text);
        EXPECT_EQ(balloon->GetWidth(), width);
        EXPECT_EQ(balloon->GetHeight(), 26);
        // Centred on the button's corner plus the offset.
        EXPECT_EQ(balloon->GetX(), b->GetX() + 56 - width / 2);
        EXPECT_EQ(balloon->GetY(), b->GetY() + 2 - 13);
        EXPECT_EQ(balloon->Label().IsEmpty(), !c.shown);
    }
    EXPECT_EQ(balloon->GetBorderWidth(), 26);

    // A hidden balloon is no part of the button; a shown one is.
    const std::int32_t bx = balloon->GetX() + 2, by = balloon->GetY() + 1;
    ASSERT_FALSE(b->cButton::HitTest(bx, by));
    EXPECT_TRUE(b->HitTest(bx, by));
    ASSERT_TRUE(b->SetAlarmText(u"", 0xFFFFFFFFu));
    EXPECT_FALSE(b->HitTest(bx, by));

    // Moving the button moves the balloon; disabling disables it.
    ASSERT_TRUE(b->SetAlarmText(u"7", 0xFFFFFFFFu));
    b->SetPosition(10, 20);
    EXPECT_EQ(balloon->GetX(), 10 + 56 - balloon->GetWidth() / 2);
    b->SetEnable(false);
    EXPECT_FALSE(balloon->IsEnable());
    b->SetEnable(true);
    // The balloon has text again, so enabling the button enables it too; with an empty text it is
    // disabled, as the cases above show.
    EXPECT_TRUE(balloon->IsEnable());
    // A null text is refused, unlike an empty one, which succeeds and hides the balloon.
    EXPECT_FALSE(b->SetAlarmText(nullptr, 0));

    // Rendered after its button, so drawn over it.
    Manager().Release();
    ASSERT_TRUE(b->Render());
    // The button itself comes first, followed by at least three more boxes.
    ASSERT_GE(Manager().Queue().size(), 4u);
    EXPECT_EQ(Manager().Queue()[0].box, b);
}

TEST_F(ButtonBarTest, AnAlarmButtonWithoutBalloonRefusesAlarmCalls)
{
    cAlarmButton button;
    EXPECT_FALSE(button.CreateAlarm(u"ResourceFiles/Common/alarm_bar.xml", 28, 26, kLatinFont, 15))
        << "not created yet";
    ASSERT_TRUE(button.Create(&renderer, 64, 64));
    // Creating the button makes no balloon. Until CreateAlarm succeeds, text and resize calls
    // return false.
    EXPECT_FALSE(button.SetAlarmText(u"1", 0));
    EXPECT_FALSE(button.ResizeAlarm(40, 26));
    EXPECT_FALSE(button.CreateAlarm(u"ResourceFiles/Common/no_such_balloon.xml", 28, 26, kLatinFont, 15));
    // The failed attempt leaves no half-made balloon behind, so the button can try again with a
    // file that exists.
    EXPECT_EQ(button.GetAlarm(), nullptr);
    ASSERT_TRUE(button.CreateAlarm(u"ResourceFiles/Common/alarm_bar.xml", 28, 26, kLatinFont, 15));
    EXPECT_TRUE(button.ResizeAlarm(40, 26));
    EXPECT_EQ(button.GetAlarm()->GetWidth(), 40);
}

TEST_F(ButtonBarTest, AddButtonFailsWithoutImageFontOrBalloon)
{
    cButtonBar bar;
    MakeBar(bar);
    EXPECT_FALSE(bar.AddButton(0, 0, u"ResourceFiles/Buttons/missing.lsf", kLatinFont, 15, 64, 64));
    EXPECT_FALSE(bar.AddButton(0, 0, Image(64, 64), "ResourceFiles/Fonts/missing.ttf", 15, 64, 64));
    EXPECT_TRUE(bar.Entries().empty()) << "half-built buttons are not entered";
    // An empty font path asks for no label and succeeds, whereas a path to a missing font fails.
    // Callers must not pass an empty path to mean a default font.
    EXPECT_TRUE(bar.AddButton(0, 0, Image(64, 64), "", 15, 64, 64)) << "a button without a label font";
}

// The pictures the bar names are built into the game directory and load.
TEST_F(ButtonBarTest, TheBarsImagesAreInTheGameDirectory)
{
    // The paths are relative, so they are looked up from the current directory, which has to be
    // the game directory here.
    for (const char* file : {"ResourceFiles/Buttons/main_bar4.lsf", "ResourceFiles/Common/alarm_bar.xml",
                             "ResourceFiles/Common/alarm_bar.lsf"}) {
        EXPECT_TRUE(std::filesystem::is_regular_file(file)) << file;
    }
    cButtonBar bar;
    ASSERT_TRUE(bar.Create(&renderer, kDockBottom));
    ASSERT_TRUE(bar.Background().AddImageFile(u"ResourceFiles/Buttons/main_bar4.lsf"));
    // Needed after the image is added, because the bar's height and its y of 768 minus that height
    // come from the background.
    bar.UpdateLayout();
    EXPECT_EQ(bar.GetWidth(), 1024u);
    EXPECT_EQ(bar.GetY(), 768 - std::int32_t(bar.GetHeight()));

    cResizingBox balloon;
    ASSERT_TRUE(balloon.LoadXML(&renderer, u"ResourceFiles/Common/alarm_bar.xml", 28, 26));
    EXPECT_EQ(balloon.GetType(), kResizingWidth);
    // The box stretches in width alone, so its pieces all have to keep the height of 26 given to
    // LoadXML.
    for (const cImageBox* piece : balloon.Pieces()) {
        EXPECT_EQ(piece->GetHeight(), 26u);
    }
}

} // namespace
} // namespace Lumra
