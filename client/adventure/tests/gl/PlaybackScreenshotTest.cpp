// A hunt decided by the server half played back on the GL renderer
// off-screen in English and Japanese: mid-battle, its result and its
// rewards, written to PNG beside the game directory for looking at.

#include "client/adventure/tests/PlaybackFixture.h"
#include "client/core/tests/GlScreenshotFixture.h"
#include "framework/Log.h"
#include "framework/Text.h"

namespace Lumra::BattleTest {
namespace {

constexpr std::uint32_t kWidth = 1280;
constexpr std::uint32_t kHeight = 960;

class PlaybackScreenshotTest : public TestKit::GlScreenshotTest<PlaybackFixture> {
protected:
    void SetUp() override
    {
        GlScreenshotTest::SetUp();
        if (gl == nullptr || HasFatalFailure()) {
            return;
        }
        ASSERT_TRUE(mode.Init(app.get(), gl.get()));
    }
    void TearDown() override
    {
        if (gl != nullptr) {
            mode.Release();
        }
        GlScreenshotTest::TearDown();
    }
    bool DrawScreen() override { return mode.Render(); }

    bool Frame()
    {
        clock.now += 20;
        return mode.Update(nullptr, 0);
    }
    bool RunUntil(std::int32_t state, int limit = 20000)
    {
        for (int i = 0; i < limit && mode.GetState() != state; ++i) {
            if (!Frame()) {
                return false;
            }
        }
        return mode.GetState() == state;
    }

    std::uint32_t Pixel(std::int32_t x, std::int32_t y) const
    {
        return lastShot[std::size_t(y) * kWidth + std::size_t(x)];
    }

    cBattleMode mode;
};

TEST_P(PlaybackScreenshotTest, AHuntMidBattleItsResultAndItsRewards)
{
    std::filesystem::create_directories(WYRM_GAME_DIR "/../screens");
    // Whatever the battle loads (units, skill effects and their sounds) is
    // shipped: the log gets no failure line.
    std::vector<std::string> failures;
    GetLog()->SetSink([&](int level, const std::u16string& line) {
        if (level == kLogFail) {
            failures.push_back(ToUtf8(line));
        }
    });
    struct SinkReset {
        ~SinkReset() { GetLog()->SetSink(nullptr); }
    } sinkReset;
    cStdPacket reply = Hunt(1);
    BattleData data;
    std::vector<DragonStatus> before;
    BattleLooks looks;
    ASSERT_TRUE(ReadBattleBlock(reply, data, before, looks));
    ASSERT_TRUE(mode.Start(0, data, looks, false));
    mode.SetVisible(true);
    mode.SetActive(true);

    // Mid-battle: the frames after the third command's blow lands.
    for (int i = 0; i < 20000 && !(mode.GetCommandIndex() >= 2 && mode.GetPhase() == 0); ++i) {
        ASSERT_TRUE(Frame());
    }
    for (int i = 0; i < 6; ++i) {
        ASSERT_TRUE(Frame());
    }
    Shoot("battle_playback_mid");
    EXPECT_TRUE(mode.SkipBar().IsVisible());

    ASSERT_TRUE(RunUntil(kBattleResult));
    for (int i = 0; i < 10; ++i) {
        ASSERT_TRUE(Frame());
    }
    Shoot("battle_playback_result");
    EXPECT_TRUE(mode.ResultWindow().IsVisible());
    // The result window's middle is drawn over the dimmed field.
    EXPECT_NE(Pixel(640, 480) & 0x00ffffffu, 0u);

    if (mode.IsWon()) {
        ASSERT_TRUE(RunUntil(kBattleRewards, 200));
        for (int i = 0; i < 4; ++i) {
            ASSERT_TRUE(Frame());
        }
        Shoot("battle_playback_rewards");
    }
    for (const std::string& line : failures) {
        ADD_FAILURE() << line;
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, PlaybackScreenshotTest, ::testing::Values(2, 3),
                         [](const auto& info) { return info.param == 3 ? "Japanese" : "English"; });

} // namespace
} // namespace Lumra::BattleTest
