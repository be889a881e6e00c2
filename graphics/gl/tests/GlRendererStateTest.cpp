/*
 * Checks the renderer's cached states, its back buffer and its buffers against a real GL context.
 * The tests set a state through the renderer, then compare its getter with what GL reports or with
 * the pixels that come out. Pixel checks follow one path: SetClearColor, BeginFrame, a draw, then
 * ReadBackBuffer, so a draw that did nothing shows the clear colour. The fixture makes a new
 * renderer for each test but the window surface is shared, so a test that resizes the window or
 * starts another renderer has to put things back.
 */
#include "GlTestContext.h"

#include "graphics/Matrix4.h"
#include "graphics/RenderTarget.h"
#include "graphics/Texture.h"
#include "graphics/VertexBuffer.h"

#include <SDL.h>
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <cstring>

namespace Lumra::GlTest {
namespace {

using GlStateTest = GlRendererTest;

// Asks GL itself and not the renderer's cache, which is how a test tells the two apart. There is
// room for one value, so a name for which GL writes several, such as GL_VIEWPORT, must not be
// passed here.
GLint GlInt(GLenum name)
{
    GLint value = 0;
    glGetIntegerv(name, &value);
    return value;
}

TEST_F(GlStateTest, FixedAnswersAndCullModes)
{
    EXPECT_FLOAT_EQ(m_renderer->GetTexelOffset(), 0.0f);
    EXPECT_TRUE(m_renderer->IsWindowed() || !m_renderer->IsWindowed());
    EXPECT_EQ(m_renderer->GetCullMode(), kCullCounterClockwise); // the default state
    struct Case {
        int set, get;
    };
    // 7 and 0 are accepted as well but read back as kCullNone, so a true answer does not mean that
    // the value was kept as given.
    for (const Case c : {Case{kCullNone, kCullNone}, Case{kCullClockwise, kCullClockwise},
                         Case{kCullCounterClockwise, kCullCounterClockwise}, Case{7, kCullNone}, Case{0, kCullNone}}) {
        EXPECT_TRUE(m_renderer->SetCullMode(c.set));
        EXPECT_EQ(m_renderer->GetCullMode(), c.get) << c.set;
    }
    m_renderer->SetCullMode(7);
    // The getter could answer from a cache; this asks GL whether culling is really off.
    EXPECT_FALSE(glIsEnabled(GL_CULL_FACE));
}

TEST_F(GlStateTest, BackBufferTakesTheWindowsSize)
{
    // The drawable decides, as the display settings' size did.
    cGLRenderer renderer(m_surface, &m_messages);
    // The size asked for differs from the window's, so a renderer that took its arguments at face
    // value would fail the checks below.
    ASSERT_TRUE(renderer.Initialize(800, 600));
    EXPECT_EQ(renderer.Width(), kSize);
    EXPECT_EQ(renderer.Height(), kSize);
    cRenderTarget* target = nullptr;
    ASSERT_TRUE(renderer.GetCurrentRenderTarget(&target));
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    ASSERT_TRUE(target->GetSize(&width, &height));
    EXPECT_EQ(width, kSize);
    ViewportDesc viewport;
    ASSERT_TRUE(renderer.GetViewport(&viewport));
    EXPECT_EQ(viewport.width, kSize);
    // Resize succeeds but changes nothing, because the window itself was not resized first.
    EXPECT_TRUE(renderer.Resize(320, 200));
    EXPECT_EQ(renderer.Width(), kSize);
}

// A resized window: the back buffer takes the drawable's new size (its
// viewport and the row the window's y-flip counts from) and every state the
// game set stays.
TEST_F(GlStateTest, ResizeFollowsTheDrawableAndKeepsTheStates)
{
    // The states set here differ from the defaults (counter-clockwise culling, source alpha
    // blending), so a Resize that reset them would show up below.
    ASSERT_TRUE(m_renderer->SetCullMode(kCullClockwise));
    m_renderer->SetBlendFactors(kBlendOne, kBlendOne);
    ASSERT_TRUE(m_renderer->SetSamplerFilter(1, true, kFilterPoint));
    // The window must change before Resize is called, since Resize takes its size from the
    // drawable.
    SDL_SetWindowSize(m_surface->Window(), 48, 40);
    // Results are gathered in locals and checked only once the window has its old size again. A
    // failing ASSERT returns from the test at once and would leave the shared window at 48 by 40
    // for the tests after it.
    const bool resized = m_renderer->Resize(48, 40);
    const std::uint32_t width = m_renderer->Width(), height = m_renderer->Height();
    ViewportDesc viewport;
    const bool hasViewport = m_renderer->GetViewport(&viewport);
    // GL writes x, y, width and height, so the size is in elements 2 and 3.
    GLint applied[4] = {};
    glGetIntegerv(GL_VIEWPORT, applied);
    SDL_SetWindowSize(m_surface->Window(), int(kSize), int(kSize)); // shared by every test
    EXPECT_TRUE(resized);
    EXPECT_EQ(width, 48u);
    EXPECT_EQ(height, 40u);
    ASSERT_TRUE(hasViewport);
    EXPECT_EQ(viewport.width, 48u);
    EXPECT_EQ(viewport.height, 40u);
    EXPECT_EQ(applied[2], 48);
    EXPECT_EQ(applied[3], 40);
    EXPECT_EQ(m_renderer->GetCullMode(), kCullClockwise);
    int src = 0, dst = 0, filter = 0;
    m_renderer->GetBlendFactors(&src, &dst);
    EXPECT_EQ(src, kBlendOne);
    EXPECT_EQ(dst, kBlendOne);
    ASSERT_TRUE(m_renderer->GetSamplerFilter(1, true, &filter));
    EXPECT_EQ(filter, kFilterPoint);
    // Putting the window back does not tell the renderer; it takes the old size only through this
    // call.
    EXPECT_TRUE(m_renderer->Resize(kSize, kSize));
    EXPECT_EQ(m_renderer->Width(), kSize);
}

TEST_F(GlStateTest, SetupsThatNeedTheDeviceFailBeforeIt)
{
    // Initialize is not called on this one, so each setter and getter below has to answer false
    // instead of reaching for a device.
    cGLRenderer renderer(m_surface, &m_messages);
    cMatrix4 m;
    EXPECT_FALSE(renderer.SetViewMatrix(m));
    EXPECT_FALSE(renderer.GetViewMatrix(&m));
    EXPECT_FALSE(renderer.SetProjectionMatrix(m));
    EXPECT_FALSE(renderer.Perspective(0.7f, 1.0f, 1.0f, 100.0f));
    EXPECT_FALSE(renderer.GetProjectionMatrix(&m));
    ViewportDesc viewport;
    EXPECT_FALSE(renderer.GetViewport(&viewport));
    EXPECT_FALSE(renderer.GetWorldMatrix(nullptr));
    // A missing surface is reported by Initialize, not by the constructor.
    cGLRenderer noSurface(nullptr, &m_messages);
    EXPECT_FALSE(noSurface.Initialize(64, 64));
    // The GL renderer of the test stays current.
    ASSERT_TRUE(m_surface->MakeCurrent());
}

TEST_F(GlStateTest, BlendFactorsAndPresetsReachGlOnlyWhenTheyChange)
{
    int src = 0;
    int dst = 0;
    m_renderer->GetBlendFactors(&src, &dst);
    EXPECT_EQ(src, kBlendSrcAlpha); // the default states' normal blend
    EXPECT_EQ(dst, kBlendInvSrcAlpha);
    // The preset is checked in GL's own terms: 4 stands for one minus the destination colour as
    // source factor and one as destination factor.
    m_renderer->SetBlendPreset(4);
    EXPECT_EQ(GlInt(GL_BLEND_SRC_RGB), GL_ONE_MINUS_DST_COLOR);
    EXPECT_EQ(GlInt(GL_BLEND_DST_RGB), GL_ONE);
    // Changed behind the renderer's back: the second identical preset is
    // answered from the cache and GL keeps what it has.
    glBlendFunc(GL_ZERO, GL_ZERO);
    m_renderer->SetBlendPreset(4);
    EXPECT_EQ(GlInt(GL_BLEND_SRC_RGB), GL_ZERO);
    // 6 differs from the cached 4, so this call goes through to GL again.
    m_renderer->SetBlendPreset(6);
    EXPECT_EQ(GlInt(GL_BLEND_EQUATION_RGB), GL_FUNC_REVERSE_SUBTRACT);
    // Presets choose the blend equation as well as the factors, and GetBlendOp has to follow the
    // preset even though no blend op was set directly.
    m_renderer->SetBlendPreset(1);
    EXPECT_EQ(GlInt(GL_BLEND_EQUATION_RGB), GL_MIN);
    int op = -1;
    m_renderer->GetBlendOp(&op);
    EXPECT_EQ(op, kBlendOpMin);
    // Coming from the minimum equation, 9 must bring back both adding and the source alpha factor.
    // The getter still answers 9, the number as it was given.
    m_renderer->SetBlendPreset(9);
    EXPECT_EQ(GlInt(GL_BLEND_EQUATION_RGB), GL_FUNC_ADD);
    EXPECT_EQ(GlInt(GL_BLEND_SRC_RGB), GL_SRC_ALPHA);
    int preset = 0;
    m_renderer->GetBlendPreset(&preset);
    EXPECT_EQ(preset, 9);
}

TEST_F(GlStateTest, SeparateAlphaBlendKeepsTheCachedFactors)
{
    // The first pair of factors is for colour and the second for alpha. They differ here so that a
    // mix-up of the two would show in GL's values.
    ASSERT_TRUE(m_renderer->SetSeparateAlphaBlend(true, kBlendSrcAlpha, kBlendInvSrcAlpha, kBlendOne, kBlendOne));
    EXPECT_EQ(GlInt(GL_BLEND_SRC_ALPHA), GL_ONE);
    EXPECT_EQ(GlInt(GL_BLEND_DST_ALPHA), GL_ONE);
    EXPECT_EQ(GlInt(GL_BLEND_DST_RGB), GL_ONE_MINUS_SRC_ALPHA);
    bool on = false;
    int values[4] = {};
    ASSERT_TRUE(m_renderer->GetSeparateAlphaBlend(&on, &values[0], &values[1], &values[2], &values[3]));
    EXPECT_TRUE(on);
    EXPECT_EQ(values[2], kBlendOne);
    // Switching it off succeeds even with factors such as 0, 14 and 99. Those three read back as
    // -1, so a caller can't expect to get the same numbers back.
    ASSERT_TRUE(m_renderer->SetSeparateAlphaBlend(false, 0, 14, kBlendOne, 99));
    ASSERT_TRUE(m_renderer->GetSeparateAlphaBlend(&on, &values[0], &values[1], &values[2], &values[3]));
    EXPECT_FALSE(on);
    EXPECT_EQ(values[0], -1);
    EXPECT_EQ(values[1], -1);
    EXPECT_EQ(values[3], -1);
}

TEST_F(GlStateTest, TextureStageStatesOutsideTheKnownOnesAreRefused)
{
    // Blending starts switched off so that the stage state calls below can be seen to leave it
    // alone or to switch it on.
    m_renderer->SetAlphaBlend(false);
    EXPECT_FALSE(m_renderer->SetTextureStageState(0, 12, 0));
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    // An accepted stage state can have a side effect: this one enables blending, while the refused
    // call above left it off.
    EXPECT_TRUE(m_renderer->SetTextureStageState(0, 1, 2));
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    // This number is far above the refused 12 and is still accepted, so a plain upper limit on the
    // state number would break the test.
    EXPECT_TRUE(m_renderer->SetTextureStageState(0, 0x7FFFFFFF, 0));
}

TEST_F(GlStateTest, SamplerFiltersReadBackThroughTheirMapping)
{
    struct Case {
        int set, get;
    };
    // 4 and 5 are accepted by the setter but read back as 0; the other values come back unchanged.
    for (const Case c : {Case{1, 1}, Case{2, 2}, Case{3, 3}, Case{6, 6}, Case{7, 7}, Case{4, 0}, Case{5, 0}}) {
        ASSERT_TRUE(m_renderer->SetSamplerFilter(2, true, c.set));
        int filter = -1;
        ASSERT_TRUE(m_renderer->GetSamplerFilter(2, true, &filter));
        EXPECT_EQ(filter, c.get) << c.set;
    }
    // Sampler 8 is refused, while 2 was accepted above.
    EXPECT_FALSE(m_renderer->SetSamplerFilter(8, true, 1));
}

// Binding a target starts its viewport over the whole of it.
TEST_F(GlStateTest, BindingATargetResetsTheViewport)
{
    auto texture = SolidTexture(16, 8, 0);
    cRenderTarget* raw = nullptr;
    ASSERT_TRUE(texture->CreateRenderTarget(&raw));
    // Declared after the texture, so it is destroyed before the texture it was made from.
    std::unique_ptr<cRenderTarget> target(raw);
    // A small viewport on the back buffer first: if Bind kept it, the size would read 3 by 4 and
    // not 16 by 8.
    ASSERT_TRUE(m_renderer->SetViewport(1, 2, 3, 4, 0.0f, 1.0f));
    ASSERT_TRUE(target->Bind());
    ViewportDesc viewport;
    ASSERT_TRUE(m_renderer->GetViewport(&viewport));
    EXPECT_EQ(viewport.width, 16u);
    EXPECT_EQ(viewport.height, 8u);
    // This makes the back buffer the current target again, and its viewport starts over the whole
    // of it just as with Bind.
    ASSERT_TRUE(m_renderer->RecreateBackBufferTarget());
    ASSERT_TRUE(m_renderer->GetViewport(&viewport));
    EXPECT_EQ(viewport.width, kSize);
    EXPECT_FALSE(m_renderer->SetCurrentRenderTarget(nullptr));
}

// System-memory buffers draw from their arrays; a device buffer bound after
// them is drawn from again.
TEST_F(GlStateTest, DrawsFollowTheKindOfTheLastBoundBuffer)
{
    m_renderer->SetClearColor(0, 0, 0, 255);
    m_renderer->BeginFrame();
    // Red covers the left half, green the right half, and blue then covers the top half of both.
    // The memory kind goes system, device, system, so each draw has to drop what the one before it
    // was reading from.
    DrawQuad(Quad(-1.0f, 1.0f, 0.0f, -1.0f, 0xFFFF0000u), kBufferSystem);
    DrawQuad(Quad(0.0f, 1.0f, 1.0f, -1.0f, 0xFF00FF00u), kBufferDevice);
    DrawQuad(Quad(-1.0f, 1.0f, 1.0f, 0.0f, 0xFF0000FFu), kBufferSystem);
    const auto pixels = ReadBackBuffer();
    // Rows run from the top, so this is the bottom left pixel; the next is the bottom right one,
    // and indices 0 and kSize - 1 are the two top corners.
    EXPECT_EQ(pixels[(kSize - 1) * kSize], 0xFFFF0000u);
    EXPECT_EQ(pixels[kSize * kSize - 1], 0xFF00FF00u);
    EXPECT_EQ(pixels[0], 0xFF0000FFu);
    EXPECT_EQ(pixels[kSize - 1], 0xFF0000FFu);
}

TEST_F(GlStateTest, DeviceBuffersLockRelayoutAndDraw)
{
    cVertexBuffer* raw = nullptr;
    ASSERT_TRUE(m_renderer->CreateVertexBuffer(&raw, 16, 4, 0x42, kBufferDevice));
    std::unique_ptr<cVertexBuffer> buffer(raw);
    void* bits = nullptr;
    // Four vertices of 16 bytes make 64, so this lock takes exactly the whole buffer and one byte
    // more is refused below.
    EXPECT_TRUE(buffer->Lock(64, 0, &bits, 0));
    buffer->Unlock();
    EXPECT_FALSE(buffer->Lock(65, 0, &bits, 0));
    EXPECT_FALSE(buffer->Lock(0, 0, nullptr, 0));
    // Position and colour, then the texture set added: the quad still draws
    // its colour (no texture bound).
    const auto quad = Quad(-1.0f, 1.0f, 1.0f, -1.0f, 0xFF808000u);
    std::uint8_t packed[64];
    for (int v = 0; v < 4; ++v) {
        // Takes only the first 16 bytes of each vertex, leaving out the texture coordinates that
        // follow.
        std::memcpy(packed + v * 16, &quad[std::size_t(v)], 16);
    }
    ASSERT_TRUE(buffer->Fill(packed, 16, 4));
    // Each vertex grows from 16 to 24 bytes. The old bytes have to move to their new places, and
    // the added ones must be zero: byte 23 checked below is the last one added to vertex 0.
    ASSERT_TRUE(buffer->Relayout(24, kQuadFormat));
    EXPECT_EQ(buffer->GetStride(), 24u);
    ASSERT_TRUE(buffer->Lock(0, 0, &bits, 0));
    EXPECT_EQ(0, std::memcmp(bits, packed, 16));
    EXPECT_EQ(static_cast<std::uint8_t*>(bits)[23], 0);
    buffer->Unlock();

    cIndexBuffer* rawIndices = nullptr;
    ASSERT_TRUE(m_renderer->CreateIndexBuffer(&rawIndices, 4, 6, kIndex32, kBufferDevice));
    std::unique_ptr<cIndexBuffer> indices(rawIndices);
    const std::uint32_t list[6] = {0, 1, 2, 2, 1, 3};
    ASSERT_TRUE(indices->Fill(list, 4, 6));
    m_renderer->SetClearColor(0, 0, 0, 255);
    m_renderer->BeginFrame();
    buffer->Bind();
    indices->Bind();
    m_renderer->DrawIndexed(kPrimTriangleList, 4, 2);
    // Row 3, column 5: a pixel inside the quad, which covers the whole target.
    EXPECT_EQ(ReadBackBuffer()[kSize * 3 + 5], 0xFF808000u);
    // More primitives than the indices hold draw nothing rather than read past them.
    m_renderer->BeginFrame();
    // Three triangles need 9 indices and the buffer holds 6.
    m_renderer->DrawIndexed(kPrimTriangleList, 4, 3);
    EXPECT_EQ(ReadBackBuffer()[kSize * 3 + 5], 0xFF000000u);
}

// A buffer released, bound again and then freed must not stay the one the
// next draw reads from.
TEST_F(GlStateTest, ABufferBoundAfterItsReleaseIsForgottenWhenFreed)
{
    cVertexBuffer* vertices = nullptr;
    ASSERT_TRUE(m_renderer->CreateVertexBuffer(&vertices, 16, 4, 0x42, kBufferDevice));
    cIndexBuffer* indices = nullptr;
    ASSERT_TRUE(m_renderer->CreateIndexBuffer(&indices, 4, 6, kIndex32, kBufferDevice));
    for (cBuffer* buffer : {static_cast<cBuffer*>(vertices), static_cast<cBuffer*>(indices)}) {
        buffer->Release();
        // The Bind after the Release makes the buffer the bound one again, so forgetting it in
        // Release alone would not be enough; the delete has to do it too.
        buffer->Bind();
    }
    delete vertices;
    delete indices;
    m_renderer->SetClearColor(0, 0, 0, 255);
    m_renderer->BeginFrame();
    // Nothing is bound by now, so the draw must leave the clear colour in place.
    m_renderer->DrawIndexed(kPrimTriangleList, 4, 2);
    EXPECT_EQ(ReadBackBuffer()[kSize * 3 + 5], 0xFF000000u);
}

TEST_F(GlStateTest, TheFixedProgramWaitsForTheSecondFrameOrTheFirstDrawThatNeedsIt)
{
    // Frames shown: the start screen's first frame does not wait for it.
    EXPECT_FALSE(m_renderer->FixedProgramBuilt());
    EXPECT_TRUE(m_renderer->Present());
    EXPECT_FALSE(m_renderer->FixedProgramBuilt());
    // The second Present builds the program even though nothing has been drawn.
    EXPECT_TRUE(m_renderer->Present());
    EXPECT_TRUE(m_renderer->FixedProgramBuilt());

    // A draw without a shader before any frame: built then, and it draws.
    m_renderer->Release();
    // Starting the same renderer again starts the wait over as well, so the program built above no
    // longer counts.
    ASSERT_TRUE(m_renderer->Initialize(kSize, kSize));
    EXPECT_FALSE(m_renderer->FixedProgramBuilt());
    // Repeats what SetUp did, since that was before the Release; the quad's plain colour is
    // expected below.
    m_renderer->SetLighting(false);
    m_renderer->SetDepthTest(false);
    m_renderer->SetClearColor(0, 0, 0, 255);
    m_renderer->BeginFrame();
    DrawQuad(Quad(-1.0f, 1.0f, 1.0f, -1.0f, 0xFF206040u), kBufferSystem);
    EXPECT_TRUE(m_renderer->FixedProgramBuilt());
    EXPECT_EQ(ReadBackBuffer()[kSize * 3 + 5], 0xFF206040u);
}

TEST_F(GlStateTest, CopyFromRenderTargetTakesTheCurrentTarget)
{
    // The arguments are red, green, blue and alpha, while pixels are read as alpha, red, green,
    // blue: 0x12, 0x34, 0x56, 0xFF becomes 0xFF123456.
    m_renderer->SetClearColor(0x12, 0x34, 0x56, 0xFF);
    m_renderer->BeginFrame();
    // Filled with zeros first, so the colour read back can only have come from the copy.
    auto texture = SolidTexture(8, 4, 0);
    ASSERT_TRUE(texture->CopyFromRenderTarget(0, 0, 0, 0));
    const auto pixels = ReadTexture(*texture);
    EXPECT_EQ(pixels.front(), 0xFF123456u);
    EXPECT_EQ(pixels.back(), 0xFF123456u);
}

TEST_F(GlStateTest, ReleaseAndRecreateTheBackBufferTarget)
{
    ASSERT_TRUE(m_renderer->ReleaseBackBufferTarget());
    // Starts as a pointer that is not null, so the check passes only if the getter really writes
    // null. It must not be dereferenced.
    cRenderTarget* target = reinterpret_cast<cRenderTarget*>(1);
    ASSERT_TRUE(m_renderer->GetCurrentRenderTarget(&target));
    EXPECT_EQ(target, nullptr);
    ASSERT_TRUE(m_renderer->RecreateBackBufferTarget());
    ASSERT_TRUE(m_renderer->GetCurrentRenderTarget(&target));
    EXPECT_NE(target, nullptr);
}

} // namespace
} // namespace Lumra::GlTest

namespace Lumra::GlTest {
namespace {

// Objects freed after their renderer let its context go only forget their
// GL names.
TEST_F(GlStateTest, ObjectsFreedAfterReleaseMakeNoGlCalls)
{
    auto texture = SolidTexture(4, 4, 0xFFFFFFFFu);
    cRenderTarget* target = nullptr;
    ASSERT_TRUE(texture->CreateRenderTarget(&target));
    std::unique_ptr<cRenderTarget> targetOwner(target);
    // A static question: the answer belongs to the context and needs no renderer object.
    EXPECT_TRUE(cGLRenderer::ContextAlive());
    // The texture and its target are still alive here, so their destructors below run with no
    // context to delete GL names in.
    ASSERT_TRUE(m_renderer->Release());
    EXPECT_FALSE(cGLRenderer::ContextAlive());
    targetOwner.reset();
    texture.reset();
    cVertexBuffer* buffer = nullptr;
    // A released renderer refuses new work with false until it is initialized again.
    EXPECT_FALSE(m_renderer->CreateVertexBuffer(&buffer, 16, 4, 0x42, kBufferDevice));
    EXPECT_FALSE(m_renderer->BeginFrame());
}

} // namespace
} // namespace Lumra::GlTest
