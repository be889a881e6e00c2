#include "platform/sdl/SdlVideo.h"

#include <SDL.h>

namespace Lumra {

cSdlVideo::cSdlVideo()
{
    m_ok = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    if (!m_ok) {
        m_error = SDL_GetError();
    }
}

cSdlVideo::~cSdlVideo()
{
    if (m_ok) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}

void SdlShutdown()
{
    SDL_Quit();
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

DisplayMode SdlWorkArea(SDL_Window* framed)
{
    // What a window manager's title bar commonly takes.
    constexpr int kAssumedTitleBar = 32;
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0) {
        return {};
    }
    int top = 0, left = 0, bottom = 0, right = 0;
    if (framed == nullptr || SDL_GetWindowBordersSize(framed, &top, &left, &bottom, &right) != 0 || top <= 0) {
        top = kAssumedTitleBar;
        left = bottom = right = 0;
    }
    const int width = usable.w - left - right, height = usable.h - top - bottom;
    if (width <= 0 || height <= 0) {
        return {};
    }
    return {static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height)};
}

} // namespace Lumra
