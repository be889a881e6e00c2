#include "graphics/gl/GlRenderer.h"

#include "framework/PcConfig.h"
#include "graphics/DrawWatcher.h"
#include "graphics/MemoryBuffers.h"
#include "graphics/VertexLayout.h"
#include "graphics/gl/GlFixedProgram.h"
#include "graphics/gl/GlObjects.h"
#include "graphics/gl/GlShader.h"
#include "platform/GLSurface.h"
#include "platform/MessageBox.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace Lumra {

namespace {

constexpr char16_t kSetupCaption[] = u"Direct3D Device Setup";
// Only draws from memory stream (boxes keep their own buffers): a town frame
// streams a few kilobytes, 96 bytes at most a draw. The software renderer
// holds each store in full, twice while a frame still reads one given up, so
// a quarter megabyte wraps now and then instead of holding 8 MB or more.
constexpr std::size_t kStreamCapacity = std::size_t(256) << 10;
// Blocks from this size up are mappings of their own (see KeepFreedHeap):
// above the stream store, which is given up and taken again as frames go.
constexpr std::size_t kOwnMappingBytes = std::size_t(512) << 10;
// Frames the driver may still be drawing when the next one starts, and the
// longest wait for the oldest of them (a stuck driver must not hang the game).
// None: the software renderer gives each frame's batch (and every batch a
// change of target starts) a scene of its own, and a scene drawn keeps its
// commands and every texture it read, even ones the game has deleted, until
// it is taken again. The first free scene is always taken first, so a scene
// made while frames queued up held a left screen's pictures for good (18 MB
// after the costume dye room). Waiting costs what the game's own part of the
// frame takes, well under the driver's.
constexpr std::size_t kFramesInFlight = 0;
constexpr GLuint64 kFrameWaitNs = 1000000000u;
int g_liveRenderers = 0;

GLenum PrimitiveMode(int kind, bool* valid)
{
    *valid = true;
    switch (kind) {
    case kPrimPointList:
        return GL_POINTS;
    case kPrimLineList:
        return GL_LINES;
    case kPrimLineStrip:
        return GL_LINE_STRIP;
    case kPrimTriangleList:
        return GL_TRIANGLES;
    case kPrimTriangleStrip:
        return GL_TRIANGLE_STRIP;
    case kPrimTriangleFan:
        return GL_TRIANGLE_FAN;
    default:
        *valid = false;
        return GL_POINTS;
    }
}

std::uint32_t IndexCount(int kind, std::uint32_t primitives)
{
    switch (kind) {
    case kPrimPointList:
        return primitives;
    case kPrimLineList:
        return primitives * 2;
    case kPrimLineStrip:
        return primitives + 1;
    case kPrimTriangleList:
        return primitives * 3;
    default:
        return primitives + 2; // strips and fans
    }
}

// Factor index -> GL factor; 0 for an index that names none.
GLenum BlendFactor(int index)
{
    static constexpr GLenum kFactors[14] = {0,
                                            GL_ZERO,
                                            GL_ONE,
                                            GL_SRC_COLOR,
                                            GL_ONE_MINUS_SRC_COLOR,
                                            GL_SRC_ALPHA,
                                            GL_ONE_MINUS_SRC_ALPHA,
                                            GL_DST_ALPHA,
                                            GL_ONE_MINUS_DST_ALPHA,
                                            GL_DST_COLOR,
                                            GL_ONE_MINUS_DST_COLOR,
                                            GL_SRC_ALPHA_SATURATE,
                                            GL_SRC_ALPHA,
                                            GL_ONE_MINUS_SRC_ALPHA};
    return index >= 1 && index <= 13 ? kFactors[index] : 0;
}

// The "both" factors set the destination too.
void FactorPair(int src, int dst, GLenum* glSrc, GLenum* glDst)
{
    *glSrc = BlendFactor(src);
    *glDst = BlendFactor(dst);
    if (src == kBlendBothSrcAlpha) {
        *glDst = GL_ONE_MINUS_SRC_ALPHA;
    } else if (src == kBlendBothInvSrcAlpha) {
        *glDst = GL_SRC_ALPHA;
    }
}

GLenum BlendEquation(int op)
{
    switch (op) {
    case kBlendOpSubtract:
        return GL_FUNC_SUBTRACT;
    case kBlendOpRevSubtract:
        return GL_FUNC_REVERSE_SUBTRACT;
    case kBlendOpMin:
        return GL_MIN;
    case kBlendOpMax:
        return GL_MAX;
    default:
        return GL_FUNC_ADD;
    }
}

GLint FilterMode(int value)
{
    return value == kFilterPoint || value == kFilterNone ? GL_NEAREST : GL_LINEAR;
}

int FilterValue(int filter)
{
    switch (filter) {
    case kFilterPoint:
    case kFilterLinear:
    case kFilterAnisotropic:
    case kFilterPyramidalQuad:
    case kFilterGaussianQuad:
        return filter;
    default:
        return kFilterNone;
    }
}

void SetColor(GLint location, const ColorValue& c)
{
    glUniform4f(location, c.r, c.g, c.b, c.a);
}

void SetArgb(GLint location, std::uint32_t argb)
{
    glUniform4f(location, float((argb >> 16) & 0xFF) / 255.0f, float((argb >> 8) & 0xFF) / 255.0f,
                float(argb & 0xFF) / 255.0f, float(argb >> 24) / 255.0f);
}

// Software GL (Mesa's llvmpipe) stores its whole fragment state with every
// draw that changes texture, some tens of kilobytes, and frees it all once
// the frame is rasterised. glibc hands the freed top of the heap back to the
// system each frame, so the next frame faults every page in again: puppets,
// a texture a quad, ran twenty times slower. Keeping up to 64 MB of freed
// heap ends that. Blocks from 512 KB up (the driver's copies of pictures,
// decoded files) are mappings of their own, given back when freed: from the
// heap, a screen's pictures left holes that stayed resident after the screen.
void KeepFreedHeap()
{
#if defined(__GLIBC__)
    static const bool once = [] {
        mallopt(M_TRIM_THRESHOLD, 64 << 20);
        mallopt(M_MMAP_THRESHOLD, int(kOwnMappingBytes));
        return true;
    }();
    (void)once;
#endif
}

} // namespace

cGLRenderer::cGLRenderer(cGLSurface* surface, cSystemMessageBox* messages) : m_surface(surface), m_messages(messages) {}

bool cGLRenderer::ContextAlive()
{
    return g_liveRenderers > 0;
}

cGLRenderer::~cGLRenderer()
{
    cGLRenderer::Release();
}

void cGLRenderer::ShowError(const char16_t* text)
{
    if (m_messages != nullptr) {
        m_messages->Show(text, kSetupCaption, kMBOk);
    }
}

