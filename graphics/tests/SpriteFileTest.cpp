/*
 * Checks the sprite file format in both directions, raw and compressed, with 32-bit and 16-bit
 * pixels, and the loading of pictures ahead of their use. Sample makes a picture with varied
 * pixels, which the encoder turns into bytes and the decoder must turn back into the same pixels.
 * FileBytes, Crc and Deflate assemble files by hand, so that one part can be wrong while the rest
 * stays consistent. The preload test touches state shared by the whole process and therefore
 * clears it before and after.
 */
#include "graphics/SpriteFile.h"

#include "framework/FileUtil.h"
#include "framework/LoadFailure.h"
#include "graphics/ImageFiles.h"

#include "LogCapture.h"
#include "framework/testkit/TempDir.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <thread>

namespace Lumra {
namespace {

// Gives each channel its own pattern, so swapped channels or rows show up: x 3, y 2 gives red 111,
// green 22, blue 5, or 0xFF6F1605. The picture needs at least three pixels, as the first two and
// the last are overwritten with special alphas.
ArgbImage Sample(std::uint32_t width, std::uint32_t height)
{
    ArgbImage image;
    image.width = width;
    image.height = height;
    for (std::uint32_t y = 0; y < height; ++y) {
        for (std::uint32_t x = 0; x < width; ++x) {
            image.pixels.push_back(0xFF000000u | (x * 37u % 256u) << 16 | (y * 11u % 256u) << 8 | ((x + y) % 256u));
        }
    }
    // Transparent, half-transparent and opaque corners.
    image.pixels[0] = 0x00000000u;
    image.pixels[1] = 0x80FF8000u;
    image.pixels.back() = 0xFFFFFFFFu;
    return image;
}

// A file's bytes from its parts, for damaged fixtures.
std::vector<std::uint8_t> FileBytes(std::string_view magic, std::uint8_t compressed, std::uint32_t width,
                                    std::uint32_t height, const std::vector<std::uint8_t>& payload,
                                    std::uint32_t length, std::uint32_t crc)
{
    // The header takes 24 bytes: 7 of magic, 1 compression flag and four 32-bit numbers, lowest
    // byte first. Length and checksum are passed in and not computed, so a fixture can claim
    // values that do not fit its payload.
    std::vector<std::uint8_t> out(magic.begin(), magic.end());
    out.push_back(compressed);
    for (std::uint32_t v : {width, height, length, crc}) {
        for (int i = 0; i < 4; ++i) {
            out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
        }
    }
    out.insert(out.end(), payload.begin(), payload.end());
    return out;
}

// The checksum covers the payload as it is stored, so for a compressed file it is taken over the
// stream and not over the pixels.
std::uint32_t Crc(const std::vector<std::uint8_t>& bytes)
{
    return static_cast<std::uint32_t>(crc32(0L, bytes.data(), static_cast<uInt>(bytes.size())));
}

std::vector<std::uint8_t> Deflate(const std::vector<std::uint8_t>& raw)
{
    // size goes in as the room available, an upper bound, and comes back as the bytes really
    // written. Without the resize, the stream would be followed by unused zeros.
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    std::vector<std::uint8_t> out(size);
    EXPECT_EQ(compress2(out.data(), &size, raw.data(), static_cast<uLong>(raw.size()), 9), Z_OK);
    out.resize(size);
    return out;
}

bool Decode(const std::vector<std::uint8_t>& bytes, SpriteImage& image)
{
    // The name given here is what the log line of a refused file must contain.
    return DecodeSpriteFile(bytes, &image, u"fixture.lsf");
}

TEST(SpriteFileTest, ThirtyTwoBitRoundTripsRawAndCompressed)
{
    const ArgbImage image = Sample(13, 7);
    for (bool compress : {false, true}) {
        const std::vector<std::uint8_t> bytes = EncodeSpriteFile(image, SpriteDepth::Argb32, compress);
        ASSERT_GE(bytes.size(), kSpriteHeaderSize);
        EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 7), "LSFV100");
        EXPECT_EQ(bytes[7], compress ? 1 : 0);
        if (!compress) {
            // 24 + 13 * 7 * 4 = 388 bytes. The bytes checked next are those of pixel 1,
            // 0x80FF8000, which starts 4 bytes into the payload.
            EXPECT_EQ(bytes.size(), kSpriteHeaderSize + 13 * 7 * 4);
            // Blue, green, red, alpha in file order.
            EXPECT_EQ(bytes[24 + 4], 0x00);
            EXPECT_EQ(bytes[24 + 5], 0x80);
            EXPECT_EQ(bytes[24 + 6], 0xFF);
            EXPECT_EQ(bytes[24 + 7], 0x80);
        }
        SpriteImage read;
        ASSERT_TRUE(Decode(bytes, read)) << compress;
        EXPECT_EQ(read.width, 13u);
        EXPECT_EQ(read.height, 7u);
        // The result describes the decoded pixels and not the file: compressed reads 0 and length
        // is 364 even when the file held a shorter stream.
        EXPECT_EQ(read.compressed, 0);
        EXPECT_EQ(read.length, 13u * 7u * 4u);
        EXPECT_FALSE(read.Is16Bit());
        EXPECT_EQ(read.pixels, image.pixels);
    }
}

