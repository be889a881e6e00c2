/*
 * Turns button presses into steps of a whole number and, in the second class, shows that number as
 * text. ProcessInput reads the window's mouse, passes it to both buttons and acts on their states:
 * a press steps once and sets a deadline, and a held button steps again once the deadline has
 * passed. Steps go through StepValue, which limits the value and calls the virtual OnValueChanged,
 * where the text box redraws its number. Positions are worked out in Layout, which SetPosition
 * calls, so a new direction or gap shows at the next SetPosition.
 */
#include "ui/SpinControl.h"

#include "ui/WindowMouse.h"

#include "framework/GameClock.h"
#include "framework/StringUtil.h"
#include "framework/Text.h"
#include "platform/Window.h"

#include <algorithm>

namespace Lumra {

namespace {

// A hand's click holds the button up to a quarter of a second: repeating
// starts only once it has been held longer than that.
constexpr std::int32_t kRepeatDelay = 400;
constexpr std::int32_t kRepeatInterval = 200;
constexpr std::int32_t kFastRepeatInterval = 48;
constexpr std::int32_t kSlowRepeats = 8;

// Takes 64 bits so that a sum beyond the 32-bit range arrives intact before it is cut. With a
// minimum of 10 and a maximum of 5, a value of 7 becomes 10 and then 5.
std::int32_t Clamp(std::int64_t value, std::int32_t minimum, std::int32_t maximum)
{
    // An inverted range settles on its maximum.
    return std::int32_t(std::min<std::int64_t>(std::max<std::int64_t>(value, minimum), maximum));
}

} // namespace

cSpinControl::~cSpinControl() = default;

// Value, step and range are left alone, so they may be set before or after this call.
bool cSpinControl::Create(cAPI* app, cRenderer* renderer, std::uint32_t width, std::uint32_t height)
{
    if (!m_increase.Create(renderer, width, height) || !m_decrease.Create(renderer, width, height)) {
        return false;
    }
    m_app = app;
    m_renderer = renderer;
    m_changed = m_repeating = false;
    m_x = m_y = 0;
    return true;
}

bool cSpinControl::ProcessInput()
{
    if (!m_enabled) {
        return true;
    }
    UIInputEvent event;
    int count = 0;
    // A failed read counts as no event; the buttons are still called.
    if (!ReadWindowMouse(m_app, event, count)) {
        count = 0;
    }
    if (!m_increase.ProcessInput(&event, count) || !m_decrease.ProcessInput(&event, count)) {
        return false;
    }
    m_changed = false;
    // Only a button still down repeats. The frame that sees the release (its
    // click state) must not step: on a slow frame it can come 200 ms after
    // the press, and a single click would count twice.
    const std::int32_t held = (m_repeatIncrease ? m_increase : m_decrease).GetState();
    if (m_repeating && held != kControlPressed && held != kControlHeld) {
        m_repeating = false;
    }
    const std::uint32_t now = timeGetTime();
    // Increase wins should both buttons report a press in one frame.
    const bool up = m_increase.GetState() == kControlPressed;
    if (up || m_decrease.GetState() == kControlPressed) {
        // Counted before the step so that the first steps stay slow.
        m_repeating = false;
        StepValue(up);
        m_repeating = true;
        m_repeatIncrease = up;
        m_repeatCount = 1;
        m_repeatInterval = kRepeatInterval;
        // The wait runs from the press itself, however late a slow frame
        // reads it; the press's own frame never repeats, so one click stays
        // one step.
        const std::uint32_t pressedAt = count > 0 && event.time != 0 ? event.time : now;
        // A press at 1000 that a slow frame reads at 1300 first repeats after 1400, not after
        // 1700.
        m_nextRepeat = pressedAt + kRepeatDelay;
        return true;
    }
    // The difference is read as signed, so it stays right when the 32-bit clock wraps round. With
    // a deadline of 5 and a clock still at 0xFFFFFFF0 it gives -21: not yet due.
    if (m_repeating && held == kControlHeld && std::int32_t(now - m_nextRepeat) > 0) {
        StepValue(m_repeatIncrease);
        ++m_repeatCount;
        // Counted from now and not from the old deadline, so a long frame brings one step and no
        // burst to catch up.
        m_nextRepeat = now + std::uint32_t(m_repeatInterval);
    }
    return true;
}

void cSpinControl::StepValue(bool increase)
{
    // The press counts as 1 and each repeat adds 1 after its step, so the count first exceeds 8 at
    // the ninth repeat. With quick frames that is just past 400 + 8 * 200 = 2000 ms; from there
    // the wait is 48.
    if (m_repeating && m_repeatCount > kSlowRepeats) {
        m_repeatInterval = kFastRepeatInterval;
    }
    // Widened before it is negated, since -m_step would overflow for INT32_MIN.
    std::int64_t value = std::int64_t(m_value) + (increase ? m_step : -std::int64_t(m_step));
    if (m_rangeSet) {
        m_value = Clamp(value, m_minimum, m_maximum);
    } else {
        // Unbounded, but never wrapping round.
        m_value = Clamp(value, INT32_MIN, INT32_MAX);
    }
    OnValueChanged();
    m_changed = true;
}

bool cSpinControl::Render()
{
    if (m_visible) {
        m_increase.Render();
        m_decrease.Render();
    }
    return true;
}

bool cSpinControl::Release()
{
    m_increase.Release();
    m_decrease.Release();
    return true;
}

bool cSpinControl::SetPosition(std::int32_t x, std::int32_t y)
{
    m_x = x;
    m_y = y;
    Layout();
    return true;
}

// Here the position is the increase button's corner; the other button follows directly below it or
// to its right.
void cSpinControl::Layout()
{
    m_increase.SetPosition(m_x, m_y);
    if (m_vertical != 0) {
        m_decrease.SetPosition(m_x, m_y + std::int32_t(m_increase.GetHeight()));
    } else {
        m_decrease.SetPosition(m_x + std::int32_t(m_increase.GetWidth()), m_y);
    }
}

// Returns the value really kept: with a range of 0 to 10, 15 gives 10. m_changed is not touched,
// as it marks steps made by the buttons.
std::int32_t cSpinControl::SetValue(std::int32_t value)
{
    m_value = m_rangeSet ? Clamp(value, m_minimum, m_maximum) : value;
    return m_value;
}

// Pulls the current value into the range at once; later steps and SetValue calls are held to it
// too.
void cSpinControl::SetRange(std::int32_t minimum, std::int32_t maximum)
{
    m_minimum = minimum;
    m_maximum = maximum;
    m_rangeSet = true;
    m_value = Clamp(m_value, std::min(minimum, maximum), maximum);
}

void cSpinControl::SetVisible(bool visible)
{
    m_increase.SetVisible(visible);
    m_decrease.SetVisible(visible);
    m_visible = visible;
}

void cSpinControl::SetEnable(bool enabled)
{
    m_increase.SetEnable(enabled);
    m_decrease.SetEnable(enabled);
    m_enabled = enabled;
}

void cSpinControl::SetDepth(std::int32_t depth)
{
    m_increase.SetDepth(depth);
    m_decrease.SetDepth(depth);
}

cSpinTextBox::~cSpinTextBox() = default;

bool cSpinTextBox::Create(cAPI* app, cRenderer* renderer, std::uint32_t width, std::uint32_t height)
{
    // The number's field is the ground it is written on.
    m_text.SetPlate(true);
    return cSpinControl::Create(app, renderer, width, height) && m_text.Create(renderer, width, height);
}

// The short Create has to come first, because LoadFont needs the font object made there. Position
// and colour are stored before OnValueChanged, which draws the first number with them.
bool cSpinTextBox::Create(cAPI* app, cRenderer* renderer, std::uint32_t width, std::uint32_t height,
                          const std::string& fontPath, std::int32_t fontSize, std::int32_t textX, std::int32_t textY,
                          std::uint32_t textColor)
{
    if (!Create(app, renderer, width, height) || !m_text.LoadFont(fontPath, fontSize)) {
        return false;
    }
    m_textX = textX;
    m_textY = textY;
    m_textColor = textColor;
    OnValueChanged();
    return true;
}

// Reached from the buttons through StepValue, and directly from SetValue and SetRange. It draws
// with replace, or the new digits would pile up on the old ones.
void cSpinTextBox::OnValueChanged()
{
    m_shown = m_thousands ? FormatThousands(m_value) : ToU16(m_value);
    m_text.DrawTextW(m_textX, m_textY, m_shown, m_textColor, true, false);
}

bool cSpinTextBox::ProcessInput()
{
    if (!m_enabled) {
        return true;
    }
    if (!cSpinControl::ProcessInput()) {
        return false;
    }
    UIInputEvent event;
    int count = 0;
    if (!ReadWindowMouse(m_app, event, count)) {
        count = 0;
    }
    return m_text.ProcessInput(&event, count);
}

std::int32_t cSpinTextBox::SetValue(std::int32_t value)
{
    cSpinControl::SetValue(value);
    OnValueChanged();
    return m_value;
}

void cSpinTextBox::SetRange(std::int32_t minimum, std::int32_t maximum)
{
    cSpinControl::SetRange(minimum, maximum);
    OnValueChanged();
}

// Centres number, gap and buttons as one group on the position. With a 100 x 30 text, 20 x 15
// buttons, a gap of 5 and the centre at (200, 100), the vertical layout gives left = 200 - 62 =
// 138, buttons at x 243 and their tops at 85 and 100.
void cSpinTextBox::Layout()
{
    const std::int32_t textW = std::int32_t(m_text.GetWidth()), textH = std::int32_t(m_text.GetHeight());
    const std::int32_t upW = std::int32_t(m_increase.GetWidth()), upH = std::int32_t(m_increase.GetHeight());
    const std::int32_t downW = std::int32_t(m_decrease.GetWidth()), downH = std::int32_t(m_decrease.GetHeight());
    if (m_vertical != 0) {
        const std::int32_t left = m_x - (textW + std::max(upW, downW) + m_gap) / 2;
        m_text.SetPosition(left, m_y - textH / 2);
        const std::int32_t buttonX = left + textW + m_gap;
        const std::int32_t top = m_y - (upH + downH) / 2;
        m_increase.SetPosition(buttonX, top);
        m_decrease.SetPosition(buttonX, top + upH);
    } else {
        // The same sizes side by side give left = 200 - 72 = 128, the increase button at x 233 and
        // the decrease button at 253.
        const std::int32_t left = m_x - (downW + textW + upW + m_gap) / 2;
        m_text.SetPosition(left, m_y - textH / 2);
        const std::int32_t buttonX = left + textW + m_gap;
        m_increase.SetPosition(buttonX, m_y - upH / 2);
        m_decrease.SetPosition(buttonX + upW, m_y - downH / 2);
    }
}

bool cSpinTextBox::Render()
{
    if (m_visible) {
        cSpinControl::Render();
        m_text.Render();
    }
    return true;
}

bool cSpinTextBox::Release()
{
    cSpinControl::Release();
    return m_text.Release();
}

void cSpinTextBox::SetVisible(bool visible)
{
    cSpinControl::SetVisible(visible);
    m_text.SetVisible(visible);
}

void cSpinTextBox::SetEnable(bool enabled)
{
    cSpinControl::SetEnable(enabled);
    m_text.SetEnable(enabled);
}

void cSpinTextBox::SetDepth(std::int32_t depth)
{
    cSpinControl::SetDepth(depth);
    m_text.SetDepth(depth);
}

} // namespace Lumra
