/*
 * Sends pointer moves, button presses and keys to a window as fake device events, over a
 * connection to the X server of its own. Open comes first, since the events go out over the
 * connection it stores; SetTarget then names the window that gets the keyboard focus and whose
 * coordinates MoveTo translates. Typing looks for a key that gives the character and borrows an
 * empty keycode when none does, which the destructor clears again. ButtonEventTime stands apart:
 * it reads a button event that SDL passes on and needs no connection.
 */
#include "XTestInput.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace Lumra {

namespace {

// The header keeps the connection as void* so that Xlib and its macros stay out of the files that
// include it; this gives the type back.
Display* Dpy(void* display)
{
    return static_cast<Display*>(display);
}

// The keysym of a character: Latin-1 keysyms are the code points, every
// other character has its Unicode keysym.
KeySym KeysymOf(char32_t c)
{
    if ((c >= 0x20 && c <= 0x7E) || (c >= 0xA0 && c <= 0xFF)) {
        return static_cast<KeySym>(c);
    }
    // For example り (U+308A) becomes 0x0100308A, while é (U+00E9) has already returned as plain
    // 0xE9.
    return static_cast<KeySym>(0x01000000u | c);
}

} // namespace

cXTestInput::~cXTestInput()
{
    if (m_display != nullptr) {
        Display* display = Dpy(m_display);
        // The keyboard map belongs to the server and outlives this connection, so a borrowed key
        // is emptied again before closing.
        if (m_spare != 0) {
            KeySym none[2] = {NoSymbol, NoSymbol};
            XChangeKeyboardMapping(display, static_cast<int>(m_spare), 2, none, 1);
        }
        XCloseDisplay(display);
    }
}

bool cXTestInput::Open()
{
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        m_error = "no X display";
        return false;
    }
    int event = 0, error = 0, major = 0, minor = 0;
    if (!XTestQueryExtension(display, &event, &error, &major, &minor)) {
        XCloseDisplay(display);
        m_error = "the X display has no XTest extension";
        return false;
    }
    // Stored only once XTest is known to be there, so after a failed Open the public input calls
    // return false.
    m_display = display;
    return true;
}

void cXTestInput::SetTarget(unsigned long window)
{
    m_window = window;
    if (m_display != nullptr && window != 0) {
        // The window must be viewable by now, or the server answers with a BadMatch error.
        XSetInputFocus(Dpy(m_display), window, RevertToParent, CurrentTime);
        XSync(Dpy(m_display), False);
    }
}

bool cXTestInput::MoveTo(int x, int y)
{
    if (m_display == nullptr || m_window == 0) {
        return false;
    }
    Display* display = Dpy(m_display);
    int rootX = 0, rootY = 0;
    Window child = 0;
    // XTest moves the pointer in root coordinates: with the window's client area at (30, 50), the
    // point (100, 100) becomes (130, 150). Asking on each move keeps this right after the window
    // has moved.
    XTranslateCoordinates(display, m_window, DefaultRootWindow(display), x, y, &rootX, &rootY, &child);
    XTestFakeMotionEvent(display, -1, rootX, rootY, CurrentTime);
    XSync(display, False);
    return true;
}

bool cXTestInput::Button(int button, bool down)
{
    if (m_display == nullptr) {
        return false;
    }
    XTestFakeButtonEvent(Dpy(m_display), static_cast<unsigned>(button), down ? True : False, CurrentTime);
    XSync(Dpy(m_display), False);
    return true;
}

bool cXTestInput::Click(int button, unsigned heldMs)
{
    if (m_display == nullptr) {
        return false;
    }
    Display* display = Dpy(m_display);
    // The last argument is a delay in milliseconds, not a time stamp: CurrentTime is 0, so the
    // press goes out at once.
    XTestFakeButtonEvent(display, static_cast<unsigned>(button), True, CurrentTime);
    // The server holds the release back: flushed, not waited for.
    XTestFakeButtonEvent(display, static_cast<unsigned>(button), False, heldMs);
    // An XSync would block here until the delayed release had been handled, and the caller could
    // not run its frames meanwhile.
    XFlush(display);
    return true;
}

