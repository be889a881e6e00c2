#pragma once

#include "ui/Button.h"
#include "ui/UIShader.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace Lumra {

class cKeyboard;
class cWindowState;

// A text entry field. Focus is the radio selection: clicking a field takes
// the focus from the other fields of its group, and only the focused field
// reads keys. Characters come from the window's typed text (so input
// methods work); editing keys from the keyboard's edges.
class cEditControl : public cRadioBox {
public:
    // Where the text starts inside the field, and its colour.
    struct TextStyle {
        std::int32_t offsetX = 0, offsetY = 0;
        std::uint32_t color = 0xFF000000u;
    };

    ~cEditControl() override;

    bool Create(cRenderer* renderer, std::uint32_t width, std::uint32_t height) override;
    bool ProcessInput(const UIInputEvent* events, int count) override;
    bool Render() override;
    bool Release() override;
    bool SetPosition(std::int32_t x, std::int32_t y) override;
    bool SetPositionF(float x, float y) override;
    bool SetVisible(bool visible) override;
    bool SetEnable(bool enabled) override;
    void SetDepth(std::int32_t depth) override;
    bool LoadFont(const std::string& path, std::int32_t pixelSize) override;
    bool SetFontSize(std::int32_t size) override;
    bool SetSelected(bool selected) override;
    bool SetGroupStart(bool start) override;
    bool Select(bool selected) override;

    // Where keys and typed text come from (both may be null).
    void SetInput(const cKeyboard* keyboard, const cWindowState* window)
    {
        m_keyboard = keyboard;
        m_window = window;
    }
    void SetLabels(const char16_t* label, const char16_t* buttonLabel);
    bool SetPasswordMode();
    bool InsertText(std::u16string_view text);
    bool InsertChar(char16_t c);
    bool ClearText();
    bool SetNumber(std::int32_t value);
    bool IsNumeric() const;
    const char16_t* GetText() const { return m_text.c_str(); }
    std::int32_t GetLength() const { return m_length; }
    std::int32_t GetCaret() const { return m_caret; }
    std::int32_t GetLine() const { return m_line; }
    std::int32_t GetColumn() const { return m_column; }
    cUIBoxWithShader& Caret() { return m_caretBox; }
    bool Backspace();
    bool Delete();

    // Taken by the next redraw.
    void SetTextStyle(const TextStyle& style) { m_style = style; }
    const TextStyle& GetTextStyle() const { return m_style; }
    // Only digits are typed; Create clears it.
    void SetDigitsOnly(bool on) { m_digitsOnly = on; }
    bool IsDigitsOnly() const { return m_digitsOnly; }
    // The text changed during the last ProcessInput.
    bool IsChanged() const { return m_changed; }
    // A character typed during the last ProcessInput was left out: the
    // field's faces cannot draw it (an emoji) or no name may hold it.
    bool IsRefused() const { return m_refused; }
    // A character typed during the last ProcessInput found the field full.
    bool WasFull() const { return m_full; }
    // A length in UTF-16 units the field holds, its text sliding sideways to
    // keep the caret in view; 0: as much as its width shows.
    void SetMaxLength(std::int32_t length) { m_maxLength = length; }
    std::int32_t GetMaxLength() const { return m_maxLength; }

private:
    bool HandleKeys();
    // A typed character the field takes.
    bool Takes(char32_t code);
    void Blink();
    bool MoveCaret(std::int32_t caret);
    // Removes count UTF-16 units from the caret on and redraws.
    bool EraseAtCaret(std::size_t count);
    void ComputeLineColumn();
    bool Redraw();
    void UpdateCaret();
    void ShowCaret(bool show);
    std::u16string Shown(std::u16string_view text) const;
    bool RoomToType();
    // Slides a field with a length limit so the caret stays inside it.
    void ScrollToCaret(std::int32_t caretX);
    std::int32_t LineStart(std::int32_t index) const;
    std::int32_t LineEnd(std::int32_t index) const;

    TextStyle m_style;
    std::int32_t m_scrollOffsetX = 0, m_scrollOffsetY = 0;
    bool m_digitsOnly = false;
    bool m_changed = false;
    bool m_refused = false;
    bool m_full = false;
    std::int32_t m_maxLength = 0;
    std::u16string m_text;
    std::u16string m_label = u"Text", m_buttonLabel = u"OK";
    std::int32_t m_column = 0;
    std::int32_t m_line = 1;
    std::int32_t m_length = 0;
    std::int32_t m_caret = 0;
    cUIBoxWithShader m_caretBox;
    std::uint32_t m_nextBlink = 0;
    bool m_password = false;
    const cKeyboard* m_keyboard = nullptr;
    const cWindowState* m_window = nullptr;
};

} // namespace Lumra
