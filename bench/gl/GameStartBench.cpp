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

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace Lumra {
namespace {

namespace fs = std::filesystem;

// A scratch copy of the databases (the start writes the user database),
// everything else the game directory's own; a bench runs inside it while it
// lives, and it is gone after.
class cStartScratch {
public:
    explicit cStartScratch(const fs::path& game)
        : m_work(fs::temp_directory_path() / ("wyrm_bench_start_" + std::to_string(getpid()))),
          m_previous(fs::current_path())
    {
        fs::remove_all(m_work);
        fs::create_directories(m_work / "DB");
        for (const auto& entry : fs::directory_iterator(game / "DB")) {
            fs::copy_file(entry.path(), m_work / "DB" / entry.path().filename());
        }
        for (const auto& entry : fs::directory_iterator(game)) {
            if (entry.path().filename() != "DB") {
                fs::create_directory_symlink(entry.path(), m_work / entry.path().filename());
            }
        }
        fs::current_path(m_work);
    }
    ~cStartScratch()
    {
        fs::current_path(m_previous);
        fs::remove_all(m_work);
    }
    cStartScratch(const cStartScratch&) = delete;
    cStartScratch& operator=(const cStartScratch&) = delete;

private:
    fs::path m_work;
    fs::path m_previous;
};

// The game's settings and the save, read and checked as the start does: a
// step of its own.
bool OpenSettingsAndSave()
{
    std::uint8_t language = 0, music = 0, effects = 0;
    std::string why;
    if (!cSingleTone<cGameManager>::GetInstance()->LoadConfig(language, music, effects) || !ReadPcConfig() ||
        !CheckUserDatabaseFiles(why) || !EnsureUserDatabase()) {
        return false;
    }
    MarkStartupStep("settings and save check");
    return true;
}

// A step's counter name: its words joined by underscores.
std::string StepCounter(const StartupStep& step)
{
    std::string name = step.name;
    std::replace(name.begin(), name.end(), ' ', '_');
    return name;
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
    const cStartScratch scratch(game);
    double total = 0.0;
    double totalCpu = 0.0;
    long totalFaults = 0;
    std::vector<StartupStep> steps;
    for (auto _ : state) {
        RestartStartupSteps();
        std::string why;
        if (!CheckShippedContent(why)) {
            state.SkipWithError(("the shipped files do not check: " + why).c_str());
            break;
        }
        MarkStartupStep("shipped files check");
        if (!OpenSettingsAndSave()) {
            state.SkipWithError("the settings or the save do not open");
            break;
        }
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
    state.counters["to_first_frame_ms"] = total;
    state.counters["to_first_frame_cpu_ms"] = totalCpu;
    state.counters["to_first_frame_faults"] = double(totalFaults);
    for (const StartupStep& step : steps) {
        const std::string name = StepCounter(step);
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
    const cStartScratch scratch(game);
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
        if (!OpenSettingsAndSave()) {
            state.SkipWithError("the settings or the save do not open");
            break;
        }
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
    state.counters["to_first_picture_ms"] = toPicture;
    state.counters["window_shown_at_ms"] = hiddenUntil;
    state.counters["frames_to_first_picture"] = frames;
    for (const StartupStep& step : steps) {
        state.counters[StepCounter(step)] = step.ms;
    }
}
BENCHMARK(BM_WindowedStartToFirstPicture)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
} // namespace Lumra
