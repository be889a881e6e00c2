// Frames per second of the GL renderer drawing 2,000 textured quads a frame
// off-screen (SDL's offscreen driver, Mesa's software rasteriser), one draw
// per quad as the UI draws its boxes.
#include "graphics/Matrix4.h"
#include "graphics/Texture.h"
#include "graphics/VertexBuffer.h"
#include "graphics/gl/GlRenderer.h"
#include "graphics/gl/HiddenGlWindow.h"

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <cstdlib>
#include <memory>
#include <vector>

namespace Lumra {
namespace {

// Times frames that draw one small quad kQuads times, each draw being a world matrix change, two
// buffer binds and one indexed call. DrawQuads sets up the surface, renderer, two textures and
// buffers once, outside the timed loop, so an iteration holds only a frame's own work. The three
// benchmarks at the end call it with a different buffer memory kind or with a texture switch
// before each draw, so their figures can be compared pairwise.
constexpr int kQuads = 2000;
constexpr std::uint32_t kWidth = 800;
constexpr std::uint32_t kHeight = 600;

// Packed to 24 bytes: position at 0, colour at 12, texture coordinates at 16. The size goes to
// both CreateVertexBuffer and Fill.
struct Vertex {
    float x, y, z;
    std::uint32_t color;
    float u, v;
};

void DrawQuads(benchmark::State& state, int memory, bool alternate = false)
{
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    cHiddenGLWindow surface;
    if (!surface.CreateHidden(kWidth, kHeight)) {
        state.SkipWithError(("no GL context: " + surface.Error()).c_str());
        return;
    }
    // Declared after the surface and before the textures and buffers, so destruction runs
    // backwards: GL objects first, then the renderer, then the surface they need.
    cGLRenderer renderer(&surface, nullptr);
    if (!renderer.Initialize(kWidth, kHeight)) {
        state.SkipWithError("renderer did not start");
        return;
    }
    renderer.SetLighting(false);
    renderer.SetDepthTest(false);
    renderer.SetAlphaBlend(true);
    renderer.SetProjectionMatrix(MatrixOrthoOffCenterLH(0.0f, float(kWidth), float(kHeight), 0.0f, 0.0f, 1.0f));

    cTexture* rawTexture = nullptr;
    renderer.CreateTexture(&rawTexture);
    std::unique_ptr<cTexture> texture(rawTexture);
    texture->Create(32, 32, kTextureManaged);
    std::vector<std::uint32_t> pixels(32 * 32);
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        // The index is multiplied before the shift, and the top byte is forced to opaque: i = 1
        // gives 0x9E3779B1, shifted to 0x9E3779, stored as 0xFF9E3779.
        pixels[i] = 0xFF000000u | std::uint32_t(i * 2654435761u >> 8);
    }
    texture->Fill(pixels.data(), 4, std::uint32_t(pixels.size()));
    // A second texture for draws that switch textures, as puppets do.
    cTexture* rawOther = nullptr;
    renderer.CreateTexture(&rawOther);
    std::unique_ptr<cTexture> other(rawOther);
    other->Create(32, 32, kTextureManaged);
    other->Fill(pixels.data(), 4, std::uint32_t(pixels.size()));

    // One quad of 32 x 32 pixels at the origin; each draw moves it.
    const Vertex quad[4] = {{0, 0, 0.5f, 0xFFFFFFFFu, 0, 0},
                            {32, 0, 0.5f, 0xFFFFFFFFu, 1, 0},
                            {0, 32, 0.5f, 0xFFFFFFFFu, 0, 1},
                            {32, 32, 0.5f, 0xFFFFFFFFu, 1, 1}};
    const std::uint16_t indices[6] = {0, 1, 2, 2, 1, 3};
    cVertexBuffer* vb = nullptr;
    cIndexBuffer* ib = nullptr;
    renderer.CreateVertexBuffer(&vb, sizeof(Vertex), 4, 0x142, memory);
    renderer.CreateIndexBuffer(&ib, 2, 6, kIndex16, memory);
    std::unique_ptr<cVertexBuffer> vertexOwner(vb);
    std::unique_ptr<cIndexBuffer> indexOwner(ib);
    vb->Fill(quad, sizeof(Vertex), 4);
    ib->Fill(indices, 2, 6);
    renderer.SetCullMode(kCullNone);

    for (auto _ : state) {
        renderer.BeginFrame();
        texture->Bind();
        for (int i = 0; i < kQuads; ++i) {
            // The modulus keeps the whole quad inside the window: x stays below 768 and y below
            // 568. For i = 100, 3700 % 768 puts x at 628 and 5300 % 568 puts y at 188.
            renderer.SetWorldMatrix(
                MatrixTranslation(float((i * 37) % (kWidth - 32)), float((i * 53) % (kHeight - 32)), 0.0f));
            if (alternate) {
                (i % 2 == 0 ? texture : other)->Bind();
            }
            vb->Bind();
            ib->Bind();
            renderer.DrawIndexed(kPrimTriangleList, 4, 2);
        }
        renderer.EndFrame();
        renderer.Present();
        glFinish(); // the frame is drawn, not only queued
    }
    // One iteration is one frame, so the rate is frames per second of wall time, as the benchmarks
    // use real time.
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["quads"] = kQuads;
}

void BM_GlTexturedQuads(benchmark::State& state)
{
    DrawQuads(state, kBufferDevice);
}
BENCHMARK(BM_GlTexturedQuads)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_GlTexturedQuadsSystemMemory(benchmark::State& state)
{
    DrawQuads(state, kBufferSystem);
}
BENCHMARK(BM_GlTexturedQuadsSystemMemory)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_GlTexturedQuadsSwitchingTextures(benchmark::State& state)
{
    DrawQuads(state, kBufferSystem, true);
}
BENCHMARK(BM_GlTexturedQuadsSwitchingTextures)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
} // namespace Lumra
