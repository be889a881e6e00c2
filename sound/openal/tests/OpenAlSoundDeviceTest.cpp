#include "framework/Log.h"
#include "framework/LogFile.h"
#include "framework/Text.h"
#include "sound/NullSoundDevice.h"
#include "sound/SoundFactory.h"
#include "sound/openal/OpenAlSoundDevice.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

namespace Lumra {
namespace {

constexpr int kRate = 44100;

std::u16string Fixture(const char* name)
{
    return FromUtf8(std::string(WYRM_SOUND_FIXTURES) + "/" + name);
}

struct Heard {
    double frequency = 0;
    float peak = 0;
};

// Mixes `frames` stereo frames and measures the left channel: rising zero
// crossings per second and the largest magnitude.
Heard Listen(cOpenAlSoundDevice& device, std::size_t frames)
{
    std::vector<float> mix(frames * 2);
    EXPECT_TRUE(device.RenderLoopback(mix));
    Heard heard;
    int rising = 0;
    for (std::size_t i = 0; i < frames; ++i) {
        const float left = mix[2 * i];
        heard.peak = std::max(heard.peak, std::fabs(left));
        if (i > 0 && mix[2 * (i - 1)] < 0.0f && left >= 0.0f) {
            ++rising;
        }
    }
    heard.frequency = rising * static_cast<double>(kRate) / static_cast<double>(frames);
    return heard;
}

std::unique_ptr<cOpenAlSoundDevice> OpenLoopback()
{
    std::unique_ptr<cOpenAlSoundDevice> device(cOpenAlSoundDevice::CreateLoopback(kRate));
    EXPECT_TRUE(device->Open());
    return device;
}

// A loopback device and the game's sound factory on it.
class OpenAlLoopbackTest : public ::testing::Test {
protected:
    std::unique_ptr<cOpenAlSoundDevice> device = OpenLoopback();
    cSoundFactory factory{*device};

