// The world map on the real server half, reached from the town by its bar
// button: regions, a stage started with a deck, its steps walked to an item
// box and a battle, the battle played to its end, the stage cleared, and a
// lost battle's paid restart and giving up.

#include "client/adventure/tests/WorldMapFixture.h"
#include "client/adventure/AdventureShared.h"
#include "client/pets/MultiSelectPetButton.h"
#include "client/pets/PetButton.h"
#include "framework/LoadFailure.h"
#include "framework/ShippedFiles.h"
#include "framework/Text.h"
#include "gamedata/messages/DeckMessages.h"
#include "graphics/SpriteFile.h"

#include <fstream>
#include <functional>
#include <iterator>

namespace Lumra::TownTest {
namespace {

// The reply `id` waiting for the client loses its last `drop` bytes; false
// while none waits.
bool CutWorldMapReply(std::uint16_t id, std::size_t drop)
{
    for (cStdPacket& packet : GetVirtualNetwork()->ServerToClient()) {
        if (packet.GetId() != id) {
            continue;
        }
        const std::size_t size = packet.GetBodySize();
        cStdPacket cut(id);
        cut.WriteBytes(packet.GetBody(), size > drop ? size - drop : 0);
        packet = cut;
        return true;
    }
    return false;
}

bool SaidWorldMap(const TestKit::ScriptedPresenter& presenter, std::u16string_view part)
{
    for (const std::u16string& text : presenter.shown) {
        if (text.find(part) != std::u16string::npos) {
            return true;
        }
    }
    return false;
}

TEST_F(WorldMapRoadTest, TheMapOpensFromTheTownBarAndItsExitLeadsBack)
{
    ASSERT_NO_FATAL_FAILURE(OpenWorldMap());
    EXPECT_EQ(CountSent(kPacketLoadLocalListReq), 1u);
    EXPECT_FALSE(Adventure().RegionTimes().empty());
    EXPECT_EQ(Adventure().RegionButtons().size(), Adventure().RegionTimes().size());
    ASSERT_FALSE(Adventure().Types().empty());
    EXPECT_EQ(manager->ButtonBar()->GetCurrentGroup(), cAdventureMode::kGroupRegions);

    // The stage list and back to the regions.
    ASSERT_NO_FATAL_FAILURE(ChooseRegion(0));
    EXPECT_EQ(LastSent<Msg::ReadAdventureStageListReq>().region_id, Adventure().GetRegion());
    EXPECT_EQ(Adventure().Stages().front().name, u"First Steps");
    EXPECT_EQ(Adventure().Tiles().size(), 2u) << "the region's adventure file names two tiles";
    // Each stage shows the monsters of its last battle, framed.
    auto* first = dynamic_cast<cMultiSelectButtonWithPetThumbnail*>(Adventure().StageButtons().front().get());
    ASSERT_NE(first, nullptr);
    EXPECT_FALSE(first->Thumbnails().empty());
    EXPECT_GE(first->Images().size(), first->Thumbnails().size());
    for (const auto& entry : first->Thumbnails()) {
        EXPECT_GT(entry.offsetY, first->GetLineHeight()) << "below the name";
    }
    ClickBar(cAdventureMode::kGroupStages, cAdventureMode::kKeyLeave);
    ASSERT_TRUE(ModeBecomes(cAdventureMode::kModeRegionList));

    ClickBar(cAdventureMode::kGroupRegions, cAdventureMode::kKeyLeave);
    RunUntil(kStateTown);
    EXPECT_NE(Town(), nullptr);
}

// A new keeper's first flight is under way: the lobby leads to the map, which
// resumes the first stage at once, with no region list on the way.
TEST_F(WorldMapRoadTest, ANewKeepersLobbyLeadsToTheFirstStageUnderWay)
{
    RegisterWorldMap(manager->Factory());
    EnterLobby();
    RunUntil(kStateWorldMap);
    ASSERT_NE(Map(), nullptr);
    ASSERT_TRUE(StageUnderWay()) << "mode " << Adventure().GetMode();
    EXPECT_EQ(Adventure().GetRegion(), 0u);
    ASSERT_FALSE(Adventure().Stages().empty());
    EXPECT_EQ(Adventure().GetSelectedStage(), 0);
    EXPECT_EQ(CountSent(kPacketLoadLocalListReq), 0u) << "no region list on the way";
    // The first step's battle is fought, not skipped as if it had been.
    if (Adventure().GetMode() == cAdventureMode::kModeBattle) {
        EXPECT_EQ(CountSent(kPacketGetBattleCmdReq), 1u);
    }
}

TEST_F(WorldMapRoadTest, TheDeckChoiceShowsTheDeckOnScreenAboveTheBar)
{
    ASSERT_NO_FATAL_FAILURE(OpenWorldMap());
    ASSERT_NO_FATAL_FAILURE(ChooseRegion(0));
    ASSERT_NO_FATAL_FAILURE(OpenDeckChoice(0));
    FramesUntil([&] { return false; }, 5);
    const cPetSelectView* view = Adventure().DeckView();
    ASSERT_NE(view, nullptr);
    const cButtonBar* bar = manager->ButtonBar();
    ASSERT_NE(bar, nullptr);
    const std::int32_t barTop = 960 - std::int32_t(bar->GetHeight());
    std::size_t dragons = 0;
    for (const auto& button : view->PetButtons()) {
        if (!button->IsVisible()) {
            continue;
        }
        dragons += button->IsEmpty() ? 0 : 1;
        EXPECT_GE(button->GetX(), 0);
        EXPECT_LE(button->GetX() + std::int32_t(button->GetWidth()), 1280);
        EXPECT_GE(button->GetY(), std::int32_t(manager->GetQuickBarHeight()));
        EXPECT_LE(button->GetY() + std::int32_t(button->GetHeight()), barTop);
    }
    EXPECT_GE(dragons, 1u) << "the new keeper's dragon stands in her deck";
    // The deck is centred on the screen.
    std::int32_t left = 1280, right = 0;
    for (const auto& button : view->PetButtons()) {
        if (!button->IsVisible()) {
            continue;
        }
        left = std::min(left, button->GetX());
        right = std::max(right, button->GetX() + std::int32_t(button->GetWidth()));
    }
    EXPECT_NEAR((left + right) / 2, 640, 40);
}

// The deck is chosen before setting out, not filled: an empty place of it
// is no button, and a click on it, as a hand makes it, changes nothing.
TEST_F(WorldMapRoadTest, TheDeckChoicesEmptyPlacesTakeNoClick)
{
    ASSERT_NO_FATAL_FAILURE(OpenWorldMap());
    ASSERT_NO_FATAL_FAILURE(ChooseRegion(0));
    ASSERT_NO_FATAL_FAILURE(OpenDeckChoice(0));
    FramesUntil([&] { return false; }, 20);
    const cPetSelectView* view = Adventure().DeckView();
    ASSERT_NE(view, nullptr);
    cPetButton* empty = nullptr;
    cPetButton* dragon = nullptr;
    for (cPetButton* button : view->PetButtons()) {
        if (button->IsVisible()) {
            (button->IsEmpty() ? empty : dragon) = button;
        }
    }
    ASSERT_NE(empty, nullptr) << "the new keeper's deck has room";
    ASSERT_NE(dragon, nullptr);
    EXPECT_TRUE(empty->IsPlaceOnly());
    EXPECT_FALSE(dragon->IsPlaceOnly());
    EXPECT_TRUE(dragon->IsEnable()) << "the deck itself can still be chosen";
    ClickHeld(*empty);
    FramesUntil([&] { return false; }, 5);
    EXPECT_EQ(Adventure().GetMode(), cAdventureMode::kModeDeckChoice);
    EXPECT_NE(empty->GetState(), kControlSelected);
    EXPECT_NE(empty->GetState(), kControlClicked);
    EXPECT_FALSE(empty->IsSelected());
    // The choice goes on: the deck sets out.
    ClickBar(cAdventureMode::kGroupDeck, cAdventureMode::kKeyStart);
    EXPECT_TRUE(FramesUntil([&] { return Adventure().GetMode() != cAdventureMode::kModeDeckChoice; }));
}

// Leaving the deck choice leaves no dragon view of the stage behind on the
// map (its page number stayed drawn at the top).
TEST_F(WorldMapRoadTest, LeavingTheDeckChoiceLeavesNoDragonViewOnTheMap)
{
    ASSERT_NO_FATAL_FAILURE(OpenWorldMap());
    ASSERT_NO_FATAL_FAILURE(ChooseRegion(0));
    ASSERT_NO_FATAL_FAILURE(OpenDeckChoice(0));
    ClickBar(cAdventureMode::kGroupDeck, cAdventureMode::kKeyLeave);
    ASSERT_TRUE(ModeBecomes(cAdventureMode::kModeStageList));
    EXPECT_EQ(Adventure().DeckView(), nullptr);
    EXPECT_EQ(Adventure().PartyView(), nullptr);
    // The stage still starts, with its party.
    ASSERT_NO_FATAL_FAILURE(StartStage(0));
    EXPECT_NE(Adventure().PartyView(), nullptr);
}

TEST_F(WorldMapRoadTest, AStageAboveTheKeepersLevelSaysWhichLevelItNeeds)
{
    ASSERT_NO_FATAL_FAILURE(OpenWorldMap());
    ASSERT_NO_FATAL_FAILURE(ChooseRegion(0));
    FramesUntil([&] { return false; }, 20);
    ASSERT_FALSE(Adventure().StageButtons().empty());
    const std::uint32_t needed = Adventure().Stages()[0].level;
    ASSERT_GE(needed, 1u);
    // The keeper one level below the stage's.
    AssistantInfo assistant = player.GetAssistantInfo();
    assistant.status.level = decltype(assistant.status.level)(needed - 1);
    player.SetAssistantRecord(assistant);
    presenter.shown.clear();
    Click(*Adventure().StageButtons()[0]);
    EXPECT_NE(Adventure().GetMode(), cAdventureMode::kModeDeckChoice);
    ASSERT_EQ(presenter.shown.size(), 1u) << Said();
    const std::u16string said = presenter.shown[0];
    EXPECT_NE(said.find(u"level " + ToU16(needed)), std::u16string::npos) << Said();
    EXPECT_EQ(said.find(u"%"), std::u16string::npos) << Said();
}

// A stage whose clear may bring a dragon says, as it is clicked and before
// its deck is chosen, when that dragon would take the last free habitat
// place; with more room it says nothing.
class LastHabitatPlaceTest : public WorldMapRoadTest, public ::testing::WithParamInterface<int> {};

TEST_P(LastHabitatPlaceTest, AStagesDragonTakingTheLastPlaceIsToldBeforeSettingOut)
{
    const int room = GetParam();
    Exec("update user_dragon_habitat set slot_size = " + std::to_string(room) +
         " + (select count(*) from dragon_info d where d.user_id = user_dragon_habitat.user_id and "
         "d.user_habitat_id = user_dragon_habitat.id)" +
         Key());
    ASSERT_NO_FATAL_FAILURE(OpenWorldMap());
    std::vector<HabitatSlot> free;
    ASSERT_TRUE(player.GetDragonHabitatEmptyListAll(free));
    ASSERT_EQ(free.size(), std::size_t(room)) << "one habitat";
    ASSERT_NO_FATAL_FAILURE(ChooseRegion(0));
    std::vector<std::pair<std::uint32_t, std::uint32_t>> draw;
    ASSERT_TRUE(cSingleTone<cGameManager>::GetInstance()->GetAdventureClearRewards(0, 0, draw));
    ASSERT_FALSE(draw.empty()) << "the first stage's clear may bring a dragon";
    presenter.shown.clear();
    ASSERT_NO_FATAL_FAILURE(OpenDeckChoice(0));
    EXPECT_EQ(SaidWorldMap(presenter, Text(1745)), room == 1) << Said();
    EXPECT_EQ(presenter.shown.size(), room == 1 ? 1u : 0u) << Said();
}

INSTANTIATE_TEST_SUITE_P(Room, LastHabitatPlaceTest, ::testing::Values(1, 2));

TEST_F(WorldMapRoadTest, AStageIsWalkedThroughItsBattlesAndItemBoxToItsClear)
{
    ASSERT_NO_FATAL_FAILURE(OpenWorldMap());
    ASSERT_NO_FATAL_FAILURE(ChooseRegion(0));
    const std::int32_t goldBefore = player.GetPlayerInfo().gold;
    const std::uint16_t staminaBefore = player.GetStamina(0);
    ASSERT_NO_FATAL_FAILURE(StartStage(0));
    const std::vector<std::int32_t> kinds = Adventure().StepKinds();
    ASSERT_EQ(kinds, (std::vector<std::int32_t>{1, 2, 1, 4}));
    EXPECT_LT(player.GetStamina(0), staminaBefore) << "the start's stamina is spent";
    EXPECT_TRUE(Adventure().Battle().IsVisible() || Adventure().GetMode() == cAdventureMode::kModeBattle ||
                Adventure().GetMode() == cAdventureMode::kModeBattleRequest)
        << "mode " << Adventure().GetMode() << " error " << Adventure().GetErrorCode() << " waiting "
        << Adventure().IsWaiting() << " " << Said();
    EXPECT_EQ(Adventure().StepTiles().size(), kinds.size());
    // The steps ahead bob their waiting signs; the one under the party shows its kind.
    ASSERT_EQ(Adventure().MarkerMotions().size(), kinds.size());
    EXPECT_TRUE(Adventure().MarkerMotions()[0]->Entries().empty());
    EXPECT_TRUE(Adventure().StepMarkers()[0]->IsVisible());
    for (std::size_t i = 1; i < kinds.size(); ++i) {
        EXPECT_EQ(Adventure().MarkerMotions()[i]->Entries().size(), 1u) << i;
        EXPECT_FALSE(Adventure().StepMarkers()[i]->IsVisible()) << i;
    }

    // The first step is a battle: it is fought at once and won.
    ASSERT_TRUE(PlayBattle());
    ASSERT_FALSE(Adventure().IsDefeat()) << "the starting party wins the outskirts' first battle";
    EXPECT_EQ(Adventure().GetMode(), cAdventureMode::kModeAfterBattle);

    // The item box: its sign burst and its icon revealed before it is entered.
    ASSERT_TRUE(FramesUntil([&] { return Adventure().NextButton().IsEnable(); }));
    Click(Adventure().NextButton());
    ASSERT_TRUE(FramesUntil([&] { return Adventure().MarkerMotions()[1]->Entries().size() == 2; }, 100));
    ASSERT_TRUE(ModeBecomes(cAdventureMode::kModeItemBox));
    EXPECT_EQ(Adventure().GetCurrentStep(), 1);
    EXPECT_EQ(Adventure().GetMode(), cAdventureMode::kModeItemBox);
    EXPECT_TRUE(Adventure().MarkerMotions()[1]->Entries().empty()) << "played out";
    EXPECT_TRUE(Adventure().StepMarkers()[1]->IsVisible());
    EXPECT_EQ(Adventure().MarkerMotions()[2]->Entries().size(), 1u) << "still waiting";

    // The second battle.
    NextStep();
    ASSERT_TRUE(PlayBattle());
    ASSERT_FALSE(Adventure().IsDefeat());

    // The clear: its rewards are shown, and the dragon it gives, then the
    // stage list comes back.
    presenter.shown.clear();
    NextStep();
    ASSERT_TRUE(NewDragonsClosed()) << Adventure().GetMode();
    ASSERT_FALSE(presenter.shown.empty()) << "the rewards were shown";
    EXPECT_GT(player.GetPlayerInfo().gold, goldBefore);
    EXPECT_EQ(player.GetPlayerInfo().gold, session->GetUser()->GetPlayerInfo().gold);
    EXPECT_EQ(DbValue("select gold from pc_info" + Key()), player.GetPlayerInfo().gold);
    EXPECT_EQ(DbValue("select clear_count from user_adventure_stage_info" + Key() +
                      " and region_id = 0 and adventure_stage_info_id = 0"),
              1);
    EXPECT_GT(player.GetAdventureProgressRate(), 0.0f);
    EXPECT_EQ(Adventure().Stages().front().clear_count, 1u);
    // The first quests move on by playing: "Pest Control" counts the three
    // wyrmlings of the stage's battles.
    EXPECT_GE(DbValue("select value_param from user_current_event" + Key() + " and event_id = 10000"), 3);
}

// A step that adds gold says so: the line over it names what the amount is.
TEST_F(WorldMapRoadTest, AGoldStepSaysItsAmountIsGold)
{
    ASSERT_NO_FATAL_FAILURE(OpenWorldMap());
    ASSERT_NO_FATAL_FAILURE(ChooseRegion(0));
    ASSERT_NO_FATAL_FAILURE(StartStage(0));
    ASSERT_NO_FATAL_FAILURE(PlayToClear());
    ASSERT_GE(Adventure().Stages().size(), 2u) << "the first clear opens the second stage";
    ASSERT_NO_FATAL_FAILURE(StartStage(1));
    ASSERT_EQ(Adventure().StepKinds(), (std::vector<std::int32_t>{1, cAdventureMode::kStepGold, 1, 4}));
    ASSERT_TRUE(PlayBattle());
    ASSERT_FALSE(Adventure().IsDefeat());
    ASSERT_TRUE(FramesUntil([&] { return Adventure().NextButton().IsEnable(); }));
    Click(Adventure().NextButton());
    // The line rises over the step as it is revealed, then goes.
    ASSERT_TRUE(FramesUntil([&] { return !Adventure().StepText().Entries().empty(); }, 200));
    ASSERT_EQ(Adventure().StepText().Entries().size(), 1u);
    const std::u16string line = Adventure().StepText().Entries().front().text;
    ASSERT_TRUE(ModeBecomes(cAdventureMode::kModeGold));
    // The gold text around a signed amount the step found.
    const std::u16string text = TextOf(Adventure::kTextStepGold);
    const std::size_t at = text.find(u"%s");
    ASSERT_NE(at, std::u16string::npos);
    const std::u16string before = text.substr(0, at);
    const std::u16string after = text.substr(at + 2);
    ASSERT_GT(line.size(), before.size() + after.size() + 1) << ToUtf8(line);
    EXPECT_EQ(line.substr(0, before.size()), before) << ToUtf8(line);
    EXPECT_EQ(line.substr(line.size() - after.size()), after) << ToUtf8(line);
    const std::u16string amount = line.substr(before.size(), line.size() - before.size() - after.size());
    EXPECT_EQ(amount[0], u'+') << ToUtf8(line);
    EXPECT_TRUE(std::all_of(amount.begin() + 1, amount.end(), [](char16_t c) { return c >= u'0' && c <= u'9'; }))
        << ToUtf8(line);
}

// "Into the Woods", the second starting quest, asks for the first stage of
// Mossglen, which the outskirts' first stage opens to a keeper of level 3.
TEST_F(WorldMapRoadTest, TheSecondQuestIsMetByClearingTheFirstStageOfTheWoods)
{
    constexpr std::uint32_t kIntoTheWoods = 50000;
    constexpr std::uint32_t kWoods = 1;
    constexpr std::uint32_t kWoodsLevel = 3;
    const std::string quest =
        "select value_param from user_current_event" + Key() + " and event_id = " + std::to_string(kIntoTheWoods);
    ASSERT_NO_FATAL_FAILURE(OpenWorldMap());
    ASSERT_NO_FATAL_FAILURE(ChooseRegion(0));
    // The outskirts, played until the keeper is grown enough for the woods.
    for (int run = 0; run < 6 && player.GetAssistantInfo().status.level < kWoodsLevel; ++run) {
        ASSERT_NO_FATAL_FAILURE(StartStage(0));
        ASSERT_NO_FATAL_FAILURE(PlayToClear());
    }
    ASSERT_GE(player.GetAssistantInfo().status.level, kWoodsLevel);
    EXPECT_EQ(DbValue(quest), 0) << "the outskirts do not meet it";
    // She leads every dragon she has by now into the woods, as a keeper
    // does: their last battle is too much for her first dragon alone.
    cBrisaleUser* keeper = session->GetUser();
    Msg::SetDeckReq deck;
    for (std::size_t i = 0; i < keeper->GetDragonCount() && deck.slots.size() < 4; ++i) {
        DeckSlot slot;
        ASSERT_TRUE(keeper->GetDragonID(int(i), slot.pet_id));
        slot.deck_index = std::uint8_t(deck.slots.size());
        slot.leader = deck.slots.empty() ? 1 : 0;
        deck.slots.push_back(slot);
    }
    ASSERT_TRUE(TestKit::ServeRequest(*session, received, TestKit::RoadPacket(deck), true));
    std::vector<DeckSlot> led;
    ASSERT_TRUE(keeper->CheckBattlePetsInDeck(std::int16_t(keeper->GetPlayerInfo().sel_deck_id), led));
    ASSERT_EQ(led.size(), deck.slots.size());

    ClickBar(cAdventureMode::kGroupStages, cAdventureMode::kKeyLeave);
    ASSERT_TRUE(ModeBecomes(cAdventureMode::kModeRegionList));
    std::size_t woods = Adventure().RegionTimes().size();
    for (std::size_t i = 0; i < Adventure().RegionTimes().size(); ++i) {
        woods = Adventure().RegionTimes()[i].region_id == kWoods ? i : woods;
    }
    ASSERT_LT(woods, Adventure().RegionTimes().size()) << "the woods are open";
    ASSERT_NO_FATAL_FAILURE(ChooseRegion(woods));
    ASSERT_EQ(Adventure().GetRegion(), kWoods);
    ASSERT_EQ(Adventure().Stages().front().level, kWoodsLevel);
    ASSERT_NO_FATAL_FAILURE(StartStage(0));
    ASSERT_NO_FATAL_FAILURE(PlayToClear());

    EXPECT_EQ(DbValue("select clear_count from user_adventure_stage_info" + Key() +
                      " and region_id = 1 and adventure_stage_info_id = 0"),
              1);
    EXPECT_EQ(DbValue(quest), 1) << "the quest's goal is reached";
}

// The second battle's reply arrives cut short: the player is told the
// request failed, and the first battle is not played again.
TEST_F(WorldMapRoadTest, ABattleReplyCutShortIsSaidAndTheLastBattleIsNotReplayed)
{
    ASSERT_NO_FATAL_FAILURE(OpenWorldMap());
    ASSERT_NO_FATAL_FAILURE(ChooseRegion(0));
    ASSERT_NO_FATAL_FAILURE(StartStage(0));
    ASSERT_TRUE(PlayBattle());
    ASSERT_FALSE(Adventure().IsDefeat());
    NextStep();
    ASSERT_EQ(Adventure().GetMode(), cAdventureMode::kModeItemBox);
    const PlayerInfo before = player.GetPlayerInfo();

    ASSERT_TRUE(FramesUntil([&] { return Adventure().NextButton().IsEnable(); }));
    presenter.shown.clear();
    Click(Adventure().NextButton());
    ASSERT_TRUE(FramesUntil([&] { return CutWorldMapReply(Msg::GetBattleCmdAns::kId, 40); }, 200));
    ASSERT_TRUE(FramesUntil([&] { return !Adventure().IsWaiting(); }));
    Frames(60);
    EXPECT_NE(Adventure().GetMode(), cAdventureMode::kModeBattle) << "the first battle played again";
    EXPECT_TRUE(Adventure().Battle().IsFinished());
    EXPECT_FALSE(Adventure().Battle().IsVisible());
    EXPECT_TRUE(SaidWorldMap(presenter, Text(11))) << Said();
    EXPECT_EQ(player.GetPlayerInfo().gold, before.gold) << "nothing of the cut block was applied";
}

// A region whose battle file is missing: the battle cannot be set up, and
// the player is taken back to the town, told which file stopped it.
TEST_F(WorldMapRoadTest, ARegionWithoutItsBattleFileReturnsThePlayerToTownNamingTheFile)
{
    ASSERT_NO_FATAL_FAILURE(OpenWorldMap());
    // The resource folder again, file by file, without the outskirts' battle.
    ASSERT_NO_FATAL_FAILURE(CopyResources({"Battle/region_0.xml"}));
    std::filesystem::remove("ResourceFiles/Battle/region_0.xml");

    ASSERT_NO_FATAL_FAILURE(ChooseRegion(0));
    presenter.shown.clear();
    ASSERT_NO_FATAL_FAILURE(StartStage(0));
    ASSERT_TRUE(FramesUntil([&] { return Reached(kStateTown); }, 300))
        << "mode " << Adventure().GetMode() << ", " << Said();
    EXPECT_TRUE(SaidWorldMap(presenter, u"ResourceFiles/Battle/region_0.xml")) << Said();
}

// A region's tile layout and the gold picture, each with one byte changed
// (the layout still reads as a layout, the picture as a picture): the list of
// shipped files the start loads names each where the game reads it.
TEST_F(WorldMapRoadTest, ADamagedRegionLayoutOrGoldPictureIsNamedWhereItIsRead)
{
    ASSERT_NO_FATAL_FAILURE(OpenWorldMap());
    namespace fs = std::filesystem;
    const fs::path built = fs::path(WYRM_GAME_DIR) / "ResourceFiles";
    const char* damaged[] = {"Adventure/region_0.xml", "Icon/gold_coins.lsf"};
    // The resource folder again, file by file in the two folders, the two copied.
    ASSERT_NO_FATAL_FAILURE(CopyResources({damaged[0], damaged[1]}));
    for (const char* name : damaged) {
        std::ifstream in(built / name, std::ios::binary);
        std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        ASSERT_GT(bytes.size(), 64u) << name;
        // A digit or letter one higher, or a pixel byte changed.
        bytes[bytes.size() - 40] = static_cast<char>(bytes[bytes.size() - 40] + 1);
        fs::remove(fs::path("ResourceFiles") / name);
        std::ofstream(fs::path("ResourceFiles") / name, std::ios::binary) << bytes;
    }
    fs::copy_file(fs::path(WYRM_GAME_DIR) / kShippedListFile, kShippedListFile);
    std::string why;
    ASSERT_TRUE(LoadShippedList(why)) << why;

    ClearLoadFailure();
    ASSERT_NO_FATAL_FAILURE(ChooseRegion(0));
    EXPECT_EQ(ToUtf8(LastLoadFailure().path), "ResourceFiles/Adventure/region_0.xml");
    EXPECT_EQ(ToUtf8(LastLoadFailure().reason), "damaged: its bytes differ from the shipped ones");

    SpriteImage image;
    EXPECT_FALSE(ReadSpriteFile(std::string("ResourceFiles/Icon/gold_coins.lsf"), &image));
    EXPECT_EQ(ToUtf8(LastLoadFailure().path), "ResourceFiles/Icon/gold_coins.lsf");
    EXPECT_EQ(ToUtf8(LastLoadFailure().reason), "damaged: its bytes differ from the shipped ones");
    ReleaseSpriteImage(&image);
}

TEST_F(WorldMapRoadTest, GivingUpAStageEndsTheRun)
{
    ASSERT_NO_FATAL_FAILURE(OpenWorldMap());
    ASSERT_NO_FATAL_FAILURE(ChooseRegion(0));
    ASSERT_NO_FATAL_FAILURE(StartStage(0));
    ASSERT_TRUE(PlayBattle());
    ASSERT_TRUE(FramesUntil([&] { return Adventure().GiveUpButton().IsEnable(); }));
    presenter.answer = 0;
    Click(Adventure().GiveUpButton());
    ASSERT_TRUE(ModeBecomes(cAdventureMode::kModeStageList)) << Adventure().GetMode();
    EXPECT_EQ(CountSent(kPacketGiveUpAdventureStageReq), 1u);
    EXPECT_EQ(Count("user_adventure_stage_info" + Key() + " and is_in_progress = 1"), 0);
}

// A party too weak for its foes loses: the restart is offered for 5000 gold.
class LostBattleTest : public WorldMapRoadTest {
protected:
    // `before` sets the keeper up once the map is open.
    void LoseFirstBattle(int answer, const std::function<void()>& before = {})
    {
        ASSERT_NO_FATAL_FAILURE(OpenWorldMap());
        ASSERT_NO_FATAL_FAILURE(ChooseRegion(0));
        WeakenParty();
        if (before) {
            ASSERT_NO_FATAL_FAILURE(before());
        }
        SetGold(10000, 10000);
        presenter.answer = answer;
        ASSERT_NO_FATAL_FAILURE(StartStage(0));
        ASSERT_TRUE(FramesUntil([&] { return CountSent(kPacketRestartAdventureStageReq) == 1; }, 4000))
            << "mode " << Adventure().GetMode();
        EXPECT_TRUE(Adventure().IsDefeat() == (answer == 0));
    }
};

TEST_F(LostBattleTest, PayingFightsTheBattleAgain)
{
    ASSERT_NO_FATAL_FAILURE(LoseFirstBattle(0));
    EXPECT_EQ(LastSent<Msg::RestartAdventureStageReq>().restart, 1);
    ASSERT_TRUE(FramesUntil([&] { return Adventure().GetMode() == cAdventureMode::kModeBattle; }, 600))
        << "mode " << Adventure().GetMode();
    EXPECT_EQ(player.GetPlayerInfo().gold, 5000);
    EXPECT_EQ(session->GetUser()->GetPlayerInfo().gold, 5000);
    EXPECT_FALSE(Adventure().Battle().IsFinished()) << "the battle plays again";
}

TEST_F(LostBattleTest, APaidRestartWhoseBattleIsCutShortIsSaidAndPlaysNothing)
{
    ASSERT_NO_FATAL_FAILURE(LoseFirstBattle(0));
    presenter.shown.clear();
    ASSERT_TRUE(FramesUntil([&] { return CutWorldMapReply(Msg::RestartAdventureStageHead::kId, 30); }, 200));
    ASSERT_TRUE(FramesUntil([&] { return Adventure().GetMode() != cAdventureMode::kModeRestart; }, 200));
    Frames(30);
    EXPECT_NE(Adventure().GetMode(), cAdventureMode::kModeBattle) << "the lost battle played again";
    EXPECT_TRUE(Adventure().Battle().IsFinished());
    EXPECT_TRUE(SaidWorldMap(presenter, Text(11))) << Said();
}

// The question says what would help, only where it is true: a deck that
// went in hurt, a free deck place the keeper's cost allows for a dragon
// left out of it.
struct AdviceCase {
    const char* what;
    bool hurt;
    bool costRoom;
};

class LostBattleAdviceTest : public LostBattleTest, public ::testing::WithParamInterface<AdviceCase> {};

TEST_P(LostBattleAdviceTest, TheQuestionSaysWhatWouldHelpBeforeThePrice)
{
    const AdviceCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(LoseFirstBattle(1, [&] {
        ASSERT_NO_FATAL_FAILURE(HurtDeckWithDragonLeftOut());
        if (!c.hurt) {
            for (const auto& dragon : player.GetDragons()) {
                dragon->status.current_hp = dragon->status.max_hp;
            }
        }
        if (!c.costRoom) {
            AssistantInfo keeper = player.GetAssistantInfo();
            keeper.maximum_cost = 0;
            player.SetAssistantRecord(keeper);
        }
    }));
    std::u16string question;
    for (const std::u16string& text : presenter.shown) {
        if (text.find(u"5,000") != std::u16string::npos) {
            question = text;
        }
    }
    ASSERT_FALSE(question.empty()) << Said();
    const std::size_t price = question.find(Text(206));
    ASSERT_NE(price, std::u16string::npos) << Said();
    EXPECT_EQ(question.find(Text(1740)) < price, c.hurt) << Said();
    EXPECT_EQ(question.find(Text(1741)) < price, c.costRoom) << Said();
    EXPECT_EQ(question.find(u"cleared"), std::u16string::npos) << "no stage of the outskirts is won yet: " << Said();
}

INSTANTIATE_TEST_SUITE_P(Keepers, LostBattleAdviceTest,
                         ::testing::Values(AdviceCase{"hurt, with room", true, true},
                                           AdviceCase{"whole, no room", false, false}));

// The game closed at a lost battle's question (the answer never reached the
// server) and started again on the same save: the map reopens the run at
// that battle's question, and each answer does what it says.
class ClosedAtTheQuestionTest : public LostBattleTest, public ::testing::WithParamInterface<int> {};

TEST_P(ClosedAtTheQuestionTest, TheQuestionComesBackForTheSameBattle)
{
    const int answer = GetParam();
    ASSERT_NO_FATAL_FAILURE(OpenWorldMap());
    ASSERT_NO_FATAL_FAILURE(ChooseRegion(0));
    WeakenParty();
    SetGold(10000, 10000);
    presenter.answer = 1;
    ASSERT_NO_FATAL_FAILURE(StartStage(0));
    ASSERT_TRUE(FramesUntil([&] { return Adventure().GetMode() == cAdventureMode::kModeBattle; }, 600));
    serverHeld = true;
    ASSERT_TRUE(FramesUntil([&] { return CountSent(kPacketRestartAdventureStageReq) == 1; }, 4000))
        << "mode " << Adventure().GetMode();
    serverHeld = false;
    const std::string run = "user_adventure_stage_info" + Key() + " and is_in_progress = 1";
    ASSERT_EQ(Count(run + " and state = 2"), 1) << "the server holds the lost run";

    // A keeper past the first flight (the lesson keeps a lost run the same way).
    Exec("delete from user_current_event" + Key() + " and event_id = 9");
    presenter.shown.clear();
    presenter.answer = answer;
    ASSERT_NO_FATAL_FAILURE(StartAgain());
    RunUntil(kStateWorldMap);
    ASSERT_NE(Map(), nullptr);
    // The restarted game's requests are counted afresh.
    ASSERT_TRUE(FramesUntil([&] { return CountSent(kPacketRestartAdventureStageReq) == 1; }, 600))
        << "mode " << Adventure().GetMode() << ", " << Said();
    EXPECT_TRUE(SaidWorldMap(presenter, u"5,000")) << Said();
    EXPECT_EQ(CountSent(kPacketGetBattleCmdReq), 0u) << "the lost battle is not fought again for nothing";
    EXPECT_EQ(LastSent<Msg::RestartAdventureStageReq>().restart, answer == 0 ? 1 : 0);
    if (answer == 0) {
        ASSERT_TRUE(FramesUntil([&] { return Adventure().GetMode() == cAdventureMode::kModeBattle; }, 600))
            << "mode " << Adventure().GetMode() << ", " << Said();
        EXPECT_EQ(player.GetPlayerInfo().gold, 5000);
        EXPECT_FALSE(Adventure().Battle().IsFinished()) << "the battle plays again";
        EXPECT_EQ(Count(run + " and state = 1"), 1);
    } else {
        ASSERT_TRUE(ModeBecomes(cAdventureMode::kModeRegionList)) << "mode " << Adventure().GetMode();
        EXPECT_EQ(player.GetPlayerInfo().gold, 10000) << "nothing was paid";
        EXPECT_EQ(Count(run), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Answers, ClosedAtTheQuestionTest, ::testing::Values(0, 1));

TEST_F(LostBattleTest, DecliningEndsTheRunAndReturnsToTheRegions)
{
    ASSERT_NO_FATAL_FAILURE(LoseFirstBattle(1));
    EXPECT_EQ(LastSent<Msg::RestartAdventureStageReq>().restart, 0);
    ASSERT_TRUE(ModeBecomes(cAdventureMode::kModeRegionList)) << "mode " << Adventure().GetMode();
    EXPECT_EQ(player.GetPlayerInfo().gold, 10000) << "nothing was paid";
    EXPECT_EQ(Count("user_adventure_stage_info" + Key() + " and is_in_progress = 1"), 0);
    // The restart question named the price.
    bool asked = false;
    for (const std::u16string& text : presenter.shown) {
        asked = asked || text.find(u"5,000") != std::u16string::npos;
    }
    EXPECT_TRUE(asked);
}

} // namespace
} // namespace Lumra::TownTest
