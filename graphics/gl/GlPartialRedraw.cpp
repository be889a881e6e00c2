// Partial frames: the draws into one target are held back, compared with the
// frame before and drawn again only over the rectangles where they differ.
// Outside those rectangles every pixel is covered by the same draws in the
// same order as before, so what the target kept is what they would draw.
#include "graphics/gl/GlPartialRedraw.h"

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

// Draws matched out of order are looked for this many entries ahead.
constexpr std::size_t kPartialLookAhead = 8;
// More rectangles than this cost more in replayed draws than they save.
constexpr std::size_t kPartialMaxRects = 6;
// Rectangles closer than this are drawn as one.
constexpr int kPartialJoinGap = 16;
// Pixels around a draw's corners: rasterising rules, lines and filtering.
constexpr int kPartialMargin = 2;

// Ends are excluded, so a rectangle whose start equals its end holds no pixel; {5,5,5,9} is empty.
bool PartialEmpty(const auto& r)
{
    return r.x0 >= r.x1 || r.y0 >= r.y1;
}

// The test is strict on both axes. With gap 0 it means a real overlap, so rectangles that only
// share an edge don't touch. With gap 16, one ending at x1 = 100 touches one starting at 115 (115
// < 116) but not one starting at 116.
bool PartialTouch(const auto& a, const auto& b, int gap)
{
    return a.x0 < b.x1 + gap && b.x0 < a.x1 + gap && a.y0 < b.y1 + gap && b.y0 < a.y1 + gap;
}

// The bounding box of both, which may take in pixels neither had. An empty rectangle at the origin
// would stretch it to (0, 0), so callers sort out the empty ones first.
template <class Rect> Rect PartialUnion(const Rect& a, const Rect& b)
{
    return Rect{std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

// The sides are widened before multiplying, so the product is computed in 64 bits.
template <class Rect> std::uint64_t PartialArea(const Rect& r)
{
    return PartialEmpty(r) ? 0 : std::uint64_t(r.x1 - r.x0) * std::uint64_t(r.y1 - r.y0);
}

// Joins rectangles that overlap or nearly touch until none do, then the
// pairs that grow least until few are left: the result is disjoint.
template <class Rect> void PartialMerge(std::vector<Rect>& rects)
{
    // Empty rectangles go first: their coordinates would still count in a union and make it grow
    // for nothing.
    rects.erase(std::remove_if(rects.begin(), rects.end(), [](const Rect& r) { return PartialEmpty(r); }), rects.end());
    // A pass makes at most one join and then starts over, because the grown rectangle may now
    // touch one already passed. A join removes a rectangle, so the loop ends.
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
        // Reached only when no pair touches, so the remaining rectangles are disjoint and the
        // subtraction below can't wrap: a union is at least as large as its two separate parts.
        // Two 10x10 squares at x 0..10 and 30..40 have a 40x10 union, a growth of 400 - 200 = 200.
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
            // The forced union may reach other rectangles, so the touch test has to run again
            // before the result counts as disjoint. Overlapping rectangles would replay blended
            // draws twice over the shared pixels.
            joined = true;
        }
    }
}

GLint PartialFilter(int value)
{
    return value == kFilterPoint || value == kFilterNone ? GL_NEAREST : GL_LINEAR;
}

} // namespace

// Capture and Replay index the renderer's stage arrays and the recorded ones with the same
// counter, so the two sizes have to agree.
static_assert(cGLRenderer::kStages == 8, "the recorded draws keep eight stages");

cGLPartialRedraw* cGLPartialRedraw::s_recording = nullptr;

cGLPartialRedraw::cGLPartialRedraw(cGLRenderer& renderer) : m_gl(renderer) {}

// TextureWritten is static and goes through this pointer, so it must not outlive the object.
cGLPartialRedraw::~cGLPartialRedraw()
{
    if (s_recording == this) {
        s_recording = nullptr;
    }
}

// The null test keeps a null argument from matching between frames, when m_target is null too.
bool cGLPartialRedraw::Records(const cRenderTarget* target) const
{
    return m_target != nullptr && target == m_target;
}

