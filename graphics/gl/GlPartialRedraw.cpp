// Partial frames: the draws into one target are held back, compared with the
// frame before and drawn again only over the rectangles where they differ.
// Outside those rectangles every pixel is covered by the same draws in the
// same order as before, so what the target kept is what they would draw.
#include "graphics/MemoryBuffers.h"
#include "graphics/VertexLayout.h"
#include "graphics/gl/GlObjects.h"
#include "graphics/gl/GlRenderer.h"
#include "graphics/gl/GlShader.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Lumra {

namespace {

cGLRenderer* g_partialRenderer = nullptr;

// Draws matched out of order are looked for this many entries ahead.
constexpr std::size_t kPartialLookAhead = 8;
// More rectangles than this cost more in replayed draws than they save.
constexpr std::size_t kPartialMaxRects = 6;
// Rectangles closer than this are drawn as one.
constexpr int kPartialJoinGap = 16;
// Pixels around a draw's corners: rasterising rules, lines and filtering.
constexpr int kPartialMargin = 2;

bool PartialEmpty(const auto& r)
{
    return r.x0 >= r.x1 || r.y0 >= r.y1;
}

bool PartialTouch(const auto& a, const auto& b, int gap)
{
    return a.x0 < b.x1 + gap && b.x0 < a.x1 + gap && a.y0 < b.y1 + gap && b.y0 < a.y1 + gap;
}

template <class Rect> Rect PartialUnion(const Rect& a, const Rect& b)
{
    return Rect{std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

template <class Rect> std::uint64_t PartialArea(const Rect& r)
{
    return PartialEmpty(r) ? 0 : std::uint64_t(r.x1 - r.x0) * std::uint64_t(r.y1 - r.y0);
}

// Joins rectangles that overlap or nearly touch until none do, then the
// pairs that grow least until few are left: the result is disjoint.
template <class Rect> void PartialMerge(std::vector<Rect>& rects)
{
    rects.erase(std::remove_if(rects.begin(), rects.end(), [](const Rect& r) { return PartialEmpty(r); }), rects.end());
    for (bool joined = true; joined;) {
        joined = false;
        for (std::size_t i = 0; i < rects.size() && !joined; ++i) {
            for (std::size_t j = i + 1; j < rects.size(); ++j) {
                if (PartialTouch(rects[i], rects[j], kPartialJoinGap)) {
                    rects[i] = PartialUnion(rects[i], rects[j]);
                    rects.erase(rects.begin() + std::ptrdiff_t(j));
                    joined = true;
                    break;
                }
            }
        }
        if (!joined && rects.size() > kPartialMaxRects) {
            std::size_t bestI = 0;
            std::size_t bestJ = 1;
            std::uint64_t bestGrowth = ~std::uint64_t(0);
            for (std::size_t i = 0; i < rects.size(); ++i) {
                for (std::size_t j = i + 1; j < rects.size(); ++j) {
                    const std::uint64_t growth =
                        PartialArea(PartialUnion(rects[i], rects[j])) - PartialArea(rects[i]) - PartialArea(rects[j]);
                    if (growth < bestGrowth) {
                        bestGrowth = growth;
                        bestI = i;
                        bestJ = j;
                    }
                }
            }
            rects[bestI] = PartialUnion(rects[bestI], rects[bestJ]);
            rects.erase(rects.begin() + std::ptrdiff_t(bestJ));
            joined = true;
        }
    }
}

GLint PartialFilter(int value)
{
    return value == kFilterPoint || value == kFilterNone ? GL_NEAREST : GL_LINEAR;
}

} // namespace

void cGLRenderer::TextureWritten(std::uint32_t name)
{
    cGLRenderer* renderer = g_partialRenderer;
    if (renderer == nullptr || !renderer->m_partial.deferring) {
        return;
    }
    for (std::size_t i = 0; i < renderer->m_partial.pendingCount; ++i) {
        const RecordedDraw& draw = renderer->m_partial.pending[i];
        if (std::find(std::begin(draw.textures), std::end(draw.textures), name) != std::end(draw.textures)) {
            renderer->FlushRecordedDraws();
            return;
        }
    }
}

cGLRenderer::ScreenRect cGLRenderer::TargetRect(cRenderTarget* target) const
{
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    if (target == nullptr || !target->GetSize(&width, &height)) {
        return ScreenRect{0, 0, int(m_width), int(m_height)};
    }
    return ScreenRect{0, 0, int(width), int(height)};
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

cGLRenderer::ScreenRect cGLRenderer::DrawBounds(std::uint32_t count, std::uint32_t indexSize) const
{
    const ScreenRect target = TargetRect(m_current);
    const ScreenRect viewport{int(m_viewport.x), int(m_viewport.y), int(m_viewport.x + m_viewport.width),
                              int(m_viewport.y + m_viewport.height)};
    const ScreenRect whole{std::max(target.x0, viewport.x0), std::max(target.y0, viewport.y0),
                           std::min(target.x1, viewport.x1), std::min(target.y1, viewport.y1)};
    const std::uint32_t format = m_vertices->GetFormat();
    const std::uint32_t position = format & 0x400E;
    const bool pretransformed = position == 0x004;
    if (position == 0) {
        return whole;
    }
    const BoundBytes bound = BoundBufferBytes();
    const std::uint8_t* vertices = bound.vertices;
    const std::size_t vertexBytes = bound.vertexBytes;
    const std::uint8_t* indices = bound.indices;
    if (!bound.Holds(count, indexSize)) {
        return whole;
    }
    cMatrix4 transform;
    if (!DrawTransform(transform)) {
        return whole;
    }
    const std::uint32_t stride = m_vertices->GetStride();
    const float* m = transform.Data();
    float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
    for (std::uint32_t i = 0; i < count; ++i) {
        std::uint32_t index = 0;
        if (indexSize == 4) {
            std::memcpy(&index, indices + std::size_t(i) * 4, 4);
        } else {
            std::uint16_t small = 0;
            std::memcpy(&small, indices + std::size_t(i) * 2, 2);
            index = small;
        }
        if ((std::size_t(index) + 1) * stride > vertexBytes || stride < 12) {
            return whole;
        }
        float p[3];
        std::memcpy(p, vertices + std::size_t(index) * stride, sizeof(p));
        float x = p[0];
        float y = p[1];
        if (!pretransformed) {
            float clip[4];
            for (int j = 0; j < 4; ++j) {
                clip[j] = p[0] * m[j] + p[1] * m[4 + j] + p[2] * m[8 + j] + m[12 + j];
            }
            // Behind the eye the projection wraps: anything may be covered.
            if (!(clip[3] > 1e-6f)) {
                return whole;
            }
            x = float(m_viewport.x) + (clip[0] / clip[3] + 1.0f) * 0.5f * float(m_viewport.width);
            y = float(m_viewport.y) + (1.0f - clip[1] / clip[3]) * 0.5f * float(m_viewport.height);
        }
        if (!std::isfinite(x) || !std::isfinite(y)) {
            return whole;
        }
        minX = std::min(minX, x);
        minY = std::min(minY, y);
        maxX = std::max(maxX, x);
        maxY = std::max(maxY, y);
    }
    if (minX > maxX) {
        return ScreenRect{};
    }
    // Far outside the target only the target counts (and ints stay ints).
    auto clampTo = [](float v, int lo, int hi) { return int(std::clamp(v, float(lo), float(hi))); };
    ScreenRect r{clampTo(std::floor(minX) - kPartialMargin, whole.x0, whole.x1),
                 clampTo(std::floor(minY) - kPartialMargin, whole.y0, whole.y1),
                 clampTo(std::ceil(maxX) + kPartialMargin, whole.x0, whole.x1),
                 clampTo(std::ceil(maxY) + kPartialMargin, whole.y0, whole.y1)};
    return r;
}

void cGLRenderer::Capture(std::uint32_t mode, std::uint32_t count, std::uint32_t indexSize, RecordedDraw& out) const
{
    out.mode = mode;
    out.count = count;
    out.indexSize = indexSize;
    out.stride = m_vertices->GetStride();
    out.format = m_vertices->GetFormat();
    const BoundBytes bound = BoundBufferBytes();
    const std::uint8_t* vertices = bound.vertices;
    const std::size_t vertexBytes = bound.vertexBytes;
    const std::uint8_t* indices = bound.indices;
    // Device buffers keep a copy of what they hold: the copies are drawn, so
    // writing or freeing a buffer later in the frame changes nothing here.
    out.vertices.assign(vertices, vertices + (vertices != nullptr ? vertexBytes : 0));
    const std::size_t used = std::min(bound.indexBytes, std::size_t(count) * indexSize);
    out.indices.assign(indices, indices + (indices != nullptr ? used : 0));
    out.shader = m_activeShader;
    out.program = m_activeShader != nullptr ? m_activeShader->Program() : 0;
    out.flipLocation = m_activeShader != nullptr ? m_activeShader->FlipLocation() : -1;
    if (m_activeShader != nullptr) {
        m_activeShader->CaptureUniforms(out.uniforms);
    } else {
        out.uniforms.clear();
        out.world = m_world;
        out.view = m_view;
        out.projection = m_projection;
        out.material = m_material;
        out.light0 = m_lights[0];
        out.lighting = m_lighting;
        out.light0On = m_light0;
        out.ambient = m_ambient;
        out.colorOp = m_colorOp;
        out.alphaOp = m_alphaOp;
    }
    out.viewport = m_viewport;
    out.alphaBlend = m_alphaBlend;
    std::copy(std::begin(m_glBlend), std::end(m_glBlend), out.blend);
    std::copy(std::begin(m_glEquation), std::end(m_glEquation), out.equation);
    out.cullMode = m_cullMode;
    out.depthTest = m_depthTest;
    out.depthWrite = m_depthWrite;
    for (int stage = 0; stage < kStages; ++stage) {
        out.textures[stage] = m_boundTextures[stage];
        const bool point = stage == 0 && m_stage0Point;
        out.filters[stage][0] = point ? GL_NEAREST : PartialFilter(m_filters[stage][1]);
        out.filters[stage][1] = point ? GL_NEAREST : PartialFilter(m_filters[stage][0]);
    }
}

void cGLRenderer::Replay(const RecordedDraw& draw)
{
    for (int stage = 0; stage < kStages; ++stage) {
        glActiveTexture(GL_TEXTURE0 + GLenum(stage));
        glBindTexture(GL_TEXTURE_2D, draw.textures[stage]);
        m_boundTextures[stage] = draw.textures[stage];
        glSamplerParameteri(m_samplers[stage], GL_TEXTURE_MIN_FILTER, draw.filters[stage][0]);
        glSamplerParameteri(m_samplers[stage], GL_TEXTURE_MAG_FILTER, draw.filters[stage][1]);
    }
    m_viewport = draw.viewport;
    ApplyViewport();
    if (draw.shader != nullptr) {
        glUseProgram(draw.program);
        for (const cGLShader::UniformValue& value : draw.uniforms) {
            cGLShader::UploadUniform(value.location, value.type, value.size, value.value);
        }
        if (draw.flipLocation >= 0) {
            glUniform1f(draw.flipLocation, m_flipY ? -1.0f : 1.0f);
        }
    } else {
        m_world = draw.world;
        m_view = draw.view;
        m_projection = draw.projection;
        m_material = draw.material;
        m_lights[0] = draw.light0;
        m_lighting = draw.lighting;
        m_light0 = draw.light0On;
        m_ambient = draw.ambient;
        m_colorOp = draw.colorOp;
        m_alphaOp = draw.alphaOp;
        SetFixedUniforms(draw.format);
    }
    if (draw.alphaBlend) {
        glEnable(GL_BLEND);
    } else {
        glDisable(GL_BLEND);
    }
    glBlendFuncSeparate(draw.blend[0], draw.blend[1], draw.blend[2], draw.blend[3]);
    glBlendEquationSeparate(draw.equation[0], draw.equation[1]);
    m_cullMode = draw.cullMode;
    ApplyCull();
    if (draw.depthTest) {
        GiveTargetDepth();
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
    } else {
        glDisable(GL_DEPTH_TEST);
    }
    glDepthMask(draw.depthWrite ? GL_TRUE : GL_FALSE);

    m_streamVertexHead = (m_streamVertexHead + draw.stride - 1) / draw.stride * draw.stride;
    const std::uintptr_t base =
        Stream(GL_ARRAY_BUFFER, m_streamVertices, m_streamVertexHead, draw.vertices.data(), draw.vertices.size());
    SetUpVertexInput(draw.stride, draw.format, 0);
    m_streamIndexHead = (m_streamIndexHead + 3) & ~std::size_t(3);
    const std::uintptr_t indexBase =
        Stream(GL_ELEMENT_ARRAY_BUFFER, m_streamIndices, m_streamIndexHead, draw.indices.data(), draw.indices.size());
    glDrawElementsBaseVertex(GLenum(draw.mode), GLsizei(draw.count),
                             draw.indexSize == 4 ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT,
                             reinterpret_cast<const void*>(indexBase), GLint(base / draw.stride));
}

void cGLRenderer::ReplayPending(const std::vector<ScreenRect>* rects)
{
    cGLRenderTarget* target = m_partial.target;
    if (target == nullptr || m_partial.pendingCount == 0) {
        return;
    }
    // The state the game set is put back afterwards.
    GLint framebuffer = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &framebuffer);
    const cMatrix4 world = m_world, view = m_view, projection = m_projection;
    const MaterialDesc material = m_material;
    const cLight light0 = m_lights[0];
    const bool lighting = m_lighting, light0On = m_light0, flipY = m_flipY;
    const std::uint32_t ambient = m_ambient, colorOp = m_colorOp, alphaOp = m_alphaOp;
    const ViewportDesc viewport = m_viewport;
    const int cullMode = m_cullMode;
    std::uint32_t textures[kStages];
    std::copy(std::begin(m_boundTextures), std::end(m_boundTextures), textures);

    glBindVertexArray(m_vao);
    glBindFramebuffer(GL_FRAMEBUFFER, target->Framebuffer());
    m_flipY = !target->IsBackBuffer();
    const ScreenRect whole = TargetRect(target);
    std::size_t replayed = 0;
    if (rects == nullptr) {
        for (std::size_t i = 0; i < m_partial.pendingCount; ++i) {
            Replay(m_partial.pending[i]);
        }
        replayed = m_partial.pendingCount;
    } else {
        glEnable(GL_SCISSOR_TEST);
        for (const ScreenRect& rect : *rects) {
            const GLint y = m_flipY ? rect.y0 : whole.y1 - rect.y1;
            glScissor(rect.x0, y, rect.x1 - rect.x0, rect.y1 - rect.y0);
            for (std::size_t i = 0; i < m_partial.pendingCount; ++i) {
                const RecordedDraw& draw = m_partial.pending[i];
                if (PartialTouch(draw.bounds, rect, 0) && !PartialEmpty(draw.bounds)) {
                    Replay(draw);
                    ++replayed;
                }
            }
        }
        glDisable(GL_SCISSOR_TEST);
    }
    m_partialReport.replayed += replayed;

    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(framebuffer));
    m_world = world;
    m_view = view;
    m_projection = projection;
    m_material = material;
    m_lights[0] = light0;
    m_lighting = lighting;
    m_light0 = light0On;
    m_ambient = ambient;
    m_colorOp = colorOp;
    m_alphaOp = alphaOp;
    m_flipY = flipY;
    m_viewport = viewport;
    ApplyViewport();
    m_cullMode = cullMode;
    ApplyCull();
    SetAlphaBlend(m_alphaBlend);
    glBlendFuncSeparate(m_glBlend[0], m_glBlend[1], m_glBlend[2], m_glBlend[3]);
    glBlendEquationSeparate(m_glEquation[0], m_glEquation[1]);
    SetDepthTest(m_depthTest);
    SetDepthWrite(m_depthWrite);
    for (int stage = 0; stage < kStages; ++stage) {
        glActiveTexture(GL_TEXTURE0 + GLenum(stage));
        glBindTexture(GL_TEXTURE_2D, textures[stage]);
        m_boundTextures[stage] = textures[stage];
        const bool point = stage == 0 && m_stage0Point;
        glSamplerParameteri(m_samplers[stage], GL_TEXTURE_MIN_FILTER,
                            point ? GL_NEAREST : PartialFilter(m_filters[stage][1]));
        glSamplerParameteri(m_samplers[stage], GL_TEXTURE_MAG_FILTER,
                            point ? GL_NEAREST : PartialFilter(m_filters[stage][0]));
    }
    if (m_activeShader != nullptr) {
        m_activeShader->ReloadUniforms();
    }
    // The replays left the stream buffers and their layout bound.
    m_boundVertexBuffer = 0;
    m_boundFormat = 0xFFFFFFFFu;
    m_boundStride = 0;
}

void cGLRenderer::FlushRecordedDraws()
{
    if (m_partial.target == nullptr || !m_partial.deferring) {
        return;
    }
    m_partial.deferring = false;
    m_partial.full = true;
    ReplayPending(nullptr);
    m_partial.pendingCount = 0;
}

void cGLRenderer::ForgetPartialFrames()
{
    // Texture changes must not reach a renderer that is gone.
    if (g_partialRenderer == this) {
        g_partialRenderer = nullptr;
    }
    m_partial = PartialRecord{};
    m_partialRects.clear();
    m_partialEnded = false;
    m_keptProbe = 0;
}

bool cGLRenderer::BeginPartialFrame(bool full)
{
    auto* target = dynamic_cast<cGLRenderTarget*>(m_current);
    if (!m_ready || target == nullptr || (g_partialRenderer != nullptr && g_partialRenderer != this)) {
        return false;
    }
    m_partial.target = target;
    // Anything else that drew into the target since (or a new target) spoils
    // what it kept.
    m_partial.full = full || target != m_partial.previousTarget ||
                     cGLTextureImage::Stamp(target->TextureName()) != m_partial.screenStamp;
    // A frame drawn in full needs nothing held back.
    m_partial.deferring = !m_partial.full;
    m_partial.pendingCount = 0;
    m_partial.frame.clear();
    m_partialReport = PartialFrameReport{};
    g_partialRenderer = this;
    return true;
}

std::vector<cGLRenderer::ScreenRect> cGLRenderer::ChangedArea() const
{
    // Walks both lists in order; a draw that differs, or has no partner a few
    // entries ahead, adds where it was and where it is.
    std::vector<ScreenRect> rects;
    const std::vector<DrawEntry>& before = m_partial.previous;
    const std::vector<DrawEntry>& now = m_partial.frame;
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < before.size() && j < now.size()) {
        if (before[i].hash == now[j].hash) {
            ++i;
            ++j;
            continue;
        }
        std::size_t skipNow = 0;
        std::size_t skipBefore = 0;
        for (std::size_t k = 1; k <= kPartialLookAhead; ++k) {
            if (j + k < now.size() && now[j + k].hash == before[i].hash) {
                skipNow = k;
                break;
            }
            if (i + k < before.size() && before[i + k].hash == now[j].hash) {
                skipBefore = k;
                break;
            }
        }
        if (skipNow > 0) {
            for (std::size_t k = 0; k < skipNow; ++k) {
                rects.push_back(now[j + k].bounds);
            }
            j += skipNow;
        } else if (skipBefore > 0) {
            for (std::size_t k = 0; k < skipBefore; ++k) {
                rects.push_back(before[i + k].bounds);
            }
            i += skipBefore;
        } else {
            rects.push_back(before[i++].bounds);
            rects.push_back(now[j++].bounds);
        }
    }
    for (; i < before.size(); ++i) {
        rects.push_back(before[i].bounds);
    }
    for (; j < now.size(); ++j) {
        rects.push_back(now[j].bounds);
    }
    PartialMerge(rects);
    return rects;
}

