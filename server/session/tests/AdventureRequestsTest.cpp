/*
 * Sends adventure stage requests for a loaded character and checks the answers, the user in memory
 * and the stored rows against each other. The first fixture covers listing, entering, resuming and
 * borrowing a dragon; the second builds on it for giving up, losing a battle and restarting.
 * Helpers that set a level or gold write memory and database side by side, so that the two agree
 * whichever one a request reads. Set-up leaves no stage under way, so a test that needs a run
 * enters one first. Battles are seeded to make their outcome repeatable.
 */
#include "framework/GameRandom.h"
#include "framework/StdPacket.h"
#include "gamedata/ReplyCodes.h"
#include "gamedata/messages/AdventureMessages.h"
#include "gamedata/messages/BattleMessages.h"
#include "server/db/DBAccounts.h"
#include "server/db/DBAdventure.h"
#include "server/db/DBHabitats.h"
#include "server/testkit/EmberFixture.h"
#include "server/testkit/WeakDeck.h"
#include "server/user/BattleCommand.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace Lumra {
namespace {

// The first stage of the built content: battle, item box, battle, clear.
constexpr std::uint16_t kRegion = 0;
constexpr std::uint16_t kStage = 0;
constexpr std::uint16_t kStageCost = 2;

class AdventureRequests : public TestKit::cEmberTest {
protected:
    void SetUp() override
    {
        // The base set-up has to come first, and the stage scripts have to be in the test's own
        // directory before a request needs them.
        cEmberTest::SetUp();
        std::filesystem::copy(std::filesystem::path(WYRM_GAME_DIR) / "Stages", m_dir.Path() / "Stages");
        ResetStages();
    }

    // A loaded character is inside its first stage; these tests enter it themselves.
    void ResetStages()
    {
        // Key() names no region or stage, so this resets every stage row of slot 0. A step of -1
        // means not entered, and a last_clear_step of -1 means no step applied yet.
        Exec("update user_adventure_stage_info set is_in_progress = 0, step = -1, last_clear_step = -1, state = 0" +
             Key());
    }

    void SetLevel(std::uint32_t level)
    {
        AssistantInfo a = user->GetAssistantInfo();
        a.status.level = level;
        user->SetAssistantRecord(a);
        Exec("update assistant_info set level = " + std::to_string(level) + Key());
    }

    // Adds the character's row for a stage that is not under way. With enabled 0 the row exists
    // but the stage stays closed, which is refused differently from a stage that has no row.
    void OpenStage(std::uint16_t region, std::uint16_t stage, int enabled)
    {
        Exec("insert into user_adventure_stage_info (user_id, pc_server_num, pc_char_slot_num, region_id, "
             "adventure_stage_info_id, enable_stage, clear_count, is_in_progress, step, join_a_friend, state, "
             "last_clear_step) values (" +
             std::to_string(account) + ", 0, 0, " + std::to_string(region) + ", " + std::to_string(stage) + ", " +
             std::to_string(enabled) + ", 0, 0, -1, 0, 0, -1)");
    }

    static cStdPacket Enter(std::uint32_t region, std::uint16_t stage, std::uint16_t deck = 0)
    {
        // The region is 32 bits wide in the request but 16 in the stage rows, so a test can send
        // values no row can hold.
        Msg::SelectAdventureStageReq r;
        r.region_id = region;
        r.stage_id = stage;
        r.has_deck = true;
        r.deck_id = deck;
        return Request(r);
    }

    // The stage's battle fought with the game's random numbers from `seed`;
    // `result` is its reply code.
    cStdPacket StageBattle(std::uint32_t seed, std::uint8_t& result)
    {
        // Seeding comes right before the request, so nothing else draws from the generator in
        // between and the same seed replays the same fight.
        SeedGameRandom(seed);
        cStdPacket battle(Msg::GetBattleCmdReq::kId);
        Msg::GetBattleCmdReq{kRegion, Msg::kBattleStage, kStage}.Write(battle);
        return Exchange(battle, result);
    }

