/*
 * Pins down the rules the other DB calls build on: opening the databases together, money limits,
 * new ids, nested transactions, stored moments, formatted statements and turning column text into
 * numbers. DBTest writes three small databases into a temporary directory, makes it the working
 * directory and opens them by their relative paths; its tests then change data through the DB
 * calls and read it back with One(). The open test does without that fixture because it needs
 * files to be missing, and the row tests because they need no game files.
 */
#include "server/db/DBAccess.h"
#include "server/db/DBConventions.h"
#include "server/db/DBRows.h"

#include "framework/testkit/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

namespace Lumra {
namespace {

// A failed ASSERT in here leaves only this helper: the failure is recorded, but the caller carries
// on.
void MakeDatabase(const std::string& path, const char* script)
{
    cSQLite db;
    ASSERT_TRUE(db.Open(path, cSQL::kReadWriteCreate));
    ASSERT_TRUE(db.Execute(script)) << db.LastError();
}

// A game directory with the three databases, opened the way the game does.
class DBTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // SQLite creates a missing database file but not a missing directory.
        std::filesystem::create_directories(dir.Path() / "DB");
        MakeDatabase(dir.File("DB/brisale.db"), "create table version(info); insert into version values(3);");
        // The table named shared exists here and in user.db with different values, so a query on
        // it reveals which database answered.
        MakeDatabase(dir.File("DB/server.db"), "create table item(id, name); insert into item values(5, 'sword');"
                                               "create table shared(v); insert into shared values('server');");
        MakeDatabase(dir.File("DB/user.db"),
                     "create table version(info); insert into version values(1);"
                     "create table user_info(id, user_id, user_passwd, cash);"
                     "create table pc_info(user_id, server_num, char_slot_num, gold, token);"
                     "create table assistant_info(user_id, pc_server_num, pc_char_slot_num, id);"
                     "create table shared(v); insert into shared values('user');"
                     "create table moments(t);"
                     "insert into pc_info values(1, 2, 0, 100, 0), (1, 2, 1, 2147483647, 5);");
        // Has to come before OpenDatabases, which looks for the files under the current directory.
        cwd.emplace(dir.Path());
        ASSERT_TRUE(DB::OpenDatabases()) << GetUserDB()->LastError();
    }
    // Runs before the members are destroyed, so the databases are closed by the time the temporary
    // directory goes.
    void TearDown() override { DB::CloseDatabases(); }

    std::string One(const char* sql)
    {
        cSQLStatement st;
        if (!GetUserDB()->Prepare(sql, st) || st.Step() != cSQLStatement::kRow) {
            return "<none>";
        }
        return st.ColumnText(0) ? st.ColumnText(0) : "<null>";
    }

    // The order matters: members are destroyed in reverse, so cwd ends before the directory it
    // points into.
    TestKit::cTempDir dir;
    std::optional<TestKit::cScopedCwd> cwd;
};

TEST_F(DBTest, ServerTablesAreFoundWithoutPrefixAndStayReadOnly)
{
    // SQLite searches the main database before the attached ones for a name without prefix. item
    // exists only in server.db, attached as servrd, and is found there.
    EXPECT_EQ(One("select name from item where id = 5"), "sword");
    EXPECT_EQ(One("select v from shared"), "user"); // the user database's own table wins
    EXPECT_EQ(One("select v from servrd.shared"), "server");
    EXPECT_FALSE(DB::Execute(u"delete from item"));
    EXPECT_EQ(One("select count(*) from item"), "1");
    EXPECT_EQ(One("pragma journal_mode"), "wal");
    EXPECT_TRUE(GetGameDB()->IsOpen());
    EXPECT_FALSE(GetGameDB()->Query("delete from version"));
}

