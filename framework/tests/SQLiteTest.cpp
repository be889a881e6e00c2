/*
 * Runs the SQLite wrapper against real files in a temporary directory. SQL takes two routes: Query
 * sets up the connection's current statement, whose rows come through StoreResult, FetchRow and
 * FreeResult in that order, while Prepare and Kept give separate statements that are bound and
 * stepped by the caller. A read that fails while fetching stays pending on the connection until
 * FreeResult, Query or Begin reports it. Transactions nest through Begin, Commit and Rollback, and
 * the later cases cover closing, opening, escaping, write-ahead logging and read-only attachment.
 */
#include "framework/SQLite.h"

#include "framework/GameDatabases.h"
#include "framework/Log.h"
#include "framework/StorageFault.h"
#include "framework/Text.h"
#include "framework/WalCheckpoints.h"
#include "framework/testkit/TempDir.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

namespace Lumra {
namespace {

// Gives each test its own file with two rows in a and one in b. Many expected counts rest on these
// rows, and the null in the second row of a serves the null checks, so a change here reaches far
// into the tests.
class SQLiteTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A failed ASSERT in SetUp makes GoogleTest skip the test body, so no test runs on a
        // half-built database.
        ASSERT_TRUE(db.Open(dir.File("t.db"), cSQL::kReadWriteCreate)) << db.LastError();
        ASSERT_TRUE(db.Execute("create table a(id integer, v text);"
                               "create table b(id integer, v text);"
                               "insert into a values(1,'x'),(2,null);"
                               "insert into b values(1,'y');"))
            << db.LastError();
    }

    std::string One(const std::string& sql)
    {
        cSQLStatement st;
        if (!db.Prepare(sql, st) || st.Step() != cSQLStatement::kRow) {
            return "<none>";
        }
        const char* text = st.ColumnText(0);
        return text ? text : "<null>";
    }

    // Declared before db and so destroyed after it: the connection ends while its directory object
    // still exists.
    TestKit::cTempDir dir;
    cSQLite db;
};

// A write the disk refuses is noted for the session to tell the player: no
// room (SQLite's page limit stands in for a full disk), a read-only database;
// a failure of the rules (a constraint) is no storage fault.
TEST_F(SQLiteTest, WritesTheDiskRefusesAreNotedAsStorageFaults)
{
    // The noted fault does not belong to one connection, so anything left from earlier work is
    // taken away first.
    TakeStorageFault();
    ASSERT_TRUE(db.Execute("create unique index one_id on a(id);"));
    EXPECT_FALSE(db.Execute("insert into a values(1,'again');"));
    // The duplicate id breaks the unique index, which is a failure of the data and not of the
    // disk.
    EXPECT_EQ(TakeStorageFault(), eStorageFault::None);

    ASSERT_TRUE(db.Execute("create table big(v blob);"));
    // Limits the file to the pages it already has. The 200000-byte blob needs new ones, so SQLite
    // reports the database as full.
    ASSERT_TRUE(db.Execute("pragma max_page_count = " + One("pragma page_count") + ";"));
    EXPECT_FALSE(db.Execute("insert into big values(zeroblob(200000));"));
    EXPECT_EQ(TakeStorageFault(), eStorageFault::DiskFull);
    EXPECT_EQ(TakeStorageFault(), eStorageFault::None) << "taken once";

    // query_only makes this connection refuse writes although the file itself can be written.
    ASSERT_TRUE(db.Execute("pragma query_only = 1;"));
    EXPECT_FALSE(db.Execute("update a set v = 'z';"));
    EXPECT_EQ(TakeStorageFault(), eStorageFault::NotWritable);
}

TEST_F(SQLiteTest, MultiStatementQueryRunsEveryStatement)
{
    EXPECT_TRUE(db.Query("update a set v='p' where id=1; update b set v='q' where id=1;"));
    EXPECT_EQ(One("select v from a where id=1"), "p");
    EXPECT_EQ(One("select v from b where id=1"), "q");
    // A failing statement in the middle fails the whole call; those before it ran.
    EXPECT_FALSE(db.Query("update a set v='r' where id=1; update nosuch set v=1; update b set v='r'"));
    EXPECT_FALSE(db.LastError().empty());
    EXPECT_EQ(One("select v from a where id=1"), "r");
    EXPECT_EQ(One("select v from b where id=1"), "q");
}