bool cGLRenderer::Initialize(std::uint32_t width, std::uint32_t height)
{
    m_width = width;
    m_height = height;
    if (m_surface == nullptr) {
        return false;
    }
    if (!m_surface->MakeCurrent() || epoxy_gl_version() < 33) {
        ShowError(u"Error - 디바이스 생성 오류 (설정을 바꾸어 보시기 바랍니다.)");
        return false;
    }
    if (!SetUpDevice()) {
        return false;
    }
    return RecreateBackBufferTarget();
}

bool cGLRenderer::SetUpDevice()
{
    if (m_surface == nullptr) {
        ShowError(u"Error - LPDIRECT3D9 == NULL");
        return false;
    }
    // The window has the size of the display settings; the drawable tells it.
    int width = 0;
    int height = 0;
    m_surface->GetDrawableSize(width, height);
    if (width > 0 && height > 0) {
        m_width = std::uint32_t(width);
        m_height = std::uint32_t(height);
    }
    m_surface->SetSwapInterval(PcConfig().verticalSync != 0 ? 1 : 0);
    if (!m_ready) {
        KeepFreedHeap();
        glGenVertexArrays(1, &m_vao);
        glBindVertexArray(m_vao);
        glGenBuffers(1, &m_streamVertices);
        glGenBuffers(1, &m_streamIndices);
        glBindBuffer(GL_ARRAY_BUFFER, m_streamVertices);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(kStreamCapacity), nullptr, GL_STREAM_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_streamIndices);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(kStreamCapacity), nullptr, GL_STREAM_DRAW);
        m_streamVertexHead = m_streamIndexHead = 0;
        glGenSamplers(kStages, m_samplers);
        for (int stage = 0; stage < kStages; ++stage) {
            glBindSampler(GLuint(stage), m_samplers[stage]);
        }
        // The fixed program (dragons, scene nodes) is built after the first
        // frames, not before: the start screen does not draw with it.
        m_ready = true;
        ++g_liveRenderers;
    }
    ApplyDefaultStates();
    SetWindowed(PcConfig().windowed != 0);
    return true;
}

bool cGLRenderer::FixedProgramReady()
{
    if (m_fixed.program == 0 && !m_fixedTried) {
        m_fixedTried = true;
        if (!MakeFixedProgram()) {
            ShowError(u"Error - 디바이스 생성 오류 (설정을 바꾸어 보시기 바랍니다.)");
        }
    }
    return m_fixed.program != 0;
}

bool cGLRenderer::MakeFixedProgram()
{
    char log[1024];
    m_fixed.program = BuildGLProgram(kFixedVertexSource, kFixedFragmentSource, log, sizeof(log));
    if (m_fixed.program == 0) {
        return false;
    }
    const GLuint p = m_fixed.program;
    m_fixed.world = glGetUniformLocation(p, "uWorld");
    m_fixed.view = glGetUniformLocation(p, "uView");
    m_fixed.projection = glGetUniformLocation(p, "uProjection");
    m_fixed.pretransformed = glGetUniformLocation(p, "uPretransformed");
    m_fixed.viewport = glGetUniformLocation(p, "uViewport");
    m_fixed.flipY = glGetUniformLocation(p, "uFlipY");
    m_fixed.hasTexture = glGetUniformLocation(p, "uHasTexture");
    m_fixed.colorOp = glGetUniformLocation(p, "uColorOp");
    m_fixed.alphaOp = glGetUniformLocation(p, "uAlphaOp");
    m_fixed.lighting = glGetUniformLocation(p, "uLighting");
    m_fixed.ambient = glGetUniformLocation(p, "uAmbient");
    m_fixed.materialDiffuse = glGetUniformLocation(p, "uMaterialDiffuse");
    m_fixed.materialAmbient = glGetUniformLocation(p, "uMaterialAmbient");
    m_fixed.materialEmissive = glGetUniformLocation(p, "uMaterialEmissive");
    m_fixed.light0 = glGetUniformLocation(p, "uLight0");
    m_fixed.lightDirection = glGetUniformLocation(p, "uLightDirection");
    m_fixed.lightDiffuse = glGetUniformLocation(p, "uLightDiffuse");
    m_fixed.lightAmbient = glGetUniformLocation(p, "uLightAmbient");
    m_fixed.hasColor = glGetUniformLocation(p, "uHasColor");
    m_fixed.hasNormal = glGetUniformLocation(p, "uHasNormal");
    m_fixed.sampler = glGetUniformLocation(p, "uTexture");
    // Every draw binds the program it draws with: none is left bound.
    glUseProgram(p);
    glUniform1i(m_fixed.sampler, 0);
    glUseProgram(0);
    return true;
}

void cGLRenderer::ApplyDefaultStates()
{
    SetCullMode(kCullCounterClockwise);
    SetDepthTest(m_depthBuffer);
    glDisable(GL_SCISSOR_TEST);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    for (std::uint32_t stage = 0; stage < std::uint32_t(kStages); ++stage) {
        SetSamplerFilter(stage, false, kFilterLinear);
        SetSamplerFilter(stage, true, kFilterLinear);
    }
    // GL starts with one / zero, which the factor cache takes over.
    m_src = kBlendOne;
    m_dst = kBlendZero;
    m_op = kBlendOpAdd;
    ApplyBlend();
    SetBlendFactors(kBlendSrcAlpha, kBlendInvSrcAlpha);
    SetAlphaBlend(m_alphaBlend);
    SetDepthWrite(m_depthWrite);
}

bool cGLRenderer::Release()
{
    if (m_surface != nullptr && m_ready) {
        m_surface->MakeCurrent();
        for (void* fence : m_framesInFlight) {
            glDeleteSync(static_cast<GLsync>(fence));
        }
        glDeleteProgram(m_fixed.program);
        glDeleteBuffers(1, &m_streamVertices);
        glDeleteBuffers(1, &m_streamIndices);
        glDeleteSamplers(kStages, m_samplers);
        glDeleteVertexArrays(1, &m_vao);
        m_fixed = FixedProgram{};
        m_fixedTried = false;
        m_vao = m_streamVertices = m_streamIndices = 0;
        std::fill(std::begin(m_samplers), std::end(m_samplers), 0u);
        --g_liveRenderers;
    }
    m_framesInFlight.clear();
    m_partial.Forget();
    m_ready = false;
    m_presented = false;
    delete m_backBuffer;
    m_backBuffer = nullptr;
    m_current = nullptr;
    m_vertices = nullptr;
    m_indices = nullptr;
    return true;
}

