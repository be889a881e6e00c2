// Two keepers' roads on the real server half with the shipped content and a
// fast clock, each opened by the first flight played on screen with its
// events, then every play as the world map and the pet screens send them.
//
// The journey: a keeper who knows the way (stamina waited for, the party set
// from the herd, the first pair of one species bred), until every stage is
// cleared; then the game started again, the town's portal and the credits.
//
// The new keeper: the deck as the game leaves it, the dragons the opening and
// the stages give, no breeding, a lost battle given up and the stage tried
// again (never a paid restart), her time the seconds a player spends on the
// screens; until the first regions' stages are cleared.
//
// Each battle on the way is also played over a few more seeds with the same
// party, and the table of those battles must meet the goals of a battle worth
// watching (tools/battle_table.sh plays many more and writes the README's
// table, both roads' rows).

#include "client/adventure/tests/WorldMapFixture.h"
#include "client/core/CreditState.h"
#include "client/core/ManagerEventView.h"
#include "client/core/PacketDispatch.h"
#include "gamedata/messages/BattleMessages.h"
#include "gamedata/messages/CharacterLoadMessages.h"
#include "gamedata/messages/DeckMessages.h"
#include "gamedata/messages/LoginMessages.h"
#include "gamedata/messages/MatingMessages.h"
#include "server/testkit/StageBattleTable.h"
#include "server/user/BrisaleUserManager.h"
#include "server/user/ServerEventManager.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <vector>

namespace Lumra::TownTest {
namespace {

constexpr std::uint32_t kJourneyFirstFlight = 9;
constexpr std::uint32_t kJourneyEnding = 4;
// What one play of a stage takes the keeper, steps and battles watched.
constexpr std::uint32_t kJourneyPlaySeconds = 4 * 60;
constexpr std::uint32_t kJourneyStaminaSeconds = 180;
constexpr int kJourneyMaxPlays = 200;

// The seconds a new keeper spends, screen by screen: the opening's talks, the
// map's lesson and First Steps; choosing a stage and setting out; walking on
// to a step; a battle's banners and each of its actions played back; the
// clear's rewards (and a new dragon's card); a lost battle's question.
constexpr std::uint32_t kOpeningSeconds = 8 * 60;
constexpr std::uint32_t kSetOutSeconds = 20;
constexpr std::uint32_t kStepSeconds = 5;
constexpr std::uint32_t kBattleSeconds = 6;
constexpr std::uint32_t kActionSeconds = 2;
constexpr std::uint32_t kClearSeconds = 15;
constexpr std::uint32_t kLossSeconds = 10;
// The stages a new keeper's first hour clears, in the order the map opens them.
constexpr std::pair<std::uint16_t, std::uint16_t> kFirstHourStages[] = {{0, 0}, {0, 1}, {1, 0}, {1, 1}};
constexpr std::uint32_t kFirstHourMinutes = 60;
constexpr int kTriesPerStage = 3;
constexpr int kNewKeeperMaxPlays = 40;

std::uint32_t JourneySeed()
{
    const char* seed = std::getenv("WYRM_JOURNEY_SEED");
    return seed != nullptr ? std::uint32_t(std::strtoul(seed, nullptr, 10)) : 46u;
}

// The new keeper's roads: the seed named, or those CI affords.
std::vector<std::uint32_t> NewKeeperSeeds()
{
    if (std::getenv("WYRM_JOURNEY_SEED") != nullptr) {
        return {JourneySeed()};
    }
    return {46, 1, 2, 7, 23, 100, 200};
}

// The seeds each battle of a stage not cleared yet is played over for the table.
std::uint32_t JourneyTableSeeds()
{
    const char* seeds = std::getenv("WYRM_BATTLE_TABLE_SEEDS");
    return seeds != nullptr ? std::uint32_t(std::strtoul(seeds, nullptr, 10)) : 40u;
}

struct JourneyStage {
    std::uint16_t region = 0;
    std::uint16_t stage = 0;
    std::uint32_t level = 0;
    std::uint16_t stamina = 0;
    std::int64_t clears = 0;
};

class KeeperRoadTest : public WorldMapRoadTest {
protected:
    KeeperRoadTest(const char* road, std::uint32_t seed) : WorldMapRoadTest(seed), table(road) {}
    void SetUp() override
    {
        WorldMapRoadTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        OpenEvents();
        // The tutorial window as the game opens it: the map's tutorial
        // shows its pages on the first opening.
        ASSERT_TRUE(player.InitTutorial(&app, &Renderer()));
        tutorialWindow = true;
        steps.player = true;
        steps.events = true;
        steps.userManager = true;
    }

