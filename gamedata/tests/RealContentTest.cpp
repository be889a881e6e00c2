/*
 * Starts the game manager on the databases the build makes, once for each of two languages and
 * then with one table broken at a time. A run opens the databases, hands them to the manager with
 * a configuration path in a temporary directory, and only then calls Init. The user database is a
 * copy in that directory, and the test that breaks tables copies the other two as well, so the
 * built files keep their content.
 */
#include "gamedata/GameManager.h"

#include "framework/Log.h"
#include "framework/SQLite.h"
#include "framework/Text.h"
#include "framework/testkit/TempDir.h"
#include "gamedata/testkit/StaticDbFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

using namespace Lumra;

namespace {
const std::string kDbDir = std::string(WYRM_GAME_DIR) + "/DB/";

// A database that cannot be opened or queried gives false just like an empty table, so the tests
// are skipped, not failed, before the content is built. The count arrives as text, hence the
// comparison with "0".
bool HasLanguages()
{
    cSQLite db;
    if (!db.Open(kDbDir + "brisale.db", cSQL::kReadOnly) || !db.Query("select count(*) from language;") ||
        !db.StoreResult()) {
        return false;
    }
    cSQL::Row row = db.FetchRow();
    const bool any = row && row[0] && std::string(row[0]) != "0";
    db.FreeResult();
    return any;
}
} // namespace

// Both passes over the databases the build makes, as the game starts.
TEST(GameManagerRealContent, InitSucceedsOnTheBuiltDatabases)
{
    if (!HasLanguages()) {
        GTEST_SKIP() << "the built game database holds no language rows yet";
    }
    TestKit::cTempDir dir;
    std::filesystem::copy_file(kDbDir + "user.init.db", dir.File("user.db"));
    cSQLite game, user;
    ASSERT_NO_FATAL_FAILURE(
        TestKit::OpenGameDatabases(game, user, kDbDir + "brisale.db", dir.File("user.db"), kDbDir + "server.db"));

    for (std::uint8_t language : {2, 3}) {
        cGameManager m;
        m.SetDatabases(&game, &user);
        m.SetConfigPath(dir.File("config.eca"));
        std::uint8_t l, music, effect;
        // Loaded first to obtain the music and effect values, so that the save changes just the
        // language. Init must then come up in that language.
        ASSERT_TRUE(m.LoadConfig(l, music, effect));
        ASSERT_TRUE(m.SaveConfig(language, music, effect));
        ASSERT_TRUE(m.Init()) << "language " << int(language);
        EXPECT_EQ(m.m_languageId, language);
        EXPECT_FALSE(m.TextTable().empty());
        EXPECT_FALSE(m.Items().empty());
        EXPECT_FALSE(m.Pets().empty());
        EXPECT_FALSE(m.Monsters().empty());
        EXPECT_FALSE(m.Decks().empty());
        for (const ItemInfo& item : m.Items()) {
            EXPECT_NE(item.name[0], 0) << "item " << item.id << " has no name";
        }
        for (const auto& monster : m.Monsters()) {
            EXPECT_FALSE(monster->name.empty()) << "monster " << monster->id;
        }
        std::vector<ResolutionInfo> resolutions;
        EXPECT_TRUE(m.GetResolutions(resolutions));
        std::int32_t version = -1;
        EXPECT_TRUE(m.GetGameDBVersion(version));
    }
}

// A content mistake stops the start-up with a log line that names the table,
// next to SQLite's own error and the statement.
TEST(GameManagerRealContent, BrokenTableIsNamedAtStartUp)
{
    if (!HasLanguages()) {
        GTEST_SKIP() << "the built game database holds no language rows yet";
    }
    struct Case {
        const char* breakage;
        // Chooses which copy the statement is run on, server.db or brisale.db.
        bool inServerCopy;
        const char* table;
        const char* error;
    };
    const Case cases[] = {
        {"alter table deck_info rename column size to deck_size", false, "table deck_info of the game database",
         "no such column: size"},
        {"drop table food_obj", false, "table food_obj of the game database", "no such table: food_obj"},
        {"drop table mailbox_info", true, "table mailbox_info of the server copy", "no such table: mailbox_info"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.breakage);
        TestKit::cTempDir dir;
        std::filesystem::copy_file(kDbDir + "user.init.db", dir.File("user.db"));
        std::filesystem::copy_file(kDbDir + "brisale.db", dir.File("brisale.db"));
        std::filesystem::copy_file(kDbDir + "server.db", dir.File("server.db"));
        {
            // The inner block ends this connection before the same file is opened again below.
            cSQLite broken;
            ASSERT_TRUE(broken.Open(dir.File(c.inServerCopy ? "server.db" : "brisale.db"), cSQL::kReadWrite));
            ASSERT_TRUE(broken.Execute(c.breakage)) << broken.LastError();
        }
        cSQLite game, user;
        // A fatal failure inside the helper returns only from the helper; this wrapper ends the
        // test as well.
        ASSERT_NO_FATAL_FAILURE(
            TestKit::OpenGameDatabases(game, user, dir.File("brisale.db"), dir.File("user.db"), dir.File("server.db")));

        std::vector<std::string> failures;
        GetLog()->SetSink([&](int level, const std::u16string& line) {
            if (level == kLogFail) {
                failures.push_back(ToUtf8(line));
            }
        });
        cGameManager m;
        m.SetDatabases(&game, &user);
        m.SetConfigPath(dir.File("config.eca"));
        const bool started = m.Init();
        // The sink refers to the local `failures`, so it is removed as soon as Init returns and
        // before the vector goes out of scope.
        GetLog()->SetSink(nullptr);

        EXPECT_FALSE(started);
        // Joined into one text, because the table's name and SQLite's error may stand in different
        // log lines.
        std::string all;
        for (const std::string& line : failures) {
            all += line + "\n";
        }
        EXPECT_NE(all.find(c.table), std::string::npos) << all;
        EXPECT_NE(all.find(c.error), std::string::npos) << all;
    }
}
