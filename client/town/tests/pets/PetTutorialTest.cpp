// The tutorial that leads a keeper from the assistant's house to her dragons
// and her deck, played on the real server half with the shipped scripts.

#include "client/core/ManagerEventView.h"
#include "client/core/OptionDialog.h"
#include "client/core/PacketDispatch.h"
#include "client/core/Player.h"
#include "client/core/TutorialWnd.h"
#include "client/pets/PetButton.h"
#include "client/town/tests/pets/PetScreensFixture.h"
#include "client/town/AssistantMenu.h"
#include "framework/SingleTone.h"
#include "framework/Text.h"
#include "gamedata/GameManager.h"
#include "gamedata/messages/MatingMessages.h"
#include "ui/ComboBox.h"

#include <algorithm>

namespace Lumra::PetViewTest {
namespace {

constexpr std::uint32_t kHouseEvent = 34;
constexpr std::uint32_t kPetMenuEvent = 35;
constexpr std::uint32_t kDeckEvent = 36;

class PetTutorialTest : public PetScreensTest {
protected:
    void SetUp() override
    {
        PetScreensTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        // The events reach the screens as in the game.
        PlayLessons();
    }
    void TearDown() override
    {
        StopLessons();
        PetScreensTest::TearDown();
    }

    bool Completed(std::uint32_t id)
    {
        return Count("user_complete_event" + Key() + " and event_id = " + std::to_string(id)) == 1;
    }

    // The house plays one step only.
    static std::int32_t EventKindOf(const cAssistantMenu&) { return 1; }
    template <typename State> static std::int32_t EventKindOf(const State& state) { return state.EventKind(); }