    // One request as the screens send it, the server's frames after it; the
    // reply of id `answer` (an empty packet when none came).
    cStdPacket Serve(const cStdPacket& request, std::uint16_t answer)
    {
        EXPECT_TRUE(TestKit::ServeRequest(*session, received, request, true));
        for (const cStdPacket& packet : received) {
            if (packet.GetId() == answer) {
                return packet;
            }
        }
        return cStdPacket(0);
    }
    template <typename M> std::uint8_t Send(const M& message, std::uint16_t answer)
    {
        cStdPacket reply = Serve(TestKit::RoadPacket(message), answer);
        std::uint8_t ok = 0xff;
        reply.ReadU8(ok);
        return ok;
    }

    // Time passes for the keeper: the stamina clock runs on, the game clock too.
    void Pass(std::uint32_t seconds)
    {
        keeperSeconds += seconds;
        clock.now += seconds * 1000;
        Exec("update assistant_info set update_stamina_time = datetime(update_stamina_time, '-" +
             std::to_string(seconds) + " seconds')" + Key() + " and current_stamina < max_stamina");
    }
    std::uint32_t Minutes() const { return keeperSeconds / 60; }

    cBrisaleUser& User() { return *session->GetUser(); }

    // The stages open to her, as the world map lists them.
    std::vector<JourneyStage> OpenStages()
    {
        std::vector<JourneyStage> out;
        const std::string rows = Scalar("select group_concat(region_id || ':' || adventure_stage_info_id || ':' || "
                                        "clear_count, ' ') from user_adventure_stage_info" +
                                        Key() + " and enable_stage = 1 and region_id < 20000");
        std::size_t at = 0;
        while (at < rows.size()) {
            std::size_t end = rows.find(' ', at);
            end = end == std::string::npos ? rows.size() : end;
            const std::string row = rows.substr(at, end - at);
            at = end + 1;
            JourneyStage s;
            unsigned region = 0, stage = 0;
            long long clears = 0;
            if (std::sscanf(row.c_str(), "%u:%u:%lld", &region, &stage, &clears) != 3) {
                continue;
            }
            s.region = std::uint16_t(region);
            s.stage = std::uint16_t(stage);
            s.clears = clears;
            const cGameManager& game = *cSingleTone<cGameManager>::GetInstance();
            EXPECT_TRUE(game.GetAdventureStageLevel(s.region, s.stage, s.level));
            EXPECT_TRUE(game.GetAdventureStamina(s.region, s.stage, s.stamina));
            out.push_back(s);
        }
        return out;
    }

    // What a keeper picks: a stage not cleared yet that her level allows,
    // the easiest first; else the hardest she may enter, for experience.
    bool PickStage(JourneyStage& out)
    {
        const std::uint32_t level = User().GetAssistantStatus().level;
        bool found = false;
        for (const JourneyStage& s : OpenStages()) {
            if (s.level > level) {
                continue;
            }
            const bool fresh = s.clears == 0;
            const bool better = !found || (fresh && out.clears != 0) ||
                                (fresh == (out.clears == 0) && (fresh ? s.level < out.level : s.level > out.level));
            if (better) {
                out = s;
                found = true;
            }
        }
        return found;
    }