    std::string Key(std::uint16_t slot = 0) const
    {
        // Starts with " where", so callers can append further " and ..." conditions. It fits
        // tables with pc_server_num and pc_char_slot_num; pc_info names these columns differently,
        // so queries on it spell out their own condition.
        return " where user_id = " + std::to_string(account) +
               " and pc_server_num = 0 and pc_char_slot_num = " + std::to_string(slot);
    }
    std::string StageRow(std::uint16_t region, std::uint16_t stage, const char* column)
    {
        // The column text goes into the query as it stands, so an SQL expression works too:
        // "state||','||is_in_progress" gives "2,1" in one read.
        return Scalar(std::string("select ") + column + " from user_adventure_stage_info" + Key() +
                      " and region_id = " + std::to_string(region) +
                      " and adventure_stage_info_id = " + std::to_string(stage));
    }
    int StoredToken()
    {
        // The leading "0" keeps std::stoi from throwing when the query gives an empty string: ""
        // becomes 0, while "12" becomes "012", still read as decimal 12.
        return std::stoi("0" + Scalar("select token from pc_info where user_id = " + std::to_string(account) +
                                      " and server_num = 0 and char_slot_num = 0"));
    }
    std::string Stamina() { return Scalar("select current_stamina from assistant_info" + Key()); }