// Draws held back so far belong under the clear, so Flush has to put them into the target before
// the clear happens.
void cGLPartialRedraw::NoteClear(std::uint32_t colour)
{
    // A clear covers everything: the frame is drawn in full.
    Flush();
    // Flush does nothing when no draws are being held back, so the flag is set here as well.
    m_full = true;
    // The colour stands in for a draw hash, with the whole target as bounds. A later frame that
    // clears to another colour, or not at all, therefore gets the whole target as its changed
    // area.
    m_frame.push_back({colour, TargetRect(m_target)});
}

// The entry goes into m_frame even when the frame is drawn in full, because the next frame is
// compared with it. The heavier copy of the state is made only while draws are held back.
void cGLPartialRedraw::NoteDraw(std::uint64_t hash, std::uint32_t mode, std::uint32_t count, std::uint32_t indexSize)
{
    const ScreenRect bounds = DrawBounds(count, indexSize);
    m_frame.push_back({hash, bounds});
    if (m_deferring) {
        // m_pendingCount is the number of live draws, while m_pending may be longer. Old slots are
        // kept and overwritten so that their byte vectors can reuse their storage from frame to
        // frame.
        if (m_pendingCount == m_pending.size()) {
            m_pending.emplace_back();
        }
        RecordedDraw& held = m_pending[m_pendingCount++];
        held.hash = hash;
        held.bounds = bounds;
        Capture(mode, count, indexSize, held);
    }
}

// Held-back draws store texture names, not contents, so a write to a texture they sample would
// show up in draws issued before it. Flushing draws them with the old contents, which requires
// this call to come before the write takes effect.
void cGLPartialRedraw::TextureWritten(std::uint32_t name)
{
    cGLPartialRedraw* redraw = s_recording;
    if (redraw == nullptr || !redraw->m_deferring) {
        return;
    }
    for (std::size_t i = 0; i < redraw->m_pendingCount; ++i) {
        const RecordedDraw& draw = redraw->m_pending[i];
        if (std::find(std::begin(draw.textures), std::end(draw.textures), name) != std::end(draw.textures)) {
            redraw->Flush();
            return;
        }
    }
}

// In pixels from the top left. Without a target, or when its size can't be had, the renderer's own
// size is used.
cGLPartialRedraw::ScreenRect cGLPartialRedraw::TargetRect(cRenderTarget* target) const
{
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    if (target == nullptr || !target->GetSize(&width, &height)) {
        return ScreenRect{0, 0, int(m_gl.m_width), int(m_gl.m_height)};
    }
    return ScreenRect{0, 0, int(width), int(height)};
}