bool cGLRenderer::BeginFrame()
{
    if (!m_ready) {
        return false;
    }
    if (m_clearEnabled) {
        auto* target = dynamic_cast<cGLRenderTarget*>(m_current);
        if (m_partial.Records(target)) {
            m_partial.NoteClear(m_clearColor);
        } else if (target != nullptr) {
            cGLTextureImage::NoteDrawnInto(target->TextureName());
        }
        const bool depth = m_depthBuffer && (target == nullptr || target->HasDepth());
        glClearColor(float((m_clearColor >> 16) & 0xFF) / 255.0f, float((m_clearColor >> 8) & 0xFF) / 255.0f,
                     float(m_clearColor & 0xFF) / 255.0f, float(m_clearColor >> 24) / 255.0f);
        glClearDepth(1.0);
        glClearStencil(0);
        // Clears obey the write masks; D3D's clear does not.
        glDepthMask(GL_TRUE);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glClear(GL_COLOR_BUFFER_BIT | (depth ? GL_DEPTH_BUFFER_BIT : 0));
        glDepthMask(m_depthWrite ? GL_TRUE : GL_FALSE);
        m_fingerprint.Mix(reinterpret_cast<std::uintptr_t>(m_current));
        m_fingerprint.Mix(m_clearColor);
    }
    return glGetError() == GL_NO_ERROR;
}

bool cGLRenderer::EndFrame()
{
    return m_ready;
}

bool cGLRenderer::Present()
{
    if (!m_ready) {
        return false;
    }
    if (DrawWatcher() != nullptr) {
        DrawWatcher()->FrameShowing(*this);
    }
    m_partial.MarkWindowCorner();
    // A GL context is not lost the way a Direct3D 9 device is; the swap
    // shows the back buffer.
    m_surface->SwapBuffers();
    // After the second frame is shown, before a dragon needs it.
    if (m_presented && !m_fixedTried) {
        FixedProgramReady();
    }
    m_presented = true;
    // The swap of an off-screen surface does nothing, not even flush or wait,
    // so nothing kept the game from queueing frame after frame in the driver
    // with every command and buffer they read: the heap grew by hundreds of
    // kilobytes a frame. No more than kFramesInFlight frames stay queued.
    GLsync fence = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    glFlush();
    if (fence != nullptr) {
        m_framesInFlight.push_back(fence);
    }
    while (m_framesInFlight.size() > kFramesInFlight) {
        GLsync oldest = static_cast<GLsync>(m_framesInFlight.front());
        glClientWaitSync(oldest, GL_SYNC_FLUSH_COMMANDS_BIT, kFrameWaitNs);
        glDeleteSync(oldest);
        m_framesInFlight.erase(m_framesInFlight.begin());
    }
    return true;
}

bool cGLRenderer::Resize(std::uint32_t width, std::uint32_t height)
{
    m_width = width;
    m_height = height;
    if (!m_ready) {
        return false;
    }
    // The drawable decides, as at start. A GL context survives a resize with
    // every state it holds: only the back buffer's size changes, and with it
    // its viewport and the row its y-flip counts from.
    int drawableWidth = 0;
    int drawableHeight = 0;
    m_surface->GetDrawableSize(drawableWidth, drawableHeight);
    // A new back buffer: whether it keeps its pixels is found out again.
    m_partial.ForgetWindowKept();
    if (drawableWidth > 0 && drawableHeight > 0) {
        m_width = std::uint32_t(drawableWidth);
        m_height = std::uint32_t(drawableHeight);
    }
    if (m_current == nullptr || m_current == m_backBuffer) {
        // Binding it again sets the viewport over the new size.
        return m_backBuffer != nullptr ? m_backBuffer->Bind() : RecreateBackBufferTarget();
    }
    // Another target is current: the back buffer takes its new viewport when
    // it is bound again.
    return true;
}

void cGLRenderer::SetCurrentVertexBuffer(cVertexBuffer* buffer)
{
    m_vertices = buffer;
}

bool cGLRenderer::OnVertexBufferReleased(cVertexBuffer* buffer)
{
    // A buffer that is gone is never drawn from (the game binds fresh buffers
    // before each draw, so nothing else changes).
    if (m_vertices == buffer) {
        m_vertices = nullptr;
    }
    m_boundFormat = 0xFFFFFFFFu;
    m_boundVertexBuffer = 0;
    return true;
}

bool cGLRenderer::OnIndexBufferReleased(cIndexBuffer* buffer)
{
    if (m_indices == buffer) {
        m_indices = nullptr;
    }
    return true;
}

bool cGLRenderer::OnTextureReleased(cTexture*)
{
    return true;
}

void cGLRenderer::NoteTextureBound(std::uint32_t stage, std::uint32_t name, std::uint32_t width, std::uint32_t height)
{
    if (stage < std::uint32_t(kStages)) {
        m_boundTextures[stage] = name;
        m_boundSizes[stage][0] = width;
        m_boundSizes[stage][1] = height;
    }
}

bool cGLRenderer::SamplesTexelCentres(std::uint32_t indexCount, std::uint32_t indexSize) const
{
    // Boxes only: a few corners of plain positions with one set of texture
    // coordinates, read from the copies the buffers keep.
    const std::uint32_t format = m_vertices->GetFormat();
    const std::uint32_t width = m_boundSizes[0][0];
    const std::uint32_t height = m_boundSizes[0][1];
    if (indexCount > 6 || (format & 0x400E) != kFvfXyz || (format & 0xF00) == 0 || ((format >> 16) & 3) != 0 ||
        width == 0 || height == 0 || m_boundTextures[0] == 0) {
        return false;
    }
    const BoundBytes bound = BoundBufferBytes();
    const std::uint8_t* vertices = bound.vertices;
    const std::size_t vertexBytes = bound.vertexBytes;
    const std::uint8_t* indices = bound.indices;
    if (!bound.Holds(indexCount, indexSize)) {
        return false;
    }
    cMatrix4 transform;
    if (!DrawTransform(transform)) {
        return false;
    }
    const std::uint32_t stride = m_vertices->GetStride();
    std::uint32_t texOffset = 12;
    texOffset += (format & kFvfNormal) ? 12 : 0;
    texOffset += (format & kFvfPointSize) ? 4 : 0;
    texOffset += (format & kFvfDiffuse) ? 4 : 0;
    texOffset += (format & kFvfSpecular) ? 4 : 0;
    if (texOffset + 8 > stride) {
        return false;
    }
    // Texel = sign * pixel + offset along each axis, the same for every
    // corner, with whole offsets and no perspective: every pixel centre then
    // lands on a texel centre.
    constexpr float kEps = 1.0f / 512.0f;
    const float* m = transform.Data();
    float firstW = 0.0f;
    float offsets[2][2] = {}; // axis, sign (+1, -1)
    bool fits[2][2] = {{true, true}, {true, true}};
    for (std::uint32_t i = 0; i < indexCount; ++i) {
        const std::uint32_t index = IndexAt(indices, indexSize, i);
        if ((std::size_t(index) + 1) * stride > vertexBytes) {
            return false;
        }
        float p[3];
        float uv[2];
        std::memcpy(p, vertices + std::size_t(index) * stride, sizeof(p));
        std::memcpy(uv, vertices + std::size_t(index) * stride + texOffset, sizeof(uv));
        float clip[4];
        for (int j = 0; j < 4; ++j) {
            clip[j] = p[0] * m[j] + p[1] * m[4 + j] + p[2] * m[8 + j] + m[12 + j];
        }
        if (i == 0) {
            firstW = clip[3];
        }
        if (clip[3] <= 0.0f || std::fabs(clip[3] - firstW) > 1e-6f * std::fabs(firstW)) {
            return false;
        }
        const float pixel[2] = {float(m_viewport.x) + (clip[0] / clip[3] + 1.0f) * 0.5f * float(m_viewport.width),
                                float(m_viewport.y) + (1.0f - clip[1] / clip[3]) * 0.5f * float(m_viewport.height)};
        const float texel[2] = {uv[0] * float(width), uv[1] * float(height)};
        for (int axis = 0; axis < 2; ++axis) {
            for (int sign = 0; sign < 2; ++sign) {
                const float offset = texel[axis] - (sign == 0 ? pixel[axis] : -pixel[axis]);
                if (i == 0) {
                    offsets[axis][sign] = offset;
                    fits[axis][sign] = std::fabs(offset - std::round(offset)) < kEps;
                } else if (std::fabs(offset - offsets[axis][sign]) > kEps) {
                    fits[axis][sign] = false;
                }
            }
        }
    }
    return (fits[0][0] || fits[0][1]) && (fits[1][0] || fits[1][1]);
}

