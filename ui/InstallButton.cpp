/*
 * Surrounds a button with a frame, an icon, a label and a progress bar, and lays them all out as
 * one control. The frame's position is the anchor: both ways of setting a position move it first
 * and derive the others, normally icon, label and button face from left to right, with the bar
 * under the label. The inherited position and size describe the face alone, while the size getters
 * take in other parts as well. A press shifts the face, and m_offsetApplied remembers this between
 * layouts.
 */
#include "ui/InstallButton.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Lumra {

namespace {

constexpr std::uint32_t kLabelWidth = 208, kLabelHeight = 64;
constexpr std::uint32_t kBarHeight = 8;

std::uint32_t BarWidth(std::uint32_t labelWidth)
{
    // Rounds to the nearest whole: 208 x 0.94 + 0.5 is 196.02, so the bar is 196 wide.
    return std::uint32_t(std::trunc(float(labelWidth) * 0.94f + 0.5f));
}

} // namespace

cInstallButton::cInstallButton() = default;

cInstallButton::~cInstallButton() = default;

bool cInstallButton::Create(cRenderer* renderer, std::uint32_t frameWidth, std::uint32_t frameHeight)
{
    if (!cButton::Create(renderer, 80, 40) || !m_frame.Create(renderer, frameWidth, frameHeight)) {
        return false;
    }
    m_frame.SetEnable(false);
    // The frame starts out hidden and disabled but still anchors the layout and counts towards the
    // size.
    m_frame.SetVisible(false);
    if (!m_icon.Create(renderer, 1, 1) || !m_label.Create(renderer, kLabelWidth, kLabelHeight) ||
        !m_progress.Create(renderer, BarWidth(kLabelWidth), kBarHeight, nullptr, 0)) {
        return false;
    }
    m_progress.SetBackgroundFirst(true);
    m_label.SetTextOnly(true);
    SetIconOffset(0, 0);
    SetFaceOffset(0, 0);
    return true;
}

bool cInstallButton::Release()
{
    const bool ok = cButton::Release();
    m_icon.Release();
    m_label.Release();
    m_progress.Release();
    m_frame.Release();
    return ok;
}

bool cInstallButton::ResizeProgressBar()
{
    // The bar's new width moves its centred position, so the layout has to follow.
    return m_progress.SetSize(BarWidth(m_label.GetWidth()), kBarHeight) && UpdateLayout();
}

bool cInstallButton::SetPosition(std::int32_t x, std::int32_t y)
{
    return m_frame.SetPosition(x, y) && UpdateLayout();
}

bool cInstallButton::UpdateLayout()
{
    const std::int32_t fx = m_frame.GetX(), fy = m_frame.GetY();
    m_icon.SetPosition(fx + m_iconOffsetX, fy + m_iconOffsetY);
    if (m_labelOverFrame) {
        m_label.SetPosition(fx, fy);
    } else {
        m_label.SetPosition(m_icon.GetX() + std::int32_t(m_icon.GetWidth()), fy);
    }
    // Centres the bar under the label: with the label at 50, widths of 208 and 196 give 50 + 104 -
    // 98 = 56.
    const std::int32_t barX =
        m_label.GetX() + std::int32_t(m_label.GetWidth() / 2u) - std::int32_t(m_progress.GetWidth() / 2u);
    if (!m_progress.SetPosition(barX, fy + std::int32_t(m_label.GetHeight()))) {
        return false;
    }
    std::int32_t x = m_label.GetX() + std::int32_t(m_label.GetWidth()) + m_faceOffsetX;
    // GetHeight is the taller of frame and icon, while m_height is the face's own: 64 and 40 put
    // the face 32 - 20 = 12 below the frame's top, before any face offset.
    std::int32_t y = fy + m_faceOffsetY + std::int32_t(GetHeight() / 2u) - std::int32_t(m_height / 2u);
    // Added to a position worked out afresh each time, so repeated layouts do not make the face
    // creep.
    if (m_offsetApplied) {
        x += m_pressOffsetX;
        y += m_pressOffsetY;
    }
    PlaceFace(x, y);
    return true;
}

