// A hunt decided by the server half played back on the GL renderer
// off-screen in English and Japanese: mid-battle, its result and its
// rewards, written to PNG beside the game directory for looking at.

#include "client/adventure/tests/PlaybackFixture.h"

#include "graphics/PngFile.h"
#include "graphics/RenderTarget.h"
#include "graphics/gl/GlObjects.h"
#include "graphics/gl/GlRenderer.h"
#include "graphics/gl/HiddenGlWindow.h"
#include "graphics/gltestkit/HiddenGlSurface.h"
#include "platform/RecordingMessageBox.h"

namespace Lumra::BattleTest {
namespace {

constexpr std::uint32_t kWidth = 1280;
constexpr std::uint32_t kHeight = 960;

class PlaybackScreenshotTest : public PlaybackFixture, public ::testing::WithParamInterface<int> {
protected:
    cRenderer& Renderer() override { return *gl; }
    int RendererKind() const override { return 0; }

    void SetUp() override
    {
        std::string error;
        cHiddenGLWindow* surface = TestKit::SharedHiddenGlSurface(kWidth, kHeight, &error);
        if (surface == nullptr) {
            GTEST_SKIP() << "no GL 3.3 core context from SDL's offscreen driver: " << error;
        }
        gl = std::make_unique<cGLRenderer>(surface, &messages);
        ASSERT_TRUE(gl->Initialize(kWidth, kHeight));
        PlaybackFixture::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        ASSERT_TRUE(game->SaveConfig(std::uint8_t(GetParam()), 10, 10));
        ASSERT_TRUE(game->Init());
        ASSERT_TRUE(mode.Init(app.get(), gl.get()));
    }
    void TearDown() override
    {
        if (gl == nullptr) {
            return;
        }
        mode.Release();
        PlaybackFixture::TearDown();
        gl.reset();
    }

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

    void Shoot(const std::string& name)
    {
        gl->SetClearColor(0, 0, 0, 0xff);
        ASSERT_TRUE(gl->BeginFrame());
        ASSERT_TRUE(mode.Render());
        ASSERT_TRUE(cSingleTone<cUIManager>::GetInstance()->Render());
        ArgbImage shot;
        shot.width = kWidth;
        shot.height = kHeight;
        cRenderTarget* current = nullptr;
        gl->GetCurrentRenderTarget(&current);
        ASSERT_TRUE(gl->ReadTargetPixels(dynamic_cast<cGLRenderTarget*>(current), 0, 0, kWidth, kHeight, shot.pixels));
        gl->EndFrame();
        const std::string language = GetParam() == 3 ? "ja" : "en";
        EXPECT_TRUE(WritePngFile(std::string(WYRM_GAME_DIR "/../screens/") + name + "_" + language + ".png", shot));
        last = std::move(shot);
    }
    std::uint32_t Pixel(std::int32_t x, std::int32_t y) const
    {
        return last.pixels[std::size_t(y) * kWidth + std::size_t(x)];
    }

    cRecordingMessageBox messages;
    std::unique_ptr<cGLRenderer> gl;
    cBattleMode mode;
    ArgbImage last;
};

TEST_P(PlaybackScreenshotTest, AHuntMidBattleItsResultAndItsRewards)
{
    std::filesystem::create_directories(WYRM_GAME_DIR "/../screens");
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
}

INSTANTIATE_TEST_SUITE_P(Languages, PlaybackScreenshotTest, ::testing::Values(2, 3),
                         [](const auto& info) { return info.param == 3 ? "Japanese" : "English"; });

} // namespace
} // namespace Lumra::BattleTest