TEST(SpriteFileTest, SixteenBitRoundTripsThroughTheWidening)
{
    ArgbImage image = Sample(9, 5);
    // Sixteen bits cannot hold all of Sample's colours. Rounding them first to values the format
    // can store lets the comparison below be exact.
    for (std::uint32_t& p : image.pixels) {
        p = WidenArgb1555(NarrowToArgb1555(p));
    }
    for (bool compress : {false, true}) {
        const std::vector<std::uint8_t> bytes = EncodeSpriteFile(image, SpriteDepth::Argb1555, compress);
        EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 7), "LSFH100");
        if (!compress) {
            EXPECT_EQ(bytes.size(), kSpriteHeaderSize + 9 * 5 * 2);
        }
        SpriteImage read;
        ASSERT_TRUE(Decode(bytes, read));
        EXPECT_TRUE(read.Is16Bit());
        // Two bytes per pixel in the file become four in memory, so the length is 180 although the
        // raw payload has 90 bytes.
        EXPECT_EQ(read.length, 9u * 5u * 4u);
        EXPECT_EQ(read.pixels, image.pixels);
    }
    // Every 16-bit value survives widening and narrowing.
    for (std::uint32_t v = 0; v < 0x10000; ++v) {
        ASSERT_EQ(NarrowToArgb1555(WidenArgb1555(static_cast<std::uint16_t>(v))), v);
    }
}

// Despite the name Argb1555, alpha is the lowest bit, with blue from bit 1, green from bit 6 and
// red from bit 11. Hence 0x0001 is opaque black and 0xF800 is red with alpha 0.
TEST(SpriteFileTest, SixteenBitWideningValues)
{
    const struct {
        std::uint16_t in;
        std::uint32_t out;
    } cases[] = {
        {0xFFFF, 0xFFFFFFFF}, {0x0001, 0xFF000000}, {0xF800, 0x00FF0000}, {0x07C0, 0x0000FF00},
        {0x003E, 0x000000FF}, {0x0000, 0x00000000}, {0x0800, 0x00080000}, // 5-bit 1 -> 8
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WidenArgb1555(c.in), c.out) << std::hex << c.in;
    }
    // The 5-bit values 0, 1, 2, 15, 16, 30, 31 on each channel.
    const std::pair<std::uint32_t, std::uint32_t> channel[] = {{0, 0},    {1, 8},    {2, 16},  {15, 123},
                                                               {16, 132}, {30, 247}, {31, 255}};
    for (const auto& [five, eight] : channel) {
        // The alpha bit is clear in these inputs, so the shift by 16 leaves red alone. Green still
        // has red above it and needs the mask.
        EXPECT_EQ(WidenArgb1555(static_cast<std::uint16_t>(five << 11)) >> 16, eight);
        EXPECT_EQ((WidenArgb1555(static_cast<std::uint16_t>(five << 6)) >> 8) & 255u, eight);
        EXPECT_EQ(WidenArgb1555(static_cast<std::uint16_t>(five << 1)) & 255u, eight);
    }
}

