#pragma once

// Small static databases built from the content schema, filled per test, with
// a game-data manager wired to them and to a settings file in the same
// temporary directory.

#include "framework/FileUtil.h"
#include "framework/SQLite.h"
#include "framework/testkit/TempDir.h"
#include "gamedata/GameManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace Lumra::TestKit {

inline std::string ReadSchema(const char* name)
{
    std::unique_ptr<char[]> buffer;
    std::size_t length = 0;
    const std::string path = std::string(WYRM_SOURCE_DIR) + "/content/schema/" + name;
    if (!LoadFileToMemory(path, buffer, &length)) {
        ADD_FAILURE() << "missing schema " << path;
        return {};
    }
    return std::string(buffer.get(), length);
}

class cStaticDbFixture {
public:
    cStaticDbFixture()
        : m_gamePath(m_dir.File("brisale.db")), m_serverPath(m_dir.File("server.db")),
          m_userPath(m_dir.File("user.db"))
    {
        Run(m_gamePath, ReadSchema("static_shared.sql") + ReadSchema("brisale.sql"));
        Run(m_serverPath, ReadSchema("static_shared.sql") + ReadSchema("server.sql"));
        Run(m_userPath, ReadSchema("user.sql"));
        // Two languages whose text tables exist in both files.
        Game("insert into language values (2, 1, 'string_en'), (3, 2, 'string_ja');");
        m_manager.SetConfigPath(m_dir.File("config.eca"));
        m_manager.SetDatabases(&m_game, &m_user);
    }

    // Rows go in while the connections are closed; the game opens them read-only.
    void Game(const std::string& sql) { Run(m_gamePath, sql); }
    void Server(const std::string& sql) { Run(m_serverPath, sql); }

    void Open()
    {
        if (m_game.IsOpen()) {
            return;
        }
        ASSERT_TRUE(m_game.Open(m_gamePath, cSQL::kReadOnly));
        ASSERT_TRUE(m_user.Open(m_userPath, cSQL::kReadWrite));
        ASSERT_TRUE(m_user.AttachReadOnly(m_serverPath, "servrd"));
    }
    void Close()
    {
        m_game.Close();
        m_user.Close();
    }

    // Writes the settings file's language byte, then initialises.
    bool Init(std::uint8_t language = 2)
    {
        Open();
        EXPECT_TRUE(m_manager.SaveConfigOrCreate(language));
        return m_manager.Init();
    }

    cGameManager& Manager() { return m_manager; }
    const cTempDir& Dir() const { return m_dir; }

private:
    static void Run(const std::string& path, const std::string& sql)
    {
        cSQLite db;
        ASSERT_TRUE(db.Open(path, cSQL::kReadWriteCreate));
        ASSERT_TRUE(db.Execute(sql)) << db.LastError() << "\n" << sql.substr(0, 200);
    }

    cTempDir m_dir;
    std::string m_gamePath;
    std::string m_serverPath;
    std::string m_userPath;
    cSQLite m_game;
    cSQLite m_user;
    class cTestManager : public cGameManager {
    public:
        bool SaveConfigOrCreate(std::uint8_t language)
        {
            std::uint8_t l, m, e;
            return LoadConfig(l, m, e) && SaveConfig(language, m, e);
        }
    } m_manager;
};

} // namespace Lumra::TestKit
