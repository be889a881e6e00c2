#include "sound/OggFile.h"
#include "sound/tests/SoundFixtures.h"

#include <gtest/gtest.h>

namespace Lumra {
namespace {

using SoundTest::ReadFixture;

// A file decodes whole, and a chained one keeps its first stream.
TEST(OggFileTest, FilesDecodeWholeKeepingTheFirstStream)
{
    const struct {
        const char* file;
        int channels;
        int rate;
        std::size_t frames;
        bool toneToTheEnd;
    } cases[] = {
        // 44100 frames of stereo, the tone to its end.
        {"stereo_44100.ogg", 2, 44100, 44100, true},
        // 5000 frames at 22050 Hz, then a second stream of 11025.
        {"chained.ogg", 1, 22050, 5000, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        PcmData pcm;
        std::string error;
        ASSERT_TRUE(DecodeOgg(ReadFixture(c.file), pcm, error)) << error;
        EXPECT_EQ(pcm.channels, c.channels);
        EXPECT_EQ(pcm.rate, c.rate);
        EXPECT_EQ(pcm.Frames(), c.frames);
        // 16-bit sound: two bytes a channel a frame (176400 for the stereo file).
        EXPECT_EQ(pcm.samples.size() * sizeof(std::int16_t), c.frames * std::size_t(c.channels) * 2);
        if (c.toneToTheEnd) {
            // Filled to the end: the last frames are the tone, not zeros.
            int tail = 0;
            for (std::size_t i = pcm.samples.size() - 200; i < pcm.samples.size(); ++i) {
                tail = std::max(tail, std::abs(static_cast<int>(pcm.samples[i])));
            }
            EXPECT_GT(tail, 1000);
        }
    }
}

TEST(OggFileTest, WhatIsNotOggVorbisIsRefused)
{
    const std::vector<std::uint8_t> ogg = ReadFixture("stereo_44100.ogg");
    ASSERT_GT(ogg.size(), 200u);
    std::vector<std::uint8_t> damagedHeader = ogg;
    for (std::size_t i = 28; i < 60; ++i) {
        damagedHeader[i] ^= 0x5A;
    }
    const struct {
        const char* what;
        std::vector<std::uint8_t> bytes;
    } cases[] = {
        {"empty", {}},
        {"a WAV file", ReadFixture("tone_1k_mono.wav")},
        {"headers only", std::vector<std::uint8_t>(ogg.begin(), ogg.begin() + 100)},
        {"cut inside a page",
         std::vector<std::uint8_t>(ogg.begin(), ogg.begin() + static_cast<std::ptrdiff_t>(ogg.size() / 2))},
        {"damaged identification header", damagedHeader},
    };
    for (const auto& c : cases) {
        PcmData pcm;
        std::string error;
        EXPECT_FALSE(DecodeOgg(c.bytes, pcm, error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
        EXPECT_TRUE(pcm.samples.empty()) << c.what;
    }
}

} // namespace
} // namespace Lumra
