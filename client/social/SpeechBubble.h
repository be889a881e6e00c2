#pragma once

#include "ui/ResizingBox.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace Lumra {

class cClientHost;
class cSound;
class cSoundFactory;

// A frame with a label that types its text out one character at a time. A
// left-button release anywhere first completes the text, then empties and
// hides the bubble; an empty bubble counts as dismissed.
class cSpeechBubble : public cResizingBox {
public:
    static constexpr std::uint32_t kTypingInterval = 24;
    static constexpr char16_t kClickSound[] = u"ResourceFiles/Sounds/normal_btn.wav";

    cSpeechBubble();
    ~cSpeechBubble() override;

    bool Create(cRenderer* renderer, std::int32_t width, std::int32_t height) override;
    bool CreateFromImage(cRenderer* renderer, const char16_t* file) override;
    bool LoadXML(cRenderer* renderer, const char16_t* file, std::int32_t width, std::int32_t height) override;
    bool Build(cRenderer* renderer, std::int32_t type, const std::vector<ResizingPiece>& pieces, std::int32_t width,
               std::int32_t height) override;
    bool ProcessInput(const UIInputEvent* events, int count) override;
    bool Release() override;

    // False for a null text; an empty one empties and hides the bubble.
    bool SetText(const char16_t* text);
    bool SetText(std::u16string_view text);
    // The button sound of the game, played by a completing or dismissing click.
    bool SetClickSound(cClientHost* app);
    bool SetClickSound(cSoundFactory* factory);

    std::uint32_t GetTotalChars() const { return m_total; }
    std::uint32_t GetShownChars() const { return m_shown; }
    std::uint32_t GetTypingInterval() const { return m_interval; }
    void SetTypingInterval(std::uint32_t ms) { m_interval = ms; }
    const std::u16string& GetWrappedText() const { return m_wrapped; }
    bool IsTypingDone() const { return m_typingDone; }
    bool IsDismissed() const { return m_dismissed; }
    bool HasClickSound() const { return m_clickSound != nullptr; }

    // Set by the owner before the first text.
    void SetTextMargin(std::int32_t x, std::int32_t y)
    {
        m_marginX = x;
        m_marginY = y;
    }
    std::int32_t GetTextMarginX() const { return m_marginX; }
    std::int32_t GetTextMarginY() const { return m_marginY; }
    void SetTextColor(std::uint32_t argb) { m_textColor = argb; }
    std::uint32_t GetTextColor() const { return m_textColor; }
    // The frame fits the text's width, or its one line's height.
    void SetAutoSize(bool width, bool height)
    {
        m_autoWidth = width;
        m_autoHeight = height;
    }
    bool IsAutoWidth() const { return m_autoWidth; }
    bool IsAutoHeight() const { return m_autoHeight; }

private:
    void Reset();
    bool ShowTyped();
    void PlayClick();

    std::uint32_t m_total = 0;
    std::uint32_t m_shown = 0;
    std::uint32_t m_interval = kTypingInterval;
    std::uint32_t m_nextCharTime = 0;
    std::unique_ptr<cSound> m_clickSound;
    std::u16string m_wrapped;
    bool m_typingDone = false;
    bool m_dismissed = true;
    std::int32_t m_marginX = 0;
    std::int32_t m_marginY = 0;
    std::uint32_t m_textColor = 0xFF000000u;
    bool m_autoWidth = false;
    bool m_autoHeight = false;
};

} // namespace Lumra
