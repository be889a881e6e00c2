#include "GlTestContext.h"

#include "graphics/RenderTarget.h"
#include "graphics/Texture.h"
#include "graphics/VertexBuffer.h"
#include "graphics/gl/GlObjects.h"

#include <gtest/gtest.h>

#include <memory>

namespace Lumra::GlTest {
namespace {

// A logical screen (a texture target the frames are drawn into and which
// keeps its pixels), drawn either as partial frames or plainly.
class GlPartialRedrawTest : public GlRendererTest {
protected:
    static constexpr std::uint32_t kWidth = 96;
    static constexpr std::uint32_t kHeight = 64;

    struct Screen {
        std::unique_ptr<cTexture> texture;
        std::unique_ptr<cRenderTarget> target;
    };
    Screen MakeScreen(std::uint32_t width = kWidth, std::uint32_t height = kHeight)
    {
        Screen screen;
        cTexture* raw = nullptr;
        EXPECT_TRUE(m_renderer->CreateTexture(&raw));
        screen.texture.reset(raw);
        EXPECT_TRUE(screen.texture->Create(width, height, kTextureRenderTargetArgb));
        cRenderTarget* target = nullptr;
        EXPECT_TRUE(screen.texture->CreateRenderTarget(&target));
        screen.target.reset(target);
        return screen;
    }
    // Clip-space rectangle of a pixel rectangle of the screen.
    static std::vector<Vertex> PixelQuad(float x, float y, float w, float h, std::uint32_t color)
    {
        return Quad(x / kWidth * 2.0f - 1.0f, 1.0f - y / kHeight * 2.0f, (x + w) / kWidth * 2.0f - 1.0f,
                    1.0f - (y + h) / kHeight * 2.0f, color);
    }
    // One frame of the scene into the screen; partial or plain.
    template <class Scene> void Frame(Screen& screen, bool partial, Scene&& scene, bool full = false)
    {
        ASSERT_TRUE(screen.target->Bind());
        m_renderer->SetClearEnabled(false);
        if (partial) {
            ASSERT_TRUE(m_renderer->BeginPartialFrame(full));
        }
        scene();
        if (partial) {
            ASSERT_TRUE(m_renderer->EndPartialFrame());
        }
        m_renderer->SetClearEnabled(true);
    }
    // Read from the target: a lock of the texture would count as a write.
    std::vector<std::uint32_t> Pixels(Screen& screen)
    {
        std::vector<std::uint32_t> pixels;
        EXPECT_TRUE(m_renderer->ReadTargetPixels(dynamic_cast<cGLRenderTarget*>(screen.target.get()), 0, 0, kWidth,
                                                 kHeight, pixels));
        return pixels;
    }
    std::unique_ptr<cTexture> Gradient()
    {
        cTexture* raw = nullptr;
        EXPECT_TRUE(m_renderer->CreateTexture(&raw));
        std::unique_ptr<cTexture> texture(raw);
        EXPECT_TRUE(texture->Create(8, 8, kTextureManaged));
        std::vector<std::uint32_t> texels(64);
        for (std::uint32_t i = 0; i < 64; ++i) {
            texels[i] = 0xFF000000u | (i * 4) << 16 | (255 - i * 3) << 8 | (i % 8) * 30;
        }
        EXPECT_TRUE(texture->Fill(texels.data(), 4, 64));
        return texture;
    }
};

// Several frames of a small animated scene: a filtered background, sprites
// that overlap, blend, move, change colour and appear; each partial frame
// equals the same frame drawn plainly, pixel for pixel, and redraws less.
TEST_F(GlPartialRedrawTest, PartialFramesEqualFullFramesPixelForPixel)
{
    Screen partial = MakeScreen();
    Screen plain = MakeScreen();
    auto background = Gradient();
    auto sprite = SolidTexture(4, 4, 0xC0FFFFFFu);
    m_renderer->SetCullMode(kCullNone);
    int frame = 0;
    const auto scene = [&] {
        m_renderer->SetSamplerFilter(0, true, kFilterLinear);
        m_renderer->SetSamplerFilter(0, false, kFilterLinear);
        m_renderer->SetAlphaBlend(false);
        background->Bind();
        DrawQuad(PixelQuad(0, 0, kWidth, kHeight, 0xFFFFFFFFu), kBufferDevice);
        m_renderer->SetSamplerFilter(0, true, kFilterPoint);
        m_renderer->SetSamplerFilter(0, false, kFilterPoint);
        m_renderer->SetAlphaBlend(true);
        sprite->Bind();
        // Still, under the mover.
        DrawQuad(PixelQuad(20, 10, 30, 20, 0x80FF0000u), kBufferSystem);
        // Moves right two pixels a frame, half transparent.
        DrawQuad(PixelQuad(10.0f + 2.0f * float(frame), 16, 14, 12, 0x8000FF00u), kBufferSystem);
        // Still, over the mover.
        DrawQuad(PixelQuad(24, 20, 10, 10, 0x800000FFu), kBufferDevice);
        // Blinks its colour every other frame.
        DrawQuad(PixelQuad(70, 40, 12, 12, frame % 2 == 0 ? 0xFFFFFF00u : 0x60FF00FFu), kBufferSystem);
        // Appears from the third frame on.
        if (frame >= 2) {
            DrawQuad(PixelQuad(60, 4, 8, 8, 0xFF00FFFFu), kBufferDevice);
        }
        sprite->Unbind();
        background->Unbind();
    };
    for (frame = 0; frame < 6; ++frame) {
        Frame(partial, true, scene);
        const auto report = m_renderer->LastPartialFrame();
        Frame(plain, false, scene);
        ASSERT_EQ(Pixels(partial), Pixels(plain)) << "frame " << frame;
        EXPECT_EQ(report.full, frame == 0) << "frame " << frame;
        EXPECT_EQ(report.draws, std::size_t(frame >= 2 ? 6 : 5));
        if (frame > 0) {
            EXPECT_GT(report.area, 0u);
            EXPECT_LT(report.area, std::uint64_t(kWidth) * kHeight / 2) << "frame " << frame;
        }
    }
    // Nothing changes: nothing is drawn.
    --frame;
    Frame(partial, true, scene);
    Frame(partial, true, scene);
    EXPECT_EQ(m_renderer->LastPartialFrame().replayed, 0u);
    EXPECT_EQ(m_renderer->LastPartialFrame().area, 0u);
    EXPECT_EQ(Pixels(partial), Pixels(plain));
}

// A sprite moved over a plain background leaves nothing where it was.
TEST_F(GlPartialRedrawTest, MovedSpriteLeavesNoTrail)
{
    Screen screen = MakeScreen();
    m_renderer->SetCullMode(kCullNone);
    float x = 8.0f;
    const auto scene = [&] {
        DrawQuad(PixelQuad(0, 0, kWidth, kHeight, 0xFF202020u), kBufferSystem);
        DrawQuad(PixelQuad(x, 20, 10, 10, 0xFFFFFFFFu), kBufferSystem);
    };
    Frame(screen, true, scene);
    for (x = 20.0f; x < 80.0f; x += 15.0f) {
        Frame(screen, true, scene);
        EXPECT_FALSE(m_renderer->LastPartialFrame().full);
        const auto pixels = Pixels(screen);
        for (std::uint32_t px = 0; px < kWidth; ++px) {
            const bool inside = float(px) >= x && float(px) < x + 10.0f;
            ASSERT_EQ(pixels[25 * kWidth + px], inside ? 0xFFFFFFFFu : 0xFF202020u) << "x " << px << " at " << x;
        }
    }
}

// New texels show at once where the texture is drawn; texels written in the
// middle of a frame, after a draw read them, do not reach that draw; a
// forced frame and a target drawn into from outside are drawn whole.
TEST_F(GlPartialRedrawTest, TextureChangesAndForcedFramesRedrawWhatTheyMust)
{
    Screen screen = MakeScreen();
    auto texture = SolidTexture(2, 2, 0xFFFF0000u);
    m_renderer->SetCullMode(kCullNone);
    const auto write = [&](std::uint32_t argb) {
        std::uint32_t* bits = nullptr;
        std::uint32_t pitch = 0;
        ASSERT_TRUE(texture->Lock(reinterpret_cast<void**>(&bits), &pitch));
        std::fill(bits, bits + 4, argb);
        ASSERT_TRUE(texture->Unlock());
    };
    bool rewriteMidFrame = false;
    const auto scene = [&] {
        texture->Unbind();
        DrawQuad(PixelQuad(0, 0, kWidth, kHeight, 0xFF000000u), kBufferSystem);
        texture->Bind();
        DrawQuad(PixelQuad(4, 4, 8, 8, 0xFFFFFFFFu), kBufferSystem);
        if (rewriteMidFrame) {
            write(0xFF0000FFu);
        }
        DrawQuad(PixelQuad(40, 40, 8, 8, 0xFFFFFFFFu), kBufferSystem);
        texture->Unbind();
    };
    const auto at = [&](std::uint32_t x, std::uint32_t y) { return Pixels(screen)[y * kWidth + x]; };
    Frame(screen, true, scene);
    Frame(screen, true, scene);
    EXPECT_EQ(m_renderer->LastPartialFrame().replayed, 0u);

    write(0xFF00FF00u);
    Frame(screen, true, scene);
    EXPECT_FALSE(m_renderer->LastPartialFrame().full);
    EXPECT_GT(m_renderer->LastPartialFrame().area, 0u);
    EXPECT_EQ(at(8, 8), 0xFF00FF00u);
    EXPECT_EQ(at(44, 44), 0xFF00FF00u);

    rewriteMidFrame = true;
    Frame(screen, true, scene);
    EXPECT_TRUE(m_renderer->LastPartialFrame().full);
    EXPECT_EQ(at(8, 8), 0xFF00FF00u) << "drawn before the texels changed";
    EXPECT_EQ(at(44, 44), 0xFF0000FFu);
    rewriteMidFrame = false;

    // Another picture drawn into the screen outside a partial frame.
    ASSERT_TRUE(screen.target->Bind());
    DrawQuad(PixelQuad(0, 0, kWidth, kHeight, 0xFFFFFFFFu), kBufferSystem);
    Frame(screen, true, scene);
    EXPECT_TRUE(m_renderer->LastPartialFrame().full);
    EXPECT_EQ(at(80, 2), 0xFF000000u);

    Frame(screen, true, scene, true);
    EXPECT_TRUE(m_renderer->LastPartialFrame().full) << "forced (input)";
    Frame(screen, true, scene);
    EXPECT_FALSE(m_renderer->LastPartialFrame().full);
    EXPECT_EQ(m_renderer->LastPartialFrame().replayed, 0u);
}

// The window pass: the logical screen copied pixel for pixel, top row on top;
// once the window is found to keep its pixels (an off-screen surface does),
// only the changed part is passed on, and the window still shows the whole
// screen with no trail of a moved sprite.
TEST_F(GlPartialRedrawTest, WindowPassCopiesTheScreenAndOnlyItsChangedPartOnceTheWindowKeepsIt)
{
    // A screen of the window's size, in the top-left of the wider one's coordinates.
    Screen screen = MakeScreen(kSize, kSize);
    cRenderTarget* window = nullptr;
    m_renderer->GetCurrentRenderTarget(&window);
    m_renderer->SetCullMode(kCullNone);
    float x = 4.0f;
    const auto scene = [&] {
        DrawQuad(Quad(-1.0f, 1.0f, 1.0f, 0.0f, 0xFF203040u), kBufferSystem);  // top half
        DrawQuad(Quad(-1.0f, 0.0f, 1.0f, -1.0f, 0xFF405060u), kBufferSystem); // bottom half
        const float left = x / float(kSize) * 2.0f - 1.0f;
        DrawQuad(Quad(left, 0.5f, left + 0.25f, 0.25f, 0xFFFFFFFFu), kBufferSystem);
    };
    int scissored = 0;
    for (int frame = 0; frame < 8; ++frame, x += 5.0f) {
        Frame(screen, true, scene);
        ASSERT_TRUE(window->Bind());
        const bool part = m_renderer->ScissorWindowPass(1.0f, 0, 0);
        scissored += part ? 1 : 0;
        m_renderer->SetClearColor(0, 0, 0, 255);
        ASSERT_TRUE(m_renderer->BeginFrame());
        ASSERT_TRUE(m_renderer->CopyTargetTo(screen.target.get(), 0, 0));
        if (part) {
            m_renderer->EndWindowPass();
        }
        std::vector<std::uint32_t> kept;
        ASSERT_TRUE(m_renderer->ReadTargetPixels(dynamic_cast<cGLRenderTarget*>(screen.target.get()), 0, 0, kSize,
                                                 kSize, kept));
        const auto shown = ReadBackBuffer();
        for (std::size_t i = 0; i < shown.size(); ++i) {
            ASSERT_EQ(shown[i] | 0xFF000000u, kept[i] | 0xFF000000u) << "pixel " << i << " frame " << frame;
        }
        EXPECT_EQ(shown[1] | 0xFF000000u, 0xFF203040u) << "top row on top";
        ASSERT_TRUE(m_renderer->Present());
    }
    EXPECT_GE(scissored, 3) << "the off-screen window keeps its pixels";
}

} // namespace
} // namespace Lumra::GlTest
