#pragma once

struct SDL_Window;

namespace Lumra {

// When the X server goes away, Xlib's own handlers end the process with
// exit(1) from inside whichever call noticed, and the static destructors then
// run under a half-done frame or a half-made window. Watched instead:
//
// - Before the game's window is watched (while SDL connects, while the window
//   and its context are made) and under a message box's own connection, the
//   loss is logged and the process ends at once with 1: a failed start, with
//   nothing made yet that an orderly end would keep (with 0 only when the
//   game's display already went in play and the game was ending anyway).
// - Once the window is watched, the loss is logged once and Xlib hands control
//   back: from then on most calls on that connection return at once, and the
//   window reports a close, so the game releases everything in order as when
//   the player closes it. A call that waits for the server's answer for ever
//   (SDL's own wait for a window to be mapped or unmapped) would never
//   return: the window shows and goes without those waits (ShowWithoutWaiting,
//   and no destroying after a loss), and a loss during SDL's own part of
//   showing or destroying it ends the process there, with 0 once the window
//   showed, else with 1.
// - A request the display refuses is logged instead of ending the process;
//   one refused because another program destroyed the game's window counts
//   as the window gone: the game ends as when it closes.
// - In a message box's own process (BoxProcess.h) either failure ends that
//   process at once, writing nothing; the game says it once the box returns.

// Mesa's GLX reads its answers through xcb and takes a missing answer from a
// connection that broke meanwhile for a real one: a display that goes while
// the window and its context are made can end the process by SIGSEGV inside
// the driver. While a guard lives (around those calls only), a fault with
// the display's server gone is that loss: logged, and the process ends with
// 1. Any other fault is handled as without the guard.
class cDisplayGoneGuard {
public:
    cDisplayGoneGuard();
    ~cDisplayGoneGuard();
    cDisplayGoneGuard(const cDisplayGoneGuard&) = delete;
    cDisplayGoneGuard& operator=(const cDisplayGoneGuard&) = delete;

private:
    bool m_active = false;
};

// Takes the display's failures over from Xlib's handlers: from before SDL
// connects, so a loss while the window is made is handled too.
void HandleDisplayFailures();
// Watches the X connection of `window`, the game's own; nothing for other
// video drivers. Null stops the watch (the window is released).
void WatchDisplayLoss(SDL_Window* window);
// The display went away while a message box showed (its own process saw
// it): said as a failed start, and the display is touched no more.
void NoteDisplayLostUnderBox();
// Whether the watched display went away, or another program destroyed the
// watched window: either way it must not be destroyed or waited on again.
bool DisplayLost();
// Maps `window` and waits a bounded time for the display to show it, then
// lets SDL show it (it no longer waits). False, the window left unshown,
// when the display went, the window was destroyed, or it did not show in
// time.
bool ShowWithoutWaiting(SDL_Window* window);
// Destroys `window` unless the display or the window went; a loss while SDL
// unmaps it ends the process (see above) rather than waiting for ever.
void DestroyWithoutWaiting(SDL_Window* window);

} // namespace Lumra
