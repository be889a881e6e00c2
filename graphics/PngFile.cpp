/*
 * Turns PNG bytes into ARGB pixels and back through libpng's simplified interface, working in
 * memory; the file functions add loading and saving around that. Decoding builds its picture aside
 * and moves it out at the end, so a refusal leaves the caller's image as it was. Each png_image is
 * zeroed and given its version before libpng sees it.
 */
#include "graphics/PngFile.h"

#include "framework/LoadFailure.h"
#include "framework/FileUtil.h"
#include "framework/Log.h"

#include <png.h>

#include <bit>
#include <cstring>
#include <memory>

namespace Lumra {

// In little-endian order 0xAARRGGBB lies in memory as B, G, R, A, which lets libpng write straight
// into the 32-bit pixels.
static_assert(std::endian::native == std::endian::little, "pixels are read as BGRA bytes");

bool DecodePng(std::span<const std::uint8_t> bytes, ArgbImage& out, std::string* why)
{
    const auto refuse = [why](std::string reason) {
        // Logged first, because the move below gives the text away.
        GetLog()->Write(kLogFail, u"PNG refused: %s", reason);
        if (why != nullptr) {
            *why = std::move(reason);
        }
        return false;
    };
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
        return refuse(image.message);
    }
    // Only the header has been read so far, so an oversized picture is refused before memory for
    // its pixels is reserved.
    if (image.width == 0 || image.height == 0 || image.width > kMaxImageSide || image.height > kMaxImageSide) {
        // Stopping between begin and finish leaves libpng's read state allocated, so it has to be
        // freed here.
        png_image_free(&image);
        return refuse(std::to_string(image.width) + " x " + std::to_string(image.height) + " is out of range");
    }
    // BGRA bytes are 0xAARRGGBB values on this machine.
    image.format = PNG_FORMAT_BGRA;
    ArgbImage result;
    result.width = image.width;
    result.height = image.height;
    result.pixels.resize(std::size_t(image.width) * image.height);
    // A row stride of 0 means rows packed without gaps, as the resize above laid them out.
    if (!png_image_finish_read(&image, nullptr, result.pixels.data(), 0, nullptr)) {
        const std::string message = image.message;
        png_image_free(&image);
        return refuse(message);
    }
    out = std::move(result);
    return true;
}

bool ReadPngFile(const std::string& path, ArgbImage& out)
{
    std::unique_ptr<char[]> buffer;
    std::size_t length = 0;
    if (!LoadFileToMemory(path, buffer, &length)) {
        ReportLoadFailure(u"ReadPngFile", path, u"the file is missing or cannot be read");
        return false;
    }
    std::string why;
    if (!DecodePng(std::span(reinterpret_cast<const std::uint8_t*>(buffer.get()), length), out, &why)) {
        ReportLoadFailure(u"ReadPngFile", path, u"not a PNG picture (" + FromUtf8(why) + u")");
        return false;
    }
    return true;
}

std::vector<std::uint8_t> EncodePng(const ArgbImage& source)
{
    // libpng is not told how many pixels there are; a vector shorter than width x height would be
    // read past its end.
    if (source.width == 0 || source.height == 0 || source.width > kMaxImageSide || source.height > kMaxImageSide ||
        source.pixels.size() != std::size_t(source.width) * source.height) {
        return {};
    }
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = source.width;
    image.height = source.height;
    image.format = PNG_FORMAT_BGRA;
    // Shots and sprites are written often and read back by us: speed over
    // size, encoded once into a buffer the worst case fits.
    image.flags = PNG_IMAGE_FLAG_FAST;
    // An upper bound at first; the write replaces it with the true length, and the resize cuts the
    // rest off.
    png_alloc_size_t size = PNG_IMAGE_PNG_SIZE_MAX(image);
    std::vector<std::uint8_t> out(size);
    if (!png_image_write_to_memory(&image, out.data(), &size, 0, source.pixels.data(), 0, nullptr)) {
        return {};
    }
    out.resize(size);
    return out;
}

bool WritePngFile(const std::string& path, const ArgbImage& image)
{
    const std::vector<std::uint8_t> bytes = EncodePng(image);
    // Empty bytes mean encoding failed, and the file at path is then left alone.
    return !bytes.empty() && WriteFileAtomically(path, bytes.data(), bytes.size());
}

} // namespace Lumra
