#pragma once

#include "graphics/Matrix4.h"
#include "graphics/Renderer.h"
#include "graphics/gl/GlFingerprint.h"
#include "graphics/gl/GlPartialRedraw.h"
#include "graphics/gl/GlShader.h"

#include <array>
#include <cstdint>
#include <vector>

namespace Lumra {

class cGLSurface;
class cGLShader;
class cGLRenderTarget;
class cSystemMessageBox;

// The renderer of kind 0 on OpenGL 3.3 core. It keeps the conventions the
// game's code was written for: row-major matrices used with row vectors,
// left-handed builders, depth 0..1 after projection, BGRA vertex colours, and
// render targets whose row 0 is the top row (drawing into a texture target is
// flipped vertically, and the cull winding with it).
class cGLRenderer : public cRenderer {
public:
    // The surface must outlive the renderer; messages may be null.
    cGLRenderer(cGLSurface* surface, cSystemMessageBox* messages);
    ~cGLRenderer() override;
    cGLRenderer(const cGLRenderer&) = delete;
    cGLRenderer& operator=(const cGLRenderer&) = delete;

    bool Initialize(std::uint32_t width, std::uint32_t height) override;
    bool Release() override;
    bool BeginFrame() override;
    bool EndFrame() override;
    bool Present() override;
    void DrawIndexed(int kind, std::uint32_t vertexCount, std::uint32_t primitiveCount) override;

    void SetWorldMatrix(const cMatrix4& matrix) override { m_world = matrix; }
    bool GetWorldMatrix(cMatrix4* out) override;
    bool SetMaterial(const MaterialDesc* material) override;
    bool GetMaterial(MaterialDesc* out) override;
    bool SetLight(std::uint32_t index, const cLight& light) override;
    bool SetLighting(bool on) override;
    bool EnableLight0(std::uint32_t index, bool on) override;
    bool SetAmbient(int r, int g, int b, int a) override;
    bool SetSpecular(bool on) override;
    bool SetViewport(std::uint32_t x, std::uint32_t y, std::uint32_t width, std::uint32_t height, float minZ,
                     float maxZ) override;
    bool GetViewport(ViewportDesc* out) override;
    bool SetViewMatrix(const cMatrix4& matrix) override;
    bool LookAt(const cVector3& eye, const cVector3& at, const cVector3& up) override;
    bool GetViewMatrix(cMatrix4* out) override;
    bool SetProjectionMatrix(const cMatrix4& matrix) override;
    bool Perspective(float fovY, float aspect, float zNear, float zFar) override;
    bool GetProjectionMatrix(cMatrix4* out) override;

    bool CreateVertexBuffer(cVertexBuffer** out, std::uint32_t stride, std::uint32_t count, std::uint32_t format,
                            int memory) override;
    bool CreateIndexBuffer(cIndexBuffer** out, std::uint32_t size, std::uint32_t count, int format,
                           int memory) override;
    bool SetSeparateAlphaBlend(bool on, int src, int dst, int srcAlpha, int dstAlpha) override;
    bool GetSeparateAlphaBlend(bool* on, int* src, int* dst, int* srcAlpha, int* dstAlpha) override;
    bool CreateTexture(cTexture** out) override;
    bool SetTextureStageState(std::uint32_t stage, std::uint32_t state, std::uint32_t value) override;
    bool OnVertexBufferReleased(cVertexBuffer* buffer) override;
    bool OnIndexBufferReleased(cIndexBuffer* buffer) override;
    bool OnTextureReleased(cTexture* texture) override;
    void SetCurrentVertexBuffer(cVertexBuffer* buffer) override;
    void SetCurrentIndexBuffer(cIndexBuffer* buffer) override { m_indices = buffer; }
    bool CreateShader(const int kinds[3], cShader** out) override;

    void SetAlphaBlend(bool on) override;
    void SetBlendFactors(int src, int dst) override;
    void GetBlendFactors(int* src, int* dst) override;
    void SetBlendOp(int op) override;
    void GetBlendOp(int* op) override;

