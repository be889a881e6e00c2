/*
 * Checks a character's pet book and the daily attendance reward. The reward tests replace the
 * content's reward days with a small temporary table, pin the time SQL sees, and then ask
 * CheckCompOfEveryDay whether a claim is due, for which day of the cycle and how far into the game
 * day it is. A game day starts at 04:00. The pinned time and the time zone come from the base
 * fixture, which restores both afterwards.
 */
#include "PinnedTimeFixture.h"

#include "server/db/DBClock.h"
#include "server/db/DBPetBook.h"

#include <ctime>
#include <string>

namespace Lumra {
namespace {

// Local time is UTC here, so a local text pins "now" directly.
class PetBookTest : public TestKit::cPinnedTimeTest {
protected:
    // timegm reads the broken-down time as UTC, which equals local time only because the base
    // fixture sets TZ to UTC0.
    static void SetLocalNow(const char* local)
    {
        std::tm tm{};
        ASSERT_NE(strptime(local, "%Y-%m-%d %H:%M:%S", &tm), nullptr) << local;
        DB::SetSqlNow(timegm(&tm));
    }
    // Hides the AddCharacter of the base fixture. connect_hours holds the time of the last claim
    // and attendance the number that selects the day of the cycle.
    void AddCharacter(const std::string& connectHours, int attendance)
    {
        Exec("insert into pc_info(user_id, server_num, char_slot_num, char_name, connect_hours, attendance) "
             "values(1, 2, 0, 'Mira', '" +
             connectHours + "', " + std::to_string(attendance) + ");");
    }
    // Days of the cycle, shadowing the content's table.
    void UseRewardDays(const std::string& values)
    {
        // SQLite looks up an unqualified table name in temp first, so the code under test reads
        // these rows instead of the content's. Call it once per test, since a second create would
        // fail; empty text leaves a table without rows.
        Exec("create temp table comp_of_every_day(day INTEGER, info TEXT);");
        if (!values.empty()) {
            Exec("insert into temp.comp_of_every_day values " + values + ";");
        }
    }
};

TEST_F(PetBookTest, EachPetTypeIsRecordedOnce)
{
    ASSERT_TRUE(DB::AddPetBook(1, 2, 0, 3));
    // Adding a type again succeeds but stores nothing new, so the count below stays at 2.
    ASSERT_TRUE(DB::AddPetBook(1, 2, 0, 3));
    ASSERT_TRUE(DB::AddPetBook(1, 2, 0, 5));
    ASSERT_TRUE(DB::AddPetBook(1, 2, 1, 7)); // another character's book
    EXPECT_EQ(Count("user_pet_book where user_id = 1 and pc_char_slot_num = 0"), 2);

    bool found = false;
    ASSERT_TRUE(DB::CheckPetBook(1, 2, 0, 5, found));
    EXPECT_TRUE(found);
    ASSERT_TRUE(DB::CheckPetBook(1, 2, 0, 7, found));
    EXPECT_FALSE(found);

    std::vector<std::uint16_t> types{99};
    ASSERT_TRUE(DB::GetBookInfoReq(1, 2, 0, types));
    EXPECT_EQ(types, (std::vector<std::uint16_t>{3, 5}));
}

TEST_F(PetBookTest, RewardTextsBecomeGroupsOfThree)
{
    // Each group of three in the text goes into the reward with its first number last: '1,1001,2'
    // becomes {1001, 2, 1}. A trailing comma, an empty text and NULL add no reward, and the
    // left-over '0,7' of day 3 is dropped.
    UseRewardDays("(0, '1,1001,2,0,0,500'), (1, '1,1001,2,'), (2, ''), (3, '1,5,6,0,7'), (4, NULL)");
    struct sCase {
        std::uint8_t day;
        std::vector<CompOfEveryDayReward> rewards;
    };
    const sCase cases[] = {
        {0, {{1001, 2, 1}, {0, 500, 0}}},
        {1, {{1001, 2, 1}}},
        {2, {}},
        {3, {{5, 6, 1}}}, // a dangling part of a group gives nothing
        {4, {}},
    };
    for (const sCase& c : cases) {
        CompOfEveryDayInfo info;
        ASSERT_TRUE(DB::GetCompOfEveryDay(c.day, info)) << int(c.day);
        EXPECT_EQ(info.day, c.day);
        EXPECT_EQ(info.rewards, c.rewards) << int(c.day);
    }
    CompOfEveryDayInfo info;
    EXPECT_FALSE(DB::GetCompOfEveryDay(9, info));
    std::uint32_t count = 0;
    ASSERT_TRUE(DB::GetCompOfEveryDayCount(count));
    EXPECT_EQ(count, 5u);
}

TEST_F(PetBookTest, ContentWeekIsReadable)
{
    std::uint32_t count = 0;
    ASSERT_TRUE(DB::GetCompOfEveryDayCount(count));
    ASSERT_GT(count, 0u);
    // Uses the content's own table, whose days must run from 0 to count - 1 without a gap.
    for (std::uint32_t day = 0; day < count; ++day) {
        CompOfEveryDayInfo info;
        ASSERT_TRUE(DB::GetCompOfEveryDay(static_cast<std::uint8_t>(day), info)) << day;
        EXPECT_FALSE(info.rewards.empty()) << day;
    }
}

TEST_F(PetBookTest, ClaimIsDueFromFourOClockOfTheNextGameDay)
{
    struct sCase {
        const char* lastClaim;
        const char* now;
        bool claimable;
    };
    const sCase cases[] = {
        {"2024-05-01 23:00:00", "2024-05-02 03:59:59", false},
        {"2024-05-01 23:00:00", "2024-05-02 04:00:01", true},
        // 03:00 still belongs to the previous game day, yet the next claim
        // waits for 04:00 of the following calendar day.
        {"2024-05-02 03:00:00", "2024-05-02 04:30:00", false},
        {"2024-05-02 03:00:00", "2024-05-03 04:00:01", true},
        {"2024-05-01 10:00:00", "2024-05-01 22:00:00", false},
        {"2024-04-20 10:00:00", "2024-05-01 01:00:00", true},
    };
    AddCharacter("", 0);
    for (const sCase& c : cases) {
        Exec(std::string("update pc_info set connect_hours = '") + c.lastClaim + "';");
        SetLocalNow(c.now);
        // Starts as the opposite of the expected answer, so a call that leaves it untouched fails
        // the test.
        bool claimable = !c.claimable;
        std::uint8_t day = 9;
        std::uint32_t ms = 0;
        ASSERT_TRUE(DB::CheckCompOfEveryDay(1, 2, 0, claimable, day, ms));
        EXPECT_EQ(claimable, c.claimable) << c.lastClaim << " / " << c.now;
        EXPECT_EQ(day, 0);
    }
}

TEST_F(PetBookTest, DueDayAndTimeIntoTheGameDay)
{
    UseRewardDays("(0,''),(1,''),(2,''),(3,''),(4,''),(5,''),(6,'')");
    struct sCase {
        int attendance;
        const char* now;
        std::uint8_t day;
        std::uint32_t ms;
    };
    // Seven days make the cycle, and the day is the remainder of attendance by 7: 7 gives 0, 13
    // gives 6 and 1 gives 1. Before 04:00 the time counts from 04:00 of the day before.
    const sCase cases[] = {
        {7, "2024-05-02 10:30:00", 0, 23400000u}, // 6.5 hours after 04:00
        {13, "2024-05-02 04:00:00", 6, 0u},
        {1, "2024-05-02 02:00:00", 1, 79200000u}, // 22 hours since yesterday's 04:00
    };
    AddCharacter("2024-05-01 09:00:00", 0);
    for (const sCase& c : cases) {
        Exec("update pc_info set attendance = " + std::to_string(c.attendance) + ";");
        SetLocalNow(c.now);
        bool claimable = false;
        std::uint8_t day = 0;
        std::uint32_t ms = 1;
        ASSERT_TRUE(DB::CheckCompOfEveryDay(1, 2, 0, claimable, day, ms));
        EXPECT_EQ(day, c.day) << c.attendance;
        EXPECT_EQ(ms, c.ms) << c.now;
    }
}

TEST_F(PetBookTest, NoRewardDaysOrNoCharacterMeanNothingToClaim)
{
    // With no reward days there is no cycle to place an attendance of 3 in. The call still
    // succeeds and answers day 0 and nothing to claim, although the last claim is a month old.
    UseRewardDays("");
    AddCharacter("2024-05-01 09:00:00", 3);
    SetLocalNow("2024-06-01 12:00:00");
    bool claimable = true;
    std::uint8_t day = 9;
    std::uint32_t ms = 77;
    ASSERT_TRUE(DB::CheckCompOfEveryDay(1, 2, 0, claimable, day, ms));
    EXPECT_FALSE(claimable);
    EXPECT_EQ(day, 0);

    ms = 77;
    // User 5 has no character. That is not an error either, but the time is left as the caller set
    // it.
    ASSERT_TRUE(DB::CheckCompOfEveryDay(5, 2, 0, claimable, day, ms));
    EXPECT_FALSE(claimable);
    EXPECT_EQ(ms, 77u) << "untouched without a row";
}

} // namespace
} // namespace Lumra
