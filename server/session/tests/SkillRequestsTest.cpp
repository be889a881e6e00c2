/*
 * Tests skills cast outside battle by a dragon or by the assistant. SetUp writes four skills into
 * the test's copy of the game database, loads the game data again and teaches them to both
 * casters, and that order matters because the rows must exist before the reload. A test then sets
 * hit points, mana and health, sends a request made by Cast, and compares the list of changed
 * characters in the answer with the stored rows and the record in memory. Refused casts must leave
 * the dumped tables as they were.
 */
#include "framework/GameDatabases.h"
#include "gamedata/messages/ItemUseMessages.h"
#include "server/db/DBAccess.h"
#include "server/testkit/RequestTestKit.h"

#include <sqlite3.h>

#include <string>
#include <vector>

namespace Lumra {
namespace {

// The content has no skill usable outside battle yet: the copy of the game
// data gets one of each kind, after the shipped ones.
constexpr std::uint32_t kHeal = 21;      // single, 10 mp, +30 hp
// The ids, costs and hit points of these four must match the rows inserted in SetUp.
constexpr std::uint32_t kRevive = 22;    // single, 12 mp, +20 hp
constexpr std::uint32_t kHealAll = 23;   // all, 15 mp, +25 hp
// The highest of the added ids, which SetUp uses to check that the reloaded skill table reaches
// this far.
constexpr std::uint32_t kReviveAll = 24; // all, 5 mp, +5 hp
constexpr std::uint32_t kBite = 0;       // a battle skill of dragon 0
// The two kinds serve for the caster and the target of a request, and for the entries of the
// answer.
constexpr std::uint8_t kSkillDragon = 0;
constexpr std::uint8_t kAssistant = 1;

class SkillRequests : public TestKit::cRequestTest {
protected:
    SkillRequests() : cRequestTest(u"Ember", 0) {}

    void SetUp() override
    {
        // Must come first: the directory and the character used below belong to the base fixture.
        cRequestTest::SetUp();
        // The game keeps its lock on the game database: it lets go first.
        ASSERT_TRUE(DB::LetGoOfStaticDatabases()) << GetGameDB()->LastError();
        sqlite3* db = nullptr;
        const std::string path = (m_dir.Path() / "DB" / "brisale.db").string();
        ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
        // The third and fourth values are the mana cost and the hit points given, as in the
        // constants above. The seventh is 1 for a single target and 0 for all.
        const char* rows = "insert into skill_info_of_skill_db values "
                           "(21,2048,10,30,0,1,1,0,'',12000,12100,0),(22,256,12,20,0,1,1,0,'',12000,12100,0),"
                           "(23,4096,15,25,0,1,0,0,'',12000,12100,0),(24,512,5,5,0,1,0,0,'',12000,12100,0);";
        // The result is checked after the close, because a failing ASSERT returns at once and
        // would leave the database open.
        const int rc = sqlite3_exec(db, rows, nullptr, nullptr, nullptr);
        sqlite3_close(db);
        ASSERT_EQ(rc, SQLITE_OK);
        // Loads the tables again, so that the added rows become known to the running game.
        ASSERT_TRUE(cSingleTone<cGameManager>::GetInstance()->Init());
        // Id 24 needs a table of at least 25 entries.
        ASSERT_GT(cSingleTone<cGameManager>::GetInstance()->Skills().size(), kReviveAll);
        // Dragon 0 and the assistant know all four.
        std::vector<DragonSkill> skills;
        DragonInfo d;
        ASSERT_TRUE(user->GetDragonInfo(0, d));
        // Starts from the skills the dragon already has, because the whole list is written back
        // and the battle skill must stay in it.
        skills = d.skills;
        for (const std::uint32_t id : {kHeal, kRevive, kHealAll, kReviveAll}) {
            DragonSkill s;
            s.skill_id = id;
            s.is_learn = 1;
            skills.push_back(s);
        }
        ASSERT_TRUE(user->SetDragonSkill(0, skills));
        AssistantInfo a = user->GetAssistantInfo();
        // Takes the last four entries, which are the ones just added, and replaces the assistant's
        // own list with them.
        a.skills = {skills.end() - 4, skills.end()};
        user->SetAssistantRecord(a);
    }

