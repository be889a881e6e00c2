/*
 * Builds a greyscale PNG in memory and writes it to disk in one go. The coverage is inverted into
 * rows, compressed with zlib, and wrapped with the header in length-and-checksum chunks.
 * Compression or file errors come back as false.
 */
#include "graphics/tests/CoveragePng.h"

#include <zlib.h>

#include <cstdio>
#include <vector>

namespace Lumra {

namespace {

// Most significant byte first, the order PNG wants: 420 becomes 00 00 01 A4.
void Put32(std::vector<uint8_t>& out, uint32_t v)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<uint8_t>(v >> shift));
}

void Chunk(std::vector<uint8_t>& png, const char* type, const std::vector<uint8_t>& data)
{
    Put32(png, static_cast<uint32_t>(data.size()));
    // The checksum covers the type and the data but not the length, so it starts after the length.
    const std::size_t start = png.size();
    png.insert(png.end(), type, type + 4);
    png.insert(png.end(), data.begin(), data.end());
    Put32(png, static_cast<uint32_t>(crc32(0, png.data() + start, static_cast<uInt>(png.size() - start))));
}

} // namespace

bool WriteCoveragePng(const std::string& path, const uint8_t* coverage, int32_t width, int32_t height)
{
    std::vector<uint8_t> raw;
    raw.reserve(static_cast<std::size_t>(width + 1) * height);
    for (int32_t y = 0; y < height; ++y) {
        raw.push_back(0); // no filter
        for (int32_t x = 0; x < width; ++x)
            raw.push_back(static_cast<uint8_t>(255 - coverage[static_cast<std::size_t>(y) * width + x]));
    }
    // Holds the upper bound going into compress and the real size coming out; the buffer is cut to
    // that below.
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::vector<uint8_t> packed(packedSize);
    if (compress(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size())) != Z_OK)
        return false;
    packed.resize(packedSize);

    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    std::vector<uint8_t> header;
    Put32(header, static_cast<uint32_t>(width));
    Put32(header, static_cast<uint32_t>(height));
    header.insert(header.end(), {8, 0, 0, 0, 0}); // 8-bit grey
    Chunk(png, "IHDR", header);
    Chunk(png, "IDAT", packed);
    Chunk(png, "IEND", {});

    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return false;
    const bool written = std::fwrite(png.data(), 1, png.size(), file) == png.size();
    // fclose comes first in the test so that the file is closed after a short write too, and a
    // failed flush counts as failure.
    return std::fclose(file) == 0 && written;
}

} // namespace Lumra
