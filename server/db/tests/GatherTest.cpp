/*
 * Takes a dragon's outings through their whole life in the user database: start, completion, item
 * storage, the list of unreceived ones and receipt. A gather needs an assistant and a dragon,
 * while free activities need a dragon alone. A start writes a row to a state table, completion
 * replaces it with a numbered row in a complete table, and items hang on that number. The tests
 * call the DB functions, then read the tables with plain SQL through the same connection, also
 * altering rows directly to age or free them.
 */
#include "server/testkit/CharacterRowsFixture.h"

#include "framework/testkit/FakeClock.h"
#include "server/db/DBConventions.h"
#include "server/db/DBGather.h"

#include <sqlite3.h>

namespace Lumra {
namespace {

// A character with assistant 0 and dragons 7 and 8, all free.
class GatherTest : public TestKit::cCharacterRowsTest<3, 1, 0> {
protected:
    // The 3,1,0 in both inserts has to match the template arguments above, or the calls made with
    // kUser, kServer and kSlot would find no rows. An is_wait_state of 1 means free; a start sets
    // it to 0.
    GatherTest()
        : cCharacterRowsTest({"insert into assistant_info(user_id,pc_server_num,pc_char_slot_num,id,is_wait_state) "
                              "values(3,1,0,0,1);",
                              "insert into dragon_info(user_id,pc_server_num,pc_char_slot_num,id,is_wait_state) "
                              "values(3,1,0,7,1),(3,1,0,8,1);"})
    {
    }
    // Ages an outing by rewriting its start instead of waiting. There is no where clause, so every
    // row of the table moves. The time is local time, written by SQLite from the system clock.
    void StartedSecondsAgo(const std::string& table, long long seconds)
    {
        Exec("update " + table + " set start_time = datetime('now','localtime','-" + std::to_string(seconds) +
             " seconds');");
    }

