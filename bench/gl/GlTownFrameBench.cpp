// One whole frame in the town drawn by the GL renderer off-screen (SDL's
// offscreen driver, Mesa's software rasteriser): the same road and frame as
// the null renderer's town benchmark, each frame finished on the GPU.

#include "../TownRoad.h"
#include "graphics/gl/GlRenderer.h"
#include "graphics/gl/HiddenGlWindow.h"
#include "graphics/gltestkit/HiddenGlSurface.h"

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <sys/resource.h>

#include <algorithm>
#include <cstdlib>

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

// Town frames; with `unshaded` every draw is clipped away by a one-pixel
// scissor, leaving what a frame costs besides filling pixels (the game, the
// driver's set-up): the floor of a frame that redraws only what changed.
void RunTownFrames(benchmark::State& state, bool unshaded)
{
    cHiddenGLWindow* surface = Surface(state);
    if (surface == nullptr) {
        return;
    }
    cGLRenderer renderer(surface, nullptr);
    if (!renderer.Initialize(kWidth, kHeight)) {
        state.SkipWithError("the GL renderer did not start");
        return;
    }
    Bench::cTownRoad road(renderer, 0);
    if (!road.Open()) {
        state.SkipWithError(road.Error().c_str());
        return;
    }
    if (unshaded) {
        glEnable(GL_SCISSOR_TEST);
        glScissor(0, 0, 1, 1);
    }
    const double startCpu = ProcessCpuSeconds();
    for (auto _ : state) {
        if (!road.Frame()) {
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
    road.Frame();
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
    state.counters["core_at_60fps"] = cpuPerFrame * 60.0;
}

void BM_GlTownFrame(benchmark::State& state)
{
    RunTownFrames(state, false);
}
BENCHMARK(BM_GlTownFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_GlTownFrameUnshaded(benchmark::State& state)
{
    RunTownFrames(state, true);
}
BENCHMARK(BM_GlTownFrameUnshaded)->Unit(benchmark::kMillisecond)->UseRealTime();

// Resident memory after 1,000 GL town frames, and what those frames added.
void BM_GlTownResidentAfter1000Frames(benchmark::State& state)
{
    cHiddenGLWindow* surface = Surface(state);
    if (surface == nullptr) {
        return;
    }
    cGLRenderer renderer(surface, nullptr);
    if (!renderer.Initialize(kWidth, kHeight)) {
        state.SkipWithError("the GL renderer did not start");
        return;
    }
    Bench::cTownRoad road(renderer, 0);
    if (!road.Open()) {
        state.SkipWithError(road.Error().c_str());
        return;
    }
    std::size_t before = 0, after = 0;
    for (auto _ : state) {
        before = Bench::ResidentBytes();
        for (int i = 0; i < 1000; ++i) {
            road.Frame();
        }
        glFinish();
        after = Bench::ResidentBytes();
    }
    state.counters["in_town"] = road.InTown() ? 1 : 0;
    state.counters["rss_MiB"] = double(after) / (1024.0 * 1024.0);
    state.counters["growth_KiB"] = (double(after) - double(before)) / 1024.0;
}
BENCHMARK(BM_GlTownResidentAfter1000Frames)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
} // namespace Lumra
