#pragma once

#include "graphics/Matrix4.h"
#include "graphics/Renderer.h"
#include "graphics/gl/GlShader.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Lumra {

class cGLRenderer;
class cGLRenderTarget;

// The partial frames of one renderer: the draws into one target are held
// back, compared with the frame before and drawn again only over the
// rectangles where they differ; the window pass after such a frame is cut
// to where it changed once the window is known to keep its back buffer.
// It reads and sets the renderer's draw state directly.
class cGLPartialRedraw {
public:
    // What the last partial frame drew: all of it, or the draws touching a
    // few rectangles of the target.
    struct Report {
        bool full = false;
        std::size_t draws = 0;
        std::size_t rectangles = 0;
        std::size_t replayed = 0;
        std::uint64_t area = 0;
    };

    explicit cGLPartialRedraw(cGLRenderer& renderer);
    ~cGLPartialRedraw();
    cGLPartialRedraw(const cGLPartialRedraw&) = delete;
    cGLPartialRedraw& operator=(const cGLPartialRedraw&) = delete;

    // Records the draws into the renderer's current target until End; false
    // without a GL target or while another renderer records.
    bool Begin(bool full);
    bool End();
    // Everything known of earlier frames and of the window is dropped (the
    // context is going).
    void Forget();
    // Draws held back are drawn now, in full, and the rest of the frame is
    // drawn as it comes: something they read is about to change.
    void Flush();
    // A texture's contents changed (the partial frame in progress may read it).
    static void TextureWritten(std::uint32_t name);

    // The target a partial frame records into (null between frames).
    cGLRenderTarget* Target() const { return m_target; }
    bool Records(const cRenderTarget* target) const;
    // Draws into the target are held back, not drawn.
    bool Deferring() const { return m_deferring; }
    // The recorded target is cleared: the frame is drawn in full.
    void NoteClear(std::uint32_t colour);
    // A draw into the recorded target with the renderer's state now.
    void NoteDraw(std::uint64_t hash, std::uint32_t mode, std::uint32_t count, std::uint32_t indexSize);
    const Report& LastFrame() const { return m_report; }

    // Before a swap: marks the window's corner while finding out whether the
    // window keeps its back buffer.
    void MarkWindowCorner();
    // The window's back buffer is new: whether it keeps its pixels is found
    // out again.
    void ForgetWindowKept() { m_keptProbe = 0; }
    bool ScissorWindowPass(float scale, std::int32_t x, std::int32_t y);

private:
    static constexpr int kStages = 8;
    struct ScreenRect {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0; // ends excluded
    };
    struct RecordedDraw {
        std::uint64_t hash = 0;
        ScreenRect bounds;
        std::uint32_t mode = 0, count = 0, indexSize = 2, stride = 0, format = 0;
        std::vector<std::uint8_t> vertices, indices;
        cGLShader* shader = nullptr;
        std::uint32_t program = 0;
        int flipLocation = -1;
        std::vector<cGLShader::UniformValue> uniforms;
        cMatrix4 world, view, projection;
        MaterialDesc material;
        cLight light0;
        bool lighting = false, light0On = false;
        std::uint32_t ambient = 0, colorOp = 4, alphaOp = 2;
        ViewportDesc viewport;
        bool alphaBlend = false;
        std::uint32_t blend[4] = {}, equation[2] = {};
        int cullMode = 0;
        bool depthTest = false, depthWrite = false;
        std::uint32_t textures[kStages] = {};
        std::int32_t filters[kStages][2] = {}; // min, mag
    };
    struct DrawEntry {
        std::uint64_t hash;
        ScreenRect bounds;
    };
    ScreenRect DrawBounds(std::uint32_t count, std::uint32_t indexSize) const;
    ScreenRect TargetRect(cRenderTarget* target) const;
    void Capture(std::uint32_t mode, std::uint32_t count, std::uint32_t indexSize, RecordedDraw& out) const;
    void Replay(const RecordedDraw& draw);
    // Draws the held-back draws touching the rectangles (all of them
    // without), each rectangle under scissor, then puts the state back.
    void ReplayPending(const std::vector<ScreenRect>* rects);
    std::vector<ScreenRect> ChangedArea() const;

    // Texture writes name no renderer; only one partial frame records at a
    // time, and this is it (null: none).
    static cGLPartialRedraw* s_recording;

    cGLRenderer& m_gl;
    cGLRenderTarget* m_target = nullptr;
    bool m_deferring = false;
    bool m_full = false;
    std::vector<RecordedDraw> m_pending;
    std::size_t m_pendingCount = 0;
    std::vector<DrawEntry> m_frame;
    std::vector<DrawEntry> m_previous;
    cGLRenderTarget* m_previousTarget = nullptr;
    std::uint64_t m_screenStamp = 0;
    Report m_report;
    std::vector<ScreenRect> m_rects;
    // Where the last partial frame drew (its rectangles' union) and whether
    // it drew everything; consumed by the window pass after it.
    ScreenRect m_changed;
    bool m_ended = false;
    // Whether the window keeps its back buffer after a swap, found by marking
    // a corner pixel in two frames: 0..3 the steps, 4 kept, -1 not kept.
    int m_keptProbe = 0;
    bool m_windowPassUsed = false;
    float m_windowPassScale = 0.0f;
    std::int32_t m_windowPassX = 0, m_windowPassY = 0;
};

} // namespace Lumra
