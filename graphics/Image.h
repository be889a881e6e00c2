#pragma once

#include <cstdint>
#include <vector>

namespace Lumra {

// A decoded picture: width x height 32-bit 0xAARRGGBB values, top row first,
// no row padding. In memory (little-endian) each pixel reads blue, green,
// red, alpha: the layout textures upload.
struct ArgbImage {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<std::uint32_t> pixels;

    std::uint32_t& At(std::uint32_t x, std::uint32_t y) { return pixels[std::size_t(y) * width + x]; }
    std::uint32_t At(std::uint32_t x, std::uint32_t y) const { return pixels[std::size_t(y) * width + x]; }
};

// The largest side an image may have; larger sizes in a file are damage.
constexpr std::uint32_t kMaxImageSide = 16384;

} // namespace Lumra
