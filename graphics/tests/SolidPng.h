#pragma once

#include "graphics/PngFile.h"

#include <cstdint>
#include <string>

namespace Lumra::TestKit {

// A width x height image of one colour, written as a PNG at path.
inline bool WriteSolidPng(const std::string& path, std::uint32_t width, std::uint32_t height, std::uint32_t argb)
{
    ArgbImage image;
    image.width = width;
    image.height = height;
    image.pixels.assign(std::size_t(width) * height, argb);
    return WritePngFile(path, image);
}

} // namespace Lumra::TestKit
