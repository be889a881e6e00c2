#include "GlTestContext.h"

#include "framework/Text.h"
#include "framework/testkit/TempDir.h"
#include "graphics/Matrix4.h"
#include "graphics/PngFile.h"
#include "graphics/RenderTarget.h"
#include "graphics/Texture.h"
#include "graphics/VertexBuffer.h"
#include "graphics/gl/GlObjects.h"

#include <gtest/gtest.h>

#include <memory>

namespace Lumra::GlTest {
namespace {

using GlPixelTest = GlRendererTest;

TEST_F(GlPixelTest, ClearColourReadsBack)
{
    m_renderer->SetClearColor(0x20, 0x40, 0x60, 0xFF);
    ASSERT_TRUE(m_renderer->BeginFrame());
    ASSERT_TRUE(m_renderer->EndFrame());
    const auto pixels = ReadBackBuffer();
    ASSERT_EQ(pixels.size(), std::size_t(kSize * kSize));
    EXPECT_EQ(pixels.front(), 0xFF204060u);
    EXPECT_EQ(pixels.back(), 0xFF204060u);
    EXPECT_TRUE(m_renderer->Present());
}

// A 2x2 texture with four colours, drawn over the whole target with point
// sampling: each quarter shows one texel, v = 0 at the top.
TEST_F(GlPixelTest, TexturedQuadFromDeviceAndSystemMemoryBuffersGivesTheSamePixels)
{
    cTexture* raw = nullptr;
    ASSERT_TRUE(m_renderer->CreateTexture(&raw));
    std::unique_ptr<cTexture> texture(raw);
    ASSERT_TRUE(texture->Create(2, 2, kTextureManaged));
    const std::uint32_t texels[4] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFF00u};
    ASSERT_TRUE(texture->Fill(texels, 4, 4));
    const auto quad = Quad(-1.0f, 1.0f, 1.0f, -1.0f, 0xFFFFFFFFu);

