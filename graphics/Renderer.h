#pragma once

#include "framework/Root.h"
#include "graphics/SceneRenderer.h"
#include "platform/RenderHook.h"

#include <cstdint>

namespace Lumra {

class cMatrix4;
class cVector3;
class cVertexBuffer;
class cIndexBuffer;
class cTexture;
class cRenderTarget;
class cShader;

// Primitive kinds of DrawIndexed.
enum ePrimitiveKind : int {
    kPrimPointList = 0,
    kPrimLineList = 1,
    kPrimLineStrip = 3,
    kPrimTriangleList = 4,
    kPrimTriangleStrip = 5,
    kPrimTriangleFan = 6,
};

// Blend factor indices (1 to 13) and blend operation indices (0 to 4).
enum eBlendFactor : int {
    kBlendZero = 1,
    kBlendOne = 2,
    kBlendSrcColor = 3,
    kBlendInvSrcColor = 4,
    kBlendSrcAlpha = 5,
    kBlendInvSrcAlpha = 6,
    kBlendDestAlpha = 7,
    kBlendInvDestAlpha = 8,
    kBlendDestColor = 9,
    kBlendInvDestColor = 10,
    kBlendSrcAlphaSat = 11,
    kBlendBothSrcAlpha = 12,
    kBlendBothInvSrcAlpha = 13,
};
enum eBlendOp : int {
    kBlendOpAdd = 0,
    kBlendOpSubtract = 1,
    kBlendOpRevSubtract = 2,
    kBlendOpMin = 3,
    kBlendOpMax = 4
};

// Cull modes: 1 none, 2 clockwise, 3 counter-clockwise.
enum eCullMode : int { kCullNone = 1, kCullClockwise = 2, kCullCounterClockwise = 3 };

// Sampler filters.
enum eSamplerFilter : int { kFilterNone = 0, kFilterPoint = 1, kFilterLinear = 2, kFilterAnisotropic = 3 };
// The fixed-function quad filters, kept as they are set.
enum : int { kFilterPyramidalQuad = 6, kFilterGaussianQuad = 7 };

// Memory kinds of buffer creation.
enum eBufferMemory : int { kBufferDevice = 0, kBufferSystem = 1 };

// One row of the blend preset table.
struct BlendPreset {
    int op;
    int src;
    int dst;
};
// The operation and factors a preset number applies (0 to 6; anything else is 0).
BlendPreset GetBlendPresetRow(int preset);

struct ColorValue {
    float r = 0.0f, g = 0.0f, b = 0.0f, a = 0.0f;
};

// Light types: 0 point, 1 spot, 2 directional.
class cLight : public cRoot {
public:
    int type = 0;
    ColorValue diffuse, specular, ambient;
    float position[3] = {};
    float direction[3] = {};
    float range = 0.0f;
    float falloff = 0.0f;
    float attenuation0 = 0.0f;
    float attenuation1 = 0.0f;
    float attenuation2 = 0.0f;
    float theta = 0.0f;
    float phi = 0.0f;
};

struct MaterialDesc {
    std::uint32_t reserved = 0; // ignored by every renderer
    ColorValue diffuse, ambient, specular, emissive;
    float power = 0.0f;
};

struct ViewportDesc {
    std::uint32_t x = 0, y = 0, width = 0, height = 0;
    float minZ = 0.0f, maxZ = 1.0f;
};

// a·2^24 + r·2^16 + g·2^8 + b from the low byte of each.
constexpr std::uint32_t PackArgb(int r, int g, int b, int a)
{
    return (std::uint32_t(a & 0xFF) << 24) | (std::uint32_t(r & 0xFF) << 16) | (std::uint32_t(g & 0xFF) << 8) |
           std::uint32_t(b & 0xFF);
}

// The one drawing interface. Blend factors, operations, cull modes and filters
// are the game's own small numbers; each back end translates them.
class cRenderer : public cRenderHook, public cSceneRenderer {
public:
    // Initialize, Release, BeginFrame, EndFrame and Present come from cRenderHook.
    virtual void DrawIndexed(int kind, std::uint32_t vertexCount, std::uint32_t primitiveCount) = 0;

    void SetWorldMatrix(const cMatrix4& matrix) override = 0;
    bool GetWorldMatrix(cMatrix4* out) override = 0;
    virtual bool SetMaterial(const MaterialDesc* material) = 0;
    virtual bool GetMaterial(MaterialDesc* out) = 0;
    virtual bool SetLight(std::uint32_t index, const cLight& light) = 0;
    virtual bool SetLighting(bool on) = 0;
    virtual bool EnableLight0(std::uint32_t index, bool on) = 0;
    virtual bool SetAmbient(int r, int g, int b, int a) = 0;
    virtual bool SetSpecular(bool on) = 0;
    virtual bool SetViewport(std::uint32_t x, std::uint32_t y, std::uint32_t width, std::uint32_t height, float minZ,
                             float maxZ) = 0;
    virtual bool GetViewport(ViewportDesc* out) = 0;
    virtual bool SetViewMatrix(const cMatrix4& matrix) = 0;
    bool LookAt(const cVector3& eye, const cVector3& at, const cVector3& up) override = 0;
    virtual bool GetViewMatrix(cMatrix4* out) = 0;
    virtual bool SetProjectionMatrix(const cMatrix4& matrix) = 0;
    virtual bool Perspective(float fovY, float aspect, float zNear, float zFar) = 0;
    virtual bool GetProjectionMatrix(cMatrix4* out) = 0;