void cGLRenderer::SetStage0Point(bool on)
{
    if (on == m_stage0Point || m_samplers[0] == 0) {
        return;
    }
    m_stage0Point = on;
    glSamplerParameteri(m_samplers[0], GL_TEXTURE_MIN_FILTER, on ? GL_NEAREST : FilterMode(m_filters[0][1]));
    glSamplerParameteri(m_samplers[0], GL_TEXTURE_MAG_FILTER, on ? GL_NEAREST : FilterMode(m_filters[0][0]));
}

std::uintptr_t cGLRenderer::Stream(std::uint32_t target, std::uint32_t buffer, std::size_t& head, const void* data,
                                   std::size_t size)
{
    glBindBuffer(target, buffer);
    if (size > kStreamCapacity) {
        glBufferData(target, GLsizeiptr(size), data, GL_STREAM_DRAW);
        head = kStreamCapacity; // the next write starts a fresh buffer
        return 0;
    }
    if (head + size > kStreamCapacity) {
        // A fresh store; draws still reading the old one keep it.
        glBufferData(target, GLsizeiptr(kStreamCapacity), nullptr, GL_STREAM_DRAW);
        head = 0;
    }
    const std::uintptr_t offset = head;
    void* to = glMapBufferRange(target, GLintptr(offset), GLsizeiptr(size),
                                GL_MAP_WRITE_BIT | GL_MAP_UNSYNCHRONIZED_BIT | GL_MAP_INVALIDATE_RANGE_BIT);
    if (to != nullptr) {
        std::memcpy(to, data, size);
        glUnmapBuffer(target);
    }
    head += size;
    return offset;
}

void cGLRenderer::SetUpVertexInput(std::uint32_t stride, std::uint32_t format, std::uintptr_t base)
{
    std::uintptr_t offset = base;
    auto attribute = [&](GLuint location, GLint size, GLenum type, GLboolean normalized) {
        glEnableVertexAttribArray(location);
        glVertexAttribPointer(location, size, type, normalized, GLsizei(stride), reinterpret_cast<void*>(offset));
    };
    const std::uint32_t position = format & 0x400E;
    if (position == 0x004 || position == 0x4002) {
        attribute(kAttribPosition, 4, GL_FLOAT, GL_FALSE);
        offset += 16;
    } else if (position != 0) {
        attribute(kAttribPosition, 3, GL_FLOAT, GL_FALSE);
        offset += VertexFormatSize(position); // blend weights follow the position
    } else {
        glDisableVertexAttribArray(kAttribPosition);
    }
    if (format & kFvfNormal) {
        attribute(kAttribNormal, 3, GL_FLOAT, GL_FALSE);
        offset += 12;
    } else {
        glDisableVertexAttribArray(kAttribNormal);
    }
    if (format & kFvfPointSize) {
        offset += 4;
    }
    if (format & kFvfDiffuse) {
        // D3D colours are 0xAARRGGBB: bytes blue, green, red, alpha.
        attribute(kAttribColor, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE);
        offset += 4;
    } else {
        glDisableVertexAttribArray(kAttribColor);
        glVertexAttrib4f(kAttribColor, 1.0f, 1.0f, 1.0f, 1.0f);
    }
    if (format & kFvfSpecular) {
        offset += 4;
    }
    const std::uint32_t sets = std::min<std::uint32_t>((format & 0xF00) >> 8, 8);
    for (std::uint32_t set = 0; set < sets; ++set) {
        static constexpr GLint kSizes[4] = {2, 3, 4, 1};
        const GLint size = kSizes[(format >> (16 + 2 * set)) & 3];
        if (set == 0) {
            attribute(kAttribTexCoord0, size, GL_FLOAT, GL_FALSE);
        } else if (set == 1) {
            attribute(kAttribTexCoord1, size, GL_FLOAT, GL_FALSE);
        }
        offset += std::uintptr_t(size) * 4;
    }
    if (sets < 1) {
        glDisableVertexAttribArray(kAttribTexCoord0);
        glVertexAttrib4f(kAttribTexCoord0, 0.0f, 0.0f, 0.0f, 1.0f);
    }
    if (sets < 2) {
        glDisableVertexAttribArray(kAttribTexCoord1);
    }
}

bool cGLRenderer::SetFixedUniforms(std::uint32_t format)
{
    if (!FixedProgramReady()) {
        return false;
    }
    glUseProgram(m_fixed.program);
    glUniformMatrix4fv(m_fixed.world, 1, GL_TRUE, m_world.Data());
    glUniformMatrix4fv(m_fixed.view, 1, GL_TRUE, m_view.Data());
    glUniformMatrix4fv(m_fixed.projection, 1, GL_TRUE, m_projection.Data());
    glUniform1i(m_fixed.pretransformed, (format & 0x400E) == 0x004);
    glUniform4f(m_fixed.viewport, float(m_viewport.x), float(m_viewport.y), float(std::max(m_viewport.width, 1u)),
                float(std::max(m_viewport.height, 1u)));
    glUniform1f(m_fixed.flipY, m_flipY ? -1.0f : 1.0f);
    const bool textured = m_boundTextures[0] != 0 && (format & 0xF00) != 0;
    glUniform1i(m_fixed.hasTexture, textured);
    glUniform1i(m_fixed.colorOp, GLint(m_colorOp));
    glUniform1i(m_fixed.alphaOp, GLint(m_alphaOp));
    glUniform1i(m_fixed.hasColor, (format & kFvfDiffuse) != 0);
    glUniform1i(m_fixed.hasNormal, (format & kFvfNormal) != 0);
    glUniform1i(m_fixed.lighting, m_lighting && (format & 0x400E) != 0x004);
    if (m_lighting) {
        SetArgb(m_fixed.ambient, m_ambient);
        SetColor(m_fixed.materialDiffuse, m_material.diffuse);
        SetColor(m_fixed.materialAmbient, m_material.ambient);
        SetColor(m_fixed.materialEmissive, m_material.emissive);
        glUniform1i(m_fixed.light0, m_light0);
        const cLight& light = m_lights[0];
        if (light.type == 2) {
            glUniform3f(m_fixed.lightDirection, light.direction[0], light.direction[1], light.direction[2]);
        } else {
            // Point and spot lights shine from their position towards the origin.
            glUniform3f(m_fixed.lightDirection, -light.position[0], -light.position[1], -light.position[2]);
        }
        SetColor(m_fixed.lightDiffuse, light.diffuse);
        SetColor(m_fixed.lightAmbient, light.ambient);
    }
    return true;
}