    // Mixes `settle` frames unheard, for a change to reach the mix, then
    // listens to the next `frames`.
    Heard ListenAfter(std::size_t settle, std::size_t frames)
    {
        Listen(*device, settle);
        return Listen(*device, frames);
    }
};

TEST_F(OpenAlLoopbackTest, ToneIsHeardAtItsFrequencyAndTheCategoryGain)
{
    // 1 kHz at half level, 44100 Hz mono.
    cSoundCore* tone = factory.LoadShared(Fixture("tone_1k_mono.wav"), kSoundEffect);
    ASSERT_NE(tone, nullptr);
    tone->SetLooping(true);
    ASSERT_TRUE(tone->Play());
    EXPECT_TRUE(device->IsPlaying(tone->BufferIndex()));
    const Heard full = ListenAfter(2048, kRate / 2); // past the start
    EXPECT_NEAR(full.frequency, 1000.0, 5.0);
    // Half level, shared between the two speakers.
    EXPECT_GT(full.peak, 0.25f);
    EXPECT_LT(full.peak, 0.55f);

    // The effects at 5 of 10: -15 dB.
    ASSERT_TRUE(factory.SetCategory(0.5f, true, kSoundEffect));
    const Heard half = ListenAfter(2048, kRate / 2);
    EXPECT_NEAR(half.frequency, 1000.0, 5.0);
    EXPECT_NEAR(half.peak / full.peak, 0.17783f, 0.005f);

    // Muted: paused, and a Play does nothing.
    ASSERT_TRUE(factory.SetCategory(0.0f, false, kSoundEffect));
    EXPECT_TRUE(tone->Play());
    EXPECT_EQ(ListenAfter(2048, 4096).peak, 0.0f);
}

TEST_F(OpenAlLoopbackTest, StoppedSourceIsSilent)
{
    cSoundCore* tone = factory.LoadShared(Fixture("tone_1k_mono.wav"), kSoundEffect);
    ASSERT_NE(tone, nullptr);
    ASSERT_TRUE(tone->Play());
    EXPECT_GT(Listen(*device, 4096).peak, 0.25f);
    ASSERT_TRUE(tone->Stop());
    EXPECT_FALSE(device->IsPlaying(tone->BufferIndex()));
    EXPECT_EQ(ListenAfter(1024, 8192).peak, 0.0f);
    // Played once without looping, it ends by itself after 0.5 s.
    ASSERT_TRUE(tone->Play());
    Listen(*device, kRate / 2 + 1024);
    EXPECT_FALSE(device->IsPlaying(tone->BufferIndex()));
    EXPECT_EQ(Listen(*device, 4096).peak, 0.0f);
}

TEST_F(OpenAlLoopbackTest, Mp3StreamPlaysWhileItDecodes)
{
    cSoundCore* music = factory.LoadShared(Fixture("tone.mp3"), kSoundMusic);
    ASSERT_NE(music, nullptr);
    ASSERT_TRUE(music->Play());
    // Two seconds of a half-second file that loops, fed a block at a time;
    // the encoder's padding makes a short gap where it comes round again.
    int heardTone = 0;
    for (int i = 0; i < 40; ++i) {
        factory.Update();
        const Heard heard = Listen(*device, kRate / 20);
        if (std::fabs(heard.frequency - 1000.0) < 30.0 && heard.peak > 0.25f) {
            ++heardTone;
        }
    }
    EXPECT_GE(heardTone, 30);
    EXPECT_TRUE(device->IsPlaying(music->BufferIndex()));
    ASSERT_TRUE(music->Stop());
    EXPECT_EQ(ListenAfter(1024, 4096).peak, 0.0f);
}

TEST_F(OpenAlLoopbackTest, StereoOggKeepsItsChannels)
{
    // 440 Hz on the left, 660 Hz on the right.
    cSoundCore* music = factory.LoadShared(Fixture("stereo_44100.ogg"), kSoundMusic);
    ASSERT_NE(music, nullptr);
    ASSERT_TRUE(music->Play());
    Listen(*device, 2048);
    std::vector<float> mix(2 * 22050);
    ASSERT_TRUE(device->RenderLoopback(mix));
    int left = 0, right = 0;
    for (std::size_t i = 1; i < 22050; ++i) {
        left += mix[2 * (i - 1)] < 0.0f && mix[2 * i] >= 0.0f;
        right += mix[2 * i - 1] < 0.0f && mix[2 * i + 1] >= 0.0f;
    }
    EXPECT_NEAR(left, 220, 3);
    EXPECT_NEAR(right, 330, 3);
}

TEST(OpenAlDeviceTest, NoDeviceLeavesTheGameSilent)
{
    // The null back end stands in for a sound card; a device that is not
    // there stands in for a machine without one.
    setenv("ALSOFT_DRIVERS", "null", 0);
    std::vector<std::u16string> lines;
    const cLogSinkScope scope([&lines](int, const std::u16string& line) { lines.push_back(line); });

    cOpenAlSoundDevice missing("Wyrmhollow: no such device");
    EXPECT_FALSE(missing.Open());
    EXPECT_EQ(missing.CreateVoice({}), -1);
    EXPECT_FALSE(missing.Play(0, false));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find(u"the game runs silent"), std::u16string::npos);

    lines.clear();
    std::unique_ptr<cSoundDevice> game(OpenGameSoundDevice());
    ASSERT_NE(game, nullptr);
    EXPECT_NE(dynamic_cast<cOpenAlSoundDevice*>(game.get()), nullptr);
    cSoundFactory factory(*game);
    cSoundCore* tone = factory.LoadShared(Fixture("tone_1k_mono.wav"), kSoundEffect);
    ASSERT_NE(tone, nullptr);
    EXPECT_TRUE(tone->Play());
    EXPECT_TRUE(tone->Stop());

    // Silent: every operation succeeds and nothing plays.
    cNullSoundDevice silent;
    cSoundFactory quiet(silent);
    cSoundCore* click = quiet.LoadShared(Fixture("tone_1k_mono.wav"), kSoundEffect);
    cSoundCore* song = quiet.LoadShared(Fixture("tone.mp3"), kSoundMusic);
    ASSERT_TRUE(click && song);
    EXPECT_TRUE(click->Play());
    EXPECT_TRUE(song->Play());
    quiet.Update();
    EXPECT_TRUE(quiet.SetCategory(0.3f, true, kSoundMusic));
    EXPECT_TRUE(click->Pause());
    EXPECT_TRUE(song->Stop());
    EXPECT_FALSE(click->IsPlaying());
}

} // namespace
} // namespace Lumra
