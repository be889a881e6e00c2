/*
 * Converts between the bytes of a sprite file and 32-bit ARGB pixels, in both directions. Reading
 * loads the whole file, and DecodeSpriteFile checks header, dimensions, payload length and CRC
 * before it allocates any pixels; a failed check goes through Refuse, which logs it and empties
 * the record. Writing runs the other way: EncodeSpriteFile lays out the pixels at the chosen
 * depth, optionally deflates them and puts the header in front. Its failure signal is an empty
 * vector, which WriteSpriteFile turns into false.
 */
#include "graphics/SpriteFile.h"

#include "framework/LoadFailure.h"
#include "framework/FileUtil.h"
#include "framework/Log.h"
#include "framework/Text.h"

#include <zlib.h>

#include <array>
#include <bit>
#include <cstring>
#include <memory>

namespace Lumra {

// The decoder's direct copy into the pixel array is what needs this; ReadU32 and PutU32 work by
// shifts and suit either byte order.
static_assert(std::endian::native == std::endian::little, "32-bit pixels are read in place");

namespace {

std::uint32_t ReadU32(const std::uint8_t* p)
{
    // Each byte becomes unsigned 32-bit before its shift, because 128 or more shifted left by 24
    // does not fit a signed int.
    return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) | (std::uint32_t(p[3]) << 24);
}

void PutU32(std::vector<std::uint8_t>& out, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    }
}

// 5-bit channel to 8 bits: floor(v / 31 x 255 + 0.5) in single precision.
constexpr std::array<std::uint32_t, 32> MakeWidenTable()
{
    std::array<std::uint32_t, 32> table{};
    for (int v = 0; v < 32; ++v) {
        // Adding 0.5 before the truncating cast rounds to nearest: 16 gives 131.6 and becomes 132,
        // and 31 gives exactly 255.
        table[v] = static_cast<std::uint32_t>(static_cast<float>(v) / 31.0f * 255.0f + 0.5f);
    }
    return table;
}
constexpr std::array<std::uint32_t, 32> kWiden = MakeWidenTable();

// Returns false in every case, so a failed check can report, clean up and leave in one statement.
bool Refuse(SpriteImage* out, std::u16string_view name, const char* why)
{
    ReportLoadFailure(u"ReadSpriteFile", name, FromUtf8(why));
    ReleaseSpriteImage(out);
    return false;
}

} // namespace

std::uint32_t WidenArgb1555(std::uint16_t v)
{
    const std::uint32_t alpha = (v & 1u) ? 255u : 0u;
    // For example, 0xF801 has red 31 and the alpha bit set, and widens to 0xFFFF0000.
    return (alpha << 24) | (kWiden[(v >> 11) & 31u] << 16) | (kWiden[(v >> 6) & 31u] << 8) | kWiden[(v >> 1) & 31u];
}

std::uint16_t NarrowToArgb1555(std::uint32_t argb)
{
    // Adding 127 makes the integer division round to nearest: 4 becomes 0 and 5 becomes 1. A
    // widened channel returns to its old value, as 16 widens to 132 and (132 x 31 + 127) / 255 is
    // 16 again.
    const auto five = [](std::uint32_t c) { return (c * 31u + 127u) / 255u; };
    const std::uint32_t r = five((argb >> 16) & 255u);
    const std::uint32_t g = five((argb >> 8) & 255u);
    const std::uint32_t b = five(argb & 255u);
    const std::uint32_t a = (argb >> 24) >= 128u ? 1u : 0u;
    return static_cast<std::uint16_t>((r << 11) | (g << 6) | (b << 1) | a);
}

ArgbImage SpriteImage::TakeImage()
{
    ArgbImage image;
    image.width = width;
    image.height = height;
    image.pixels = std::move(pixels);
    // A moved-from vector has no guaranteed content, so it is emptied explicitly. Width, height
    // and length stay set, and the record still states a size after its pixels are gone.
    pixels.clear();
    return image;
}

bool IsSpriteFile(std::u16string_view path)
{
    const std::size_t dot = path.rfind(u'.');
    const std::u16string_view extension = dot == std::u16string_view::npos ? path : path.substr(dot + 1);
    // The comparison is case-sensitive: "a.lsf" passes, "a.LSF" and "a.lsf.bak" do not.
    return extension == u"lsf";
}

