/*
 * Joins an image box and a text label into one control and passes drawing, input, visibility and
 * enabling on to both. Create comes first, because it loads the font that SetIconAndText measures
 * with. A new icon can change the icon's size, so the label is sized after it, and UpdateLayout
 * then places both from m_x and m_y.
 */
#include "ui/IconTextBox.h"

#include "ui/WindowMouse.h"

#include "graphics/Freetype2.h"
#include "platform/Window.h"

#include <algorithm>

namespace Lumra {

namespace {

// Where the text starts inside the label.
constexpr std::int32_t kTextX = 16;

} // namespace

bool cIconTextBox::Create(cAPI* window, cRenderer* renderer, std::uint32_t labelWidth, const std::string& fontName,
                          std::int32_t fontSize)
{
    m_window = window;
    m_renderer = renderer;
    if (!m_icon.Create(renderer, 10, 10) || !m_label.Create(renderer, labelWidth, 10) ||
        !m_label.LoadFont(fontName, fontSize)) {
        return false;
    }
    m_label.SetTextOnly(true);
    return UpdateLayout();
}

bool cIconTextBox::ProcessInput()
{
    UIInputEvent event;
    int count = 0;
    // Being disabled or having no mouse event to read counts as success, so true here does not
    // mean input was handled.
    if (!m_enabled || !ReadWindowMouse(m_window, event, count)) {
        return true;
    }
    return m_icon.ProcessInput(&event, count) && m_label.ProcessInput(&event, count);
}

bool cIconTextBox::Render()
{
    if (!m_visible) {
        return true;
    }
    return m_icon.Render() && m_label.Render();
}

bool cIconTextBox::Release()
{
    // Kept in a variable so that the label is released even when the icon's release fails.
    const bool icon = m_icon.Release();
    return m_label.Release() && icon;
}

bool cIconTextBox::SetPosition(std::int32_t x, std::int32_t y)
{
    m_x = x;
    m_y = y;
    return UpdateLayout();
}

bool cIconTextBox::UpdateLayout()
{
    // A label taller than the icon stands out evenly above and below it.
    const std::int32_t rise = std::int32_t(m_icon.GetHeight() / 2) - std::int32_t(m_label.GetHeight() / 2);
    // With an icon 32 high and a label 48 high, rise is 16 - 24 = -8 and the label starts 8 above
    // the icon. A shorter label gives a positive rise, which min turns into 0, so the tops line
    // up.
    return m_icon.SetPosition(m_x, m_y) &&
           m_label.SetPosition(m_x + std::int32_t(m_icon.GetWidth()), m_y + std::min(rise, 0));
}

bool cIconTextBox::SetIconAndText(std::u16string_view iconFile, std::u16string_view text, std::uint32_t argb)
{
    cFreetype2* font = m_label.GetFont();
    if (font == nullptr || !m_icon.SetImageFile(0, iconFile)) {
        return false;
    }
    // As tall as the icon, or as the text where it is taller: a box of the
    // icon's height would cut a tall line's glyphs.
    std::int32_t breaks = 0;
    font->MeasureText(text, &breaks, kTextX, 0, nullptr);
    // Two breaks make three lines, so a line height of 20 gives a block of 60.
    const std::uint32_t block = std::uint32_t(m_label.GetLineHeight()) * (std::uint32_t(breaks) + 1);
    if (!m_label.SetSize(m_label.GetWidth(), std::max(m_icon.GetHeight(), block)) || !UpdateLayout()) {
        return false;
    }
    // Centres the block in the label: a label 64 high with a block of 40 starts the text at 32 -
    // 20 = 12.
    const std::int32_t y = std::int32_t(m_label.GetHeight() / 2) - std::int32_t(block / 2);
    return m_label.DrawTextW(kTextX, y, text, argb, true, false);
}

bool cIconTextBox::SetVisible(bool show)
{
    if (!m_icon.SetVisible(show) || !m_label.SetVisible(show)) {
        return false;
    }
    m_visible = show;
    return true;
}

bool cIconTextBox::SetEnable(bool enable)
{
    if (!m_icon.SetEnable(enable) || !m_label.SetEnable(enable)) {
        return false;
    }
    m_enabled = enable;
    return true;
}

} // namespace Lumra
