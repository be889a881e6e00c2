/*
 * Drives the recording and the null device directly, with no sound factory between. The first is
 * checked on the state it keeps for each voice and on its log of calls, the second on accepting
 * calls while reporting nothing as playing.
 */
#include "sound/NullSoundDevice.h"
#include "sound/RecordingSoundDevice.h"

#include <gtest/gtest.h>

#include <vector>

namespace Lumra {
namespace {

TEST(SoundDeviceTest, RecordingDeviceTracksEachVoice)
{
    const std::vector<std::int16_t> stereo(200, 0);
    const std::vector<std::int16_t> odd(3, 0);
    cRecordingSoundDevice device;
    ASSERT_TRUE(device.Open());
    const int music = device.CreateVoice({stereo, 2, 22050});
    // The same 200 samples are valid either way: 100 stereo frames above, 200 mono frames here.
    const int effect = device.CreateVoice({stereo, 1, 44100});
    EXPECT_EQ(device.CreateVoice({odd, 2, 22050}), -1); // half a frame
    EXPECT_EQ(device.CreateVoice({stereo, 2, 0}), -1);
    ASSERT_GE(music, 0);
    ASSERT_GE(effect, 0);
    EXPECT_NE(music, effect);

    EXPECT_TRUE(device.Play(music, true));
    EXPECT_TRUE(device.IsPlaying(music));
    EXPECT_FALSE(device.IsPlaying(effect));
    EXPECT_TRUE(device.SetGain(music, 0.5f));
    EXPECT_FALSE(device.SetGain(music, 1.5f));
    EXPECT_TRUE(device.Pause(music));
    EXPECT_FALSE(device.IsPlaying(music));
    // The refused 1.5 must have left the earlier gain in place, and the pause must not clear the
    // loop flag.
    EXPECT_EQ(device.Find(music)->gain, 0.5f);
    EXPECT_TRUE(device.Find(music)->looping);
    device.DestroyVoice(effect);
    EXPECT_FALSE(device.Play(effect, false));
    // Refused calls are logged too, such as the gain of 1.5 and the Play on the destroyed voice 1,
    // while IsPlaying and Find leave no entry.
    EXPECT_EQ(device.Calls(), (std::vector<std::string>{"Open", "CreateVoice 0", "CreateVoice 1", "CreateVoice refused",
                                                        "CreateVoice refused", "Play 0 loop", "Gain 0 0.5",
                                                        "Gain 0 1.5", "Pause 0", "DestroyVoice 1", "Play 1"}));
}

TEST(SoundDeviceTest, NullDeviceIsSilent)
{
    const std::vector<std::int16_t> mono(10, 0);
    cNullSoundDevice device;
    ASSERT_TRUE(device.Open());
    const int voice = device.CreateVoice({mono, 1, 22050});
    EXPECT_GE(voice, 0);
    EXPECT_TRUE(device.Play(voice, false));
    EXPECT_FALSE(device.IsPlaying(voice));
    EXPECT_FALSE(device.Play(-1, false));
}

} // namespace
} // namespace Lumra
