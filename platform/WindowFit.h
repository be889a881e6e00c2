#pragma once

// Where a window stands on the desktop: inside the display's usable bounds
// (no task bar or panel), its frame included, and never smaller than the
// smallest window the game takes.

namespace Lumra {

struct ScreenRect {
    int x = 0, y = 0, width = 0, height = 0;
};

// What the window manager puts round the drawable area.
struct WindowFrame {
    int top = 0, left = 0, bottom = 0, right = 0;
};

// The drawable area's place for a window asked at `width` x `height`: as
// large as asked where the usable bounds hold it with its frame, else as
// large as they hold (not under the smallest window), centred in them and
// never with its title bar above their top.
ScreenRect FitWindow(int width, int height, ScreenRect usable, WindowFrame frame);

} // namespace Lumra
