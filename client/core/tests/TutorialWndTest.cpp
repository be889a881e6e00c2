/*
 * Drives the tutorial window through the real button bar, first on its own and then inside the
 * player model. A frame has a fixed order: input is collected, the bar turns it into button
 * messages, and then the tutorial's update reads them. While open, the tutorial switches the bar
 * to its own button group, and on closing it must give the previous group back. The tests click at
 * button centres and then check the page, the enabled buttons, the bar's group and what is drawn.
 */
#include "client/core/Player.h"
#include "client/core/ScreenKit.h"
#include "client/core/TutorialWnd.h"
#include "client/testkit/ScreenFixture.h"

#include "ui/AlarmButton.h"
#include "ui/ImageBox.h"
#include "ui/ResizingBox.h"

namespace Lumra::ScreenTest {
namespace {

// The bar group that holds the tutorial's buttons; the fixture uses group 3 for the screen's own.
constexpr std::int32_t kGroup = cTutorialWnd::kBarGroup;

class TutorialWndTest : public ScreenFixture {
protected:
    void SetUp() override
    {
        ScreenFixture::SetUp();
        ASSERT_TRUE(tutorial.Init(app.get(), &renderer, kGroup));
        EXPECT_TRUE(tutorial.Closed());
        // The screen's own buttons, in the group the tutorial must give back.
        ASSERT_TRUE(Bar().AddButton(3, 0, u"ResourceFiles/Buttons/0_6.lsf", "", 0, 64, 64));
        Bar().SwitchGroup(3);
        Slide();
    }
    void TearDown() override
    {
        // Released before the base fixture tears down the app and renderer it was initialised
        // with.
        tutorial.Release();
        ScreenFixture::TearDown();
    }
    // Starting switches the bar's group, so the slide is finished here before a test looks for
    // buttons to click.
    bool Open(std::int32_t id)
    {
        if (!tutorial.Start(id)) {
            return false;
        }
        Slide();
        return true;
    }
    // The bar's 300 ms slide ends inside its own input.
    void Slide()
    {
        // 400 ms is more than the slide needs, and the empty input call lets the bar notice it.
        clock.now += 400;
        Bar().ProcessInput(nullptr, 0);
    }
    // One frame as the manager runs it: the bar takes the input, then the
    // tutorial window looks at its buttons.
    bool Step(std::vector<WindowEvent> events)
    {
        Frame(std::move(events));
        Bar().ProcessInput(manager->FrameEvents(), manager->FrameEventCount());
        return tutorial.Update();
    }
    // Clicks a button in the tutorial's group and answers false if the button is missing or a
    // frame's update fails.
    bool Press(std::int32_t key)
    {
        const cAlarmButton* button = Bar().GetButton(kGroup, key);
        // An ASSERT macro cannot be used in a function that returns a value, so the failure is
        // recorded here and the null pointer is handled by hand below.
        EXPECT_NE(button, nullptr);
        if (button == nullptr) {
            return false;
        }
        const auto at = Centre(*button);
        // A click lasts one frame: the next frame brings no button message.
        return Step({Down(at)}) && Step({Up(at)}) && Step({});
    }
    // Compared as a whole, so one check covers the three buttons of a page.
    struct Enables {
        bool previous, close, next;
        bool operator==(const Enables&) const = default;
    };
    // A button that does not exist counts as disabled.
    Enables Buttons() const
    {
        auto on = [this](std::int32_t key) {
            const cAlarmButton* button = Bar().GetButton(kGroup, key);
            return button != nullptr && button->IsEnable();
        };
        return {on(cTutorialWnd::kKeyPrevious), on(cTutorialWnd::kKeyClose), on(cTutorialWnd::kKeyNext)};
    }
    cButtonBar& Bar() const { return *manager->ButtonBar(); }

