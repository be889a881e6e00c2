#include "gamedata/GameManager.h"

#include "framework/SQLite.h"
#include "framework/testkit/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace Lumra;

namespace {
const std::string kDbDir = std::string(WYRM_GAME_DIR) + "/DB/";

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
    ASSERT_TRUE(game.Open(kDbDir + "brisale.db", cSQL::kReadOnly));
    ASSERT_TRUE(user.Open(dir.File("user.db"), cSQL::kReadWrite));
    ASSERT_TRUE(user.AttachReadOnly(kDbDir + "server.db", "servrd"));

    for (std::uint8_t language : {2, 3}) {
        cGameManager m;
        m.SetDatabases(&game, &user);
        m.SetConfigPath(dir.File("config.eca"));
        std::uint8_t l, music, effect;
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
