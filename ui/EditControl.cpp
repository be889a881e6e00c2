/*
 * Keeps an editable text with a caret and turns key presses and typed characters into edits of it.
 * ProcessInput lets the radio base settle the focus, then HandleKeys moves the caret or changes
 * m_text, after which Redraw draws the text and UpdateCaret places the caret box. m_text, m_length
 * and m_caret count UTF-16 units and must agree before ComputeLineColumn runs, and the line and
 * column must be fresh before UpdateCaret reads them. UpdateCaret may slide the text through
 * ScrollToCaret, which then draws it again.
 */
#include "ui/EditControl.h"

#include "framework/GameClock.h"
#include "framework/NameCharacters.h"
#include "framework/Text.h"
#include "framework/Utf16.h"
#include "graphics/Freetype2.h"
#include "platform/Input.h"
#include "platform/KeyCodes.h"
#include "platform/Window.h"

#include <algorithm>

namespace Lumra {

namespace {

constexpr std::uint32_t kBlinkMs = 500;
constexpr std::uint32_t kCaretColor = 0xFF000000u;

bool IsDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

} // namespace

cEditControl::~cEditControl()
{
    m_caretBox.Release();
}

bool cEditControl::Create(cRenderer* renderer, std::uint32_t width, std::uint32_t height)
{
    if (!cRadioBox::Create(renderer, width, height)) {
        return false;
    }
    SetFrames(m_normalFrame, m_pressedFrame, m_outsideFrame, 6);
    if (!m_caretBox.Create(renderer, 2, 16)) {
        return false;
    }
    m_caretBox.SetColor(kCaretColor);
    m_caretBox.SetVisible(false);
    m_digitsOnly = m_changed = false;
    m_nextBlink = 0;
    UpdateCaret();
    // UpdateCaret lights the caret on a selected field, so Select(false) comes last and leaves it
    // hidden.
    Select(false);
    return true;
}

bool cEditControl::Release()
{
    m_caretBox.Release();
    return cRadioBox::Release();
}

bool cEditControl::LoadFont(const std::string& path, std::int32_t pixelSize)
{
    const bool ok = cRadioBox::LoadFont(path, pixelSize);
    m_caretBox.SetSize(2, std::uint32_t(std::max(GetLineHeight(), 1)));
    UpdateCaret();
    return ok;
}

bool cEditControl::SetFontSize(std::int32_t size)
{
    const bool ok = cRadioBox::SetFontSize(size);
    m_caretBox.SetSize(2, std::uint32_t(std::max(GetLineHeight(), 1)));
    UpdateCaret();
    return ok;
}

bool cEditControl::ProcessInput(const UIInputEvent* events, int count)
{
    if (!m_enabled) {
        return true;
    }
    // The flags start over on each enabled call, so a caller reads them after one call and before
    // the next.
    m_changed = m_refused = m_full = false;
    if (!cRadioBox::ProcessInput(events, count)) {
        return false;
    }
    if (GetState() == kControlSelected) {
        Select(true);
    }
    if (!m_caretBox.ProcessInput(events, count)) {
        return false;
    }
    if (IsSelected()) {
        HandleKeys();
        Blink();
    }
    return true;
}

void cEditControl::Blink()
{
    const std::uint32_t now = timeGetTime();
    // The signed difference survives the wrap of the 32-bit timer: with m_nextBlink at 0xFFFFFFF0
    // and now at 5 it is 21, and the caret flips.
    if (IsSelected() && std::int32_t(now - m_nextBlink) > 0) {
        m_caretBox.SetVisible(!m_caretBox.IsVisible());
        m_nextBlink = now + kBlinkMs;
    }
}

bool cEditControl::HandleKeys()
{
    const auto fired = [this](int key) { return m_keyboard != nullptr && m_keyboard->IsKeyState(key, kEdgePressed); };
    // One editing key a frame, the first that fired in this order.
    if (fired(kKeyBack)) {
        Backspace();
    } else if (fired(kKeyDelete)) {
        Delete();
    } else if (fired(kKeyLeft)) {
        // A surrogate pair is one character: the caret steps over it whole.
        MoveCaret(m_caret > 0 ? std::int32_t(WholeCharacterCut(m_text, std::size_t(m_caret) - 1)) : 0);
    } else if (fired(kKeyRight)) {
        std::size_t units = 1;
        if (m_caret < m_length) {
            CharacterAt(m_text, std::size_t(m_caret), units);
        }
        MoveCaret(std::min(m_caret + std::int32_t(units), m_length));
    } else if (fired(kKeyUp) || fired(kKeyDown)) {
        const std::int32_t lines = std::int32_t(std::count(m_text.begin(), m_text.end(), u'\n')) + 1;
        const std::int32_t line = fired(kKeyUp) ? std::max(m_line - 1, 1) : std::min(m_line + 1, lines);
        std::int32_t start = 0;
        for (std::int32_t l = 1; l < line; ++l) {
            start = std::int32_t(m_text.find(u'\n', std::size_t(start))) + 1;
        }
        MoveCaret(std::min(start + m_column, LineEnd(start)));
    } else if (fired(kKeyHome)) {
        MoveCaret(LineStart(m_caret));
    } else if (fired(kKeyEnd)) {
        MoveCaret(LineEnd(m_caret));
    }
    if (m_window == nullptr) {
        return true;
    }
    // Typed characters, each while the caret has room.
    const std::u16string_view typed = m_window->TypedText();
    bool ok = true;
    for (std::size_t i = 0; i < typed.size(); ++i) {
        const char16_t c = typed[i];
        // Line feeds are dropped here as well, so a text gets a second line only through a
        // caller's InsertText or InsertChar.
        if (c < 0x20 || c == 0x7F) {
            continue; // control characters are keys, not text
        }
        if (!RoomToType()) {
            m_full = true;
            break;
        }
        // A surrogate pair is one character: it goes in whole or not at all.
        std::size_t units = 1;
        const char32_t code = CharacterAt(typed, i, units);
        if (!Takes(code)) {
            m_refused = true;
        } else if (units == 2) {
            // The insert stands left of && so that it runs even after an earlier one failed to
            // draw.
            ok = InsertText(typed.substr(i, 2)) && ok;
        } else {
            ok = InsertChar(c) && ok;
        }
        // Skips the second half of a pair, refused or not, so it is not looked at alone.
        i += units - 1;
    }
    return ok;
}

bool cEditControl::Takes(char32_t code)
{
    // Only what the field's faces draw as itself: anything else would show
    // as a mark standing in for it, here and wherever the text is shown.
    return IsNameCharacter(code) && (GetFont() == nullptr || GetFont()->HasGlyph(code));
}

bool cEditControl::RoomToType()
{
    if (m_maxLength > 0) {
        return m_length < m_maxLength;
    }
    // With no limit set, the caret's distance from the field's left edge, plus 5%, must fit the
    // width. At width 200 a caret at 191 gives 200 and has room; at 192 it gives 201 and has none.
    const std::int32_t d = std::int32_t(float(m_caretBox.GetX() - GetX()) * 1.05f);
    return std::int32_t(GetWidth()) >= d;
}

std::int32_t cEditControl::LineStart(std::int32_t index) const
{
    if (index <= 0) {
        return 0;
    }
    // The search starts one before index, so a caret standing on a line feed still belongs to the
    // line it ends. In "ab", line feed, "cd", index 2 gives 0 and index 3 gives 3.
    const std::size_t lf = m_text.rfind(u'\n', std::size_t(index - 1));
    return lf == std::u16string::npos ? 0 : std::int32_t(lf) + 1;
}

std::int32_t cEditControl::LineEnd(std::int32_t index) const
{
    const std::size_t lf = m_text.find(u'\n', std::size_t(index));
    return lf == std::u16string::npos ? m_length : std::int32_t(lf);
}

bool cEditControl::MoveCaret(std::int32_t caret)
{
    m_caret = std::clamp(caret, 0, m_length);
    ComputeLineColumn();
    UpdateCaret();
    return true;
}

void cEditControl::ComputeLineColumn()
{
    const std::u16string_view before(m_text.data(), std::size_t(m_caret));
    m_line = 1 + std::int32_t(std::count(before.begin(), before.end(), u'\n'));
    m_column = m_caret - LineStart(m_caret);
}

bool cEditControl::InsertChar(char16_t c)
{
    // A non-digit is dropped quietly: true comes back and no flag is set.
    if (m_digitsOnly && !IsDigit(c)) {
        return true;
    }
    return InsertText(std::u16string_view(&c, 1));
}

// Takes the text whole or not at all: in a digits-only field "12a" adds nothing. The length limit
// and Takes are not consulted here; HandleKeys applies them to typed characters.
bool cEditControl::InsertText(std::u16string_view text)
{
    if (m_digitsOnly && !std::all_of(text.begin(), text.end(), IsDigit)) {
        return true;
    }
    m_text.insert(std::size_t(m_caret), text);
    const bool ok = Redraw();
    m_caret += std::int32_t(text.size());
    m_length = std::int32_t(m_text.size());
    ComputeLineColumn();
    UpdateCaret();
    m_changed = true;
    return ok;
}

bool cEditControl::Backspace()
{
    if (m_length == 0 || m_caret == 0) {
        return true;
    }
    // Never leave half a surrogate pair behind.
    const std::size_t from = WholeCharacterCut(m_text, std::size_t(m_caret) - 1);
    // EraseAtCaret removes what follows the caret, so the caret steps back first. After "a" and a
    // pair, caret 3 goes to 1 and count is 2.
    const std::size_t count = std::size_t(m_caret) - from;
    m_caret = std::int32_t(from);
    return EraseAtCaret(count);
}

bool cEditControl::Delete()
{
    if (m_caret >= m_length) {
        return true;
    }
    std::size_t count = 1;
    CharacterAt(m_text, std::size_t(m_caret), count);
    return EraseAtCaret(count);
}

bool cEditControl::EraseAtCaret(std::size_t count)
{
    m_text.erase(std::size_t(m_caret), count);
    m_length = std::int32_t(m_text.size());
    const bool ok = Redraw();
    ComputeLineColumn();
    UpdateCaret();
    return ok;
}

bool cEditControl::ClearText()
{
    m_text.clear();
    m_column = m_length = m_caret = 0;
    m_line = 1;
    m_scrollOffsetX = m_scrollOffsetY = 0;
    UpdateCaret();
    return Redraw();
}

bool cEditControl::SetNumber(std::int32_t value)
{
    ClearText();
    return InsertText(ToU16(value));
}

// An empty text counts as numeric; one with a minus sign does not.
bool cEditControl::IsNumeric() const
{
    return std::all_of(m_text.begin(), m_text.end(), IsDigit);
}

void cEditControl::SetLabels(const char16_t* label, const char16_t* buttonLabel)
{
    if (label != nullptr) {
        m_label = label;
    }
    if (buttonLabel != nullptr) {
        m_buttonLabel = buttonLabel;
    }
}

bool cEditControl::SetPasswordMode()
{
    m_password = true;
    const bool ok = Redraw();
    UpdateCaret();
    return ok;
}

// Replaces unit for unit, so an index into m_text also fits the result, and keeps line feeds so
// the lines break alike.
std::u16string cEditControl::Shown(std::u16string_view text) const
{
    std::u16string shown(text);
    if (m_password) {
        for (char16_t& c : shown) {
            if (c != u'\n') {
                c = u'*';
            }
        }
    }
    return shown;
}

bool cEditControl::Redraw()
{
    if (m_text.empty()) {
        return EraseText();
    }
    const std::u16string shown = Shown(m_text);
    // Slid left, the text starts at its first character wholly inside the
    // field's margin: none is drawn over the field's frame.
    std::size_t first = 0;
    std::int32_t x = m_style.offsetX + m_scrollOffsetX;
    // With offsetX 4, scroll -20 and characters 8 wide, x runs -16, -8, 0, 8 and stops there:
    // three characters are skipped and drawing starts at 8. A line feed ends the skipping, so no
    // line break is lost.
    while (m_scrollOffsetX < 0 && first < shown.size() && shown[first] != u'\n' && x < m_style.offsetX) {
        ++first;
        x = m_style.offsetX + m_scrollOffsetX + MeasureText(std::u16string_view(shown).substr(0, first));
    }
    return DrawTextW(x, m_style.offsetY + m_scrollOffsetY, std::u16string_view(shown).substr(first), m_style.color,
                     true, false);
}

void cEditControl::UpdateCaret()
{
    const std::int32_t start = LineStart(m_caret);
    const std::u16string upTo = Shown(std::u16string_view(m_text).substr(std::size_t(start), std::size_t(m_column)));
    const std::int32_t w = upTo.empty() ? 0 : MeasureText(upTo);
    const std::int32_t lineHeight = GetFont() != nullptr ? GetLineHeight() : 0;
    // Comes before SetPosition, which needs the final m_scrollOffsetX.
    ScrollToCaret(w);
    m_caretBox.SetPosition(GetX() + m_style.offsetX + m_scrollOffsetX + w,
                           GetY() + m_style.offsetY + lineHeight * (m_line - 1));
    // An edit or move lights the caret of a selected field and restarts its blink, so it stays in
    // sight during typing.
    if (IsSelected()) {
        ShowCaret(true);
    }
}

void cEditControl::ScrollToCaret(std::int32_t caretX)
{
    if (m_maxLength <= 0 || GetFont() == nullptr) {
        return;
    }
    const std::int32_t room = std::int32_t(GetWidth()) - 2 * m_style.offsetX;
    const std::u16string shown = Shown(m_text);
    const std::int32_t whole = shown.empty() ? 0 : MeasureText(shown);
    std::int32_t scroll = m_scrollOffsetX;
    // With room 90, a caret at 120 and no scroll yet, the scroll becomes 90 - 120 = -30. If the
    // text then shrinks to 100 with the caret at its end, 100 - 30 = 70 still fits, but the last
    // clamp raises the scroll to 90 - 100 = -10.
    if (caretX + scroll > room) {
        scroll = room - caretX;
    } else if (caretX + scroll < 0) {
        scroll = -caretX;
    }
    // No gap after the text's end while some of it is out of view on the left.
    scroll = std::min(std::max(scroll, std::min(room - whole, 0)), 0);
    if (scroll != m_scrollOffsetX) {
        m_scrollOffsetX = scroll;
        Redraw();
    }
}

void cEditControl::ShowCaret(bool show)
{
    m_caretBox.SetVisible(show && IsVisible() && IsEnable());
    if (show) {
        m_nextBlink = timeGetTime() + kBlinkMs;
    }
}

bool cEditControl::Render()
{
    if (IsVisible()) {
        cRadioBox::Render();
        m_caretBox.Render();
    }
    return true;
}

bool cEditControl::SetPosition(std::int32_t x, std::int32_t y)
{
    // Compared before the base call overwrites the old position. UpdateCaret restarts the blink,
    // so without the test a caller setting the same place each frame would keep the caret lit.
    const bool moved = x != GetX() || y != GetY();
    const bool ok = cRadioBox::SetPosition(x, y);
    if (moved) {
        UpdateCaret();
    }
    return ok;
}

bool cEditControl::SetPositionF(float x, float y)
{
    const bool ok = cRadioBox::SetPositionF(x, y);
    UpdateCaret();
    return ok;
}

bool cEditControl::SetVisible(bool visible)
{
    const bool ok = cRadioBox::SetVisible(visible);
    m_caretBox.SetVisible(visible && IsSelected() && IsEnable());
    return ok;
}

bool cEditControl::SetEnable(bool enabled)
{
    const bool ok = cRadioBox::SetEnable(enabled);
    m_caretBox.SetEnable(enabled);
    if (IsSelected()) {
        m_caretBox.SetVisible(enabled && IsVisible());
    }
    // ProcessInput returns early while disabled and would leave the flag standing.
    m_changed = false;
    return ok;
}

void cEditControl::SetDepth(std::int32_t depth)
{
    cRadioBox::SetDepth(depth);
    m_caretBox.SetDepth(depth);
}

bool cEditControl::SetSelected(bool selected)
{
    const bool ok = cRadioBox::SetSelected(selected);
    ShowCaret(selected);
    return ok;
}

bool cEditControl::SetGroupStart(bool start)
{
    const bool ok = cRadioBox::SetGroupStart(start);
    ShowCaret(start);
    return ok;
}

// Adds only the hiding; on a selected field Blink and UpdateCaret bring the caret up.
bool cEditControl::Select(bool selected)
{
    const bool ok = cRadioBox::Select(selected);
    if (!selected) {
        m_caretBox.SetVisible(false);
    }
    return ok;
}

} // namespace Lumra