    // The party: her strongest dragons the assistant can lead, the first one
    // leading, as the deck menu stores them.
    void SetParty()
    {
        std::vector<const DragonInfo*> herd;
        for (std::size_t i = 0; i < User().GetDragonCount(); ++i) {
            std::uint32_t id = 0;
            ASSERT_TRUE(User().GetDragonID(int(i), id));
            const DragonInfo* dragon = User().FindDragonInfo(id);
            if (dragon != nullptr && dragon->is_hatching != 0 && dragon->situation == 0) {
                herd.push_back(dragon);
            }
        }
        const auto power = [](const DragonInfo* d) {
            return d->status.max_hp + 4 * (d->status.striking_power + d->status.defensive_power);
        };
        std::stable_sort(herd.begin(), herd.end(),
                         [&](const DragonInfo* a, const DragonInfo* b) { return power(a) > power(b); });
        const cGameManager& game = *cSingleTone<cGameManager>::GetInstance();
        std::uint32_t cost = 0;
        Msg::SetDeckReq deck;
        for (const DragonInfo* dragon : herd) {
            PetInfo info;
            ASSERT_TRUE(game.GetPetInfo(dragon->type, info));
            if (deck.slots.size() == 4 || cost + info.cost > User().GetAssistantInfo().maximum_cost) {
                continue;
            }
            cost += info.cost;
            DeckSlot slot;
            slot.pet_id = dragon->id;
            slot.deck_index = std::uint8_t(deck.slots.size());
            slot.leader = deck.slots.empty() ? 1 : 0;
            deck.slots.push_back(slot);
        }
        while (deck.slots.size() < 4) {
            DeckSlot empty;
            empty.deck_index = std::uint8_t(deck.slots.size());
            empty.is_empty = 1;
            deck.slots.push_back(empty);
        }
        ASSERT_EQ(Send(deck, Msg::SetDeckAns::kId), kReplySuccess);
        party = 0;
        for (const DeckSlot& slot : deck.slots) {
            party += slot.is_empty == 0 ? 1 : 0;
        }
    }

    // The pet menu's breeding: two hatched dragons of one species, the
    // first one's habitat with room for the child.
    bool BreedAPair()
    {
        std::vector<const DragonInfo*> herd;
        for (std::size_t i = 0; i < User().GetDragonCount(); ++i) {
            std::uint32_t id = 0;
            User().GetDragonID(int(i), id);
            const DragonInfo* dragon = User().FindDragonInfo(id);
            if (dragon != nullptr && dragon->is_hatching != 0 && dragon->mating_count > 0) {
                herd.push_back(dragon);
            }
        }
        for (const DragonInfo* a : herd) {
            std::vector<std::uint16_t> room;
            if (!User().GetDragonHabitatEmptyList(a->user_habitat_id, room) || room.empty()) {
                continue;
            }
            for (const DragonInfo* b : herd) {
                if (a != b && a->type == b->type) {
                    Msg::CreatePetReq request;
                    request.mating_type = Msg::CreatePetReq::kNormal;
                    request.female_id = a->id;
                    request.male_id = b->id;
                    pairType = a->type;
                    return Send(request, Msg::CreatePetAns::kId) == kReplySuccess;
                }
            }
        }
        return false;
    }

