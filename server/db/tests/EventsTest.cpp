/*
 * Follows events of one character from start through progress to completion, with checks on the
 * user_current_event and user_complete_event rows. Two time sources meet here: stamps are stored
 * as local date texts, set with SQLite's own time, while the states read back place them on the
 * game clock, which the fixture replaces with a fake one. Elapsed times are in milliseconds,
 * although the stamps hold whole seconds.
 */
#include "server/testkit/CharacterRowsFixture.h"

#include "framework/testkit/FakeClock.h"
#include "server/db/DBEvents.h"

#include <limits>

namespace Lumra {
namespace {

// The three arguments are the user, server and slot. Column repeats them as literals in its SQL,
// so both places must change together.
class EventsTest : public TestKit::cCharacterRowsTest<7, 1, 2> {
protected:
    std::string Column(const char* column, std::uint32_t eventId)
    {
        return Scalar(std::string("select ") + column + " from user_current_event where user_id = 7 and " +
                      "pc_server_num = 1 and pc_char_slot_num = 2 and event_id = " + std::to_string(eventId));
    }
    void StampSecondsAgo(std::uint32_t eventId, long long seconds)
    {
        // The sign is turned round for SQLite: 90 becomes "-90 seconds", and a negative argument
        // such as -120 puts the stamp in the future. The row is chosen by event id alone, whoever
        // owns it.
        Exec("update user_current_event set time_param = datetime('now','localtime','" + std::to_string(-seconds) +
             " seconds') where event_id = " + std::to_string(eventId));
    }

    // States are compared with Now() for exact equality, so this clock must not advance between
    // the read and the check.
    TestKit::cFakeClock m_clock;
};

TEST_F(EventsTest, NewEventStartsAtTheFirstRowsAndCountsFromNow)
{
    // The made-up entry must be cleared by a read that finds nothing.
    std::vector<CurrentEventState> events{{1, 1, 1, 1, 1}};
    ASSERT_TRUE(DB::GetUserCurrentEvent(kUser, kServer, kSlot, events));
    EXPECT_TRUE(events.empty());

    ASSERT_TRUE(DB::AddEvent(kUser, kServer, kSlot, 10000));
    // Differs from the test's character only in the user id, so a query that ignored the user
    // would find event 555.
    Exec("insert into user_current_event values(8,1,2,555,1,datetime('now','localtime'),4,4,null,0);");
    EXPECT_TRUE(DB::IsUserCurrentEvent(kUser, kServer, kSlot, 10000));
    EXPECT_FALSE(DB::IsUserCurrentEvent(kUser, kServer, kSlot, 555)) << "another character's event";

    ASSERT_TRUE(DB::GetUserCurrentEvent(kUser, kServer, kSlot, events));
    ASSERT_EQ(events.size(), 1u);
    // With no timed condition there is no stamp, and the condition counts as starting at the
    // moment of the read.
    EXPECT_EQ(events[0], (CurrentEventState{10000, 1, 1, 0, m_clock.Now()}));
    EXPECT_EQ(Column("number", 10000), "1");
    EXPECT_NE(Column("start_time", 10000), "");

    std::uint32_t elapsed = 99;
    // A missing stamp is still a success and must turn the 99 into 0.
    EXPECT_TRUE(DB::GetTimeEventParamOfUserCurrentEvent(kUser, kServer, kSlot, 10000, elapsed));
    EXPECT_EQ(elapsed, 0u) << "no timed condition yet";
}

TEST_F(EventsTest, RunningEventMovesAndKeepsItsProgress)
{
    ASSERT_TRUE(DB::AddEvent(kUser, kServer, kSlot, 50000));
    ASSERT_TRUE(DB::SetUserCurrentEventPC(kUser, kServer, kSlot, 50000, 3));
    EXPECT_EQ(DB::GetUserCurrentEventPC(kUser, kServer, kSlot, 50000), 3u);

    // The last argument chooses between setting and adding: 5 is set, 4 is added to make 9, then 2
    // replaces the sum.
    ASSERT_TRUE(DB::SetValueParamOfUsrCurrentEvent(kUser, kServer, kSlot, 50000, 5, false));
    ASSERT_TRUE(DB::SetValueParamOfUsrCurrentEvent(kUser, kServer, kSlot, 50000, 4, true));
    EXPECT_EQ(Column("value_param", 50000), "9");
    ASSERT_TRUE(DB::SetValueParamOfUsrCurrentEvent(kUser, kServer, kSlot, 50000, 2, false));
    EXPECT_EQ(Column("value_param", 50000), "2");

    // Untimed kinds leave the stamp alone; kinds 3 and 4 stamp it.
    ASSERT_TRUE(DB::SetUserCurrentEventConditionPC(kUser, kServer, kSlot, 50000, 2, 1));
    EXPECT_EQ(Column("condition_pc", 50000), "2");
    EXPECT_EQ(Column("time_param", 50000), "");
    for (std::uint32_t kind : {3u, 4u}) {
        // Removes the stamp of the round before, so each kind has to set its own.
        Exec("update user_current_event set time_param = null;");
        ASSERT_TRUE(DB::SetUserCurrentEventConditionPC(kUser, kServer, kSlot, 50000, 5, kind));
        EXPECT_NE(Column("time_param", 50000), "") << kind;
    }
    StampSecondsAgo(50000, 90);
    ASSERT_TRUE(DB::SetUserCurrentEventConditionPC(kUser, kServer, kSlot, 50000, 6, 2));
    std::uint32_t elapsed = 0;
    ASSERT_TRUE(DB::GetTimeEventParamOfUserCurrentEvent(kUser, kServer, kSlot, 50000, elapsed));
    // 90 seconds are 90000 milliseconds. The margin of 1000 covers the whole-second stamp.
    EXPECT_NEAR(elapsed, 90000.0, 1000.0) << "an earlier timed condition's stamp stays";

    std::vector<CurrentEventState> events;
    ASSERT_TRUE(DB::GetUserCurrentEvent(kUser, kServer, kSlot, events));
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].event_pc, 3u);
    EXPECT_EQ(events[0].condition_pc, 6u);
    EXPECT_EQ(events[0].value, 2u);
    EXPECT_NEAR(double(m_clock.Now() - events[0].condition_clock), 90000.0, 1000.0);
}