    virtual bool CreateVertexBuffer(cVertexBuffer** out, std::uint32_t stride, std::uint32_t count,
                                    std::uint32_t vertexFormat, int memory) = 0;
    virtual bool CreateIndexBuffer(cIndexBuffer** out, std::uint32_t size, std::uint32_t count, int indexFormat,
                                   int memory) = 0;
    virtual bool SetSeparateAlphaBlend(bool on, int src, int dst, int srcAlpha, int dstAlpha) = 0;
    virtual bool GetSeparateAlphaBlend(bool* on, int* src, int* dst, int* srcAlpha, int* dstAlpha) = 0;
    virtual bool CreateTexture(cTexture** out) = 0;
    virtual bool SetTextureStageState(std::uint32_t stage, std::uint32_t state, std::uint32_t value) = 0;

    // Called by every buffer's and texture's destructor.
    virtual bool OnVertexBufferReleased(cVertexBuffer*) { return true; }
    virtual bool OnIndexBufferReleased(cIndexBuffer*) { return true; }
    virtual bool OnTextureReleased(cTexture*) { return true; }
    // Set by the buffers' Bind: what DrawIndexed draws from next.
    virtual void SetCurrentVertexBuffer(cVertexBuffer*) {}
    virtual void SetCurrentIndexBuffer(cIndexBuffer*) {}

    // kinds: three stage kinds; the first must be 1 (effect source).
    virtual bool CreateShader(const int kinds[3], cShader** out) = 0;

    virtual void SetAlphaBlend(bool on) = 0;
    virtual void SetBlendFactors(int src, int dst) = 0;
    virtual void GetBlendFactors(int* src, int* dst) = 0;
    virtual void SetBlendOp(int op) = 0;
    virtual void GetBlendOp(int* op) = 0;

    // Shared by every renderer. The requested number is stored even when
    // force normal blend or an unknown number applies preset 0.
    virtual void SetBlendPreset(int preset);
    virtual bool GetBlendPreset(int* out);
    virtual void SetForceNormalBlend(bool on) { m_forceNormalBlend = on; }
    virtual bool GetForceNormalBlend() { return m_forceNormalBlend; }

    virtual bool SetCullMode(int mode) = 0;
    virtual int GetCullMode() = 0;
    virtual bool SetDepthTest(bool on) = 0;
    virtual bool GetDepthTest() = 0;
    virtual bool SetDepthWrite(bool on) = 0;
    virtual bool GetDepthWrite() = 0;
    // What callers add to screen positions so texels land on pixel centres.
    virtual float GetTexelOffset() = 0;
    virtual void SetClearColor(int r, int g, int b, int a) = 0;
    virtual bool Resize(std::uint32_t width, std::uint32_t height) = 0;
    virtual bool SetCurrentRenderTarget(cRenderTarget* target) = 0;
    virtual bool GetCurrentRenderTarget(cRenderTarget** out) = 0;
    virtual void SetClearEnabled(bool on) = 0;
    virtual bool ReleaseBackBufferTarget() = 0;
    virtual bool RecreateBackBufferTarget() = 0;
    virtual bool SetSamplerFilter(std::uint32_t stage, bool minify, int filter) = 0;
    virtual bool GetSamplerFilter(std::uint32_t stage, bool minify, int* out) = 0;
    virtual void SetWindowed(bool on) = 0;
    virtual bool IsWindowed() = 0;

    // Frames that would draw what the frame before drew need not be drawn.
    // While on, draws into the target current at the call are only counted
    // into the frame's fingerprint (other targets are still drawn); false
    // where the renderer cannot tell, and then everything is drawn.
    virtual bool SetCountDrawsOnly(bool on)
    {
        (void)on;
        return false;
    }
    // A hash of every draw, clear and texture change since the last call.
    virtual std::uint64_t TakeFrameFingerprint() { return 0; }
    // Draws into the target current at the call are held back until
    // EndPartialFrame, which draws again only where they differ from the
    // frame before, onto what the target kept; full draws them all. False
    // where the renderer cannot, and then draws go through as usual.
    virtual bool BeginPartialFrame(bool full)
    {
        (void)full;
        return false;
    }
    virtual bool EndPartialFrame() { return false; }
    // The whole picture of the source target, pixel for pixel, into the
    // current target with its top-left corner at x, y; false where the
    // renderer cannot copy (draw it instead).
    // Before the window pass of a frame drawn with a partial frame: when the
    // window is known to keep its pixels between frames, a scissor around
    // where the logical screen changed, drawn at that scale and offset, and
    // true (EndWindowPass ends it); false: draw the whole window.
    virtual bool ScissorWindowPass(float scale, std::int32_t x, std::int32_t y)
    {
        (void)scale;
        (void)x;
        (void)y;
        return false;
    }
    virtual void EndWindowPass() {}
    virtual bool CopyTargetTo(cRenderTarget* source, std::uint32_t x, std::uint32_t y)
    {
        (void)source;
        (void)x;
        (void)y;
        return false;
    }

protected:
    int m_blendPreset = 0;
    bool m_forceNormalBlend = false;
};

} // namespace Lumra