void cGLRenderer::DrawIndexed(int kind, std::uint32_t vertexCount, std::uint32_t primitiveCount)
{
    bool valid = false;
    const GLenum mode = PrimitiveMode(kind, &valid);
    if (!m_ready || !valid || m_vertices == nullptr || m_indices == nullptr || primitiveCount == 0) {
        return;
    }
    (void)vertexCount;
    glBindVertexArray(m_vao);
    const std::uint32_t stride = m_vertices->GetStride();
    const std::uint32_t format = m_vertices->GetFormat();
    const std::uint32_t indexSize = m_indices->GetIndexFormat() == kIndex32 ? 4 : 2;
    const std::uint32_t count = IndexCount(kind, primitiveCount);
    if (std::size_t(count) > m_indices->GetCount() || stride == 0) {
        return; // past the end of the index buffer
    }

    // Counted draws read their arrays for the hash only; held-back ones are
    // copied and drawn at the frame's end.
    const bool recording = m_partial.Records(m_current);
    const bool counted = (m_countOnly != nullptr && m_current == m_countOnly) || (recording && m_partial.Deferring());
    GLint baseVertex = 0;
    GLuint vertexName = 0;
    if (m_vertices->IsSystemMemory() && counted) {
        vertexName = m_streamVertices;
    } else if (m_vertices->IsSystemMemory()) {
        // Arrays in memory are copied into a stream buffer with every draw, at
        // a whole number of vertices so that the input layout stays as set.
        auto* memory = static_cast<cMemoryVertexBuffer*>(m_vertices);
        m_streamVertexHead = (m_streamVertexHead + stride - 1) / stride * stride;
        const std::uintptr_t base =
            Stream(GL_ARRAY_BUFFER, m_streamVertices, m_streamVertexHead, memory->Data(), memory->Size());
        baseVertex = GLint(base / stride);
        vertexName = m_streamVertices;
    } else {
        vertexName = static_cast<cGLVertexBuffer*>(m_vertices)->Name();
    }
    if (vertexName != m_boundVertexBuffer || stride != m_boundStride || format != m_boundFormat) {
        glBindBuffer(GL_ARRAY_BUFFER, vertexName);
        SetUpVertexInput(stride, format, 0);
        m_boundVertexBuffer = vertexName;
        m_boundStride = stride;
        m_boundFormat = format;
    }
    std::uintptr_t indexBase = 0;
    if (counted) {
    } else if (m_indices->IsSystemMemory()) {
        auto* memory = static_cast<cMemoryIndexBuffer*>(m_indices);
        m_streamIndexHead = (m_streamIndexHead + 3) & ~std::size_t(3);
        indexBase = Stream(GL_ELEMENT_ARRAY_BUFFER, m_streamIndices, m_streamIndexHead, memory->Data(), memory->Size());
    } else {
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, static_cast<cGLIndexBuffer*>(m_indices)->Name());
    }

    if (m_activeShader != nullptr) {
        m_activeShader->PrepareDraw();
    } else if (!SetFixedUniforms(format)) {
        return; // no program to draw with
    }
    // A box drawn texel for pixel looks the same point sampled; a software
    // rasteriser fills it several times faster.
    const bool linear = FilterMode(m_filters[0][0]) == GL_LINEAR || FilterMode(m_filters[0][1]) == GL_LINEAR;
    SetStage0Point(linear && SamplesTexelCentres(count, indexSize));
    const std::uint64_t hash = MixDraw(kind, count, indexSize);
    if (recording) {
        m_partial.NoteDraw(hash, mode, count, indexSize);
    } else if (auto* target = dynamic_cast<cGLRenderTarget*>(m_current); target != nullptr && !counted) {
        // What samples this target's texture shows something new.
        cGLTextureImage::NoteDrawnInto(target->TextureName());
    }
    if (counted) {
        return;
    }
    if (m_depthTest) {
        GiveTargetDepth();
    }
    glDrawElementsBaseVertex(mode, GLsizei(count), indexSize == 4 ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT,
                             reinterpret_cast<const void*>(indexBase), baseVertex);
}

std::uint64_t cGLRenderer::MixDraw(int kind, std::uint32_t count, std::uint32_t indexSize)
{
    cGLFingerprint print;
    print.Mix(reinterpret_cast<std::uintptr_t>(m_current));
    print.Mix(std::uint64_t(kind) << 32 | count);
    print.Mix(std::uint64_t(indexSize) << 32 | m_vertices->GetFormat());
    print.Mix(m_vertices->GetStride());
    if (m_vertices->IsSystemMemory()) {
        auto* memory = static_cast<cMemoryVertexBuffer*>(m_vertices);
        print.MixBytes(memory->Data(), memory->Size());
    } else {
        print.Mix(static_cast<cGLVertexBuffer*>(m_vertices)->ContentHash());
    }
    if (m_indices->IsSystemMemory()) {
        auto* memory = static_cast<cMemoryIndexBuffer*>(m_indices);
        print.MixBytes(memory->Data(), std::min<std::size_t>(memory->Size(), std::size_t(count) * indexSize));
    } else {
        print.Mix(static_cast<cGLIndexBuffer*>(m_indices)->ContentHash());
    }
    if (m_activeShader != nullptr) {
        m_activeShader->MixInto(print);
    } else {
        print.MixFloats(m_world.Data(), 16);
        print.MixFloats(m_view.Data(), 16);
        print.MixFloats(m_projection.Data(), 16);
        print.Mix(std::uint64_t(m_colorOp) << 32 | m_alphaOp);
        print.Mix(std::uint64_t(m_lighting) | std::uint64_t(m_light0) << 1 | std::uint64_t(m_ambient) << 8);
        if (m_lighting) {
            for (const ColorValue* color : {&m_material.diffuse, &m_material.ambient, &m_material.emissive,
                                            &m_lights[0].diffuse, &m_lights[0].ambient}) {
                print.MixFloats(&color->r, 4);
            }
            print.Mix(std::uint64_t(m_lights[0].type));
            print.MixFloats(m_lights[0].position, 3);
            print.MixFloats(m_lights[0].direction, 3);
        }
    }
    print.Mix(std::uint64_t(m_viewport.x) << 32 | m_viewport.y);
    print.Mix(std::uint64_t(m_viewport.width) << 32 | m_viewport.height);
    print.Mix(std::uint64_t(m_flipY) | std::uint64_t(m_alphaBlend) << 1 | std::uint64_t(m_separateAlpha) << 2 |
              std::uint64_t(m_depthTest) << 3 | std::uint64_t(m_depthWrite) << 4 | std::uint64_t(m_stage0Point) << 5);
    print.Mix(std::uint64_t(std::uint32_t(m_src)) << 32 | std::uint32_t(m_dst));
    print.Mix(std::uint64_t(std::uint32_t(m_op)) << 32 | std::uint32_t(m_cullMode));
    for (int factor : m_separate) {
        print.Mix(std::uint32_t(factor));
    }
    for (int stage = 0; stage < kStages; ++stage) {
        print.Mix(std::uint64_t(m_boundTextures[stage]) << 32 | std::uint32_t(m_filters[stage][0]) << 16 |
                  std::uint32_t(m_filters[stage][1]));
        if (m_boundTextures[stage] != 0) {
            print.Mix(cGLTextureImage::Stamp(m_boundTextures[stage]));
        }
    }
    m_fingerprint.Mix(print.Value());
    m_lastDrawPrint = print.Value();
    ++m_drawsMixed;
    m_countedSinceTake = m_countedSinceTake || (m_countOnly != nullptr && m_current == m_countOnly);
    return print.Value();
}

