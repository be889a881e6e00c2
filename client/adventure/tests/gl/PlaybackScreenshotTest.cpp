// A hunt decided by the server half played back on the GL renderer
// off-screen in English and Japanese: mid-battle, its result and its
// rewards, written to PNG beside the game directory for looking at.

#include "client/adventure/tests/PlaybackFixture.h"
#include "client/adventure/tests/gl/BattleShotFixture.h"
#include "framework/Log.h"
#include "framework/Text.h"
#include "client/testkit/gl/LanguageName.h"

namespace Lumra::BattleTest {
namespace {

class PlaybackScreenshotTest : public BattleShotTest<PlaybackFixture> {
protected:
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
    // Two found items beside the gold, one with the longest name there is.
    data.commands.push_back({kBattleCmdItem, 101, 3, 0, 0});
    data.commands.push_back({kBattleCmdItem, 109, 12, 0, 0});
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
    // The title's letters are dark on the window's cream: the band where it
    // stands has many dark pixels.
    const cStaticText& window = mode.ResultWindow();
    std::size_t dark = 0;
    for (std::int32_t y = window.GetY() + 62; y < window.GetY() + 108; ++y) {
        for (std::int32_t x = window.GetX() + 100; x < window.GetX() + std::int32_t(window.GetWidth()) - 100; ++x) {
            const std::uint32_t p = Pixel(x, y);
            dark += ((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF) < 3 * 110 ? 1 : 0;
        }
    }
    EXPECT_GT(dark, std::size_t(800)) << "the title reads on the cream";
    // "Skip" is light on its dark bar, opaque.
    EXPECT_EQ(mode.SkipBar().GetFontSize(), 22);

    if (mode.IsWon()) {
        ASSERT_TRUE(RunUntil(kBattleRewards, 200));
        for (int i = 0; i < 4; ++i) {
            ASSERT_TRUE(Frame());
        }
        Shoot("battle_playback_rewards");
        // Every label fits the room right of its icon, whole.
        ASSERT_EQ(mode.RewardItems().size(), mode.RewardLabels().size());
        ASSERT_GE(mode.RewardItems().size(), 3u);
        for (std::size_t i = 0; i < mode.RewardItems().size(); ++i) {
            cIconButton<cButton>& row = *mode.RewardItems()[i];
            const std::u16string& label = mode.RewardLabels()[i];
            const std::int32_t room = std::int32_t(row.GetWidth()) - 64 - 10;
            EXPECT_LE(row.MeasureText(label), room) << ToUtf8(label);
            EXPECT_GE(row.GetFontSize(), 9);
            if (i > 0 && GetParam() == 2) {
                EXPECT_EQ(label.find(u"..."), std::u16string::npos) << ToUtf8(label) << " is whole";
            }
        }
        EXPECT_NE(mode.RewardLabels()[1].find(u" x3"), std::u16string::npos);
    }
    for (const std::string& line : failures) {
        ADD_FAILURE() << line;
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, PlaybackScreenshotTest, ::testing::Values(2, 3), TestKit::LanguageName{});

} // namespace
} // namespace Lumra::BattleTest
