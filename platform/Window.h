#pragma once

#include "framework/Root.h"
#include "platform/InputEvents.h"

#include <cstdint>

namespace Lumra {

// The game's one window: pumps its events once per frame and reports the
// mouse as a UI input event in logical coordinates.
class cAPI : public cRoot {
public:
    virtual bool Create(std::uint32_t width, std::uint32_t height) = 0;
    // False once the window is to close.
    virtual bool Pump() = 0;
    virtual int SetWindowSize(std::uint32_t width, std::uint32_t height) = 0;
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
};

// Button state, cursor and mouse mapping that every window shares.
class cWindowState {
public:
    // Start of a frame's pump.
    void Advance() { m_code = AdvanceMouseState(m_code); }
    void SetCode(std::int32_t code) { m_code = code; }
    void SetCursor(std::int32_t x, std::int32_t y)
    {
        m_cursorX = x;
        m_cursorY = y;
    }
    bool GetMouseState(UIInputEvent* event, int* count) const;

    float scale = 1.0f;
    std::int32_t offsetX = 0;
    std::int32_t offsetY = 0;
    bool quit = false;

private:
    std::int32_t m_code = kMouseNoMessage;
    std::int32_t m_cursorX = 0;
    std::int32_t m_cursorY = 0;
};

} // namespace Lumra