    // A battle step fought; a lost battle is given up, as the keeper who
    // does not pay for a second try does. True when it was won.
    bool FightBattle(const JourneyStage& s, std::int32_t step)
    {
        if (s.clears == 0 || sampleReplays) {
            EXPECT_TRUE(table.Sample(User(), s.region, s.stage, std::uint32_t(step), JourneyTableSeeds()))
                << "stage " << s.region << "/" << s.stage << " step " << step;
        }
        Msg::GetBattleCmdReq battle;
        battle.region_id = s.region;
        battle.kind = 2;
        battle.stage_id = s.stage;
        cStdPacket fought = Serve(TestKit::RoadPacket(battle), kPacketGetBattleCmdAns);
        Msg::ReplyHead head;
        Msg::GetBattleCmdAns played;
        if (head.Read(fought) && head.result == kReplySuccess && played.Read(fought)) {
            playSeconds += kBattleSeconds + kActionSeconds * std::uint32_t(played.commands.size());
        }
        ++battles;
        if (DbValue("select is_win from battle_info" + Key() + " order by rowid desc limit 1") != 0) {
            return true;
        }
        Msg::RestartAdventureStageReq giveUp;
        giveUp.region_id = s.region;
        giveUp.stage_id = s.stage;
        EXPECT_EQ(Send(giveUp, Msg::RestartAdventureStageHead::kId), kReplySuccess);
        ++losses;
        playSeconds += kLossSeconds;
        lost += std::to_string(s.region) + "/" + std::to_string(s.stage) + "@" +
                std::to_string(User().GetAssistantStatus().level) + "x" + std::to_string(party) + " ";
        return false;
    }

    // One play of a stage as the world map sends it: entered with the
    // selected deck, stepped through, boxes opened, battles fought; a lost
    // battle is given up. True when it was cleared.
    bool Play(const JourneyStage& s)
    {
        User().UpdateStamina();
        const std::uint16_t stamina = User().GetAssistantInfo().current_stamina;
        if (stamina < s.stamina) {
            Pass((s.stamina - stamina) * kJourneyStaminaSeconds);
        }
        Msg::SelectAdventureStageReq select;
        select.region_id = s.region;
        select.stage_id = s.stage;
        select.has_deck = true;
        select.deck_id = std::uint16_t(User().GetPlayerInfo().sel_deck_id);
        cStdPacket entered = Serve(TestKit::RoadPacket(select), Msg::SelectAdventureStageAns::kId);
        Msg::ReplyHead head;
        Msg::SelectAdventureStageAns stage;
        EXPECT_TRUE(head.Read(entered) && head.result == kReplySuccess && stage.Read(entered))
            << "stage " << s.region << "/" << s.stage << " refused: " << head.code;
        ++plays;
        Pass(entrySeconds);
        playSeconds += kSetOutSeconds;
        // The step the stage stands on is played first, then the next ones.
        std::int32_t step = stage.current_step;
        for (std::size_t guard = 0; guard <= stage.steps.size() + 1; ++guard) {
            const std::int32_t kind =
                step >= 0 && std::size_t(step) < stage.steps.size() ? stage.steps[std::size_t(step)] : -1;
            if (kind == 2) {
                Msg::OpenAdventureStageItemBoxReq box;
                box.region_id = s.region;
                box.stage_id = s.stage;
                Serve(TestKit::RoadPacket(box), Msg::OpenAdventureStageItemBoxAns::kId);
            } else if (kind == 1 && !FightBattle(s, step)) {
                return false;
            }
            playSeconds += kStepSeconds;
            Msg::StartAdventureStageStepReq next;
            next.region_id = s.region;
            next.stage_id = s.stage;
            cStdPacket reply = Serve(TestKit::RoadPacket(next), Msg::StartAdventureStageStepAns::kId);
            std::uint8_t ok = 0, result = 0;
            reply.ReadU8(ok).ReadU8(result).ReadU32(step);
            if (ok != kReplySuccess) {
                ADD_FAILURE() << "step refused in " << s.region << "/" << s.stage;
                return false;
            }
            if (result == Msg::StartAdventureStageStepAns::kCleared) {
                playSeconds += kClearSeconds;
                return true;
            }
        }
        ADD_FAILURE() << "stage " << s.region << "/" << s.stage << " never ended";
        return false;
    }