TEST_F(SQLiteTest, RowsComeBackAsTextWithNullAsNullPointer)
{
    ASSERT_TRUE(db.Query("select id, v from a order by id"));
    ASSERT_TRUE(db.StoreResult());
    cSQL::Row row = db.FetchRow();
    ASSERT_NE(row, nullptr);
    // Integers come back as text too, so the id is compared as a string.
    EXPECT_STREQ(row[0], "1");
    EXPECT_STREQ(row[1], "x");
    row = db.FetchRow();
    ASSERT_NE(row, nullptr);
    EXPECT_STREQ(row[0], "2");
    EXPECT_EQ(row[1], nullptr);
    EXPECT_EQ(db.FetchRow(), nullptr);
    EXPECT_EQ(db.FetchRow(), nullptr) << "the end stays the end; the select does not start over";
    EXPECT_TRUE(db.FreeResult());

    ASSERT_TRUE(db.Query("select id from a where id > 100"));
    db.StoreResult();
    // FetchRow gives null at the end of the rows as well as on a failure; FreeResult is what tells
    // the two apart.
    EXPECT_EQ(db.FetchRow(), nullptr);
    EXPECT_TRUE(db.FreeResult());
    // Without StoreResult there is nothing to fetch.
    ASSERT_TRUE(db.Query("select id from a"));
    EXPECT_EQ(db.FetchRow(), nullptr);
}

TEST_F(SQLiteTest, UnfinishedSelectIsFinalizedByTheNextQuery)
{
    ASSERT_TRUE(db.Query("select id from a order by id"));
    db.StoreResult();
    ASSERT_NE(db.FetchRow(), nullptr);
    // One of two rows has been read, so the select is still in progress when the delete arrives;
    // Query has to finalize it first.
    EXPECT_TRUE(db.Query("delete from a"));
    EXPECT_EQ(One("select count(*) from a"), "0");
}

TEST_F(SQLiteTest, AFailedReadIsReportedOnce)
{
    // The smallest 64-bit integer has no positive counterpart, so abs() overflows. Preparing
    // succeeds and the error appears only when a row is asked for.
    const char* failing = "select abs(-9223372036854775808)"; // fails on its first step
    ASSERT_TRUE(db.Query(failing));
    db.StoreResult();
    EXPECT_EQ(db.FetchRow(), nullptr);
    // The first call reports the failure and clears it, so the second has nothing left to report.
    EXPECT_FALSE(db.FreeResult());
    EXPECT_TRUE(db.FreeResult());

    // Left pending, the failure surfaces at the next query, which then does not run.
    ASSERT_TRUE(db.Query(failing));
    db.StoreResult();
    EXPECT_EQ(db.FetchRow(), nullptr);
    EXPECT_FALSE(db.Query("delete from a"));
    // Both rows are still there, which shows that the refused delete did not run. Reporting the
    // failure also cleared it, so the same delete then succeeds.
    EXPECT_EQ(One("select count(*) from a"), "2");
    EXPECT_TRUE(db.Query("delete from a"));

    // A rollback is never blocked by it.
    ASSERT_TRUE(db.Begin());
    ASSERT_TRUE(db.Query("insert into a values(5, 'q')"));
    ASSERT_TRUE(db.Query(failing));
    db.StoreResult();
    EXPECT_EQ(db.FetchRow(), nullptr);
    EXPECT_TRUE(db.Rollback());
    // The table was emptied before Begin, so undoing the insert brings the count back to 0.
    EXPECT_EQ(One("select count(*) from a"), "0");
}

TEST_F(SQLiteTest, AnyStatementWithResultColumnsIsARowSource)
{
    // These texts differ in first word, spacing and tail. Looking for "select " at the front would
    // miss some of them; what counts is that the statement has result columns.
    for (const char* sql : {"with t(n) as (select 41) select n + 1 from t", "  \tSELECT 42", "select*from (select 42)",
                            "values(42)", "select 42;  -- trailing comment"}) {
        SCOPED_TRACE(sql);
        ASSERT_TRUE(db.Query(sql)) << db.LastError();
        db.StoreResult();
        cSQL::Row row = db.FetchRow();
        ASSERT_NE(row, nullptr);
        EXPECT_STREQ(row[0], "42");
        EXPECT_TRUE(db.FreeResult());
    }
}

TEST_F(SQLiteTest, TextsThatHoldNoStatementFail)
{
    // SQLite prepares such texts without an error but yields no statement, so the wrapper has to
    // turn that into a failure itself.
    for (const char* sql : {"", "   ", "-- only a comment", ";"}) {
        SCOPED_TRACE(sql);
        EXPECT_FALSE(db.Query(sql));
        EXPECT_FALSE(db.Execute(sql));
    }
    EXPECT_FALSE(db.QueryW(u""));
    // The length of 14 keeps the zero byte inside the string. Cut at that byte, the text would be
    // a valid delete and would empty the table.
    EXPECT_FALSE(db.Query(std::string("delete from a\0", 14)));
    EXPECT_FALSE(db.Query("selec 1"));
    EXPECT_EQ(One("select count(*) from a"), "2");
}

