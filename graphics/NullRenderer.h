/*
 * Declares a renderer without a device and the render target it uses as its back buffer. Drawing
 * and state calls do nothing and report success, while creation calls go to the source file and
 * return memory-backed objects. The state that does change is the current target and the back
 * buffer's size. Targets point back at their renderer, so binding one updates the renderer's
 * record.
 */
#pragma once

#include "graphics/RenderTarget.h"
#include "graphics/Renderer.h"

namespace Lumra {

// Draws nothing and never fails. Every creation hands out an inert object
// (memory buffers and textures, targets and effects that accept everything),
// so the whole game runs with no display.
class cNullRenderer : public cRenderer {
public:
    cNullRenderer();
    ~cNullRenderer() override;
    // A copy would leave two renderers deleting the same m_backBuffer.
    cNullRenderer(const cNullRenderer&) = delete;
    cNullRenderer& operator=(const cNullRenderer&) = delete;

    bool Initialize(std::uint32_t width, std::uint32_t height) override;
    bool Release() override { return true; }
    bool BeginFrame() override { return true; }
    bool EndFrame() override { return true; }
    bool Present() override { return true; }
    void DrawIndexed(int, std::uint32_t, std::uint32_t) override {}

    void SetWorldMatrix(const cMatrix4&) override {}
    // Succeeds without writing the matrix, as no state is stored; the caller keeps whatever its
    // variable held. The other empty getters act alike.
    bool GetWorldMatrix(cMatrix4*) override { return true; }
    bool SetMaterial(const MaterialDesc*) override { return true; }
    bool GetMaterial(MaterialDesc*) override { return true; }
    bool SetLight(std::uint32_t, const cLight&) override { return true; }
    bool SetLighting(bool) override { return true; }
    bool EnableLight0(std::uint32_t, bool) override { return true; }
    bool SetAmbient(int, int, int, int) override { return true; }
    bool SetSpecular(bool) override { return true; }
    bool SetViewport(std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t, float, float) override { return true; }
    bool GetViewport(ViewportDesc*) override { return true; }
    bool SetViewMatrix(const cMatrix4&) override { return true; }
    bool LookAt(const cVector3&, const cVector3&, const cVector3&) override { return true; }
    bool GetViewMatrix(cMatrix4*) override { return true; }
    bool SetProjectionMatrix(const cMatrix4&) override { return true; }
    bool Perspective(float, float, float, float) override { return true; }
    bool GetProjectionMatrix(cMatrix4*) override { return true; }

    // No pointer to the new buffer is kept, so the caller has to delete it, and must do so before
    // this renderer goes: the buffer's destructor still uses the renderer.
    bool CreateVertexBuffer(cVertexBuffer** out, std::uint32_t stride, std::uint32_t count, std::uint32_t format,
                            int memory) override;
    bool CreateIndexBuffer(cIndexBuffer** out, std::uint32_t size, std::uint32_t count, int format,
                           int memory) override;
    bool SetSeparateAlphaBlend(bool, int, int, int, int) override { return true; }
    bool GetSeparateAlphaBlend(bool*, int*, int*, int*, int*) override { return true; }
    bool CreateTexture(cTexture** out) override;
    bool SetTextureStageState(std::uint32_t, std::uint32_t, std::uint32_t) override { return true; }
    bool CreateShader(const int kinds[3], cShader** out) override;

    void SetAlphaBlend(bool) override {}
    void SetBlendFactors(int, int) override {}
    void GetBlendFactors(int*, int*) override {}
    void SetBlendOp(int) override {}
    void GetBlendOp(int*) override {}

    bool SetCullMode(int) override { return true; }
    // A fixed answer, whatever SetCullMode was given. The depth getters below do the same, so code
    // that saves and restores state gets a steady value.
    int GetCullMode() override { return kCullCounterClockwise; }
    bool SetDepthTest(bool) override { return true; }
    bool GetDepthTest() override { return true; }
    bool SetDepthWrite(bool) override { return true; }
    bool GetDepthWrite() override { return true; }
    // cPuppetDrawer::Draw shifts its picture by this amount, so zero leaves it where it was
    // placed.
    float GetTexelOffset() override { return 0.0f; }
    void SetClearColor(int, int, int, int) override {}
    bool Resize(std::uint32_t, std::uint32_t) override { return true; }
    bool SetCurrentRenderTarget(cRenderTarget* target) override;
    bool GetCurrentRenderTarget(cRenderTarget** out) override;
    void SetClearEnabled(bool) override {}
    // The back buffer target lives from constructor to destructor, so pointers to it stay good
    // across a release and recreate.
    bool ReleaseBackBufferTarget() override { return true; }
    bool RecreateBackBufferTarget() override { return true; }
    bool SetSamplerFilter(std::uint32_t, bool, int) override { return true; }
    bool GetSamplerFilter(std::uint32_t, bool, int*) override { return true; }
    void SetWindowed(bool) override {}
    bool IsWindowed() override { return true; }

private:
    // Owned; made in the constructor and deleted in the destructor.
    cRenderTarget* m_backBuffer;
    // Not owned. A target set here has to stay alive for as long as it is current.
    cRenderTarget* m_current;
};

// A target that accepts drawing and copies nothing; it reports its size.
class cNullRenderTarget : public cRenderTarget {
public:
    cNullRenderTarget(cRenderer* renderer, std::uint32_t width, std::uint32_t height)
        : m_renderer(renderer), m_width(width), m_height(height)
    {
    }
    bool Bind() override;
    // There is no resource to give up: size and renderer stay, and the target can be bound again.
    bool Release() override { return true; }
    bool GetSize(std::uint32_t* width, std::uint32_t* height) override;
    bool CopyToTexture(cTexture*, int, int, std::uint32_t, std::uint32_t) override { return true; }
    // Lets Initialize size the back buffer target, which the constructor made before any size was
    // known.
    void SetSize(std::uint32_t width, std::uint32_t height)
    {
        m_width = width;
        m_height = height;
    }

private:
    // Not owned. It may be null, and Bind then succeeds without recording anything.
    cRenderer* m_renderer;
    std::uint32_t m_width;
    std::uint32_t m_height;
};

} // namespace Lumra