// Gives the pixels a draw may cover. The answer may be too large but must not be too small, or
// changed pixels would be left stale; so whenever the vertices can't be read or projected, it
// falls back to the part of the viewport inside the target.
cGLPartialRedraw::ScreenRect cGLPartialRedraw::DrawBounds(std::uint32_t count, std::uint32_t indexSize) const
{
    const ScreenRect target = TargetRect(m_gl.m_current);
    const ScreenRect viewport{int(m_gl.m_viewport.x), int(m_gl.m_viewport.y),
                              int(m_gl.m_viewport.x + m_gl.m_viewport.width),
                              int(m_gl.m_viewport.y + m_gl.m_viewport.height)};
    const ScreenRect whole{std::max(target.x0, viewport.x0), std::max(target.y0, viewport.y0),
                           std::min(target.x1, viewport.x1), std::min(target.y1, viewport.y1)};
    const std::uint32_t format = m_gl.m_vertices->GetFormat();
    const std::uint32_t position = format & 0x400E;
    // Such positions are taken as target pixels already and skip the matrix and viewport steps
    // below.
    const bool pretransformed = position == 0x004;
    if (position == 0) {
        return whole;
    }
    const cGLRenderer::BoundBytes bound = m_gl.BoundBufferBytes();
    const std::uint8_t* vertices = bound.vertices;
    const std::size_t vertexBytes = bound.vertexBytes;
    const std::uint8_t* indices = bound.indices;
    if (!bound.Holds(count, indexSize)) {
        return whole;
    }
    cMatrix4 transform;
    if (!m_gl.DrawTransform(transform)) {
        return whole;
    }
    const std::uint32_t stride = m_gl.m_vertices->GetStride();
    const float* m = transform.Data();
    float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint32_t index = IndexAt(indices, indexSize, i);
        // The index is widened before the multiplication so that a huge one can't wrap past the
        // check. A position is three floats, so a stride under 12 bytes can't hold one.
        if ((std::size_t(index) + 1) * stride > vertexBytes || stride < 12) {
            return whole;
        }
        float p[3];
        // Copied rather than cast, since the bytes may not be aligned for floats.
        std::memcpy(p, vertices + std::size_t(index) * stride, sizeof(p));
        float x = p[0];
        float y = p[1];
        if (!pretransformed) {
            float clip[4];
            for (int j = 0; j < 4; ++j) {
                // The position is a row vector with w = 1, so the translation sits in elements 12
                // to 14. Dividing by clip[3] below gives -1..1 on both axes, with y pointing up.
                // In an 800x600 viewport at the origin, (0, 0.5) becomes x = 400 and y = (1 - 0.5)
                // * 0.5 * 600 = 150.
                clip[j] = p[0] * m[j] + p[1] * m[4 + j] + p[2] * m[8 + j] + m[12 + j];
            }
            // Behind the eye the projection wraps: anything may be covered.
            if (!(clip[3] > 1e-6f)) {
                return whole;
            }
            x = float(m_gl.m_viewport.x) + (clip[0] / clip[3] + 1.0f) * 0.5f * float(m_gl.m_viewport.width);
            y = float(m_gl.m_viewport.y) + (1.0f - clip[1] / clip[3]) * 0.5f * float(m_gl.m_viewport.height);
        }
        // Pretransformed coordinates come straight from the buffer, and a NaN would slip through
        // min and max unnoticed.
        if (!std::isfinite(x) || !std::isfinite(y)) {
            return whole;
        }
        minX = std::min(minX, x);
        minY = std::min(minY, y);
        maxX = std::max(maxX, x);
        maxY = std::max(maxY, y);
    }
    // Only a draw with no indices leaves the limits untouched. Its empty bounds are dropped by
    // PartialMerge and passed over in the replay.
    if (minX > maxX) {
        return ScreenRect{};
    }
    // Far outside the target only the target counts (and ints stay ints).
    auto clampTo = [](float v, int lo, int hi) { return int(std::clamp(v, float(lo), float(hi))); };
    // Rounded outwards, then widened by the margin: x from 10.3 to 20.6 gives 8 to 23. The clamp
    // is done on floats because converting an out-of-range float to int is undefined. A draw
    // wholly to one side of the target ends up with equal ends, which is empty.
    ScreenRect r{clampTo(std::floor(minX) - kPartialMargin, whole.x0, whole.x1),
                 clampTo(std::floor(minY) - kPartialMargin, whole.y0, whole.y1),
                 clampTo(std::ceil(maxX) + kPartialMargin, whole.x0, whole.x1),
                 clampTo(std::ceil(maxY) + kPartialMargin, whole.y0, whole.y1)};
    return r;
}

