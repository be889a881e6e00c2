#pragma once

#include <string>

union SDL_Event;

namespace Lumra {

// The X server's time (ms) of the button press or release an SDL window's
// system event (SDL_SYSWMEVENT) carries, and which it is; false for any
// other event.
bool ButtonEventTime(const SDL_Event& event, bool& press, unsigned long& time);

// Real input for a window on an X display (Xvfb in the tests): pointer and
// keys through the XTest extension, so they reach the window as a player's
// would, through the X server and the window's own event queue.
class cXTestInput {
public:
    cXTestInput() = default;
    ~cXTestInput();
    cXTestInput(const cXTestInput&) = delete;
    cXTestInput& operator=(const cXTestInput&) = delete;

    // Connects to $DISPLAY; false (with the reason in Error) without XTest.
    bool Open();
    const std::string& Error() const { return m_error; }
    // The X window later calls act on; it takes the keyboard focus.
    void SetTarget(unsigned long window);

    // Pointer to a point of the target window's client area.
    bool MoveTo(int x, int y);
    // Button 1 is the left button.
    bool Button(int button, bool down);
    // A click as a hand makes one: the press now and the release `heldMs`
    // after it, timed by the X server, whatever the window's frames take
    // meanwhile.
    bool Click(int button, unsigned heldMs);
    // Presses and releases the key that types the character (Shift when the
    // character is its key's second level). Characters no key has are put on
    // a spare key first, as input tools do; the window must take the changed
    // keyboard map before the next such character.
    bool TypeCharacter(char32_t c);
    // Taps a key (its X keysym) `times` times, each press and release sent
    // together with no hold time, as a quick typist or a key sender does.
    bool TapKey(unsigned long keysym, int times = 1);
    static constexpr unsigned long kBackSpace = 0xFF08;
    static constexpr unsigned long kEscape = 0xFF1B;

private:
    bool Key(unsigned keycode, bool down);
    unsigned SpareKeycode();

    void* m_display = nullptr;
    unsigned long m_window = 0;
    unsigned m_spare = 0;
    std::string m_error;
};

} // namespace Lumra
