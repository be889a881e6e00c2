/*
 * Copies a window's SDL surface into a packed vector of 32-bit pixels, through a converted copy so
 * that the window's own format does not matter; on failure the vector is empty and width and
 * height keep the caller's values.
 */
#include "platform/sdl/Snapshot.h"

#include <SDL.h>

#include <cstring>

namespace Lumra {

std::vector<std::uint32_t> ReadWindowSurface(SDL_Window* window, int& width, int& height)
{
    std::vector<std::uint32_t> pixels;
    SDL_Surface* surface = window != nullptr ? SDL_GetWindowSurface(window) : nullptr;
    if (surface == nullptr) {
        return pixels;
    }
    SDL_Surface* copy = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    if (copy == nullptr) {
        return pixels;
    }
    width = copy->w;
    height = copy->h;
    pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    SDL_LockSurface(copy);
    // Row by row, since pitch counts bytes and may exceed width * 4.
    for (int y = 0; y < height; ++y) {
        std::memcpy(pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width),
                    static_cast<const std::uint8_t*>(copy->pixels) + static_cast<std::ptrdiff_t>(y) * copy->pitch,
                    static_cast<std::size_t>(width) * 4);
    }
    SDL_UnlockSurface(copy);
    SDL_FreeSurface(copy);
    return pixels;
}

} // namespace Lumra