TEST_F(SQLiteTest, BoundTextIsStoredLiterally)
{
    // Spliced into SQL, the quote would end the literal and the rest would drop table b. Bound, it
    // is only data, and b keeps its row.
    const std::string evil = "a'); drop table b;--\"\\";
    cSQLStatement ins;
    ASSERT_TRUE(db.Prepare("insert into a(id, v) values(?1, ?2)", ins));
    ASSERT_TRUE(ins.Bind(1, 7));
    ASSERT_TRUE(ins.Bind(2, evil));
    ASSERT_TRUE(ins.Run());
    EXPECT_EQ(db.Changes(), 1);
    EXPECT_EQ(One("select v from a where id=7"), evil);
    EXPECT_EQ(One("select count(*) from b"), "1");

    // U+1F409 takes two UTF-16 units, so the round trip also covers surrogate pairs.
    const std::u16string wide = u"\uC6A9 dragon's \U0001F409";
    cSQLStatement upd;
    ASSERT_TRUE(db.Prepare("update a set v = :v where id = :id", upd));
    // Parameters are numbered from 1 and columns from 0. Looking up the names keeps the binding
    // right if the SQL is reordered.
    ASSERT_TRUE(upd.Bind(upd.ParameterIndex(":v"), wide));
    ASSERT_TRUE(upd.Bind(upd.ParameterIndex(":id"), 7));
    ASSERT_TRUE(upd.Run());
    cSQLStatement sel;
    ASSERT_TRUE(db.Prepare("select v, id from a where id = 7", sel));
    ASSERT_EQ(sel.Step(), cSQLStatement::kRow);
    EXPECT_EQ(sel.ColumnTextW(0), wide);
    EXPECT_STREQ(sel.ColumnName(1), "id");
    EXPECT_EQ(sel.ColumnCount(), 2);
    EXPECT_EQ(sel.Step(), cSQLStatement::kDone);
}

TEST_F(SQLiteTest, BindAndReadEveryValueKind)
{
    // Columns without a declared type leave values as they were bound; a declared type could
    // convert them.
    ASSERT_TRUE(db.Execute("create table k(i, j, u, d, t, n)"));
    cSQLStatement ins;
    ASSERT_TRUE(db.Prepare("insert into k values(?,?,?,?,?,?)", ins));
    // SQLite integers are signed 64-bit, so this value has no positive form there and shares its
    // bits with -1.
    const std::uint64_t big = std::numeric_limits<std::uint64_t>::max();
    EXPECT_TRUE(ins.Bind(1, -5));
    // 2^40 does not fit in 32 bits, so a binding that narrowed it would be noticed.
    EXPECT_TRUE(ins.Bind(2, std::int64_t(1) << 40));
    EXPECT_TRUE(ins.Bind(3, big));
    EXPECT_TRUE(ins.Bind(4, 2.5));
    EXPECT_TRUE(ins.Bind(5, u"w"));
    EXPECT_TRUE(ins.BindNull(6));
    EXPECT_FALSE(ins.Bind(7, 1)); // no such parameter
    ASSERT_TRUE(ins.Run());

    cSQLStatement sel;
    ASSERT_TRUE(db.Prepare("select i, j, u, d, t, n from k", sel));
    ASSERT_EQ(sel.Step(), cSQLStatement::kRow);
    EXPECT_EQ(sel.ColumnInt(0), -5);
    EXPECT_EQ(sel.ColumnInt64(1), std::int64_t(1) << 40);
    EXPECT_EQ(static_cast<std::uint64_t>(sel.ColumnInt64(2)), big);
    // strtoull wraps "-1" to the largest unsigned value, so the signed text form of the column
    // passes as well.
    EXPECT_EQ(std::strtoull(sel.ColumnText(2), nullptr, 10), big);
    EXPECT_DOUBLE_EQ(sel.ColumnDouble(3), 2.5);
    EXPECT_STREQ(sel.ColumnText(4), "w");
    EXPECT_TRUE(sel.IsNull(5));
    EXPECT_EQ(sel.ColumnText(5), nullptr);
    EXPECT_EQ(sel.ColumnText(6), nullptr); // out of range reads nothing
    EXPECT_EQ(sel.Step(), cSQLStatement::kDone);
    EXPECT_EQ(sel.ColumnText(0), nullptr); // no current row
}