    cCredit* Credit() const { return dynamic_cast<cCredit*>(manager->CurrentState()); }
    std::string FlightRow()
    {
        return Scalar("select event_pc || '/' || condition_pc || '/' || value_param from user_current_event" + Key() +
                      " and event_id = " + std::to_string(kJourneyFirstFlight));
    }
    bool IsCurrentEvent(std::uint32_t id)
    {
        return DbValue("select count(*) from user_current_event" + Key() + " and event_id = " + std::to_string(id)) !=
               0;
    }

    // The battles on the way are worth watching: the goals, each share held
    // within two standard errors of the battles its row played (forty: 90 %
    // reads as 81 %, 60 % to 90 % as 45 % to 99.5 %, one in three as 18 %),
    // a heal or drain to the same share as any skill, so battles that never
    // call for it fail; the actions as the goals, so battles that end in a
    // blow or two still fail. The table goes into the README when asked.
    void HoldTheTable(const char* label)
    {
        const std::string figures = table.Markdown();
        std::printf("[ %-8s ] %zu battles played for the table:\n%s", label, table.Battles(), figures.c_str());
        TestKit::StageBattleGoals bounds;
        bounds.samplingErrors = 2.0;
        for (const std::string& fault : table.Faults(bounds)) {
            ADD_FAILURE() << fault;
        }
        if (const char* readme = std::getenv("WYRM_BATTLE_TABLE")) {
            EXPECT_TRUE(table.WriteInto(readme)) << readme;
        }
    }

    // The first flight on screen: the opening talks, the map's tutorial
    // walking "First Steps" to its clear and home, the flight's end with its
    // rewards and the ending event listed.
    void PlayOpening()
    {
        EnterLobby();
        RunUntil(kStateWorldMap);
        ASSERT_NE(Map(), nullptr);
        ASSERT_TRUE(FramesUntil([&] { return FlightRow() == "8/7/0"; }, 1500)) << FlightRow() << " " << Said();
        ASSERT_NO_FATAL_FAILURE(PlayMapTutorial());
        ++plays;
        Pass(entrySeconds);
        ASSERT_TRUE(FramesUntil([&] { return !IsCurrentEvent(kJourneyFirstFlight) && !events->IsHolding(); }, 1500))
            << FlightRow() << " " << Said();
        ASSERT_TRUE(IsCurrentEvent(kJourneyEnding));
    }
    // Every later play as the screens send it, on the same save.
    void PlayOnByRequests()
    {
        ASSERT_NO_FATAL_FAILURE(CloseGame());
        Msg::GetPlayerInfoReq load{account, 0, 0};
        ASSERT_EQ(Send(load, kPacketGetPlayerInfoAns), kReplySuccess);
    }