// Copies what Replay needs into a slot that may hold an older draw, so fields that Replay will
// read have to be overwritten here.
void cGLPartialRedraw::Capture(std::uint32_t mode, std::uint32_t count, std::uint32_t indexSize,
                               RecordedDraw& out) const
{
    out.mode = mode;
    out.count = count;
    out.indexSize = indexSize;
    out.stride = m_gl.m_vertices->GetStride();
    out.format = m_gl.m_vertices->GetFormat();
    const cGLRenderer::BoundBytes bound = m_gl.BoundBufferBytes();
    const std::uint8_t* vertices = bound.vertices;
    const std::size_t vertexBytes = bound.vertexBytes;
    const std::uint8_t* indices = bound.indices;
    // Device buffers keep a copy of what they hold: the copies are drawn, so
    // writing or freeing a buffer later in the frame changes nothing here.
    out.vertices.assign(vertices, vertices + (vertices != nullptr ? vertexBytes : 0));
    // The index copy stops at what the draw uses, while the vertex copy takes the full buffer
    // because the indices may point anywhere in it.
    const std::size_t used = std::min(bound.indexBytes, std::size_t(count) * indexSize);
    out.indices.assign(indices, indices + (indices != nullptr ? used : 0));
    out.shader = m_gl.m_activeShader;
    out.program = m_gl.m_activeShader != nullptr ? m_gl.m_activeShader->Program() : 0;
    out.flipLocation = m_gl.m_activeShader != nullptr ? m_gl.m_activeShader->FlipLocation() : -1;
    if (m_gl.m_activeShader != nullptr) {
        m_gl.m_activeShader->CaptureUniforms(out.uniforms);
    } else {
        // The slot may still carry uniforms from an earlier shader draw. The fixed path records
        // the matrices, material and light instead.
        out.uniforms.clear();
        out.world = m_gl.m_world;
        out.view = m_gl.m_view;
        out.projection = m_gl.m_projection;
        out.material = m_gl.m_material;
        out.light0 = m_gl.m_lights[0];
        out.lighting = m_gl.m_lighting;
        out.light0On = m_gl.m_light0;
        out.ambient = m_gl.m_ambient;
        out.colorOp = m_gl.m_colorOp;
        out.alphaOp = m_gl.m_alphaOp;
    }
    out.viewport = m_gl.m_viewport;
    out.alphaBlend = m_gl.m_alphaBlend;
    std::copy(std::begin(m_gl.m_glBlend), std::end(m_gl.m_glBlend), out.blend);
    std::copy(std::begin(m_gl.m_glEquation), std::end(m_gl.m_glEquation), out.equation);
    out.cullMode = m_gl.m_cullMode;
    out.depthTest = m_gl.m_depthTest;
    out.depthWrite = m_gl.m_depthWrite;
    for (int stage = 0; stage < kStages; ++stage) {
        out.textures[stage] = m_gl.m_boundTextures[stage];
        const bool point = stage == 0 && m_gl.m_stage0Point;
        // The recorded pair is min, mag, while the renderer's second entry feeds min and its first
        // feeds mag; hence the crossed subscripts. ReplayPending uses the same mapping when it
        // restores the samplers.
        out.filters[stage][0] = point ? GL_NEAREST : PartialFilter(m_gl.m_filters[stage][1]);
        out.filters[stage][1] = point ? GL_NEAREST : PartialFilter(m_gl.m_filters[stage][0]);
    }
}

// Issues one recorded draw by writing the renderer's fields and the GL state together. It leaves
// both changed, so it's called only from ReplayPending, which saves and restores them.
void cGLPartialRedraw::Replay(const RecordedDraw& draw)
{
    for (int stage = 0; stage < kStages; ++stage) {
        glActiveTexture(GL_TEXTURE0 + GLenum(stage));
        glBindTexture(GL_TEXTURE_2D, draw.textures[stage]);
        m_gl.m_boundTextures[stage] = draw.textures[stage];
        glSamplerParameteri(m_gl.m_samplers[stage], GL_TEXTURE_MIN_FILTER, draw.filters[stage][0]);
        glSamplerParameteri(m_gl.m_samplers[stage], GL_TEXTURE_MAG_FILTER, draw.filters[stage][1]);
    }
    m_gl.m_viewport = draw.viewport;
    m_gl.ApplyViewport();
    if (draw.shader != nullptr) {
        // The program has to be current first, because uniform uploads act on the program in use.
        glUseProgram(draw.program);
        for (const cGLShader::UniformValue& value : draw.uniforms) {
            cGLShader::UploadUniform(value.location, value.type, value.size, value.value);
        }
        // The flip follows the target being replayed into, as set by ReplayPending, not a value
        // recorded with the draw.
        if (draw.flipLocation >= 0) {
            glUniform1f(draw.flipLocation, m_gl.m_flipY ? -1.0f : 1.0f);
        }
    } else {
        // SetFixedUniforms is given only the vertex format, so the recorded values must be in the
        // renderer before the call.
        m_gl.m_world = draw.world;
        m_gl.m_view = draw.view;
        m_gl.m_projection = draw.projection;
        m_gl.m_material = draw.material;
        m_gl.m_lights[0] = draw.light0;
        m_gl.m_lighting = draw.lighting;
        m_gl.m_light0 = draw.light0On;
        m_gl.m_ambient = draw.ambient;
        m_gl.m_colorOp = draw.colorOp;
        m_gl.m_alphaOp = draw.alphaOp;
        // Recorded only where the fixed program was ready.
        m_gl.SetFixedUniforms(draw.format);
    }
    if (draw.alphaBlend) {
        glEnable(GL_BLEND);
    } else {
        glDisable(GL_BLEND);
    }
    glBlendFuncSeparate(draw.blend[0], draw.blend[1], draw.blend[2], draw.blend[3]);
    glBlendEquationSeparate(draw.equation[0], draw.equation[1]);
    m_gl.m_cullMode = draw.cullMode;
    m_gl.ApplyCull();
    if (draw.depthTest) {
        m_gl.GiveTargetDepth();
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
    } else {
        glDisable(GL_DEPTH_TEST);
    }
    glDepthMask(draw.depthWrite ? GL_TRUE : GL_FALSE);

    // Rounded up to a whole number of vertices, since the draw call below takes its start as a
    // vertex count. With a head of 100 and a stride of 32, (100 + 31) / 32 * 32 = 128, which is
    // base vertex 4.
    m_gl.m_streamVertexHead = (m_gl.m_streamVertexHead + draw.stride - 1) / draw.stride * draw.stride;
    const std::uintptr_t base = m_gl.Stream(GL_ARRAY_BUFFER, m_gl.m_streamVertices, m_gl.m_streamVertexHead,
                                            draw.vertices.data(), draw.vertices.size());
    m_gl.SetUpVertexInput(draw.stride, draw.format, 0);
    // Rounded up to a multiple of 4, so that 32-bit indices are aligned even after an odd number
    // of 16-bit ones: 6 becomes 8.
    m_gl.m_streamIndexHead = (m_gl.m_streamIndexHead + 3) & ~std::size_t(3);
    const std::uintptr_t indexBase = m_gl.Stream(GL_ELEMENT_ARRAY_BUFFER, m_gl.m_streamIndices, m_gl.m_streamIndexHead,
                                                 draw.indices.data(), draw.indices.size());
    // The recorded indices count from the start of the recorded vertices. The base vertex shifts
    // them to where those vertices landed in the stream buffer, so the indices needn't be
    // rewritten.
    glDrawElementsBaseVertex(GLenum(draw.mode), GLsizei(draw.count),
                             draw.indexSize == 4 ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT,
                             reinterpret_cast<const void*>(indexBase), GLint(base / draw.stride));
}

