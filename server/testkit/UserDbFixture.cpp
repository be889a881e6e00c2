/*
 * Gives each test databases of its own: one prepared directory is built for the whole program, and
 * every test copies the databases from it into its own directory. That directory is entered before
 * the databases open, and left only after they are closed. The dumps turn tables into text, so
 * that a test can compare the data before and after a step.
 */
#include "server/testkit/UserDbFixture.h"

#include "server/testkit/ResetSingletons.h"

namespace Lumra::TestKit {
namespace {

namespace fs = std::filesystem;

constexpr const char* kDatabases[] = {"brisale.db", "server.db", "user.db"};

// The built databases and event scripts, copied once per test program; the
// user database is already switched to its write-ahead log there, so the
// per-test copies open without rewriting their header.
const cTempDir& PristineGameDir()
{
    static const cTempDir dir;
    // Runs once, on the first call, and has to stand after `dir`, which it fills.
    static const bool built = [] {
        const cTempDir& d = dir;
        const fs::path source(WYRM_GAME_DIR);
        fs::create_directories(d.Path() / "DB");
        fs::copy_file(source / "DB" / "brisale.db", d.Path() / "DB" / "brisale.db");
        fs::copy_file(source / "DB" / "server.db", d.Path() / "DB" / "server.db");
        fs::copy_file(source / "DB" / "user.init.db", d.Path() / "DB" / "user.db");
        fs::copy(source / "Events", d.Path() / "Events");
        cSQLite user;
        if (!user.Open(d.File("DB/user.db"), cSQL::kReadWrite) || !user.UseWriteAheadLog()) {
            ADD_FAILURE() << "cannot prepare the user database: " << user.LastError();
        }
        return true;
    }();
    (void)built;
    return dir;
}

} // namespace

void cUserDbTest::SetUp()
{
    const cTempDir& pristine = PristineGameDir();
    fs::create_directories(m_dir.Path() / "DB");
    for (const char* name : kDatabases) {
        fs::copy_file(pristine.Path() / "DB" / name, m_dir.Path() / "DB" / name);
    }
    m_cwd.emplace(m_dir.Path());
    ASSERT_TRUE(DB::OpenDatabases());
}

void cUserDbTest::TearDown()
{
    // Closes the databases while the test's directory is still in use.
    ResetSingletons();
    m_cwd.reset();
}

void cUserDbTest::CopyEvents()
{
    // Without options this copies the directory's files but no subdirectories, and throws if a
    // file is there already, so it can run only once in a test.
    std::filesystem::copy(PristineGameDir().Path() / "Events", m_dir.Path() / "Events");
}

std::string cUserDbTest::Dump(const std::vector<std::string>& tables)
{
    std::string all;
    for (const std::string& table : tables) {
        cSQLStatement st;
        // The order by rowid makes dumps of unchanged rows equal. A row of 1 and null comes out as
        // 1|NULL| on a line under the table's name.
        const std::string sql = "select * from \"" + table + "\" order by rowid;";
        EXPECT_TRUE(GetUserDB()->Prepare(sql, st)) << sql;
        all += table + ":\n";
        while (st.Step() == cSQLStatement::kRow) {
            for (int c = 0; c < st.ColumnCount(); ++c) {
                const char* text = st.ColumnText(c);
                all += text != nullptr ? text : "NULL";
                all += '|';
            }
            all += '\n';
        }
    }
    return all;
}

std::string cUserDbTest::AllRows()
{
    std::vector<std::string> tables;
    cSQLStatement st;
    EXPECT_TRUE(GetUserDB()->Prepare("select name from sqlite_master where type = 'table' order by name;", st));
    while (st.Step() == cSQLStatement::kRow) {
        tables.emplace_back(st.ColumnText(0));
    }
    return Dump(tables);
}

} // namespace Lumra::TestKit
