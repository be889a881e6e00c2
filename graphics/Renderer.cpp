/*
 * Turns a preset number into a blend operation and two factors and passes them to the back end's
 * setters.
 */
#include "graphics/Renderer.h"

namespace Lumra {

namespace {
// The row's position is the preset number. Screen, for example, takes 0.5 over 0.5 to 0.5 x (1 -
// 0.5) + 0.5 = 0.75.
constexpr BlendPreset kPresets[7] = {
    {kBlendOpAdd, kBlendSrcAlpha, kBlendInvSrcAlpha}, // normal
    {kBlendOpMin, kBlendOne, kBlendOne},              // darken
    {kBlendOpAdd, kBlendZero, kBlendSrcColor},        // multiply
    {kBlendOpMax, kBlendOne, kBlendOne},              // lighten
    {kBlendOpAdd, kBlendInvDestColor, kBlendOne},     // screen
    {kBlendOpAdd, kBlendOne, kBlendOne},              // add
    {kBlendOpRevSubtract, kBlendOne, kBlendOne},      // subtract
};
} // namespace

BlendPreset GetBlendPresetRow(int preset)
{
    if (preset < 0 || preset > 6) {
        return kPresets[0];
    }
    return kPresets[preset];
}

void cRenderer::SetBlendPreset(int preset)
{
    if (preset == m_blendPreset) {
        return;
    }
    const BlendPreset row = GetBlendPresetRow(m_forceNormalBlend ? 0 : preset);
    SetBlendOp(row.op);
    SetBlendFactors(row.src, row.dst);
    // Stores the request, not the row used: 9 applies row 0, but a second 9 returns early.
    m_blendPreset = preset;
}

bool cRenderer::GetBlendPreset(int* out)
{
    if (out != nullptr) {
        *out = m_blendPreset;
    }
    return true;
}

} // namespace Lumra