// Null means every held-back draw without a scissor, as Flush needs it; End passes the changed
// rectangles. m_target must still be set when it's called.
void cGLPartialRedraw::ReplayPending(const std::vector<ScreenRect>* rects)
{
    cGLRenderTarget* target = m_target;
    if (target == nullptr || m_pendingCount == 0) {
        return;
    }
    // The state the game set is put back afterwards.
    GLint framebuffer = 0;
    // Asked of GL because a flush can come in the middle of a frame, with whatever framebuffer is
    // bound then.
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &framebuffer);
    const cMatrix4 world = m_gl.m_world, view = m_gl.m_view, projection = m_gl.m_projection;
    const MaterialDesc material = m_gl.m_material;
    const cLight light0 = m_gl.m_lights[0];
    const bool lighting = m_gl.m_lighting, light0On = m_gl.m_light0, flipY = m_gl.m_flipY;
    const std::uint32_t ambient = m_gl.m_ambient, colorOp = m_gl.m_colorOp, alphaOp = m_gl.m_alphaOp;
    const ViewportDesc viewport = m_gl.m_viewport;
    const int cullMode = m_gl.m_cullMode;
    std::uint32_t textures[kStages];
    std::copy(std::begin(m_gl.m_boundTextures), std::end(m_gl.m_boundTextures), textures);

    glBindVertexArray(m_gl.m_vao);
    glBindFramebuffer(GL_FRAMEBUFFER, target->Framebuffer());
    // Set before the replays, which read it for the flip uniform, and before the scissor rows are
    // worked out.
    m_gl.m_flipY = !target->IsBackBuffer();
    const ScreenRect whole = TargetRect(target);
    std::size_t replayed = 0;
    if (rects == nullptr) {
        for (std::size_t i = 0; i < m_pendingCount; ++i) {
            Replay(m_pending[i]);
        }
        replayed = m_pendingCount;
    } else {
        glEnable(GL_SCISSOR_TEST);
        for (const ScreenRect& rect : *rects) {
            // GL counts scissor rows from the bottom. A flipped target stores its top row first,
            // so y0 serves as it is; for the back buffer the rectangle is mirrored: with height
            // 600, rows 100 to 150 start at 600 - 150 = 450.
            const GLint y = m_gl.m_flipY ? rect.y0 : whole.y1 - rect.y1;
            glScissor(rect.x0, y, rect.x1 - rect.x0, rect.y1 - rect.y0);
            // The draws run in their recorded order within a rectangle, so overlaps and blending
            // come out as in a full frame.
            for (std::size_t i = 0; i < m_pendingCount; ++i) {
                const RecordedDraw& draw = m_pending[i];
                // The empty test is needed as well: bounds of {5,5,5,5} inside a larger rectangle
                // pass the touch test.
                if (PartialTouch(draw.bounds, rect, 0) && !PartialEmpty(draw.bounds)) {
                    Replay(draw);
                    // A draw touching two rectangles counts twice, so this total can exceed the
                    // number of draws in the frame.
                    ++replayed;
                }
            }
        }
        glDisable(GL_SCISSOR_TEST);
    }
    m_report.replayed += replayed;

    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(framebuffer));
    m_gl.m_world = world;
    m_gl.m_view = view;
    m_gl.m_projection = projection;
    m_gl.m_material = material;
    m_gl.m_lights[0] = light0;
    m_gl.m_lighting = lighting;
    m_gl.m_light0 = light0On;
    m_gl.m_ambient = ambient;
    m_gl.m_colorOp = colorOp;
    m_gl.m_alphaOp = alphaOp;
    // The flip and the viewport are put back before ApplyViewport and ApplyCull send the state to
    // GL again.
    m_gl.m_flipY = flipY;
    m_gl.m_viewport = viewport;
    m_gl.ApplyViewport();
    m_gl.m_cullMode = cullMode;
    m_gl.ApplyCull();
    // Replay changes blending and depth in GL but not in these renderer fields, so they still hold
    // the game's values and are simply sent again.
    m_gl.SetAlphaBlend(m_gl.m_alphaBlend);
    glBlendFuncSeparate(m_gl.m_glBlend[0], m_gl.m_glBlend[1], m_gl.m_glBlend[2], m_gl.m_glBlend[3]);
    glBlendEquationSeparate(m_gl.m_glEquation[0], m_gl.m_glEquation[1]);
    m_gl.SetDepthTest(m_gl.m_depthTest);
    m_gl.SetDepthWrite(m_gl.m_depthWrite);
    for (int stage = 0; stage < kStages; ++stage) {
        glActiveTexture(GL_TEXTURE0 + GLenum(stage));
        glBindTexture(GL_TEXTURE_2D, textures[stage]);
        m_gl.m_boundTextures[stage] = textures[stage];
        const bool point = stage == 0 && m_gl.m_stage0Point;
        glSamplerParameteri(m_gl.m_samplers[stage], GL_TEXTURE_MIN_FILTER,
                            point ? GL_NEAREST : PartialFilter(m_gl.m_filters[stage][1]));
        glSamplerParameteri(m_gl.m_samplers[stage], GL_TEXTURE_MAG_FILTER,
                            point ? GL_NEAREST : PartialFilter(m_gl.m_filters[stage][0]));
    }
    if (m_gl.m_activeShader != nullptr) {
        // Uniform values live in the program object, and a replay may have written older ones into
        // the program the game is using.
        m_gl.m_activeShader->ReloadUniforms();
    }
    // The replays left the stream buffers and their layout bound.
    m_gl.m_boundVertexBuffer = 0;
    m_gl.m_boundFormat = 0xFFFFFFFFu;
    m_gl.m_boundStride = 0;
}

