/*
 * Draws a value bar whose changes can play out over time. SetValue lets the base take the new
 * value, then picks the direction, shows one overlay and records the old value in m_shown. From
 * then on ProcessInput runs Step, which moves m_shown toward m_value until they meet and the
 * overlay is hidden. During an animation m_value is therefore already the target and m_shown the
 * point reached. SetAnimate must be on before SetValue for a change to animate.
 */
#include "ui/GageBox.h"

#include "framework/GameClock.h"

#include <algorithm>
#include <cmath>

namespace Lumra {

namespace {

constexpr float kEpsilon = 0.00001f;
constexpr float kDropPerStep = 0.012f;
constexpr float kRisePerStep = 0.02f;
constexpr std::uint32_t kStepMs = 12;

std::uint32_t NearestWidth(const cImageBox& piece, float value)
{
    // A width of 200 at 0.253 gives 50.6 + 0.5, cut to 51; a value of -1 clamps to width 0.
    return std::uint32_t(float(piece.GetWidth()) * std::clamp(value, 0.0f, 1.0f) + 0.5f);
}

void SetDrawnWidth(cImageBox& piece, float value)
{
    piece.SetDrawSize(NearestWidth(piece, value), piece.GetHeight());
}

} // namespace

bool cGageBox::Create(cRenderer* renderer, std::uint32_t width, std::uint32_t height, const char* fontName,
                      std::int32_t fontSize)
{
    m_animating = false;
    m_animate = false;
    m_direction = kNone;
    if (!cProgressBox::Create(renderer, width, height, fontName, fontSize)) {
        return false;
    }
    if (!m_increase.Create(renderer, width, height) || !m_decrease.Create(renderer, width, height)) {
        return false;
    }
    // Idle overlays stay out of sight until an animation shows one.
    m_increase.SetVisible(false);
    m_decrease.SetVisible(false);
    m_increase.SetPlate(true);
    m_decrease.SetPlate(true);
    m_animating = false;
    m_animate = false;
    return UpdateLayout();
}

bool cGageBox::ProcessInput(const UIInputEvent* events, int count)
{
    if (!m_enabled) {
        return true;
    }
    if (!cProgressBox::ProcessInput(events, count) || !m_increase.ProcessInput(events, count) ||
        !m_decrease.ProcessInput(events, count)) {
        return false;
    }
    // Step is driven from here alone, so a disabled bar stands still in mid-animation.
    Step();
    return true;
}

void cGageBox::Step()
{
    if (!m_animating || !m_animate) {
        return;
    }
    const std::uint32_t now = timeGetTime();
    // One step per call at most, never closer than 13 ms to the last.
    if (std::int32_t(now - (m_lastStep + kStepMs)) <= 0) {
        return;
    }
    // A drop from 0.8 to 0.5 takes about 0.3 / 0.012 = 25 steps, at 13 ms or more each at least
    // 325 ms. The max stops at the target, and kEpsilon swallows leftover float error.
    if (m_direction == kDecreasing) {
        m_shown = std::max(m_shown - kDropPerStep, m_value);
        if (std::fabs(m_value - m_shown) < kEpsilon) {
            m_shown = m_value;
            m_decrease.SetVisible(false);
            m_animating = false;
        }
        SetDrawnWidth(m_decrease, m_shown);
    } else if (m_direction == kIncreasing) {
        m_shown = std::min(m_shown + kRisePerStep, m_value);
        if (std::fabs(m_value - m_shown) < kEpsilon) {
            m_shown = m_value;
            m_increase.SetVisible(false);
            m_animating = false;
        }
        SetDrawnWidth(m_mainMiddle, m_shown);
    } else {
        m_animating = false;
    }
    // Set to now, not moved on by kStepMs: a pause of 100 ms yields one step, not a burst to catch
    // up.
    m_lastStep = now;
}

bool cGageBox::Render()
{
    if (!m_visible) {
        return true;
    }
    const std::initializer_list<cUIBoxWithFP*> fillFirst{&m_mainLeft,   &m_mainRight, &m_increase, &m_decrease,
                                                         &m_mainMiddle, &m_bgMiddle,  &m_label};
    // Only the background's place differs between the two orders; the overlays come before the
    // main fill in both.
    const std::initializer_list<cUIBoxWithFP*> backFirst{&m_bgMiddle, &m_mainLeft,   &m_mainRight, &m_increase,
                                                         &m_decrease, &m_mainMiddle, &m_label};
    for (cUIBoxWithFP* piece : m_backgroundFirst ? backFirst : fillFirst) {
        if (!piece->Render()) {
            return false;
        }
    }
    return true;
}

bool cGageBox::Release()
{
    cProgressBox::Release();
    m_increase.Release();
    m_decrease.Release();
    return true;
}

bool cGageBox::SetScale(float sx, float sy)
{
    m_increase.SetScale(sx, sy);
    m_decrease.SetScale(sx, sy);
    return cProgressBox::SetScale(sx, sy);
}

bool cGageBox::SetSize(std::uint32_t width, std::uint32_t height)
{
    const float value = std::max(m_value, 0.0f);
    SetDrawnWidth(m_increase, value);
    SetDrawnWidth(m_decrease, value);
    return cProgressBox::SetSize(width, height);
}

bool cGageBox::SetValue(float value, bool force)
{
    const float old = m_value;
    const bool wasAnimating = m_animating;
    // Forced during an animation because the fill may be drawn at an in-between width that m_value
    // does not tell of.
    cProgressBox::SetValue(value, force || m_animating);
    // A call during an animation ends it, even with the same value. A new one starts from the old
    // target, not from m_shown: going from 0.8 to 0.5, a call with 0.3 starts at 0.5.
    if (wasAnimating) {
        m_animating = false;
        m_increase.SetVisible(false);
        m_decrease.SetVisible(false);
        SetDrawnWidth(m_increase, m_value);
        SetDrawnWidth(m_decrease, m_value);
    }
    // A value below 0 is the "never shown" mark of a fresh bar or of an image
    // setter re-applying the value: nothing to animate from.
    if (!m_animate || old < 0.0f) {
        return true;
    }
    if (old > m_value) {
        m_direction = kDecreasing;
        m_animating = true;
        m_increase.SetVisible(false);
        m_decrease.SetVisible(true);
        SetDrawnWidth(m_decrease, old);
        m_lastStep = timeGetTime();
        m_shown = old;
    } else if (old < m_value) {
        m_direction = kIncreasing;
        m_animating = true;
        m_increase.SetVisible(true);
        SetDrawnWidth(m_increase, m_value);
        m_decrease.SetVisible(false);
        // By now the base has taken the new value, so the fill is pulled back to the old one for
        // Step to grow.
        SetDrawnWidth(m_mainMiddle, old);
        m_lastStep = timeGetTime();
        m_shown = old;
    }
    return true;
}

bool cGageBox::UpdateLayout()
{
    cProgressBox::UpdateLayout();
    const std::int32_t x = m_mainMiddle.GetX(), y = m_mainMiddle.GetY();
    m_increase.SetPosition(x, y);
    m_decrease.SetPosition(x, y);
    return true;
}

bool cGageBox::SetColor(std::uint32_t argb)
{
    cProgressBox::SetColor(argb);
    m_increase.SetColor(argb);
    m_decrease.SetColor(argb);
    return true;
}

void cGageBox::SetDepth(std::int32_t depth)
{
    cProgressBox::SetDepth(depth);
    m_increase.SetDepth(depth);
    m_decrease.SetDepth(depth);
}

bool cGageBox::ReapplyValue()
{
    const float old = m_value;
    // The -1 makes SetValue return before its animation part and lets the old value count as a
    // change.
    m_value = -1.0f;
    return SetValue(old, false);
}

bool cGageBox::LoadOverlay(cImageBox& overlay, std::u16string_view file)
{
    // An atlas sprite would size the overlay to itself; it covers the bar.
    const std::uint32_t width = overlay.GetWidth(), height = overlay.GetHeight();
    const bool loaded = overlay.SetImageFile(0, file);
    overlay.SetSize(width, height);
    overlay.SetVisible(false);
    // Also ends a running animation at its target, with both overlays hidden.
    ReapplyValue();
    return loaded;
}

bool cGageBox::SetIncreaseImage(std::u16string_view file)
{
    return LoadOverlay(m_increase, file);
}

bool cGageBox::SetDecreaseImage(std::u16string_view file)
{
    return LoadOverlay(m_decrease, file);
}

} // namespace Lumra
