/*
 * Checks how the state manager brings a player's saved data up to the game's data version, using
 * SQLite files in a temporary directory. A test sets the version in the user database or leaves it
 * out, calls CheckDataVersion, then reads back what changed: the version, the patch list or the
 * volumes in the settings file. The game manager is a shared singleton, so SetUp points it at
 * these databases and TearDown must undo that.
 */
#include "client/core/GameStateManager.h"

#include "framework/SQLite.h"
#include "framework/SingleTone.h"
#include "gamedata/ConfigFile.h"
#include "gamedata/GameManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace Lumra {
namespace {

// A game database with its version and patch rows and a user database with
// its version row, in a temporary directory, with a settings file there.
class DataVersionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = std::filesystem::temp_directory_path() /
              ("wyrm_dataversion_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        ASSERT_TRUE(gameDb.Open((dir / "game.db").string(), cSQL::kReadWriteCreate));
        ASSERT_TRUE(userDb.Open((dir / "user.db").string(), cSQL::kReadWriteCreate));
        // With user data at 100, the first two patches are the ones expected: 110 and 101 are
        // above it and carry os 1, while 90 is older and the last row has os 2.
        ASSERT_TRUE(gameDb.Query("create table version (info integer); insert into version values (120);"
                                 "create table patch (version integer, os integer, option integer, filepath text);"
                                 "insert into patch values (110, 1, 2, 'Patch/a.pak'), (101, 1, 2, 'Patch/b.pak'),"
                                 "(90, 1, 2, 'Patch/old.pak'), (110, 2, 2, 'Patch/mac.pak');"));
        // The version table starts without a row, which is the failing case until SetUserVersion
        // adds one.
        ASSERT_TRUE(userDb.Query("create table version (info integer);"));
        game = cSingleTone<cGameManager>::GetInstance();
        game->SetDatabases(&gameDb, &userDb);
        // The path is set before the default settings are created, so that they land in the
        // temporary directory.
        game->SetConfigPath((dir / "config.eca").string());
        ASSERT_TRUE(game->CreateDefaultConfig());
    }
    void TearDown() override
    {
        // The singleton outlives the fixture and was given pointers to its databases, so they are
        // cleared before the databases close. Closing in turn comes before the removal, because
        // Windows does not delete open database files.
        game->SetDatabases(nullptr, nullptr);
        game->SetConfigPath(kConfigFilePath);
        gameDb.Close();
        userDb.Close();
        std::filesystem::remove_all(dir);
    }
    void SetUserVersion(int version)
    {
        ASSERT_TRUE(userDb.Query("delete from version; insert into version values (" + std::to_string(version) + ");"));
    }
    int UserVersion()
    {
        // Stays at -1 when the table has no row.
        int version = -1;
        EXPECT_TRUE(userDb.Query("select info from version;") && userDb.StoreResult());
        while (cSQL::Row row = userDb.FetchRow()) {
            version = std::stoi(row[0]);
        }
        userDb.FreeResult();
        return version;
    }

    std::filesystem::path dir;
    cSQLite gameDb, userDb;
    cGameManager* game = nullptr;
    cGameStateManager manager;
};

TEST_F(DataVersionTest, OldUserDataGetsPatchesScaledVolumesAndTheNewVersion)
{
    SetUserVersion(100);
    ASSERT_TRUE(game->SaveConfig(3, 1, 0));
    ASSERT_TRUE(manager.CheckDataVersion(u"/games/wyrm"));
    EXPECT_EQ(UserVersion(), 120);
    EXPECT_EQ(manager.StartText(), u"/games/wyrm");
    EXPECT_EQ(manager.PatchFiles(), (std::vector<std::u16string>{u"Patch/a.pak", u"Patch/b.pak"}));
    std::uint8_t language = 0, music = 0, effect = 0;
    ASSERT_TRUE(game->LoadConfig(language, music, effect));
    EXPECT_EQ(language, 3);
    // The old volume 1 becomes 10 while 0 stays 0, and the language is kept as saved.
    EXPECT_EQ(music, 10);
    EXPECT_EQ(effect, 0);
}

TEST_F(DataVersionTest, CurrentDataIsLeftAlone)
{
    SetUserVersion(120);
    ASSERT_TRUE(game->SaveConfig(2, 1, 1));
    ASSERT_TRUE(manager.CheckDataVersion(u"/games/wyrm"));
    EXPECT_TRUE(manager.StartText().empty());
    EXPECT_TRUE(manager.PatchFiles().empty());
    std::uint8_t language = 0, music = 0, effect = 0;
    ASSERT_TRUE(game->LoadConfig(language, music, effect));
    EXPECT_EQ(music, 1);
    EXPECT_EQ(effect, 1);

    // A newer version than 100 keeps the volumes, only moves the version.
    SetUserVersion(105);
    ASSERT_TRUE(manager.CheckDataVersion(u"/games/wyrm"));
    EXPECT_EQ(UserVersion(), 120);
    ASSERT_TRUE(game->LoadConfig(language, music, effect));
    EXPECT_EQ(music, 1);
}

TEST_F(DataVersionTest, FailuresLeaveTheVersion)
{
    EXPECT_FALSE(manager.CheckDataVersion(nullptr));
    // No version row: nothing to compare, nothing written.
    EXPECT_FALSE(manager.CheckDataVersion(u"/games/wyrm"));
    // SetUserVersion was not called in this test, so -1 shows that the failed checks added no row.
    EXPECT_EQ(UserVersion(), -1);
}

} // namespace
} // namespace Lumra
