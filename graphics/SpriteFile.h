#pragma once

#include "graphics/Image.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Lumra {

// The sprite image file ".lsf": a 24-byte little-endian header (7-byte magic,
// compressed flag, width, height, payload length, CRC-32 of the payload as
// stored) and the payload, optionally one zlib stream.
constexpr std::size_t kSpriteHeaderSize = 24;
constexpr std::string_view kSpriteMagic32 = "LSFV100";
constexpr std::string_view kSpriteMagic16 = "LSFH100";

enum class SpriteDepth : std::uint8_t { Argb32, Argb1555 };

// The reader's result. After a successful read the pixels are always 32-bit
// ARGB, the compressed flag is 0 and length is the byte size of the pixels;
// the magic keeps the file's depth.
struct SpriteImage {
    char magic[7] = {};
    std::uint8_t compressed = 0;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint32_t length = 0;
    std::uint32_t crc = 0;
    std::vector<std::uint32_t> pixels;

    bool Is16Bit() const { return std::string_view(magic, 7) == kSpriteMagic16; }
    // Moves the pixels out as a plain image.
    ArgbImage TakeImage();
};

// True when the text after the last '.' (the whole path without one) is
// exactly "lsf".
bool IsSpriteFile(std::u16string_view path);
bool IsSpriteFile(const char16_t* path);

// Reads a sprite file. A header, size, CRC or stream that does not hold is
// refused with a log line naming the file; the record is then empty. Nothing
// is read past the end of the file.
bool ReadSpriteFile(std::u16string_view path, SpriteImage* out);
bool ReadSpriteFile(const std::string& path, SpriteImage* out);
// The same over the bytes of a whole file; `name` is for the log line.
bool DecodeSpriteFile(std::span<const std::uint8_t> bytes, SpriteImage* out, std::u16string_view name);
// Frees the pixels and clears the header; false for null.
bool ReleaseSpriteImage(SpriteImage* image);

// 16-bit pixel (red 15..11, green 10..6, blue 5..1, alpha 0) to 0xAARRGGBB.
std::uint32_t WidenArgb1555(std::uint16_t value);
// The nearest 16-bit pixel: each channel rounded to 5 bits, alpha set from 128.
std::uint16_t NarrowToArgb1555(std::uint32_t argb);

// The bytes of a sprite file holding the image at the given depth, the
// payload one zlib stream (best compression) when `compress` is set.
std::vector<std::uint8_t> EncodeSpriteFile(const ArgbImage& image, SpriteDepth depth, bool compress);
// Encodes and writes through a temporary file; false when the image is
// empty or too large, or the file cannot be written.
bool WriteSpriteFile(const std::string& path, const ArgbImage& image, SpriteDepth depth, bool compress);

} // namespace Lumra
