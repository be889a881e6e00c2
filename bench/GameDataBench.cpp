/*
 * Measures cGameManager::Init on the built databases. The content database is opened read-only,
 * while the user database is a working copy in a temporary directory with the server database
 * attached to it. Every iteration runs Init again on the same manager.
 */
#include "framework/SQLite.h"
#include "gamedata/GameManager.h"

#include <benchmark/benchmark.h>

#include <filesystem>

using namespace Lumra;

// Both loading passes over every table of the built content, as at start.
static void BM_GameManagerInit(benchmark::State& state)
{
    const std::filesystem::path db = std::filesystem::path(WYRM_GAME_DIR) / "DB";
    const std::filesystem::path work = std::filesystem::temp_directory_path() / "wyrm_bench_gamedata";
    std::filesystem::create_directories(work);
    // The user database is opened for writing, so the template is copied first. The directory name
    // is fixed, and overwriting replaces a copy left by an earlier run.
    std::filesystem::copy_file(db / "user.init.db", work / "user.db",
                               std::filesystem::copy_options::overwrite_existing);

    cSQLite game, user;
    if (!game.Open((db / "brisale.db").string(), cSQL::kReadOnly) ||
        !user.Open((work / "user.db").string(), cSQL::kReadWrite) ||
        !user.AttachReadOnly((db / "server.db").string(), "servrd")) {
        state.SkipWithError("the built databases do not open");
        return;
    }
    cGameManager m;
    m.SetDatabases(&game, &user);
    m.SetConfigPath((work / "config.eca").string());
    for (auto _ : state) {
        if (!m.Init()) {
            state.SkipWithError("Init failed on the built content");
            break;
        }
        benchmark::DoNotOptimize(m.Items().data());
    }
    // Both files are closed before their directory is removed.
    game.Close();
    user.Close();
    std::filesystem::remove_all(work);
}
BENCHMARK(BM_GameManagerInit)->Unit(benchmark::kMillisecond);
