#include "GlTestContext.h"

#include "graphics/Texture.h"

#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define WYRM_GL_TEST_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define WYRM_GL_TEST_ASAN 1
#endif

#if defined(WYRM_GL_TEST_ASAN)
// The sanitizer's allocator keeps the heap; its runtime reports what is in use.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#elif defined(__GLIBC__)
#include <malloc.h>
#endif

namespace Lumra::GlTest {
namespace {

// Heap in use by the whole process, the driver's own allocations included.
std::size_t HeapInUse()
{
#if defined(WYRM_GL_TEST_ASAN)
    return __sanitizer_get_current_allocated_bytes();
#elif defined(__GLIBC__)
    return mallinfo2().uordblks;
#else
    return 0;
#endif
}

using GlFrameMemoryTest = GlRendererTest;

// An off-screen surface's swap does nothing, not even flush, so a frame the
// renderer does not hand to the driver itself stays queued with all it holds
// until the driver runs out of room: the heap climbed tens of megabytes
// between those flushes. Handed over each frame, the heap settles.
TEST_F(GlFrameMemoryTest, PresentedFramesDoNotPileUpInTheDriver)
{
    auto texture = SolidTexture(16, 16, 0xFF3060C0u);
    ASSERT_NE(texture, nullptr);
    const auto frame = [&] {
        ASSERT_TRUE(m_renderer->BeginFrame());
        ASSERT_TRUE(texture->Bind());
        DrawQuad(Quad(-1.0f, 1.0f, 0.0f, 0.0f, 0xFFFFFFFFu), 0);
        DrawQuad(Quad(0.0f, 0.0f, 1.0f, -1.0f, 0xFFFFFFFFu), 0);
        ASSERT_TRUE(m_renderer->EndFrame());
        ASSERT_TRUE(m_renderer->Present());
    };
    // The driver's own pools fill first.
    for (int i = 0; i < 300; ++i) {
        frame();
    }
    std::size_t lowest = HeapInUse();
    std::size_t highest = lowest;
    for (int i = 0; i < 400; ++i) {
        frame();
        const std::size_t now = HeapInUse();
        lowest = std::min(lowest, now);
        highest = std::max(highest, now);
    }
    const double spreadKiB = double(highest - lowest) / 1024.0;
    EXPECT_LT(spreadKiB, 4096.0) << "the heap moved over " << spreadKiB << " KiB in 400 frames";
}

// A shown frame is drawn in full before the game goes on: the driver keeps
// no frame queued (each queued one took a scene of its own, and a scene
// keeps every picture it read until it is taken again).
TEST_F(GlFrameMemoryTest, APresentedFrameIsDrawnBeforeTheNextBegins)
{
    auto texture = SolidTexture(256, 256, 0xFFC06030u);
    ASSERT_NE(texture, nullptr);
    for (int frame = 0; frame < 3; ++frame) {
        ASSERT_TRUE(m_renderer->BeginFrame());
        ASSERT_TRUE(texture->Bind());
        for (int i = 0; i < 200; ++i) {
            DrawQuad(Quad(-1.0f, 1.0f, 1.0f, -1.0f, 0xFFFFFFFFu), 0);
            ASSERT_FALSE(HasFatalFailure());
        }
        texture->Unbind();
        ASSERT_TRUE(m_renderer->EndFrame());
        ASSERT_TRUE(m_renderer->Present());
        // Asked without waiting: every command before it is done already.
        GLsync after = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
        ASSERT_NE(after, nullptr);
        const GLenum state = glClientWaitSync(after, 0, 0);
        glDeleteSync(after);
        EXPECT_TRUE(state == GL_ALREADY_SIGNALED || state == GL_CONDITION_SATISFIED) << std::hex << state;
    }
}

#if !defined(WYRM_GL_TEST_ASAN) && defined(__GLIBC__)
// A screen's pictures are mappings of their own in the software driver, given
// back to the system with the texture: taken from the heap (glibc's threshold
// slides up to the largest block freed), they left holes there that kept tens
// of megabytes resident after their screen was gone.
TEST_F(GlFrameMemoryTest, APicturesStorageGoesBackWithIt)
{
    const std::string driver = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    if (driver.find("llvmpipe") == std::string::npos && driver.find("softpipe") == std::string::npos) {
        GTEST_SKIP() << "pictures live in the device's memory on " << driver;
    }
    constexpr std::size_t kMiB = std::size_t(1) << 20;
    const std::size_t before = mallinfo2().hblkhd;
    std::vector<std::unique_ptr<cTexture>> pictures;
    for (std::uint32_t i = 0; i < 4; ++i) {
        pictures.push_back(SolidTexture(1024, 512, 0xFF000000u | i));
        ASSERT_NE(pictures.back(), nullptr);
    }
    ASSERT_TRUE(m_renderer->BeginFrame());
    for (const auto& picture : pictures) {
        ASSERT_TRUE(picture->Bind());
        DrawQuad(Quad(-1.0f, 1.0f, 1.0f, -1.0f, 0xFFFFFFFFu), 0);
        picture->Unbind();
    }
    ASSERT_TRUE(m_renderer->EndFrame());
    ASSERT_TRUE(m_renderer->Present());
    const std::size_t held = mallinfo2().hblkhd;
    EXPECT_GE(held, before + 8 * kMiB) << "four 2 MB pictures are not mappings of their own";
    pictures.clear();
    ASSERT_TRUE(m_renderer->BeginFrame());
    ASSERT_TRUE(m_renderer->EndFrame());
    ASSERT_TRUE(m_renderer->Present());
    // The driver may keep the last picture its last frame read a while.
    EXPECT_LE(mallinfo2().hblkhd + 6 * kMiB, held) << "the pictures' storage stayed after them";
}
#endif

// Draws from memory go through a small shared store given up for a fresh one
// when full: a frame drawing far more than one store holds keeps every draw,
// those before a wrap and those after it. One quad a pixel, each its own
// colour, 384 KiB of vertices in all.
TEST_F(GlFrameMemoryTest, DrawsFromMemoryPastAWholeStoreAllLand)
{
    auto white = SolidTexture(1, 1, 0xFFFFFFFFu);
    ASSERT_NE(white, nullptr);
    const auto colour = [](std::uint32_t x, std::uint32_t y) { return 0xFF000000u | (x << 18) | (y << 10) | 0x5Au; };
    const float step = 2.0f / float(kSize);
    m_renderer->SetClearColor(0, 0, 0, 255);
    ASSERT_TRUE(m_renderer->BeginFrame());
    ASSERT_TRUE(white->Bind());
    for (std::uint32_t y = 0; y < kSize; ++y) {
        for (std::uint32_t x = 0; x < kSize; ++x) {
            const float left = -1.0f + step * float(x);
            const float top = 1.0f - step * float(y);
            DrawQuad(Quad(left, top, left + step, top - step, colour(x, y)), kBufferSystem);
            ASSERT_FALSE(HasFatalFailure());
        }
    }
    white->Unbind();
    ASSERT_TRUE(m_renderer->EndFrame());
    const auto pixels = ReadBackBuffer();
    ASSERT_EQ(pixels.size(), std::size_t(kSize * kSize));
    std::size_t wrong = 0;
    for (std::uint32_t y = 0; y < kSize; ++y) {
        for (std::uint32_t x = 0; x < kSize; ++x) {
            wrong += pixels[y * kSize + x] != colour(x, y) ? 1 : 0;
        }
    }
    EXPECT_EQ(wrong, 0u) << "first pixel " << std::hex << pixels[0] << ", last " << pixels.back();
    EXPECT_TRUE(m_renderer->Present());
}

} // namespace
} // namespace Lumra::GlTest