    // A second character of the account, with its starting dragon.
    std::uint32_t SecondCharacterDragon()
    {
        // MakeCharacter leaves slot 1 selected, so the dragon is read from the database by slot,
        // and slot 0 is loaded again before returning. A result of 0 means that no dragon was
        // found.
        MakeCharacter(u"Wren", 1);
        std::vector<DragonInfo> dragons;
        EXPECT_TRUE(DB::GetDragonInfo(account, 0, 1, dragons, true, 0));
        // Creating selects the new character: take the first one back.
        LoadCharacter(0);
        EXPECT_FALSE(dragons.empty());
        return dragons.empty() ? 0 : dragons.front().id;
    }
};

TEST_F(AdventureRequests, ListShowsTheOpenStagesWithTheirScripts)
{
    const auto list = ExpectSuccess<Msg::ReadAdventureStageListAns>(Request(Msg::ReadAdventureStageListReq{kRegion}));
    ASSERT_EQ(list.stages.size(),
              static_cast<std::size_t>(Count("user_adventure_stage_info" + Key() + " and region_id = 0")));
    ASSERT_FALSE(list.stages.empty());
    const Msg::AdventureStageListEntry& first = list.stages.front();
    EXPECT_EQ(first.stage_id, kStage);
    EXPECT_EQ(first.name, u"14520"); // the text id of the name
    EXPECT_EQ(first.required_level, 1u);
    EXPECT_EQ(first.stamina_cost, kStageCost);
    EXPECT_EQ(first.enabled, 1);
    EXPECT_EQ(first.step, -1);
    EXPECT_EQ(first.bosses, (std::vector<std::uint32_t>{1, 1})); // the last battle step's monsters

    struct Row {
        std::uint32_t region;
        std::uint32_t code;
    };
    // Region 0x10000 would turn into the valid region 0 if it were cut to 16 bits, so this row
    // shows that the full value is checked.
    for (const Row& row : {Row{99, eBRPE_INVALID_VALUE}, Row{0x10000, eBRPE_INVALID_VALUE}}) {
        ExpectFailure(Request(Msg::ReadAdventureStageListReq{row.region}), row.code);
    }
    // The packet has an id but no body, so there is no region to read.
    cStdPacket shortBody(Msg::ReadAdventureStageListReq::kId);
    ExpectFailure(shortBody, eBRPE_INVALID_VALUE);
}

TEST_F(AdventureRequests, EnteringPaysStaminaOnceAndResumesForFree)
{
    const std::string stamina = Stamina();
    const auto entered = ExpectSuccess<Msg::SelectAdventureStageAns>(Enter(kRegion, kStage));
    // The kinds stand for battle, item box, battle and clear; current_step is an index into this
    // list, not a kind.
    EXPECT_EQ(entered.steps, (std::vector<std::int32_t>{1, 2, 1, 4}));
    EXPECT_EQ(entered.current_step, 0);
    EXPECT_EQ(entered.resumed, 0);
    EXPECT_EQ(entered.stamina_paid, kStageCost);
    EXPECT_EQ(entered.join, 0);
    EXPECT_EQ(entered.deck_id, 0);
    EXPECT_EQ(entered.token, user->GetPlayerInfo().token);
    // The cost must show in the database and, on the next line, in memory as well; a charge made
    // in only one of them fails here.
    EXPECT_EQ(std::stoi(Stamina()), std::stoi(stamina) - kStageCost);
    EXPECT_EQ(user->GetAssistantInfo().current_stamina, std::stoi(Stamina()));
    EXPECT_EQ(StageRow(kRegion, kStage, "is_in_progress"), "1");
    EXPECT_EQ(StageRow(kRegion, kStage, "step"), "0");
    // Entering puts the run at step 0 but does not count that battle as done, so last_clear_step
    // stays at -1.
    EXPECT_EQ(StageRow(kRegion, kStage, "last_clear_step"), "-1");

    // Resuming reads no deck and charges nothing.
    Msg::SelectAdventureStageReq resume;
    resume.region_id = kRegion;
    resume.stage_id = kStage;
    const auto again = ExpectSuccess<Msg::SelectAdventureStageAns>(Request(resume));
    EXPECT_EQ(again.resumed, 1);
    EXPECT_FALSE(again.lost);
    EXPECT_EQ(again.stamina_paid, 0);
    EXPECT_EQ(again.current_step, 0);
    EXPECT_EQ(std::stoi(Stamina()), std::stoi(stamina) - kStageCost);
}

TEST_F(AdventureRequests, RefusedEntryLeavesTheStageUnderWayAlone)
{
    ExpectSuccess<Msg::SelectAdventureStageAns>(Enter(kRegion, kStage));
    // Level 10 is below the 15 of stage (3, 0), yet enough for stage (1, 0), whose requests must
    // fail on the deck and later on stamina, not on the level.
    SetLevel(10);
    OpenStage(3, 0, 1); // needs level 15
    // This row exists but is closed, while stage (2, 0) gets no row at all. The table below
    // expects a different code for each.
    OpenStage(0, 1, 0);
    OpenStage(1, 0, 1);
    const std::string stamina = Stamina();
    struct Row {
        const char* what;
        cStdPacket request;
        std::uint32_t code;
    };
    const std::vector<Row> rows = {
        {"unknown region", Enter(99, 0), eBRPE_INVALID_VALUE},
        {"level below the stage's", Enter(3, 0), eBRPE_WRONG_STATE},
        {"stage not enabled", Enter(0, 1), eBRPE_INVALID_VALUE},
        {"stage not opened", Enter(2, 0), eBRPE_PROCESS_ERROR},
        {"unknown deck", Enter(1, 0, 999), eBRPE_INVALID_VALUE},
    };
    // A refused entry must not end the run under way first, so after each one stage (0, 0) is
    // still in progress at step 0 and no stamina is gone.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        ExpectFailure(row.request, row.code);
        EXPECT_EQ(StageRow(kRegion, kStage, "is_in_progress"), "1");
        EXPECT_EQ(StageRow(kRegion, kStage, "step"), "0");
        EXPECT_EQ(Stamina(), stamina);
    }
    // Not enough stamina for another stage: the one under way stays.
    AssistantInfo tired = user->GetAssistantInfo();
    tired.current_stamina = 0;
    user->SetAssistantRecord(tired);
    // The time stamp moves to now together with the zero, so no elapsed time is left that could
    // count towards new stamina.
    Exec("update assistant_info set current_stamina = 0, update_stamina_time = datetime('now', 'localtime')" + Key());
    ExpectFailure(Enter(1, 0), eBRPE_NOT_ENOUGH_STAMINA);
    EXPECT_EQ(StageRow(kRegion, kStage, "is_in_progress"), "1");
}

