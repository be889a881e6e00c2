/*
 * Sends battle requests to the server and holds each decoded reply against two other sources: the
 * rows in the database and the character in memory. The random source is seeded right before a
 * hunt, so the same seed starts the same run of draws. Other tests make the commit fail, send
 * requests that must be refused, vary the region, and gather the skills shown over many hunts.
 * Hunts leave their mark on the dragons, so the loops over many hunts heal the deck before each
 * one.
 */
#include "framework/GameRandom.h"
#include "framework/SingleTone.h"
#include "framework/StdPacket.h"
#include "gamedata/BattleRecords.h"
#include "gamedata/GameManager.h"
#include "gamedata/ReplyCodes.h"
#include "gamedata/messages/BattleMessages.h"
#include "gamedata/messages/DeckMessages.h"
#include "server/db/DBAccounts.h"
#include "server/db/DBHabitats.h"
#include "server/testkit/DeckAttack.h"
#include "server/testkit/EmberFixture.h"
#include "server/user/BattleCommand.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace Lumra {
namespace {

class BattleRequests : public TestKit::cEmberTest {
protected:
    // The base set-up comes first because it prepares the directory behind m_dir, into which the
    // stage files are then copied. Called without options, std::filesystem::copy takes the files
    // directly inside Stages but not its subdirectories, and it throws if a target file already
    // exists.
    void SetUp() override
    {
        cEmberTest::SetUp();
        std::filesystem::copy(std::filesystem::path(WYRM_GAME_DIR) / "Stages", m_dir.Path() / "Stages");
    }

    // The third value of the request stays 0 for a hunt; the stage battle in RefusalsChangeNothing
    // fills it with a stage instead. Passing another kind lets a test send one the server does not
    // know.
    static cStdPacket Hunt(std::uint32_t region, std::uint32_t kind = Msg::kBattleHunt)
    {
        return Request(Msg::GetBattleCmdReq{region, kind, 0});
    }

    // The whole reply decoded, nothing left over.
    Msg::BattleBlock Battle(const cStdPacket& request) { return ExpectSuccess<Msg::BattleBlock>(request); }

    // The text brings its own " where", so it goes straight after a table name, and a further
    // condition has to be added behind it with "and".
    std::string Key() const
    {
        return " where user_id = " + std::to_string(account) + " and pc_server_num = 0 and pc_char_slot_num = 0";
    }

    // Reads the row from the database, not the copy in memory, so a test can hold one against the
    // other. EXPECT is used because the ASSERT macros return without a value and cannot stand in a
    // function that returns one.
    PlayerInfo Stored()
    {
        PlayerInfo p;
        EXPECT_TRUE(DB::GetPCInfo(account, 0, 0, p));
        return p;
    }