TEST(SpriteFileTest, DamagedFilesAreRefusedWithALogLine)
{
    const ArgbImage image = Sample(4, 3);
    const std::vector<std::uint8_t> good = EncodeSpriteFile(image, SpriteDepth::Argb32, true);
    // The compressed stream without its header, to be reused under headers that do not match it.
    const std::vector<std::uint8_t> raw(good.begin() + 24, good.end());
    std::vector<std::uint8_t> rawPixels(4 * 3 * 4, 0x7F);
    // A 4 x 3 picture needs 48 bytes. These streams are valid zlib data of 47 and 49 bytes, so the
    // size is the only thing wrong with them.
    std::vector<std::uint8_t> shortStream = Deflate(std::vector<std::uint8_t>(4 * 3 * 4 - 1, 0x11));
    std::vector<std::uint8_t> longStream = Deflate(std::vector<std::uint8_t>(4 * 3 * 4 + 1, 0x11));

    std::vector<std::uint8_t> flipped = good;
    // Byte 30 lies past the 24-byte header, so this damages the payload while the stored checksum
    // stays as it was.
    flipped[30] ^= 0x01;
    std::vector<std::uint8_t> badMagic = good;
    badMagic[6] = '1';
    // The header still states the full length, so the payload now ends one byte too early.
    std::vector<std::uint8_t> truncated = good;
    truncated.pop_back();

    // Each file is meant to fail at one particular check, named by the words its log line must
    // hold. Inflate cases carry a correct checksum, or they would be stopped at the CRC. The
    // 16-bit case needs 4 * 3 * 2 = 24 bytes, but its stream holds 48. A length of 0xFFFFFFF0 plus
    // the 24-byte header wraps to 8 in 32 bits, so a sum of that width would miss the overrun.
    const struct {
        const char* what;
        std::vector<std::uint8_t> bytes;
        const char* log;
    } cases[] = {
        {"payload byte flipped", flipped, "CRC"},
        {"seventh magic byte", badMagic, "not a sprite file"},
        {"shorter than the header", std::vector<std::uint8_t>(good.begin(), good.begin() + 23), "header"},
        {"payload cut short", truncated, "past the end"},
        {"stream inflates one byte short",
         FileBytes("LSFV100", 1, 4, 3, shortStream, shortStream.size(), Crc(shortStream)), "inflate"},
        {"stream inflates one byte long", FileBytes("LSFV100", 1, 4, 3, longStream, longStream.size(), Crc(longStream)),
         "inflate"},
        {"stream is not zlib", FileBytes("LSFV100", 1, 4, 3, rawPixels, rawPixels.size(), Crc(rawPixels)), "inflate"},
        {"16-bit stream of 32-bit size", FileBytes("LSFH100", 1, 4, 3, raw, raw.size(), Crc(raw)), "inflate"},
        {"raw payload one pixel short",
         FileBytes("LSFV100", 0, 4, 3, std::vector<std::uint8_t>(rawPixels.begin(), rawPixels.end() - 4),
                   rawPixels.size() - 4, Crc(std::vector<std::uint8_t>(rawPixels.begin(), rawPixels.end() - 4))),
         "payload length"},
        {"zero width", FileBytes("LSFV100", 0, 0, 3, {}, 0, 0), "width or height"},
        {"huge size", FileBytes("LSFV100", 1, 100000, 100000, raw, raw.size(), Crc(raw)), "width or height"},
        {"tiny stream claims the largest size", FileBytes("LSFV100", 1, 16384, 16384, raw, raw.size(), Crc(raw)),
         "inflate"},
        {"length past the end", FileBytes("LSFV100", 0, 4, 3, rawPixels, 0xFFFFFFF0u, Crc(rawPixels)), "past the end"},
    };
    for (const auto& c : cases) {
        // A fresh capture for each case, so that exactly one line can be demanded of each refusal.
        cLogCapture log;
        SpriteImage read;
        // Filled beforehand to show that a failed decode empties the result and does not leave old
        // pixels behind.
        read.pixels.assign(5, 1);
        EXPECT_FALSE(Decode(c.bytes, read)) << c.what;
        EXPECT_TRUE(read.pixels.empty()) << c.what;
        EXPECT_EQ(read.width, 0u) << c.what;
        // Has to be fatal, because the message further down reads lines[0].
        ASSERT_EQ(log.lines.size(), 1u) << c.what;
        EXPECT_TRUE(log.Contains("fixture.lsf")) << c.what;
        EXPECT_TRUE(log.Contains(c.log)) << c.what << ": " << log.lines[0];
    }
    // The untouched file still reads, and trailing bytes after the payload are ignored.
    SpriteImage read;
    // The length in the header decides where the payload ends, so an extra byte changes neither
    // the checksum nor the pixels.
    std::vector<std::uint8_t> trailing = good;
    trailing.push_back(0xAA);
    EXPECT_TRUE(Decode(trailing, read));
    EXPECT_EQ(read.pixels, image.pixels);
}

TEST(SpriteFileTest, FilesWriteAndReadByPath)
{
    TestKit::cTempDir dir;
    const ArgbImage image = Sample(33, 17);
    ASSERT_TRUE(WriteSpriteFile(dir.File("a.lsf"), image, SpriteDepth::Argb32, true));
    SpriteImage read;
    ASSERT_TRUE(ReadSpriteFile(FromUtf8(dir.File("a.lsf")), &read));
    // TakeImage hands the pixels over and leaves the sprite image empty, so it gives the picture
    // only once per read.
    EXPECT_EQ(read.TakeImage().pixels, image.pixels);
    EXPECT_TRUE(read.pixels.empty());

    cLogCapture log;
    EXPECT_FALSE(ReadSpriteFile(dir.File("missing.lsf"), &read));
    EXPECT_TRUE(log.Contains("missing.lsf"));
    // A null output is refused even though the file itself reads well.
    EXPECT_FALSE(ReadSpriteFile(dir.File("a.lsf"), nullptr));
    EXPECT_FALSE(ReleaseSpriteImage(nullptr));
    EXPECT_FALSE(WriteSpriteFile(dir.File("empty.lsf"), ArgbImage(), SpriteDepth::Argb32, false));
}

