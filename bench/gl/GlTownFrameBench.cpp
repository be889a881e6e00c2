// One whole frame in the town drawn by the GL renderer off-screen (SDL's
// offscreen driver, Mesa's software rasteriser): the same road and frame as
// the null renderer's town benchmark, each frame finished on the GPU.

#include "../TownRoad.h"
#include "client/adventure/WorldMap.h"
#include "client/pets/PetScreens.h"
#include "client/town/BeautyParlor.h"
#include "client/town/ChangingHairstyle.h"
#include "client/town/DyedShop.h"
#include "client/town/DyeingTheRoom.h"
#include "client/town/EggShop.h"
#include "client/town/FreeCompany.h"
#include "client/town/Hospital.h"
#include "client/town/JewelryHouse.h"
#include "client/town/Library.h"
#include "client/town/LotteryMachine.h"
#include "client/town/PropertyRoom.h"
#include "client/town/WeaponShop.h"
#include "graphics/PngFile.h"
#include "graphics/RenderTarget.h"
#include "graphics/Texture.h"
#include "graphics/gl/GlObjects.h"
#include "graphics/gl/GlRenderer.h"
#include "graphics/gl/HiddenGlWindow.h"
#include "graphics/gltestkit/HiddenGlSurface.h"

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <malloc.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>