    std::vector<std::uint32_t> results[2];
    for (int memory : {kBufferDevice, kBufferSystem}) {
        m_renderer->SetClearColor(0, 0, 0, 255);
        m_renderer->BeginFrame();
        ASSERT_TRUE(texture->Bind());
        DrawQuad(quad, memory);
        texture->Unbind();
        results[memory] = ReadBackBuffer();
    }
    EXPECT_EQ(results[0], results[1]);
    const auto& pixels = results[0];
    EXPECT_EQ(pixels[0], 0xFFFF0000u);                   // top-left
    EXPECT_EQ(pixels[kSize - 1], 0xFF00FF00u);           // top-right
    EXPECT_EQ(pixels[(kSize - 1) * kSize], 0xFF0000FFu); // bottom-left
    EXPECT_EQ(pixels[kSize * kSize - 1], 0xFFFFFF00u);   // bottom-right
}

// With linear filtering set, a texture drawn texel for pixel shows its texels
// exactly (it is point sampled), and one drawn stretched afterwards is still
// filtered: the point sampling lasts one draw.
TEST_F(GlPixelTest, LinearFilteringTexelForPixelKeepsTexelsAndStretchedStillBlends)
{
    m_renderer->SetSamplerFilter(0, true, kFilterLinear);
    m_renderer->SetSamplerFilter(0, false, kFilterLinear);
    cTexture* raw = nullptr;
    ASSERT_TRUE(m_renderer->CreateTexture(&raw));
    std::unique_ptr<cTexture> checker(raw);
    ASSERT_TRUE(checker->Create(kSize, kSize, kTextureManaged));
    std::vector<std::uint32_t> texels(std::size_t(kSize) * kSize);
    for (std::uint32_t y = 0; y < kSize; ++y) {
        for (std::uint32_t x = 0; x < kSize; ++x) {
            texels[y * kSize + x] = (x + y) % 2 == 0 ? 0xFFFFFFFFu : 0xFF000000u;
        }
    }
    ASSERT_TRUE(checker->Fill(texels.data(), 4, std::uint32_t(texels.size())));
    ASSERT_TRUE(m_renderer->CreateTexture(&raw));
    std::unique_ptr<cTexture> small(raw);
    ASSERT_TRUE(small->Create(2, 1, kTextureManaged));
    const std::uint32_t two[2] = {0xFFFFFFFFu, 0xFF000000u};
    ASSERT_TRUE(small->Fill(two, 4, 2));
    const auto whole = Quad(-1.0f, 1.0f, 1.0f, -1.0f, 0xFFFFFFFFu);

    for (int memory : {kBufferDevice, kBufferSystem}) {
        m_renderer->SetClearColor(0, 0, 0, 255);
        m_renderer->BeginFrame();
        ASSERT_TRUE(checker->Bind());
        DrawQuad(whole, memory);
        EXPECT_EQ(ReadBackBuffer(), texels);

        // Half the target wide: each texel covers 16 pixels across.
        ASSERT_TRUE(small->Bind());
        DrawQuad(Quad(-1.0f, 1.0f, 0.0f, -1.0f, 0xFFFFFFFFu), memory);
        const auto pixels = ReadBackBuffer();
        // Near the texel centres the texels, between them a blend.
        EXPECT_GT(pixels[kSize / 8] & 0xFFu, 0xE0u);
        EXPECT_LT(pixels[kSize * 3 / 8] & 0xFFu, 0x20u);
        const std::uint32_t middle = pixels[kSize / 4] & 0xFFu;
        EXPECT_GT(middle, 0x20u);
        EXPECT_LT(middle, 0xE0u);
        small->Unbind();
    }
    int filter = 0;
    ASSERT_TRUE(m_renderer->GetSamplerFilter(0, false, &filter));
    EXPECT_EQ(filter, kFilterLinear);
}

TEST_F(GlPixelTest, AdditiveBlendingDoublesGrey)
{
    m_renderer->SetClearColor(0x40, 0x40, 0x40, 0xFF);
    m_renderer->BeginFrame();
    m_renderer->SetAlphaBlend(true);
    m_renderer->SetBlendPreset(5);
    DrawQuad(Quad(-1.0f, 1.0f, 1.0f, -1.0f, 0xFF404040u), kBufferDevice);
    const auto pixels = ReadBackBuffer();
    EXPECT_TRUE(NearArgb(pixels[kSize * kSize / 2 + kSize / 2], 0xFF808080u, 1));

    // Back to the normal preset: half-transparent white over black gives grey.
    m_renderer->SetBlendPreset(0);
    m_renderer->SetClearColor(0, 0, 0, 0xFF);
    m_renderer->BeginFrame();
    DrawQuad(Quad(-1.0f, 1.0f, 1.0f, -1.0f, 0x80FFFFFFu), kBufferDevice);
    EXPECT_TRUE(NearArgb(ReadBackBuffer()[0] | 0xFF000000u, 0xFF808080u, 1));
}

// Pixel positions (pre-transformed vertices) count from the top-left corner
// of every target; a texture target keeps that corner in row 0.
TEST_F(GlPixelTest, RenderTargetTopLeftTexelReadsBackAtRowZero)
{
    Drawable drawn;
    ASSERT_NO_FATAL_FAILURE(MakeDrawable(32, 16, drawn));

    // A clip-space quad over the top-left quarter, and culling on: the
    // winding must survive the flip into the texture.
    m_renderer->SetCullMode(kCullCounterClockwise);
    for (cRenderTarget* into : {drawn.target.get(), drawn.window}) {
        ASSERT_TRUE(into->Bind());
        ViewportDesc viewport;
        ASSERT_TRUE(m_renderer->GetViewport(&viewport));
        m_renderer->SetClearColor(0, 0, 0, 0xFF);
        m_renderer->BeginFrame();
        DrawQuad(Quad(-1.0f, 1.0f, 0.0f, 0.0f, 0xFFFF0000u), kBufferDevice);
    }
    const auto texels = ReadTexture(*drawn.texture);
    ASSERT_EQ(texels.size(), 32u * 16u);
    EXPECT_EQ(texels[0], 0xFFFF0000u);
    EXPECT_EQ(texels[15], 0xFFFF0000u);
    EXPECT_EQ(texels[16], 0xFF000000u);
    EXPECT_EQ(texels[8 * 32], 0xFF000000u); // row 8: below the quad
    EXPECT_EQ(texels[15 * 32 + 31], 0xFF000000u);
    const auto window = ReadBackBuffer();
    EXPECT_EQ(window[0], 0xFFFF0000u);
    EXPECT_EQ(window[(kSize / 2) * kSize], 0xFF000000u);

    // Copying the target into another texture keeps row 0 on top, alpha 255.
    ASSERT_TRUE(drawn.target->Bind());
    auto copy = SolidTexture(8, 8, 0x00000000u);
    ASSERT_TRUE(drawn.target->CopyToTexture(copy.get(), -3, 0, 100, 100));
    const auto copied = ReadTexture(*copy);
    EXPECT_EQ(copied[0], 0xFFFF0000u);
    EXPECT_EQ(copied[63], 0xFFFF0000u); // 8x8 all inside the red quarter
    ASSERT_TRUE(drawn.window->Bind());
}

// A blend-style box's copy of the screen: from a texture target (on the GPU)
// and from the window alike it holds the whole target, row 0 on top.
TEST_F(GlPixelTest, CopyFromRenderTargetTakesTheWholeTargetRowZeroOnTop)
{
    Drawable drawn;
    ASSERT_NO_FATAL_FAILURE(MakeDrawable(kSize, kSize, drawn));
    m_renderer->SetCullMode(kCullNone);
    for (cRenderTarget* from : {drawn.target.get(), drawn.window}) {
        SCOPED_TRACE(from == drawn.window ? "window" : "texture target");
        ASSERT_TRUE(from->Bind());
        m_renderer->SetClearColor(0, 0xFF, 0, 0xFF);
        m_renderer->BeginFrame();
        DrawQuad(Quad(-1.0f, 1.0f, 0.0f, 0.0f, 0xFFFF0000u), kBufferDevice); // red top-left quarter
        auto copy = SolidTexture(kSize, kSize, 0xFF0000FFu);
        ASSERT_TRUE(copy->CopyFromRenderTarget(2, 3, 6, 5));
        const auto texels = ReadTexture(*copy);
        ASSERT_EQ(texels.size(), std::size_t(kSize) * kSize);
        for (std::uint32_t y = 0; y < kSize; ++y) {
            for (std::uint32_t x = 0; x < kSize; ++x) {
                const std::uint32_t want = x < kSize / 2 && y < kSize / 2 ? 0xFFFF0000u : 0xFF00FF00u;
                ASSERT_EQ(texels[std::size_t(y) * kSize + x], want) << x << "," << y;
            }
        }
    }
    ASSERT_TRUE(drawn.window->Bind());
}

// A frame's fingerprint follows what it would put on its targets: the same
// draws hash the same, a moved quad, another colour or rewritten texels do not.
TEST_F(GlPixelTest, FrameFingerprintFollowsWhatTheDrawsWouldShow)
{
    auto texture = SolidTexture(4, 4, 0xFF336699u);
    m_renderer->SetCullMode(kCullNone);
    const auto frame = [&](float right, std::uint32_t color) {
        m_renderer->SetClearColor(0, 0, 0, 0xFF);
        m_renderer->BeginFrame();
        texture->Bind();
        DrawQuad(Quad(-1.0f, 1.0f, right, -1.0f, color), kBufferDevice);
        DrawQuad(Quad(-1.0f, 1.0f, right, -1.0f, color), kBufferSystem);
        return m_renderer->TakeFrameFingerprint();
    };
    m_renderer->TakeFrameFingerprint(); // the texture just made counts as a change
    const std::uint64_t first = frame(0.5f, 0xFFFFFFFFu);
    EXPECT_EQ(frame(0.5f, 0xFFFFFFFFu), first);
    EXPECT_NE(frame(0.25f, 0xFFFFFFFFu), first) << "moved";
    EXPECT_NE(frame(0.5f, 0xFF00FF00u), first) << "another colour";
    EXPECT_EQ(frame(0.5f, 0xFFFFFFFFu), first);
    std::uint32_t* bits = nullptr;
    std::uint32_t pitch = 0;
    ASSERT_TRUE(texture->Lock(reinterpret_cast<void**>(&bits), &pitch));
    bits[0] = 0xFF000000u;
    ASSERT_TRUE(texture->Unlock());
    EXPECT_NE(frame(0.5f, 0xFFFFFFFFu), first) << "texels rewritten";
    EXPECT_EQ(frame(0.5f, 0xFFFFFFFFu), frame(0.5f, 0xFFFFFFFFu));
}

// Counting only: draws into the target current at the call are hashed, not
// drawn, and hash as the drawn frame did; other targets are still drawn.
TEST_F(GlPixelTest, CountedDrawsLeaveTheirTargetAndHashAsDrawn)
{
    Drawable other;
    ASSERT_NO_FATAL_FAILURE(MakeDrawable(8, 8, other));
    m_renderer->SetCullMode(kCullNone);
    m_renderer->SetClearEnabled(false);

    const auto frame = [&](std::uint32_t color, bool counted) {
        ASSERT_TRUE(m_renderer->SetCountDrawsOnly(counted));
        ASSERT_TRUE(other.target->Bind());
        DrawQuad(Quad(-1.0f, 1.0f, 1.0f, -1.0f, color), kBufferDevice);
        ASSERT_TRUE(other.window->Bind());
        DrawQuad(Quad(-1.0f, 1.0f, 1.0f, -1.0f, color), kBufferSystem);
        m_renderer->SetCountDrawsOnly(false);
    };
    m_renderer->TakeFrameFingerprint();
    frame(0xFFFF0000u, false);
    const std::uint64_t drawn = m_renderer->TakeFrameFingerprint();
    EXPECT_EQ(ReadBackBuffer()[0], 0xFFFF0000u);
    frame(0xFFFF0000u, true);
    EXPECT_EQ(m_renderer->TakeFrameFingerprint(), drawn);
    frame(0xFF0000FFu, true);
    EXPECT_NE(m_renderer->TakeFrameFingerprint(), drawn);
    EXPECT_EQ(ReadBackBuffer()[0], 0xFFFF0000u) << "the counted frame left the screen as it was";
    EXPECT_EQ(ReadTexture(*other.texture)[0], 0xFF0000FFu) << "another target is still drawn";
    m_renderer->SetClearEnabled(true);
}

TEST_F(GlPixelTest, PretransformedPixelsLandOnTheirPixels)
{
    struct RhwVertex {
        float x, y, z, rhw;
        std::uint32_t color;
    };
    const RhwVertex vertices[4] = {
        {2, 1, 0, 1, 0xFF00FF00u}, {5, 1, 0, 1, 0xFF00FF00u}, {2, 3, 0, 1, 0xFF00FF00u}, {5, 3, 0, 1, 0xFF00FF00u}};
    m_renderer->SetClearColor(0, 0, 0, 0xFF);
    m_renderer->BeginFrame();
    ASSERT_NO_FATAL_FAILURE(DrawFourVertices(*m_renderer, vertices, sizeof(RhwVertex), 0x44));
    const auto pixels = ReadBackBuffer();
    // Covers columns 2..4 of rows 1..2 exactly.
    EXPECT_EQ(pixels[1 * kSize + 2], 0xFF00FF00u);
    EXPECT_EQ(pixels[2 * kSize + 4], 0xFF00FF00u);
    EXPECT_EQ(pixels[1 * kSize + 1], 0xFF000000u);
    EXPECT_EQ(pixels[1 * kSize + 5], 0xFF000000u);
    EXPECT_EQ(pixels[0 * kSize + 2], 0xFF000000u);
    EXPECT_EQ(pixels[3 * kSize + 2], 0xFF000000u);
}

TEST_F(GlPixelTest, TextureSavedToPngDecodesEqual)
{
    cTexture* raw = nullptr;
    ASSERT_TRUE(m_renderer->CreateTexture(&raw));
    std::unique_ptr<cTexture> texture(raw);
    ASSERT_TRUE(texture->Create(5, 3, kTextureManaged));
    std::vector<std::uint32_t> pixels(15);
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        pixels[i] = std::uint32_t(0x11 * i) << 24 | std::uint32_t(i * 17) << 16 | std::uint32_t(255 - i) << 8 |
                    std::uint32_t(i * 3);
    }
    ASSERT_TRUE(texture->Fill(pixels.data(), 4, 15));
    TestKit::cTempDir dir;
    const std::string path = dir.File("texture.png");
    ASSERT_TRUE(texture->SaveToFile(FromUtf8(path)));
    ArgbImage decoded;
    ASSERT_TRUE(ReadPngFile(path, decoded));
    EXPECT_EQ(decoded.width, 5u);
    EXPECT_EQ(decoded.height, 3u);
    EXPECT_EQ(decoded.pixels, pixels);
}