TEST_F(AdventureRequests, BorrowedStrangerDragonPaysTokensToBothAndJoinsTheBattle)
{
    const std::uint32_t lent = SecondCharacterDragon();
    ASSERT_EQ(user->GetSlotNum(), 0);
    // Loading slot 0 again put the character back inside its first stage; without this reset the
    // request would resume that run instead of entering with the borrowed dragon.
    ResetStages();
    const std::int32_t token = user->GetPlayerInfo().token;
    // Deck 0 holds the leader at position 0; the borrowed dragon takes 1.
    Msg::SelectAdventureStageReq r;
    r.region_id = kRegion;
    r.stage_id = kStage;
    r.has_deck = true;
    r.join = 1;
    // The lender is the same account's slot 1, so only the slot number tells owner and borrower
    // apart here and in the battle block.
    r.friend_user_id = account;
    r.friend_server_num = 0;
    r.friend_slot_num = 1;
    r.friend_dragon_id = lent;
    r.position = 1;
    const auto entered = ExpectSuccess<Msg::SelectAdventureStageAns>(Request(r));
    EXPECT_EQ(entered.resumed, 0);
    ASSERT_EQ(entered.join, 1);
    EXPECT_EQ(entered.position, 1);
    EXPECT_EQ(entered.borrowed.id, lent);
    EXPECT_EQ(std::u16string(entered.borrowed.name), u"Wren");
    EXPECT_EQ(entered.borrowed.status.current_hp, entered.borrowed.status.max_hp);
    // The borrower's 5 tokens arrive at once, in memory and in the save, while the owner's 5 wait
    // in a mail to slot 1.
    EXPECT_EQ(entered.token, token + 5);
    EXPECT_EQ(StoredToken(), token + 5);
    EXPECT_EQ(Count("mailbox where from_user_id = " + std::to_string(account) +
                    " and from_pc_char_slot_num = 0 and to_pc_char_slot_num = 1 and token = 5"),
              1);
    EXPECT_EQ(StageRow(kRegion, kStage, "friend_pc_char_slot_num"), "1");
    EXPECT_EQ(StageRow(kRegion, kStage, "friend_dragon_id"), std::to_string(lent));

    // The stage's battle has the borrowed dragon under its owner's name.
    std::uint8_t result = 0;
    cStdPacket reply = StageBattle(3, result);
    ASSERT_EQ(result, kReplySuccess);
    Msg::BattleBlock b;
    ASSERT_TRUE(b.Read(reply));
    // Nothing left over means that the block was read with the layout it was written in.
    EXPECT_EQ(reply.Remaining(), 0u);
    ASSERT_EQ(b.team_a.size(), 2u);
    EXPECT_EQ(b.team_a[1].flags, 0x88u);
    EXPECT_EQ(b.team_a[1].user_id, account);
    EXPECT_EQ(b.team_a[1].slot_num, 1);
    EXPECT_EQ(b.units_a[1].owner_name, u"Wren");
    EXPECT_EQ(b.units_a[1].player_side, 1);
    EXPECT_EQ(b.has_assistant, 0);
    EXPECT_EQ(b.team_b.size(), 1u); // the step's one group of one monster
    // The borrowed dragon's hit points are kept in the stage row, since it is not one of this
    // character's own dragons.
    EXPECT_EQ(StageRow(kRegion, kStage, "friend_current_hp"), std::to_string(b.units_a[1].status.current_hp));

    // A dragon its named owner does not hold is refused, and the run stays.
    r.friend_dragon_id = lent + 100;
    // A stage under way would be resumed, so the flag is cleared to make the request a new entry
    // that has to look at the named dragon.
    Exec("update user_adventure_stage_info set is_in_progress = 0" + Key());
    ExpectFailure(Request(r), eBRPE_INVALID_VALUE);
    EXPECT_EQ(StoredToken(), token + 5);
}

} // namespace
} // namespace Lumra