    bool SetCullMode(int mode) override;
    int GetCullMode() override;
    bool SetDepthTest(bool on) override;
    bool GetDepthTest() override { return m_depthTest; }
    bool SetDepthWrite(bool on) override;
    bool GetDepthWrite() override { return m_depthWrite; }
    // GL samples texel centres at pixel centres already.
    float GetTexelOffset() override { return 0.0f; }
    void SetClearColor(int r, int g, int b, int a) override { m_clearColor = PackArgb(r, g, b, a); }
    bool Resize(std::uint32_t width, std::uint32_t height) override;
    bool SetCurrentRenderTarget(cRenderTarget* target) override;
    bool GetCurrentRenderTarget(cRenderTarget** out) override;
    void SetClearEnabled(bool on) override { m_clearEnabled = on; }
    bool ReleaseBackBufferTarget() override;
    bool RecreateBackBufferTarget() override;
    bool SetSamplerFilter(std::uint32_t stage, bool minify, int filter) override;
    bool GetSamplerFilter(std::uint32_t stage, bool minify, int* out) override;
    void SetWindowed(bool on) override { m_windowed = on; }
    bool IsWindowed() override { return m_windowed; }
    bool SetCountDrawsOnly(bool on) override;
    std::uint64_t TakeFrameFingerprint() override;
    // A look at what TakeFrameFingerprint mixes, for a test that reads
    // frames; nothing is taken. The print of the last draw mixed, and how
    // many draws have been mixed so far.
    std::uint64_t LastDrawPrint() const { return m_lastDrawPrint; }
    std::uint64_t DrawsMixed() const { return m_drawsMixed; }
    // While it lives, what is drawn (a test's reading of a frame drawing
    // its boxes again) is no part of the print of the game's next frame.
    class DrawnAside {
    public:
        explicit DrawnAside(cGLRenderer& renderer);
        ~DrawnAside();
        DrawnAside(const DrawnAside&) = delete;
        DrawnAside& operator=(const DrawnAside&) = delete;

    private:
        cGLRenderer& m_renderer;
        cGLFingerprint m_fingerprint;
        std::uint64_t m_textureChanges;
        std::uint64_t m_lastDrawPrint;
        std::uint64_t m_drawsMixed;
        bool m_countedSinceTake;
    };
    // What the last take while `target` was current took, and whether one
    // of its draws was only counted (the target kept its earlier picture);
    // `take` counts every take so far (0: none for the target yet).
    struct TakenPrint {
        const cRenderTarget* target = nullptr;
        std::uint64_t print = 0;
        std::uint64_t take = 0;
        bool counted = false;
    };
    TakenPrint LastTakenFor(const cRenderTarget* target) const;
    bool BeginPartialFrame(bool full) override { return m_partial.Begin(full); }
    bool EndPartialFrame() override { return m_partial.End(); }
    bool CopyTargetTo(cRenderTarget* source, std::uint32_t x, std::uint32_t y) override;
    bool ScissorWindowPass(float scale, std::int32_t x, std::int32_t y) override
    {
        return m_partial.ScissorWindowPass(scale, x, y);
    }
    void EndWindowPass() override;

    // What the last partial frame drew.
    const cGLPartialRedraw::Report& LastPartialFrame() const { return m_partial.LastFrame(); }
    // Draws held back are drawn now: something they read is about to change.
    void FlushRecordedDraws() { m_partial.Flush(); }

    // For the back end's own objects.
    void NoteTextureBound(std::uint32_t stage, std::uint32_t name, std::uint32_t width = 0, std::uint32_t height = 0);
    void SetActiveShader(cGLShader* shader) { m_activeShader = shader; }
    cGLShader* GetActiveShader() const { return m_activeShader; }
    // The current target's pixels in the rectangle, row 0 on top, 0xAARRGGBB.
    bool ReadTargetPixels(cGLRenderTarget* target, std::uint32_t x, std::uint32_t y, std::uint32_t width,
                          std::uint32_t height, std::vector<std::uint32_t>& out);
    bool FlipsY() const { return m_flipY; }
    cSystemMessageBox* Messages() const { return m_messages; }
    std::uint32_t Width() const { return m_width; }
    std::uint32_t Height() const { return m_height; }
    // The fixed program is built by the first draw without a shader or after
    // the second frame shown, whichever comes first, not before the first frame.
    bool FixedProgramBuilt() const { return m_fixed.program != 0; }

    static constexpr int kStages = 8;
    // Whether some renderer still holds a context: GL objects that outlive
    // every renderer (freed at exit) only forget their names, since their
    // context is gone with the window.
    static bool ContextAlive();

private:
    // It reads the draw state to record draws and sets it to replay them.
    friend class cGLPartialRedraw;

    // State that is read and written only once the device is up.
    template <typename T> bool ReadWhenReady(const T& state, T* out) const
    {
        if (!m_ready || out == nullptr) {
            return false;
        }
        *out = state;
        return true;
    }
    template <typename T> bool WriteWhenReady(T& state, const T& value)
    {
        if (!m_ready) {
            return false;
        }
        state = value;
        return true;
    }

    bool SetUpDevice();
    void ApplyDefaultStates();
    void ApplyBlend();
    void ApplyCull();
    void ApplyViewport();
    void ShowError(const char16_t* text);
    bool MakeFixedProgram();
    // Builds the fixed program the first time it is asked for; false when it
    // does not build (the draws that need it draw nothing).
    bool FixedProgramReady();
    void SetUpVertexInput(std::uint32_t stride, std::uint32_t format, std::uintptr_t base);
    // Appends to a stream buffer without waiting for draws that still read
    // it; the byte offset of the copy.
    std::uintptr_t Stream(std::uint32_t target, std::uint32_t buffer, std::size_t& head, const void* data,
                          std::size_t size);
    bool SamplesTexelCentres(std::uint32_t indexCount, std::uint32_t indexSize) const;
    void SetStage0Point(bool on);
    // A texture target drawn into with depth testing gets its depth buffer.
    void GiveTargetDepth();
    std::uint64_t MixDraw(int kind, std::uint32_t count, std::uint32_t indexSize);