TEST_F(SQLiteTest, PrepareTakesExactlyOneStatement)
{
    cSQLStatement st;
    // Text after the first statement makes Prepare fail, and neither delete runs: a still has two
    // rows at the end.
    EXPECT_FALSE(db.Prepare("delete from a; delete from b", st));
    EXPECT_FALSE(st.IsValid());
    EXPECT_FALSE(db.Prepare("", st));
    EXPECT_FALSE(db.Prepare("select nosuch from a", st));
    EXPECT_FALSE(db.LastError().empty());
    // A closing semicolon alone does not count as a second statement. The same st can be used
    // again after the failures.
    EXPECT_TRUE(db.Prepare("select 1;", st));
    EXPECT_EQ(One("select count(*) from a"), "2");
}

TEST_F(SQLiteTest, TransactionsCommitAndRollBack)
{
    ASSERT_TRUE(db.Begin());
    ASSERT_TRUE(db.Query("delete from a"));
    ASSERT_TRUE(db.Rollback());
    EXPECT_EQ(One("select count(*) from a"), "2");

    ASSERT_TRUE(db.Begin());
    ASSERT_TRUE(db.Query("delete from a where id=1"));
    ASSERT_TRUE(db.Commit());
    EXPECT_EQ(One("select count(*) from a"), "1");

    EXPECT_FALSE(db.Commit()); // no transaction
    EXPECT_FALSE(db.Rollback());

    // Rollback runs even while a read is left pending.
    ASSERT_TRUE(db.Begin());
    ASSERT_TRUE(db.Query("delete from a"));
    ASSERT_TRUE(db.Query("select id from a"));
    ASSERT_TRUE(db.Rollback());
    EXPECT_EQ(One("select count(*) from a"), "1");
    // SQLite refuses VACUUM inside a transaction, so this also shows that the rollback really
    // ended it.
    EXPECT_TRUE(db.Vacuum());
}

TEST_F(SQLiteTest, TransactionsNestAsSavepoints)
{
    // Inner rollback undoes only the inner work; the outer commit keeps the rest.
    ASSERT_TRUE(db.Begin());
    ASSERT_TRUE(db.Query("delete from a where id=1"));
    ASSERT_TRUE(db.Begin()) << db.LastError();
    ASSERT_TRUE(db.Query("delete from a where id=2"));
    ASSERT_TRUE(db.Query("delete from b"));
    ASSERT_TRUE(db.Rollback()) << db.LastError();
    // The outer delete left one row in a. The inner one took that row and b's only row, and the
    // inner rollback brings both back while id 1 stays deleted.
    EXPECT_EQ(One("select count(*) from a"), "1");
    EXPECT_EQ(One("select count(*) from b"), "1");
    ASSERT_TRUE(db.Commit()) << db.LastError();
    EXPECT_EQ(One("select count(*) from a"), "1");
    EXPECT_EQ(One("select count(*) from b"), "1");
    EXPECT_FALSE(db.Commit()); // nothing left open

    // An inner commit keeps its work inside the outer transaction: the outer
    // rollback undoes everything, three levels deep.
    ASSERT_TRUE(db.Begin());
    ASSERT_TRUE(db.Query("insert into a values(3,'z')"));
    ASSERT_TRUE(db.Begin());
    ASSERT_TRUE(db.Query("delete from b"));
    ASSERT_TRUE(db.Begin());
    ASSERT_TRUE(db.Query("delete from a"));
    ASSERT_TRUE(db.Commit());
    ASSERT_TRUE(db.Commit());
    // The two inner commits only fold their work into the outer transaction, whose view of a is
    // now empty. The outer rollback then returns to one row in each table.
    EXPECT_EQ(One("select count(*) from a"), "0");
    ASSERT_TRUE(db.Rollback());
    EXPECT_EQ(One("select count(*) from a"), "1");
    EXPECT_EQ(One("select count(*) from b"), "1");
    EXPECT_FALSE(db.Rollback());

    // The outermost commit is the one that makes the work durable.
    ASSERT_TRUE(db.Begin());
    ASSERT_TRUE(db.Begin());
    ASSERT_TRUE(db.Query("insert into b values(2,'w')"));
    ASSERT_TRUE(db.Commit());
    // A second connection sees committed data only: it counts 1 after the inner commit and 2 after
    // the outer one.
    cSQLite other;
    ASSERT_TRUE(other.Open(dir.File("t.db"), cSQL::kReadOnly));
    ASSERT_TRUE(other.Query("select count(*) from b"));
    ASSERT_TRUE(other.StoreResult());
    EXPECT_STREQ(other.FetchRow()[0], "1");
    // Ends the read before db commits. In rollback-journal mode an open reader holds a shared lock
    // that would keep the commit from finishing.
    ASSERT_TRUE(other.FreeResult());
    ASSERT_TRUE(db.Commit());
    ASSERT_TRUE(other.Query("select count(*) from b"));
    ASSERT_TRUE(other.StoreResult());
    EXPECT_STREQ(other.FetchRow()[0], "2");
    ASSERT_TRUE(other.FreeResult());
}

