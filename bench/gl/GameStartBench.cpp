// The game's start to its first frame, as the game runs it: the settings and
// save check, the SDL window with its GL context (the offscreen driver), the
// sound device, the renderer, the databases, the game data and the start
// screen, then one frame. Each step's wall time is printed (ms), with the
// process's CPU time (`_cpu`, ms, every thread) and minor page faults
// (`_faults`: first touches of memory, dear on this kind of machine); run it in a
// fresh process (--benchmark_filter=GameStart), as the other benchmarks here
// start SDL and GL before it otherwise.

#include "app/GamePlatform.h"
#include "app/Startup.h"
#include "app/TestApp.h"
#include "framework/GameDatabases.h"
#include "framework/PcConfig.h"
#include "framework/SingleTone.h"
#include "framework/StartupSteps.h"
#include "framework/UserDatabaseFile.h"
#include "gamedata/GameManager.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace Lumra {
namespace {

namespace fs = std::filesystem;

void BM_GameStartToFirstFrame(benchmark::State& state)
{
    const fs::path game(WYRM_GAME_DIR);
    if (!fs::exists(game / "DB")) {
        state.SkipWithError("no game directory: build the content first");
        return;
    }
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("ALSOFT_DRIVERS", "null", 0);
    // A scratch copy of the databases (the start writes the user database);
    // everything else is the game directory's own.
    const fs::path work = fs::temp_directory_path() / ("wyrm_bench_start_" + std::to_string(getpid()));
    fs::remove_all(work);
    fs::create_directories(work / "DB");
    for (const auto& entry : fs::directory_iterator(game / "DB")) {
        fs::copy_file(entry.path(), work / "DB" / entry.path().filename());
    }
    for (const auto& entry : fs::directory_iterator(game)) {
        if (entry.path().filename() != "DB") {
            fs::create_directory_symlink(entry.path(), work / entry.path().filename());
        }
    }
    const fs::path previous = fs::current_path();
    fs::current_path(work);
    double total = 0.0;
    double totalCpu = 0.0;
    long totalFaults = 0;
    std::vector<StartupStep> steps;
    for (auto _ : state) {
        RestartStartupSteps();
        std::uint8_t language = 0, music = 0, effects = 0;
        std::string why;
        if (!CheckShippedContent(why)) {
            state.SkipWithError(("the shipped files do not check: " + why).c_str());
            break;
        }
        MarkStartupStep("shipped files check");
        if (!cSingleTone<cGameManager>::GetInstance()->LoadConfig(language, music, effects) || !ReadPcConfig() ||
            !CheckUserDatabaseFiles(why) || !EnsureUserDatabase()) {
            state.SkipWithError("the settings or the save do not open");
            break;
        }
        MarkStartupStep("settings and save check");
        cGamePlatformFactory platform;
        cTestApp app(platform);
        if (!app.Create(kGLRendererKind, 1280, 960)) {
            state.SkipWithError(("the game does not start: " + app.CreateFailure()).c_str());
            break;
        }
        app.Update();
        app.Render();
        total = StartupElapsedMs();
        totalCpu = StartupCpuMs();
        totalFaults = StartupPageFaults();
        steps = StartupSteps();
        app.Release();
    }
    fs::current_path(previous);
    fs::remove_all(work);
    state.counters["to_first_frame_ms"] = total;
    state.counters["to_first_frame_cpu_ms"] = totalCpu;
    state.counters["to_first_frame_faults"] = double(totalFaults);
    for (const StartupStep& step : steps) {
        std::string name = step.name;
        for (char& c : name) {
            c = c == ' ' ? '_' : c;
        }
        state.counters[name] = step.ms;
        state.counters[name + "_cpu"] = step.cpuMs;
        state.counters[name + "_faults"] = double(step.pageFaults);
    }
}
BENCHMARK(BM_GameStartToFirstFrame)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
} // namespace Lumra
