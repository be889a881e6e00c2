/*
 * Pins down what the null renderer answers when nothing is really drawn. One test shows that state
 * setters report success while the getters keep giving fixed values. The other walks through the
 * objects a caller gets back, from texture to render target, clone, buffers and shader, and checks
 * that they hold enough state to be used. What the creation calls return is owned by the test
 * through unique_ptr, while the renderer's current target is only borrowed.
 */
#include "graphics/NullRenderer.h"
#include "graphics/RenderTarget.h"
#include "graphics/Shader.h"
#include "graphics/Texture.h"
#include "graphics/VertexBuffer.h"

#include <gtest/gtest.h>

#include <memory>

namespace Lumra {
namespace {

TEST(NullRendererTest, AnswersAndFixedValues)
{
    cNullRenderer renderer;
    EXPECT_TRUE(renderer.Initialize(12345, 1));
    EXPECT_TRUE(renderer.SetCullMode(kCullNone));
    // The cull mode set above is accepted but not stored, so the getter does not answer kCullNone.
    // Depth testing below behaves the same way.
    EXPECT_EQ(renderer.GetCullMode(), kCullCounterClockwise);
    EXPECT_FLOAT_EQ(renderer.GetTexelOffset(), 0.0f);
    EXPECT_TRUE(renderer.SetDepthTest(false));
    EXPECT_TRUE(renderer.GetDepthTest());
    EXPECT_TRUE(renderer.GetDepthWrite());
    EXPECT_TRUE(renderer.IsWindowed());
    EXPECT_TRUE(renderer.BeginFrame());
    EXPECT_TRUE(renderer.EndFrame());
    EXPECT_TRUE(renderer.Present());

    ViewportDesc viewport{1, 2, 3, 4, 0.5f, 0.75f};
    EXPECT_TRUE(renderer.GetViewport(&viewport));
    EXPECT_EQ(viewport.width, 3u); // left as the caller set it
    // 42 is a marker: the call answers true without writing to it, so a caller must initialise the
    // variable before asking.
    int filter = 42;
    EXPECT_TRUE(renderer.GetSamplerFilter(0, true, &filter));
    EXPECT_EQ(filter, 42);
}

// Callers dereference what creation hands them: the null renderer makes
// inert objects that work.
TEST(NullRendererTest, CreationGivesWorkingPlaceholders)
{
    cNullRenderer renderer;
    renderer.Initialize(800, 600);
    cTexture* texture = nullptr;
    ASSERT_TRUE(renderer.CreateTexture(&texture));
    ASSERT_NE(texture, nullptr);
    std::unique_ptr<cTexture> owner(texture);
    ASSERT_TRUE(texture->Create(64, 32, kTextureRenderTargetArgb));
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    ASSERT_TRUE(texture->GetSize(&width, &height));
    EXPECT_EQ(width, 64u);
    EXPECT_EQ(height, 32u);
    void* bits = nullptr;
    std::uint32_t pitch = 0;
    ASSERT_TRUE(texture->Lock(&bits, &pitch));
    // A row is 64 pixels of 4 bytes each, which makes 256 bytes.
    EXPECT_EQ(pitch, 256u);
    static_cast<std::uint32_t*>(bits)[0] = 0xFF112233u;
    EXPECT_TRUE(texture->Unlock());

    cRenderTarget* target = nullptr;
    ASSERT_TRUE(texture->CreateRenderTarget(&target));
    ASSERT_NE(target, nullptr);
    // Declared after the texture's owner, so the target is destroyed before the texture it came
    // from.
    std::unique_ptr<cRenderTarget> targetOwner(target);
    EXPECT_TRUE(target->GetSize(&width, &height));
    EXPECT_EQ(width, 64u);

    cRenderTarget* saved = nullptr;
    ASSERT_TRUE(renderer.GetCurrentRenderTarget(&saved));
    ASSERT_NE(saved, nullptr); // the back buffer stand-in
    EXPECT_TRUE(saved->GetSize(&width, &height));
    // The size comes from the Initialize call, not from the 64 by 32 texture.
    EXPECT_EQ(width, 800u);
    EXPECT_EQ(height, 600u);
    EXPECT_TRUE(target->Bind());
    cRenderTarget* current = nullptr;
    renderer.GetCurrentRenderTarget(&current);
    EXPECT_EQ(current, target);
    // Makes the back buffer current again before target is destroyed at the end of the test.
    EXPECT_TRUE(saved->Bind());

    std::unique_ptr<cTexture> clone(texture->Clone());
    ASSERT_NE(clone, nullptr);
    // The pitch pointer may be null when the caller has no use for it.
    ASSERT_TRUE(clone->Lock(&bits, nullptr));
    EXPECT_EQ(static_cast<std::uint32_t*>(bits)[0], 0xFF112233u);
    clone->Unlock();

    cVertexBuffer* vertices = nullptr;
    cIndexBuffer* indices = nullptr;
    ASSERT_TRUE(renderer.CreateVertexBuffer(&vertices, 24, 4, 0x142, kBufferDevice));
    ASSERT_TRUE(renderer.CreateIndexBuffer(&indices, 2, 6, kIndex16, kBufferDevice));
    std::unique_ptr<cVertexBuffer> vertexOwner(vertices);
    std::unique_ptr<cIndexBuffer> indexOwner(indices);
    EXPECT_TRUE(vertices->Bind());
    EXPECT_TRUE(indices->Bind());
    renderer.DrawIndexed(kPrimTriangleList, 4, 2);

    const int kinds[3] = {1, 1, 1};
    cShader* shader = nullptr;
    ASSERT_TRUE(renderer.CreateShader(kinds, &shader));
    ASSERT_NE(shader, nullptr);
    std::unique_ptr<cShader> shaderOwner(shader);
    EXPECT_TRUE(shader->Create(ShaderDesc{}));
    const int technique = shader->GetTechniqueByName("UberShader");
    const int a = shader->GetParameterByName("DecaleTex");
    const int b = shader->GetParameterByName("DecaleTex");
    // Two lookups of one name give different handles, so a caller must keep the handle it set a
    // value through in order to read that value back.
    EXPECT_NE(a, b);
    EXPECT_TRUE(shader->SetTechnique(technique));
    EXPECT_TRUE(shader->SetTexture(a, texture));
    cTexture* bound = nullptr;
    EXPECT_TRUE(shader->GetTexture(a, &bound));
    EXPECT_EQ(bound, texture);
    EXPECT_FALSE(shader->SetFloat(0, 1.0f));
    EXPECT_EQ(shader->GetCurrentTechnique(), technique);
}

} // namespace
} // namespace Lumra