bool IsSpriteFile(const char16_t* path)
{
    return path != nullptr && IsSpriteFile(std::u16string_view(path));
}

bool ReleaseSpriteImage(SpriteImage* image)
{
    if (!image) {
        return false;
    }
    *image = SpriteImage();
    return true;
}

bool DecodeSpriteFile(std::span<const std::uint8_t> bytes, SpriteImage* out, std::u16string_view name)
{
    if (!out) {
        return false;
    }
    ReleaseSpriteImage(out);
    // The fixed offsets below reach byte 23, and the later subtraction of the header size from the
    // file size would wrap around for anything shorter.
    if (bytes.size() < kSpriteHeaderSize) {
        return Refuse(out, name, "shorter than its header");
    }
    const std::string_view magic(reinterpret_cast<const char*>(bytes.data()), 7);
    const bool is16 = magic == kSpriteMagic16;
    if (!is16 && magic != kSpriteMagic32) {
        return Refuse(out, name, "not a sprite file");
    }
    std::memcpy(out->magic, bytes.data(), 7);
    out->compressed = bytes[7];
    out->width = ReadU32(&bytes[8]);
    out->height = ReadU32(&bytes[12]);
    out->length = ReadU32(&bytes[16]);
    out->crc = ReadU32(&bytes[20]);

    if (out->width == 0 || out->height == 0 || out->width > kMaxImageSide || out->height > kMaxImageSide) {
        return Refuse(out, name, "width or height out of range");
    }
    // Both sides are within kMaxImageSide by now. An image of 2 x 3 has 6 pixels, which take 12
    // bytes at 16 bits and 24 at 32 bits.
    const std::size_t count = std::size_t(out->width) * out->height;
    const std::size_t bytesPerPixel = is16 ? 2 : 4;
    const std::size_t pixelBytes = count * bytesPerPixel;
    // The header's length must lie inside the file: a short file is damage,
    // never zeros read as pixels.
    if (out->length > bytes.size() - kSpriteHeaderSize) {
        return Refuse(out, name, "payload runs past the end of the file");
    }
    const std::uint8_t* payload = bytes.data() + kSpriteHeaderSize;
    // The sum covers the payload as stored, so it is checked before inflating. The header lies
    // outside it.
    const auto crc = static_cast<std::uint32_t>(crc32(0L, payload, out->length));
    if (crc != out->crc) {
        return Refuse(out, name, "CRC does not match");
    }

    // Only a flag of 0 means raw pixels; any other value is treated as a zlib stream, whose length
    // cannot be compared with the pixel size directly.
    if (out->compressed == 0 && out->length != pixelBytes) {
        // The texture upload reads width x height pixels from this array.
        return Refuse(out, name, "payload length does not match width x height");
    }
    // Deflate expands at most about 1032 to 1: a stream too short for the
    // size is refused before the pixels are allocated.
    if (out->compressed != 0 && pixelBytes / 1032 > out->length) {
        // For 1024 x 1024 at 32 bits, 4194304 / 1032 gives 4064, so a stream of fewer than 4064
        // bytes ends here.
        return Refuse(out, name, "compressed pixels do not inflate to width x height");
    }

    // 32-bit pixels are stored as they lie in memory (little-endian), so they
    // inflate or copy straight into the pixel array; 16-bit ones are widened
    // from a buffer.
    out->pixels.resize(count);
    std::vector<std::uint8_t> narrow;
    // Points to where bytes of the file's own depth land. Neither vector may be resized once its
    // address is taken here or below.
    std::uint8_t* target = reinterpret_cast<std::uint8_t*>(out->pixels.data());
    if (is16) {
        narrow.resize(pixelBytes);
        target = narrow.data();
    }
    if (out->compressed != 0) {
        // Goes in as the room available and comes back as the bytes written. A stream that is too
        // long makes uncompress fail; one that ends early is caught by comparing the count.
        uLongf inflated = static_cast<uLongf>(pixelBytes);
        const int rc = uncompress(target, &inflated, payload, out->length);
        if (rc != Z_OK || inflated != pixelBytes) {
            return Refuse(out, name, "compressed pixels do not inflate to width x height");
        }
    } else {
        std::memcpy(target, payload, pixelBytes);
    }
    if (is16) {
        for (std::size_t i = 0; i < count; ++i) {
            // The low byte comes first, so the bytes 01 F8 form 0xF801.
            out->pixels[i] = WidenArgb1555(static_cast<std::uint16_t>(narrow[2 * i] | (narrow[2 * i + 1] << 8)));
        }
    }
    // From here the record describes the pixels in memory, while crc and magic keep the file's
    // values. A 16-bit image of 2 x 3 goes from a length of 12 to 24.
    out->compressed = 0;
    out->length = static_cast<std::uint32_t>(count * 4);
    return true;
}