    // Sets the row and the record in memory to the same values, so that a later difference comes
    // from the cast. The update has no condition and touches each row of the table.
    void Assistant(std::int32_t hp, std::int32_t mp, std::uint32_t health)
    {
        Exec("update assistant_info set current_hp = " + std::to_string(hp) + ", current_mp = " + std::to_string(mp) +
             ", health = " + std::to_string(health) + ";");
        AssistantInfo a = user->GetAssistantInfo();
        a.status.current_hp = hp;
        a.status.current_mp = mp;
        a.health = health;
        user->SetAssistantRecord(a);
    }

    // Covers the two tables that hold casters and targets, as text that can be compared before and
    // after.
    std::string Rows() { return Dump({"dragon_info", "assistant_info"}); }

    // The caster id is fixed at 0, and a test that needs another one sets it afterwards. A cast on
    // all passes single as false and leaves the target at 0.
    static Msg::UsingSkillReq Cast(std::uint8_t casterKind, std::uint32_t skill, std::uint8_t targetKind = 0,
                                   std::uint32_t target = 0, bool single = true)
    {
        return {casterKind, 0, skill, targetKind, target, single};
    }
};

TEST_F(SkillRequests, SingleHealOnItselfPaysAndHeals)
{
    SetDragonCondition(20, 10, 0, 1); // mana exactly the cost
    Msg::UsingSkillAns cast;
    ASSERT_TRUE(Answer(Request(Cast(kSkillDragon, kHeal, kSkillDragon, 0)), cast));
    // Caster and target are the same dragon, so one entry carries both effects: 20 + 30 = 50 hit
    // points and 10 - 10 = 0 mana.
    ASSERT_EQ(cast.changed.size(), 1u);
    EXPECT_EQ(cast.changed[0].kind, kSkillDragon);
    EXPECT_EQ(cast.changed[0].id, 0u);
    EXPECT_EQ(cast.changed[0].status.current_hp, 50);
    EXPECT_EQ(cast.changed[0].status.current_mp, 0);
    EXPECT_EQ(Scalar("select current_hp || ',' || current_mp from dragon_info where id = 0"), "50,0");
    // Memory is checked too, since the answer and the row could agree while the held record is
    // stale.
    DragonStatus held;
    ASSERT_TRUE(user->GetDragonStatus(0, held));
    EXPECT_EQ(held, cast.changed[0].status);
}

TEST_F(SkillRequests, AssistantRevivesADragonThatIsNotWaiting)
{
    // No hit points, health 0x10 and not waiting: the dragon is knocked out. Not waiting bars it
    // from casting, but not from being the target of a revive.
    SetDragonCondition(0, 33, 0x10, 0);
    Assistant(120, 40, 0);
    Msg::UsingSkillAns cast;
    ASSERT_TRUE(Answer(Request(Cast(kAssistant, kRevive, kSkillDragon, 0)), cast));
    // The caster comes first with its cost paid, 40 - 12 = 28 mana, then the dragon with its
    // health cleared and 20 hit points.
    ASSERT_EQ(cast.changed.size(), 2u);
    EXPECT_EQ(cast.changed[0].kind, kAssistant);
    EXPECT_EQ(cast.changed[0].status.current_mp, 28);
    EXPECT_EQ(cast.changed[1].kind, kSkillDragon);
    EXPECT_EQ(cast.changed[1].health, 0u);
    EXPECT_EQ(cast.changed[1].status.current_hp, 20);
    EXPECT_EQ(Scalar("select current_hp || ',' || health from dragon_info where id = 0"), "20,0");
    EXPECT_EQ(Number("select current_mp from assistant_info"), 28);
    EXPECT_EQ(user->GetAssistantInfo().status.current_mp, 28);
}

TEST_F(SkillRequests, AllTargetSkills)
{
    SetDragonCondition(30, 33, 0, 1);
    Assistant(100, 40, 0);
    Msg::UsingSkillAns cast;
    // The assistant is healed by its own cast: 100 + 25 stops at its full 120, and the mana falls
    // to 40 - 15 = 25. The dragon gets 30 + 25 = 55.
    ASSERT_TRUE(Answer(Request(Cast(kAssistant, kHealAll, 0, 0, false)), cast));
    ASSERT_EQ(cast.changed.size(), 2u);
    EXPECT_EQ(cast.changed[0].status.current_hp, 120);
    EXPECT_EQ(cast.changed[0].status.current_mp, 25);
    EXPECT_EQ(cast.changed[1].status.current_hp, 55);

    // Everyone full: nothing to do, nothing paid.
    SetDragonCondition(65, 33, 0, 1);
    // The dragon's 33 mana covers either cost, 15 or 5, so the refusals below come from the lack
    // of anyone to heal or revive.
    const std::string rows = Rows();
    EXPECT_EQ(Refusal(Request(Cast(kSkillDragon, kHealAll, 0, 0, false))), eBRPE_NOTHING_TO_DO);
    EXPECT_EQ(Refusal(Request(Cast(kSkillDragon, kReviveAll, 0, 0, false))), eBRPE_NOTHING_TO_DO);
    EXPECT_EQ(Rows(), rows);
}

TEST_F(SkillRequests, RefusedCastsChangeNothing)
{
    // A hurt, waiting dragon with enough mana could cast the heal on itself, so each case below
    // fails for its own reason.
    SetDragonCondition(20, 33, 0, 1);
    struct Case {
        const char* what;
        Msg::UsingSkillReq request;
        std::uint32_t code;
    };
    Msg::UsingSkillReq otherDragon = Cast(kSkillDragon, kHeal, kSkillDragon, 0);
    otherDragon.caster_id = 9;
    Msg::UsingSkillReq otherAssistant = Cast(kAssistant, kHeal, kSkillDragon, 0);
    otherAssistant.caster_id = 3;
    // A cast that is not allowed gives the invalid value code. One that is allowed but would have
    // no effect gives the nothing to do code.
    const Case cases[] = {
        {"skill beyond the table", Cast(kSkillDragon, 500, kSkillDragon, 0), eBRPE_INVALID_VALUE},
        {"caster not the character's dragon", otherDragon, eBRPE_INVALID_VALUE},
        {"caster not the character's assistant", otherAssistant, eBRPE_INVALID_VALUE},
        {"target not the character's dragon", Cast(kSkillDragon, kHeal, kSkillDragon, 9), eBRPE_INVALID_VALUE},
        {"skill the dragon lacks", Cast(kSkillDragon, 5, 0, 0, false), eBRPE_INVALID_VALUE},
        {"battle skill", Cast(kSkillDragon, kBite, kSkillDragon, 0), eBRPE_INVALID_VALUE},
        {"revive on a standing dragon", Cast(kSkillDragon, kRevive, kSkillDragon, 0), eBRPE_NOTHING_TO_DO},
        {"heal on the assistant at full hit points", Cast(kSkillDragon, kHeal, kAssistant, 0), eBRPE_NOTHING_TO_DO},
    };
    ExpectRefusedUnchanged(cases, [this] { return Rows(); });
    // One below the cost of 10. The first test casts with exactly 10, so together they fix the
    // limit.
    SetDragonCondition(20, 9, 0, 1);
    EXPECT_EQ(Refusal(Request(Cast(kSkillDragon, kHeal, kSkillDragon, 0))), eBRPE_INVALID_VALUE); // mana below the cost
    // Mana is sufficient again, which leaves the waiting state as the reason for the refusal.
    SetDragonCondition(20, 33, 0, 0);
    EXPECT_EQ(Refusal(Request(Cast(kSkillDragon, kHeal, kSkillDragon, 0))), eBRPE_INVALID_VALUE); // caster not waiting
    // The assistant casts here because the dragon is down, and has 40 mana for a cost of 10, so
    // the state of the target decides.
    Assistant(120, 40, 0);
    SetDragonCondition(0, 33, 0x10, 0);
    EXPECT_EQ(Refusal(Request(Cast(kAssistant, kHeal, kSkillDragon, 0))),
              eBRPE_INVALID_VALUE); // heal on a knocked-out one
    // A single-target skill without its target fields.
    cStdPacket shortBody(Msg::UsingSkillReq::kId);
    // These 9 bytes end after the skill id.
    shortBody.WriteU8(kAssistant).WriteU32(0).WriteU32(kHeal);
    EXPECT_EQ(Refusal(shortBody), eBRPE_INVALID_VALUE);
}

} // namespace
} // namespace Lumra
