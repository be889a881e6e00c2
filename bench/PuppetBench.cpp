// Updating and drawing 50 animated puppets, each a skin of ten parts on a
// skeleton of ten bones with rotation, position and colour tracks: posing
// them into quads, and drawing those quads through a renderer (the null one:
// the CPU side of every draw call, without a GPU).
#include "framework/Text.h"
#include "framework/testkit/FakeClock.h"
#include "graphics/NullRenderer.h"
#include "graphics/PngFile.h"
#include "graphics/PuppetDraw.h"
#include "graphics/SkelAnimSkin.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>

namespace {

using namespace Lumra;

void WriteBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes)
{
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Fifty loaded, showing puppets; empty when the files cannot be written.
std::vector<std::unique_ptr<cSkelAnimSkin>> MakePuppets(const std::filesystem::path& dir)
{
    SkeletonFile skeleton;
    skeleton.clock.lastFrame = 47;
    skeleton.bones.resize(10);
    SkinFile skin;
    SkinAnimFile anim;
    for (int i = 0; i < 10; ++i) {
        SkeletonBoneRecord& bone = skeleton.bones[i];
        bone.name = i == 0 ? "root" : "bone" + std::to_string(i);
        bone.parentName = i == 0 ? "" : i == 1 ? "root" : "bone" + std::to_string(i - 1);
        bone.x = 10;
        bone.length = 10;
        bone.tracks.rotation = {{0, -0.3f}, {24, 0.3f}, {47, -0.3f}};
        bone.tracks.position = {{0, 0, 0}, {24, 0, 3}};
        SkinPartRecord& part = skin.parts.emplace_back();
        part.name = "part" + std::to_string(i);
        part.parentName = bone.name;
        part.depth = 100 - i;
        part.images = {"a.png"};
        SkinAnimEntry& entry = anim.entries.emplace_back();
        entry.tracks.colour = {{0, 0xFFFFFFFFu}, {24, 0xFF808080u}};
    }
    WriteBytes(dir / "p.lskl", WriteSkeletonFile(skeleton));
    WriteBytes(dir / "p.lskn", WriteSkinFile(skin));
    WriteBytes(dir / "p.lska", WriteSkinAnimFile(anim));
    ArgbImage image;
    image.width = 32;
    image.height = 16;
    image.pixels.assign(32 * 16, 0xFF80A060u);
    WritePngFile((dir / "a.png").string(), image);

    std::vector<std::unique_ptr<cSkelAnimSkin>> puppets;
    for (int i = 0; i < 50; ++i) {
        auto puppet = std::make_unique<cSkelAnimSkin>();
        puppet->Init(nullptr);
        if (!puppet->Load(FromUtf8((dir / "p.lskn").string())) ||
            !puppet->LoadSkeleton(FromUtf8((dir / "p.lskl").string())) ||
            !puppet->LoadAnimation(FromUtf8((dir / "p.lska").string()))) {
            return {};
        }
        puppet->ShowParts();
        puppets.push_back(std::move(puppet));
    }
    return puppets;
}

// Fifty puppets loaded from files in a folder of their own, and the clock
// they play by; the folder goes with them.
struct PuppetStage {
    explicit PuppetStage(const char* folder) : dir(std::filesystem::temp_directory_path() / folder)
    {
        std::filesystem::create_directories(dir);
        puppets = MakePuppets(dir);
    }
    ~PuppetStage() { std::filesystem::remove_all(dir); }
    PuppetStage(const PuppetStage&) = delete;
    PuppetStage& operator=(const PuppetStage&) = delete;

    // False (the benchmark skipped) when the puppets did not load.
    bool Loaded(benchmark::State& state) const
    {
        if (puppets.empty()) {
            state.SkipWithError("puppet did not load");
        }
        return !puppets.empty();
    }

    std::filesystem::path dir;
    TestKit::cFakeClock clock;
    std::vector<std::unique_ptr<cSkelAnimSkin>> puppets;
};

void PuppetsUpdateAndDraw(benchmark::State& state)
{
    PuppetStage stage("wyrm_puppet_bench");
    if (!stage.Loaded(state)) {
        return;
    }
    std::vector<PuppetQuad> quads;
    for (auto _ : state) {
        stage.clock.Advance(16);
        quads.clear();
        for (const auto& puppet : stage.puppets) {
            puppet->ProcessInput(16);
            puppet->Render(quads);
        }
        benchmark::DoNotOptimize(quads.data());
    }
    state.SetItemsProcessed(state.iterations() * 50);
}
BENCHMARK(PuppetsUpdateAndDraw);

void PuppetsUpdateAndDrawThroughRenderer(benchmark::State& state)
{
    PuppetStage stage("wyrm_puppet_bench_draw");
    if (!stage.Loaded(state)) {
        return;
    }
    cNullRenderer renderer;
    renderer.Initialize(640, 480);
    cPuppetDrawer drawer(&renderer);
    std::vector<PuppetQuad> quads;
    for (auto _ : state) {
        stage.clock.Advance(16);
        for (const auto& puppet : stage.puppets) {
            quads.clear();
            puppet->ProcessInput(16);
            puppet->Render(quads);
            drawer.Draw(quads, MatrixTranslation(10.0f, 0.0f, 0.0f));
        }
    }
    if (drawer.ImageTextureCount() != 1) {
        state.SkipWithError("the part image did not load");
    }
    state.SetItemsProcessed(state.iterations() * 50);
}
BENCHMARK(PuppetsUpdateAndDrawThroughRenderer);

} // namespace
