#pragma once

// Small static databases built from the content schema, filled per test, with
// a game-data manager wired to them and to a settings file in the same
// temporary directory.

#include "framework/SQLite.h"
#include "framework/testkit/TempDir.h"
#include "gamedata/GameManager.h"

#include <gtest/gtest.h>

#include <string>

namespace Lumra::TestKit {

// A schema file of content/schema; an empty text (and a test failure) when missing.
std::string ReadSchema(const char* name);

// The three databases opened as the game opens them: its own read-only, the
// user's read-write with the server's attached read-only.
void OpenGameDatabases(cSQLite& game, cSQLite& user, const std::string& gamePath, const std::string& userPath,
                       const std::string& serverPath);

class cStaticDbFixture {
public:
    // Copies the empty databases the test program built on first use.
    cStaticDbFixture();

    // Rows go in while the connections are closed; the game opens them read-only.
    void Game(const std::string& sql) { Run(m_gamePath, sql); }
    void Server(const std::string& sql) { Run(m_serverPath, sql); }

    void Open();
    void Close()
    {
        m_game.Close();
        m_user.Close();
    }

    // Writes the settings file's language byte, then initialises.
    bool Init(std::uint8_t language = 2);

    cGameManager& Manager() { return m_manager; }
    const cTempDir& Dir() const { return m_dir; }

    static void Run(const std::string& path, const std::string& sql);

private:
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