bool cGLRenderer::SetCountDrawsOnly(bool on)
{
    m_countOnly = on ? m_current : nullptr;
    return m_ready && (!on || m_current != nullptr);
}

cGLRenderer::DrawnAside::DrawnAside(cGLRenderer& renderer)
    : m_renderer(renderer), m_fingerprint(renderer.m_fingerprint), m_textureChanges(cGLTextureImage::Changes()),
      m_lastDrawPrint(renderer.m_lastDrawPrint), m_drawsMixed(renderer.m_drawsMixed),
      m_countedSinceTake(renderer.m_countedSinceTake)
{
}

cGLRenderer::DrawnAside::~DrawnAside()
{
    m_renderer.m_fingerprint = m_fingerprint;
    // Texels written meanwhile were the reading's own.
    m_renderer.m_textureChanges += cGLTextureImage::Changes() - m_textureChanges;
    m_renderer.m_lastDrawPrint = m_lastDrawPrint;
    m_renderer.m_drawsMixed = m_drawsMixed;
    m_renderer.m_countedSinceTake = m_countedSinceTake;
}

std::uint64_t cGLRenderer::TakeFrameFingerprint()
{
    // Texels written since the last call change what the same draws show.
    const std::uint64_t changes = cGLTextureImage::Changes();
    m_fingerprint.Mix(changes - m_textureChanges);
    m_textureChanges = changes;
    const std::uint64_t value = m_fingerprint.Value();
    m_fingerprint.Reset();
    std::rotate(m_taken.rbegin(), m_taken.rbegin() + 1, m_taken.rend());
    m_taken.front() = {m_current, value, ++m_takes, m_countedSinceTake};
    m_countedSinceTake = false;
    return value;
}

cGLRenderer::TakenPrint cGLRenderer::LastTakenFor(const cRenderTarget* target) const
{
    for (const TakenPrint& taken : m_taken) {
        if (taken.take != 0 && taken.target == target) {
            return taken;
        }
    }
    return {};
}

bool cGLRenderer::GetWorldMatrix(cMatrix4* out)
{
    if (out == nullptr) {
        return false;
    }
    *out = m_world;
    return true;
}

bool cGLRenderer::SetMaterial(const MaterialDesc* material)
{
    if (material == nullptr) {
        return false;
    }
    m_material = *material;
    return true;
}

bool cGLRenderer::GetMaterial(MaterialDesc* out)
{
    if (out == nullptr) {
        return false;
    }
    *out = m_material;
    return true;
}

bool cGLRenderer::SetLight(std::uint32_t index, const cLight& light)
{
    // A type with no meaning is refused rather than guessed.
    if (index >= std::uint32_t(kStages) || light.type < 0 || light.type > 2) {
        return false;
    }
    m_lights[index] = light;
    return true;
}

bool cGLRenderer::SetLighting(bool on)
{
    m_lighting = on;
    return true;
}

bool cGLRenderer::EnableLight0(std::uint32_t, bool on)
{
    m_light0 = on;
    return true;
}

bool cGLRenderer::SetAmbient(int r, int g, int b, int a)
{
    m_ambient = PackArgb(r, g, b, a);
    return true;
}

bool cGLRenderer::SetSpecular(bool on)
{
    m_specular = on;
    return true;
}

void cGLRenderer::ApplyViewport()
{
    GLint y = GLint(m_viewport.y);
    if (!m_flipY) {
        // The window's rows count from the bottom.
        y = GLint(m_height) - GLint(m_viewport.y) - GLint(m_viewport.height);
    }
    glViewport(GLint(m_viewport.x), y, GLsizei(m_viewport.width), GLsizei(m_viewport.height));
    glDepthRange(m_viewport.minZ, m_viewport.maxZ);
}

bool cGLRenderer::SetViewport(std::uint32_t x, std::uint32_t y, std::uint32_t width, std::uint32_t height, float minZ,
                              float maxZ)
{
    m_viewport = ViewportDesc{x, y, width, height, minZ, maxZ};
    if (m_ready) {
        ApplyViewport();
    }
    return true;
}

bool cGLRenderer::GetViewport(ViewportDesc* out)
{
    return ReadWhenReady(m_viewport, out);
}

bool cGLRenderer::SetViewMatrix(const cMatrix4& matrix)
{
    return WriteWhenReady(m_view, matrix);
}

bool cGLRenderer::LookAt(const cVector3& eye, const cVector3& at, const cVector3& up)
{
    m_view = MatrixLookAtLH(eye, at, up);
    return true;
}

bool cGLRenderer::GetViewMatrix(cMatrix4* out)
{
    return ReadWhenReady(m_view, out);
}

bool cGLRenderer::SetProjectionMatrix(const cMatrix4& matrix)
{
    return WriteWhenReady(m_projection, matrix);
}

bool cGLRenderer::Perspective(float fovY, float aspect, float zNear, float zFar)
{
    return WriteWhenReady(m_projection, MatrixPerspectiveFovLH(fovY, aspect, zNear, zFar));
}

bool cGLRenderer::GetProjectionMatrix(cMatrix4* out)
{
    return ReadWhenReady(m_projection, out);
}

namespace {

// A buffer of the kind asked for: a plain array in system memory, or a GL
// buffer once the device is up.
template <typename Memory, typename Gl, typename Buffer, typename... Shape>
bool GlRendererNewBuffer(cGLRenderer* renderer, bool ready, Buffer** out, int memory, Shape... shape)
{
    if (out == nullptr) {
        return false;
    }
    if (memory == kBufferSystem) {
        *out = new Memory(renderer, shape...);
        return true;
    }
    if (memory != kBufferDevice || !ready) {
        return false;
    }
    auto buffer = std::make_unique<Gl>(renderer, shape...);
    if (!buffer->Valid()) {
        return false;
    }
    *out = buffer.release();
    return true;
}

} // namespace

