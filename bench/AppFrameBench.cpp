#include "app/Application.h"
#include "app/TestApp.h"
#include "framework/UserDatabaseFile.h"
#include "platform/Window.h"
#include "server/session/BrisaleSession.h"
#include "server/user/BrisaleUserManager.h"

#include <benchmark/benchmark.h>

#include <filesystem>

using namespace Lumra;

// One whole frame of the empty loop on the null platform: pump, the client
// half's update steps, the server session and user manager, the two render
// passes and the present.
static void BM_EmptyLoopFrame(benchmark::State& state)
{
    namespace fs = std::filesystem;
    const fs::path game = fs::path(WYRM_GAME_DIR) / "DB";
    const fs::path work = fs::temp_directory_path() / "wyrm_bench_app_frame";
    fs::remove_all(work);
    fs::create_directories(work / "DB");
    for (const char* name : {"brisale.db", "server.db", "user.init.db"}) {
        fs::copy_file(game / name, work / "DB" / name);
    }
    const fs::path old = fs::current_path();
    fs::current_path(work);
    {
        cNullPlatformFactory platform;
        cTestApp app(platform);
        if (!EnsureUserDatabase() || !app.Create(1, 1280, 960)) {
            state.SkipWithError("the application does not start on the built content");
        } else {
            for (auto _ : state) {
                app.Window()->Pump();
                app.Update();
                app.Render();
            }
            state.counters["fps"] = app.FramesPerSecond();
        }
    }
    fs::current_path(old);
    fs::remove_all(work);
}
BENCHMARK(BM_EmptyLoopFrame)->Unit(benchmark::kMicrosecond);
