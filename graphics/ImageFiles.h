#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace Lumra {

// The image files textures load: sprite files by their extension, PNG
// otherwise. Pixels are 0xAARRGGBB, row 0 on top.
struct ArgbImage {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<std::uint32_t> pixels;
};

bool IsSpriteImagePath(std::u16string_view path);
bool ReadImageFile(std::u16string_view path, ArgbImage& image);
bool WritePngFile(std::u16string_view path, const std::uint32_t* pixels, std::uint32_t width, std::uint32_t height);

} // namespace Lumra