// The window has no depth buffer; a texture target gets one with its first
// depth-tested draw, cleared, and keeps it for the frames after.
TEST_F(GlPixelTest, DepthTestKeepsTheNearerQuadOnATextureTarget)
{
    Drawable drawn;
    ASSERT_NO_FATAL_FAILURE(MakeDrawable(16, 16, drawn));
    auto* glTarget = dynamic_cast<cGLRenderTarget*>(drawn.target.get());
    ASSERT_NE(glTarget, nullptr);
    ASSERT_TRUE(drawn.target->Bind());
    m_renderer->SetClearColor(0, 0, 0, 0xFF);
    m_renderer->BeginFrame();
    DrawQuad(Quad(-1.0f, 1.0f, 1.0f, -1.0f, 0xFF00FF00u), kBufferDevice);
    EXPECT_FALSE(glTarget->HasDepth()) << "drawn without depth testing";

    auto nearQuad = Quad(-1.0f, 1.0f, 1.0f, -1.0f, 0xFF0000FFu);
    auto farQuad = Quad(-1.0f, 1.0f, 1.0f, -1.0f, 0xFFFF0000u);
    for (auto& v : nearQuad) {
        v.z = 0.2f;
    }
    for (auto& v : farQuad) {
        v.z = 0.8f;
    }
    m_renderer->SetDepthTest(true);
    m_renderer->SetDepthWrite(true);
    for (int frame = 0; frame < 2; ++frame) {
        m_renderer->BeginFrame();
        DrawQuad(nearQuad, kBufferDevice);
        DrawQuad(farQuad, kBufferDevice);
        EXPECT_TRUE(glTarget->HasDepth());
        EXPECT_EQ(ReadTexture(*drawn.texture)[100], 0xFF0000FFu) << "frame " << frame;
    }
    m_renderer->SetDepthTest(false);
    ASSERT_TRUE(drawn.window->Bind());
}

} // namespace
} // namespace Lumra::GlTest