    template <typename State> State* AwaitStep(std::int32_t kind, int frames = 400)
    {
        for (int i = 0; i < frames; ++i) {
            auto* state = dynamic_cast<State*>(manager->CurrentState());
            if (state != nullptr && state->IsInEvent() && EventKindOf(*state) == kind && !manager->IsFading()) {
                return state;
            }
            GameFrame();
        }
        ADD_FAILURE() << "step " << kind << " never came; state " << manager->CurrentId();
        return nullptr;
    }
    void AwaitStepEnd(const cGameState& state, int frames = 400)
    {
        for (int i = 0; i < frames && state.IsInEvent(); ++i) {
            GameFrame();
        }
        EXPECT_FALSE(state.IsInEvent());
    }
    void CloseTutorialWindow()
    {
        // The pet menu's own pages, in the table of both languages.
        ASSERT_EQ(player.TutorialWindow().Pages().size(), 2u);
        EXPECT_EQ(player.TutorialWindow().Pages()[1].description, Text(30663));
        for (int page = 0; page < 8; ++page) {
            GameFrames(20);
            if (player.IsTutorialFinished()) {
                break;
            }
            cAlarmButton* close = manager->ButtonBar()->GetButton(cTutorialWnd::kBarGroup, cTutorialWnd::kKeyClose);
            ASSERT_NE(close, nullptr);
            PressBar(cTutorialWnd::kBarGroup, close->IsEnable() ? cTutorialWnd::kKeyClose : cTutorialWnd::kKeyNext);
        }
        ASSERT_TRUE(player.IsTutorialFinished());
    }
};

TEST_F(PetTutorialTest, TheAssistantLeadsAKeeperThroughBreedingHatchingAndHerDeck)
{
    clock.now = 0x80000000u;
    // The event is open as the egg shop's tutorial leaves it.
    Enter(kStateAssistantMenu, 3, OpenEvent(kHouseEvent));
    ASSERT_FALSE(HasFatalFailure());

    // The house: the pointer on the menu button, then only the dragon icon.
    auto* house = AwaitStep<cAssistantMenu>(1);
    ASSERT_NE(house, nullptr);
    cQuickDialog& quick = *manager->QuickDialog();
    Press(*quick.MenuButton());
    ASSERT_TRUE(quick.IsPanelShown());
    Press(*quick.Icon(0));
    RunTo(kStatePetMenu);
    ASSERT_FALSE(HasFatalFailure());

    // The pet menu: its tutorial pages first.
    cPetMenu* menu = AwaitStep<cPetMenu>(16);
    ASSERT_NE(menu, nullptr);
    EXPECT_FALSE(player.IsTutorialFinished());
    CloseTutorialWindow();
    ASSERT_FALSE(HasFatalFailure());
    cPetSelectView& list = menu->PetList();
    cButtonBar& bar = *manager->ButtonBar();

    // Step 2: only the first dragon answers, pointed at.
    ASSERT_EQ(AwaitStep<cPetMenu>(2), menu);
    EXPECT_TRUE(menu->TutorialMark(cPetMenu::kMarkPush).IsEnable());
    EXPECT_FALSE(bar.GetButton(cPetMenu::kGroupMain, cPetMenu::kKeyBack)->IsEnable());
    ASSERT_GT(list.PetButtons().size(), 1u);
    EXPECT_FALSE(list.PetButtons()[1]->IsEnable());
    const std::uint32_t first = list.PetButtons().front()->GetPetId();
    Press(*list.PetButtons().front());
    AwaitStepEnd(*menu);
    EXPECT_EQ(menu->SelectedDragon(), first);

    // Step 3: the information tab under the dim.
    ASSERT_EQ(AwaitStep<cPetMenu>(3), menu);
    EXPECT_TRUE(menu->TutorialMark(cPetMenu::kMarkInfoTab).IsVisible());
    Press(list.Detail().Tab(1));
    AwaitStepEnd(*menu);
    EXPECT_EQ(list.DetailTab(), 1);
    EXPECT_FALSE(menu->TutorialMark(cPetMenu::kMarkInfoTab).IsVisible());

    // Steps 4 to 7: breeding, the partner slot, a partner, the mating.
    ASSERT_EQ(AwaitStep<cPetMenu>(4), menu);
    EXPECT_FALSE(bar.GetButton(cPetMenu::kGroupMain, cPetMenu::kKeyFarewell)->IsEnable());
    PressBar(cPetMenu::kGroupMain, cPetMenu::kKeyBreed);
    AwaitStepEnd(*menu);
    ASSERT_EQ(AwaitStep<cPetMenu>(5), menu);
    ASSERT_EQ(menu->GetMode(), cPetMenu::kModeBreedPopup);
    EXPECT_FALSE(menu->BreedButton(cPetMenu::kBreedCancel).IsEnable());
    // The lesson leads to the normal mating: the special one stands beside it
    // but cannot be pressed, whatever the cash.
    EXPECT_TRUE(menu->BreedButton(cPetMenu::kSpecialMating).IsVisible());
    EXPECT_FALSE(menu->BreedButton(cPetMenu::kSpecialMating).IsEnable());
    Press(*menu->BreedPetButton(cPetMenu::kSlotPartner));
    AwaitStepEnd(*menu);
    ASSERT_EQ(AwaitStep<cPetMenu>(6), menu);
    ASSERT_EQ(menu->GetMode(), cPetMenu::kModePartnerChoice);
    EXPECT_FALSE(bar.GetButton(cPetMenu::kGroupPartner, cPetMenu::kKeyCancel)->IsEnable());
    PressDragon(list, kDragonB);
    PressBar(cPetMenu::kGroupPartner, cPetMenu::kKeyConfirm);
    AwaitStepEnd(*menu);
    ASSERT_EQ(AwaitStep<cPetMenu>(7), menu);
    EXPECT_FALSE(menu->BreedButton(cPetMenu::kBreedCancel).IsEnable());
    ASSERT_TRUE(menu->BreedButton(cPetMenu::kNormalMating).IsEnable());
    EXPECT_FALSE(menu->BreedButton(cPetMenu::kSpecialMating).IsEnable());
    const std::size_t herd = player.GetDragonCount();
    Press(menu->BreedButton(cPetMenu::kNormalMating));
    for (int i = 0; i < 1500 && menu->GetMode() != cPetMenu::kModeNewPet; ++i) {
        GameFrame();
    }
    ASSERT_EQ(menu->GetMode(), cPetMenu::kModeNewPet);
    ASSERT_EQ(CountSent(kPacketCreatePetReq), 1u);
    EXPECT_EQ(LastSent<Msg::CreatePetReq>().mating_type, Msg::CreatePetReq::kNormal);
    EXPECT_EQ(player.GetDragonCount(), herd + 1);
    Press(menu->NewPetDialog().OkButton());
    AwaitStepEnd(*menu);

    // The newborn has hatched: the hatching steps pass, the menu comes next.
    // Step 10: the menu, where only the deck icon answers.
    ASSERT_EQ(AwaitStep<cPetMenu>(10), menu);
    EXPECT_TRUE(menu->TutorialMark(cPetMenu::kMarkQuickButton).IsVisible());
    Press(*quick.MenuButton());
    ASSERT_TRUE(quick.IsPanelShown());
    EXPECT_TRUE(menu->TutorialMark(cPetMenu::kMarkQuickIcon).IsVisible());
    Press(*quick.Icon(0));
    EXPECT_EQ(manager->RequestedId(), kStateNone) << "the dragon icon is locked";
    Press(*quick.Icon(1));
    RunTo(kStateDeckMenu);
    ASSERT_FALSE(HasFatalFailure());

    // The deck menu: an empty position, a dragon for it, a fuller deck, saved.
    cDeckMenu* deck = AwaitStep<cDeckMenu>(11);
    ASSERT_NE(deck, nullptr);
    cPetSelectView& decks = deck->DeckView();
    cImageBox& pointer = deck->TutorialPointer();
    ASSERT_TRUE(pointer.IsEnable());
    cPetButton* target = nullptr;
    for (cPetButton* button : decks.PetButtons()) {
        if (button->IsEmpty() && button->GetY() > pointer.GetY() && button->GetX() <= pointer.GetX() &&
            pointer.GetX() < button->GetX() + std::int32_t(button->GetWidth())) {
            target = button;
            break;
        }
    }
    ASSERT_NE(target, nullptr) << "the pointer stands over an empty position";
    Press(*target);
    AwaitStepEnd(*deck);
    ASSERT_EQ(AwaitStep<cDeckMenu>(12), deck);
    ASSERT_EQ(deck->GetMode(), cDeckMenu::kModeChoosePet);
    EXPECT_FALSE(bar.GetButton(cDeckMenu::kGroupChoose, cDeckMenu::kKeyBack)->IsEnable());
    std::vector<std::uint32_t> offered;
    for (cButton* item : deck->PetListView().PageList().PageItems()) {
        offered.push_back(static_cast<cPetButton*>(item)->GetPetId());
    }
    ASSERT_FALSE(offered.empty());
    PressDragon(deck->PetListView(), offered.front());
    PressDragon(deck->PetListView(), offered.front());
    AwaitStepEnd(*deck);
    ASSERT_EQ(AwaitStep<cDeckMenu>(13), deck);
    for (int round = 0; round < 4 && deck->IsInEvent() && deck->EventKind() == 13; ++round) {
        std::int32_t held = 0;
        decks.CountPetsInDeck(deck->CurrentDeck(), held);
        cPetButton* empty = nullptr;
        const std::int32_t slots = decks.GetSlotsPerDeck();
        for (std::int32_t p = 0; p < slots && empty == nullptr; ++p) {
            cPetButton* button = decks.PetButtons()[std::size_t(deck->CurrentDeck() * slots + p)];
            empty = button->IsEmpty() ? button : nullptr;
        }
        ASSERT_NE(empty, nullptr) << held;
        Press(*empty);
        ASSERT_EQ(deck->GetMode(), cDeckMenu::kModeChoosePet);
        cButton* item = deck->PetListView().PageList().PageItems().front();
        Press(*item);
        Press(*item);
        GameFrames(2);
    }
    std::int32_t held = 0;
    decks.CountPetsInDeck(deck->CurrentDeck(), held);
    EXPECT_GE(held, 3);
    ASSERT_EQ(AwaitStep<cDeckMenu>(14), deck);
    EXPECT_FALSE(bar.GetButton(cDeckMenu::kGroupDeck, cDeckMenu::kKeyBack)->IsEnable());
    PressBar(cDeckMenu::kGroupDeck, cDeckMenu::kKeySave);
    AwaitStepEnd(*deck);
    EXPECT_EQ(CountSent(kPacketSetDeckReq), 1u);
    for (int i = 0; i < 200 && !Completed(kDeckEvent); ++i) {
        GameFrame();
    }
    EXPECT_TRUE(Completed(kHouseEvent));
    EXPECT_TRUE(Completed(kPetMenuEvent));
    EXPECT_TRUE(Completed(kDeckEvent));
    EXPECT_EQ(Count("user_current_event" + Key() + " and event_id = 48"), 1)
        << "the cottage's care tutorial waits for the next visit home";
    EXPECT_FALSE(deck->IsInEvent());
    GameFrames(20);
    EXPECT_TRUE(bar.GetButton(cDeckMenu::kGroupDeck, cDeckMenu::kKeyBack)->IsEnable()) << "the screen is hers again";
    EXPECT_EQ(decks.EventStep(), 0);
}

// A keeper with one dragon and an egg cannot breed: those steps pass; the egg
// is then pointed at and named, and the tutorial goes on to the menu.
TEST_F(PetTutorialTest, BreedingStepsPassWithoutAPairAndTheEggIsHatched)
{
    const std::string egg = std::to_string(kDragonB);
    Enter(kStatePetMenu, 2, OpenEvent(kPetMenuEvent) + ";update dragon_info set is_hatching = 0 where id = " + egg);
    ASSERT_FALSE(HasFatalFailure());
    cPetMenu* menu = AwaitStep<cPetMenu>(16);
    ASSERT_NE(menu, nullptr);
    CloseTutorialWindow();
    cPetSelectView& list = menu->PetList();
    ASSERT_EQ(AwaitStep<cPetMenu>(2), menu);
    Press(*list.PetButtons().front());
    ASSERT_EQ(AwaitStep<cPetMenu>(3), menu);
    Press(list.Detail().Tab(1));

    // Step 8: only the egg, the list's last button, answers.
    ASSERT_EQ(AwaitStep<cPetMenu>(8), menu);
    EXPECT_EQ(CountSent(kPacketCreatePetReq), 0u);
    ASSERT_EQ(list.PetButtons().back()->GetPetId(), kDragonB);
    EXPECT_FALSE(list.PetButtons().front()->IsEnable());
    EXPECT_TRUE(menu->TutorialMark(cPetMenu::kMarkPush).IsEnable());
    Press(*list.PetButtons().back());
    GameFrames(2);
    EXPECT_EQ(menu->SelectedDragon(), kDragonB);
    cButtonBar& bar = *manager->ButtonBar();
    EXPECT_FALSE(bar.GetButton(cPetMenu::kGroupMain, cPetMenu::kKeyFarewell)->IsEnable()) << "no farewell to it now";
    PressBar(cPetMenu::kGroupMain, cPetMenu::kKeyHatch);
    AwaitStepEnd(*menu);

    // Step 9: the name, with no way to cancel.
    ASSERT_EQ(AwaitStep<cPetMenu>(9), menu);
    ASSERT_EQ(menu->GetMode(), cPetMenu::kModeNameEntry);
    EXPECT_FALSE(bar.GetButton(cPetMenu::kGroupName, cPetMenu::kKeyCancel)->IsEnable());
    menu->NameEdit().InsertText(u"Sprout");
    PressBar(cPetMenu::kGroupName, cPetMenu::kKeyConfirm);
    AwaitStepEnd(*menu);
    EXPECT_EQ(menu->GetMode(), cPetMenu::kModeBrowse);
    EXPECT_EQ(Scalar("select is_hatching from dragon_info where id = " + egg), "1");
    EXPECT_EQ(Scalar("select name from dragon_info where id = " + egg), "Sprout");

    ASSERT_EQ(AwaitStep<cPetMenu>(10), menu);
    EXPECT_EQ(list.EventStep(), 6);
    // Kinds the screen has no step for never hold it.
    ASSERT_TRUE(menu->StartEvent(42));
    EXPECT_FALSE(menu->IsInEvent());
}

// A keeper whose one dragon already stands in her deck has none to add: the
// deck steps pass, nothing is locked, and an empty picker holds no step.
TEST_F(PetTutorialTest, DeckStepsPassForAKeeperWithHerOnlyDragonInTheDeck)
{
    Enter(kStateDeckMenu, 1, OpenEvent(kDeckEvent));
    ASSERT_FALSE(HasFatalFailure());
    cDeckMenu* deck = DeckMenu();
    ASSERT_NE(deck, nullptr);
    cPetSelectView& decks = deck->DeckView();
    std::int32_t held = 0;
    decks.CountPetsInDeck(deck->CurrentDeck(), held);
    ASSERT_EQ(held, 1);
    for (int i = 0; i < 400 && !Completed(kDeckEvent); ++i) {
        GameFrame();
    }
    EXPECT_TRUE(Completed(kDeckEvent)) << "step " << deck->EventKind() << " held the screen";
    EXPECT_FALSE(deck->IsInEvent());
    EXPECT_FALSE(deck->TutorialPointer().IsVisible());
    GameFrames(20);
    cButtonBar& bar = *manager->ButtonBar();
    EXPECT_TRUE(bar.GetButton(cDeckMenu::kGroupDeck, cDeckMenu::kKeyBack)->IsEnable()) << "the screen is hers";
    EXPECT_EQ(decks.EventStep(), 0);
    EXPECT_EQ(CountSent(kPacketSetDeckReq), 0u);

    // Her empty position opens an empty picker; a step asked there passes.
    cPetButton* empty = nullptr;
    for (cPetButton* button : decks.PetButtons()) {
        empty = empty == nullptr && button->IsEmpty() && button->IsVisible() ? button : empty;
    }
    ASSERT_NE(empty, nullptr);
    Press(*empty);
    ASSERT_EQ(deck->GetMode(), cDeckMenu::kModeChoosePet);
    ASSERT_TRUE(deck->PetListView().PageList().PageItems().empty());
    ASSERT_TRUE(deck->StartEvent(12));
    EXPECT_FALSE(deck->IsInEvent());
    GameFrames(30);
    EXPECT_TRUE(bar.GetButton(cDeckMenu::kGroupChoose, cDeckMenu::kKeyBack)->IsEnable());
    PressBar(cDeckMenu::kGroupChoose, cDeckMenu::kKeyBack);
    GameFrames(2);
    EXPECT_EQ(deck->GetMode(), cDeckMenu::kModeDeckView) << "Cancel leads back";
}

// A keeper who quits in the middle of the dragons' lesson and starts again
// finds it played again from its start on her next visit to her dragons:
// Town stays shut while a step holds the screen, as at the first play, and
// the pointer stands on the first card it means, clear of the sort list.
TEST_F(PetTutorialTest, AfterARestartTheLessonIsPlayedAgainPointingAtTheFirstCard)
{
    clock.now = 0x80000000u;
    Enter(kStateAssistantMenu, 3, OpenEvent(kHouseEvent));
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_NE(AwaitStep<cAssistantMenu>(1), nullptr);
    cQuickDialog* quick = manager->QuickDialog();
    Press(*quick->MenuButton());
    Press(*quick->Icon(0));
    RunTo(kStatePetMenu);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_NE(AwaitStep<cPetMenu>(16), nullptr);
    CloseTutorialWindow();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_NE(AwaitStep<cPetMenu>(2), nullptr);

    // Quit mid-step, and start again.
    player.TutorialWindow().Release();
    ASSERT_NO_FATAL_FAILURE(CloseGame());
    OpenClientAgain();
    RegisterAssistantMenu(manager->Factory());
    ConnectManagerEvents();
    ASSERT_TRUE(player.InitTutorial(&app, &Renderer()));
    EnterLobby();
    RunUntil(kStateAssistantMenu);
    ASSERT_FALSE(HasFatalFailure());
    GameFrames(20);
    quick = manager->QuickDialog();
    Press(*quick->MenuButton());
    Press(*quick->Icon(0));
    RunTo(kStatePetMenu);
    ASSERT_FALSE(HasFatalFailure());
    cPetMenu* menu = AwaitStep<cPetMenu>(16);
    ASSERT_NE(menu, nullptr) << "the lesson is played again";
    CloseTutorialWindow();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(AwaitStep<cPetMenu>(2), menu);
    GameFrames(20);

    // Town is shown shut and a click on it, as a hand makes it, leaves the
    // keeper with her dragons.
    cAlarmButton* town = manager->ButtonBar()->GetButton(cPetMenu::kGroupMain, cPetMenu::kKeyBack);
    ASSERT_NE(town, nullptr);
    EXPECT_TRUE(town->IsVisible());
    EXPECT_FALSE(town->IsEnable());
    PressHeld(*town);
    GameFrames(20);
    EXPECT_EQ(manager->CurrentId(), kStatePetMenu);
    EXPECT_EQ(manager->RequestedId(), kStateNone);

    // The pointer stands over the first card, its tip on it, and keeps off
    // the sort list above the cards.
    const cImageBox& mark = menu->TutorialMark(cPetMenu::kMarkPush);
    const cPetButton& card = *menu->PetList().PetButtons().front();
    const cComboBox& sort = menu->PetList().Sorting().Combo();
    ASSERT_TRUE(sort.IsVisible());
    const std::int32_t markBottom = mark.GetY() + std::int32_t(mark.GetHeight());
    EXPECT_GE(mark.GetY(), sort.GetY() + std::int32_t(sort.GetHeight())) << "the pointer covers the sort list";
    EXPECT_NEAR(mark.GetX() + std::int32_t(mark.GetWidth()) / 2, card.GetX() + std::int32_t(card.GetWidth()) / 2, 1);
    EXPECT_GT(markBottom, card.GetY());
    EXPECT_LT(markBottom, card.GetY() + std::int32_t(card.GetHeight()) / 2);

    // The step is done as at the first play.
    const std::uint32_t first = card.GetPetId();
    Press(card);
    AwaitStepEnd(*menu);
    EXPECT_EQ(menu->SelectedDragon(), first);
    ASSERT_EQ(AwaitStep<cPetMenu>(3), menu);
}

constexpr std::uint32_t kQuitQuestion = 1672;

// A lesson that holds a screen: the event that plays it, its screen and the
// step it holds the screen with.
struct HeldLesson {
    const char* name;
    std::uint32_t event;
    std::int32_t screen;
    std::int32_t step;
};

void PrintTo(const HeldLesson& lesson, std::ostream* out)
{
    *out << lesson.name;
}

class LessonOptionsTest : public PetTutorialTest, public ::testing::WithParamInterface<HeldLesson> {
protected:
    void SetUp() override
    {
        PetTutorialTest::SetUp();
        if (!HasFatalFailure()) {
            UseKeys(true);
        }
    }
    void TearDown() override
    {
        UseKeys(false);
        PetTutorialTest::TearDown();
    }
    // The lesson's step holding its screen.
    cGameState* Held(const HeldLesson& lesson)
    {
        for (int i = 0; i < 400; ++i) {
            cGameState* state = manager->CurrentState();
            if (manager->CurrentId() == lesson.screen && state->IsInEvent() && !manager->IsFading()) {
                return state;
            }
            GameFrame();
        }
        return nullptr;
    }
};

// Whatever a lesson holds, the menu's options open by a click on the menu
// and its icon, and by Escape, and their Quit ends the game; closed, they
// leave the lesson where it was.
TEST_P(LessonOptionsTest, TheOptionsOpenAndQuitDuringTheLesson)
{
    const HeldLesson& lesson = GetParam();
    Enter(lesson.screen, 3, OpenEvent(lesson.event));
    ASSERT_FALSE(HasFatalFailure());
    cGameState* state = Held(lesson);
    ASSERT_NE(state, nullptr) << "step " << lesson.step << " never held screen " << lesson.screen;
    cQuickDialog& quick = *manager->QuickDialog();
    presenter.answers = {0, 0}; // yes, quit

    Escape();
    ASSERT_NE(quick.Options(), nullptr) << "Escape opens the options";
    EXPECT_TRUE(quick.Options()->Window().IsVisible());
    PressHeld(quick.Options()->ExitButton());
    EXPECT_EQ(app.closes, 1) << "Quit ends the game";
    Escape();
    EXPECT_EQ(quick.Options(), nullptr) << "Escape closes them again";
    EXPECT_TRUE(state->IsInEvent()) << "the lesson still holds its screen";

    ASSERT_TRUE(quick.MenuButton()->IsEnable());
    PressHeld(*quick.MenuButton());
    ASSERT_TRUE(quick.IsPanelShown());
    cAlarmButton& options = *quick.Icon(cQuickDialog::kIconOptions);
    ASSERT_TRUE(options.IsEnable()) << "the options icon answers in the lesson";
    PressHeld(options);
    ASSERT_NE(quick.Options(), nullptr) << "its icon opens the options";
    PressHeld(quick.Options()->ExitButton());
    EXPECT_EQ(app.closes, 2);
    EXPECT_EQ(std::count(presenter.shown.begin(), presenter.shown.end(), Text(kQuitQuestion)), 2)
        << "each Quit asked first";
    EXPECT_TRUE(state->IsInEvent());
}

INSTANTIATE_TEST_SUITE_P(HeldLessons, LessonOptionsTest,
                         ::testing::Values(HeldLesson{"VisitTheDragons", kHouseEvent, kStateAssistantMenu, 1},
                                           HeldLesson{"CottageTutorial", 43, kStateAssistantMenu, 2},
                                           HeldLesson{"CottageCareTutorial", 48, kStateAssistantMenu, 20},
                                           HeldLesson{"PetMenuTutorial", kPetMenuEvent, kStatePetMenu, 16},
                                           HeldLesson{"DeckEmptyPosition", kDeckEvent, kStateDeckMenu, 11}),
                         [](const ::testing::TestParamInfo<HeldLesson>& info) { return info.param.name; });

} // namespace
} // namespace Lumra::PetViewTest
