#include "framework/Log.h"
#include "framework/LogFile.h"
#include "framework/Text.h"
#include "sound/NullSoundDevice.h"
#include "sound/SoundFactory.h"
#include "sound/openal/OpenAlSoundDevice.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace Lumra {
namespace {

// What the game does for sound when it starts: the device, the categories at
// the settings' volumes, the title music and a button click from the game
// directory. The build runs this with OpenAL's null back end
// (ALSOFT_DRIVERS=null) and with no back end at all (ALSOFT_DRIVERS=none).
TEST(GameSoundStartTest, GameSoundStartsWithOrWithoutADevice)
{
    const char* drivers = std::getenv("ALSOFT_DRIVERS");
    const std::string driver = drivers != nullptr ? drivers : "";
    int silentLines = 0;
    const cLogSinkScope scope([&silentLines](int, const std::u16string& line) {
        silentLines += line.find(u"the game runs silent") != std::u16string::npos;
    });

    const std::unique_ptr<cSoundDevice> device(OpenGameSoundDevice());
    ASSERT_NE(device, nullptr);
    const bool silent = dynamic_cast<cNullSoundDevice*>(device.get()) != nullptr;
    if (driver == "none") {
        EXPECT_TRUE(silent);
    } else if (driver == "null") {
        EXPECT_FALSE(silent);
    }
    EXPECT_EQ(silentLines, silent ? 1 : 0);

    cSoundFactory factory(*device);
    EXPECT_TRUE(factory.SetCategory(0.7f, true, kSoundEffect));
    EXPECT_TRUE(factory.SetCategory(0.5f, true, kSoundMusic));
    const std::string game = WYRM_GAME_DIR;
    cSoundCore* music = factory.LoadShared(FromUtf8(game + "/ResourceFiles/Sounds/bgm_main.ogg"), kSoundMusic);
    cSoundCore* click = factory.LoadShared(FromUtf8(game + "/ResourceFiles/Sounds/normal_btn.wav"), kSoundEffect);
    ASSERT_NE(music, nullptr);
    ASSERT_NE(click, nullptr);
    music->SetLooping(true);
    EXPECT_TRUE(music->Play());
    EXPECT_TRUE(click->Play());
    factory.Update();
    EXPECT_EQ(music->IsPlaying(), !silent);
    EXPECT_TRUE(factory.SetCategory(0.0f, false, kSoundMusic));
    EXPECT_FALSE(music->IsPlaying());
    EXPECT_TRUE(click->Stop());
    EXPECT_TRUE(factory.ReleaseShared(music));
    EXPECT_TRUE(factory.ReleaseShared(click));
    EXPECT_EQ(silentLines, silent ? 1 : 0); // said once, at the start
}

} // namespace
} // namespace Lumra