    std::uint32_t keeperSeconds = 0;
    // Passed as a stage is entered (the journey's flat cost of a play).
    std::uint32_t entrySeconds = 0;
    // The seconds the plays so far showed on screen.
    std::uint32_t playSeconds = 0;
    // Every battle fought goes to the table, a cleared stage's too.
    bool sampleReplays = false;
    int plays = 0;
    int battles = 0;
    int losses = 0;
    std::string lost;
    TestKit::cStageBattleTable table;
    std::size_t party = 0;
    std::uint16_t pairType = 0;
};

class JourneyRoadTest : public KeeperRoadTest {
protected:
    JourneyRoadTest() : KeeperRoadTest("journey", JourneySeed()) { entrySeconds = kJourneyPlaySeconds; }
};

TEST_F(JourneyRoadTest, ANewKeeperBreedsAPairWithinAnHourAndReachesTheCreditsInAFewHours)
{
    ASSERT_NO_FATAL_FAILURE(PlayOpening());
    ASSERT_NO_FATAL_FAILURE(PlayOnByRequests());
    int bredAt = -1;
    std::size_t herdAtBreeding = 0;
    while (User().GetAdventureProgressRate() < 1.0f && plays < kJourneyMaxPlays && !HasFailure()) {
        ASSERT_NO_FATAL_FAILURE(SetParty());
        if (bredAt < 0 && BreedAPair()) {
            bredAt = int(Minutes());
            herdAtBreeding = User().GetDragonCount();
        }
        JourneyStage stage;
        if (!PickStage(stage)) {
            // Nothing she may enter yet: nothing a keeper can do but wait.
            ADD_FAILURE() << "no stage open at level " << User().GetAssistantStatus().level;
            break;
        }
        Play(stage);
    }
    std::printf("[ journey  ] %d stage plays (%d battles, %d lost), %u minutes of play, pair bred at minute %d, "
                "assistant level %u, %zu dragons, party of %zu\n",
                plays, battles, losses, Minutes(), bredAt, User().GetAssistantStatus().level, User().GetDragonCount(),
                party);
    std::printf("[ journey  ] battles lost (stage@level x party): %s\n", lost.c_str());
    EXPECT_FLOAT_EQ(User().GetAdventureProgressRate(), 1.0f) << "every stage cleared";
    EXPECT_GE(bredAt, 0) << "a pair of one species was bred";
    EXPECT_LE(bredAt, 60) << "within the first hour";
    EXPECT_GT(herdAtBreeding, 2u);
    EXPECT_NE(pairType, 0);
    EXPECT_LE(Minutes(), 4u * 60u) << "the credits within a few hours";

    ASSERT_NO_FATAL_FAILURE(HoldTheTable("journey"));

    // The game started again: the town's portal leads to the credits.
    ASSERT_NO_FATAL_FAILURE(OpenGame());
    RunUntil(kStateAssistantMenu);
    EXPECT_FLOAT_EQ(player.GetAdventureProgressRate(), 1.0f);
    ASSERT_TRUE(player.IsEndingAvailable(events.get()));
    manager->RequestState(kStateTown);
    RunUntil(kStateTown);
    // Whatever the town's events say first is heard out.
    ASSERT_TRUE(FramesUntil([&] { return Town() != nullptr && !Town()->IsInEvent() && !events->IsHolding(); }, 1500))
        << Said();
    Frames(300); // the quests met on the way say so first
    cAlarmButton* portal = Town()->Button(cTownState::kCredits);
    ASSERT_TRUE(portal->IsVisible());
    presenter.answer = 0;
    Click(*portal);
    RunUntil(kStateCredit);
    ASSERT_TRUE(FramesUntil([&] { return Credit() != nullptr && Credit()->IsInEvent(); }, 300));
}

// A stage tried again is sampled on seeds its row has not played: two
// samples of a battle read as one sample of all their seeds, never the same
// battles counted twice.
TEST_F(JourneyRoadTest, AStageBattleSampledTwiceReadsAsOneSampleOfAllItsSeeds)
{
    EnterLobby();
    // Past the first flight, whose battle is the lesson's own.
    Exec("delete from user_current_event" + Key() + " and event_id = " + std::to_string(kJourneyFirstFlight));
    ASSERT_NO_FATAL_FAILURE(PlayOnByRequests());
    ASSERT_NO_FATAL_FAILURE(SetParty());
    ASSERT_TRUE(cSingleTone<cGameManager>::GetInstance()->LoadAdventureStages());
    TestKit::cStageBattleTable twice("keeper");
    TestKit::cStageBattleTable once("keeper");
    ASSERT_TRUE(twice.Sample(User(), 0, 1, 0, 10));
    ASSERT_TRUE(twice.Sample(User(), 0, 1, 0, 10));
    ASSERT_TRUE(once.Sample(User(), 0, 1, 0, 20));
    EXPECT_EQ(twice.Markdown(), once.Markdown());
}

// The keeper the game makes is any seed: her dragons' stats draw otherwise on each.
class NewKeeperRoadTest : public KeeperRoadTest, public ::testing::WithParamInterface<std::uint32_t> {
protected:
    NewKeeperRoadTest() : KeeperRoadTest("new keeper", GetParam()) { sampleReplays = true; }

