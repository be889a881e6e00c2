// The questions a player is asked over the pet menu, drawn by the GL renderer
// off-screen as the game draws them (the box's loop queues it before the
// screen): the box that takes the input is on top of the dragon's detail, the
// menu bar and the options window, everything else lies dimmed under its dim
// layer, and a click on "No" (pressed and released 150 ms apart) answers it.

#include "client/core/OptionDialog.h"
#include "client/testkit/gl/GlScreenshotFixture.h"
#include "client/testkit/gl/LanguageName.h"
#include "client/testkit/gl/ModalShotPrompt.h"
#include "client/town/tests/pets/PetScreensFixture.h"

namespace Lumra::PetViewTest {
namespace {

using QuestionsOnTopShot = TestKit::QuestionShotTest<PetScreensTest>;

// Farewell asked over the dragon's detail; then Quit Game asked over the
// options window. Each answered "No" by a click: the dragon and the game stay.
TEST_P(QuestionsOnTopShot, QuestionsAreOnTopOfWhatAskedThemAndTakeTheClick)
{
    Enter(kStatePetMenu, 3);
    ASSERT_FALSE(HasFatalFailure());
    cPetMenu& menu = *PetMenu();
    PressDragon(menu.PetList(), kDragonB);
    GameFrames(20);
    ASSERT_TRUE(menu.PetList().Detail().nameText.IsVisible());

    AnswerByMouse("layers_farewell_over_pet_detail", 1);
    const std::size_t herd = player.GetDragonCount();
    PressBar(cPetMenu::kGroupMain, cPetMenu::kKeyFarewell);
    ASSERT_EQ(prompt.shown.size(), 1u) << "the farewell is asked";
    EXPECT_TRUE(checked);
    EXPECT_EQ(prompt.answers.back(), 1) << "the click on No answers the question";
    EXPECT_EQ(CountSent(kPacketDragonFarewellReq), 0u);
    EXPECT_EQ(player.GetDragonCount(), herd);

    cQuickDialog& quick = *manager->QuickDialog();
    Press(*quick.MenuButton());
    GameFrames(3);
    ASSERT_TRUE(quick.IsPanelShown());
    Press(*quick.Icon(8));
    GameFrames(3);
    ASSERT_NE(quick.Options(), nullptr);
    AnswerByMouse("layers_quit_question_over_options", 1);
    Press(quick.Options()->ExitButton());
    ASSERT_EQ(prompt.shown.size(), 2u) << "quitting is asked";
    EXPECT_TRUE(checked);
    EXPECT_EQ(prompt.answers.back(), 1);
    EXPECT_EQ(app.closes, 0) << "No keeps the game";
    GameFrames(3);
    EXPECT_NE(quick.Options(), nullptr) << "the options stay open";
}

INSTANTIATE_TEST_SUITE_P(Languages, QuestionsOnTopShot, ::testing::Values(2, 3), TestKit::LanguageName{});

} // namespace
} // namespace Lumra::PetViewTest