void cGLPartialRedraw::Flush()
{
    if (m_target == nullptr || !m_deferring) {
        return;
    }
    // Cleared before the replay, so that a Flush or TextureWritten arriving during it returns at
    // once instead of replaying the same draws again.
    m_deferring = false;
    // Part of the frame is now drawn without regard to rectangles, so End has to report the whole
    // target as changed.
    m_full = true;
    ReplayPending(nullptr);
    // Reset only after the replay, which loops up to this count. The entries in m_frame stay, as
    // the next frame is compared with them.
    m_pendingCount = 0;
}

// Afterwards the next Begin draws in full, because no target equals the null m_previousTarget.
void cGLPartialRedraw::Forget()
{
    // Texture changes must not reach a renderer that is gone.
    if (s_recording == this) {
        s_recording = nullptr;
    }
    m_target = nullptr;
    m_deferring = false;
    m_full = false;
    // Assigning a new vector lets go of the slots and their copied bytes, which clear() would keep
    // allocated.
    m_pending = std::vector<RecordedDraw>();
    m_pendingCount = 0;
    m_frame = std::vector<DrawEntry>();
    m_previous = std::vector<DrawEntry>();
    m_previousTarget = nullptr;
    m_screenStamp = 0;
    m_rects.clear();
    m_ended = false;
    m_keptProbe = 0;
}