    std::int64_t Clears(std::uint16_t region, std::uint16_t stage)
    {
        return DbValue("select clear_count from user_adventure_stage_info" + Key() + " and region_id = " +
                       std::to_string(region) + " and adventure_stage_info_id = " + std::to_string(stage));
    }
    bool FirstHourCleared()
    {
        return std::all_of(std::begin(kFirstHourStages), std::end(kFirstHourStages),
                           [&](const auto& s) { return Clears(s.first, s.second) > 0; });
    }
    // The dragons her selected deck sets out with.
    std::size_t DeckDragons()
    {
        std::vector<DeckSlot> deck;
        User().CheckBattlePetsInDeck(std::int16_t(User().GetPlayerInfo().sel_deck_id), deck);
        return deck.size();
    }
};

// A keeper plays as the game leads her: the deck it leaves her, no breeding,
// a lost battle given up and tried again. The first regions' stages fall
// within her first hour, none on more than three tries, and their battles
// are worth watching.
TEST_P(NewKeeperRoadTest, ANewKeepersFirstHourClearsTheFirstRegionsWithTheDragonsTheGameGives)
{
    ASSERT_NO_FATAL_FAILURE(PlayOpening());
    Pass(kOpeningSeconds);

    // Both dragons of the opening set out: the set-out screen of the next
    // stage shows them in its places.
    ASSERT_NO_FATAL_FAILURE(SetOutFromTown(0, 1));
    EXPECT_EQ(DragonsSetOut(), 2u) << "the opening's two dragons stand in the deck";
    ASSERT_NO_FATAL_FAILURE(PlayOnByRequests());
    EXPECT_EQ(DeckDragons(), 2u);

    std::map<std::pair<std::uint16_t, std::uint16_t>, int> tries;
    std::map<std::pair<std::uint16_t, std::uint16_t>, std::uint32_t> clearedAt;
    clearedAt[{0, 0}] = Minutes();
    while (!FirstHourCleared() && plays < kNewKeeperMaxPlays && !HasFailure()) {
        JourneyStage stage;
        if (!PickStage(stage)) {
            ADD_FAILURE() << "no stage open at level " << User().GetAssistantStatus().level;
            break;
        }
        party = DeckDragons();
        if (stage.clears == 0) {
            ++tries[{stage.region, stage.stage}];
        }
        playSeconds = 0;
        const bool cleared = Play(stage);
        Pass(playSeconds);
        if (cleared && stage.clears == 0) {
            clearedAt[{stage.region, stage.stage}] = Minutes();
        }
    }
    std::string story;
    for (const auto& [where, minute] : clearedAt) {
        story += std::to_string(where.first) + "/" + std::to_string(where.second) + " at minute " +
                 std::to_string(minute) + " on try " + std::to_string(std::max(tries[where], 1)) + "; ";
    }
    std::printf("[ new keeper ] seed %u: %d stage plays (%d battles, %d lost), %u minutes of play, assistant level %u, "
                "%zu dragons, party of %zu\n[ new keeper ] cleared: %s\n[ new keeper ] battles lost (stage@level x "
                "party): %s\n",
                GetParam(), plays, battles, losses, Minutes(), User().GetAssistantStatus().level,
                User().GetDragonCount(), DeckDragons(), story.c_str(), lost.c_str());
    for (const auto& where : kFirstHourStages) {
        EXPECT_TRUE(clearedAt.count(where) != 0 && clearedAt[where] <= kFirstHourMinutes)
            << where.first << "/" << where.second << " cleared within the hour";
        EXPECT_LE(tries[where], kTriesPerStage) << where.first << "/" << where.second;
    }
    ASSERT_NO_FATAL_FAILURE(HoldTheTable("new keeper"));
}

INSTANTIATE_TEST_SUITE_P(Seeds, NewKeeperRoadTest, ::testing::ValuesIn(NewKeeperSeeds()));

} // namespace
} // namespace Lumra::TownTest
