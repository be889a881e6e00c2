#pragma once

#include "graphics/Matrix4.h"
#include "graphics/Renderer.h"

namespace Lumra {

// What a box's own draw changes on the renderer: saved, then set for a flat
// draw (the box's culling and blending, no lights, no depth), and put back
// by Restore.
class cFlatDrawState {
public:
    cFlatDrawState(cRenderer& renderer, int cullMode, bool alphaBlend);
    cFlatDrawState(const cFlatDrawState&) = delete;
    cFlatDrawState& operator=(const cFlatDrawState&) = delete;

    void Restore();

    const cMatrix4& SavedWorld() const { return m_world; }
    const ViewportDesc& Viewport() const { return m_viewport; }

private:
    cRenderer& m_renderer;
    int m_cull = 0;
    cMatrix4 m_world, m_projection, m_view;
    bool m_depthTest = false, m_depthWrite = false;
    ViewportDesc m_viewport;
};

} // namespace Lumra
