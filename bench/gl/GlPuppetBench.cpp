// Updating and drawing 50 animated shipped dragons a frame with the GL
// renderer off-screen (SDL's offscreen driver, Mesa's software rasteriser).
#include "framework/Text.h"
#include "graphics/gltestkit/FileImageSizes.h"
#include "graphics/PuppetDraw.h"
#include "graphics/SkelAnimSkin.h"
#include "graphics/gl/GlRenderer.h"
#include "graphics/gl/HiddenGlWindow.h"

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

namespace Lumra {
namespace {

// Fifty puppets fill the ten by five grid in the draw loop exactly; another count changes the
// number of rows.
constexpr int kPuppets = 50;
constexpr std::uint32_t kWidth = 800;
constexpr std::uint32_t kHeight = 600;

// The folder keeps the name's case while the files are lower case: "Brookfin" reads
// ResourceFiles/Puppet/Brookfin/brookfin.lskn, then brookfin_walk.lskl and brookfin_walk.lska. The
// first load that fails ends the chain.
bool LoadDragon(const std::string& name, cSkelAnimSkin& skin)
{
    std::string lower = name;
    for (char& c : lower) {
        // Without the cast, a negative char passed to tolower would be undefined behaviour.
        c = char(std::tolower(static_cast<unsigned char>(c)));
    }
    const std::string base = "ResourceFiles/Puppet/" + name + "/" + lower;
    return skin.Load(FromUtf8(base + ".lskn")) && skin.LoadSkeleton(FromUtf8(base + "_walk.lskl")) &&
           skin.LoadAnimation(FromUtf8(base + "_walk.lska"));
}

void BM_GlPuppetsUpdateAndDraw(benchmark::State& state)
{
    std::error_code error;
    const std::filesystem::path previous = std::filesystem::current_path();
    // LoadDragon's paths are relative, so the process moves into the game directory. If that fails
    // the directory is unchanged, and the early return has nothing to restore.
    std::filesystem::current_path(WYRM_GAME_DIR, error);
    if (error) {
        state.SkipWithError("no game directory: build the content first");
        return;
    }
    // Must come before the window is created, as SDL reads the variable when its video starts.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    cHiddenGLWindow surface;
    if (!surface.CreateHidden(kWidth, kHeight)) {
        state.SkipWithError(("no GL context: " + surface.Error()).c_str());
        std::filesystem::current_path(previous, error);
        return;
    }
    {
        // Declared after the surface it points to, so it is destroyed first.
        cGLRenderer renderer(&surface, nullptr);
        TestKit::cFileImageSizes images;
        std::vector<std::unique_ptr<cSkelAnimSkin>> puppets;
        const char* const names[] = {"Hearthling", "Brookfin", "Mossback"};
        bool loaded = renderer.Initialize(kWidth, kHeight);
        // The first failure ends the loop through its condition. Names rotate by i % 3, giving 17,
        // 17 and 16 of the three dragons.
        for (int i = 0; loaded && i < kPuppets; ++i) {
            auto skin = std::make_unique<cSkelAnimSkin>();
            loaded = skin->Init(&images) && LoadDragon(names[i % 3], *skin);
            skin->ShowParts();
            puppets.push_back(std::move(skin));
        }
        if (!loaded) {
            state.SkipWithError("renderer or dragons did not load");
        } else {
            cPuppetDrawer drawer(&renderer);
            renderer.SetSamplerFilter(0, true, kFilterLinear);
            renderer.SetSamplerFilter(0, false, kFilterLinear);
            std::vector<PuppetQuad> quads;
            for (auto _ : state) {
                renderer.BeginFrame();
                for (int i = 0; i < kPuppets; ++i) {
                    cSkelAnimSkin& skin = *puppets[std::size_t(i)];
                    // A fixed step, not measured time, so a slow machine animates the same
                    // sequence.
                    skin.ProcessInput(16);
                    // A grid of ten by five, each dragon at half size.
                    const cMatrix4 place =
                        MatrixScaling(0.5f, 0.5f, 1.0f) *
                        MatrixTranslation(float(i % 10) * 80.0f - 360.0f, float(i / 10) * 110.0f - 270.0f, 0.0f);
                    skin.Draw(drawer, place);
                }
                renderer.EndFrame();
                renderer.Present();
                glFinish(); // the frame is drawn, not only queued
            }
            // 200 iterations in 4 seconds report 50 fps and 2500 puppets a second.
            state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
            state.SetItemsProcessed(state.iterations() * kPuppets);
        }
    }
    std::filesystem::current_path(previous, error);
}
// Wall time, because Mesa's rasteriser may work on threads that the main thread's CPU time leaves
// out.
BENCHMARK(BM_GlPuppetsUpdateAndDraw)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
} // namespace Lumra
