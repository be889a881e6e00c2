#pragma once

#include "platform/ConfigDialogModel.h"
#include "platform/WindowFit.h"

#include <cstdint>
#include <string>
#include <vector>

struct SDL_Window;

namespace Lumra {

// Holds SDL's video subsystem while alive (SDL counts the holders). Only a
// driver that shows a window is taken, unless SDL_VIDEODRIVER names one (the
// off-screen tests do).
class cSdlVideo {
public:
    cSdlVideo();
    ~cSdlVideo();
    cSdlVideo(const cSdlVideo&) = delete;
    cSdlVideo& operator=(const cSdlVideo&) = delete;
    // False when no display can be reached; Error names the display and the
    // drivers tried.
    bool Ok() const { return m_ok; }
    const std::string& Error() const { return m_error; }

private:
    bool m_ok = false;
    std::string m_error;
};

// The display the window would open on: DISPLAY, else WAYLAND_DISPLAY; empty
// when neither is set.
std::string DisplayName();

// Lets go of whatever SDL still holds: the process's last platform call.
void SdlShutdown();

// The primary display's modes in SDL's order (repeats for other refresh
// rates included); empty without a display.
std::vector<DisplayMode> SdlDisplayModes();
// The desktop's size; false without a display.
bool SdlDesktopSize(std::uint32_t& width, std::uint32_t& height);
// The room a window's drawable area has on the primary display: its usable
// bounds (no task bar or panel) less the frame the window manager puts
// round `framed` (a title bar's height when it cannot say). 0 x 0 without a
// display.
DisplayMode SdlWorkArea(SDL_Window* framed);
// The primary display's usable bounds; false without a display.
bool SdlUsableBounds(ScreenRect& usable);
// The frame round `framed` (a title bar's height alone when the window
// manager cannot say: before the window is shown, or without a manager).
WindowFrame SdlWindowFrame(SDL_Window* framed);

} // namespace Lumra