TEST_F(DBTest, VersionIsSetAndReadBack)
{
    std::int32_t version = -1;
    ASSERT_TRUE(DB::GetUserDBVersion(version));
    EXPECT_EQ(version, 1);
    ASSERT_TRUE(DB::SetUserDBVersion(42));
    ASSERT_TRUE(DB::GetUserDBVersion(version));
    EXPECT_EQ(version, 42);

    ASSERT_TRUE(DB::Execute(u"delete from version"));
    EXPECT_FALSE(DB::SetUserDBVersion(43)); // no row took it
    // An empty version table reads as version 0 with success, although setting a version on it
    // fails.
    ASSERT_TRUE(DB::GetUserDBVersion(version));
    EXPECT_EQ(version, 0);
}

TEST_F(DBTest, MoneyGuardKeepsAmountsInRangeAndSaysSo)
{
    const std::u16string first = DB::PcInfoScope(1, 2, 0);
    const std::u16string rich = DB::PcInfoScope(1, 2, 1);
    // The cases run in order on the same two rows: 100 - 30 = 70, then -71 would give -1 and is
    // refused, and -70 reaches exactly 0, which is allowed. The rich character is already at the
    // upper limit, so +1 is refused until -1 has made room.
    struct Case {
        const std::u16string* scope;
        std::int32_t change;
        bool applied;
        const char* gold;
    } cases[] = {
        {&first, -30, true, "70"},       {&first, -71, false, "70"},      {&first, -70, true, "0"},
        {&rich, 1, false, "2147483647"}, {&rich, -1, true, "2147483646"}, {&rich, 1, true, "2147483647"},
    };
    for (const Case& c : cases) {
        // Starts as the opposite of the expected value, so a call that never sets it fails the
        // test.
        bool applied = !c.applied;
        // A refused change still returns true, since the statement itself ran; only applied tells
        // whether the money moved. Callers have to check both.
        ASSERT_TRUE(DB::AddMoney(u"pc_info", u"gold", *c.scope, c.change, applied));
        EXPECT_EQ(applied, c.applied) << c.change;
        EXPECT_EQ(One(c.scope == &first ? "select gold from pc_info where char_slot_num = 0"
                                        : "select gold from pc_info where char_slot_num = 1"),
                  c.gold);
    }
    // SQLite adds in 64 bits, so the sum can be compared with the 32-bit limit without overflowing
    // first.
    EXPECT_EQ(DB::MoneyGuard(u"gold", -5), u"gold + -5 >= 0 and (gold + -5) <= 2147483647");
    bool applied = true;
    ASSERT_TRUE(DB::AddMoney(u"pc_info", u"token", DB::PcInfoScope(9, 9, 9), 5, applied));
    EXPECT_FALSE(applied); // no such character
}

TEST_F(DBTest, NewIdsAreMaxPlusOneInScope)
{
    std::uint64_t id = 99;
    // An empty table gives 0 as the first id, overwriting the 99.
    ASSERT_TRUE(DB::NextId(u"user_info", u"id", u"", id));
    EXPECT_EQ(id, 0u);
    ASSERT_TRUE(DB::Execute(u"insert into assistant_info values(1, 2, 0, 254), (1, 2, 0, 3), (7, 2, 0, 9)"));
    // The highest id in scope is 254, so the next is 255. The gap above 3 is not filled, and user
    // 7's row does not count.
    ASSERT_TRUE(DB::NextId(u"assistant_info", u"id", DB::CharacterScope(1, 2, 0), id));
    EXPECT_EQ(id, 255u);
    ASSERT_TRUE(DB::NextId(u"assistant_info", u"id", DB::CharacterScope(1, 2, 1), id));
    EXPECT_EQ(id, 0u);
    ASSERT_TRUE(DB::Execute(u"insert into assistant_info values(1, 2, 0, 255)"));
    ASSERT_TRUE(DB::NextId(u"assistant_info", u"id", DB::CharacterScope(1, 2, 0), id));
    EXPECT_EQ(static_cast<std::uint8_t>(id), 0u); // an 8-bit id wraps
    EXPECT_FALSE(DB::NextId(u"no_table", u"id", u"", id));
}

