#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct SDL_Window;

namespace Lumra {

// Writes 0xAARRGGBB pixels (row 0 at the top) as an RGB PNG; false when the
// file cannot be written.
bool WritePng(const std::string& path, const std::uint32_t* pixels, int width, int height);

// What a window without GL shows now, as 0xAARRGGBB pixels; empty when it
// has no surface.
std::vector<std::uint32_t> ReadWindowSurface(SDL_Window* window, int& width, int& height);

} // namespace Lumra