bool cInstallButton::SetPositionF(float x, float y)
{
    if (!m_frame.SetPositionF(x, y)) {
        return false;
    }
    const float fx = m_frame.GetXf(), fy = m_frame.GetYf();
    m_icon.SetPositionF(fx + float(m_iconOffsetX), fy + float(m_iconOffsetY));
    // The float layout always puts the label right of the icon.
    m_label.SetPositionF(m_icon.GetXf() + float(m_icon.GetWidth()), fy);
    const std::int32_t barX =
        m_label.GetX() + std::int32_t(m_label.GetWidth() / 2u) - std::int32_t(m_progress.GetWidth() / 2u);
    if (!m_progress.SetPosition(barX, m_frame.GetY() + std::int32_t(m_label.GetHeight()))) {
        return false;
    }
    float faceX = m_label.GetXf() + float(m_label.GetWidth());
    float faceY = fy + GetHeightF() / 2.0f - float(m_height) / 2.0f;
    if (m_offsetApplied) {
        faceX += float(m_pressOffsetX);
        faceY += float(m_pressOffsetY);
    }
    // Names the base class because the plain call would come back to this method without end.
    return cButton::SetPositionF(faceX, faceY);
}

bool cInstallButton::UpdatePressOffset(std::int32_t frame)
{
    if (!NeedsPressOffset()) {
        return true;
    }
    // The flag lets the shift happen once per press. Frames other than the three named here leave
    // the face where it is.
    if (frame == m_pressedFrame && !m_offsetApplied) {
        m_offsetApplied = true;
        return UpdateLayout();
    }
    if ((frame == m_normalFrame || frame == m_outsideFrame) && m_offsetApplied) {
        m_offsetApplied = false;
        return UpdateLayout();
    }
    return true;
}

bool cInstallButton::ProcessInput(const UIInputEvent* events, int count)
{
    if (!IsEnable()) {
        return true;
    }
    return cButton::ProcessInput(events, count) && m_icon.ProcessInput(events, count) &&
           m_label.ProcessInput(events, count) && m_progress.ProcessInput(events, count) &&
           m_frame.ProcessInput(events, count);
}

bool cInstallButton::Render()
{
    if (!IsVisible()) {
        return true;
    }
    // The frame is drawn first so that it lies under the rest. With m_drawFace off, the icon,
    // label and bar still appear.
    if (!m_frame.Render()) {
        return false;
    }
    if (m_drawFace && !cButton::Render()) {
        return false;
    }
    return m_icon.Render() && m_label.Render() && m_progress.Render();
}

bool cInstallButton::SetScale(float sx, float sy)
{
    return cButton::SetScale(sx, sy) && m_icon.SetScale(sx, sy) && m_label.SetScale(sx, sy) &&
           m_progress.SetScale(sx, sy) && m_frame.SetScale(sx, sy);
}

bool cInstallButton::SetSize(std::uint32_t width, std::uint32_t height)
{
    // Unlike scale and depth, size and colour are handed to the button alone.
    return cButton::SetSize(width, height);
}

bool cInstallButton::SetColor(std::uint32_t argb)
{
    return cButton::SetColor(argb);
}

void cInstallButton::SetDepth(std::int32_t depth)
{
    cButton::SetDepth(depth);
    m_icon.SetDepth(depth);
    m_label.SetDepth(depth);
    m_progress.SetDepth(depth);
    m_frame.SetDepth(depth);
}

std::uint32_t cInstallButton::GetWidth() const
{
    // Worked out in 64 bits, so adding an unsigned width to a negative x does not wrap.
    std::int64_t left = m_x, right = std::int64_t(m_x) + m_width;
    for (const cUIBoxWithFP* part :
         {static_cast<const cUIBoxWithFP*>(&m_icon), static_cast<const cUIBoxWithFP*>(&m_label),
          static_cast<const cUIBoxWithFP*>(&m_frame)}) {
        left = std::min<std::int64_t>(left, part->GetX());
        right = std::max<std::int64_t>(right, std::int64_t(part->GetX()) + part->GetWidth());
    }
    // Edges at 10 and 290 give 281, one more than their distance. The bar is not counted.
    return std::uint32_t(right - left + 1);
}

std::uint32_t cInstallButton::GetHeight() const
{
    return std::max(m_frame.GetHeight(), m_icon.GetHeight());
}

float cInstallButton::GetWidthF() const
{
    // Computed from the base size because GetWidthF is this very method and would call itself.
    float left = m_xf, right = m_xf + float(m_baseWidth) * m_scaleX;
    for (const cUIBoxWithFP* part :
         {static_cast<const cUIBoxWithFP*>(&m_icon), static_cast<const cUIBoxWithFP*>(&m_label),
          static_cast<const cUIBoxWithFP*>(&m_frame)}) {
        left = std::min(left, part->GetXf());
        right = std::max(right, part->GetXf() + part->GetWidthF());
    }
    return right - left + 1.0f;
}

float cInstallButton::GetHeightF() const
{
    return std::max(m_frame.GetHeightF(), m_icon.GetHeightF());
}

} // namespace Lumra
