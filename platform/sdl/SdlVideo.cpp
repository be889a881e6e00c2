#include "platform/sdl/SdlVideo.h"

#include "platform/sdl/DisplayLoss.h"

#include <SDL.h>

#include <chrono>
#include <cstdlib>
#include <string_view>
#include <thread>

namespace Lumra {

namespace {

bool ShowsNothing(std::string_view driver)
{
    return driver == "offscreen" || driver == "dummy" || driver == "evdev";
}

// Left to itself SDL falls back to a driver that draws into memory when no
// display answers, and the game would run with no window at all. Unless a
// test or tool names a driver, only those that show a window are asked for.
// Returns the drivers asked for; empty when a setting chose.
std::string AskForWindowDrivers()
{
    const char* chosen = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    if (chosen != nullptr && *chosen != '\0') {
        return std::string(chosen);
    }
    std::string drivers;
    for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
        const char* name = SDL_GetVideoDriver(i);
        if (name != nullptr && !ShowsNothing(name)) {
            drivers += drivers.empty() ? "" : ",";
            drivers += name;
        }
    }
    SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
    return drivers;
}

} // namespace

std::string DisplayName()
{
    for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && *value != '\0') {
            return value;
        }
    }
    return {};
}

cSdlVideo::cSdlVideo()
{
    const std::string drivers = AskForWindowDrivers();
    // A display that goes while SDL connects or a window is made is the
    // game's to handle, not Xlib's exit.
    HandleDisplayFailures();
    // A busy X server can refuse one connection and take the next.
    constexpr int kAttempts = 3;
    for (int attempt = 0; attempt < kAttempts && !m_ok; ++attempt) {
        if (attempt > 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        m_ok = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    }
    if (!m_ok) {
        // SDL's own error names none of the drivers it tried; it says why the
        // last one failed.
        const std::string display = DisplayName();
        m_error = display.empty() ? "no display is set (DISPLAY is empty)"
                                  : "the display \"" + display + "\" cannot be reached";
        const char* why = SDL_GetError();
        m_error += " (video drivers tried: " + drivers;
        if (why != nullptr && *why != '\0') {
            m_error += "; SDL: " + std::string(why);
        }
        m_error += ")";
    }
}

cSdlVideo::~cSdlVideo()
{
    // With the display gone SDL's closing would write to a dead connection:
    // the process's end lets go of it.
    if (m_ok && !DisplayLost()) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}

void SdlShutdown()
{
    if (!DisplayLost()) {
        SDL_Quit();
    }
}

std::vector<DisplayMode> SdlDisplayModes()
{
    std::vector<DisplayMode> modes;
    const cSdlVideo video;
    if (!video.Ok()) {
        return modes;
    }
    const int count = SDL_GetNumDisplayModes(0);
    for (int i = 0; i < count; ++i) {
        SDL_DisplayMode mode;
        if (SDL_GetDisplayMode(0, i, &mode) == 0 && mode.w > 0 && mode.h > 0) {
            modes.push_back({static_cast<std::uint32_t>(mode.w), static_cast<std::uint32_t>(mode.h)});
        }
    }
    return modes;
}

bool SdlDesktopSize(std::uint32_t& width, std::uint32_t& height)
{
    const cSdlVideo video;
    SDL_DisplayMode mode;
    if (!video.Ok() || SDL_GetDesktopDisplayMode(0, &mode) != 0 || mode.w <= 0 || mode.h <= 0) {
        return false;
    }
    width = static_cast<std::uint32_t>(mode.w);
    height = static_cast<std::uint32_t>(mode.h);
    return true;
}

bool SdlUsableBounds(ScreenRect& usable)
{
    SDL_Rect bounds{};
    if (SDL_GetDisplayUsableBounds(0, &bounds) != 0 || bounds.w <= 0 || bounds.h <= 0) {
        return false;
    }
    usable = {bounds.x, bounds.y, bounds.w, bounds.h};
    return true;
}

WindowFrame SdlWindowFrame(SDL_Window* framed)
{
    // What a window manager's title bar commonly takes.
    constexpr int kAssumedTitleBar = 32;
    WindowFrame frame;
    if (framed == nullptr ||
        SDL_GetWindowBordersSize(framed, &frame.top, &frame.left, &frame.bottom, &frame.right) != 0 || frame.top <= 0) {
        frame = {kAssumedTitleBar, 0, 0, 0};
    }
    return frame;
}

DisplayMode SdlWorkArea(SDL_Window* framed)
{
    ScreenRect usable;
    if (!SdlUsableBounds(usable)) {
        return {};
    }
    const WindowFrame frame = SdlWindowFrame(framed);
    const int width = usable.width - frame.left - frame.right, height = usable.height - frame.top - frame.bottom;
    if (width <= 0 || height <= 0) {
        return {};
    }
    return {static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height)};
}

} // namespace Lumra