TEST_F(SQLiteTest, TransactionThatSQLiteEndedForgetsItsSavepoints)
{
    ASSERT_TRUE(db.Begin());
    ASSERT_TRUE(db.Begin());
    // A raw ROLLBACK ends the whole transaction behind the wrapper's back.
    ASSERT_TRUE(db.Query("ROLLBACK"));
    // Two levels were begun, but SQLite has no transaction any more, so the wrapper must go by
    // SQLite's state and not by its own count.
    EXPECT_FALSE(db.Commit());
    // This has to start a real outermost transaction again. The rollback restores both rows, and a
    // second one finds nothing open.
    ASSERT_TRUE(db.Begin()) << db.LastError();
    ASSERT_TRUE(db.Query("delete from a"));
    ASSERT_TRUE(db.Rollback());
    EXPECT_EQ(One("select count(*) from a"), "2");
    EXPECT_FALSE(db.Rollback());
}

TEST_F(SQLiteTest, FailedBeginIsAFailure)
{
    cSQLite closed;
    EXPECT_FALSE(closed.Begin());
    // A connection that was never opened still has to explain its failure.
    EXPECT_FALSE(closed.LastError().empty());
    // A read whose last step failed is reported before the transaction starts.
    ASSERT_TRUE(db.Query("select abs(-9223372036854775807 - 1)"));
    ASSERT_TRUE(db.StoreResult());
    EXPECT_EQ(db.FetchRow(), nullptr);
    // The pending read failure is reported here and no transaction is started. The report clears
    // it, so the next Begin works.
    EXPECT_FALSE(db.Begin());
    EXPECT_TRUE(db.Begin()) << db.LastError();
    EXPECT_TRUE(db.Rollback());
}

