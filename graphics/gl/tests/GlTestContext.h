#pragma once

#include "graphics/gl/GlRenderer.h"
#include "graphics/gl/HiddenGlWindow.h"
#include "platform/RecordingMessageBox.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Lumra::GlTest {

// A GL renderer on a hidden window of SDL's offscreen driver (Mesa's
// software rasteriser, no display needed).
class GlRendererTest : public ::testing::Test {
public:
    static constexpr std::uint32_t kSize = 64;

protected:
    void SetUp() override;
    void TearDown() override;

    // Quad vertex: xyz, diffuse, one texture set (format 0x142).
    struct Vertex {
        float x, y, z;
        std::uint32_t color;
        float u, v;
    };
    static constexpr std::uint32_t kQuadFormat = 0x142;
    // A quad over the clip-space rectangle, texture corners 0..1, clockwise
    // as seen on screen (the front face the game's code draws).
    static std::vector<Vertex> Quad(float left, float top, float right, float bottom, std::uint32_t color);
    // Draws a quad through buffers of the given memory kind.
    void DrawQuad(const std::vector<Vertex>& vertices, int memory);
    std::vector<std::uint32_t> ReadBackBuffer();
    std::vector<std::uint32_t> ReadTexture(cTexture& texture);
    std::unique_ptr<cTexture> SolidTexture(std::uint32_t width, std::uint32_t height, std::uint32_t argb);
    // A texture the renderer draws into (ARGB), its target, and the window's
    // target (current when it was made) to go back to.
    struct Drawable {
        std::unique_ptr<cTexture> texture;
        std::unique_ptr<cRenderTarget> target;
        cRenderTarget* window = nullptr;
    };
    // Call under ASSERT_NO_FATAL_FAILURE.
    void MakeDrawable(std::uint32_t width, std::uint32_t height, Drawable& out);

    cHiddenGLWindow* m_surface = nullptr;
    cRecordingMessageBox m_messages;
    std::unique_ptr<cGLRenderer> m_renderer;
};

// One hidden window with its context for the whole test program: Mesa's
// driver is loaded once. Null (with the reason) when there is none.
cHiddenGLWindow* SharedSurface(std::string* error);

// Four vertices of `stride` bytes in vertex format `format` drawn as two
// triangles (0 1 2, 2 1 3) through fresh system-memory buffers, with
// whatever texture is bound.
void DrawFourVertices(cRenderer& renderer, const void* vertices, std::uint32_t stride, std::uint32_t format);

// Channel-wise comparison within a tolerance.
::testing::AssertionResult NearArgb(std::uint32_t actual, std::uint32_t expected, int tolerance = 2);

} // namespace Lumra::GlTest