    // The bytes the bound vertex and index buffers hold (device buffers keep
    // a copy); null where a buffer keeps none.
    struct BoundBytes {
        const std::uint8_t* vertices = nullptr;
        std::size_t vertexBytes = 0;
        const std::uint8_t* indices = nullptr;
        std::size_t indexBytes = 0;
        // Both buffers keep bytes and the indices cover `count` of them.
        bool Holds(std::uint32_t count, std::uint32_t indexSize) const
        {
            return vertices != nullptr && indices != nullptr && indexBytes >= std::size_t(count) * indexSize;
        }
    };

    BoundBytes BoundBufferBytes() const;
    // The matrix that takes the bound vertices to the screen: the active
    // effect's, or the fixed pipeline's; false where the effect has none.
    bool DrawTransform(cMatrix4& out) const;
    // False when the fixed program cannot be built: the draw is skipped.
    bool SetFixedUniforms(std::uint32_t format);
    cGLSurface* m_surface;
    cSystemMessageBox* m_messages;
    bool m_ready = false;
    std::uint32_t m_width = 320;
    std::uint32_t m_height = 240;
    bool m_windowed = true;
    bool m_depthBuffer = true;
    bool m_clearEnabled = true;
    std::uint32_t m_clearColor = 0xFF0000FFu;

    std::uint32_t m_vao = 0;
    std::uint32_t m_streamVertices = 0;
    std::uint32_t m_streamIndices = 0;
    // Fences of the frames handed to the driver and not yet known drawn,
    // oldest first.
    std::vector<void*> m_framesInFlight;
    std::size_t m_streamVertexHead = 0;
    std::size_t m_streamIndexHead = 0;
    std::uint32_t m_samplers[kStages] = {};
    std::uint32_t m_boundTextures[kStages] = {};
    std::uint32_t m_boundSizes[kStages][2] = {};
    // Stage 0 samples points for this draw though linear filtering is set.
    bool m_stage0Point = false;
    int m_filters[kStages][2] = {};

    struct FixedProgram {
        std::uint32_t program = 0;
        int world = -1, view = -1, projection = -1, pretransformed = -1, viewport = -1, flipY = -1;
        int hasTexture = -1, colorOp = -1, alphaOp = -1, lighting = -1, ambient = -1, materialDiffuse = -1;
        int materialAmbient = -1, materialEmissive = -1, light0 = -1, lightDirection = -1, lightDiffuse = -1;
        int lightAmbient = -1, hasColor = -1, hasNormal = -1, sampler = -1;
    } m_fixed;
    bool m_fixedTried = false;
    bool m_presented = false;

    cMatrix4 m_world, m_view, m_projection;
    MaterialDesc m_material;
    cLight m_lights[kStages];
    bool m_lighting = true;
    bool m_light0 = false;
    bool m_specular = false;
    std::uint32_t m_ambient = 0;
    ViewportDesc m_viewport;
    std::uint32_t m_colorOp = 4; // modulate
    std::uint32_t m_alphaOp = 2; // texture alpha

    bool m_alphaBlend = false;
    int m_src = kBlendOne;
    int m_dst = kBlendZero;
    int m_op = kBlendOpAdd;
    bool m_separateAlpha = false;
    int m_separate[4] = {kBlendOne, kBlendZero, kBlendOne, kBlendZero};
    int m_cullMode = kCullCounterClockwise;
    bool m_depthTest = true;
    bool m_depthWrite = true;
    bool m_flipY = false;

    cVertexBuffer* m_vertices = nullptr;
    cIndexBuffer* m_indices = nullptr;
    cGLShader* m_activeShader = nullptr;
    cGLRenderTarget* m_backBuffer = nullptr;
    cRenderTarget* m_current = nullptr;
    std::uint32_t m_boundVertexBuffer = 0;
    std::uint32_t m_boundStride = 0;
    std::uint32_t m_boundFormat = 0xFFFFFFFFu;

    // The blend the GL holds: source, destination, source alpha, destination
    // alpha factors and colour, alpha equations.
    std::uint32_t m_glBlend[4] = {};
    std::uint32_t m_glEquation[2] = {};

    cGLPartialRedraw m_partial{*this};

    cGLFingerprint m_fingerprint;
    std::uint64_t m_textureChanges = 0;
    std::uint64_t m_lastDrawPrint = 0;
    std::uint64_t m_drawsMixed = 0;
    bool m_countedSinceTake = false;
    std::uint64_t m_takes = 0;
    // The last takes, a few targets' worth.
    std::array<TakenPrint, 4> m_taken{};
    // Draws into this target are counted, not drawn.
    cRenderTarget* m_countOnly = nullptr;
};

} // namespace Lumra
