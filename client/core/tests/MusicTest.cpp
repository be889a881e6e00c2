#include "client/testkit/StateFixture.h"

#include "sound/RecordingSoundDevice.h"
#include "sound/Sound.h"
#include "sound/SoundCore.h"
#include "sound/SoundFactory.h"

#include <filesystem>

namespace Lumra::StateTest {
namespace {

// The music files are read from the game directory, as the game runs.
class MusicTest : public StateManagerTest {
protected:
    void SetUp() override
    {
        StateManagerTest::SetUp();
        saved = std::filesystem::current_path();
        std::filesystem::current_path(WYRM_GAME_DIR);
        ASSERT_TRUE(device.Open());
        sounds = std::make_unique<cSoundFactory>(device);
        manager->SetPlatform(nullptr, sounds.get());
    }
    void TearDown() override
    {
        manager.reset();
        sounds.reset();
        std::filesystem::current_path(saved);
        StateManagerTest::TearDown();
    }
    const cRecordingSoundDevice::Voice* VoiceOf(int track)
    {
        cSound* sound = manager->MusicTrack(track);
        return sound != nullptr && sound->Get() != nullptr ? device.Find(sound->Get()->BufferIndex()) : nullptr;
    }

    std::filesystem::path saved;
    cRecordingSoundDevice device;
    std::unique_ptr<cSoundFactory> sounds;
};

TEST_F(MusicTest, TracksLoopSwitchAndRestart)
{
    ASSERT_TRUE(manager->InitScreens(&app, &renderer));
    EXPECT_EQ(manager->MusicTrack(0), nullptr) << "made on first use";
    ASSERT_TRUE(manager->PlayBgm(0, false));
    ASSERT_NE(VoiceOf(0), nullptr);
    EXPECT_TRUE(VoiceOf(0)->playing);
    EXPECT_TRUE(VoiceOf(0)->looping);
    EXPECT_EQ(manager->BgmIndex(), 0);

    // The same track again without restart goes on.
    const std::size_t calls = device.Calls().size();
    ASSERT_TRUE(manager->PlayBgm(0, false));
    EXPECT_EQ(device.Calls().size(), calls);

    // The battle theme stops the main theme.
    ASSERT_TRUE(manager->PlayBgm(1, true));
    EXPECT_FALSE(VoiceOf(0)->playing);
    EXPECT_TRUE(VoiceOf(1)->playing);
    EXPECT_EQ(manager->BgmIndex(), 1);
    EXPECT_TRUE(FrameAt(clock.now + 10)) << "both tracks advance each frame";

    // Back, with restart: stopped first, then played from the start.
    ASSERT_TRUE(manager->PlayBgm(0, true));
    EXPECT_TRUE(VoiceOf(0)->playing);
    EXPECT_FALSE(VoiceOf(1)->playing);
    const auto& log = device.Calls();
    EXPECT_EQ(log[log.size() - 2], "Stop " + std::to_string(manager->MusicTrack(0)->Get()->BufferIndex()));
}

TEST_F(MusicTest, MissingMusicFailsAndTheFramesGoOn)
{
    // The screens start in the game directory; the music is then out of reach.
    ASSERT_TRUE(manager->InitScreens(&app, &renderer));
    std::filesystem::current_path(saved.root_path());
    EXPECT_FALSE(manager->PlayBgm(0, false));
    ASSERT_NE(manager->MusicTrack(0), nullptr);
    EXPECT_EQ(manager->MusicTrack(0)->Get(), nullptr);
    EXPECT_TRUE(FrameAt(clock.now + 10)) << "a track without a sound is skipped";
    EXPECT_EQ(manager->BgmIndex(), 0);
    // Once the file is there, the track loads.
    std::filesystem::current_path(WYRM_GAME_DIR);
    EXPECT_TRUE(manager->PlayBgm(0, false));
    EXPECT_FALSE(manager->PlayBgm(2, false));
}

} // namespace
} // namespace Lumra::StateTest
