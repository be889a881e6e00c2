/*
 * Checks that pixels survive PNG encoding and decoding bit for bit, in memory and through a file,
 * and that bad input is refused. Failure shows as false from the readers and as an empty byte
 * vector from the encoder.
 */
#include "graphics/PngFile.h"

#include "LogCapture.h"
#include "framework/testkit/TempDir.h"

#include <gtest/gtest.h>

namespace Lumra {
namespace {

TEST(PngFileTest, RoundTripsStraightAlphaExactly)
{
    ArgbImage image;
    image.width = 5;
    image.height = 3;
    image.pixels = {0x00000000, 0x80FF0000, 0xFF00FF00, 0x400000FF, 0xFFFFFFFF, 0x01020304, 0x7F7F7F7F, 0xFF123456,
                    0x10ABCDEF, 0xC0000000, 0xFF000000, 0x00FFFFFF, 0x33445566, 0xEE998877, 0x80808080};
    const std::vector<std::uint8_t> bytes = EncodePng(image);
    ASSERT_GT(bytes.size(), 8u);
    // A PNG starts with an 8-byte signature whose second byte is the letter P.
    EXPECT_EQ(bytes[1], 'P');
    ArgbImage read;
    ASSERT_TRUE(DecodePng(bytes, read));
    EXPECT_EQ(read.width, 5u);
    EXPECT_EQ(read.height, 3u);
    // Colour under zero alpha is kept too: nothing is premultiplied.
    EXPECT_EQ(read.pixels, image.pixels);

    TestKit::cTempDir dir;
    ASSERT_TRUE(WritePngFile(dir.File("a.png"), image));
    ArgbImage fromFile;
    ASSERT_TRUE(ReadPngFile(dir.File("a.png"), fromFile));
    EXPECT_EQ(fromFile.pixels, image.pixels);
}

TEST(PngFileTest, DamagedAndEmptyImagesAreRefused)
{
    ArgbImage image;
    image.width = 2;
    image.height = 2;
    image.pixels = {1, 2, 3, 4};
    std::vector<std::uint8_t> bytes = EncodePng(image);
    ArgbImage read;
    // A marker: a failed decode must leave the caller's image as it was.
    read.width = 7;
    {
        // Scoped so that this capture ends before the next one below installs its sink.
        cLogCapture log;
        // Twenty bytes end inside the header chunk, after the width and before the height.
        EXPECT_FALSE(DecodePng(std::span(bytes.data(), 20), read));
        EXPECT_FALSE(log.lines.empty());
    }
    EXPECT_EQ(read.width, 7u);
    bytes[bytes.size() / 2] ^= 0xFF;
    EXPECT_FALSE(DecodePng(bytes, read));
    EXPECT_TRUE(EncodePng(ArgbImage()).empty());
    // Three pixels no longer fill 2 by 2.
    image.pixels.pop_back();
    EXPECT_TRUE(EncodePng(image).empty());
    cLogCapture log;
    TestKit::cTempDir dir;
    EXPECT_FALSE(ReadPngFile(dir.File("none.png"), read));
    EXPECT_TRUE(log.Contains("none.png"));
}

} // namespace
} // namespace Lumra
