/*
 * Keeps each draw call as a record instead of rasterising it: the state set beforehand is copied
 * into a list, from which ScreenRect later works out where a quad lands in pixels.
 */
#include "ui/testkit/RecordingRenderer.h"

#include "graphics/VertexBuffer.h"

#include <algorithm>
#include <cstring>

namespace Lumra {

cRecordingRenderer::cRecordingRenderer(std::uint32_t width, std::uint32_t height)
{
    Initialize(width, height);
    m_viewport.width = width;
    m_viewport.height = height;
}

void cRecordingRenderer::DrawIndexed(int, std::uint32_t, std::uint32_t)
{
    Draw draw;
    draw.world = m_world;
    GetBlendPreset(&draw.blendPreset);
    draw.alphaBlend = m_alphaBlend;
    draw.buffer = m_vertexBuffer;
    void* bits = nullptr;
    // The vertices are copied now, so refilling the buffer for a later quad leaves this record
    // intact; the buffer must hold at least four. Without a buffer, or when the lock fails, the
    // draw is still recorded.
    if (m_vertexBuffer != nullptr && m_vertexBuffer->Lock(0, 0, &bits, 0) && bits != nullptr) {
        std::memcpy(draw.vertices, bits, sizeof(draw.vertices));
        m_vertexBuffer->Unlock();
    }
    draws.push_back(draw);
}

bool cRecordingRenderer::GetWorldMatrix(cMatrix4* out)
{
    if (out != nullptr) {
        *out = m_world;
    }
    return true;
}

bool cRecordingRenderer::GetViewport(ViewportDesc* out)
{
    if (out != nullptr) {
        *out = m_viewport;
    }
    return true;
}

bool cRecordingRenderer::SetViewport(std::uint32_t x, std::uint32_t y, std::uint32_t width, std::uint32_t height,
                                     float minZ, float maxZ)
{
    m_viewport = {x, y, width, height, minZ, maxZ};
    return true;
}

cRecordingRenderer::Rect cRecordingRenderer::ScreenRect(const Draw& draw) const
{
    // Starts inside out, so the first vertex sets all four edges.
    Rect rect{1e30f, 1e30f, -1e30f, -1e30f};
    for (const UIVertex& v : draw.vertices) {
        const auto& m = draw.world.m;
        const float x = v.x * m[0][0] + v.y * m[1][0] + m[3][0];
        const float y = v.x * m[0][1] + v.y * m[1][1] + m[3][1];
        // Uses the viewport's size as it is now, not as it was at the draw, and leaves out its x
        // and y. At 640x480, (-320, 240) becomes pixel (0, 0).
        const float px = x + float(m_viewport.width) / 2.0f;
        const float py = float(m_viewport.height) / 2.0f - y;
        rect.left = std::min(rect.left, px);
        rect.right = std::max(rect.right, px);
        rect.top = std::min(rect.top, py);
        rect.bottom = std::max(rect.bottom, py);
    }
    return rect;
}

} // namespace Lumra
