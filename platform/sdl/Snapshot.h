#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct SDL_Window;

namespace Lumra {

// What a window without GL shows now, as 0xAARRGGBB pixels; empty when it
// has no surface.
std::vector<std::uint32_t> ReadWindowSurface(SDL_Window* window, int& width, int& height);

} // namespace Lumra