bool cGLRenderer::EndPartialFrame()
{
    cGLRenderTarget* target = m_partial.target;
    if (target == nullptr) {
        return false;
    }
    m_partialReport.draws = m_partial.frame.size();
    bool drew = m_partial.full;
    if (m_partial.deferring) {
        m_partialRects = ChangedArea();
        const std::vector<ScreenRect>& rects = m_partialRects;
        m_partialReport.rectangles = rects.size();
        for (const ScreenRect& rect : rects) {
            m_partialReport.area += PartialArea(rect);
        }
        if (!rects.empty()) {
            ReplayPending(&rects);
            drew = true;
        }
    } else {
        const ScreenRect whole = TargetRect(target);
        m_partialReport.rectangles = 1;
        m_partialReport.area = PartialArea(whole);
    }
    m_partialReport.full = m_partial.full;
    m_partialChanged = ScreenRect{};
    if (m_partial.full || !m_partial.deferring) {
        m_partialChanged = TargetRect(target);
    } else {
        for (const ScreenRect& rect : m_partialRects) {
            m_partialChanged = PartialEmpty(m_partialChanged) ? rect : PartialUnion(m_partialChanged, rect);
        }
    }
    m_partialEnded = true;
    m_partial.deferring = false;
    m_partial.pendingCount = 0;
    g_partialRenderer = nullptr;
    if (drew) {
        cGLTextureImage::NoteDrawnInto(target->TextureName());
    }
    m_partial.previous.swap(m_partial.frame);
    m_partial.frame.clear();
    m_partial.previousTarget = target;
    m_partial.screenStamp = cGLTextureImage::Stamp(target->TextureName());
    m_partial.target = nullptr;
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

namespace {

constexpr std::uint32_t kProbeColours[2] = {0xFF13579Bu, 0xFF2468ACu};

std::uint32_t ReadCornerPixel()
{
    std::uint32_t pixel = 0;
    GLint read = 0;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &read);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadPixels(0, 0, 1, 1, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, &pixel);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, GLuint(read));
    return pixel;
}

} // namespace

