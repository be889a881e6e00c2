/*
 * Feeds cut and randomly altered copies of a WAV and an Ogg fixture to the decoders. Two helpers
 * hold the rule that a call either yields whole frames or fails with a message, and both tests
 * pass their bytes through them. Which of the two outcomes a given input gets is left open.
 */
#include "framework/GameRandom.h"
#include "sound/OggFile.h"
#include "sound/WaveFile.h"
#include "sound/tests/SoundFixtures.h"

#include <gtest/gtest.h>

namespace Lumra {
namespace {

using SoundTest::ReadFixture;

// Either refused or decoded into whole frames; never a crash or a read
// outside the file (the sanitizer build watches).
void ExpectWaveHandled(const std::vector<std::uint8_t>& bytes)
{
    WaveFile wave;
    PcmData pcm;
    std::string error;
    if (ReadWaveFile(bytes, wave, error) && DecodeWave(wave, pcm, error)) {
        EXPECT_EQ(pcm.samples.size() % static_cast<std::size_t>(pcm.channels), 0u);
        // Decoded sound may not take more bytes than the file had; at 8 bits a sample the factor
        // is 1, so the sample count itself is the bound.
        EXPECT_LE(pcm.samples.size() * (wave.format.bitsPerSample / 8u), bytes.size());
    } else {
        EXPECT_FALSE(error.empty());
    }
}

// Stricter than the WAV check: success needs at least one frame, so an input that decodes to
// nothing has to be refused with a message.
void ExpectOggHandled(const std::vector<std::uint8_t>& bytes)
{
    PcmData pcm;
    std::string error;
    if (DecodeOgg(bytes, pcm, error)) {
        EXPECT_GT(pcm.Frames(), 0u);
        EXPECT_EQ(pcm.samples.size() % static_cast<std::size_t>(pcm.channels), 0u);
    } else {
        EXPECT_FALSE(error.empty());
    }
}

TEST(DamagedSoundFileTest, EveryTruncationIsHandled)
{
    const std::vector<std::uint8_t> wav = ReadFixture("tone_8bit.wav");
    ASSERT_GT(wav.size(), 1000u);
    for (std::size_t length = 0; length < wav.size(); ++length) {
        ExpectWaveHandled({wav.begin(), wav.begin() + static_cast<std::ptrdiff_t>(length)});
    }
    const std::vector<std::uint8_t> ogg = ReadFixture("first_link.ogg");
    for (std::size_t length = 0; length < ogg.size(); length += 53) {
        ExpectOggHandled({ogg.begin(), ogg.begin() + static_cast<std::ptrdiff_t>(length)});
    }
}

TEST(DamagedSoundFileTest, RandomDamageIsHandled)
{
    // A fixed seed, so that a failing round can be repeated.
    SeedGameRandom(20261214);
    const std::vector<std::uint8_t> wav = ReadFixture("tone_8bit.wav");
    const std::vector<std::uint8_t> ogg = ReadFixture("first_link.ogg");
    for (int round = 0; round < 2000; ++round) {
        std::vector<std::uint8_t> bytes = wav;
        // Mostly the header, where the sizes are.
        for (int hits = 1 + GameRand() % 4; hits > 0; --hits) {
            // An odd draw keeps the hit within the first 48 bytes, an even one lets it land
            // anywhere: a position draw of 100 gives 100 % 48 = 4 in the first case.
            const std::size_t at = static_cast<std::size_t>(GameRand()) % (GameRand() % 2 ? 48 : bytes.size());
            bytes[at] = static_cast<std::uint8_t>(GameRand());
        }
        ExpectWaveHandled(bytes);
    }
    for (int round = 0; round < 150; ++round) {
        std::vector<std::uint8_t> bytes = ogg;
        for (int hits = 1 + GameRand() % 8; hits > 0; --hits) {
            const std::size_t at = static_cast<std::size_t>(GameRand()) % bytes.size();
            bytes[at] = static_cast<std::uint8_t>(GameRand());
        }
        ExpectOggHandled(bytes);
    }
}

} // namespace
} // namespace Lumra
