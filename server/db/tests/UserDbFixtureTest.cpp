#include "server/testkit/CharacterDbFixture.h"
#include "server/testkit/ResetSingletons.h"
#include "server/testkit/UserDbFixture.h"

#include "server/db/DBAccess.h"

namespace Lumra {

using UserDbFixture = TestKit::cUserDbTest;
using CharacterDbFixture = TestKit::cCharacterDbTest;

TEST_F(UserDbFixture, TemplateOpensWithServerTablesAttached)
{
    std::int32_t version = 0;
    ASSERT_TRUE(DB::GetUserDBVersion(version));
    EXPECT_GT(version, 0);
    EXPECT_EQ(Count("user_info"), 0);
    EXPECT_GT(Count("item"), 0) << "static tables are found without a schema prefix";
    Exec("insert into version(info) values(1);");
    EXPECT_EQ(Count("version"), 2);
}

TEST_F(CharacterDbFixture, TheNextTestStartsInEnglishWhateverLanguageThisOneLeft)
{
    cGameManager& game = *cSingleTone<cGameManager>::GetInstance();
    game.SetLanguage(3);
    TestKit::ResetSingletons();
    EXPECT_EQ(game.m_languageId, 2u);
    // The next test's set-up writes its new settings file in the language
    // it finds, and its texts follow that file.
    game.SetConfigPath("DB/next.eca");
    std::uint8_t language = 0, music = 0, effects = 0;
    ASSERT_TRUE(game.LoadConfig(language, music, effects));
    EXPECT_EQ(language, 2);
}

namespace {

// The gold of item 103 through a kept statement, as the requests read it.
std::string UserDbFixtureTestKeptGold()
{
    cSQLStatement* st = DB::Kept(u"select gold from item where id = ?1;");
    if (st == nullptr || !st->Bind(1, 103) || st->Step() != cSQLStatement::kRow) {
        return "none";
    }
    const std::string gold = st->ColumnText(0);
    st->Reset();
    return gold;
}

bool UserDbFixtureTestWrite(const char* path, const std::string& sql)
{
    cSQLite other;
    return other.Open(path, cSQL::kReadWrite) && other.Execute(sql);
}

// The first column of the first row of a read on the game database.
std::string UserDbFixtureTestGameScalar(const std::string& sql)
{
    cSQLStatement st;
    if (!GetGameDB()->Prepare(sql, st) || st.Step() != cSQLStatement::kRow) {
        return "none";
    }
    return st.ColumnText(0);
}

} // namespace

TEST_F(UserDbFixture, TheStaticDatabasesAreChangedOnlyOnceLetGoAndTheChangeIsRead)
{
    const std::string gold = UserDbFixtureTestKeptGold();
    ASSERT_NE(gold, "none");
    const std::string gameGold = UserDbFixtureTestGameScalar("select gold from item where id = 103");
    ASSERT_NE(gameGold, "none");
    // Another reader still reads them while the game holds them.
    for (const char* path : {DB::kServerDBPath, DB::kGameDBPath}) {
        cSQLite reader;
        ASSERT_TRUE(reader.Open(path, cSQL::kReadOnly)) << path;
        cSQLStatement st;
        ASSERT_TRUE(reader.Prepare("select gold from item where id = 103", st)) << path;
        ASSERT_EQ(st.Step(), cSQLStatement::kRow) << path;
    }
    // A writer waits for the game to let go, rather than change pages it has cached.
    const std::string raise = "update item set gold = gold + 1 where id = 103;";
    EXPECT_FALSE(UserDbFixtureTestWrite(DB::kServerDBPath, raise));
    EXPECT_FALSE(UserDbFixtureTestWrite(DB::kGameDBPath, raise));
    EXPECT_EQ(UserDbFixtureTestKeptGold(), gold);

    ASSERT_TRUE(DB::LetGoOfStaticDatabases()) << GetUserDB()->LastError();
    ASSERT_TRUE(UserDbFixtureTestWrite(DB::kServerDBPath, raise));
    ASSERT_TRUE(UserDbFixtureTestWrite(DB::kGameDBPath, raise));
    const std::string raised = std::to_string(std::stoll(gold) + 1);
    EXPECT_EQ(UserDbFixtureTestKeptGold(), raised) << "kept statements read the change";
    EXPECT_EQ(Scalar("select gold from item where id = 103"), raised);
    EXPECT_EQ(UserDbFixtureTestGameScalar("select gold from item where id = 103"),
              std::to_string(std::stoll(gameGold) + 1));
    // Held again from that read on.
    EXPECT_FALSE(UserDbFixtureTestWrite(DB::kServerDBPath, raise));
    EXPECT_FALSE(UserDbFixtureTestWrite(DB::kGameDBPath, raise));

    // Detached and attached again, the server copy is held the same way.
    ASSERT_TRUE(DB::DetachServerDB()) << GetUserDB()->LastError();
    ASSERT_TRUE(UserDbFixtureTestWrite(DB::kServerDBPath, raise));
    ASSERT_TRUE(DB::AttachServerDB()) << GetUserDB()->LastError();
    EXPECT_EQ(UserDbFixtureTestKeptGold(), std::to_string(std::stoll(gold) + 2));
    EXPECT_FALSE(UserDbFixtureTestWrite(DB::kServerDBPath, raise));
}

TEST_F(UserDbFixture, ASecondStartOnTheSameFilesReadsTheServerCopyBesideTheFirst)
{
    ASSERT_GT(Count("item"), 0);
    // Another game on the same files (as a second process opens them).
    cSQLite second;
    ASSERT_TRUE(second.Open(DB::kUserDBPath, cSQL::kReadWrite));
    ASSERT_TRUE(second.UseWriteAheadLog());
    ASSERT_TRUE(second.AttachReadOnly(DB::kServerDBPath, DB::kServerSchema)) << second.LastError();
    ASSERT_TRUE(second.Execute("PRAGMA servrd.locking_mode = EXCLUSIVE;"));
    cSQLStatement st;
    ASSERT_TRUE(second.Prepare("select count(*) from item", st));
    ASSERT_EQ(st.Step(), cSQLStatement::kRow);
    EXPECT_EQ(std::string(st.ColumnText(0)), Scalar("select count(*) from item"));
    st.Finalize();
    ASSERT_TRUE(second.Close());
    cSQLite secondGame;
    ASSERT_TRUE(secondGame.Open(DB::kGameDBPath, cSQL::kReadOnly));
    ASSERT_TRUE(secondGame.Execute("PRAGMA locking_mode = EXCLUSIVE; select count(*) from item;"))
        << secondGame.LastError();
    EXPECT_NE(UserDbFixtureTestGameScalar("select count(*) from item"), "none");
    ASSERT_TRUE(secondGame.Close());

    // The same process closing and opening its databases again.
    DB::CloseDatabases();
    ASSERT_TRUE(DB::OpenDatabases());
    EXPECT_GT(Count("item"), 0);
    EXPECT_NE(UserDbFixtureTestKeptGold(), "none");
}

} // namespace Lumra
