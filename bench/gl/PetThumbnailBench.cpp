// Building one page of a pet list: sixteen dragon thumbnails, each a model
// script run and one render into its own texture by the GL renderer
// off-screen, then the same page again from the cache.
#include "client/pets/Pet.h"
#include "client/pets/PetThumbnail.h"
#include "framework/SingleTone.h"
#include "gamedata/DnaRecord.h"
#include "graphics/gl/GlRenderer.h"
#include "graphics/gl/HiddenGlWindow.h"
#include "ui/UIManager.h"
#include "ui/UIShader.h"

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include <time.h>

namespace Lumra {
namespace {

constexpr int kPage = 16;
constexpr std::uint16_t kTypes[] = {1, 2, 3};

// A GL surface in the game directory for the whole run.
struct GlPage {
    bool Open(benchmark::State& state)
    {
        std::error_code error;
        previous = std::filesystem::current_path();
        std::filesystem::current_path(WYRM_GAME_DIR, error);
        if (error) {
            state.SkipWithError("no game directory: build the content first");
            return false;
        }
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        if (!surface.CreateHidden(1280, 960)) {
            state.SkipWithError(("no GL context: " + surface.Error()).c_str());
            return false;
        }
        renderer = std::make_unique<cGLRenderer>(&surface, nullptr);
        if (!renderer->Initialize(1280, 960)) {
            state.SkipWithError("the renderer did not start");
            return false;
        }
        cSingleTone<cUIManager>::GetInstance()->SetRenderer(renderer.get(), 0);
        return true;
    }
    ~GlPage()
    {
        PetThumbnailFactory().Clear();
        cSingleTone<cUIManager>::GetInstance()->Release();
        cSingleTone<cUIManager>::GetInstance()->SetRenderer(nullptr, 4);
        GetUIShaderManager()->Release();
        renderer.reset();
        std::error_code error;
        std::filesystem::current_path(previous, error);
        PetScriptText().clear();
    }

    std::filesystem::path previous;
    cHiddenGLWindow surface;
    std::unique_ptr<cGLRenderer> renderer;
};

using ThumbnailPage = std::array<std::unique_ptr<cPetThumbnail>, kPage>;

// Asks for a page of thumbnails, each of its own genome, over a clear colour
// of `red` and `green`; false when one is refused.
bool AskThumbnailPage(GlPage& page, ThumbnailPage& thumbnails, std::uint8_t red, std::uint8_t green)
{
    bool asked = true;
    for (int i = 0; i < kPage; ++i) {
        DnaRecord genome;
        genome.cms[std::size_t(i % DnaRecord::kAutosomes)] = std::uint32_t(i) * 0x00010001u;
        auto& thumbnail = thumbnails[std::size_t(i)];
        thumbnail = std::make_unique<cPetThumbnail>();
        thumbnail->Create(page.renderer.get(), 140, 124);
        thumbnail->SetRootScale(0.65f, 0.65f);
        thumbnail->SetClearColor(red, green, 0, 0);
        asked = thumbnail->SetFromDna(0, &genome, kTypes[i % 3], 0) && asked;
    }
    return asked;
}

// Sixteen distinct pictures each round (the clear colour changes with the
// round), so every one is a cache miss.
void BM_PetThumbnailPageMisses(benchmark::State& state)
{
    GlPage page;
    if (!page.Open(state)) {
        return;
    }
    std::uint8_t round = 0;
    for (auto _ : state) {
        ThumbnailPage thumbnails;
        if (!AskThumbnailPage(page, thumbnails, round, 0)) {
            state.SkipWithError("a thumbnail failed");
            return;
        }
        glFinish();
        ++round;
    }
    state.SetItemsProcessed(state.iterations() * kPage);
}
BENCHMARK(BM_PetThumbnailPageMisses)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same page of misses as the game makes it: the pictures spread over the
// frames that follow, a few a window pass. Each frame here is the asking
// (the page's widgets) or one window pass, finished on the GPU; prints the
// worst frame (goal: at most 8 ms) and how many frames the page took.
void BM_PetThumbnailPageMissFrames(benchmark::State& state)
{
    using Clock = std::chrono::steady_clock;
    const auto threadCpuMs = [] {
        timespec now{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return double(now.tv_sec) * 1000.0 + double(now.tv_nsec) / 1e6;
    };
    GlPage page;
    if (!page.Open(state)) {
        return;
    }
    PetThumbnailFactory().SetSpreadOverFrames(true);
    cUIManager& ui = *cSingleTone<cUIManager>::GetInstance();
    std::uint8_t round = 0;
    std::vector<double> wall, cpu;
    double frames = 0.0;
    // One frame: the asking, or a window pass, finished on the GPU.
    const auto timed = [&](auto&& frame) {
        const auto start = Clock::now();
        const double cpuStart = threadCpuMs();
        frame();
        glFinish();
        wall.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        cpu.push_back(threadCpuMs() - cpuStart);
    };
    const auto fillPage = [&](bool measured) {
        ThumbnailPage thumbnails;
        const auto ask = [&] { AskThumbnailPage(page, thumbnails, round, 1); };
        measured ? timed(ask) : ask();
        int passes = 0;
        while (PetThumbnailFactory().PendingCount() > 0 && passes < 100) {
            measured ? timed([&] { ui.RenderWindows(); }) : static_cast<void>(ui.RenderWindows());
            ++passes;
        }
        frames = double(passes);
        ++round;
        return PetThumbnailFactory().PendingCount() == 0;
    };
    // The model script and the part images are read once, as a player's
    // first page reads them; the pages measured are the ones after.
    fillPage(false);
    for (auto _ : state) {
        if (!fillPage(true)) {
            state.SkipWithError("the page never finished");
            break;
        }
    }
    PetThumbnailFactory().SetSpreadOverFrames(false);
    if (wall.empty()) {
        return;
    }
    const auto percentile = [](std::vector<double> v, double p) {
        std::sort(v.begin(), v.end());
        return v[std::min(v.size() - 1, std::size_t(p * double(v.size() - 1) + 0.5))];
    };
    state.counters["worst_frame_ms"] = percentile(wall, 1.0);
    state.counters["p90_frame_ms"] = percentile(wall, 0.9);
    state.counters["median_frame_ms"] = percentile(wall, 0.5);
    state.counters["worst_frame_cpu_ms"] = percentile(cpu, 1.0);
    state.counters["frames_to_fill"] = frames;
}
BENCHMARK(BM_PetThumbnailPageMissFrames)->Unit(benchmark::kMillisecond)->UseRealTime();

// The page shown again while another holder keeps the pictures: all hits.
void BM_PetThumbnailPageHits(benchmark::State& state)
{
    GlPage page;
    if (!page.Open(state)) {
        return;
    }
    const auto make = [&](ThumbnailPage& out) {
        for (int i = 0; i < kPage; ++i) {
            DnaRecord genome;
            genome.cms[std::size_t(i % DnaRecord::kAutosomes)] = std::uint32_t(i) * 0x00010001u;
            out[std::size_t(i)] = std::make_unique<cPetThumbnail>();
            out[std::size_t(i)]->Create(page.renderer.get(), 140, 124);
            out[std::size_t(i)]->SetFromDna(0, &genome, kTypes[i % 3], 0);
        }
    };
    ThumbnailPage kept;
    make(kept);
    for (auto _ : state) {
        ThumbnailPage shown;
        make(shown);
        benchmark::DoNotOptimize(shown[0]->GetCore());
    }
    state.SetItemsProcessed(state.iterations() * kPage);
}
BENCHMARK(BM_PetThumbnailPageHits)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace
} // namespace Lumra