    std::vector<DragonInfo> StoredDragons()
    {
        std::vector<DragonInfo> out;
        EXPECT_TRUE(DB::GetDragonInfo(account, 0, 0, out, true, 0));
        return out;
    }
};

// Each round takes its own starting gold and experience, so the commands of one hunt are weighed
// against the change made by that hunt alone. The final counts then cover the three rounds
// together.
TEST_F(BattleRequests, SeededHuntPaysWhatTheReplyShowsAndStoresEveryUnit)
{
    TestKit::TeachDeckAttack(*user);
    const PlayerInfo before = Stored();
    const long long exp0 = std::stoll(Scalar("select total_exp from assistant_info" + Key()));
    const long long battles0 = Count("battle_info" + Key());
    std::int64_t goldSeen = 0;
    for (std::uint32_t seed : {1u, 7u, 12345u}) {
        SCOPED_TRACE(seed);
        SeedGameRandom(seed);
        const PlayerInfo start = Stored();
        const long long expStart = std::stoll(Scalar("select total_exp from assistant_info" + Key()));
        const Msg::BattleBlock b = Battle(Hunt(0));

        ASSERT_FALSE(b.team_a.empty());
        ASSERT_GE(b.team_b.size(), 1u);
        ASSERT_LE(b.team_b.size(), 2u);
        ASSERT_LE(b.commands.size(), 192u);
        std::int64_t gold = 0;
        std::uint32_t exp = 0;
        std::size_t ends = 0;
        // For gold and experience commands the target field carries the amount. Two gold commands
        // with targets 30 and 20 give a sum of 50, and the stored gold must then be exactly 50
        // above its value at the start of the round.
        for (const Msg::BattleCommandFields& c : b.commands) {
            gold += c.kind == kBattleCmdGold ? c.target : 0;
            exp += c.kind == kBattleCmdExp ? c.target : 0;
            ends += c.kind == kBattleCmdEnd ? 1 : 0;
        }
        EXPECT_EQ(ends, 1u);
        goldSeen += gold;
        const PlayerInfo after = Stored();
        EXPECT_EQ(after.gold, start.gold + gold);
        // The gold in the reply is the new total, not the amount won, so it is compared with the
        // stored total and not with the sum of the commands.
        EXPECT_EQ(static_cast<std::int32_t>(b.gold), after.gold);
        EXPECT_EQ(b.inventory, after.inventory);
        EXPECT_EQ(b.inventory, user->GetPlayerInfo().inventory);
        EXPECT_EQ(b.cash, static_cast<std::uint32_t>(user->GetUserInfo().cash));
        EXPECT_EQ(b.restart, 0);
        ASSERT_EQ(b.has_assistant, 1);
        EXPECT_EQ(b.assistant.status, user->GetAssistantStatus());
        EXPECT_EQ(std::stoll(Scalar("select total_exp from assistant_info" + Key())), expStart + exp);

        const std::vector<DragonInfo> dragons = StoredDragons();
        // units_a runs parallel to team_a and is read with the same index below, so the sizes must
        // match before the loop starts.
        ASSERT_EQ(b.units_a.size(), b.team_a.size());
        for (std::size_t i = 0; i < b.team_a.size(); ++i) {
            const Msg::BattleUnitRecord& u = b.units_a[i];
            EXPECT_EQ(b.team_a[i].flags, kBattleOwnDragon);
            EXPECT_EQ(b.team_a[i].user_id, account);
            EXPECT_EQ(u.id, b.team_a[i].id);
            // Stays null when no stored dragon has the unit's id; the ASSERT after the search
            // stops the test before the pointer is used.
            const DragonInfo* stored = nullptr;
            for (const DragonInfo& d : dragons) {
                stored = d.id == u.id ? &d : stored;
            }
            ASSERT_NE(stored, nullptr);
            EXPECT_EQ(u.status, stored->status);
            EXPECT_EQ(u.health, stored->health);
            EXPECT_EQ(u.wait_state, stored->is_wait_state);
            // A dragon that ends the hunt without hit points must be stored out of the wait state
            // and with bit 0x10 of its health set. Dragons still standing are not held to either
            // rule.
            if (u.status.current_hp <= 0) {
                EXPECT_EQ(stored->is_wait_state, 0);
                EXPECT_EQ(stored->health & 0x10u, 0x10u);
            }
        }
        for (std::size_t i = 0; i < b.team_b.size(); ++i) {
            EXPECT_EQ(b.team_b[i].flags, kBattleMonster);
            EXPECT_EQ(b.team_b[i].position, i);
            EXPECT_EQ(b.units_b[i].flags, kBattleMonster);
        }
    }
    EXPECT_GT(goldSeen, 0) << "no seed won a reward: the comparison above proves nothing";
    EXPECT_EQ(Count("battle_info" + Key()), battles0 + 3);
    // At least, not more than: the gold check above proves that some seed paid, but nothing here
    // demands that one of them gave experience.
    EXPECT_GE(std::stoll(Scalar("select total_exp from assistant_info" + Key())), exp0);
    (void)before;
}

// A hunt whose commit fails: the save keeps nothing of it, and neither does
// the character in memory (gold, bag, assistant). The same hunts that stand
// do pay, so there was something to take back.
TEST_F(BattleRequests, AHuntWhoseCommitFailsLeavesMemoryAsTheSaveHasIt)
{
    TestKit::TeachDeckAttack(*user);
    const PlayerInfo before = user->GetPlayerInfo();
    const AssistantInfo assistant = user->GetAssistantInfo();
    const std::vector<std::uint32_t> seeds = {1u, 7u, 12345u};
    // A deferred key checked only at COMMIT makes the COMMIT itself fail.
    Exec("pragma foreign_keys = on;");
    // The parent table stays empty, so the 1 inserted by the trigger never finds its parent. Being
    // deferred, the key lets the insert into battle_info pass and raises the error only when the
    // hunt's transaction commits.
    Exec("create table guard_parent(id integer primary key);");
    Exec("create table guard_child(ref integer references guard_parent(id) deferrable initially deferred);");
    Exec("create trigger refuse after insert on battle_info begin insert into guard_child values(1); end;");
    for (std::uint32_t seed : seeds) {
        SCOPED_TRACE(seed);
        SeedGameRandom(seed);
        EXPECT_EQ(Refusal(Hunt(0)), static_cast<std::uint32_t>(eBRPE_PROCESS_ERROR));
        EXPECT_TRUE(user->GetPlayerInfo() == before);
        EXPECT_EQ(Stored().gold, before.gold);
        EXPECT_TRUE(user->GetAssistantInfo() == assistant);
    }
    // The trigger has to go first: left in place it would write to a dropped table on the next
    // battle_info insert. The child goes before the parent it refers to, and then the hunts below
    // can commit.
    Exec("drop trigger refuse;");
    Exec("drop table guard_child;");
    Exec("drop table guard_parent;");
    Exec("pragma foreign_keys = off;");

    std::int64_t paid = 0;
    for (std::uint32_t seed : seeds) {
        SeedGameRandom(seed);
        for (const Msg::BattleCommandFields& c : Battle(Hunt(0)).commands) {
            // Counts the reward commands, not their amounts. One is enough to show that these
            // seeds had something to lose when the commit failed.
            paid += c.kind == kBattleCmdGold || c.kind == kBattleCmdItem || c.kind == kBattleCmdExp ? 1 : 0;
        }
    }
    EXPECT_GT(paid, 0);
}

TEST_F(BattleRequests, MonsterCountFollowsTheRegion)
{
    struct Row {
        std::uint32_t region;
        std::size_t low;
        std::size_t high;
    };
    // Each row gives a region and the fewest and most monsters it may field: region 0 has one or
    // two, region 3 exactly four. Six seeds a region make 24 hunts.
    for (const Row& row : {Row{0, 1, 2}, Row{1, 2, 3}, Row{2, 3, 4}, Row{3, 4, 4}}) {
        for (std::uint32_t seed = 1; seed <= 6; ++seed) {
            SCOPED_TRACE(row.region);
            SeedGameRandom(seed * 31);
            // Dragons that went down are healed so every hunt has a fighter.
            ASSERT_TRUE(user->SetCureForDeckPets());
            const Msg::BattleBlock b = Battle(Hunt(row.region));
            EXPECT_GE(b.team_b.size(), row.low);
            EXPECT_LE(b.team_b.size(), row.high);
        }
    }
}

TEST_F(BattleRequests, RefusalsChangeNothing)
{
    const PlayerInfo before = Stored();
    const long long battles = Count("battle_info" + Key());
    struct Row {
        const char* what;
        cStdPacket request;
        std::uint32_t code;
    };
    cStdPacket empty(Msg::GetBattleCmdReq::kId);
    cStdPacket stageFive(Msg::GetBattleCmdReq::kId);
    Msg::GetBattleCmdReq{0, Msg::kBattleStage, 5}.Write(stageFive);
    // 0x10000 cut to 16 bits would be 0, a region that exists, so the range must be checked on the
    // full value. Malformed or unknown values give eBRPE_INVALID_VALUE; the well-formed request
    // for a closed stage gives eBRPE_PROCESS_ERROR.
    std::vector<Row> rows = {
        {"unknown region", Hunt(99), eBRPE_INVALID_VALUE},
        {"region beyond 16 bits", Hunt(0x10000), eBRPE_INVALID_VALUE},
        {"unknown kind", Hunt(0, 3), eBRPE_INVALID_VALUE},
        {"empty body", empty, eBRPE_INVALID_VALUE},
        {"stage battle of a stage not opened", stageFive, eBRPE_PROCESS_ERROR},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        ExpectFailure(row.request, row.code);
    }
    EXPECT_EQ(Count("battle_info" + Key()), battles);
    EXPECT_EQ(Stored(), before);
    EXPECT_EQ(user->GetPlayerInfo().gold, before.gold);
}

TEST_F(BattleRequests, HuntWithAnEmptyDeckIsRefused)
{
    // Deck 1 holds no dragon.
    cStdPacket select(Msg::SelDeckIDReq::kId);
    Msg::SelDeckIDReq{1}.Write(select);
    std::uint8_t result = 0;
    Exchange(select, result);
    // The deck change itself must succeed; otherwise the hunt would run with the old deck and the
    // refusal below would not be about the empty one.
    ASSERT_EQ(result, kReplySuccess);
    const long long battles = Count("battle_info" + Key());
    ExpectFailure(Hunt(0), eBRPE_INVALID_VALUE);
    EXPECT_EQ(Count("battle_info" + Key()), battles);
}

// Past the opening battle event (whose scripted battles use no skill) every
// skill a party dragon can use in battle is used over a run of seeded hunts,
// each shown by the command that names it.
TEST_F(BattleRequests, EverySkillAPartyDragonCanUseIsUsedOverSeededHunts)
{
    // A command that shows a skill used, and the skill.
    auto skillUsed = [](const Msg::BattleCommandFields& c) {
        switch (c.kind) {
        case kBattleCmdSkill:
        case kBattleCmdHeal:
        case kBattleCmdRevive:
        case kBattleCmdDrain:
        case kBattleCmdCure:
        case kBattleCmdTargetEffect:
        case kBattleCmdReflected:
            return true;
        // The target packs two values: the skill in the upper 16 bits and the effect in the lower
        // 16. With 0x00050002 skill 5 starts effect 2, while 0x00050000 has a lower half of 0 and
        // is not counted as a use.
        case kBattleCmdSelfEffect:
            return (c.target & 0xFFFF) != 0; // 0: an effect ending
        default:
            return false;
        }
    };
    ASSERT_TRUE(user->IsEventBattle());
    for (std::uint32_t seed = 1; seed <= 5; ++seed) {
        SeedGameRandom(seed);
        ASSERT_TRUE(user->SetCureForDeckPets());
        for (const Msg::BattleCommandFields& c : Battle(Hunt(0)).commands) {
            EXPECT_FALSE(skillUsed(c)) << "the opening battle used skill " << (c.target >> 16);
        }
    }
    // Only the database row is deleted here. The character in memory still has the event until
    // LoadCharacter reads it again, which is why the load and the IsEventBattle check follow.
    Exec("delete from user_current_event where event_id = " + std::to_string(cBrisaleUser::kBattleEventId));
    ASSERT_NO_FATAL_FAILURE(LoadCharacter(0));
    ASSERT_FALSE(user->IsEventBattle());

    // Kinds a unit never picks: the basic attack and the passives.
    constexpr std::uint32_t kNeverPicked = 0x2000 | 0x1 | 0x80 | 0x7C000;
    std::vector<DeckSlot> deck;
    ASSERT_TRUE(user->CheckBattlePetsInDeck(static_cast<std::int16_t>(user->GetPlayerInfo().sel_deck_id), deck));
    const SkillTable& skills = cSingleTone<cGameManager>::GetInstance()->Skills();
    std::set<std::uint32_t> held;
    for (const DeckSlot& slot : deck) {
        const DragonInfo* dragon = user->FindDragonInfo(slot.pet_id);
        ASSERT_NE(dragon, nullptr);
        for (const DragonSkill& s : dragon->skills) {
            // The id is checked against the table size before it is used as an index; an id beyond
            // the table gives null and the skill is passed over.
            const SkillInfo* info = s.skill_id < skills.size() ? &skills[s.skill_id] : nullptr;
            // The mask adds up to 0x7E081. A learned skill of type 0x1 shares a bit with it and is
            // left out; one of type 0x2 shares none and must turn up in the hunts below.
            if (s.is_learn != 0 && info != nullptr && (info->type & kNeverPicked) == 0) {
                held.insert(s.skill_id);
            }
        }
    }
    ASSERT_FALSE(held.empty()) << "the first deck holds no skill to use";

    std::set<std::uint32_t> used;
    for (std::uint32_t seed = 1; seed <= 30; ++seed) {
        SeedGameRandom(seed);
        ASSERT_TRUE(user->SetCureForDeckPets());
        for (const Msg::BattleCommandFields& c : Battle(Hunt(0)).commands) {
            // Commands of the monsters are left out, since a monster using the same skill would
            // hide that no party dragon did.
            if ((c.actor & kActorTeamA) != 0 && skillUsed(c)) {
                used.insert(c.target >> 16);
            }
        }
    }
    for (const std::uint32_t skill : held) {
        EXPECT_TRUE(used.count(skill) != 0) << "skill " << skill << " was never used";
    }
}

} // namespace
} // namespace Lumra
