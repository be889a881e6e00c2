// The questions and notices a player is shown over the dragon screens, drawn
// by the GL renderer off-screen as the game draws them (the box's loop queues
// it before the screen): the box that takes the input is on top of the
// dragon's detail, the injection popup, the deck and its caption, the menu
// bar and the options window, everything else lies dimmed under its dim
// layer, and a click on its button (pressed and released 140 ms apart)
// answers it.

#include "client/core/OptionDialog.h"
#include "client/testkit/gl/GlScreenshotFixture.h"
#include "client/testkit/gl/LanguageName.h"
#include "client/testkit/gl/ModalShotPrompt.h"
#include "client/town/tests/pets/PetScreensFixture.h"

#include <functional>

namespace Lumra::PetViewTest {
namespace {

using QuestionsOnTopShot = TestKit::QuestionShotTest<PetScreensTest>;

// One box on the road: how the screen is reached, the press that shows the
// box, the button the click answers with, and what the answer left.
struct QuestionsOnTopCase {
    std::string shot;
    std::size_t button;
    std::function<void()> reach;
    std::function<void()> ask;
    std::function<void()> after;
};

// Farewell over the dragon's detail, the injection's question over its popup,
// a deck's notice over the deck menu, then Quit Game over the options window:
// each question answered "No", each notice "OK"; the dragons, the deck and the
// game stay.
TEST_P(QuestionsOnTopShot, QuestionsAreOnTopOfWhatAskedThemAndTakeTheClick)
{
    // Dragon C of another kind: a donor for the first.
    Enter(kStatePetMenu, 3, "update dragon_info set type = 2 where id = " + std::to_string(kDragonC));
    ASSERT_FALSE(HasFatalFailure());
    cQuickDialog& quick = *manager->QuickDialog();
    const std::size_t herd = player.GetDragonCount();
    const std::vector<QuestionsOnTopCase> cases = {
        {"layers_farewell_over_pet_detail", 1,
         [&] {
             PressDragon(PetMenu()->PetList(), kDragonB);
             GameFrames(20);
             ASSERT_TRUE(PetMenu()->PetList().Detail().NameText().IsVisible());
         },
         [&] { PressBar(cPetMenu::kGroupMain, cPetMenu::kKeyFarewell); },
         [&] {
             EXPECT_EQ(CountSent(kPacketDragonFarewellReq), 0u);
             EXPECT_EQ(player.GetDragonCount(), herd);
         }},
        {"layers_inject_question_over_inject_popup", 1,
         [&] {
             cPetMenu& menu = *PetMenu();
             PressDragon(menu.PetList(), FirstDragon());
             PressBar(cPetMenu::kGroupMain, cPetMenu::kKeyInject);
             Press(*menu.InjectPetButton(cPetMenu::kSlotPartner));
             PressDragon(menu.PetList(), kDragonC);
             PressBar(cPetMenu::kGroupDonor, cPetMenu::kKeyConfirm);
             ASSERT_EQ(menu.GetMode(), cPetMenu::kModeInjectPopup);
             GameFrames(5);
         },
         [&] { Press(PetMenu()->InjectButton(cPetMenu::kInjectButton)); },
         [&] {
             EXPECT_EQ(PetMenu()->GetMode(), cPetMenu::kModeInjectPopup) << "No leaves the popup open";
             EXPECT_EQ(player.GetDragonCount(), herd);
         }},
        {"layers_deck_notice_over_deck", 0,
         [&] {
             GoTo(kStateDeckMenu);
             ASSERT_FALSE(HasFatalFailure());
             DeckMenu()->DeckView().SetDeckPage(SelectedDeck());
             GameFrames(10);
         },
         [&] { PressBar(cDeckMenu::kGroupDeck, cDeckMenu::kKeySave); },
         [&] { EXPECT_EQ(manager->CurrentId(), kStateDeckMenu) << "the deck menu stays"; }},
        {"layers_quit_question_over_options", 1,
         [&] {
             Press(*quick.MenuButton());
             GameFrames(3);
             ASSERT_TRUE(quick.IsPanelShown());
             Press(*quick.Icon(8));
             GameFrames(3);
             ASSERT_NE(quick.Options(), nullptr);
         },
         [&] { Press(quick.Options()->ExitButton()); },
         [&] {
             EXPECT_EQ(app.closes, 0) << "No keeps the game";
             GameFrames(3);
             EXPECT_NE(quick.Options(), nullptr) << "the options stay open";
         }},
    };
    for (const QuestionsOnTopCase& box : cases) {
        SCOPED_TRACE(box.shot);
        box.reach();
        ASSERT_FALSE(HasFatalFailure());
        AnswerByMouse(box.shot, box.button);
        const std::size_t shown = prompt.shown.size();
        box.ask();
        ASSERT_EQ(prompt.shown.size(), shown + 1) << "the box is shown";
        EXPECT_TRUE(checked);
        EXPECT_EQ(prompt.answers.back(), std::int32_t(box.button)) << "the click answers it";
        box.after();
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, QuestionsOnTopShot, ::testing::Values(2, 3), TestKit::LanguageName{});

} // namespace
} // namespace Lumra::PetViewTest
