// A new keeper's first opening of the world map on the real server half with
// its events: the elder's welcome, then the map's tutorial, which the first
// flight opens: its pages, then the steps
// that walk her through the first stage (the hint on the next sign, a battle,
// the party's detail opened and closed, the stage played to its clear) and
// on to the cottage.

#include "client/adventure/tests/WorldMapFixture.h"
#include "client/pets/PetButton.h"
#include "graphics/SkelAnimSkin.h"

namespace Lumra::TownTest {
namespace {

constexpr std::uint32_t kMapTutorialEvent = 13;
constexpr std::int32_t kMapTutorial = 5;

class WorldMapTutorialRoadTest : public WorldMapRoadTest {
protected:
    WorldMapTutorialRoadTest() : WorldMapRoadTest(3) {}
    void SetUp() override
    {
        WorldMapRoadTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        PlayAsTheGame();
    }

    std::int32_t Kind() const { return MapEventKind(); }
    bool KindBecomes(std::int32_t kind, int frames = 1500)
    {
        return FramesUntil([&] { return Kind() == kind; }, frames);
    }
    std::string Where() const
    {
        return "kind " + std::to_string(Kind()) + ", mode " +
               (Map() != nullptr ? std::to_string(Adventure().GetMode()) : std::string("-")) + ", screen " +
               std::to_string(manager->CurrentId()) + ", said: " + Said();
    }
    // The blinking hint is seen both lit and dark over `frames`.
    bool Blinks(cImageBox& hint, int frames = 80)
    {
        bool lit = false, dark = false;
        for (int i = 0; i < frames && !(lit && dark); ++i) {
            Frame();
            (hint.IsVisible() ? lit : dark) = true;
        }
        return lit && dark;
    }
};

TEST_F(WorldMapTutorialRoadTest, TheFirstOpeningOfTheMapLeadsANewKeeperThroughItsTutorial)
{
    EnterLobby();
    RunUntil(kStateWorldMap);
    ASSERT_NE(Map(), nullptr);

    // Kind 1: the elder's welcome is clicked through; the first flight then
    // opens the map's tutorial, which shows its pages.
    ASSERT_TRUE(FramesUntil([&] { return Kind() == 1 && !player.IsTutorialFinished(); })) << Where();
    const cTutorialWnd& window = player.TutorialWindow();
    ASSERT_EQ(window.Pages().size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(window.Pages()[i].id, kMapTutorial);
        EXPECT_EQ(window.Pages()[i].description, Text(std::uint32_t(30783 + i)));
    }
    EXPECT_NE(window.PageImage(), nullptr);
    ClickBar(cTutorialWnd::kBarGroup, cTutorialWnd::kKeyNext);
    ClickBar(cTutorialWnd::kBarGroup, cTutorialWnd::kKeyNext);
    Frame();
    EXPECT_EQ(window.PageIndex(), 2);
    ClickBar(cTutorialWnd::kBarGroup, cTutorialWnd::kKeyClose);

    // Kind 2 loads the hints; kind 3 points at the next sign, which is the
    // one way on: the first step's battle is fought first.
    ASSERT_TRUE(KindBecomes(3)) << Where();
    cImageBox* next = Adventure().NextHint();
    cImageBox* push = Adventure().PushHint();
    ASSERT_NE(next, nullptr);
    ASSERT_NE(push, nullptr);
    ASSERT_TRUE(PlayBattle()) << Where();
    ASSERT_TRUE(FramesUntil([&] { return Adventure().NextButton().IsEnable(); })) << Where();
    Frame();
    EXPECT_FALSE(Adventure().GiveUpButton().IsEnable()) << "no giving up in the tutorial";
    cButton& sign = Adventure().NextButton();
    EXPECT_NEAR(next->GetX() + std::int32_t(next->GetWidth()) / 2, sign.GetX() + std::int32_t(sign.GetWidth()) / 2, 1);
    EXPECT_GT(next->GetY() + std::int32_t(next->GetHeight()), sign.GetY()) << "its point rests on the sign";
    EXPECT_LT(next->GetY(), sign.GetY());
    EXPECT_TRUE(Blinks(*next));
    EXPECT_FALSE(push->IsVisible());
    Click(sign);
    // The strip scrolls to the next step; the step ends there and holds the
    // screen still until the next one.
    bool stood = false;
    ASSERT_TRUE(FramesUntil([&] {
        stood = stood || !Adventure().IsShown();
        return Kind() == 4;
    })) << Where();
    EXPECT_TRUE(stood) << "step 3 clears the shown flag";
    EXPECT_FALSE(next->IsVisible());
    EXPECT_EQ(Adventure().GetCurrentStep(), 1);

    // Kind 4 shows the screen again; it ends after the next battle.
    EXPECT_TRUE(Adventure().IsShown());
    ASSERT_TRUE(ModeBecomes(cAdventureMode::kModeItemBox)) << Where();
    ASSERT_NO_FATAL_FAILURE(NextStep());
    ASSERT_TRUE(PlayBattle()) << Where();

    // Kind 5: the next sign rests while the hint points at the party, until
    // a dragon's detail has been opened and closed.
    ASSERT_TRUE(KindBecomes(5)) << Where();
    EXPECT_FALSE(Adventure().NextButton().IsEnable());
    cPetSelectView* party = Adventure().PartyView();
    ASSERT_NE(party, nullptr);
    ASSERT_FALSE(party->PetButtons().empty());
    cPetButton& dragon = *party->PetButtons().front();
    EXPECT_LE(push->GetY() + std::int32_t(push->GetHeight()), dragon.GetY()) << "just above the party";
    EXPECT_GT(push->GetY() + std::int32_t(push->GetHeight()), dragon.GetY() - 8);
    EXPECT_TRUE(Blinks(*push));
    Click(dragon);
    ASSERT_TRUE(FramesUntil([&] { return party->GetPetModel() != nullptr; }, 30)) << Where();
    Frames(5);
    EXPECT_FALSE(push->IsVisible()) << "hidden while the detail is open";
    EXPECT_EQ(Kind(), 5) << "the step waits for the detail to close";
    // A second click on the dragon closes its detail.
    Click(dragon);
    ASSERT_TRUE(FramesUntil([&] { return party->GetPetModel() == nullptr; }, 30)) << Where();

    // Kind 6: on to the stage's clear; the stage list ends it and the screen
    // stands still for the last step, which takes the keeper home.
    ASSERT_TRUE(KindBecomes(6)) << Where();
    EXPECT_TRUE(Adventure().NextButton().IsEnable());
    bool hidden = false;
    for (int i = 0; i < 3000 && Kind() == 6; ++i) {
        const std::int32_t mode = Adventure().GetMode();
        if (mode == cAdventureMode::kModeBattleRequest || mode == cAdventureMode::kModeBattle) {
            ASSERT_TRUE(PlayBattle());
        } else if (mode == cAdventureMode::kModeNewDragons) {
            cButton& ok = Adventure().NewPetPopup().OkButton();
            ASSERT_TRUE(FramesUntil([&] { return NewDragonsShown(); }));
            Click(ok);
        } else if (Adventure().NextButton().IsVisible() && Adventure().NextButton().IsEnable() &&
                   !Adventure().IsScrolling() && !Adventure().IsWaiting()) {
            Click(Adventure().NextButton());
        } else {
            Frame();
        }
        hidden = hidden || (Adventure().GetMode() == cAdventureMode::kModeStageList && !Adventure().IsShown());
    }
    ASSERT_NE(Kind(), 6) << Where();
    EXPECT_EQ(DbValue("select clear_count from user_adventure_stage_info" + Key() +
                      " and region_id = 0 and adventure_stage_info_id = 0"),
              1);
    EXPECT_TRUE(hidden || Kind() == 7 || manager->CurrentId() != kStateWorldMap) << "step 6 clears the shown flag";

    // Kind 7: home to the cottage, the tutorial done for good.
    ASSERT_TRUE(FramesUntil([&] { return Reached(kStateAssistantMenu); }, 1500)) << Where();
    ASSERT_TRUE(FramesUntil(
        [&] {
            return DbValue("select count(*) from user_complete_event" + Key() +
                           " and event_id = " + std::to_string(kMapTutorialEvent)) == 1;
        },
        600))
        << Where();
    EXPECT_EQ(DbValue("select count(*) from user_current_event" + Key() +
                      " and event_id = " + std::to_string(kMapTutorialEvent)),
              0);
}

} // namespace
} // namespace Lumra::TownTest