// The start decodes the title picture on a worker thread while the window
// is made; the texture load takes it once, and a file that does not decode is
// left, unreported, for that load to read and report.
TEST(SpriteFileTest, APreloadedPictureIsTakenOnceAndAFailedOneIsLeftToItsLoad)
{
    TestKit::cTempDir dir;
    const ArgbImage image = Sample(40, 24);
    ASSERT_TRUE(WriteSpriteFile(dir.File("title.lsf"), image, SpriteDepth::Argb32, true));
    // These bytes go into a .lsf and a .png file, so neither can be decoded under either name.
    const std::vector<std::uint8_t> broken = {'n', 'o', 't', ' ', 'a', ' ', 's', 'p', 'r', 'i', 't', 'e'};
    ASSERT_TRUE(WriteFileAtomically(dir.File("broken.lsf"), broken.data(), broken.size()));
    ASSERT_TRUE(WriteFileAtomically(dir.File("title.png"), broken.data(), broken.size()));
    const std::u16string title = FromUtf8(dir.File("title.lsf"));
    const std::u16string damaged = FromUtf8(dir.File("broken.lsf"));
    const std::u16string png = FromUtf8(dir.File("title.png"));

    // Clears any failure left by an earlier test, as the check after the join needs an empty path.
    ClearLoadFailure();
    cLogCapture log;
    std::thread worker([&] {
        PreloadImageFile(title);
        PreloadImageFile(damaged);
        PreloadImageFile(png);
        PreloadImageFile(FromUtf8(dir.File("missing.lsf")));
    });
    // The results may be looked at only after the worker has finished. All three files that cannot
    // be decoded or found must have passed without a log line or a recorded failure.
    worker.join();
    EXPECT_TRUE(log.lines.empty());
    EXPECT_TRUE(LastLoadFailure().path.empty());

    // What was decoded ahead is what the file held, even once the file is gone.
    std::filesystem::remove(dir.File("title.lsf"));
    ArgbImage taken;
    ASSERT_TRUE(TakePreloadedImage(title, taken));
    EXPECT_EQ(taken.width, image.width);
    EXPECT_EQ(taken.pixels, image.pixels);
    // The first take used the picture up. The other two names never had one, as their decoding
    // failed.
    EXPECT_FALSE(TakePreloadedImage(title, taken));
    EXPECT_FALSE(TakePreloadedImage(damaged, taken));
    EXPECT_FALSE(TakePreloadedImage(png, taken));

    // The real load of the damaged file still says why, as it always did.
    EXPECT_FALSE(ReadImageFile(damaged, taken));
    EXPECT_EQ(LastLoadFailure().path, damaged);
    EXPECT_TRUE(log.Contains("broken.lsf"));

    PreloadImageFile(FromUtf8(dir.File("missing.lsf")));
    ASSERT_TRUE(WriteSpriteFile(dir.File("late.lsf"), image, SpriteDepth::Argb32, false));
    // This picture decodes but is never taken, so the drop has something to discard.
    PreloadImageFile(FromUtf8(dir.File("late.lsf")));
    DropPreloadedImages();
    EXPECT_FALSE(TakePreloadedImage(FromUtf8(dir.File("late.lsf")), taken));
    // The last failure outlives this test, so it is cleared for the ones that follow.
    ClearLoadFailure();
}

// The last three characters decide, and case counts: a bare lsf passes without a dot, while
// a.lsf.png fails because it ends in png. The cast picks the pointer overload, which answers false
// for null.
TEST(SpriteFileTest, OnlyLowerCaseLsfIsASpriteFile)
{
    EXPECT_TRUE(IsSpriteFile(u"ResourceFiles/System/login_wnd.lsf"));
    EXPECT_TRUE(IsSpriteFile(u"lsf"));
    EXPECT_TRUE(IsSpriteFile(u"a.b.lsf"));
    EXPECT_FALSE(IsSpriteFile(u"a.LSF"));
    EXPECT_FALSE(IsSpriteFile(u"a.lsf.png"));
    EXPECT_FALSE(IsSpriteFile(u"a.png"));
    EXPECT_FALSE(IsSpriteFile(static_cast<const char16_t*>(nullptr)));
}

} // namespace
} // namespace Lumra