    // Gives the tick that start_clock is measured against. SQLite's 'now' does not follow it,
    // which is why elapsed time is made by moving start_time back.
    TestKit::cFakeClock m_clock;
};

TEST_F(GatherTest, StartMarksBothBusyAndReadsBackWithProgress)
{
    ASSERT_TRUE(DB::SetGather(kUser, kServer, kSlot, 0, 7, 60, 12));
    EXPECT_EQ(Scalar("select is_wait_state from assistant_info"), "0");
    // The ordered subselect feeds group_concat dragon 7 first and 8 second, so "0,1" reads as 7
    // busy and 8 still free.
    EXPECT_EQ(Scalar("select group_concat(is_wait_state) from (select is_wait_state from dragon_info order by id)"),
              "0,1");
    EXPECT_EQ(Count("gather_state where assistant_id = 0 and dragon_id = 7 and region_id = 12 and task_period = 60 "
                    "and start_time is not null"),
              1);

    // 1800 seconds are 30 minutes of a 60 minute period, hence the progress of 0.5 expected below.
    StartedSecondsAgo("gather_state", 1800);
    // Three stale entries go in, so a size of 1 afterwards shows that GetGather replaces the
    // contents instead of appending.
    std::vector<GatherState> states(3);
    ASSERT_TRUE(DB::GetGather(kUser, kServer, kSlot, states));
    ASSERT_EQ(states.size(), 1u);
    EXPECT_EQ(states[0].assistant_id, 0);
    EXPECT_EQ(states[0].dragon_id, 7u);
    EXPECT_EQ(states[0].region_id, 12);
    EXPECT_EQ(states[0].task_period, 60);
    EXPECT_EQ(states[0].is_done, 0);
    // Ticks are milliseconds: 1800 s is 1800000. datetime() stores whole seconds, so up to a
    // second of difference is allowed.
    EXPECT_NEAR(double(m_clock.Now() - states[0].start_clock), 1800000.0, 1000.0);
    EXPECT_NEAR(states[0].progress, 0.5, 0.01);

    // Past its period, and a zero period: full progress, still running.
    for (const char* update :
         {"update gather_state set task_period = 20;", "update gather_state set task_period = 0;"}) {
        // With 30 minutes gone, a period of 20 would give 1.5 and must be capped at 1. A period of
        // 0 leaves nothing to divide by and must also give exactly 1. Neither turns is_done on,
        // since that takes a completion.
        Exec(update);
        ASSERT_TRUE(DB::GetGather(kUser, kServer, kSlot, states));
        EXPECT_EQ(states.at(0).progress, 1.0f) << update;
        EXPECT_EQ(states.at(0).is_done, 0) << update;
    }
}

TEST_F(GatherTest, StartInsideAnotherTransactionBelongsToIt)
{
    // SQLite refuses a second BEGIN on a connection with an open transaction, so the starts below
    // have to join this one and leave its end to the owner.
    DB::cTransaction outer;
    ASSERT_TRUE(outer.IsActive());
    EXPECT_TRUE(DB::SetGather(kUser, kServer, kSlot, 0, 7, 60, 12));
    // Succeeds although SetGather has just marked dragon 7 busy: the start does not depend on the
    // dragon being free.
    EXPECT_TRUE(DB::SetFreeActivities(kUser, kServer, kSlot, 7, 60, 12));
    EXPECT_EQ(Count("gather_state"), 1);
    EXPECT_EQ(Count("free_activities_state"), 1);
    // The owner's rollback takes the nested starts with it.
    ASSERT_TRUE(outer.Rollback());
    EXPECT_EQ(Count("gather_state"), 0);
    EXPECT_EQ(Count("free_activities_state"), 0);
}

TEST_F(GatherTest, AFailedStartLeavesNothingBehind)
{
    // Makes the step that marks the dragon busy fail. raise(abort) undoes just the statement that
    // hit it and leaves a transaction open, so the functions must roll back their other writes
    // themselves. A temp trigger belongs to this connection and does not reach the stored schema.
    Exec("create temp trigger refuse before update on dragon_info begin select raise(abort, 'refused'); end;");
    EXPECT_FALSE(DB::SetGather(kUser, kServer, kSlot, 0, 7, 60, 12));
    EXPECT_FALSE(DB::SetFreeActivities(kUser, kServer, kSlot, 7, 60, 12));
    EXPECT_EQ(Count("gather_state"), 0);
    EXPECT_EQ(Count("free_activities_state"), 0);
    // Still 1: the assistant must not stay busy for an outing that did not start.
    EXPECT_EQ(Scalar("select is_wait_state from assistant_info"), "1");
    Exec("drop trigger refuse;");
    EXPECT_TRUE(DB::SetGather(kUser, kServer, kSlot, 0, 7, 60, 12)) << "no transaction left open";
}

TEST_F(GatherTest, CompletionNumbersPerAssistantAndReadsBackAsDone)
{
    // 99 is a value no completion here produces, so it shows whether the id was written.
    std::uint32_t id = 99;
    // Dragon 7 gets id 0 and dragon 8 gets id 1, which is what dragon - 7 yields. Numbering per
    // dragon would give 8 an id of 0 again. The second start goes through with the assistant still
    // marked busy.
    for (std::uint32_t dragon : {7u, 8u}) {
        ASSERT_TRUE(DB::SetGather(kUser, kServer, kSlot, 0, dragon, 60, 12));
        ASSERT_TRUE(DB::SetGatherComplete(kUser, kServer, kSlot, 0, &id));
        EXPECT_EQ(id, dragon - 7) << "ids count per assistant, whatever dragon went";
    }
    EXPECT_EQ(Count("gather_state"), 0);
    EXPECT_EQ(DB::GetGatherCompleteCount(kUser, kServer, kSlot, 0), 2);
    // An assistant without outings counts 0, which callers can tell from the -1 of a failed count.
    EXPECT_EQ(DB::GetGatherCompleteCount(kUser, kServer, kSlot, 1), 0);
    EXPECT_EQ(Scalar("select is_wait_state from assistant_info"), "0") << "freed only on receipt";

    id = 99;
    // With no row in gather_state the completion fails, leaves the caller's id alone and adds no
    // row.
    EXPECT_FALSE(DB::SetGatherComplete(kUser, kServer, kSlot, 0, &id)) << "nothing running";
    EXPECT_EQ(id, 99u);
    EXPECT_EQ(Count("gather_complete"), 2);

    // A finished outing's period is worked out from its two times: 7230 seconds are 120.5 minutes,
    // read back as 120. Counting from end_time keeps the length exact however long the test takes.
    Exec("update gather_complete set start_time = datetime(end_time, '-7230 seconds') where id = 0;");
    // Received outings drop out of GetGather, so just id 0, the one of dragon 7, is left to read.
    Exec("update gather_complete set receipt_of_item = 1 where id = 1;");
    std::vector<GatherState> states;
    ASSERT_TRUE(DB::GetGather(kUser, kServer, kSlot, states));
    ASSERT_EQ(states.size(), 1u);
    EXPECT_EQ(states[0].dragon_id, 7u);
    EXPECT_EQ(states[0].is_done, 1);
    EXPECT_EQ(states[0].progress, 1.0f);
    EXPECT_EQ(states[0].task_period, 120) << "whole minutes of its length";
}

TEST_F(GatherTest, ItemsAreStoredPerCompletedTask)
{
    // An empty list is a success that writes nothing; finding no items is a normal result.
    ASSERT_TRUE(DB::SetGatherItems(kUser, kServer, kSlot, 0, 7, 0, {}));
    EXPECT_EQ(Count("gather_items"), 0);
    // 4000000000 lies above 2147483647, the largest signed 32-bit number, so it comes back intact
    // only if ids are read as unsigned or wider.
    const std::vector<ItemPair> found{{101, 2}, {102, 1}, {4000000000u, 3}};
    ASSERT_TRUE(DB::SetGatherItems(kUser, kServer, kSlot, 0, 7, 0, found));
    // Same assistant and dragon, next completion: these items must stay out of the list read for
    // completion 0.
    ASSERT_TRUE(DB::SetGatherItems(kUser, kServer, kSlot, 0, 7, 1, {{105, 9}}));

    std::vector<ItemPair> items{{1, 1}};
    ASSERT_TRUE(DB::GetGatherItems(kUser, kServer, kSlot, 0, 7, 0, items));
    EXPECT_EQ(items, found);
    // Dragon 8 has no items, yet the read succeeds and clears what the previous read left in the
    // vector.
    ASSERT_TRUE(DB::GetGatherItems(kUser, kServer, kSlot, 0, 8, 0, items));
    EXPECT_TRUE(items.empty());

    // A long list goes in several statements, every item kept.
    std::vector<ItemPair> many;
    // Ids run from 1000 to 1449 and amounts cycle through 1 to 7, so an item lost, doubled or
    // swapped where one statement ends and the next begins breaks the comparison, which also
    // checks order.
    for (std::uint32_t i = 0; i < 450; ++i) {
        many.push_back({1000 + i, i % 7 + 1});
    }
    ASSERT_TRUE(DB::SetFreeActivitiesItems(kUser, kServer, kSlot, 8, 2, many));
    ASSERT_TRUE(DB::GetFreeActivitiesItems(kUser, kServer, kSlot, 8, 2, items));
    EXPECT_EQ(items, many);
    // Counting by the full key shows that rows from every statement carry it, not just those of
    // the first.
    EXPECT_EQ(Count("free_activities_items where user_id = 3 and pc_server_num = 1 and pc_char_slot_num = 0 and "
                    "dragon_id = 8 and free_activities_complete_id = 2"),
              450);
}

TEST_F(GatherTest, ReceiptHappensOnce)
{
    std::vector<std::uint32_t> ids{5};
    std::uint32_t count = 9;
    // With nothing to receive the gather check returns false, unlike its free activities
    // counterpart, which returns true with an empty list. Either way the stale 5 is cleared.
    EXPECT_FALSE(DB::CheckUnpaidItemsInGatherComplete(kUser, kServer, kSlot, 0, 7, ids, &count));
    EXPECT_TRUE(ids.empty());

    for (int run = 0; run < 2; ++run) {
        ASSERT_TRUE(DB::SetGather(kUser, kServer, kSlot, 0, 7, 60, 12));
        ASSERT_TRUE(DB::SetGatherComplete(kUser, kServer, kSlot, 0));
    }
    ASSERT_TRUE(DB::CheckUnpaidItemsInGatherComplete(kUser, kServer, kSlot, 0, 7, ids, &count));
    EXPECT_EQ(ids, (std::vector<std::uint32_t>{0, 1}));
    EXPECT_EQ(count, 2u);
    // Assistant 0 has two waiting outings, but both were with dragon 7; the lookup needs both to
    // match.
    EXPECT_FALSE(DB::CheckUnpaidItemsInGatherComplete(kUser, kServer, kSlot, 0, 8, ids));

    ASSERT_TRUE(DB::SetUnpaidStateToPaidStateInGatherComplete(kUser, kServer, kSlot, 0, 0));
    // The second call must find no unreceived row and fail, because its result is what keeps items
    // from being handed out twice. An id that does not exist fails the same way.
    EXPECT_FALSE(DB::SetUnpaidStateToPaidStateInGatherComplete(kUser, kServer, kSlot, 0, 0)) << "already received";
    EXPECT_FALSE(DB::SetUnpaidStateToPaidStateInGatherComplete(kUser, kServer, kSlot, 0, 5));
    EXPECT_EQ(Count("gather_complete where id = 0 and receipt_of_item = 1 and receipt_time is not null"), 1);
    ASSERT_TRUE(DB::CheckUnpaidItemsInGatherComplete(kUser, kServer, kSlot, 0, 7, ids, &count));
    EXPECT_EQ(ids, (std::vector<std::uint32_t>{1}));
}

// Steps SQLite's engine takes for the statements `run` makes: a lookup that
// walks a character's received outings takes more the longer it has played.
template <typename Run> std::uint64_t GatherTestEngineSteps(Run&& run)
{
    // The trace writes here through a pointer, so tracing has to be switched off before this
    // variable goes out of scope.
    std::uint64_t steps = 0;
    // SQLite takes a plain function pointer, so the lambda captures nothing and gets the counter
    // through context. For both kinds of event traced here, the third argument is the statement.
    auto onStatement = [](unsigned kind, void* context, void* statement, void*) {
        auto* st = static_cast<sqlite3_stmt*>(statement);
        const bool started = kind == SQLITE_TRACE_STMT;
        // The last argument, 1, zeroes the counter as it is read. The reading at the start
        // discards steps left from earlier runs of a reused statement; the one at the end gives
        // this run's steps, and just that one is added.
        const int taken = sqlite3_stmt_status(st, SQLITE_STMTSTATUS_VM_STEP, 1);
        if (!started) {
            *static_cast<std::uint64_t*>(context) += static_cast<std::uint64_t>(taken);
        }
        return 0;
    };
    sqlite3_trace_v2(GetUserDB()->Handle(), SQLITE_TRACE_STMT | SQLITE_TRACE_PROFILE, onStatement, &steps);
    run();
    sqlite3_trace_v2(GetUserDB()->Handle(), 0, nullptr, nullptr);
    return steps;
}

TEST_F(GatherTest, WaitingOutingsAreFoundWithoutWalkingTheReceivedOnes)
{
    std::vector<std::uint32_t> ids;
    std::vector<ItemPair> items;
    std::uint32_t next = 0;
    // One full round: dragon 7 gathers with the assistant, dragon 8 roams, and each brings 12
    // items. A failed ASSERT leaves the lambda, not the test.
    const auto completeOnce = [&](bool receive) {
        ASSERT_TRUE(DB::SetGather(kUser, kServer, kSlot, 0, 7, 60, 12));
        ASSERT_TRUE(DB::SetFreeActivities(kUser, kServer, kSlot, 8, 60, 12));
        ASSERT_TRUE(DB::SetGatherComplete(kUser, kServer, kSlot, 0, &next));
        std::uint32_t roamed = 0;
        ASSERT_TRUE(DB::SetFreeActivitiesComplete(kUser, kServer, kSlot, 8, &roamed));
        std::vector<ItemPair> found;
        for (std::uint32_t i = 0; i < 12; ++i) {
            found.push_back({101 + i, 1});
        }
        ASSERT_TRUE(DB::SetGatherItems(kUser, kServer, kSlot, 0, 7, next, found));
        ASSERT_TRUE(DB::SetFreeActivitiesItems(kUser, kServer, kSlot, 8, roamed, found));
        if (receive) {
            ASSERT_TRUE(DB::SetUnpaidStateToPaidStateInGatherComplete(kUser, kServer, kSlot, 0, next));
            ASSERT_TRUE(DB::SetUnpaidStateToPaidStateInFreeActivitiesComplete(kUser, kServer, kSlot, 8, roamed));
        }
        // Frees everyone by hand for the next round, whether or not this one was received.
        Exec("update assistant_info set is_wait_state = 1; update dragon_info set is_wait_state = 1;");
    };
    // What receiving one outing reads and changes, as the request does it.
    const auto receive = [&] {
        // ASSERT macros return without a value, so they sit in an inner lambda returning void
        // while the outer one returns the step count.
        return GatherTestEngineSteps([&] {
            ASSERT_TRUE(DB::CheckUnpaidItemsInGatherComplete(kUser, kServer, kSlot, 0, 7, ids));
            ASSERT_EQ(ids.size(), 1u);
            ASSERT_TRUE(DB::GetGatherItems(kUser, kServer, kSlot, 0, 7, ids[0], items));
            EXPECT_EQ(items.size(), 12u);
            std::vector<std::uint32_t> roamed;
            ASSERT_TRUE(DB::CheckUnpaidItemsInFreeActivitiesComplete(kUser, kServer, kSlot, 8, roamed));
            ASSERT_EQ(roamed.size(), 1u);
            ASSERT_TRUE(DB::GetFreeActivitiesItems(kUser, kServer, kSlot, 8, roamed[0], items));
            EXPECT_EQ(items.size(), 12u);
            // Opened inside the measured part, so its own statements count too. No commit is made
            // here.
            DB::cTransaction undone;
            ASSERT_TRUE(undone.IsActive());
            EXPECT_TRUE(DB::SetUnpaidStateToPaidStateInGatherComplete(kUser, kServer, kSlot, 0, ids[0]));
            EXPECT_TRUE(DB::SetUnpaidStateToPaidStateInFreeActivitiesComplete(kUser, kServer, kSlot, 8, roamed[0]));
        });
    };
    completeOnce(false);
    const std::uint64_t fresh = receive();
    // Marks the first pair received whatever became of the transaction above, so the second
    // measurement again finds exactly one waiting outing of each kind.
    Exec("update gather_complete set receipt_of_item = 1; update free_activities_complete set receipt_of_item = 1;");
    for (int played = 0; played < 150; ++played) {
        completeOnce(true);
    }
    completeOnce(false);
    const std::uint64_t seasoned = receive();
    // A trace that counted nothing would make both numbers 0 and the limit below meaningless.
    EXPECT_GT(fresh, 0u);
    // Visiting 150 received rows costs at least one step each, far above the 40 allowed for small
    // differences. The item lookups are held to the same limit, with 12 more rows per outing in
    // each item table.
    EXPECT_LE(seasoned, fresh + 40) << "150 received outings were walked";
}

// Marking an outing received changes the index it is found by; SQLite would
// then gather the rows in a temporary table first, which cost more than the
// rest of the request.
TEST_F(GatherTest, ReceivingMarksTheOutingWithoutATemporaryTable)
{
    // Three outings of each kind get ids 0, 1 and 2. The middle one is marked, so a change
    // spilling to either neighbour would show.
    std::uint32_t gathered = 0;
    std::uint32_t roamed = 0;
    for (int played = 0; played < 3; ++played) {
        ASSERT_TRUE(DB::SetGather(kUser, kServer, kSlot, 0, 7, 60, 12));
        ASSERT_TRUE(DB::SetGatherComplete(kUser, kServer, kSlot, 0, &gathered));
        ASSERT_TRUE(DB::SetFreeActivities(kUser, kServer, kSlot, 8, 60, 12));
        ASSERT_TRUE(DB::SetFreeActivitiesComplete(kUser, kServer, kSlot, 8, &roamed));
        Exec("update assistant_info set is_wait_state = 1; update dragon_info set is_wait_state = 1;");
    }
    std::vector<std::string> run;
    const auto onStatement = [](unsigned, void* context, void* statement, void*) {
        // The text belongs to the statement and goes with it, so it is copied into a string.
        static_cast<std::vector<std::string>*>(context)->push_back(sqlite3_sql(static_cast<sqlite3_stmt*>(statement)));
        return 0;
    };
    sqlite3_trace_v2(GetUserDB()->Handle(), SQLITE_TRACE_STMT, onStatement, &run);
    // The result is kept until tracing is off; an ASSERT here could leave the test with the trace
    // still pointing at run. It also must be off before the explain statements below, which would
    // otherwise be added to run during the loop over it.
    const bool marked = DB::SetUnpaidStateToPaidStateInGatherComplete(kUser, kServer, kSlot, 0, 1) &&
                        DB::SetUnpaidStateToPaidStateInFreeActivitiesComplete(kUser, kServer, kSlot, 8, 1);
    sqlite3_trace_v2(GetUserDB()->Handle(), 0, nullptr, nullptr);
    ASSERT_TRUE(marked);
    EXPECT_EQ(Scalar("select group_concat(id) from gather_complete where receipt_of_item = 1"), "1");
    EXPECT_EQ(Scalar("select group_concat(id) from free_activities_complete where receipt_of_item = 1"), "1");
    // Without any captured statement the loop would pass having checked nothing.
    ASSERT_FALSE(run.empty());
    for (const std::string& sql : run) {
        cSQLStatement program;
        // "explain" lists a statement's program instead of running it, one instruction per row
        // with the opcode name in column 1. OpenEphemeral is the opcode that opens a temporary
        // table.
        ASSERT_TRUE(GetUserDB()->Prepare("explain " + sql, program));
        while (program.Step() == cSQLStatement::kRow) {
            EXPECT_STRNE(program.ColumnText(1), "OpenEphemeral") << sql;
        }
    }
}

TEST_F(GatherTest, FreeActivitiesFollowTheSameLife)
{
    std::vector<std::uint32_t> ids{5};
    // Here true means the query ran; whether anything waits is told by the list alone.
    EXPECT_TRUE(DB::CheckUnpaidItemsInFreeActivitiesComplete(kUser, kServer, kSlot, 7, ids)) << "ran, found none";
    EXPECT_TRUE(ids.empty());

    ASSERT_TRUE(DB::SetFreeActivities(kUser, kServer, kSlot, 7, 30, 4));
    EXPECT_EQ(Scalar("select group_concat(is_wait_state) from (select is_wait_state from dragon_info order by id)"),
              "0,1");
    EXPECT_EQ(Count("free_activities_state where dragon_id = 7 and region_id = 4 and task_period = 30"), 1);

    std::uint32_t id = 99;
    ASSERT_TRUE(DB::SetFreeActivitiesComplete(kUser, kServer, kSlot, 7, &id));
    EXPECT_EQ(id, 0u);
    // Completion removed the running row, so a second one has nothing to complete.
    EXPECT_FALSE(DB::SetFreeActivitiesComplete(kUser, kServer, kSlot, 7, &id));
    ASSERT_TRUE(DB::SetFreeActivities(kUser, kServer, kSlot, 7, 30, 4));
    ASSERT_TRUE(DB::SetFreeActivitiesComplete(kUser, kServer, kSlot, 7, &id));
    EXPECT_EQ(id, 1u);
    EXPECT_EQ(DB::GetFreeActivitiesCompleteCount(kUser, kServer, kSlot, 7), 2);
    EXPECT_EQ(Count("free_activities_state"), 0);

    ASSERT_TRUE(DB::SetFreeActivitiesItems(kUser, kServer, kSlot, 7, 1, {{300, 2}}));
    std::vector<ItemPair> items;
    ASSERT_TRUE(DB::GetFreeActivitiesItems(kUser, kServer, kSlot, 7, 1, items));
    EXPECT_EQ(items, (std::vector<ItemPair>{{300, 2}}));

    ASSERT_TRUE(DB::CheckUnpaidItemsInFreeActivitiesComplete(kUser, kServer, kSlot, 7, ids));
    EXPECT_EQ(ids, (std::vector<std::uint32_t>{0, 1}));
    // Receives the later outing first: receipt goes by id and does not have to follow the order of
    // completion.
    ASSERT_TRUE(DB::SetUnpaidStateToPaidStateInFreeActivitiesComplete(kUser, kServer, kSlot, 7, 1));
    EXPECT_FALSE(DB::SetUnpaidStateToPaidStateInFreeActivitiesComplete(kUser, kServer, kSlot, 7, 1));
    ASSERT_TRUE(DB::CheckUnpaidItemsInFreeActivitiesComplete(kUser, kServer, kSlot, 7, ids));
    EXPECT_EQ(ids, (std::vector<std::uint32_t>{0}));
}

TEST_F(GatherTest, CountsFailWithoutTheDatabase)
{
    DB::CloseDatabases();
    // -1 stands for a failed count, apart from the 0 of no outings. Stored as an unsigned id it
    // would become 4294967295, so SetGatherComplete has to fail and leave the id untouched.
    EXPECT_EQ(DB::GetGatherCompleteCount(kUser, kServer, kSlot, 0), -1);
    EXPECT_EQ(DB::GetFreeActivitiesCompleteCount(kUser, kServer, kSlot, 7), -1);
    std::uint32_t id = 99;
    EXPECT_FALSE(DB::SetGatherComplete(kUser, kServer, kSlot, 0, &id)) << "never an id of -1";
    EXPECT_EQ(id, 99u);
    // The databases are shared through DB, not owned by the test, so they are opened again before
    // it ends.
    ASSERT_TRUE(DB::OpenDatabases());
}

} // namespace
} // namespace Lumra
