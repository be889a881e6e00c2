/*
 * Gives the GL tests their fixture: a new renderer per test on a shared hidden window, quads to
 * draw, and ways to read pixels back. The drawing helpers build short-lived buffers, bind them and
 * draw at once, and the readers return rows of packed 32-bit colours without gaps. Helpers that
 * return a value report trouble with EXPECT and carry on, because gtest's ASSERT works only in
 * void functions. An ASSERT in the void helpers leaves just the helper, not the test that called
 * it.
 */
#include "GlTestContext.h"

#include "graphics/Matrix4.h"
#include "graphics/RenderTarget.h"
#include "graphics/Texture.h"
#include "graphics/VertexBuffer.h"
#include "graphics/gl/GlObjects.h"
#include "graphics/gltestkit/HiddenGlSurface.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace Lumra::GlTest {

// Returns null when there is no usable context, with the reason in error.
cHiddenGLWindow* SharedSurface(std::string* error)
{
    return TestKit::SharedHiddenGlSurface(GlRendererTest::kSize, GlRendererTest::kSize, error);
}

void GlRendererTest::SetUp()
{
    std::string error;
    m_surface = SharedSurface(&error);
    if (m_surface == nullptr) {
        // The skip returns from SetUp and the test body is not run. m_renderer stays null, which
        // TearDown's reset allows.
        GTEST_SKIP() << "no GL 3.3 core context from SDL's offscreen driver: " << error;
    }
    m_renderer = std::make_unique<cGLRenderer>(m_surface, &m_messages);
    ASSERT_TRUE(m_renderer->Initialize(kSize, kSize));
    // Plain drawing: no lighting, no culling surprises, no depth.
    m_renderer->SetLighting(false);
    m_renderer->SetDepthTest(false);
    // Point filtering gives texels back as they are, so the tests can compare exact colours.
    m_renderer->SetSamplerFilter(0, true, kFilterPoint);
    m_renderer->SetSamplerFilter(0, false, kFilterPoint);
}

void GlRendererTest::TearDown()
{
    // Only the renderer goes; the window stays for the next test.
    m_renderer.reset();
}

// The corners come in the order top left, top right, bottom left, bottom right, which the index
// lists rely on. Positions are in clip space with y upwards, while the second texture coordinate
// is 0 at the top and 1 at the bottom.
std::vector<GlRendererTest::Vertex> GlRendererTest::Quad(float left, float top, float right, float bottom,
                                                         std::uint32_t color)
{
    return {{left, top, 0.5f, color, 0.0f, 0.0f},
            {right, top, 0.5f, color, 1.0f, 0.0f},
            {left, bottom, 0.5f, color, 0.0f, 1.0f},
            {right, bottom, 0.5f, color, 1.0f, 1.0f}};
}

// Always uploads and draws four vertices, so the vector must hold at least that many. Both buffers
// are freed on return, after the draw has been issued.
void GlRendererTest::DrawQuad(const std::vector<Vertex>& vertices, int memory)
{
    cVertexBuffer* vb = nullptr;
    cIndexBuffer* ib = nullptr;
    ASSERT_TRUE(m_renderer->CreateVertexBuffer(&vb, sizeof(Vertex), 4, kQuadFormat, memory));
    ASSERT_TRUE(m_renderer->CreateIndexBuffer(&ib, 2, 6, kIndex16, memory));
    std::unique_ptr<cVertexBuffer> vertexOwner(vb);
    std::unique_ptr<cIndexBuffer> indexOwner(ib);
    void* bits = nullptr;
    // A lock with size 0 gives access to the whole buffer.
    ASSERT_TRUE(vb->Lock(0, 0, &bits, 0));
    std::memcpy(bits, vertices.data(), sizeof(Vertex) * 4);
    ASSERT_TRUE(vb->Unlock());
    // Clockwise on screen: 0 1 2, 2 1 3.
    const std::uint16_t indices[6] = {0, 1, 2, 2, 1, 3};
    ASSERT_TRUE(ib->Fill(indices, 2, 6));
    vb->Bind();
    ib->Bind();
    m_renderer->DrawIndexed(kPrimTriangleList, 4, 2);
}