TEST_F(SQLiteTest, FailuresLogTheirStatementAndSQLitesError)
{
    std::vector<std::string> lines;
    // Keeps only the lines at failure level, so other logging cannot upset the count of five
    // below.
    GetLog()->SetSink([&](int level, const std::u16string& line) {
        if (level == kLogFail) {
            lines.push_back(ToUtf8(line));
        }
    });
    // Takes the sink away on every way out, including the return of a failed ASSERT. The sink
    // refers to the local lines, and this object is destroyed before lines because it is declared
    // after it.
    struct Unset {
        ~Unset() { GetLog()->SetSink(nullptr); }
    } unset;

    // Prepare, through the current statement and through Prepare.
    EXPECT_FALSE(db.Query("select nosuch from a"));
    cSQLStatement st;
    EXPECT_FALSE(db.Prepare("update missing_table set v = ?1", st));
    // A step failure of a prepared statement, and of a script.
    ASSERT_TRUE(db.Execute("create unique index a_id on a(id)"));
    ASSERT_TRUE(db.Prepare("insert into a values(?1, ?2)", st));
    st.Bind(1, 1);
    // A marker that must not show up in the log: the logged SQL keeps its ?1 and ?2 in place of
    // the values.
    st.Bind(2, "secret");
    EXPECT_FALSE(st.Run());
    EXPECT_FALSE(db.Execute("insert into a values(2, 'x')"));
    // Opening a file that is no database.
    cSQLite other;
    EXPECT_FALSE(other.Open(dir.File("missing.db"), cSQL::kReadOnly));

    // Each of the five failures writes one line, in the order they happen: Query, Prepare, Run,
    // Execute and Open. The indexes below depend on that order.
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_NE(lines[0].find("no such column: nosuch"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("[select nosuch from a]"), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("no such table: missing_table"), std::string::npos) << lines[1];
    EXPECT_NE(lines[1].find("update missing_table"), std::string::npos) << lines[1];
    EXPECT_NE(lines[2].find("UNIQUE constraint failed: a.id"), std::string::npos) << lines[2];
    EXPECT_NE(lines[2].find("[insert into a values(?1, ?2)]"), std::string::npos) << lines[2];
    EXPECT_EQ(lines[2].find("secret"), std::string::npos) << "bound values stay out of the log";
    EXPECT_NE(lines[3].find("insert into a values(2, 'x')"), std::string::npos) << lines[3];
    EXPECT_NE(lines[4].find("missing.db"), std::string::npos) << lines[4];
}

TEST_F(SQLiteTest, CloseIsSafeToRepeat)
{
    cSQLite never;
    EXPECT_TRUE(never.Close());
    EXPECT_TRUE(never.Close());

    // A select left pending by Query belongs to the connection and does not hold up Close, unlike
    // a statement the caller holds.
    ASSERT_TRUE(db.Query("select id from a"));
    EXPECT_TRUE(db.Close());
    EXPECT_FALSE(db.IsOpen());
    EXPECT_TRUE(db.Close());
    EXPECT_FALSE(db.Query("select 1"));
    EXPECT_EQ(db.FetchRow(), nullptr);
    std::u16string out = u"keep";
    // Without a connection EscapeW returns 0 and empties the output, so the old text cannot be
    // mistaken for a result.
    EXPECT_EQ(db.EscapeW(out, u"a\nb"), 0);
    EXPECT_EQ(out, u"");
}

TEST_F(SQLiteTest, CloseRefusesWhileAStatementIsAlive)
{
    cSQLStatement st;
    ASSERT_TRUE(db.Prepare("select id from a", st));
    // The refusal leaves the connection open and usable; once the statement is finalized, Close
    // can be called again.
    EXPECT_FALSE(db.Close());
    EXPECT_TRUE(db.IsOpen());
    st.Finalize();
    EXPECT_TRUE(db.Close());
}

// A kept statement is prepared once, handed out fresh (reset, nothing bound)
// each time, and freed with the connection, so closing is not refused.
TEST_F(SQLiteTest, KeptStatementsArePreparedOnceAndGoWithTheConnection)
{
    const char* sql = "select v from a where id = ?1;";
    cSQLStatement* first = db.Kept(sql);
    ASSERT_NE(first, nullptr) << db.LastError();
    ASSERT_TRUE(first->Bind(1, 1));
    // The statement is left on its row with a value bound, so the next Kept has both to reset and
    // to unbind.
    ASSERT_EQ(first->Step(), cSQLStatement::kRow);
    EXPECT_STREQ(first->ColumnText(0), "x");

    // A separate string object shows that the lookup goes by the content of the text and not by
    // its address.
    cSQLStatement* again = db.Kept(std::string(sql)); // another copy of the text
    EXPECT_EQ(again, first);
    EXPECT_EQ(again->Step(), cSQLStatement::kDone) << "nothing bound: id = null matches no row";

    // A text that cannot be prepared gives null, so callers have to check the pointer before
    // binding.
    EXPECT_EQ(db.Kept("select nothing from nowhere;"), nullptr);
    EXPECT_FALSE(db.LastError().empty());

    EXPECT_TRUE(db.Close());
    EXPECT_EQ(db.Kept(sql), nullptr);
}

TEST_F(SQLiteTest, OpenReplacesThePreviousConnection)
{
    cSQLite other;
    ASSERT_TRUE(other.Open(dir.File("u.db"), cSQL::kReadWriteCreate));
    ASSERT_TRUE(other.Execute("create table only_u(x)"));
    ASSERT_TRUE(other.Close());

    ASSERT_TRUE(db.Open(dir.File("u.db"), cSQL::kReadWrite));
    EXPECT_EQ(One("select count(*) from only_u"), "0");
    EXPECT_EQ(One("select count(*) from a"), "<none>");

    // A failed open leaves nothing open.
    EXPECT_FALSE(db.Open(dir.File("missing.db"), cSQL::kReadWrite));
    // The earlier connection is closed even though the new one failed, so a caller cannot go on
    // with the old database by mistake.
    EXPECT_FALSE(db.IsOpen());
    EXPECT_FALSE(db.LastError().empty());
}

TEST_F(SQLiteTest, MissingOrForeignFilesNeverOpen)
{
    cSQLite s;
    for (const auto mode : {cSQL::kReadOnly, cSQL::kReadWrite}) {
        EXPECT_FALSE(s.Open(dir.File("none.db"), mode));
        // Neither mode may leave an empty file behind, which would look like a database on the
        // next attempt.
        EXPECT_FALSE(std::filesystem::exists(dir.File("none.db")));
    }
    dir.Write("junk.db", "this is no database, only some text that is long enough to matter....................."
                         "...............................................................................");
    // SQLite does not look at the file's content until the first access, so Open has to read from
    // it to refuse a foreign file.
    EXPECT_FALSE(s.Open(dir.File("junk.db"), cSQL::kReadOnly));
    EXPECT_FALSE(s.IsOpen());
}

TEST_F(SQLiteTest, ReadOnlyConnectionRefusesWrites)
{
    ASSERT_TRUE(db.Close());
    cSQLite ro;
    ASSERT_TRUE(ro.Open(dir.File("t.db"), cSQL::kReadOnly));
    EXPECT_FALSE(ro.Query("delete from a"));
    // The refused delete does not spoil the connection; reads go on and find both rows.
    ASSERT_TRUE(ro.Query("select count(*) from a"));
    ro.StoreResult();
    cSQL::Row row = ro.FetchRow();
    ASSERT_NE(row, nullptr);
    EXPECT_STREQ(row[0], "2");
}

TEST_F(SQLiteTest, EscapeOnlyTouchesLineBreaksAndEof)
{
    std::string out = "untouched";
    // The line break becomes a backslash and an n, so three characters turn into four. The return
    // value is the length written.
    EXPECT_EQ(db.Escape(out, "a\nb"), 4);
    EXPECT_EQ(out, "a\\nb");
    // Quotes and the backslash pass unchanged. The nine characters before the carriage return
    // stay, and the two control characters become two each: 9 + 4 = 13.
    EXPECT_EQ(db.Escape(out, "it's \"x\"\\\r\x1A"), 13);
    EXPECT_EQ(out, "it's \"x\"\\\\r\\Z");
    std::string back;
    // Six characters shrink to four: the escaped n becomes a line break and the escaped quote
    // loses its backslash.
    EXPECT_EQ(db.Unescape(back, "a\\nb\\'"), 4);
    EXPECT_EQ(back, "a\nb'");

    std::u16string wide;
    EXPECT_EQ(db.EscapeW(wide, u"\uB4DC\r"), 3);
    EXPECT_EQ(wide, u"\uB4DC\\r");
    EXPECT_EQ(db.EscapeW(wide, u"plain"), 5);
    EXPECT_EQ(wide, u"plain");
    out = "untouched";
    // Empty input returns 0 and leaves the output alone, so a caller that reuses a string must go
    // by the return value.
    EXPECT_EQ(db.Escape(out, ""), 0);
    EXPECT_EQ(out, "untouched");
}

TEST_F(SQLiteTest, WriteAheadLogIsPersistentAndSynchronousNormal)
{
    ASSERT_TRUE(db.UseWriteAheadLog()) << db.LastError();
    // The value 1 means NORMAL. The setting belongs to the connection and is not stored in the
    // file, so it is read through db itself.
    EXPECT_EQ(One("pragma synchronous"), "1");
    ASSERT_TRUE(db.Query("insert into a values(3,'z')"));
    cSQLite second;
    // The journal mode is stored in the file, so a connection that never asked for the log still
    // finds it in use.
    ASSERT_TRUE(second.Open(dir.File("t.db"), cSQL::kReadWrite));
    cSQLStatement st;
    ASSERT_TRUE(second.Prepare("pragma journal_mode", st));
    ASSERT_EQ(st.Step(), cSQLStatement::kRow);
    EXPECT_STREQ(st.ColumnText(0), "wal");
}

// The log is copied into the file at a quiet moment, not by the commit that
// grows it past the threshold, and not inside a transaction; a log past the
// bound is copied by its commit all the same.
TEST_F(SQLiteTest, DeferredCheckpointsWaitForAQuietMomentUpToTheirBound)
{
    ASSERT_TRUE(db.UseWriteAheadLog()) << db.LastError();
    // Four pages make a checkpoint due and 64 are the bound. With pages of 4096 bytes, the
    // 40000-byte blob takes about 10 and falls between them; the 400000-byte one takes about 98
    // and passes the bound.
    DeferCheckpoints(db, 4, 64);
    // Under write-ahead logging the main file grows only when the log is copied into it, so its
    // size shows whether a checkpoint ran.
    const auto fileSize = [&] { return std::filesystem::file_size(dir.File("t.db")); };
    EXPECT_TRUE(CheckpointIfDue(db)); // nothing due
    const auto before = fileSize();
    // About ten pages into the log.
    ASSERT_TRUE(db.Execute("create table big(v blob); insert into big values(zeroblob(40000));")) << db.LastError();
    EXPECT_EQ(fileSize(), before) << "the commit copied the log";
    ASSERT_TRUE(db.Begin());
    // Inside a transaction nothing is copied, yet the call still reports success: waiting is no
    // failure.
    EXPECT_TRUE(CheckpointIfDue(db));
    ASSERT_TRUE(db.Commit());
    EXPECT_EQ(fileSize(), before) << "copied inside a transaction";
    ASSERT_TRUE(CheckpointIfDue(db)) << db.LastError();
    const auto copied = fileSize();
    EXPECT_GT(copied, before);
    EXPECT_EQ(One("select length(v) from big"), "40000");

    // A hundred pages at once: past the bound, copied by the commit.
    ASSERT_TRUE(db.Execute("insert into big values(zeroblob(400000));")) << db.LastError();
    // Asks for less than the 400000 bytes written, so the check does not depend on the exact page
    // count.
    EXPECT_GT(fileSize(), copied + 300000);
}

TEST_F(SQLiteTest, AQuietCheckpointStartsTheLogOverSoTheNextCommitOnlyAppends)
{
    ASSERT_TRUE(db.UseWriteAheadLog()) << db.LastError();
    DeferCheckpoints(db, 4, 64);
    ASSERT_TRUE(
        db.Execute("PRAGMA user_version = 7; create table big(v blob); insert into big values(zeroblob(40000));"))
        << db.LastError();
    ASSERT_TRUE(CheckpointIfDue(db)) << db.LastError();
    // The log's header (its salts and checkpoint sequence) is written when
    // the log starts over, with a sync: already done, not by the next commit.
    const auto header = [&] {
        // SQLite keeps the log beside the database under the same name with "-wal" added, and its
        // header is the first 32 bytes.
        std::ifstream wal(dir.File("t.db") + "-wal", std::ios::binary);
        std::string bytes(32, '\0');
        wal.read(bytes.data(), 32);
        // A missing or short file puts the stream in a failed state and gives an empty string,
        // which the ASSERT below catches.
        return wal ? bytes : std::string();
    };
    const std::string restarted = header();
    ASSERT_FALSE(restarted.empty());
    ASSERT_TRUE(db.Execute("insert into big values(x'01');")) << db.LastError();
    // An unchanged header shows that this commit only added to the log; had it been the one to
    // start the log over, the salts would differ.
    EXPECT_EQ(header(), restarted);
    EXPECT_EQ(One("PRAGMA user_version"), "7");
    // Two rows with 40000 + 1 bytes: the content from before the checkpoint and the later row are
    // both there.
    EXPECT_EQ(One("select count(*) || ',' || sum(length(v)) from big"), "2,40001");
}

TEST_F(SQLiteTest, AttachIsReadOnlyAndNeedsTheFile)
{
    // A file name with URI-special characters still attaches.
    const std::string serverPath = dir.File("s?x%#.db");
    {
        // The inner scope ends this connection before the file is attached.
        cSQLite server;
        ASSERT_TRUE(server.Open(serverPath, cSQL::kReadWriteCreate));
        ASSERT_TRUE(server.Execute("create table item(id); insert into item values(9);"));
    }
    // In a URI file name "?" starts the parameters, "#" the fragment and "%" an escape. Passed on
    // as they are, they would cut the path short after "s".
    ASSERT_TRUE(db.AttachReadOnly(serverPath, "servrd")) << db.LastError();
    // The main database has no table item, so the plain name resolves to the attached one.
    EXPECT_EQ(One("select id from item"), "9");
    EXPECT_FALSE(db.Query("insert into item values(10)"));
    EXPECT_EQ(One("select count(*) from servrd.item"), "1");

    EXPECT_FALSE(db.AttachReadOnly(dir.File("gone.db"), "other"));
    // A plain ATTACH can create a missing file, so the test also checks that none has appeared.
    EXPECT_FALSE(std::filesystem::exists(dir.File("gone.db")));
    // An alias that is no plain name is refused, and the two rows still in a show that no part of
    // it ran as SQL.
    EXPECT_FALSE(db.AttachReadOnly(serverPath, "x; drop table a"));
    EXPECT_EQ(One("select count(*) from a"), "2");
}

TEST(GameDatabasesTest, AccessorsAreStableAndDistinct)
{
    // Repeated calls must give the same object, as callers share one connection through the
    // pointer.
    EXPECT_EQ(GetUserDB(), GetUserDB());
    EXPECT_EQ(GetGameDB(), GetGameDB());
    EXPECT_NE(GetUserDB(), GetGameDB());
    // Asking for the connection does not open it. This holds only while nothing run earlier in the
    // same process has opened the game database.
    EXPECT_FALSE(GetGameDB()->IsOpen());
}

} // namespace
} // namespace Lumra