bool cGLRenderer::CreateVertexBuffer(cVertexBuffer** out, std::uint32_t stride, std::uint32_t count,
                                     std::uint32_t format, int memory)
{
    return GlRendererNewBuffer<cMemoryVertexBuffer, cGLVertexBuffer>(this, m_ready, out, memory, stride, count, format);
}

bool cGLRenderer::CreateIndexBuffer(cIndexBuffer** out, std::uint32_t size, std::uint32_t count, int format, int memory)
{
    return GlRendererNewBuffer<cMemoryIndexBuffer, cGLIndexBuffer>(this, m_ready, out, memory, size, count, format);
}

bool cGLRenderer::CreateTexture(cTexture** out)
{
    if (out == nullptr) {
        return false;
    }
    *out = new cGLTexture(this);
    return true;
}

bool cGLRenderer::SetTextureStageState(std::uint32_t stage, std::uint32_t state, std::uint32_t value)
{
    const bool known = (state >= 1 && state <= 11) || state == 22 || state == 23 || state == 24 || state == 26 ||
                       state == 27 || state == 28 || state == 32 || state == 0x7FFFFFFF;
    if (!known) {
        return false;
    }
    SetAlphaBlend(true);
    // Stage 0's colour and alpha operations are what the fixed program follows:
    // 2 first argument (the texture), 3 second (the diffuse), 4 modulate.
    if (stage == 0 && (state == 1 || state == 4) && value >= 2 && value <= 4) {
        (state == 1 ? m_colorOp : m_alphaOp) = value;
    }
    return true;
}

bool cGLRenderer::CreateShader(const int kinds[3], cShader** out)
{
    if (kinds == nullptr || kinds[0] != kShaderStageEffect) {
        return false;
    }
    if (out != nullptr) {
        *out = new cGLShader(this);
    }
    return true;
}

void cGLRenderer::ApplyBlend()
{
    GLenum src = 0;
    GLenum dst = 0;
    FactorPair(m_src, m_dst, &src, &dst);
    if (src == 0 || dst == 0) {
        return; // an index that names no factor changes nothing
    }
    if (m_separateAlpha) {
        GLenum srcAlpha = 0;
        GLenum dstAlpha = 0;
        FactorPair(m_separate[2], m_separate[3], &srcAlpha, &dstAlpha);
        if (srcAlpha == 0 || dstAlpha == 0) {
            srcAlpha = src;
            dstAlpha = dst;
        }
        glBlendFuncSeparate(src, dst, srcAlpha, dstAlpha);
        glBlendEquationSeparate(BlendEquation(m_op), GL_FUNC_ADD);
        m_glBlend[2] = srcAlpha;
        m_glBlend[3] = dstAlpha;
        m_glEquation[1] = GL_FUNC_ADD;
    } else {
        glBlendFunc(src, dst);
        glBlendEquation(BlendEquation(m_op));
        m_glBlend[2] = src;
        m_glBlend[3] = dst;
        m_glEquation[1] = BlendEquation(m_op);
    }
    m_glBlend[0] = src;
    m_glBlend[1] = dst;
    m_glEquation[0] = BlendEquation(m_op);
}

bool cGLRenderer::SetSeparateAlphaBlend(bool on, int src, int dst, int srcAlpha, int dstAlpha)
{
    m_separateAlpha = on;
    m_separate[0] = src;
    m_separate[1] = dst;
    m_separate[2] = srcAlpha;
    m_separate[3] = dstAlpha;
    // The colour factors are set too; the cached indices stay as they were.
    GLenum glSrc = 0;
    GLenum glDst = 0;
    FactorPair(src, dst, &glSrc, &glDst);
    const int keptSrc = m_src;
    const int keptDst = m_dst;
    if (glSrc != 0 && glDst != 0) {
        m_src = src;
        m_dst = dst;
    }
    if (m_ready) {
        ApplyBlend();
    }
    m_src = keptSrc;
    m_dst = keptDst;
    return true;
}

bool cGLRenderer::GetSeparateAlphaBlend(bool* on, int* src, int* dst, int* srcAlpha, int* dstAlpha)
{
    auto known = [](int index) { return index >= 1 && index <= 13 ? index : -1; };
    if (on != nullptr) {
        *on = m_separateAlpha;
    }
    int* outs[4] = {src, dst, srcAlpha, dstAlpha};
    for (int i = 0; i < 4; ++i) {
        if (outs[i] != nullptr) {
            *outs[i] = known(m_separate[i]);
        }
    }
    return true;
}

void cGLRenderer::SetAlphaBlend(bool on)
{
    m_alphaBlend = on;
    if (on) {
        glEnable(GL_BLEND);
    } else {
        glDisable(GL_BLEND);
    }
}

void cGLRenderer::SetBlendFactors(int src, int dst)
{
    if (src == m_src && dst == m_dst) {
        return;
    }
    m_src = src;
    m_dst = dst;
    ApplyBlend();
}

void cGLRenderer::GetBlendFactors(int* src, int* dst)
{
    if (src != nullptr) {
        *src = m_src;
    }
    if (dst != nullptr) {
        *dst = m_dst;
    }
}

void cGLRenderer::SetBlendOp(int op)
{
    if (op == m_op) {
        return;
    }
    m_op = op;
    ApplyBlend();
}

void cGLRenderer::GetBlendOp(int* op)
{
    if (op != nullptr) {
        *op = m_op;
    }
}

void cGLRenderer::ApplyCull()
{
    if (m_cullMode != kCullClockwise && m_cullMode != kCullCounterClockwise) {
        glDisable(GL_CULL_FACE);
        return;
    }
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // The mode names the winding that is dropped, as seen on screen; drawing
    // into a texture target is mirrored vertically, which mirrors the winding.
    const bool dropCounterClockwise = (m_cullMode == kCullCounterClockwise) != m_flipY;
    glFrontFace(dropCounterClockwise ? GL_CW : GL_CCW);
}

bool cGLRenderer::SetCullMode(int mode)
{
    m_cullMode = (mode >= kCullNone && mode <= kCullCounterClockwise) ? mode : 0;
    ApplyCull();
    return true;
}

int cGLRenderer::GetCullMode()
{
    return m_cullMode == kCullClockwise || m_cullMode == kCullCounterClockwise ? m_cullMode : kCullNone;
}

bool cGLRenderer::SetDepthTest(bool on)
{
    m_depthTest = on;
    if (on) {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
    } else {
        glDisable(GL_DEPTH_TEST);
    }
    return true;
}

void cGLRenderer::GiveTargetDepth()
{
    if (auto* target = dynamic_cast<cGLRenderTarget*>(m_current); target != nullptr && !target->IsBackBuffer()) {
        target->GiveDepth();
    }
}

