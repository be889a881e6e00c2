/*
 * Checks which adventure stages a character is offered, how much time each has left and how many
 * count towards progress. The fixture sets the process time zone and the SQL clock before each
 * test and puts both back afterwards, because windows are matched by the UTC date while the time
 * left runs to a local deadline. A test normally fills its own stage table with UseStages and then
 * reads it back through Listed, Ready or the DB calls; the last test reads the content's tables
 * instead.
 */
#include "server/testkit/UserDbFixture.h"

#include "server/db/DBAdventure.h"
#include "server/db/DBClock.h"
#include "server/db/DBAdventureList.h"

#include <cstdlib>
#include <ctime>
#include <map>

namespace Lumra {

namespace {

// 2024-03-31 20:00:00 UTC, a Sunday in week 13 of March; in the test's local
// zone (UTC+9) already Monday 2024-04-01 05:00:00.
constexpr std::int64_t kSundayEveningUtc = 1711915200;
// 2024-06-15 12:00:00 UTC, a Saturday; 21:00 local.
constexpr std::int64_t kSaturdayNoonUtc = 1718452800;
// Time left reported when the real value does not fit in 32 bits. From local 2024-04-01 05:00 to
// 2024-07-01 00:00 is 7844400 s, so 7844400000 ms, while the type ends at 4294967295.
constexpr std::uint32_t kNoEnd = 0xFFFFFFFFu;

class AdventureStageList : public TestKit::cUserDbTest {
protected:
    void SetUp() override
    {
        const char* tz = std::getenv("TZ");
        if (tz != nullptr) {
            // Copied into a string, since the pointer from getenv may no longer be valid after the
            // setenv below. An unset TZ leaves m_oldTz without a value, and TearDown then removes
            // the variable.
            m_oldTz = tz;
        }
        // POSIX offsets count westwards, so "UTC-9" means nine hours ahead of UTC.
        setenv("TZ", "UTC-9", 1);
        tzset();
        TestKit::cUserDbTest::SetUp();
        DB::SetSqlNow(kSundayEveningUtc);
    }
    void TearDown() override
    {
        DB::SetSqlNow(std::nullopt);
        TestKit::cUserDbTest::TearDown();
        if (m_oldTz) {
            setenv("TZ", m_oldTz->c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        // The environment belongs to the whole process; without this the C library could keep the
        // test's zone for later tests.
        tzset();
    }

    // Stages of region 7 with their windows, shadowing the content's table,
    // all opened for character 1.
    void UseStages(const std::string& rows)
    {
        // SQLite resolves an unqualified table name in the temp schema first, which is what makes
        // this table hide the content's. It is created without "if not exists", so call this once
        // per test.
        Exec("create temp table adventure_stage_info (region_id INTEGER, id INTEGER, script_name TEXT,"
             " fall_back_time TEXT, dayofweek INTEGER, month INTEGER, week INTEGER);");
        Exec("insert into temp.adventure_stage_info values " + rows + ";");
        // Opens every row just inserted, in the idle state: enabled, never cleared, both steps at
        // -1, no friend.
        Exec("insert into user_adventure_stage_info (user_id, pc_server_num, pc_char_slot_num, region_id,"
             " adventure_stage_info_id, enable_stage, clear_count, step, last_clear_step, join_a_friend)"
             " select 1, 0, 0, region_id, id, 1, 0, -1, -1, 0 from temp.adventure_stage_info;");
    }

    // Listed stage id -> remaining milliseconds.
    std::map<std::uint16_t, std::uint32_t> Listed(std::uint16_t region = 7)
    {
        std::vector<AdventureStageEntry> entries;
        std::vector<std::u16string> scripts;
        EXPECT_TRUE(DB::GetAdventureStageInfoAll(1, 0, 0, region, entries, scripts));
        EXPECT_EQ(entries.size(), scripts.size());
        // Keyed by stage id, so comparisons do not depend on the order of the entries.
        std::map<std::uint16_t, std::uint32_t> listed;
        for (const AdventureStageEntry& e : entries) {
            listed[e.stage_id] = e.remaining_ms;
        }
        return listed;
    }

    bool Ready(std::uint16_t stage)
    {
        bool ready = false;
        EXPECT_TRUE(DB::IsReadyToAdventureStage(7, stage, ready));
        return ready;
    }

    std::optional<std::string> m_oldTz;
};

} // namespace

// Listing and readiness differ on purpose in this table. Stage 1, 30 s past its end, is no longer
// listed but still ready. Stage 10 is also ready, as its Sunday fits, yet its wrong month keeps it
// off the list.
TEST_F(AdventureStageList, WindowsDecideListingReadinessAndTimeLeft)
{
    UseStages("(7,0,'s0',NULL,NULL,NULL,NULL),"
              "(7,1,'s1','2024-04-01 04:59:30',NULL,NULL,NULL)," // 30 s past: in its grace minute
              "(7,2,'s2','2024-04-01 04:58:00',NULL,NULL,NULL)," // 2 min past
              "(7,3,'s3','2024-04-01 06:00:00',NULL,NULL,NULL),"
              "(7,4,'s4','2024-07-01 00:00:00',NULL,NULL,NULL)," // beyond what 32-bit ms hold
              "(7,5,'s5',NULL,1,NULL,NULL),"                     // Sunday by the UTC date
              "(7,6,'s6',NULL,2,NULL,NULL),"                     // Monday: only the local date
              "(7,7,'s7',NULL,NULL,3,NULL),"                     // March by the UTC date
              "(7,8,'s8',NULL,NULL,4,NULL),"
              "(7,9,'s9',NULL,NULL,NULL,14)," // week 13 + 1
              "(7,10,'s10',NULL,1,5,NULL)");  // Sunday, but not May

    // Time left is counted from local Monday 05:00:00. Stage 5 has 18:59:59 left, which is 68399
    // s; stage 9 has five days more, 432000 + 68399 = 500399 s. Stages 0 and 7 both show 0, the
    // first for having no window at all.
    const std::map<std::uint16_t, std::uint32_t> expected = {
        {0, 0},         {3, 3600000}, {4, kNoEnd}, {5, 68399000}, // to local 23:59:59 of Monday
        {7, 0},                                                   // the UTC month ended before local now
        {9, 500399000},                                           // to local Saturday 23:59:59
    };
    EXPECT_EQ(Listed(), expected);

    const std::pair<std::uint16_t, bool> readiness[] = {{0, true},  {1, true}, {2, false}, {3, true}, {5, true},
                                                        {6, false}, {7, true}, {8, false}, {9, true}, {10, true}};
    for (const auto& [stage, ready] : readiness) {
        EXPECT_EQ(Ready(stage), ready) << "stage " << stage;
    }
}

// Local time is Saturday 21:00, so the week window and the Saturday window (day 7, with Sunday as
// 1) both end in 2:59:59, or 10799 s.
TEST_F(AdventureStageList, WeekWindowEndsTheSameSaturday)
{
    DB::SetSqlNow(kSaturdayNoonUtc);
    UseStages("(7,0,'s0',NULL,NULL,NULL,25),(7,1,'s1',NULL,7,NULL,NULL)");
    const std::map<std::uint16_t, std::uint32_t> expected = {{0, 10799000}, {1, 10799000}};
    EXPECT_EQ(Listed(), expected);
}

TEST_F(AdventureStageList, OneEntryIgnoresWindowsAndKeepsWhatTheRowLacks)
{
    UseStages("(7,6,'Stages/s6.pest',NULL,2,NULL,NULL),(7,3,'s3',NULL,NULL,NULL,NULL)");
    // Values are all different, so a column read into the wrong field shows up. The negative hit
    // points check that the sign survives. The spelling frined_deck_index is the column's real
    // name.
    Exec("update user_adventure_stage_info set clear_count = 2, step = 1, last_clear_step = 0, join_a_friend = 1,"
         " friend_user_id = 9, friend_pc_server_num = 1, friend_pc_char_slot_num = 2, friend_dragon_id = 77,"
         " friend_current_hp = -4, friend_max_hp = 120, friend_current_mp = 3, friend_max_mp = 40,"
         " friend_striking_power = 11, friend_defensive_power = 12, friend_agility = 13, frined_deck_index = 5"
         " where adventure_stage_info_id = 6;");

    // Name and stamina cost are not in the row read here; presetting them shows that the call
    // fills the entry without clearing it first.
    AdventureStageEntry entry;
    entry.name = u"Kept";
    entry.stamina_cost = 4;
    std::u16string script;
    ASSERT_TRUE(DB::GetAdventureStageInfo(1, 0, 0, 7, 6, entry, script));
    EXPECT_EQ(script, u"Stages/s6.pest");
    AdventureStageEntry want;
    want.name = u"Kept";
    want.stamina_cost = 4;
    want.stage_id = 6;
    want.enabled = true;
    want.clear_count = 2;
    want.step = 1;
    want.last_clear_step = 0;
    // Stage 6 is a Monday stage and the UTC date is Sunday, so the list would leave it out. Read
    // singly it is still returned, with the time to the end of the local day.
    want.remaining_ms = 68399000;
    want.friend_joined = true;
    want.friend_user_id = 9;
    want.friend_server_num = 1;
    want.friend_slot_num = 2;
    want.friend_dragon_id = 77;
    want.friend_current_hp = -4;
    want.friend_max_hp = 120;
    want.friend_current_mp = 3;
    want.friend_max_mp = 40;
    want.friend_striking_power = 11;
    want.friend_defensive_power = 12;
    want.friend_agility = 13;
    want.friend_deck_index = 5;
    EXPECT_EQ(entry, want);

    // Without a friend the friend fields keep what they held.
    ASSERT_TRUE(DB::GetAdventureStageInfo(1, 0, 0, 7, 3, entry, script));
    EXPECT_EQ(entry.stage_id, 3);
    EXPECT_FALSE(entry.friend_joined);
    EXPECT_EQ(entry.friend_dragon_id, 77u);
    EXPECT_EQ(entry.friend_current_hp, -4);

    // False when the stage is unknown (9) and also when the character (user 2) has not opened it.
    EXPECT_FALSE(DB::GetAdventureStageInfo(1, 0, 0, 7, 9, entry, script));
    EXPECT_FALSE(DB::GetAdventureStageInfo(2, 0, 0, 7, 3, entry, script));
}

TEST_F(AdventureStageList, ProgressCountsLeaveOutSpecialRegions)
{
    // Regions 19999 and 20000 sit on both sides of the limit: the first still counts, the second
    // does not. That gives 3 stages in all. With only (7,1) left uncleared, 2 of them are cleared.
    UseStages("(7,0,'a',NULL,NULL,NULL,NULL),(7,1,'b',NULL,NULL,NULL,NULL),(19999,0,'c',NULL,NULL,NULL,NULL),"
              "(20000,0,'d',NULL,NULL,NULL,NULL)");
    Exec("update user_adventure_stage_info set clear_count = 1 where not (region_id = 7 and adventure_stage_info_id = "
         "1);");
    std::uint32_t all = 0;
    std::uint32_t cleared = 0;
    ASSERT_TRUE(DB::GetAdventrueCnt(all));
    ASSERT_TRUE(DB::GetAdventrueCnt(1, 0, 0, cleared));
    EXPECT_EQ(all, 3u);
    EXPECT_EQ(cleared, 2u);

    // Mostly preset to true, so the call has to overwrite them; a row with only NULL windows
    // yields four times false.
    bool fallBack = true, day = false, month = true, week = true;
    ASSERT_TRUE(DB::GetAdventureStageLimits(7, 0, fallBack, day, month, week));
    EXPECT_FALSE(fallBack || day || month || week);
    EXPECT_FALSE(DB::GetAdventureStageLimits(7, 5, fallBack, day, month, week));
    bool ready = true;
    EXPECT_FALSE(DB::IsReadyToAdventureStage(7, 5, ready));
    // For an unknown stage the call fails and also sets the flag to false, so a stale true does
    // not remain.
    EXPECT_FALSE(ready);
}

TEST_F(AdventureStageList, ContentStagesReadThroughTheServerTables)
{
    // Every shipped stage counts towards the adventure's progress, so none
    // may wait for a day of the week: the woods list all four on any day.
    DB::SetSqlNow(kSaturdayNoonUtc);
    for (std::uint16_t stage = 0; stage < 4; ++stage) {
        ASSERT_TRUE(DB::AddAdventureMode(1, 0, 0, 1, stage));
    }
    std::uint32_t all = 0;
    ASSERT_TRUE(DB::GetAdventrueCnt(all));
    // Counts the content's own stages, so the number has to follow when counted stages are added
    // or removed.
    EXPECT_EQ(all, 9u);
    EXPECT_EQ(Listed(1).size(), 4u);
    DB::SetSqlNow(kSundayEveningUtc);
    EXPECT_EQ(Listed(1).size(), 4u);
    bool ready = false;
    ASSERT_TRUE(DB::IsReadyToAdventureStage(1, 3, ready));
    EXPECT_TRUE(ready);
}

} // namespace Lumra