TEST_F(DBTest, TransactionRollsBackUnlessCommitted)
{
    {
        // Leaves its scope without a Commit, and that alone brings both rows back.
        DB::cTransaction tx;
        ASSERT_TRUE(tx.IsActive());
        ASSERT_TRUE(DB::Execute(u"delete from pc_info"));
    }
    EXPECT_EQ(One("select count(*) from pc_info"), "2");
    {
        DB::cTransaction tx;
        ASSERT_TRUE(DB::Execute(u"delete from pc_info where char_slot_num = 0"));
        EXPECT_TRUE(tx.Commit());
        // The transaction ended with the first Commit, so a second one reports failure.
        EXPECT_FALSE(tx.Commit());
    }
    EXPECT_EQ(One("select count(*) from pc_info"), "1");
    // A transaction opened inside another nests in it: its rollback undoes
    // only its own work, its commit leaves the outcome to the outer one.
    DB::cTransaction outer;
    {
        DB::cTransaction inner;
        EXPECT_TRUE(inner.IsActive());
        ASSERT_TRUE(DB::Execute(u"delete from pc_info"));
    }
    EXPECT_EQ(One("select count(*) from pc_info"), "1");
    {
        DB::cTransaction inner;
        ASSERT_TRUE(DB::Execute(u"delete from pc_info"));
        EXPECT_TRUE(inner.Commit());
    }
    EXPECT_EQ(One("select count(*) from pc_info"), "0");
    // The inner transaction had committed its delete, yet the outer rollback undoes that too: the
    // count goes from 0 back to 1.
    EXPECT_TRUE(outer.Rollback());
    EXPECT_EQ(One("select count(*) from pc_info"), "1");
}

TEST_F(DBTest, ElapsedSecondsOfStoredMoments)
{
    std::u16string sql = u"insert into moments values(" + DB::SecondsBeforeNow(90) + u")";
    ASSERT_TRUE(DB::Execute(sql));
    cSQLStatement st;
    ASSERT_TRUE(DB::Prepare(u"select " + DB::ElapsedSecondsSince(u"t") + u" from moments", st));
    ASSERT_EQ(st.Step(), cSQLStatement::kRow);
    const std::uint32_t elapsed = DB::ColU32(st, 0);
    // The database's real clock runs on between the two statements, hence the two seconds of
    // leeway.
    EXPECT_GE(elapsed, 90u);
    EXPECT_LE(elapsed, 92u);
}

TEST_F(DBTest, FormattedStatementsThatCannotBeBuiltNeverRun)
{
    bool applied = true;
    // applied starts as true, so the refused calls must clear it as well as return false.
    EXPECT_FALSE(DB::ExecuteChange(applied, u""));
    EXPECT_FALSE(
        DB::ExecuteChange(applied, u"delete from pc_info where user_id = %s", static_cast<const char16_t*>(nullptr)));
    EXPECT_FALSE(applied);
    EXPECT_TRUE(DB::ExecuteChange(applied, u"update pc_info set token = %d where %s", 3, DB::PcInfoScope(1, 2, 0)));
    EXPECT_TRUE(applied);
    // Both characters are still there, so the delete with the null argument was never sent.
    EXPECT_EQ(One("select count(*) from pc_info"), "2");
}

TEST(DBOpenTest, MissingStaticDatabasesAreAnErrorAndStayMissing)
{
    TestKit::cTempDir dir;
    std::filesystem::create_directories(dir.Path() / "DB");
    TestKit::cScopedCwd cwd(dir.Path());
    MakeDatabase("DB/user.db", "create table version(info);");
    // Opening must not create what it cannot find: an empty file left behind would pass for a
    // database on the next start.
    EXPECT_FALSE(DB::OpenDatabases()); // no brisale.db
    EXPECT_FALSE(std::filesystem::exists("DB/brisale.db"));
    MakeDatabase("DB/brisale.db", "create table version(info);");
    EXPECT_FALSE(DB::OpenDatabases()); // no server.db
    EXPECT_FALSE(std::filesystem::exists("DB/server.db"));
    // user.db was there both times, but a failed opening must leave no database open.
    EXPECT_FALSE(GetUserDB()->IsOpen());
    EXPECT_FALSE(GetGameDB()->IsOpen());
}