bool ButtonEventTime(const SDL_Event& event, bool& press, unsigned long& time)
{
    if (event.type != SDL_SYSWMEVENT || event.syswm.msg == nullptr || event.syswm.msg->subsystem != SDL_SYSWM_X11) {
        return false;
    }
    // The message is a union, so its X11 part may be read only after the subsystem check above.
    const XEvent& x = event.syswm.msg->msg.x11.event;
    if (x.type != ButtonPress && x.type != ButtonRelease) {
        return false;
    }
    press = x.type == ButtonPress;
    time = x.xbutton.time;
    return true;
}

// Only queues the event: callers have checked the connection and call XSync once their whole
// sequence is queued.
bool cXTestInput::Key(unsigned keycode, bool down)
{
    return XTestFakeKeyEvent(Dpy(m_display), keycode, down ? True : False, CurrentTime) != 0;
}

// Finds the key once and keeps it, so later characters without a key replace one another on it.
// Returns 0 when no key is free.
unsigned cXTestInput::SpareKeycode()
{
    if (m_spare != 0) {
        return m_spare;
    }
    Display* display = Dpy(m_display);
    int low = 0, high = 0;
    XDisplayKeycodes(display, &low, &high);
    int perCode = 0;
    KeySym* map = XGetKeyboardMapping(display, static_cast<KeyCode>(low), high - low + 1, &perCode);
    if (map == nullptr) {
        return 0;
    }
    // The highest key with nothing on it.
    for (int code = high; code >= low && m_spare == 0; --code) {
        bool empty = true;
        for (int i = 0; i < perCode; ++i) {
            // The map is one flat array with perCode entries to a key: with low 8 and perCode 7,
            // keycode 10 starts at index 14.
            empty = empty && map[(code - low) * perCode + i] == NoSymbol;
        }
        if (empty) {
            m_spare = static_cast<unsigned>(code);
        }
    }
    XFree(map);
    return m_spare;
}

bool cXTestInput::TapKey(unsigned long keysym, int times)
{
    if (m_display == nullptr) {
        return false;
    }
    Display* display = Dpy(m_display);
    const unsigned code = XKeysymToKeycode(display, static_cast<KeySym>(keysym));
    // A keysym that no key carries gives keycode 0; nothing is sent then and the result is false.
    bool ok = code != 0;
    for (int i = 0; ok && i < times; ++i) {
        ok = Key(code, true) && Key(code, false);
    }
    XSync(display, False);
    return ok;
}

bool cXTestInput::TypeCharacter(char32_t c)
{
    if (m_display == nullptr) {
        return false;
    }
    Display* display = Dpy(m_display);
    const KeySym sym = KeysymOf(c);
    unsigned code = XKeysymToKeycode(display, sym);
    bool shift = false;
    // The lookup may match a key on any level, but only the plain and the Shift level can be typed
    // here. For "A" the plain level holds "a" and the Shift level "A", so Shift is needed; a match
    // on any other level is dropped in favour of the spare key.
    if (code != 0 && XkbKeycodeToKeysym(display, static_cast<KeyCode>(code), 0, 0) != sym) {
        shift = XkbKeycodeToKeysym(display, static_cast<KeyCode>(code), 0, 1) == sym;
        if (!shift) {
            code = 0;
        }
    }
    if (code == 0) {
        code = SpareKeycode();
        if (code == 0) {
            return false;
        }
        // The character goes on both levels, so it comes out the same with or without Shift.
        KeySym both[2] = {sym, sym};
        XChangeKeyboardMapping(display, static_cast<int>(code), 2, both, 1);
        XSync(display, False);
    }
    const unsigned shiftCode = XKeysymToKeycode(display, XK_Shift_L);
    bool ok = true;
    if (shift) {
        ok = Key(shiftCode, true);
    }
    ok = Key(code, true) && Key(code, false) && ok;
    if (shift) {
        // The call stands before "&& ok" so that Shift is let go even when an earlier key failed.
        ok = Key(shiftCode, false) && ok;
    }
    XSync(display, False);
    return ok;
}

} // namespace Lumra