TEST_F(EventsTest, LongAndFutureStampsNeitherWrapNorGoNegative)
{
    ASSERT_TRUE(DB::AddEvent(kUser, kServer, kSlot, 9));
    std::uint32_t elapsed = 0;
    // 60 days are 5184000000 milliseconds, above the 32-bit maximum of 4294967295. The result must
    // stop at that maximum; wrapping would report a much shorter time.
    StampSecondsAgo(9, 60LL * 86400); // beyond the 32-bit millisecond range
    ASSERT_TRUE(DB::GetTimeEventParamOfUserCurrentEvent(kUser, kServer, kSlot, 9, elapsed));
    EXPECT_EQ(elapsed, std::numeric_limits<std::uint32_t>::max());
    std::vector<CurrentEventState> events;
    ASSERT_TRUE(DB::GetUserCurrentEvent(kUser, kServer, kSlot, events));
    EXPECT_EQ(events.at(0).condition_clock, 0u) << "before the clock's zero";

    // A stamp two minutes ahead counts as no time elapsed, so the condition starts now and not
    // later.
    StampSecondsAgo(9, -120);
    ASSERT_TRUE(DB::GetTimeEventParamOfUserCurrentEvent(kUser, kServer, kSlot, 9, elapsed));
    EXPECT_EQ(elapsed, 0u);
    ASSERT_TRUE(DB::GetUserCurrentEvent(kUser, kServer, kSlot, events));
    EXPECT_EQ(events.at(0).condition_clock, m_clock.Now());
}

TEST_F(EventsTest, CompletedRunsCountTheNextRun)
{
    for (int run = 1; run <= 3; ++run) {
        ASSERT_TRUE(DB::AddEvent(kUser, kServer, kSlot, 10000));
        EXPECT_EQ(Column("number", 10000), std::to_string(run));
        // The third run stays open, which leaves two completed runs and shows that the number of a
        // new run is the completed count plus one.
        if (run < 3) {
            ASSERT_TRUE(DB::SetUserCompleteEvent(kUser, kServer, kSlot, 10000));
            EXPECT_FALSE(DB::IsUserCurrentEvent(kUser, kServer, kSlot, 10000));
        }
    }
    EXPECT_EQ(DB::GetUserCompleteEventCount(kUser, kServer, kSlot, 10000), 2u);
    EXPECT_EQ(Count("user_complete_event where number = 2 and start_time is not null and end_time is not null"), 1);
    EXPECT_EQ(DB::GetUserCompleteEventCount(kUser, kServer, kSlot + 1, 10000), 0u);
}

TEST_F(EventsTest, AnEventThatIsNotRunningRefusesChanges)
{
    // A change that left the event id out of its condition would land on event 1, so the last
    // check looks at that event.
    ASSERT_TRUE(DB::AddEvent(kUser, kServer, kSlot, 1)); // a different event of the same character
    std::uint32_t elapsed = 5;
    EXPECT_FALSE(DB::GetTimeEventParamOfUserCurrentEvent(kUser, kServer, kSlot, 2, elapsed));
    // The output is reset to 0 even though the call fails.
    EXPECT_EQ(elapsed, 0u);
    // 0 means that the event is not running; a new event starts at 1.
    EXPECT_EQ(DB::GetUserCurrentEventPC(kUser, kServer, kSlot, 2), 0u);
    EXPECT_FALSE(DB::SetUserCurrentEventPC(kUser, kServer, kSlot, 2, 3));
    EXPECT_FALSE(DB::SetUserCurrentEventConditionPC(kUser, kServer, kSlot, 2, 2, 4));
    EXPECT_FALSE(DB::SetValueParamOfUsrCurrentEvent(kUser, kServer, kSlot, 2, 1, true));
    EXPECT_FALSE(DB::SetUserCompleteEvent(kUser, kServer, kSlot, 2));
    EXPECT_EQ(Count("user_complete_event"), 0);
    EXPECT_EQ(Column("event_pc", 1), "1");
}

TEST_F(EventsTest, ReadsFailWithoutTheDatabase)
{
    ASSERT_TRUE(DB::AddEvent(kUser, kServer, kSlot, 1));
    DB::CloseDatabases();
    std::vector<CurrentEventState> events{{1, 2, 3, 4, 5}};
    EXPECT_FALSE(DB::GetUserCurrentEvent(kUser, kServer, kSlot, events));
    // A failed read keeps the caller's list, while a successful one replaces it.
    EXPECT_EQ(events.size(), 1u) << "left as it was";
    EXPECT_FALSE(DB::IsUserCurrentEvent(kUser, kServer, kSlot, 1));
    EXPECT_FALSE(DB::AddEvent(kUser, kServer, kSlot, 1));
    // The count has no error value: 0 stands for no database as well as for no completed run.
    EXPECT_EQ(DB::GetUserCompleteEventCount(kUser, kServer, kSlot, 1), 0u);
    ASSERT_TRUE(DB::OpenDatabases());
}

} // namespace
} // namespace Lumra
