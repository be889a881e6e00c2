#pragma once

#include "graphics/Image.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace Lumra {

// PNG through libpng. Any PNG (palette, grey, 16-bit, with or without alpha)
// reads as 8-bit straight-alpha ARGB; a damaged file or one larger than
// kMaxImageSide on a side is refused with a log line.
// `why`, when given, receives the reason of a refusal.
bool DecodePng(std::span<const std::uint8_t> bytes, ArgbImage& out, std::string* why = nullptr);
bool ReadPngFile(const std::string& path, ArgbImage& out);
// 8-bit RGBA PNG bytes; empty for an empty or inconsistent image.
std::vector<std::uint8_t> EncodePng(const ArgbImage& image);
// Writes through a temporary file.
bool WritePngFile(const std::string& path, const ArgbImage& image);

} // namespace Lumra
