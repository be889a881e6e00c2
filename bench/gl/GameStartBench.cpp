// The game's start to its first frame, as the game runs it: the settings and
// save check, the SDL window with its GL context (the offscreen driver), the
// sound device, the renderer, the databases, the game data and the start
// screen, then one frame. Each step's wall time is printed (ms), with the
// process's CPU time (`_cpu`, ms, every thread) and minor page faults
// (`_faults`: first touches of memory, dear on this kind of machine); run it in a
// fresh process (--benchmark_filter=GameStart), as the other benchmarks here
// start SDL and GL before it otherwise.
//
// The windowed start as the player meets it: the same start in a real window
// on the X display (under `xvfb-run -a`), counted to the first picture on the
// screen, the window shown with its first frame presented; run it alone
// (--benchmark_filter=WindowedStart), skipped without a display.

#include "app/GamePlatform.h"
#include "app/Startup.h"
#include "app/TestApp.h"
#include "framework/GameDatabases.h"
#include "framework/PcConfig.h"
#include "framework/SingleTone.h"
#include "framework/StartupSteps.h"
#include "framework/UserDatabaseFile.h"
#include "gamedata/GameManager.h"
#include "platform/sdl/SdlWindow.h"

#include <SDL.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace Lumra {
namespace {

namespace fs = std::filesystem;

// A scratch copy of the databases (the start writes the user database);
// everything else is the game directory's own.
fs::path GameStartScratch(const fs::path& game)
{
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
    return work;
}

void BM_GameStartToFirstFrame(benchmark::State& state)
{
    const fs::path game(WYRM_GAME_DIR);
    if (!fs::exists(game / "DB")) {
        state.SkipWithError("no game directory: build the content first");
        return;
    }
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("ALSOFT_DRIVERS", "null", 0);
    const fs::path work = GameStartScratch(game);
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

// From the start to the first picture in a shown window: `to_first_picture_ms`
// (the window kept hidden until then, so the player never sees it empty),
// with the start's steps as above.
void BM_WindowedStartToFirstPicture(benchmark::State& state)
{
    const fs::path game(WYRM_GAME_DIR);
    if (!fs::exists(game / "DB")) {
        state.SkipWithError("no game directory: build the content first");
        return;
    }
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || *display == 0) {
        state.SkipWithError("no X display: run it under xvfb-run -a");
        return;
    }
    setenv("SDL_VIDEODRIVER", "x11", 1);
    setenv("ALSOFT_DRIVERS", "null", 0);
    const fs::path work = GameStartScratch(game);
    const fs::path previous = fs::current_path();
    fs::current_path(work);
    PcConfigData windowed;
    windowed.windowed = 1;
    windowed.width = 1280;
    windowed.height = 800;
    double toPicture = 0.0, hiddenUntil = 0.0;
    int frames = 0;
    std::vector<StartupStep> steps;
    for (auto _ : state) {
        if (!WritePcConfig(windowed, kPcConfigPath)) {
            state.SkipWithError("the settings cannot be written");
            break;
        }
        RestartStartupSteps();
        std::uint8_t language = 0, music = 0, effects = 0;
        std::string why;
        if (!cSingleTone<cGameManager>::GetInstance()->LoadConfig(language, music, effects) || !ReadPcConfig() ||
            !CheckUserDatabaseFiles(why) || !EnsureUserDatabase()) {
            state.SkipWithError("the settings or the save do not open");
            break;
        }
        MarkStartupStep("settings and save check");
        cGamePlatformFactory platform;
        cTestApp app(platform);
        if (!app.Create(kGLRendererKind, std::uint32_t(PcConfig().width), std::uint32_t(PcConfig().height))) {
            state.SkipWithError(("the game does not start: " + app.CreateFailure()).c_str());
            break;
        }
        auto* window = dynamic_cast<cSdlAPI*>(app.Window());
        if (window == nullptr || window->NativeWindow() == nullptr) {
            state.SkipWithError("the game's window is no SDL window");
            break;
        }
        const auto shown = [window] { return (SDL_GetWindowFlags(window->NativeWindow()) & SDL_WINDOW_SHOWN) != 0; };
        // Frames as the game runs them, until one has been presented in the
        // shown window.
        frames = 0;
        hiddenUntil = 0.0;
        bool pictured = false;
        while (!pictured && frames < 600 && app.Window()->Pump()) {
            app.Update();
            const bool before = shown();
            app.Render();
            ++frames;
            if (!before && shown()) {
                hiddenUntil = StartupElapsedMs();
            }
            pictured = before || shown();
        }
        toPicture = StartupElapsedMs();
        steps = StartupSteps();
        app.Release();
        if (!pictured) {
            state.SkipWithError("the window never showed a picture");
            break;
        }
    }
    fs::current_path(previous);
    fs::remove_all(work);
    state.counters["to_first_picture_ms"] = toPicture;
    state.counters["window_shown_at_ms"] = hiddenUntil;
    state.counters["frames_to_first_picture"] = frames;
    for (const StartupStep& step : steps) {
        std::string name = step.name;
        for (char& c : name) {
            c = c == ' ' ? '_' : c;
        }
        state.counters[name] = step.ms;
    }
}
BENCHMARK(BM_WindowedStartToFirstPicture)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
} // namespace Lumra
