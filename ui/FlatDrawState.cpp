/*
 * Saves culling, matrices and depth flags, then sets the renderer for a flat draw; the caller must
 * call Restore itself, as no destructor does it.
 */
#include "ui/FlatDrawState.h"

namespace Lumra {

cFlatDrawState::cFlatDrawState(cRenderer& renderer, int cullMode, bool alphaBlend) : m_renderer(renderer)
{
    cRenderer& r = m_renderer;
    m_cull = r.GetCullMode();
    r.GetWorldMatrix(&m_world);
    r.GetProjectionMatrix(&m_projection);
    r.GetViewMatrix(&m_view);
    m_depthTest = r.GetDepthTest();
    m_depthWrite = r.GetDepthWrite();
    r.SetCullMode(cullMode);
    r.SetLighting(false);
    r.EnableLight0(0, false);
    r.SetDepthTest(false);
    r.SetDepthWrite(false);
    r.SetAlphaBlend(alphaBlend);
    r.GetViewport(&m_viewport);
}

void cFlatDrawState::Restore()
{
    cRenderer& r = m_renderer;
    r.SetCullMode(m_cull);
    r.SetWorldMatrix(m_world);
    r.SetProjectionMatrix(m_projection);
    r.SetViewMatrix(m_view);
    r.SetDepthTest(m_depthTest);
    r.SetDepthWrite(m_depthWrite);
    // Lighting and light 0 are switched on whatever they were before, since the constructor does
    // not save them.
    r.SetLighting(true);
    r.EnableLight0(0, true);
}

} // namespace Lumra
