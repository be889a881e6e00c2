/*
 * Tests reading a WAV in its two stages: ReadWaveFile finds the chunks and checks the structure,
 * then DecodeWave turns the result into 16-bit samples or refuses the format. Small builders put
 * files together in memory, so a test can break one field and leave the rest whole. Real fixtures
 * cover the ordinary path. Both stages report failure by returning false with a text in error.
 */
#include "sound/WaveFile.h"
#include "sound/tests/SoundFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace Lumra {
namespace {

using SoundTest::ReadFixture;

// Low byte first, as RIFF stores its numbers.
void Put16(std::string& s, std::uint16_t v)
{
    s.push_back(static_cast<char>(v & 0xFF));
    s.push_back(static_cast<char>(v >> 8));
}

void Put32(std::string& s, std::uint32_t v)
{
    Put16(s, static_cast<std::uint16_t>(v & 0xFFFF));
    Put16(s, static_cast<std::uint16_t>(v >> 16));
}

// Writes the size it is given without measuring the body, so a test can state a wrong one. No
// padding is added after an odd body; the caller appends it.
std::string Chunk(const char* id, const std::string& body, std::uint32_t size)
{
    std::string s(id, 4);
    Put32(s, size);
    return s + body;
}

std::string Chunk(const char* id, const std::string& body)
{
    return Chunk(id, body, static_cast<std::uint32_t>(body.size()));
}

// Lays out the 16 bytes of a plain format: tag at 0, channels at 2, rate at 4, bytes per second at
// 8, block size at 12 and bits at 14. Mono 16-bit at 22050 Hz gives 44100 bytes per second and
// blocks of 2.
std::string Fmt(std::uint16_t tag, std::uint16_t channels, std::uint32_t rate, std::uint16_t bits)
{
    std::string s;
    Put16(s, tag);
    Put16(s, channels);
    Put32(s, rate);
    Put32(s, rate * channels * bits / 8);
    Put16(s, static_cast<std::uint16_t>(channels * bits / 8));
    Put16(s, bits);
    return s;
}

// The four type letters count towards the RIFF size, together with the chunks in form.
std::string Riff(const std::string& form, const char* type = "WAVE")
{
    return Chunk("RIFF", std::string(type, 4) + form);
}

bool Read(const std::string& file, WaveFile& wave, std::string& error)
{
    return ReadWaveFile({reinterpret_cast<const std::uint8_t*>(file.data()), file.size()}, wave, error);
}

TEST(WaveFileTest, SynthesisedToneDecodesToItsFramesAndFormat)
{
    // sox: 0.5 s of 1 kHz at half level, 44100 Hz mono 16-bit.
    const std::vector<std::uint8_t> bytes = ReadFixture("tone_1k_mono.wav");
    // ReadFixture gives no bytes for a missing file, so this tells a missing fixture from a reader
    // fault.
    ASSERT_FALSE(bytes.empty());
    WaveFile wave;
    std::string error;
    ASSERT_TRUE(ReadWaveFile(bytes, wave, error)) << error;
    EXPECT_EQ(wave.format.formatTag, 1);
    EXPECT_EQ(wave.format.channels, 1);
    EXPECT_EQ(wave.format.samplesPerSec, 44100u);
    EXPECT_EQ(wave.format.bitsPerSample, 16);
    EXPECT_EQ(wave.format.blockAlign, 2);
    PcmData pcm;
    ASSERT_TRUE(DecodeWave(wave, pcm, error)) << error;
    EXPECT_EQ(pcm.channels, 1);
    EXPECT_EQ(pcm.rate, 44100);
    EXPECT_EQ(pcm.Frames(), 22050u);
    int peak = 0;
    for (std::int16_t s : pcm.samples) {
        peak = std::max(peak, std::abs(static_cast<int>(s)));
    }
    // Half of full scale, 32768, is 16384; the margin allows for samples that miss the exact peak.
    EXPECT_NEAR(peak, 16384, 200);

    // 8-bit samples are widened around their midpoint.
    const std::vector<std::uint8_t> eightBit = ReadFixture("tone_8bit.wav");
    // The same wave and pcm are used again, so the second file must replace what the first one
    // left.
    ASSERT_TRUE(ReadWaveFile(eightBit, wave, error)) << error;
    ASSERT_TRUE(DecodeWave(wave, pcm, error)) << error;
    EXPECT_EQ(pcm.rate, 11025);
    EXPECT_EQ(pcm.Frames(), 1103u);
}

TEST(WaveFileTest, ChunksAreFoundPastOthersAndOddSizesArePadded)
{
    std::string data;
    Put16(data, 0x1234);
    Put16(data, 0xFEDC);
    // The LIST body is 3 bytes long and followed by one zero that its size does not count. A
    // reader that did not skip this padding would look for "fmt " one byte too early.
    const std::string file =
        Riff(Chunk("LIST", "abc") + std::string(1, '\0') + Chunk("fmt ", Fmt(1, 2, 22050, 16)) + Chunk("data", data));
    WaveFile wave;
    std::string error;
    ASSERT_TRUE(Read(file, wave, error)) << error;
    PcmData pcm;
    ASSERT_TRUE(DecodeWave(wave, pcm, error)) << error;
    // One stereo frame. 0xFEDC has its top bit set and must come back as -292.
    EXPECT_EQ(pcm.samples, (std::vector<std::int16_t>{0x1234, static_cast<std::int16_t>(0xFEDC)}));
}

TEST(WaveFileTest, MalformedFilesAreRefused)
{
    const std::string fmt = Chunk("fmt ", Fmt(1, 1, 22050, 16));
    const std::string data = Chunk("data", std::string(8, '\0'));
    std::string riffTooLong = Riff(fmt + data);
    // Byte 4 is the low byte of the RIFF size. The size goes from 44 to 45, one more than the file
    // holds.
    riffTooLong[4] = static_cast<char>(riffTooLong[4] + 1);
    struct Case {
        const char* what;
        std::string file;
        const char* error;
    };
    // The error texts are compared whole, so a change of wording in the reader has to be made here
    // too.
    const Case cases[] = {
        {"empty", "", "not a RIFF file"},
        {"not RIFF", "RIFX" + Riff(fmt + data).substr(4), "not a RIFF file"},
        {"RIFF but not WAVE", Riff(fmt + data, "AVI "), "a RIFF file that is not WAVE"},
        {"RIFF size past the end", riffTooLong, "the RIFF size runs past the end of the file"},
        {"fmt shorter than 16", Riff(Chunk("fmt ", Fmt(1, 1, 22050, 16).substr(0, 14)) + data),
         "the \"fmt \" chunk is shorter than 16 bytes"},
        {"fmt size past the end", Riff(Chunk("fmt ", Fmt(1, 1, 22050, 16), 400) + data),
         "chunk \"fmt \" runs past the end of the file"},
        {"data size past the end", Riff(fmt + Chunk("data", std::string(8, '\0'), 9)),
         "chunk \"data\" runs past the end of the file"},
        {"no fmt", Riff(data), "no \"fmt \" chunk"},
        {"no data", Riff(fmt), "no \"data\" chunk"},
        {"extra size past fmt", Riff(Chunk("fmt ", Fmt(2, 1, 22050, 4) + "\x20\x00" + "ab") + data),
         "the format's extra bytes run past the \"fmt \" chunk"},
    };
    for (const Case& c : cases) {
        WaveFile wave;
        std::string error;
        EXPECT_FALSE(Read(c.file, wave, error)) << c.what;
        EXPECT_EQ(error, c.error) << c.what;
    }
}

// These files are sound in structure, so ReadWaveFile must accept them and the refusal must come
// from DecodeWave.
TEST(WaveFileTest, FormatsThatCannotPlayAreRefusedWhenDecoded)
{
    // Twelve bytes make whole frames for the PCM cases, such as four of 24-bit mono or one of six
    // channels, so a refusal is not due to a short frame.
    const std::string data = Chunk("data", std::string(12, '\0'));
    std::string adpcm = Fmt(2, 1, 22050, 4);
    // The extra size of 2 matches the two bytes that follow, which gets this format past the
    // reader.
    Put16(adpcm, 2);
    adpcm += "xy";
    std::string badAlign = Fmt(1, 2, 22050, 16);
    // Byte 12 is the low byte of the block size, 4 for 16-bit stereo, so 3 contradicts the other
    // fields.
    badAlign[12] = 3;
    struct Case {
        const char* what;
        std::string fmt;
        std::string data;
    };
    const Case cases[] = {
        {"ADPCM", adpcm, data},
        {"24-bit", Fmt(1, 1, 22050, 24), data},
        {"six channels", Fmt(1, 6, 22050, 16), data},
        {"rate 0", Fmt(1, 1, 0, 16), data},
        {"block size wrong", badAlign, data},
        {"less than a frame", Fmt(1, 2, 22050, 16), Chunk("data", "abc") + std::string(1, '\0')},
    };
    for (const Case& c : cases) {
        WaveFile wave;
        PcmData pcm;
        std::string error;
        ASSERT_TRUE(Read(Riff(Chunk("fmt ", c.fmt) + c.data), wave, error)) << c.what << ": " << error;
        EXPECT_FALSE(DecodeWave(wave, pcm, error)) << c.what;
        // A refused file must leave no samples behind.
        EXPECT_TRUE(pcm.samples.empty()) << c.what;
    }
}

} // namespace
} // namespace Lumra
