/*
 * Extends the plain button with an optional balloon held in m_alarm, which is null until
 * CreateAlarm succeeds. The overrides run the button's own step first and then pass the call on to
 * the balloon. Anything that changes the balloon's size or offset ends in SetPosition with the
 * current coordinates, which puts it back in its place. Whether the balloon shows depends on its
 * text; whether it takes input depends on the text and on the button being enabled.
 */
#include "ui/AlarmButton.h"

#include "ui/ResizingBox.h"

namespace Lumra {

// Constructor and destructor are defined here because the header only forward-declares
// cResizingBox, and the unique_ptr needs the full type to delete it.
cAlarmButton::cAlarmButton() = default;

cAlarmButton::~cAlarmButton()
{
    m_alarm.reset();
}

bool cAlarmButton::Create(cRenderer* renderer, std::uint32_t width, std::uint32_t height)
{
    return cButton::Create(renderer, width, height);
}

// Drops the balloon along with the button's own resources. The offsets are kept, so a balloon
// created later is placed by them again.
bool cAlarmButton::Release()
{
    m_alarm.reset();
    return cButton::Release();
}

// A disabled button reports success without looking at the events, as false stands for a failure.
// The balloon gets the same events after the button.
bool cAlarmButton::ProcessInput(const UIInputEvent* events, int count)
{
    if (!IsEnable()) {
        return true;
    }
    if (!cButton::ProcessInput(events, count)) {
        return false;
    }
    return m_alarm == nullptr || m_alarm->ProcessInput(events, count);
}

bool cAlarmButton::Render()
{
    if (!IsVisible()) {
        return true;
    }
    if (!cButton::Render()) {
        return false;
    }
    // Queued after the button, so the balloon is drawn over it.
    return m_alarm == nullptr || m_alarm->Render();
}

bool cAlarmButton::SetPosition(std::int32_t x, std::int32_t y)
{
    // The button has to move first, since PlaceAlarm reads the new place through GetX and GetY. If
    // the move fails, the balloon stays where it was.
    if (!cButton::SetPosition(x, y)) {
        return false;
    }
    PlaceAlarm();
    return true;
}

void cAlarmButton::SetDepth(std::int32_t depth)
{
    cButton::SetDepth(depth);
    if (m_alarm != nullptr) {
        m_alarm->SetDepth(depth);
    }
}

// Puts the balloon's centre on the button's position plus the offset. With the button at (100,
// 50), the offset (60, 0) and a balloon of 41 x 20, the halves are 20 and 10 and its corner goes
// to (140, 40).
void cAlarmButton::PlaceAlarm()
{
    if (m_alarm == nullptr) {
        return;
    }
    const auto halfW = std::int32_t(std::uint32_t(m_alarm->GetWidth()) / 2u);
    const auto halfH = std::int32_t(std::uint32_t(m_alarm->GetHeight()) / 2u);
    m_alarm->SetPosition(m_alarmOffsetX + GetX() - halfW, m_alarmOffsetY + GetY() - halfH);
}

bool cAlarmButton::SetEnable(bool enabled)
{
    // Switched off while pressed, the button first goes back to its place:
    // otherwise switching it on again would take the press offset off a
    // place that never had it.
    if (!enabled && IsEnable() && IsPressOffsetApplied()) {
        UpdatePressOffset(m_normalFrame);
    }
    const bool ok = cButton::SetEnable(enabled);
    // A hidden balloon (no text) stays disabled whatever the button does.
    if (m_alarm != nullptr && !m_alarm->SetEnable(enabled && m_alarm->IsVisible())) {
        return false;
    }
    return ok;
}

bool cAlarmButton::HitTest(std::int32_t x, std::int32_t y) const
{
    if (cButton::HitTest(x, y)) {
        return true;
    }
    // Only a balloon the player can see is part of the button.
    return m_alarm != nullptr && m_alarm->IsVisible() && m_alarm->HitTest(x, y);
}

bool cAlarmButton::CreateAlarm(const char16_t* layoutFile, std::int32_t width, std::int32_t height,
                               const std::string& fontName, std::int32_t fontSize)
{
    if (!IsCreated() || layoutFile == nullptr) {
        return false;
    }
    // The new balloon is built on the side and replaces the old one only after layout and font
    // have loaded, so a failed call leaves the existing balloon untouched.
    auto alarm = std::make_unique<cResizingBox>();
    if (!alarm->LoadXML(m_renderer, layoutFile, width, height) || !alarm->LoadFont(fontName, fontSize)) {
        return false;
    }
    alarm->SetEnable(false);
    alarm->SetVisible(false);
    alarm->SetDepth(GetDepth());
    m_alarm = std::move(alarm);
    return SetPosition(GetX(), GetY());
}

bool cAlarmButton::SetAlarmText(const char16_t* text, std::uint32_t argb)
{
    if (m_alarm == nullptr || text == nullptr) {
        return false;
    }
    const std::u16string_view view(text);
    const std::int32_t textWidth = m_alarm->MeasureText(view);
    const std::int32_t lineHeight = m_alarm->GetLineHeight();
    // The resize comes before the text is placed because x and y are worked out from the new size.
    // With borders of 16 and a text 30 wide the box becomes 46 wide, and x is 23 - 15 = 8, half
    // the borders on each side.
    if (!m_alarm->Resize(m_alarm->GetBorderWidth() + textWidth, m_alarm->GetHeight())) {
        return false;
    }
    const std::int32_t x = m_alarm->GetWidth() / 2 - textWidth / 2;
    const std::int32_t y = m_alarm->GetHeight() / 2 - lineHeight / 2;
    if (view.empty()) {
        m_alarm->EraseText();
    } else if (!m_alarm->DrawTextW(x, y, view, argb, true, true)) {
        return false;
    }
    m_alarm->SetVisible(!view.empty());
    // The width has changed with the text, so the balloon is placed again to keep its centre on
    // the same point.
    SetPosition(GetX(), GetY());
    // The balloon takes input only while it shows and its button does.
    return m_alarm->SetEnable(!view.empty() && IsEnable());
}

bool cAlarmButton::ResizeAlarm(std::int32_t width, std::int32_t height)
{
    return m_alarm != nullptr && m_alarm->Resize(width, height);
}

// The style goes straight to the balloon's label and is not remembered here: without a balloon the
// call does nothing, so it belongs after CreateAlarm.
void cAlarmButton::SetAlarmTextStyle(std::int32_t style, std::uint32_t effectArgb)
{
    if (m_alarm != nullptr) {
        m_alarm->Label().SetTextStyle(style);
        m_alarm->Label().SetOutlineColor(effectArgb);
    }
}

// The offset is stored even without a balloon, and CreateAlarm places the new one by it.
void cAlarmButton::SetAlarmOffset(std::int32_t x, std::int32_t y)
{
    m_alarmOffsetX = x;
    m_alarmOffsetY = y;
    SetPosition(GetX(), GetY());
}

} // namespace Lumra
