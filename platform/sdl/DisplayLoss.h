#pragma once

struct SDL_Window;

namespace Lumra {

// When the X server goes away, Xlib's own handlers end the process with
// exit(1) from inside whichever call noticed (a frame's buffer swap), and the
// static destructors then run under a half-done frame. Watched, the loss is
// logged once and Xlib hands control back: from then on every call on that
// connection returns at once, the frame ends as usual, and the window reports
// a close, so the game releases everything in order as when the player
// closes it. A request the display refuses (as a server going away does) is
// logged instead of ending the process.
//
// Watches the X connection of `window`; nothing for other video drivers.
void WatchDisplayLoss(SDL_Window* window);
// Whether the watched display went away.
bool DisplayLost();

} // namespace Lumra
