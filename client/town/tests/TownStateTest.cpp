// The town on the real server half: where its buildings stand for each
// logical resolution, the balloons it counts, the screens its buildings open
// and the dragons it stands on the square.

#include "client/pets/Pet.h"
#include "client/pets/PetDrawBox.h"
#include "client/town/tests/TownFixture.h"
#include "client/testkit/PortraitHostScope.h"
#include "client/testkit/PortraitHostStandIn.h"
#include "graphics/SkelAnimSkin.h"
#include "ui/AlarmButton.h"
#include "ui/ButtonBar.h"
#include "ui/ImageBox.h"
#include "ui/ResizingBox.h"

#include <cmath>

namespace Lumra::TownTest {
namespace {

std::int32_t Scale(std::int32_t v, float s)
{
    return std::int32_t(std::floor(float(v) * s + 0.5f));
}

// The town picture is 1136 x 970: a screen wider or taller than it gets the
// picture scaled to cover it; a smaller one crops it; either way centred.
struct ResolutionCase {
    LogicalSize screen;
    float scale;
    // Where the scaled picture's top left corner lands on the screen; negative when that side of
    // the picture is cut off.
    std::int32_t offsetX, offsetY;
};

class TownLayoutTest : public TownRoadTest, public ::testing::WithParamInterface<ResolutionCase> {
protected:
    void SetUp() override
    {
        // Chosen before the base SetUp, so that everything it brings up already has the case's
        // resolution.
        logical = GetParam().screen;
        TownRoadTest::SetUp();
    }
};

TEST_P(TownLayoutTest, BuildingsStandAtTheirScaledPlacesWithTheirBalloonsAndTheBarButton)
{
    const ResolutionCase& c = GetParam();
    EnterTown();
    cTownState* town = Town();
    ASSERT_NE(town, nullptr);
    EXPECT_FLOAT_EQ(town->FitScale(), c.scale);
    EXPECT_EQ(town->FitX(), c.offsetX);
    EXPECT_EQ(town->FitY(), c.offsetY);
    EXPECT_EQ(town->Background()->GetWidth(), c.screen.width) << "the background covers the screen box";

    for (int i = 0; i < cTownState::kButtons; ++i) {
        const TownBuilding& row = cTownState::kBuildings[std::size_t(i)];
        const cAlarmButton& button = *town->Button(i);
        // A place in the picture is scaled first and shifted by the picture's offset afterwards;
        // the offset is in screen pixels and must not be scaled again.
        EXPECT_EQ(button.GetX(), Scale(row.x, c.scale) + c.offsetX) << "building " << i;
        EXPECT_EQ(button.GetY(), Scale(row.y, c.scale) + c.offsetY) << "building " << i;
        // The balloon's offset is relative to its button, so the picture's offset plays no part.
        // The difference is scaled as one value: label 174 with anchor 62 at scale 1.1268 gives
        // 112 * 1.1268, rounded to 126.
        EXPECT_EQ(button.GetAlarmOffsetX(), Scale(row.labelX - row.anchorX, c.scale)) << "building " << i;
        EXPECT_EQ(button.GetAlarmOffsetY(), Scale(row.labelY - row.anchorY, c.scale)) << "building " << i;
        EXPECT_GT(button.GetWidth(), 0u);
    }
    // Every building is on the screen.
    for (int i = 0; i < cTownState::kButtons; ++i) {
        const cAlarmButton& button = *town->Button(i);
        EXPECT_GE(button.GetX(), 0) << i;
        EXPECT_LE(button.GetX() + std::int32_t(button.GetWidth()), std::int32_t(c.screen.width)) << i;
        EXPECT_LE(button.GetY() + std::int32_t(button.GetHeight()), std::int32_t(c.screen.height)) << i;
    }

    cButtonBar* bar = manager->ButtonBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->GetButtonCount(0), 1) << "only the world-map button";
    EXPECT_NE(bar->GetButton(cTownState::kBarGroup, cTownState::kBarKey), nullptr);
    EXPECT_TRUE(bar->IsVisible());
    EXPECT_TRUE(bar->IsEnable());
}

// The scale is the larger of the two screen to picture ratios, but not below 1, so 1024 x 768
// stays at 1 and is cropped by (1024 - 1136) / 2 = -56 and (768 - 970) / 2 = -101. At 1920 x 1080
// the scale is 1.6901 and the height 1639.4, which leaves -279.7 above the screen; the expected
// -279 shows that the fraction is dropped here, not rounded as in Scale.
INSTANTIATE_TEST_SUITE_P(Resolutions, TownLayoutTest,
                         ::testing::Values(ResolutionCase{{1280, 960}, 1280.0f / 1136.0f, 0, -66},
                                           ResolutionCase{{1024, 768}, 1.0f, -56, -101},
                                           ResolutionCase{{1280, 720}, 1280.0f / 1136.0f, 0, -186},
                                           ResolutionCase{{1600, 900}, 1600.0f / 1136.0f, 0, -233},
                                           ResolutionCase{{1920, 1080}, 1920.0f / 1136.0f, 0, -279}),
                         [](const auto& info) {
                             return std::to_string(info.param.screen.width) + "x" +
                                    std::to_string(info.param.screen.height);
                         });

TEST(TownBuildingTable, LanguagesChangeOnlyTheBeautyParlor)
{
    for (int i = 0; i < cTownState::kButtons; ++i) {
        // Language 2 is the base the other two are held against; 1 is the Korean row and 3 the
        // Japanese one.
        const TownBuilding english = cTownState::BuildingFor(i, 2);
        const TownBuilding korean = cTownState::BuildingFor(i, 1);
        const TownBuilding japanese = cTownState::BuildingFor(i, 3);
        // Index 4 is the beauty parlor, the one row with its own picture and label place for
        // Korean and its own label size and place for Japanese.
        if (i != 4) {
            EXPECT_EQ(std::u16string(korean.image), english.image);
            EXPECT_EQ(japanese.labelSize, english.labelSize);
            continue;
        }
        EXPECT_EQ(std::u16string(korean.image), u"ResourceFiles/Town/office_btn_k.lsf");
        EXPECT_EQ(korean.labelX, 174);
        EXPECT_EQ(korean.anchorX, 62);
        EXPECT_EQ(japanese.labelSize, 13);
        EXPECT_EQ(japanese.labelX, 163);
    }
}

// The balloon's width follows its text: the frame's borders plus the text.
std::int32_t BalloonWidthFor(cAlarmButton& button, std::u16string_view text)
{
    // The button must have a balloon, as the pointer is followed unchecked. Measuring with that
    // same balloon keeps the expected width right for whatever font and frame it uses, and lets
    // the tests check the shown number through the width.
    cResizingBox& alarm = *button.GetAlarm();
    return alarm.GetBorderWidth() + alarm.MeasureText(text);
}

TEST_F(TownRoadTest, HospitalBalloonCountsTheFinishedOrdersTheServerLoaded)
{
    // Twelve kitchen orders whose two minutes are long past and one just begun.
    const std::string who = std::to_string(account) + ", 0, 0";
    // The rows go into the database before EnterTown, because the player model gets them when the
    // character is loaded. The thirteenth order tells a count of finished orders from a count of
    // all: it would make the balloon read 13.
    for (int i = 0; i < 13; ++i) {
        const std::string started = i < 12 ? "datetime('now','localtime','-1 day')" : "datetime('now','localtime')";
        Exec("insert into making_item_state values(" + who + ", 4, 4, " + started + ", 1, " + std::to_string(100 + i) +
             ", 0)");
    }
    EnterTown();
    std::uint32_t finished = 0;
    std::int32_t items = 0;
    // The model is checked before the balloon, so a failure tells whether the loading or the
    // town's display went wrong.
    ASSERT_TRUE(player.GetCompletedMakingCount(4, finished, items));
    ASSERT_EQ(finished, 12u) << "the orders reached the player model";

    cAlarmButton& hospital = *Town()->Button(3);
    ASSERT_NE(hospital.GetAlarm(), nullptr);
    EXPECT_TRUE(hospital.GetAlarm()->IsVisible()) << "12 shows";
    EXPECT_EQ(std::int32_t(hospital.GetAlarm()->GetWidth()), BalloonWidthFor(hospital, u"12"));
    // Both buildings count from the same list of orders, so this also shows that the hospital's
    // twelve are not credited to the parlor.
    EXPECT_FALSE(Town()->Button(4)->GetAlarm()->IsVisible()) << "no beauty parlor orders";

    // The orders collected: a local refresh recounts and hides the balloon.
    std::vector<ItemMakingState> none;
    ASSERT_TRUE(player.SetItemMakingList(none));
    EXPECT_TRUE(Town()->OnNotify(3));
    EXPECT_FALSE(hospital.GetAlarm()->IsVisible()) << "0 hides";

    // One finished parlor order shows on the beauty parlor.
    ItemMakingState order;
    // The local id picks the building: 2 counts for the beauty parlor, as 4 does for the hospital.
    // A progress of 1 is enough to make the order finished, with no start time given.
    order.local_id = 2;
    order.progress = 1.0f;
    ASSERT_TRUE(player.SetItemMakingList({order}));
    EXPECT_TRUE(Town()->OnNotify(3));
    EXPECT_TRUE(Town()->Button(4)->GetAlarm()->IsVisible());
    // The new list replaced the old one, so the hospital stays at nothing while the parlor gets
    // its one.
    EXPECT_FALSE(hospital.GetAlarm()->IsVisible());
}

TEST_F(TownRoadTest, CottageBalloonAddsFinishedCultivationsToUnreadMail)
{
    EnterTown();
    cAlarmButton& cottage = *Town()->Button(1);
    EXPECT_FALSE(cottage.GetAlarm()->IsVisible());

    // A row of the real table, since the recount looks up a plot's growing time by its list id.
    const CultivationInfo& plot = cSingleTone<cGameManager>::GetInstance()->Cultivation().front();
    CultivationState grown;
    grown.id = 1;
    grown.cultivation_list_id = plot.id;
    grown.grown = 1;
    CultivationState timedOut = grown;
    timedOut.id = 2;
    timedOut.grown = 0;
    // Exactly the full delay has passed, which is the edge case: a plot is finished when the time
    // is reached, not only once it is exceeded, even though its grown flag is still 0.
    timedOut.growth_clock = clock.now - plot.delay;
    CultivationState growing = timedOut;
    growing.id = 3;
    // Copied from the timed out plot, so its flag is 0 as well, and with half the delay gone it
    // must not count.
    growing.growth_clock = clock.now - plot.delay / 2;
    player.SetCultivationList({grown, timedOut, growing});
    player.SetMailCount(3);
    EXPECT_TRUE(Town()->OnNotify(3));
    EXPECT_TRUE(cottage.GetAlarm()->IsVisible());
    // Two finished plots, one by its flag and one by its time, plus three mails make 5.
    EXPECT_EQ(std::int32_t(cottage.GetAlarm()->GetWidth()), BalloonWidthFor(cottage, u"5"));

    // A plot the table does not know fails the recount.
    CultivationState unknown = grown;
    unknown.cultivation_list_id = 9999;
    player.SetCultivationList({unknown});
    EXPECT_FALSE(Town()->OnNotify(3));
    // The unknown plot is still in the list, so success here proves that notice 1 does not go
    // through the cultivations.
    EXPECT_TRUE(Town()->OnNotify(1)) << "other notices are no recount";
}

// One building by its button index and the state its click must make current.
struct BuildingCase {
    int index;
    std::int32_t opens;
};

class TownClickTest : public TownRoadTest, public ::testing::WithParamInterface<BuildingCase> {};

TEST_P(TownClickTest, ABuildingOpensItsScreenAtOnceAndLeavesTheTownOnTheHistory)
{
    const BuildingCase& c = GetParam();
    EnterTown();
    // Entering the town sent reports of its own; without clearing them the single expected id
    // below would not match.
    sent.clear();
    const std::size_t history = manager->History().size();
    cAlarmButton& button = *Town()->Button(c.index);
    const std::int32_t x = button.GetX() + std::int32_t(button.GetWidth()) / 2;
    const std::int32_t y = button.GetY() + std::int32_t(button.GetHeight()) / 2;
    // The click is spread over two frames by hand, in place of the Click helper, so that the state
    // between press and release can be checked.
    Frame({WindowEvent::Move(x, y), WindowEvent::Down(0, x, y)});
    ASSERT_EQ(manager->CurrentId(), kStateTown) << "a press alone opens nothing";
    Frame({WindowEvent::Up(0, x, y)});

    // In the frame of the click: no fade out, no fade in, the new screen current.
    EXPECT_EQ(manager->CurrentId(), c.opens);
    EXPECT_EQ(manager->RequestedId(), kStateNone);
    EXPECT_FALSE(manager->IsFading());
    // This holds for building 1 too: it leads to the assistant menu, where the player came from,
    // yet the town is added to the history as for any new screen and no step back is taken.
    ASSERT_EQ(manager->History().size(), history + 1);
    EXPECT_EQ(manager->History().back(), kStateTown);
    EXPECT_EQ(StateReports(), std::vector<std::int32_t>{c.opens}) << "206 tells the server where the player went";
    EXPECT_EQ(manager->PreviousId(), kStateTown);
}

TEST_F(TownRoadTest, ABuildingWhoseScreenIsNotBuiltSaysSoAndTheTownStays)
{
    // Replaces the maker that SetUp registered, so the factory has nothing to build the hospital
    // with. The button itself is unaffected and can still be clicked.
    manager->Factory().Register(kStateHospital, nullptr);
    EnterTown();
    presenter.shown.clear();
    cAlarmButton& hospital = *Town()->Button(3);
    const std::int32_t x = hospital.GetX() + std::int32_t(hospital.GetWidth()) / 2;
    const std::int32_t y = hospital.GetY() + std::int32_t(hospital.GetHeight()) / 2;
    Frame({WindowEvent::Move(x, y), WindowEvent::Down(0, x, y)});
    Frame({WindowEvent::Up(0, x, y)});
    // One more frame lets a repeated message or a late change of state show up in the checks
    // below.
    Frame();

    EXPECT_EQ(manager->CurrentId(), kStateTown);
    EXPECT_EQ(manager->RequestedId(), kStateNone);
    ASSERT_EQ(presenter.shown.size(), 1u);
    EXPECT_EQ(presenter.shown[0], Text(1690));
    for (int i = 0; i < 5; ++i) {
        EXPECT_TRUE(Town()->Button(i)->IsVisible()) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Buildings, TownClickTest,
                         ::testing::Values(BuildingCase{0, kStateEggShop}, BuildingCase{1, kStateAssistantMenu},
                                           BuildingCase{2, kStateFreeCompany}, BuildingCase{3, kStateHospital},
                                           BuildingCase{4, kStateBeautyParlor}),
                         [](const auto& info) { return "Building" + std::to_string(info.param.index); });

TEST_F(TownRoadTest, CreditsStayHiddenUntilTheEndingAndThenAskFirst)
{
    EnterTown();
    // The portal is a button like the buildings, but it exists before it may be used, so it is
    // tested for being hidden and disabled, not for being absent.
    cAlarmButton* portal = Town()->Button(cTownState::kCredits);
    EXPECT_FALSE(portal->IsVisible());
    EXPECT_FALSE(portal->IsEnable());
    Click(*portal);
    EXPECT_EQ(manager->CurrentId(), kStateTown);
    EXPECT_TRUE(presenter.shown.empty()) << "a hidden portal is not clickable";

    // The ending opening while the town shows changes nothing until it is entered again.
    OpenEnding();
    EXPECT_FALSE(Town()->Button(cTownState::kCredits)->IsVisible());
    ReturnToTown();
    // Fetched again because ReturnToTown leaves the town and enters a fresh one; the old pointer
    // belongs to the town that was left.
    portal = Town()->Button(cTownState::kCredits);
    ASSERT_TRUE(portal->IsVisible());
    ASSERT_TRUE(portal->IsEnable());

    // Refused: nothing happens, the town stays as it was.
    presenter.answer = 1;
    Click(*portal);
    // The count also covers the earlier click on the hidden portal: nothing has cleared the list
    // since, so one message means that only this click asked.
    ASSERT_EQ(presenter.shown.size(), 1u);
    EXPECT_EQ(presenter.shown[0], Text(186));
    EXPECT_EQ(presenter.kinds[0], 1) << "two buttons";
    EXPECT_EQ(manager->RequestedId(), kStateNone);
    EXPECT_TRUE(Town()->Button(0)->IsVisible());

    // Confirmed: the usual fade to the credits.
    presenter.answer = 0;
    Click(*Town()->Button(cTownState::kCredits));
    // Unlike a building, the portal only places a request: the credits stay pending while the town
    // fades out, and RunUntil supplies the frames that finish the change.
    EXPECT_EQ(manager->RequestedId(), kStateCredit);
    EXPECT_TRUE(manager->IsFading());
    RunUntil(kStateCredit);
}

TEST_F(TownRoadTest, FreeCompanyBalloonCountsTheFreeCompanysEvents)
{
    EnterTown();
    // A new keeper's "Pest Control" and "Into the Woods" are the free company's.
    cAlarmButton& hall = *Town()->Button(2);
    EXPECT_TRUE(hall.GetAlarm()->IsVisible());
    EXPECT_EQ(std::int32_t(hall.GetAlarm()->GetWidth()), BalloonWidthFor(hall, u"2"));
    // Kind 2 belongs to the free company and kind 1 does not, so of these three events two are
    // added to the keeper's first two and the balloon goes from 2 to 4.
    WriteEvent(5, 2);
    WriteEvent(6, 2);
    WriteEvent(7, 1);
    for (std::uint32_t id : {5u, 6u, 7u}) {
        ASSERT_TRUE(events->AddEvent(id, 0, 0));
    }
    EXPECT_TRUE(Town()->OnNotify(3));
    EXPECT_TRUE(hall.GetAlarm()->IsVisible());
    EXPECT_EQ(std::int32_t(hall.GetAlarm()->GetWidth()), BalloonWidthFor(hall, u"4"));
}

TEST_F(TownRoadTest, WorldMapButtonOnTheBarFadesToTheWorldMap)
{
    EnterTown();
    // TownRoadTest registers no world map, so a plain journal state takes its place before the
    // click asks for it.
    manager->Factory().Register(kStateWorldMap, &cJournalState<13>::Make);
    cAlarmButton* map = manager->ButtonBar()->GetButton(cTownState::kBarGroup, cTownState::kBarKey);
    ASSERT_NE(map, nullptr);
    // Let a slide of the bar finish before aiming at the button.
    for (int i = 0; i < 30; ++i) {
        Frame();
    }
    Click(*map);
    EXPECT_EQ(manager->RequestedId(), kStateWorldMap);
    RunUntil(kStateWorldMap);
}

// The assistant stays in her house: the town hides her portrait whoever
// showed it, and leaving the town leaves her hidden.
TEST_F(TownRoadTest, TheAssistantIsNotShownInTheTown)
{
    // Declared before the scope that hosts it: locals are destroyed in reverse order, so the
    // player lets go of the recorder while it still exists.
    TestKit::RecordingPortraits portraits;
    const TestKit::cPortraitHostScope hosted(player, portraits);
    EnterLobby();
    RunUntil(kStateAssistantMenu);
    player.ShowAssistant(true);
    ASSERT_TRUE(player.IsAssistantShown()) << "the loaded character has her";
    player.SetCharacterDepth(3, 12);
    player.ShowCharacter(3);
    manager->RequestState(kStateTown);
    RunUntil(kStateTown);
    EXPECT_FALSE(player.IsAssistantShown());
    EXPECT_FALSE(player.IsCharacterShown(cPlayer::kAssistantPortrait));
    // The player model and the portrait host each keep their own visibility, so both must agree
    // that she is hidden.
    EXPECT_FALSE(portraits.portraits[cPlayer::kAssistantPortrait].visible);
    EXPECT_TRUE(player.IsCharacterShown(3)) << "only she is sent home";
    // Drawing the town draws the portraits over it.
    const int renders = portraits.renders;
    ASSERT_TRUE(Town()->Render());
    EXPECT_EQ(portraits.renders, renders + 1);

    // Entering the town has already hidden her, so she is shown once more; otherwise the check
    // after Release would pass without Release doing anything.
    player.ShowAssistant(true);
    ASSERT_TRUE(Town()->Release());
    EXPECT_FALSE(player.IsAssistantShown());
}

TEST_F(TownRoadTest, DeckDragonsStandOnTheirSlotsPlaces)
{
    EnterTown();
    cTownState* town = Town();
    ASSERT_NE(town, nullptr);
    // A new keeper's deck holds the first dragon in its first slot.
    ASSERT_EQ(town->PetSlots(), std::vector<int>{0});
    ASSERT_EQ(town->Pets().size(), 1u);
    EXPECT_TRUE(town->Pets()[0]->IsBuilt());
    EXPECT_TRUE(town->Pets()[0]->Skin().IsVisible()) << "the script finished the model";

    // Slots 0 and 1 empty: the dragons of slots 2 and 3 keep their own places.
    const std::uint16_t deck = player.GetPlayerInfo().sel_deck_id;
    // With just one dragon owned, slots 2 and 3 both get the same id. The town must then build two
    // pets with the same key, one for each slot.
    ASSERT_EQ(player.GetDragonCount(), 1u);
    const std::uint32_t first = player.GetDragons()[0]->id;
    std::vector<DeckSlot> slots(4);
    for (std::uint8_t i = 0; i < 4; ++i) {
        slots[i].deck_id = std::int16_t(deck);
        slots[i].deck_index = i;
        slots[i].is_empty = i < 2 ? 1 : 0;
        slots[i].pet_id = i < 2 ? 0 : first;
    }
    // Stored out of order: the deck is read sorted by position.
    std::swap(slots[0], slots[3]);
    ASSERT_TRUE(player.SetUserDeckList(slots));
    // Rebuilds the pets from the changed deck in the same town, with no need to leave and enter
    // it.
    ASSERT_TRUE(town->PlacePets());
    ASSERT_EQ(town->PetSlots(), (std::vector<int>{2, 3}));

    const float scale = town->FitScale();
    for (std::size_t p = 0; p < 2; ++p) {
        // Pets and PetSlots run in parallel: entry p of one is the pet, entry p of the other its
        // deck slot. The place is looked up by slot, so the first pet here takes place 2, not
        // place 0.
        const auto& place = cTownState::kPetPlaces[std::size_t(town->PetSlots()[p])];
        cSkelAnimBone* skeleton = town->Pets()[p]->Skin().MainSkeleton();
        ASSERT_NE(skeleton, nullptr);
        const SkelBone* root = skeleton->FindBone(u"root");
        ASSERT_NE(root, nullptr);
        // The root bone is placed relative to the point (640, 480), with y still growing
        // downwards: a dragon at screen x 700 has its root at 60.
        EXPECT_FLOAT_EQ(root->x, float(Scale(place[0], scale) + town->FitX()) - 640.0f) << "pet " << p;
        EXPECT_FLOAT_EQ(root->y, float(Scale(place[1], scale) + town->FitY()) - 480.0f) << "pet " << p;
        EXPECT_EQ(town->Pets()[p]->GetPetKey(), first);
        for (const auto& part : town->Pets()[p]->Skin().Parts()) {
            EXPECT_EQ(part->depth, town->Button(cTownState::kCredits)->GetDepth()) << "among the buildings";
        }
    }

    // An all-empty deck: no dragons, and the town still stands.
    for (DeckSlot& slot : slots) {
        slot.is_empty = 1;
        slot.pet_id = 0;
    }
    ASSERT_TRUE(player.SetUserDeckList(slots));
    ASSERT_TRUE(town->PlacePets());
    EXPECT_TRUE(town->Pets().empty());
    // Runs the town with no pets at all, so the periodic turn has none to pick and must get by
    // without one.
    Frame();
    EXPECT_EQ(manager->CurrentId(), kStateTown);
}

TEST_F(TownRoadTest, PetsTurnOneAtATimeEveryTwelveSecondsAndKeepAnimating)
{
    EnterTown();
    cTownState* town = Town();
    ASSERT_EQ(town->Pets().size(), 1u);
    Frame();
    const std::uint32_t first = town->NextMirrorTime();
    // The next turn is set from the clock of the frame that turned a pet, so the new value shows
    // that a turn took place.
    EXPECT_EQ(first, clock.now + cTownState::kMirrorPeriod) << "the first frame turns a pet";
    for (int i = 0; i < 20; ++i) {
        Frame();
    }
    EXPECT_EQ(town->NextMirrorTime(), first) << "no turn before the time";
    // Jumps to the due time without running twelve seconds of frames. Reaching the time exactly is
    // enough for a turn.
    clock.now = first;
    Frame();
    EXPECT_EQ(town->NextMirrorTime(), clock.now + cTownState::kMirrorPeriod);

    // The idle loop advances with the clock.
    cSkelAnimBone* skeleton = town->Pets()[0]->Skin().MainSkeleton();
    ASSERT_NE(skeleton, nullptr);
    const std::int32_t before = skeleton->Clock().currentFrame;
    for (int i = 0; i < 10; ++i) {
        Frame();
    }
    // Tested for a difference, not for growth, because the animation is a loop and may have
    // wrapped to a lower frame.
    EXPECT_NE(skeleton->Clock().currentFrame, before);
}

TEST_F(TownRoadTest, RenderQueuesBackgroundPortalDragonsThenBuildings)
{
    EnterTown();
    // The portal is shown only if the ending is open when the town is entered, hence the return to
    // a fresh town before rendering.
    OpenEnding();
    ReturnToTown();
    cUIManager& ui = *cSingleTone<cUIManager>::GetInstance();
    // Drops what earlier frames queued, so that positions in the queue come from the one Render
    // call below.
    ui.Release();
    ASSERT_TRUE(Town()->Render());
    const auto& queue = ui.Queue();
    // Gives a box's position in the queue, compared by address. A box that was not queued gives
    // the queue's size, which is why the checks below also compare with the size.
    auto at = [&](const cUIBoxWithFP* box) {
        return std::find_if(queue.begin(), queue.end(), [&](const auto& entry) { return entry.box == box; }) -
               queue.begin();
    };
    ASSERT_EQ(at(Town()->Background()), 0);
    const auto portal = at(Town()->Button(cTownState::kCredits));
    // Has to hold before the search below, whose start at portal + 1 would lie past the end of the
    // queue if the portal were missing.
    ASSERT_LT(portal, std::ptrdiff_t(queue.size()));
    // The dragon comes between the portal and the other buildings, at the portal's depth.
    const auto dragon = std::find_if(queue.begin() + portal + 1, queue.end(), [&](const auto& entry) {
        return dynamic_cast<const cPetDrawBox*>(entry.box) != nullptr &&
               entry.box->GetDepth() == Town()->Button(cTownState::kCredits)->GetDepth();
    });
    ASSERT_NE(dragon, queue.end());
    for (int i = 0; i < cTownState::kCredits; ++i) {
        const auto button = at(Town()->Button(i));
        EXPECT_LT(button, std::ptrdiff_t(queue.size())) << i;
        // Holds for each building in turn, so the first dragon is queued before all of them and
        // they are drawn over it where they share a depth.
        EXPECT_GT(button, dragon - queue.begin()) << i;
    }
    // The queue holds pointers to boxes of the town, so it is emptied before the town is torn
    // down.
    ui.Release();
}

} // namespace
} // namespace Lumra::TownTest