    cTutorialWnd tutorial;
};

// Tutorial 1 has three pages, enough for a first, a middle and a last one. Close is offered on the
// last page alone, so the walk has to return there before closing.
TEST_F(TutorialWndTest, PagesForwardAndBackWithTheButtonsOfEachPage)
{
    ASSERT_TRUE(Open(1));
    ASSERT_EQ(tutorial.Pages().size(), 3u);
    EXPECT_FALSE(tutorial.Closed());
    EXPECT_EQ(tutorial.State(), 1);
    EXPECT_EQ(Bar().GetCurrentGroup(), kGroup);
    // The group to restore is remembered when the tutorial starts.
    EXPECT_EQ(tutorial.SavedBarGroup(), 3);
    EXPECT_TRUE(tutorial.Overlay().IsVisible());
    EXPECT_EQ(Bar().GetButtonCount(kGroup), 3);

    // First page: only next.
    EXPECT_EQ(tutorial.PageIndex(), 0);
    EXPECT_EQ(Buttons(), (Enables{false, false, true}));
    ASSERT_NE(tutorial.PageImage(), nullptr);
    EXPECT_TRUE(tutorial.Caption().IsVisible());

    // Middle page: back and next, no close.
    ASSERT_TRUE(Press(cTutorialWnd::kKeyNext));
    EXPECT_EQ(tutorial.PageIndex(), 1);
    EXPECT_EQ(Buttons(), (Enables{true, false, true}));

    // Last page: back and close.
    ASSERT_TRUE(Press(cTutorialWnd::kKeyNext));
    EXPECT_EQ(tutorial.PageIndex(), 2);
    EXPECT_EQ(Buttons(), (Enables{true, true, false}));

    ASSERT_TRUE(Press(cTutorialWnd::kKeyPrevious));
    EXPECT_EQ(tutorial.PageIndex(), 1);
    EXPECT_EQ(Buttons(), (Enables{true, false, true}));
    // Close is disabled on the middle page, so go forward once more.
    ASSERT_TRUE(Press(cTutorialWnd::kKeyNext));

    ASSERT_TRUE(Press(cTutorialWnd::kKeyClose));
    EXPECT_TRUE(tutorial.Closed());
    EXPECT_EQ(tutorial.PageImage(), nullptr);
    EXPECT_EQ(tutorial.Frame(), nullptr);
    EXPECT_FALSE(tutorial.Overlay().IsVisible());
    EXPECT_FALSE(tutorial.Caption().IsVisible());
    EXPECT_EQ(Bar().GetCurrentGroup(), 3) << "the bar's group is given back";
    EXPECT_FALSE(tutorial.IsShown() || tutorial.IsActive()) << "closed, it is hidden and idle";
}

// The picture is centred across the full width: 640 of 1280 puts it at x 320. The frame reaches 8
// pixels beyond it on either side, so it is 656 wide and starts at 312.
TEST_F(TutorialWndTest, PagesSitCentredBetweenTheBarsInTheirFrame)
{
    ASSERT_TRUE(Open(1));
    const cImageBox& page = *tutorial.PageImage();
    const std::int32_t w = std::int32_t(page.GetWidth()), h = std::int32_t(page.GetHeight());
    EXPECT_EQ(w, 640);
    EXPECT_EQ(page.GetX(), 1280 / 2 - w / 2);
    const std::int32_t bar = std::int32_t(Bar().GetHeight());
    const std::int32_t quick = std::int32_t(manager->GetQuickBarHeight());
    // Vertically the picture is centred in the space left between the quick bar above and the
    // button bar below. The two halves are divided separately, as integers, so merging them could
    // shift the result by a pixel for odd sizes.
    EXPECT_EQ(page.GetY(), quick + ((960 - bar - quick) / 2 - h / 2));
    ASSERT_NE(tutorial.Frame(), nullptr);
    EXPECT_EQ(tutorial.Frame()->GetWidth(), w + 16);
    EXPECT_EQ(tutorial.Frame()->GetX(), page.GetX() - 8);
    // The caption spans the picture at the page's caption y.
    EXPECT_EQ(tutorial.Caption().GetX(), page.GetX());
    EXPECT_EQ(tutorial.Caption().GetY(), page.GetY() + tutorial.Pages()[0].desc_y - 4);
    EXPECT_EQ(std::int32_t(tutorial.Caption().GetWidth()), w);
}

// With no page there is no last page to reach, so close has to be enabled at once or the player
// could not leave. The frame is still created, 64 wide.
TEST_F(TutorialWndTest, ATutorialWithoutPagesOffersOnlyClose)
{
    ASSERT_TRUE(Open(999));
    EXPECT_TRUE(tutorial.Pages().empty());
    EXPECT_EQ(tutorial.PageImage(), nullptr);
    ASSERT_NE(tutorial.Frame(), nullptr);
    EXPECT_EQ(tutorial.Frame()->GetWidth(), 64);
    EXPECT_TRUE(tutorial.Overlay().IsVisible());
    EXPECT_EQ(Buttons(), (Enables{false, true, false}));
    ASSERT_TRUE(Press(cTutorialWnd::kKeyClose));
    EXPECT_TRUE(tutorial.Closed());
}

TEST_F(TutorialWndTest, ASecondTutorialKeepsTheButtonsAndStartsAtItsFirstPage)
{
    ASSERT_TRUE(Open(1));
    ASSERT_TRUE(Press(cTutorialWnd::kKeyNext));
    ASSERT_TRUE(Press(cTutorialWnd::kKeyNext));
    ASSERT_TRUE(Press(cTutorialWnd::kKeyClose));
    // Remembers the button's address: the same pointer after reopening proves that the button was
    // reused.
    const cAlarmButton* next = Bar().GetButton(kGroup, cTutorialWnd::kKeyNext);
    ASSERT_TRUE(Open(1));
    EXPECT_EQ(Bar().GetButton(kGroup, cTutorialWnd::kKeyNext), next) << "not added again";
    EXPECT_EQ(Bar().GetButtonCount(kGroup), 3);
    EXPECT_EQ(tutorial.PageIndex(), 0);
    EXPECT_EQ(Buttons(), (Enables{false, false, true}));
}

// At the second start the bar already shows the tutorial's own group. Saving that one would make
// closing return to the tutorial's buttons, so the group saved first, 3, has to stay.
TEST_F(TutorialWndTest, StartingAgainWhileOpenKeepsTheScreensGroupToGoBackTo)
{
    ASSERT_TRUE(Open(1));
    ASSERT_TRUE(Press(cTutorialWnd::kKeyNext));
    ASSERT_TRUE(Open(1));
    EXPECT_EQ(tutorial.PageIndex(), 0);
    EXPECT_EQ(Buttons(), (Enables{false, false, true})) << "no slide: the page's buttons at once";
    EXPECT_EQ(tutorial.SavedBarGroup(), 3);
    ASSERT_TRUE(Press(cTutorialWnd::kKeyNext));
    ASSERT_TRUE(Press(cTutorialWnd::kKeyNext));
    ASSERT_TRUE(Press(cTutorialWnd::kKeyClose));
    EXPECT_EQ(Bar().GetCurrentGroup(), 3);
}

// Closing from a middle page is possible in code although the button is disabled there. The page
// index keeps its last value, 1, which lets the test see that the later click changes nothing.
TEST_F(TutorialWndTest, NothingDrawsOrMovesOnceClosed)
{
    ASSERT_TRUE(Open(1));
    ASSERT_TRUE(Press(cTutorialWnd::kKeyNext));
    tutorial.Close();
    EXPECT_EQ(Bar().GetCurrentGroup(), 3);
    // Its buttons shown again by someone else: neither shown nor active, the
    // window does not page.
    Bar().SwitchGroup(kGroup);
    Slide();
    ASSERT_TRUE(Press(cTutorialWnd::kKeyNext));
    EXPECT_EQ(tutorial.PageIndex(), 1);
    // Rendering a closed window succeeds but must add nothing to the UI queue, so the size is
    // compared before and after.
    const std::size_t queued = UiManager().Queue().size();
    EXPECT_TRUE(tutorial.Render());
    EXPECT_EQ(UiManager().Queue().size(), queued);
}

// The player model owns a second window, separate from the fixture's, which stays closed here.
// StartTutorial shows and activates it, and Update runs it.
TEST_F(TutorialWndTest, ThePlayerModelOpensItsWindowAndRunsItEachFrame)
{
    cPlayer player;
    ASSERT_TRUE(player.InitTutorial(app.get(), &renderer));
    EXPECT_TRUE(player.IsTutorialFinished());
    ASSERT_TRUE(player.StartTutorial(1));
    EXPECT_TRUE(player.TutorialWindow().IsShown());
    EXPECT_TRUE(player.TutorialWindow().IsActive());
    EXPECT_FALSE(player.IsTutorialFinished());
    Slide();
    // The window pages inside the player model's frame.
    const cAlarmButton* next = Bar().GetButton(kGroup, cTutorialWnd::kKeyNext);
    ASSERT_NE(next, nullptr);
    const auto at = Centre(*next);
    // Press and release are enough here: the page is checked straight after the release. The bar
    // must process the input before player.Update, which reads the buttons' messages.
    for (auto events : {std::vector<WindowEvent>{Down(at)}, std::vector<WindowEvent>{Up(at)}}) {
        Frame(std::move(events));
        Bar().ProcessInput(manager->FrameEvents(), manager->FrameEventCount());
        ASSERT_TRUE(player.Update());
    }
    EXPECT_EQ(player.TutorialWindow().PageIndex(), 1);
    EXPECT_TRUE(player.Render());
    player.TutorialWindow().Release();
}

// The player model's window is a dialog: opened shown and taking input, and
// the player's click on its close button (pressed, released 150 ms later)
// closes it hidden and idle, the screen's own group back on the bar.
TEST_F(TutorialWndTest, ThePlayersClickOnCloseLeavesTheModelsWindowClosedHiddenAndIdle)
{
    cPlayer player;
    ASSERT_TRUE(player.InitTutorial(app.get(), &renderer));
    const cTutorialWnd& window = player.TutorialWindow();
    EXPECT_FALSE(window.IsShown() || window.IsActive()) << "hidden until a tutorial starts";
    // Without pages close is enabled from the start, so one click can end the tutorial.
    ASSERT_TRUE(player.StartTutorial(999)); // no pages: close at once
    EXPECT_TRUE(window.IsShown() && window.IsActive() && !window.Closed());
    Slide();
    const cAlarmButton* close = Bar().GetButton(kGroup, cTutorialWnd::kKeyClose);
    ASSERT_NE(close, nullptr);
    ASSERT_TRUE(close->IsEnable());
    const auto at = Centre(*close);
    // Three frames as the player would cause them: press, release 150 ms later, then one without
    // input. Update must keep answering true through the closing frame as well.
    for (auto [events, advance] :
         {std::pair{std::vector<WindowEvent>{Down(at)}, 10u}, std::pair{std::vector<WindowEvent>{Up(at)}, 150u},
          std::pair{std::vector<WindowEvent>{}, 10u}}) {
        Frame(std::move(events), advance);
        Bar().ProcessInput(manager->FrameEvents(), manager->FrameEventCount());
        ASSERT_TRUE(player.Update());
    }
    EXPECT_TRUE(player.IsTutorialFinished());
    EXPECT_FALSE(window.IsShown() || window.IsActive());
    EXPECT_EQ(Bar().GetCurrentGroup(), 3);
    // Measured after closing, so a window that still queued its frame, overlay or caption would
    // raise the count.
    const std::size_t queued = UiManager().Queue().size();
    EXPECT_TRUE(player.Render());
    EXPECT_EQ(UiManager().Queue().size(), queued) << "nothing of it is drawn";
    player.TutorialWindow().Release();
}

} // namespace
} // namespace Lumra::ScreenTest
