/*
 * Keeps the texts drawn into the box together with their positions and colours, so the pixels can
 * be made again at another scroll offset. AddTextA and AddTextW draw at once, store the line and
 * pass the font's measured extent to the scroll bar. ProcessInput lets the bar take the mouse and
 * calls Redraw when the offset has moved. Redraw goes through the narrow lines and then the wide
 * ones; they share one set of pixels but are stored apart, so the order of adding between the two
 * kinds is not kept.
 */
#include "ui/ScrollText.h"

#include "graphics/Font.h"
#include "graphics/Freetype2.h"

namespace Lumra {

cScrollText::~cScrollText() = default;

bool cScrollText::Create(cRenderer* renderer, std::uint32_t width, std::uint32_t height)
{
    if (!m_scrollBar.Create(renderer, width, height)) {
        return false;
    }
    return cStaticText::Create(renderer, width, height);
}

bool cScrollText::Release()
{
    const bool ok = cStaticText::Release();
    m_scrollBar.Release();
    m_linesA.clear();
    m_linesW.clear();
    return ok;
}

bool cScrollText::Draw()
{
    const bool ok = cStaticText::Draw();
    // The thumbs belong to the text: drawn with it, not queued on their own.
    return m_scrollBar.Draw() && ok;
}

bool cScrollText::SetPosition(std::int32_t x, std::int32_t y)
{
    const bool ok = cStaticText::SetPosition(x, y);
    // The bar's call stands before ok, so the bar moves along even when the text's own call
    // failed.
    return m_scrollBar.SetPosition(x, y) && ok;
}

bool cScrollText::SetPositionF(float x, float y)
{
    const bool ok = cStaticText::SetPositionF(x, y);
    return m_scrollBar.SetPositionF(x, y) && ok;
}

bool cScrollText::SetSize(std::uint32_t width, std::uint32_t height)
{
    const bool ok = cStaticText::SetSize(width, height);
    return m_scrollBar.SetSize(width, height) && ok;
}

bool cScrollText::EraseText()
{
    return cStaticText::EraseText();
}

bool cScrollText::ProcessInput(const UIInputEvent* events, int count)
{
    if (!m_enabled) {
        return true;
    }
    if (m_movable && !OnDrag(events, count)) {
        return false;
    }
    // Taken before the bar sees the events; comparing afterwards is what reveals a shift.
    const std::int32_t oldX = m_scrollBar.GetOffsetX(), oldY = m_scrollBar.GetOffsetY();
    if (!m_scrollBar.ProcessInput(events, count)) {
        return false;
    }
    if (events == nullptr || count <= 0) {
        return true;
    }
    const std::int32_t code = events[0].code;
    const bool shifted = m_scrollBar.GetOffsetX() != oldX || m_scrollBar.GetOffsetY() != oldY;
    // A redraw goes over the stored lines again, so it is kept to a changed offset, a held drag
    // that has moved, and a bouncing bar without a mouse event.
    if (shifted || (code == kMouseLeftHeld && m_scrollBar.HasMoved()) ||
        (code == kMouseNone && m_scrollBar.IsBouncing())) {
        return Redraw();
    }
    return true;
}

// Ink from 10 to 310 gives a content width of 300. Without a font the previous extent stays.
void cScrollText::TakeExtent()
{
    const cFont* font = GetFont();
    if (font == nullptr) {
        return;
    }
    m_extentLeft = font->GetDrawnLeft();
    m_extentTop = font->GetDrawnTop();
    m_extentRight = font->GetDrawnRight();
    m_extentBottom = font->GetDrawnBottom();
    // Nothing drawn (an empty text) leaves the extent inverted at the ends
    // of the range: no content, not a difference that overflows.
    const std::int32_t width =
        m_extentRight > m_extentLeft ? std::int32_t(std::int64_t(m_extentRight) - m_extentLeft) : 0;
    const std::int32_t height =
        m_extentBottom > m_extentTop ? std::int32_t(std::int64_t(m_extentBottom) - m_extentTop) : 0;
    m_scrollBar.SetContent(m_extentLeft, m_extentTop, width, height);
    m_scrollBar.UpdateThumb();
}

// The line is stored even when drawing it fails, so a later Redraw tries it again.
template <typename StringT>
bool cScrollText::AddLine(std::vector<Line<StringT>>& lines, std::int32_t x, std::int32_t y,
                          std::basic_string_view<typename StringT::value_type> text, std::uint32_t argb, bool replace)
{
    if (replace) {
        lines.clear();
        m_scrollBar.ResetScroll();
    }
    bool ok;
    if constexpr (sizeof(typename StringT::value_type) == 1) {
        ok = DrawTextA(x, y, text, argb, replace, false);
    } else {
        ok = DrawTextW(x, y, text, argb, replace, false);
    }
    lines.push_back({x, y, StringT(text), argb});
    TakeExtent();
    return ok;
}

bool cScrollText::AddTextW(std::int32_t x, std::int32_t y, std::u16string_view text, std::uint32_t argb, bool replace)
{
    return AddLine(m_linesW, x, y, text, argb, replace);
}

bool cScrollText::AddTextA(std::int32_t x, std::int32_t y, std::string_view text, std::uint32_t argb, bool replace)
{
    return AddLine(m_linesA, x, y, text, argb, replace);
}

// Draws each stored line at its own position plus the bar's offset. replace is shared with the
// caller: the first text handed on for drawing clears it, so later ones are added on top, and it
// is still true at the end if nothing was in view.
template <typename StringT> bool cScrollText::RedrawLines(const std::vector<Line<StringT>>& lines, bool& replace)
{
    using View = std::basic_string_view<typename StringT::value_type>;
    const cFont* font = GetFont();
    // Only with word wrap off does one '\n' mean one line height; wrapped text is passed on whole.
    const bool wrapped = font == nullptr || font->GetWordWrap();
    const std::int32_t lineHeight = GetLineHeight();
    const std::int32_t height = std::int32_t(GetHeight());
    bool ok = true;
    for (const auto& line : lines) {
        const std::int32_t x = m_scrollBar.GetOffsetX() + line.x;
        std::int32_t y = line.y + m_scrollBar.GetOffsetY();
        View text(line.text);
        if (!wrapped && lineHeight > 0) {
            // Lines wholly above the box are skipped, those below it cut off.
            while (y + lineHeight <= 0 && !text.empty()) {
                // With a line height of 20 and y at -50, two lines are dropped and the text starts
                // at -10, where its lower half still shows.
                const std::size_t br = text.find(typename StringT::value_type('\n'));
                text = br == View::npos ? View() : text.substr(br + 1);
                y += lineHeight;
            }
            std::int32_t lineTop = y;
            std::size_t end = 0;
            // Going on from -10 in a box 100 high, the lines at -10, 10, 30, 50, 70 and 90 are
            // kept and the text is cut before the one at 110.
            while (end < text.size() && lineTop < height) {
                const std::size_t br = text.find(typename StringT::value_type('\n'), end);
                end = br == View::npos ? text.size() : br + 1;
                lineTop += lineHeight;
            }
            text = text.substr(0, end);
        }
        if (text.empty()) {
            continue;
        }
        bool drawn;
        if constexpr (sizeof(typename StringT::value_type) == 1) {
            drawn = DrawTextA(x, y, text, line.colour, replace, false);
        } else {
            drawn = DrawTextW(x, y, text, line.colour, replace, false);
        }
        ok = drawn && ok;
        replace = false;
    }
    return ok;
}

// The extent stays as AddLine took it: measuring the clipped text here would shrink the range that
// can be scrolled.
bool cScrollText::Redraw()
{
    // Only the first line drawn replaces the pixels: both kinds share them.
    bool replace = true;
    bool ok = RedrawLines(m_linesA, replace);
    ok = RedrawLines(m_linesW, replace) && ok;
    if (replace) {
        // Nothing left in view: the old pixels must not linger.
        cStaticText::EraseText();
    }
    return ok;
}

} // namespace Lumra
