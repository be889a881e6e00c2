#pragma once

#include "framework/testkit/TempDir.h"
#include "server/testkit/ResetSingletons.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace Lumra::TestKit {

// Runs a test in a fresh copy of the built game directory's databases, and
// puts the process-wide state back afterwards.
class GameDirFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        namespace fs = std::filesystem;
        fs::create_directories(dir.Path() / "DB");
        for (const char* name : {"brisale.db", "server.db", "user.init.db"}) {
            fs::copy_file(fs::path(WYRM_GAME_DIR) / "DB" / name, dir.Path() / "DB" / name);
        }
        // The list of shipped files the start checks the game directory against.
        fs::copy_file(fs::path(WYRM_GAME_DIR) / "shipped.lst", dir.Path() / "shipped.lst");
        // The pictures and fonts the screens draw with, as the game directory holds them.
        fs::create_directory_symlink(fs::path(WYRM_GAME_DIR) / "ResourceFiles", dir.Path() / "ResourceFiles");
        cwd = std::make_unique<cScopedCwd>(dir.Path());
    }
    void TearDown() override
    {
        ResetSingletons();
        cwd.reset();
    }

    cTempDir dir;
    std::unique_ptr<cScopedCwd> cwd;
};

} // namespace Lumra::TestKit
