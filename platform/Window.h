#pragma once

#include "framework/Root.h"
#include "platform/InputEvents.h"
#include "platform/WindowEvents.h"

#include <array>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

namespace Lumra {

class cGLSurface;
class cWindowState;

// The game's one window: pumps its events once per frame and reports the
// mouse as a UI input event in logical coordinates.
class cAPI : public cRoot {
public:
    virtual bool Create(std::uint32_t width, std::uint32_t height) = 0;
    // False once the window is to close.
    virtual bool Pump() = 0;
    virtual int SetWindowSize(std::uint32_t width, std::uint32_t height) = 0;
    // Shows a window kept hidden until its first frame is ready, so that it
    // never shows an empty (black) inside; nothing for a window already shown.
    virtual void Show() {}
    // The exit code the window closed with.
    virtual int Release() = 0;
    // One event (count 1) with the current state code; not consumed.
    virtual bool GetMouseState(UIInputEvent* event, int* count) = 0;
    virtual void SetMouseScale(float scale) = 0;
    virtual float GetMouseScale() const = 0;
    virtual void SetMouseOffset(std::int32_t x, std::int32_t y) = 0;
    // The game's language id of the user's language (0 when not one of them).
    virtual int GetLanguage() = 0;
    // Asks the window to close; the next Pump answers false.
    virtual bool Close() = 0;
    // Why the last Create failed, naming the display; empty when unknown.
    virtual std::string CreateFailure() const { return {}; }

    // The drawable area in pixels; false for a window that has none.
    virtual bool GetClientSize(std::uint32_t& width, std::uint32_t& height) const
    {
        (void)width;
        (void)height;
        return false;
    }
    // Keys and buttons as the last Pump left them; null for a window that
    // takes no input.
    virtual const cWindowState* InputState() const { return nullptr; }
    // Whether a key is down as the last Pump left it (false without input).
    bool IsKeyDown(int key) const;
    // The GL drawing surface of a window made for the GL renderer; null
    // otherwise.
    virtual cGLSurface* GetGLSurface() { return nullptr; }
};

// Button state, cursor, keys and mouse mapping that every window shares. The
// window applies its events here during Pump; the keyboard and mouse devices
// read what is down from here at their Poll.
class cWindowState {
public:
    // Start of a frame's pump: events held back by the last pump come first.
    void Advance();
    void SetCode(std::int32_t code) { m_code = code; }
    void SetCursor(std::int32_t x, std::int32_t y)
    {
        m_cursorX = x;
        m_cursorY = y;
    }
    // Takes one event into the state: a button message sets the state code,
    // keys and buttons go down and up, the wheel adds up. One button code a
    // frame, but none is lost: a button or wheel message that would replace
    // a button code of this pump, or the release of a key or button that
    // went down in this pump, waits for the next pump with every event after
    // it. Keys likewise: a key's release after its press, or its press after
    // its release, in one pump waits, so each press is seen by a poll.
    void Apply(const WindowEvent& event);
    // Events held back for the next pump.
    std::size_t Waiting() const { return m_waiting.size(); }
    bool GetMouseState(UIInputEvent* event, int* count) const;

    bool KeyDown(int key) const { return key > 0 && key < 256 && m_keys[static_cast<std::size_t>(key)]; }
    bool ButtonDown(int button) const
    {
        return button >= 0 && button < 4 && m_buttons[static_cast<std::size_t>(button)];
    }
    // What was typed since the frame began (UTF-16, input methods included).
    std::u16string_view TypedText() const { return m_typed; }
    std::int32_t CursorX() const { return m_cursorX; }
    std::int32_t CursorY() const { return m_cursorY; }
    // Sum of every wheel movement so far, in device units (120 a notch).
    std::int32_t WheelTotal() const { return m_wheel; }
    std::uint32_t ClientWidth() const { return m_clientWidth; }
    std::uint32_t ClientHeight() const { return m_clientHeight; }
    void SetClientSize(std::uint32_t width, std::uint32_t height)
    {
        m_clientWidth = width;
        m_clientHeight = height;
    }

    float scale = 1.0f;
    std::int32_t offsetX = 0;
    std::int32_t offsetY = 0;
    bool quit = false;

private:
    bool MustWait(const WindowEvent& event) const;
    void ApplyNow(const WindowEvent& event);

    std::int32_t m_code = kMouseNoMessage;
    std::uint32_t m_codeTime = 0;
    std::int32_t m_cursorX = 0;
    std::int32_t m_cursorY = 0;
    std::int32_t m_wheel = 0;
    std::int32_t m_wheelAtFrameStart = 0;
    std::uint32_t m_clientWidth = 0;
    std::uint32_t m_clientHeight = 0;
    std::array<bool, 256> m_keys{};
    std::array<bool, 4> m_buttons{};
    std::u16string m_typed;
    // What went down, and whether a button message set the code, in this
    // pump.
    std::array<bool, 256> m_keysPressedNow{};
    std::array<bool, 256> m_keysReleasedNow{};
    std::array<bool, 4> m_buttonsPressedNow{};
    bool m_buttonCodeNow = false;
    std::deque<WindowEvent> m_waiting;
};

inline bool cAPI::IsKeyDown(int key) const
{
    const cWindowState* state = InputState();
    return state != nullptr && state->KeyDown(key);
}

} // namespace Lumra