bool cGLRenderer::SetDepthWrite(bool on)
{
    m_depthWrite = on;
    glDepthMask(on ? GL_TRUE : GL_FALSE);
    return true;
}

bool cGLRenderer::SetCurrentRenderTarget(cRenderTarget* target)
{
    if (target == nullptr) {
        return false;
    }
    if (!m_partial.Records(target)) {
        m_partial.Flush();
    }
    m_current = target;
    if (auto* gl = dynamic_cast<cGLRenderTarget*>(target)) {
        glBindFramebuffer(GL_FRAMEBUFFER, gl->Framebuffer());
        m_flipY = !gl->IsBackBuffer();
        // A new target starts with a viewport over all of it.
        std::uint32_t width = 0;
        std::uint32_t height = 0;
        gl->GetSize(&width, &height);
        m_viewport = ViewportDesc{0, 0, width, height, 0.0f, 1.0f};
        if (m_ready) {
            ApplyViewport();
            ApplyCull();
        }
    }
    return true;
}

bool cGLRenderer::GetCurrentRenderTarget(cRenderTarget** out)
{
    if (out == nullptr) {
        return false;
    }
    *out = m_current;
    return true;
}

bool cGLRenderer::ReleaseBackBufferTarget()
{
    if (m_current == m_backBuffer) {
        m_current = nullptr;
    }
    delete m_backBuffer;
    m_backBuffer = nullptr;
    return true;
}

bool cGLRenderer::RecreateBackBufferTarget()
{
    ReleaseBackBufferTarget();
    if (!m_ready) {
        return false;
    }
    m_backBuffer = new cGLRenderTarget(this);
    return m_backBuffer->Bind();
}

bool cGLRenderer::SetSamplerFilter(std::uint32_t stage, bool minify, int filter)
{
    if (stage >= std::uint32_t(kStages)) {
        return false;
    }
    if (stage == 0) {
        SetStage0Point(false);
    }
    const int value = FilterValue(filter);
    m_filters[stage][minify ? 1 : 0] = value;
    const GLint mode = FilterMode(value);
    if (m_samplers[stage] != 0) {
        glSamplerParameteri(m_samplers[stage], minify ? GL_TEXTURE_MIN_FILTER : GL_TEXTURE_MAG_FILTER, mode);
    }
    return true;
}

bool cGLRenderer::GetSamplerFilter(std::uint32_t stage, bool minify, int* out)
{
    if (stage >= std::uint32_t(kStages) || out == nullptr) {
        return false;
    }
    *out = m_filters[stage][minify ? 1 : 0];
    return true;
}

bool cGLRenderer::ReadTargetPixels(cGLRenderTarget* target, std::uint32_t x, std::uint32_t y, std::uint32_t width,
                                   std::uint32_t height, std::vector<std::uint32_t>& out)
{
    std::uint32_t targetWidth = 0;
    std::uint32_t targetHeight = 0;
    if (target == nullptr || !target->GetSize(&targetWidth, &targetHeight) || x + width > targetWidth ||
        y + height > targetHeight) {
        return false;
    }
    FlushRecordedDraws();
    // Every pixel is read over: a buffer read into before keeps its memory.
    out.resize(std::size_t(width) * height);
    GLint previous = 0;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, target->Framebuffer());
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    const bool window = target->IsBackBuffer();
    const GLint glY = window ? GLint(targetHeight - y - height) : GLint(y);
    glReadPixels(GLint(x), glY, GLsizei(width), GLsizei(height), GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, out.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, GLuint(previous));
    if (window) {
        // The window's rows come bottom first.
        for (std::uint32_t row = 0; row < height / 2; ++row) {
            std::swap_ranges(out.begin() + std::ptrdiff_t(row) * width, out.begin() + std::ptrdiff_t(row + 1) * width,
                             out.begin() + std::ptrdiff_t(height - 1 - row) * width);
        }
    }
    return glGetError() == GL_NO_ERROR;
}

cGLRenderer::BoundBytes cGLRenderer::BoundBufferBytes() const
{
    BoundBytes out;
    if (m_vertices->IsSystemMemory()) {
        auto* memory = static_cast<cMemoryVertexBuffer*>(m_vertices);
        out.vertices = memory->Data();
        out.vertexBytes = memory->Size();
    } else if (const auto* bytes = static_cast<cGLVertexBuffer*>(m_vertices)->Bytes()) {
        out.vertices = bytes->data();
        out.vertexBytes = bytes->size();
    }
    if (m_indices->IsSystemMemory()) {
        auto* memory = static_cast<cMemoryIndexBuffer*>(m_indices);
        out.indices = memory->Data();
        out.indexBytes = memory->Size();
    } else if (const auto* bytes = static_cast<cGLIndexBuffer*>(m_indices)->Bytes()) {
        out.indices = bytes->data();
        out.indexBytes = bytes->size();
    }
    return out;
}

bool cGLRenderer::DrawTransform(cMatrix4& out) const
{
    if (m_activeShader != nullptr) {
        return m_activeShader->WorldViewProjection(&out);
    }
    out = m_world * m_view * m_projection;
    return true;
}

bool cGLRenderer::CopyTargetTo(cRenderTarget* source, std::uint32_t x, std::uint32_t y)
{
    auto* from = dynamic_cast<cGLRenderTarget*>(source);
    auto* to = dynamic_cast<cGLRenderTarget*>(m_current);
    std::uint32_t width = 0, height = 0, toWidth = 0, toHeight = 0;
    if (!m_ready || from == nullptr || to == nullptr || from == to || !from->GetSize(&width, &height) ||
        !to->GetSize(&toWidth, &toHeight)) {
        return false;
    }
    FlushRecordedDraws();
    // Texture targets keep their top row at GL row 0, the window at its top.
    const auto rows = [](cGLRenderTarget* target, std::uint32_t total, std::uint32_t top, std::uint32_t count,
                         GLint* y0, GLint* y1) {
        if (target->IsBackBuffer()) {
            *y0 = GLint(total) - GLint(top);
            *y1 = GLint(total) - GLint(top + count);
        } else {
            *y0 = GLint(top);
            *y1 = GLint(top + count);
        }
    };
    GLint srcY0 = 0, srcY1 = 0, dstY0 = 0, dstY1 = 0;
    rows(from, height, 0, height, &srcY0, &srcY1);
    rows(to, toHeight, y, height, &dstY0, &dstY1);
    GLint read = 0;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &read);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, from->Framebuffer());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, to->Framebuffer());
    glBlitFramebuffer(0, srcY0, GLint(width), srcY1, GLint(x), dstY0, GLint(x + width), dstY1, GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, GLuint(read));
    if (!to->IsBackBuffer()) {
        cGLTextureImage::NoteDrawnInto(to->TextureName());
    }
    return glGetError() == GL_NO_ERROR;
}

void cGLRenderer::EndWindowPass()
{
    glDisable(GL_SCISSOR_TEST);
}

} // namespace Lumra