TEST(DBRowsTest, ColumnTextsBecomeValues)
{
    EXPECT_EQ(DB::ToU32("42"), 42u);
    // A negative number wraps around to its unsigned value, while one too large for the type stops
    // at the largest value.
    EXPECT_EQ(DB::ToU32("-1"), 4294967295u);
    EXPECT_EQ(DB::ToU32("99999999999"), 4294967295u);
    EXPECT_EQ(DB::ToU32(nullptr), 0u);
    // Reading stops at the first character that is not part of the number.
    EXPECT_EQ(DB::ToI32("-7x"), -7);
    EXPECT_EQ(DB::ToI32("99999999999"), 2147483647);
    EXPECT_EQ(DB::ToI32(nullptr), 0);
    EXPECT_TRUE(DB::ToFlag("2"));
    EXPECT_FALSE(DB::ToFlag("0"));
    EXPECT_EQ(DB::ToU64("18446744073709551615"), 18446744073709551615ull);
    EXPECT_EQ(DB::ToU64("-1"), 18446744073709551615ull);
    EXPECT_FLOAT_EQ(DB::ToFloat("1.5"), 1.5f);

    // Room for three units and the terminator. After "ab" one unit is left, but the four-byte
    // sequence below needs two.
    char16_t name[4];
    DB::ToText(name, "ab");
    EXPECT_EQ(std::u16string(name), u"ab");
    // The terminator after "ab" is at index 2, so this shows that the rest of the uninitialised
    // buffer is cleared too.
    EXPECT_EQ(name[3], 0);
    DB::ToText(name, "abcdef");
    EXPECT_EQ(std::u16string(name), u"abc");
    DB::ToText(name, "ab\xF0\x9F\x90\x89"); // a pair that does not fit is left out whole
    EXPECT_EQ(std::u16string(name), u"ab");
    DB::ToText(name, nullptr);
    EXPECT_EQ(std::u16string(name), u"");
}

TEST(DBRowsTest, IntegerColumnsReadAsTheirDecimalTextWould)
{
    cSQLite db;
    ASSERT_TRUE(db.Open(":memory:", cSQL::kReadWriteCreate));
    cSQLStatement st;
    // Each value is selected twice, as itself and as text, so that both ways of reading it can be
    // compared. The list covers both sides of the 32-bit limits, the ends of the 64-bit range,
    // null, fractions, text and a blob.
    ASSERT_TRUE(db.Prepare("select column1, cast(column1 as text) from (values (0), (1), (42), (4294967295), "
                           "(4294967296), (2147483647), (2147483648), (-1), (-5), (-2147483648), (-2147483649), "
                           "(9223372036854775807), (-9223372036854775808), (null), (1.5), (-2.5), ('12abc'), "
                           "(' 7'), ('x'), (x'3132'))",
                           st));
    int rows = 0;
    while (st.Step() == cSQLStatement::kRow) {
        ++rows;
        const char* text = st.ColumnText(1);
        SCOPED_TRACE(text != nullptr ? text : "null");
        // The Col functions must give the same result as converting the column's text, including
        // how they wrap, clamp and cut off, so callers can use either.
        EXPECT_EQ(DB::ColU32(st, 0), DB::ToU32(text));
        EXPECT_EQ(DB::ColI32(st, 0), DB::ToI32(text));
        EXPECT_EQ(DB::ColFlag(st, 0), DB::ToFlag(text));
        EXPECT_EQ(DB::ColU64(st, 0), DB::ToU64(text));
    }
    // An error in Step would also end the loop, so the count makes sure that all 20 values were
    // compared.
    EXPECT_EQ(rows, 20);
}

} // namespace
} // namespace Lumra