// Starts a frame and decides whether draws may be held back. Calling it again on the recording
// object starts over and drops what was held; while another object records, it refuses.
bool cGLPartialRedraw::Begin(bool full)
{
    auto* target = dynamic_cast<cGLRenderTarget*>(m_gl.m_current);
    if (!m_gl.m_ready || target == nullptr || (s_recording != nullptr && s_recording != this)) {
        return false;
    }
    m_target = target;
    // Anything else that drew into the target since (or a new target) spoils
    // what it kept.
    m_full = full || target != m_previousTarget || cGLTextureImage::Stamp(target->TextureName()) != m_screenStamp;
    // A frame drawn in full needs nothing held back.
    m_deferring = !m_full;
    m_pendingCount = 0;
    m_frame.clear();
    m_report = Report{};
    s_recording = this;
    return true;
}

std::vector<cGLPartialRedraw::ScreenRect> cGLPartialRedraw::ChangedArea() const
{
    // Walks both lists in order; a draw that differs, or has no partner a few
    // entries ahead, adds where it was and where it is.
    std::vector<ScreenRect> rects;
    const std::vector<DrawEntry>& before = m_previous;
    const std::vector<DrawEntry>& now = m_frame;
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < before.size() && j < now.size()) {
        // Equal hashes are taken as the same draw and the bounds aren't compared. The hash given
        // to NoteDraw therefore has to change with anything that alters the pixels.
        if (before[i].hash == now[j].hash) {
            ++i;
            ++j;
            continue;
        }
        std::size_t skipNow = 0;
        std::size_t skipBefore = 0;
        // The nearest partner wins. Going from A B C to A X B C, X meets B; one entry ahead B is
        // found, so only X's bounds are added. Going from A B C to A C, the old B is skipped and
        // its former bounds are added, so what lay beneath it is redrawn.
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
            // Neither draw has a partner close by, so it's treated as replaced: the old place must
            // be repaired and the new one drawn.
            rects.push_back(before[i++].bounds);
            rects.push_back(now[j++].bounds);
        }
    }
    // What is left in either list has no partner. Swapping A B to B A ends here too: B is added
    // once as new and once as old, which covers the pixels where the order matters.
    for (; i < before.size(); ++i) {
        rects.push_back(before[i].bounds);
    }
    for (; j < now.size(); ++j) {
        rects.push_back(now[j].bounds);
    }
    PartialMerge(rects);
    return rects;
}

// Closes the frame: finds and draws the changed area if draws were held back, then keeps this
// frame's list for the next comparison. False when no frame was begun.
bool cGLPartialRedraw::End()
{
    cGLRenderTarget* target = m_target;
    if (target == nullptr) {
        return false;
    }
    m_report.draws = m_frame.size();
    bool drew = m_full;
    if (m_deferring) {
        m_rects = ChangedArea();
        const std::vector<ScreenRect>& rects = m_rects;
        m_report.rectangles = rects.size();
        for (const ScreenRect& rect : rects) {
            m_report.area += PartialArea(rect);
        }
        // No rectangles means the frame equals the one before, so the target is left alone and
        // isn't marked as drawn into.
        if (!rects.empty()) {
            ReplayPending(&rects);
            drew = true;
        }
    } else {
        const ScreenRect whole = TargetRect(target);
        m_report.rectangles = 1;
        m_report.area = PartialArea(whole);
    }
    m_report.full = m_full;
    m_changed = ScreenRect{};
    if (m_full || !m_deferring) {
        m_changed = TargetRect(target);
    } else {
        // The window pass can set only one scissor, so the separate rectangles are reduced to
        // their bounding box.
        for (const ScreenRect& rect : m_rects) {
            m_changed = PartialEmpty(m_changed) ? rect : PartialUnion(m_changed, rect);
        }
    }
    m_ended = true;
    m_deferring = false;
    m_pendingCount = 0;
    s_recording = nullptr;
    if (drew) {
        // Must come before the stamp is read below. Otherwise this frame's own drawing would look
        // like a foreign write, and the next Begin would draw in full.
        cGLTextureImage::NoteDrawnInto(target->TextureName());
    }
    // The swap hands m_frame the older list's storage, which is emptied and reused.
    m_previous.swap(m_frame);
    m_frame.clear();
    m_previousTarget = target;
    m_screenStamp = cGLTextureImage::Stamp(target->TextureName());
    m_target = nullptr;
    return true;
}

