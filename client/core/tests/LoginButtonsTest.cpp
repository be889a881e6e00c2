// Every button of the title and login screens answers: the options window
// opens over the account list and a press beside it closes it, the find-
// password button says it is not open, and the title turns off the bar the
// last screens left on.

#include "client/core/TutorialWnd.h"
#include "client/core/tests/EntryFixture.h"
#include "ui/ButtonBar.h"

namespace Lumra::EntryTest {
namespace {

using LoginButtonsTest = cEntryFixture;

TEST_F(LoginButtonsTest, TheOptionsButtonOpensTheWindowAndAPressBesideItClosesIt)
{
    AddAccounts(1);
    ReachAccountList();
    cLogin& login = *Login();
    ASSERT_FALSE(login.IsOptionsOpen());
    EXPECT_FALSE(login.Options().Window().IsVisible());

    Click(login.GetButton(cLogin::kButtonOptions));
    ASSERT_TRUE(login.IsOptionsOpen());
    EXPECT_TRUE(login.Options().Window().IsVisible());
    EXPECT_FALSE(login.Options().Closed());
    EXPECT_FALSE(login.GetButton(cLogin::kButtonOptions).IsEnable());
    for (int button : {cLogin::kButtonNewAccount, cLogin::kButtonListLogin, cLogin::kButtonDelete}) {
        EXPECT_FALSE(login.GetButton(button).IsVisible()) << button;
    }
    EXPECT_FALSE(login.AccountList().IsVisible());
    // In the corner, 16 from the right edge and 120 from the bottom.
    const cStaticText& window = login.Options().Window();
    EXPECT_EQ(window.GetX() + std::int32_t(window.GetWidth()), 1280 - 16);
    EXPECT_EQ(window.GetY() + std::int32_t(window.GetHeight()), 960 - 120);

    // A press inside keeps it; one beside it closes it and gives the list back.
    const std::int32_t insideX = window.GetX() + 20, insideY = window.GetY() + 20;
    this->window.frames.push_back({WindowEvent::Move(insideX, insideY), WindowEvent::Down(0, insideX, insideY)});
    this->window.frames.push_back({WindowEvent::Up(0, insideX, insideY)});
    Frame();
    Frame();
    EXPECT_TRUE(login.IsOptionsOpen());
    this->window.frames.push_back({WindowEvent::Move(40, 40), WindowEvent::Down(0, 40, 40)});
    this->window.frames.push_back({WindowEvent::Up(0, 40, 40)});
    Frame();
    Frame();
    EXPECT_FALSE(login.IsOptionsOpen());
    EXPECT_FALSE(login.Options().Window().IsVisible());
    EXPECT_TRUE(login.GetButton(cLogin::kButtonOptions).IsEnable());
    EXPECT_TRUE(login.GetButton(cLogin::kButtonNewAccount).IsVisible());
    EXPECT_TRUE(login.GetButton(cLogin::kButtonDelete).IsVisible());
    EXPECT_FALSE(login.GetButton(cLogin::kButtonDelete).IsEnable()) << "no account chosen yet";
    EXPECT_TRUE(login.AccountList().IsVisible());
    EXPECT_TRUE(prompt.shown.empty());
}

TEST_F(LoginButtonsTest, TheFindPasswordButtonSaysItIsNotOpen)
{
    ReachAccountList();
    cLogin& login = *Login();
    ASSERT_TRUE(login.SetMode(cLogin::kModeLoginWindow));
    ASSERT_TRUE(login.GetButton(cLogin::kButtonFindPassword).IsVisible());
    Click(login.GetButton(cLogin::kButtonFindPassword));
    EXPECT_EQ(prompt.shown, std::vector<std::u16string>{Text(1690)});
    EXPECT_EQ(login.Mode(), cLogin::kModeLoginWindow);
}

TEST_F(LoginButtonsTest, TheLoginGivesThePlayersTutorialWindowItsRenderer)
{
    ReachAccountList();
    // A tutorial opens on the login's renderer (before, it had none and
    // every start failed).
    ASSERT_TRUE(player->StartTutorial(7));
    EXPECT_FALSE(player->IsTutorialFinished());
    player->TutorialWindow().Release();
}

TEST_F(LoginButtonsTest, TheTitleTurnsOffTheBarTheLastScreenLeftOn)
{
    ReachAccountList();
    // As the cottage leaves it at a log-out.
    ASSERT_TRUE(Manager().SetButtonBarVisible(true));
    ASSERT_TRUE(Manager().SetButtonBarInput(true));
    Manager().RequestRestart();
    ASSERT_TRUE(FramesUntil([&] { return Manager().CurrentId() == kStateStart && !Manager().IsFading(); }));
    EXPECT_FALSE(Manager().ButtonBar()->IsVisible());
    EXPECT_FALSE(Manager().ButtonBar()->IsEnable());
    ASSERT_TRUE(FramesUntil([&] { return Login() != nullptr && !Manager().IsFading(); }));
    EXPECT_FALSE(Manager().ButtonBar()->IsVisible()) << "the account list's buttons stay uncovered";
}

} // namespace
} // namespace Lumra::EntryTest
