#pragma once

#include "framework/Root.h"
#include "ui/Button.h"
#include "ui/ResizingBox.h"
#include "ui/UIShader.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Lumra {

class cSound;
class cSoundFactory;

// What a modal message box needs of the application: the frame's mouse
// event, one step of the application (message pump and rendering, no game
// update) and the sound factory.
class cMessageBoxHost {
public:
    virtual ~cMessageBoxHost() = default;
    // This frame's mouse event in logical pixels; count 0 when none.
    virtual bool GetMouseEvent(UIInputEvent* event, int* count) = 0;
    // False when the application stops (its window closed).
    virtual bool Step() = 0;
    virtual cSoundFactory* SoundFactory() = 0;
    // Whether a key (scan code) is down now; a host without a keyboard has none.
    virtual bool IsKeyDown(int key) const
    {
        (void)key;
        return false;
    }
};

// The modal popup: a frame centred over a dimmed screen, a title and a
// message in the frame's label, one button (OK) or two (yes and no). Show
// waits for a click, stepping the application, and answers which button.
class cMessageBox : public cRoot {
public:
    cMessageBox();
    ~cMessageBox() override;
    cMessageBox(const cMessageBox&) = delete;
    cMessageBox& operator=(const cMessageBox&) = delete;

    // One step with the host's mouse event.
    bool Update();
    // One step with the given mouse events.
    virtual bool Update(const UIInputEvent* events, int count);
    virtual bool Render();
    virtual bool Release();
    virtual bool OnShow() { return true; }
    virtual bool OnHide() { return true; }
    virtual bool Layout();

    // Labels, title and paths may be null or empty (the title is then none).
    bool Create(cMessageBoxHost* host, cRenderer* renderer, const char16_t* layoutFile, std::int32_t width,
                std::int32_t height, const std::string& fontName, std::int32_t unused1, std::int32_t unused2,
                const char16_t* title, std::uint32_t titleColor, const char16_t* firstOfTwo,
                const char16_t* secondOfTwo, const char16_t* single, std::int32_t textStyle,
                std::uint32_t outlineColor);
    void SetButtonLabels(const char16_t* firstOfTwo, const char16_t* secondOfTwo, const char16_t* single);
    bool SetButtonImage(std::u16string_view path);
    bool SetButtonSounds();
    bool SetPopupSound();
    bool CreateButtons(std::int32_t kind);
    // 0 first (or only) button, 1 second, -1 no answer (the application
    // stopped, or a text could not be drawn); 1 at once when already open.
    std::int32_t Show(std::u16string_view text, std::int32_t kind, std::uint32_t textColor);
    std::int32_t GetResult();
    bool SetVisible(bool visible);
    bool SetEnable(bool enabled);

    static std::uint32_t CountLineFeeds(std::u16string_view text);

    bool IsOpen() const { return m_open; }
    bool IsShown() const { return m_shown; }
    std::int32_t GetKind() const { return m_kind; }
    cResizingBox& Frame() { return m_frame; }
    cUIBoxWithShader& DimmingBox() { return m_dimming; }
    const std::vector<std::unique_ptr<cButton>>& Buttons() const { return m_buttons; }
    void SetTitle(std::u16string_view title) { m_title = title; }
    // The message last shown, its lines broken where the frame drew them.
    const std::u16string& LaidOutText() const { return m_laidOut; }

protected:
    bool DrawCaption(cButton& button, const std::u16string& caption);
    // Within a frame `frameHeight` high: the title's top, and the first and
    // past-the-last rows the message's lines may take.
    static std::int32_t TitleTop(std::int32_t frameHeight, std::int32_t titleHeight);
    static std::int32_t TextTop(std::int32_t frameHeight, std::int32_t titleHeight);
    std::int32_t TextBottom(std::int32_t frameHeight) const;
    // Where the buttons' middles stand, from the frame's top.
    std::int32_t ButtonsCentre(std::int32_t frameHeight) const;
    // The frame's height for a message `block` high: its own, or taller
    // when the lines would run under the buttons.
    std::int32_t FitHeight(std::int32_t block, std::int32_t titleHeight) const;
    // Enter answers with the first button, Escape with the last, each on its
    // release after a press seen while the box was open: a key already down
    // when the box opened does not answer it, and the screen below never
    // sees the key that did.
    struct KeyWatch {
        bool seenUp = false;
        bool pressed = false;
        bool Released(bool down);
    };
    // From the next Update on, only presses made while the box is open count.
    void WatchKeys()
    {
        m_enterKey = {};
        m_escapeKey = {};
    }
    void AnswerFromKeys();
    // Steps the host until the box is answered or the host stops; the box
    // is the UI manager's input owner meanwhile.
    void WaitForAnswer();
    // The box's pieces into the UI queue, inside its input owner while open.
    virtual bool QueuePieces();
    void Answer(std::int32_t result);
    // The frame, the buttons and the dim layer, in that order.
    template <typename Apply> void ForEachPiece(Apply apply);

    cMessageBoxHost* m_host = nullptr;
    cRenderer* m_renderer = nullptr;
    std::int32_t m_kind = 0;
    cResizingBox m_frame;
    cUIBoxWithShader m_dimming;
    std::vector<std::unique_ptr<cButton>> m_buttons;
    std::u16string m_firstImage, m_secondImage, m_firstSound, m_secondSound;
    std::u16string m_firstOfTwo, m_secondOfTwo, m_single, m_title;
    std::u16string m_laidOut;
    // The frame's height as created; a long message makes it taller for its show.
    std::int32_t m_height = 0;
    std::uint32_t m_titleColor = 0xFFFFFFFFu;
    std::int32_t m_result = -1;
    std::unique_ptr<cSound> m_popupSound;
    bool m_shown = false;
    bool m_open = false;
    std::int32_t m_textStyle = 2;
    std::uint32_t m_outlineColor = 0xFF000000u;
    std::string m_fontName;
    std::int32_t m_fontSize = 0;
    KeyWatch m_enterKey, m_escapeKey;
    // The UI manager's input owner while the box waits for its answer: its
    // boxes are drawn over the screen's, whenever they are queued.
    std::int32_t m_owner = 0;
};

} // namespace Lumra