namespace Lumra {
namespace {

class AdventureEndRequests : public AdventureRequests {
protected:
    std::int32_t StoredGold()
    {
        return std::stoi("0" + Scalar("select gold from pc_info where user_id = " + std::to_string(account) +
                                      " and server_num = 0 and char_slot_num = 0"));
    }
    void SetGold(std::int32_t gold)
    {
        // Gold is set in memory and in the save alike, so a price check sees the same amount in
        // either place.
        PlayerInfo p = user->GetPlayerInfo();
        p.gold = gold;
        user->SetPlayerInfo(p);
        Exec("update pc_info set gold = " + std::to_string(gold) + " where user_id = " + std::to_string(account) +
             " and server_num = 0 and char_slot_num = 0");
    }
    // Flag 1 pays to fight the lost battle again; flag 0 ends the run without a charge.
    cStdPacket Restart(std::uint8_t flag) { return Request(Msg::RestartAdventureStageReq{kRegion, kStage, flag}); }
};

TEST_F(AdventureEndRequests, GivingUpLosesTheGatheredRewardsAndEndsTheRun)
{
    ExpectSuccess<Msg::SelectAdventureStageAns>(Enter(kRegion, kStage));
    // Gives the run something to lose: with no gold gathered, the check for "0" further down would
    // pass even if giving up cleared nothing.
    Exec("update user_adventure_stage_acquisition_list set gold = 70" + Key());
    std::uint8_t result = 0;
    cStdPacket reply = Exchange(Request(Msg::GiveUpAdventureStageReq{kRegion, kStage}), result);
    ASSERT_EQ(result, kReplySuccess);
    Msg::GiveUpAdventureStageAns ans;
    EXPECT_TRUE(ans.Read(reply));
    EXPECT_EQ(reply.Remaining(), 0u);
    EXPECT_EQ(ans, (Msg::GiveUpAdventureStageAns{kRegion, kStage}));
    EXPECT_EQ(StageRow(kRegion, kStage, "is_in_progress"), "0");
    EXPECT_EQ(StageRow(kRegion, kStage, "step"), "-1");
    EXPECT_EQ(Scalar("select gold from user_adventure_stage_acquisition_list" + Key()), "0");
    // Nothing under way any more.
    ExpectFailure(Request(Msg::GiveUpAdventureStageReq{kRegion, kStage}), eBRPE_INVALID_VALUE);
    ExpectFailure(Restart(1), eBRPE_INVALID_VALUE);
    ExpectFailure(Request(Msg::GiveUpAdventureStageReq{99, kStage}), eBRPE_INVALID_VALUE);
}

TEST_F(AdventureEndRequests, LostBattleIsKeptAndAPaidRestartFightsItAgain)
{
    ExpectSuccess<Msg::SelectAdventureStageAns>(Enter(kRegion, kStage));
    // A deck of one hit point and no strength loses.
    ASSERT_NO_FATAL_FAILURE(TestKit::WeakenDeck(*user, true));
    // The assistant is weakened along with the deck, so that it cannot win the battle in the
    // deck's place. This changes the user in memory only.
    AssistantInfo weak = user->GetAssistantInfo();
    weak.status.current_hp = 1;
    weak.status.striking_power = 0;
    weak.status.pure_striking_power = 0;
    user->SetAssistantRecord(weak);
    std::uint8_t result = 0;
    cStdPacket reply = StageBattle(5, result);
    ASSERT_EQ(result, kReplySuccess);
    Msg::BattleBlock lost;
    ASSERT_TRUE(lost.Read(reply));
    // State 2 with is_in_progress still 1 is a lost battle waiting for the player's choice; its
    // battle_state row is what the restart builds on.
    EXPECT_EQ(StageRow(kRegion, kStage, "state"), "2");
    EXPECT_EQ(StageRow(kRegion, kStage, "is_in_progress"), "1");
    EXPECT_EQ(Count("battle_state" + Key()), 1);
    // Left at its question: never fought again for nothing, kept by a new
    // login, and entered again at that question.
    StageBattle(6, result);
    EXPECT_EQ(result, kReplyFailure) << "the lost battle is fought again only through the restart";
    // A keeper past the first flight, whose stage a login no longer resets.
    Exec("delete from user_current_event" + Key() + " and event_id = 9");
    LoadCharacter(0);
    EXPECT_EQ(StageRow(kRegion, kStage, "state||','||is_in_progress"), "2,1");
    EXPECT_TRUE(ExpectSuccess<Msg::SelectAdventureStageAns>(Enter(kRegion, kStage)).lost);
    // One gold short of the price of 5000 must be refused, and the refusal must leave both the
    // gold and the lost state alone.
    SetGold(4999);
    ExpectFailure(Restart(1), eBRPE_NOT_ENOUGH_GOLD);
    EXPECT_EQ(StoredGold(), 4999);
    EXPECT_EQ(StageRow(kRegion, kStage, "state"), "2");

    SetGold(5000);
    reply = Exchange(Restart(1), result);
    ASSERT_EQ(result, kReplySuccess);
    // After the result byte that Exchange takes off, the reply holds the head, a second result
    // byte for the battle and then the battle block, and must be read in that order.
    Msg::RestartAdventureStageHead head;
    ASSERT_TRUE(head.Read(reply));
    EXPECT_EQ(head, (Msg::RestartAdventureStageHead{kRegion, kStage, 1, 0}));
    std::uint8_t battleResult = 0;
    reply.ReadU8(battleResult);
    ASSERT_EQ(battleResult, kReplySuccess);
    Msg::BattleBlock again;
    ASSERT_TRUE(again.Read(reply));
    EXPECT_EQ(reply.Remaining(), 0u);
    EXPECT_EQ(again.restart, 1);
    // The same monsters, with the hit and magic points the lost battle left.
    ASSERT_EQ(again.team_b.size(), lost.team_b.size());
    ASSERT_EQ(again.saved.size(), lost.team_b.size());
    for (std::size_t i = 0; i < lost.team_b.size(); ++i) {
        EXPECT_EQ(again.team_b[i].id, lost.team_b[i].id);
        // Each saved entry must match the preset of the monster at the same index: preset[0] is
        // its current hit points and preset[1] its maximum.
        EXPECT_EQ(again.saved[i].current_hp, again.team_b[i].preset[0]);
        EXPECT_EQ(again.saved[i].max_hp, again.team_b[i].preset[1]);
    }
    // Exactly the price was held, so 5000 - 5000 leaves 0, both in the save and in memory.
    EXPECT_EQ(StoredGold(), 0);
    EXPECT_EQ(user->GetPlayerInfo().gold, 0);
}

TEST_F(AdventureEndRequests, RestartWhoseBattleCannotBeBuiltKeepsTheGold)
{
    ExpectSuccess<Msg::SelectAdventureStageAns>(Enter(kRegion, kStage));
    // Step 0 is a battle step; marking it applied leaves no battle to fight.
    Exec("update user_adventure_stage_info set last_clear_step = 0" + Key() +
         " and region_id = 0 and "
         "adventure_stage_info_id = 0");
    // 6000 is more than the price of 5000, so the refusal cannot come from a lack of gold and must
    // come from the battle.
    SetGold(6000);
    std::uint8_t result = 0;
    cStdPacket reply = Exchange(Restart(1), result);
    EXPECT_EQ(result, kReplyFailure);
    // A failure reply carries only its code after the result byte, with no head before it.
    std::uint32_t code = 0;
    reply.ReadU32(code);
    EXPECT_EQ(code, eBRPE_PROCESS_ERROR);
    EXPECT_EQ(reply.Remaining(), 0u);
    EXPECT_EQ(StoredGold(), 6000);
    EXPECT_EQ(user->GetPlayerInfo().gold, 6000);

    // Flag 0 ends the run for free.
    reply = Exchange(Restart(0), result);
    ASSERT_EQ(result, kReplySuccess);
    Msg::RestartAdventureStageHead head;
    ASSERT_TRUE(head.Read(reply));
    // With flag 0 the reply ends at the head: no battle result and no block follow.
    EXPECT_EQ(reply.Remaining(), 0u);
    EXPECT_EQ(head, (Msg::RestartAdventureStageHead{kRegion, kStage, 0, 0}));
    EXPECT_EQ(StageRow(kRegion, kStage, "is_in_progress"), "0");
    EXPECT_EQ(StoredGold(), 6000);
}

} // namespace
} // namespace Lumra