bool ReadSpriteFile(const std::string& path, SpriteImage* out)
{
    if (!out) {
        return false;
    }
    std::unique_ptr<char[]> buffer;
    std::size_t length = 0;
    if (!LoadFileToMemory(path, buffer, &length)) {
        // The decoder, which otherwise clears the record, is not reached on this path.
        ReleaseSpriteImage(out);
        ReportLoadFailure(u"ReadSpriteFile", path, u"the file is missing or cannot be read");
        return false;
    }
    // The decoder copies or inflates out of the buffer, so the buffer may be freed on return.
    return DecodeSpriteFile(std::span(reinterpret_cast<const std::uint8_t*>(buffer.get()), length), out,
                            FromUtf8(path));
}

bool ReadSpriteFile(std::u16string_view path, SpriteImage* out)
{
    return ReadSpriteFile(ToUtf8(path), out);
}

std::vector<std::uint8_t> EncodeSpriteFile(const ArgbImage& image, SpriteDepth depth, bool compress)
{
    const bool is16 = depth == SpriteDepth::Argb1555;
    const std::size_t count = std::size_t(image.width) * image.height;
    // An empty result cannot be mistaken for a file, since a valid one has at least its 24 header
    // bytes.
    if (image.width == 0 || image.height == 0 || image.width > kMaxImageSide || image.height > kMaxImageSide ||
        image.pixels.size() != count) {
        return {};
    }
    std::vector<std::uint8_t> pixels;
    pixels.reserve(count * (is16 ? 2 : 4));
    for (const std::uint32_t p : image.pixels) {
        if (is16) {
            const std::uint16_t v = NarrowToArgb1555(p);
            pixels.push_back(static_cast<std::uint8_t>(v));
            pixels.push_back(static_cast<std::uint8_t>(v >> 8));
        } else {
            for (int i = 0; i < 4; ++i) {
                pixels.push_back(static_cast<std::uint8_t>(p >> (8 * i)));
            }
        }
    }
    std::vector<std::uint8_t> payload;
    if (compress) {
        // compressBound gives the worst case, and compress2 replaces it with the real size. The
        // second resize matters because the header's length and CRC are taken from the whole
        // payload vector.
        uLongf size = compressBound(static_cast<uLong>(pixels.size()));
        payload.resize(size);
        if (compress2(payload.data(), &size, pixels.data(), static_cast<uLong>(pixels.size()), Z_BEST_COMPRESSION) !=
            Z_OK) {
            return {};
        }
        payload.resize(size);
    } else {
        payload = std::move(pixels);
    }

    std::vector<std::uint8_t> out;
    out.reserve(kSpriteHeaderSize + payload.size());
    const std::string_view magic = is16 ? kSpriteMagic16 : kSpriteMagic32;
    // Seven magic bytes and the flag fill offsets 0 to 7. The four numbers must then follow in
    // this order, because the decoder reads them at 8, 12, 16 and 20.
    out.insert(out.end(), magic.begin(), magic.end());
    out.push_back(compress ? 1 : 0);
    PutU32(out, image.width);
    PutU32(out, image.height);
    PutU32(out, static_cast<std::uint32_t>(payload.size()));
    PutU32(out, static_cast<std::uint32_t>(crc32(0L, payload.data(), static_cast<uInt>(payload.size()))));
    out.insert(out.end(), payload.begin(), payload.end());
    return out;
}

bool WriteSpriteFile(const std::string& path, const ArgbImage& image, SpriteDepth depth, bool compress)
{
    const std::vector<std::uint8_t> bytes = EncodeSpriteFile(image, depth, compress);
    // The empty check keeps a failed encode from replacing an existing file with nothing.
    return !bytes.empty() && WriteFileAtomically(path, bytes.data(), bytes.size());
}

} // namespace Lumra