// The same quad for other vertex layouts: the caller names stride and format and must supply four
// times stride bytes in the corner order of Quad. It needs only a renderer, not the fixture.
void DrawFourVertices(cRenderer& renderer, const void* vertices, std::uint32_t stride, std::uint32_t format)
{
    cVertexBuffer* vb = nullptr;
    cIndexBuffer* ib = nullptr;
    ASSERT_TRUE(renderer.CreateVertexBuffer(&vb, stride, 4, format, kBufferSystem));
    ASSERT_TRUE(renderer.CreateIndexBuffer(&ib, 2, 6, kIndex16, kBufferSystem));
    std::unique_ptr<cVertexBuffer> vertexOwner(vb);
    std::unique_ptr<cIndexBuffer> indexOwner(ib);
    ASSERT_TRUE(vb->Fill(vertices, stride, 4));
    const std::uint16_t indices[6] = {0, 1, 2, 2, 1, 3};
    ASSERT_TRUE(ib->Fill(indices, 2, 6));
    vb->Bind();
    ib->Bind();
    renderer.DrawIndexed(kPrimTriangleList, 4, 2);
}

// Reads whichever target is current, but over the renderer's own width and height. With a target
// of another size bound, the area would not match.
std::vector<std::uint32_t> GlRendererTest::ReadBackBuffer()
{
    std::vector<std::uint32_t> pixels;
    cRenderTarget* current = nullptr;
    m_renderer->GetCurrentRenderTarget(&current);
    EXPECT_TRUE(m_renderer->ReadTargetPixels(dynamic_cast<cGLRenderTarget*>(current), 0, 0, m_renderer->Width(),
                                             m_renderer->Height(), pixels));
    return pixels;
}

std::vector<std::uint32_t> GlRendererTest::ReadTexture(cTexture& texture)
{
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    EXPECT_TRUE(texture.GetSize(&width, &height));
    void* bits = nullptr;
    std::uint32_t pitch = 0;
    // On failure the result is empty, so a caller that indexes it goes out of range.
    if (!texture.Lock(&bits, &pitch)) {
        ADD_FAILURE() << "lock failed";
        return {};
    }
    std::vector<std::uint32_t> pixels(std::size_t(width) * height);
    for (std::uint32_t row = 0; row < height; ++row) {
        // Rows are copied one at a time because the pitch counts bytes and may be larger than
        // width * 4.
        std::memcpy(pixels.data() + std::size_t(row) * width, static_cast<std::uint8_t*>(bits) + row * pitch,
                    width * 4);
    }
    texture.Unlock();
    return pixels;
}

std::unique_ptr<cTexture> GlRendererTest::SolidTexture(std::uint32_t width, std::uint32_t height, std::uint32_t argb)
{
    cTexture* texture = nullptr;
    EXPECT_TRUE(m_renderer->CreateTexture(&texture));
    std::unique_ptr<cTexture> owner(texture);
    EXPECT_TRUE(texture->Create(width, height, kTextureManaged));
    std::vector<std::uint32_t> pixels(std::size_t(width) * height, argb);
    // Fill takes the size of one element and the number of elements: a 16 by 8 texture passes 4
    // and 128.
    EXPECT_TRUE(texture->Fill(pixels.data(), 4, std::uint32_t(pixels.size())));
    return owner;
}

void GlRendererTest::MakeDrawable(std::uint32_t width, std::uint32_t height, Drawable& out)
{
    // Keeps the target that was current before, so the caller can return to it. The new target is
    // made but not bound.
    m_renderer->GetCurrentRenderTarget(&out.window);
    cTexture* texture = nullptr;
    ASSERT_TRUE(m_renderer->CreateTexture(&texture));
    // Ownership passes on before the next check, so an early return still frees the texture.
    out.texture.reset(texture);
    ASSERT_TRUE(texture->Create(width, height, kTextureRenderTargetArgb));
    cRenderTarget* target = nullptr;
    ASSERT_TRUE(texture->CreateRenderTarget(&target));
    out.target.reset(target);
}

::testing::AssertionResult NearArgb(std::uint32_t actual, std::uint32_t expected, int tolerance)
{
    // Each byte is compared by itself. As whole numbers, a difference of 1 in red would count as
    // 65536 and one in blue as 1.
    for (int shift = 0; shift < 32; shift += 8) {
        const int a = int((actual >> shift) & 0xFF);
        const int e = int((expected >> shift) & 0xFF);
        if (std::abs(a - e) > tolerance) {
            char text[64];
            std::snprintf(text, sizeof(text), "0x%08X, expected 0x%08X", actual, expected);
            return ::testing::AssertionFailure() << text;
        }
    }
    return ::testing::AssertionSuccess();
}

} // namespace Lumra::GlTest