namespace Lumra {
namespace {

constexpr std::uint32_t kWidth = 1280;
constexpr std::uint32_t kHeight = 960;

double ProcessCpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

cHiddenGLWindow* Surface(benchmark::State& state)
{
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    std::string error;
    cHiddenGLWindow* surface = TestKit::SharedHiddenGlSurface(kWidth, kHeight, &error);
    if (surface == nullptr) {
        state.SkipWithError(("no GL context: " + error).c_str());
    }
    return surface;
}

enum class eTownFrame {
    // As the game draws: into the logical screen, again only where the
    // draws changed, then copied to the window (only around the change once
    // the window is known to keep its pixels).
    Game,
    // Every draw of every frame straight into the window.
    Whole,
    // Every draw clipped away by a one-pixel scissor, leaving what a frame
    // costs besides filling pixels (the game, the driver's set-up).
    Unshaded,
};

// The logical screen as partial frames left it against the same frame drawn
// whole into a fresh target: the pixels that differ (none, when right). With
// WYRM_BENCH_SHOTS set both are written there as PNGs.
std::size_t UnlikeWhole(cGLRenderer& renderer, Bench::cTownRoad& road, cRenderTarget& screen)
{
    std::vector<std::uint32_t> kept;
    std::vector<std::uint32_t> whole;
    cTexture* texture = nullptr;
    cRenderTarget* target = nullptr;
    if (!renderer.ReadTargetPixels(dynamic_cast<cGLRenderTarget*>(&screen), 0, 0, kWidth, kHeight, kept) ||
        !renderer.CreateTexture(&texture) || !texture->Create(kWidth, kHeight, kTextureRenderTargetArgb)) {
        delete texture;
        return kWidth * kHeight;
    }
    std::unique_ptr<cTexture> owner(texture);
    if (!texture->CreateRenderTarget(&target)) {
        return kWidth * kHeight;
    }
    std::unique_ptr<cRenderTarget> targetOwner(target);
    cRenderTarget* window = nullptr;
    renderer.GetCurrentRenderTarget(&window);
    target->Bind();
    renderer.SetClearEnabled(false);
    if (renderer.BeginFrame()) {
        cUIManager& ui = *cSingleTone<cUIManager>::GetInstance();
        ui.RenderWindows();
        road.Manager().Render();
        ui.Render();
        renderer.EndFrame();
    }
    renderer.SetClearEnabled(true);
    renderer.ReadTargetPixels(dynamic_cast<cGLRenderTarget*>(target), 0, 0, kWidth, kHeight, whole);
    window->Bind();
    std::size_t unlike = 0;
    for (std::size_t i = 0; i < kept.size() && i < whole.size(); ++i) {
        unlike += kept[i] != whole[i] ? 1 : 0;
    }
    if (const char* dir = std::getenv("WYRM_BENCH_SHOTS")) {
        WritePngFile(std::string(dir) + "/town_partial.png", ArgbImage{kWidth, kHeight, kept});
        WritePngFile(std::string(dir) + "/town_whole.png", ArgbImage{kWidth, kHeight, whole});
    }
    return unlike;
}

// The GL renderer on the shared surface and the town road drawn through it.
struct GlTownBenchRoad {
    std::unique_ptr<cGLRenderer> renderer;
    std::unique_ptr<Bench::cTownRoad> road;
};

// False, with the reason given to the state, when either does not start.
bool OpenGlTownRoad(benchmark::State& state, GlTownBenchRoad& town)
{
    cHiddenGLWindow* surface = Surface(state);
    if (surface == nullptr) {
        return false;
    }
    town.renderer = std::make_unique<cGLRenderer>(surface, nullptr);
    if (!town.renderer->Initialize(kWidth, kHeight)) {
        state.SkipWithError("the GL renderer did not start");
        return false;
    }
    town.road = std::make_unique<Bench::cTownRoad>(*town.renderer, 0);
    if (!town.road->Open()) {
        state.SkipWithError(town.road->Error().c_str());
        return false;
    }
    return true;
}

void RunTownFrames(benchmark::State& state, eTownFrame kind)
{
    const bool unshaded = kind == eTownFrame::Unshaded;
    GlTownBenchRoad opened;
    if (!OpenGlTownRoad(state, opened)) {
        return;
    }
    cGLRenderer& renderer = *opened.renderer;
    Bench::cTownRoad& road = *opened.road;
    if (unshaded) {
        glEnable(GL_SCISSOR_TEST);
        glScissor(0, 0, 1, 1);
    }
    std::unique_ptr<cTexture> screen;
    std::unique_ptr<cRenderTarget> screenTarget;
    cRenderTarget* window = nullptr;
    renderer.GetCurrentRenderTarget(&window);
    double area = 0.0;
    if (kind == eTownFrame::Game) {
        cTexture* texture = nullptr;
        cRenderTarget* target = nullptr;
        if (!renderer.CreateTexture(&texture) || !texture->Create(kWidth, kHeight, kTextureRenderTargetArgb)) {
            state.SkipWithError("no logical screen");
            return;
        }
        screen.reset(texture);
        if (!screen->CreateRenderTarget(&target)) {
            state.SkipWithError("no logical screen target");
            return;
        }
        screenTarget.reset(target);
        road.beforeDraw = [&] {
            screenTarget->Bind();
            renderer.SetClearEnabled(false);
            renderer.BeginPartialFrame(false);
        };
        road.afterDraw = [&] {
            renderer.EndPartialFrame();
            area += double(renderer.LastPartialFrame().area);
            window->Bind();
            renderer.SetClearEnabled(true);
            const bool scissored = renderer.ScissorWindowPass(1.0f, 0, 0);
            renderer.CopyTargetTo(screenTarget.get(), 0, 0);
            if (scissored) {
                renderer.EndWindowPass();
            }
        };
    }
    const double startCpu = ProcessCpuSeconds();
    for (auto _ : state) {
        if (!road.AppFrame()) {
            state.SkipWithError("a town frame failed");
            break;
        }
        glFinish(); // the frame is drawn, not only queued
    }
    const double cpuPerFrame = (ProcessCpuSeconds() - startCpu) / double(std::max<std::int64_t>(state.iterations(), 1));
    // What the rasteriser shades in one frame: the software renderer's time
    // follows the fragments, not the draws.
    GLuint query = 0;
    glGenQueries(1, &query);
    glBeginQuery(GL_SAMPLES_PASSED, query);
    road.AppFrame();
    glEndQuery(GL_SAMPLES_PASSED);
    GLuint fragments = 0;
    glGetQueryObjectuiv(query, GL_QUERY_RESULT, &fragments);
    glDeleteQueries(1, &query);
    glDisable(GL_SCISSOR_TEST);
    state.counters["fragments_per_pixel"] = double(fragments) / double(kWidth * kHeight);
    state.counters["in_town"] = road.InTown() ? 1 : 0;
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    // Processor time of every thread (the rasteriser's too) a frame, and what
    // 60 such frames a second would take of one core.
    state.counters["cpu_ms_frame"] = cpuPerFrame * 1000.0;
    if (kind == eTownFrame::Game) {
        // The share of the logical screen drawn again, a frame.
        state.counters["redrawn_share"] =
            area / double(std::max<std::int64_t>(state.iterations(), 1) + 1) / double(kWidth * kHeight);
    }
    road.beforeDraw = nullptr;
    road.afterDraw = nullptr;
    if (kind == eTownFrame::Game) {
        state.counters["pixels_unlike_whole"] = double(UnlikeWhole(renderer, road, *screenTarget));
    }
    state.counters["core_at_60fps"] = cpuPerFrame * 60.0;
}

void BM_GlTownFrame(benchmark::State& state)
{
    RunTownFrames(state, eTownFrame::Game);
}
BENCHMARK(BM_GlTownFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_GlTownFrameWhole(benchmark::State& state)
{
    RunTownFrames(state, eTownFrame::Whole);
}
BENCHMARK(BM_GlTownFrameWhole)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_GlTownFrameUnshaded(benchmark::State& state)
{
    RunTownFrames(state, eTownFrame::Unshaded);
}
BENCHMARK(BM_GlTownFrameUnshaded)->Unit(benchmark::kMillisecond)->UseRealTime();

// Resident memory after 1,000 GL town frames, and what those frames added.
void BM_GlTownResidentAfter1000Frames(benchmark::State& state)
{
    GlTownBenchRoad opened;
    if (!OpenGlTownRoad(state, opened)) {
        return;
    }
    Bench::cTownRoad& road = *opened.road;
    std::size_t before = 0, after = 0;
    for (auto _ : state) {
        before = Bench::ResidentBytes();
        for (int i = 0; i < 1000; ++i) {
            road.AppFrame();
        }
        glFinish();
        after = Bench::ResidentBytes();
    }
    state.counters["in_town"] = road.InTown() ? 1 : 0;
    state.counters["rss_MiB"] = double(after) / (1024.0 * 1024.0);
    state.counters["growth_KiB"] = (double(after) - double(before)) / 1024.0;
    const Bench::ResidentSplit split = Bench::ResidentByBacking();
    state.counters["anon_MiB"] = double(split.anonymous) / (1024.0 * 1024.0);
    state.counters["file_MiB"] = double(split.file) / (1024.0 * 1024.0);
    state.counters["textures"] = double(cGLTextureImage::LiveCount());
    state.counters["texture_MiB"] = double(cGLTextureImage::LiveBytes()) / (1024.0 * 1024.0);
}
BENCHMARK(BM_GlTownResidentAfter1000Frames)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// Resident memory with every screen the town leads to visited once, after a
// second round of visits (what the round trips added: goal nothing), and
// after 1,000 town frames more (goal: at most 150 MB). The heap's free pages
// given back (malloc_trim) are printed beside each, and the last figure split
// into anonymous pages (ours and the driver's storage) and file-backed pages
// (mostly the software renderer's libraries), with the texture images alive.
// With WYRM_BENCH_SMAPS set, /proc/self/smaps is copied there at each point.
void BM_GlEveryScreenResident(benchmark::State& state)
{
    GlTownBenchRoad opened;
    if (!OpenGlTownRoad(state, opened)) {
        return;
    }
    Bench::cTownRoad& road = *opened.road;
    cGameStateFactory& factory = road.Manager().Factory();
    RegisterDyeRooms(factory);
    RegisterHairstyleRoom(factory);
    RegisterPropertyRoom(factory);
    RegisterWeaponShop(factory);
    RegisterHospital(factory);
    RegisterEggShop(factory); // the pet screens with it
    RegisterJewelryHouse(factory);
    RegisterFreeCompany(factory);
    RegisterDyedShop(factory);
    RegisterLibrary(factory);
    RegisterLotteryMachine(factory);
    RegisterWorldMap(factory);
    RegisterBeautyParlor(factory);
    // The road's new keeper has an event holding the screen from the start
    // (never played here), so the screens' own updates do not run: the pet
    // book shows itself through its event hook.
    const std::int32_t screens[] = {kStateAssistantMenu,  kStateWeaponShop,   kStateFreeCompany,    kStateLibrary,
                                    kStateHospital,       kStatePropertyRoom, kStateWorldMap,       kStateDyedShop,
                                    kStateCostumeDyeRoom, kStateHairDyeRoom,  kStateBeautyParlor,   kStateHairstyle,
                                    kStateJewelryHouse,   kStateEggShop,      kStateLotteryMachine, kStatePetMenu,
                                    kStateDeckMenu,       kStatePetBook};
    int visited = 0;
    const auto round = [&] {
        visited = 0;
        for (std::int32_t id : screens) {
            road.Manager().RequestState(id);
            if (road.RunUntil(id, 240)) {
                ++visited;
                for (int i = 0; i < 30; ++i) {
                    road.AppFrame();
                }
            } else {
                std::fprintf(stderr, "screen %d not reached (on %d)\n", int(id), int(road.Manager().CurrentId()));
            }
            road.Manager().RequestState(kStateTown);
            road.RunUntil(kStateTown, 240);
        }
        glFinish();
    };
    const char* smaps = std::getenv("WYRM_BENCH_SMAPS");
    const auto mebibytes = [](double bytes) { return bytes / (1024.0 * 1024.0); };
    const auto trimmed = [&](const char* point) {
        malloc_trim(0);
        if (smaps != nullptr) {
            std::ifstream in("/proc/self/smaps");
            std::ofstream(std::string(smaps) + "/smaps_" + point + ".txt") << in.rdbuf();
        }
        return mebibytes(double(Bench::ResidentBytes()));
    };
    double first = 0, firstTrimmed = 0, second = 0, secondTrimmed = 0, town = 0, townTrimmed = 0;
    std::size_t texturesFirst = 0, texturesSecond = 0;
    for (auto _ : state) {
        round();
        first = mebibytes(double(Bench::ResidentBytes()));
        firstTrimmed = trimmed("first");
        texturesFirst = cGLTextureImage::LiveCount();
        round();
        second = mebibytes(double(Bench::ResidentBytes()));
        secondTrimmed = trimmed("second");
        texturesSecond = cGLTextureImage::LiveCount();
        for (int i = 0; i < 1000; ++i) {
            road.AppFrame();
        }
        glFinish();
        town = mebibytes(double(Bench::ResidentBytes()));
        townTrimmed = trimmed("town");
    }
    const Bench::ResidentSplit split = Bench::ResidentByBacking();
    state.counters["screens_visited"] = visited;
    state.counters["screens_listed"] = double(std::size(screens));
    state.counters["in_town"] = road.InTown() ? 1 : 0;
    state.counters["rss_visited_MiB"] = first;
    state.counters["rss_visited_trim_MiB"] = firstTrimmed;
    state.counters["growth_second_round_MiB"] = secondTrimmed - firstTrimmed;
    state.counters["rss_second_round_MiB"] = second;
    state.counters["rss_after_1000_town_MiB"] = town;
    state.counters["rss_after_1000_town_trim_MiB"] = townTrimmed;
    state.counters["town_anon_MiB"] = mebibytes(double(split.anonymous));
    // What the heap holds in use (ours and the driver's); the rest of the
    // anonymous pages are the heap's free pages, stacks and mapped buffers.
    // Large blocks malloc maps on their own are in use too, but counted apart.
    const struct mallinfo2 heap = mallinfo2();
    state.counters["town_heap_in_use_MiB"] = mebibytes(double(heap.uordblks + heap.hblkhd));
    state.counters["town_file_MiB"] = mebibytes(double(split.file));
    state.counters["town_textures"] = double(cGLTextureImage::LiveCount());
    state.counters["town_texture_MiB"] = mebibytes(double(cGLTextureImage::LiveBytes()));
    state.counters["textures_growth_second_round"] = double(texturesSecond) - double(texturesFirst);
}
BENCHMARK(BM_GlEveryScreenResident)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
} // namespace Lumra