void cGLRenderer::MarkWindowCorner()
{
    // The corner pixel of the window in a colour only the next frame's check
    // knows; every window pass until the check is whole, so it is drawn over.
    if (!m_windowPassUsed || (m_keptProbe != 0 && m_keptProbe != 2)) {
        return;
    }
    const std::uint32_t colour = kProbeColours[m_keptProbe / 2];
    GLint draw = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &draw);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, 1, 1);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(float((colour >> 16) & 0xFF) / 255.0f, float((colour >> 8) & 0xFF) / 255.0f,
                 float(colour & 0xFF) / 255.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, GLuint(draw));
    ++m_keptProbe;
}

bool cGLRenderer::ScissorWindowPass(float scale, std::int32_t x, std::int32_t y)
{
    auto* window = dynamic_cast<cGLRenderTarget*>(m_current);
    const bool ended = m_partialEnded;
    m_partialEnded = false;
    m_windowPassUsed = true;
    if (!m_ready || window == nullptr || !window->IsBackBuffer()) {
        return false;
    }
    if (m_keptProbe == 1 || m_keptProbe == 3) {
        const std::uint32_t expected = kProbeColours[m_keptProbe / 2] & 0x00FFFFFFu;
        m_keptProbe = (ReadCornerPixel() & 0x00FFFFFFu) == expected ? m_keptProbe + 1 : -1;
        return false;
    }
    // The last pass must have drawn the same fit.
    const bool sameFit = scale == m_windowPassScale && x == m_windowPassX && y == m_windowPassY;
    m_windowPassScale = scale;
    m_windowPassX = x;
    m_windowPassY = y;
    if (m_keptProbe != 4 || !ended || !sameFit || scale <= 0.0f) {
        return false;
    }
    const ScreenRect& changed = m_partialChanged;
    // Filtering reads a texel or so around each one.
    const int margin = int(std::ceil(scale)) + 2;
    ScreenRect area{};
    if (!PartialEmpty(changed)) {
        area = ScreenRect{int(std::floor(float(changed.x0) * scale)) + x - margin,
                          int(std::floor(float(changed.y0) * scale)) + y - margin,
                          int(std::ceil(float(changed.x1) * scale)) + x + margin,
                          int(std::ceil(float(changed.y1) * scale)) + y + margin};
        area = ScreenRect{std::max(area.x0, 0), std::max(area.y0, 0), std::min(area.x1, int(m_width)),
                          std::min(area.y1, int(m_height))};
    }
    glEnable(GL_SCISSOR_TEST);
    if (PartialEmpty(area)) {
        glScissor(0, 0, 0, 0);
    } else {
        glScissor(area.x0, int(m_height) - area.y1, area.x1 - area.x0, area.y1 - area.y0);
    }
    return true;
}

void cGLRenderer::EndWindowPass()
{
    glDisable(GL_SCISSOR_TEST);
}

} // namespace Lumra