namespace {

// Two different colours, so that a pixel which happens to hold the first one doesn't pass both
// checks.
constexpr std::uint32_t kProbeColours[2] = {0xFF13579Bu, 0xFF2468ACu};

std::uint32_t ReadCornerPixel()
{
    std::uint32_t pixel = 0;
    GLint read = 0;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &read);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // This format packs the pixel as 0xAARRGGBB, the layout of the probe colours, on any byte
    // order.
    glReadPixels(0, 0, 1, 1, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, &pixel);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, GLuint(read));
    return pixel;
}

} // namespace

// The probe steps go 0 marked to 1, found to 2, marked to 3, found to 4. This function takes the
// odd-numbered steps; ScissorWindowPass takes the others at the start of the next window pass,
// before it's drawn.
void cGLPartialRedraw::MarkWindowCorner()
{
    // The corner pixel of the window in a colour only the next frame's check
    // knows; every window pass until the check is whole, so it is drawn over.
    if (!m_windowPassUsed || (m_keptProbe != 0 && m_keptProbe != 2)) {
        return;
    }
    // Step 0 picks the first colour and step 2 the second. After the increment, 1 / 2 and 3 / 2
    // give the same indices to the check.
    const std::uint32_t colour = kProbeColours[m_keptProbe / 2];
    GLint draw = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &draw);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // A clear obeys the scissor and the colour mask, so the one-pixel box limits it and the mask
    // is opened to let the full colour through.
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

// True leaves the scissor test on with the changed area set, and the caller has to turn it off
// after drawing. False means the window must be drawn whole.
bool cGLPartialRedraw::ScissorWindowPass(float scale, std::int32_t x, std::int32_t y)
{
    auto* window = dynamic_cast<cGLRenderTarget*>(m_gl.m_current);
    const bool ended = m_ended;
    // Cleared before the early exits, so m_changed serves one window pass only; a pass with no
    // partial frame ended since the last one is drawn whole.
    m_ended = false;
    m_windowPassUsed = true;
    if (!m_gl.m_ready || window == nullptr || !window->IsBackBuffer()) {
        return false;
    }
    if (m_keptProbe == 1 || m_keptProbe == 3) {
        const std::uint32_t expected = kProbeColours[m_keptProbe / 2] & 0x00FFFFFFu;
        // Alpha is left out of the comparison, as a window may not store it. A mismatch gives -1,
        // and neither function leaves that until the probe is reset to 0.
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
    const ScreenRect& changed = m_changed;
    // Filtering reads a texel or so around each one.
    const int margin = int(std::ceil(scale)) + 2;
    ScreenRect area{};
    if (!PartialEmpty(changed)) {
        area = ScreenRect{int(std::floor(float(changed.x0) * scale)) + x - margin,
                          int(std::floor(float(changed.y0) * scale)) + y - margin,
                          int(std::ceil(float(changed.x1) * scale)) + x + margin,
                          int(std::ceil(float(changed.y1) * scale)) + y + margin};
        area = ScreenRect{std::max(area.x0, 0), std::max(area.y0, 0), std::min(area.x1, int(m_gl.m_width)),
                          std::min(area.y1, int(m_gl.m_height))};
    }
    glEnable(GL_SCISSOR_TEST);
    if (PartialEmpty(area)) {
        // Nothing changed, so a box of zero size lets no pixel through and the window keeps its
        // last picture.
        glScissor(0, 0, 0, 0);
    } else {
        glScissor(area.x0, int(m_gl.m_height) - area.y1, area.x1 - area.x0, area.y1 - area.y0);
    }
    return true;
}

} // namespace Lumra
