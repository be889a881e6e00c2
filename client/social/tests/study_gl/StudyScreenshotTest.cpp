// The library's study dialog drawn by the GL renderer off-screen, in English
// and Japanese: the book list beside the librarian with a book chosen, and a
// book open on its second page. Saved as PNG beside the game directory for
// review; a few pixels are checked here.

#include "client/testkit/TestHost.h"
#include "client/core/GameStateManager.h"
#include "client/core/Player.h"
#include "client/social/Character.h"
#include "client/social/CharacterPortraits.h"
#include "client/social/Study.h"
#include "framework/GameClock.h"
#include "framework/SingleTone.h"
#include "gamedata/GameManager.h"
#include "graphics/PngFile.h"
#include "graphics/gl/GlRenderer.h"
#include "graphics/gl/HiddenGlWindow.h"
#include "graphics/gltestkit/HiddenGlSurface.h"
#include "platform/HeadlessWindow.h"
#include "platform/RecordingMessageBox.h"
#include "server/testkit/CharacterDbFixture.h"
#include "sound/NullSoundDevice.h"
#include "sound/SoundFactory.h"
#include "ui/ButtonBar.h"
#include "ui/ImageBox.h"
#include "ui/ScreenBox.h"
#include "ui/UIManager.h"
#include "ui/UIShader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace Lumra {
namespace {

constexpr std::uint32_t kWidth = 1280;
constexpr std::uint32_t kHeight = 960;
constexpr std::uint32_t kLibrarian = 4;

struct ShotClock : cClockSource {
    std::uint32_t now = 100000;
    std::uint32_t Now() override { return now; }
};

class cShotApp : public TestKit::cTestHost {
public:
    cShotApp(cAPI* window, cSoundFactory* sounds) : cTestHost(window, sounds) {}
};

class StudyScreenshots : public TestKit::cCharacterDbTest, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override
    {
        std::string error;
        surface = TestKit::SharedHiddenGlSurface(kWidth, kHeight, &error);
        if (surface == nullptr) {
            GTEST_SKIP() << "no GL 3.3 core context from SDL's offscreen driver: " << error;
        }
        TestKit::cCharacterDbTest::SetUp();
        namespace fs = std::filesystem;
        fs::create_directory_symlink(fs::path(WYRM_GAME_DIR) / "ResourceFiles", m_dir.Path() / "ResourceFiles");
        game = cSingleTone<cGameManager>::GetInstance();
        if (GetParam() != 2) {
            ASSERT_TRUE(game->SaveConfig(std::uint8_t(GetParam()), 10, 10));
            ASSERT_TRUE(game->Init());
        }
        SetClockSource(&clock);
        LogicalScreenSize() = {kWidth, kHeight};
        renderer = std::make_unique<cGLRenderer>(surface, &messages);
        ASSERT_TRUE(renderer->Initialize(kWidth, kHeight));
        cSingleTone<cUIManager>::GetInstance()->SetRenderer(renderer.get(), 0);
        ASSERT_TRUE(window.Create(kWidth, kHeight));
        sounds = std::make_unique<cSoundFactory>(device);
        app = std::make_unique<cShotApp>(&window, sounds.get());
        manager = std::make_unique<cGameStateManager>();
        manager->SetPlatform(&window, sounds.get());
        ASSERT_TRUE(manager->InitScreens(app.get(), renderer.get()));
        ASSERT_NE(manager->ButtonBar(), nullptr);
        manager->ButtonBar()->enabled = true;
        manager->ButtonBar()->visible = true;
        portraits = std::make_unique<cCharacterPortraits>(app.get(), renderer.get(), *game);
        player.SetGameManager(game);
        player.SetPortraitHost(portraits.get());
        manager->SetPlayer(&player);
        ASSERT_TRUE(background.Create(renderer.get(), 1, 1));
        ASSERT_TRUE(background.AddImageFile(u"ResourceFiles/BG/bg00001.lsf"));
        ASSERT_TRUE(background.SetSize(kWidth, kHeight));
        background.SetColor(0xFF505050u);
        background.SetDepth(-100);
    }
    void TearDown() override
    {
        if (surface == nullptr) {
            return;
        }
        background.Release();
        manager->SetPlayer(nullptr);
        player.SetPortraitHost(nullptr);
        portraits.reset();
        manager.reset();
        app.reset();
        cSingleTone<cUIManager>::GetInstance()->Release();
        cSingleTone<cUIManager>::GetInstance()->SetRenderer(nullptr, 4);
        GetUIShaderManager()->Release();
        renderer.reset();
        SetClockSource(nullptr);
        LogicalScreenSize() = {};
        sounds.reset();
        game->SetLanguage(2);
        TestKit::cCharacterDbTest::TearDown();
    }
    bool Japanese() const { return GetParam() == 3; }
    // Frames with the clock running, so the bar's slide and the librarian's
    // typing finish.
    void Settle(cStudy& study)
    {
        for (int i = 0; i < 120; ++i) {
            clock.now += 30;
            window.QueueFrame({});
            window.Pump();
            // No screen runs here: the bar and the librarian take the frame themselves.
            const UIInputEvent none{kMouseNoMessage, 0, 0};
            ASSERT_TRUE(manager->ButtonBar()->ProcessInput(&none, 1));
            if (cCharacter* librarian = portraits->Portrait(kLibrarian)) {
                ASSERT_TRUE(librarian->Update(&none, 1));
            }
            ASSERT_TRUE(study.Update());
        }
    }
    std::vector<std::uint32_t> Shot(const char* name, cStudy& study)
    {
        std::vector<std::uint32_t> pixels;
        renderer->SetClearColor(0, 0, 0, 0xFF);
        EXPECT_TRUE(renderer->BeginFrame());
        background.Render();
        EXPECT_TRUE(player.Render());
        EXPECT_TRUE(study.Render());
        EXPECT_TRUE(manager->ButtonBar()->Render());
        EXPECT_TRUE(cSingleTone<cUIManager>::GetInstance()->Render());
        EXPECT_TRUE(TestKit::ReadCurrentTarget(*renderer, kWidth, kHeight, pixels));
        renderer->EndFrame();
        ArgbImage shot;
        shot.width = kWidth;
        shot.height = kHeight;
        shot.pixels = pixels;
        const std::string file = std::string(WYRM_GAME_DIR "/../") + name + (Japanese() ? "_ja.png" : "_en.png");
        EXPECT_TRUE(WritePngFile(file, shot));
        return pixels;
    }

    cHiddenGLWindow* surface = nullptr;
    ShotClock clock;
    cRecordingMessageBox messages;
    std::unique_ptr<cGLRenderer> renderer;
    cHeadlessAPI window;
    cNullSoundDevice device;
    std::unique_ptr<cSoundFactory> sounds;
    std::unique_ptr<cShotApp> app;
    std::unique_ptr<cGameStateManager> manager;
    std::unique_ptr<cCharacterPortraits> portraits;
    cPlayer player;
    cImageBox background;
    cGameManager* game = nullptr;
};

TEST_P(StudyScreenshots, BookListBesideTheLibrarianAndABookOpen)
{
    cStudy study;
    ASSERT_TRUE(study.Init(app.get(), renderer.get(), 3, 4));
    ASSERT_TRUE(study.Open(kLibrarian));
    // A chosen book on the second page of the list, the librarian telling of it.
    study.BookList().ShowItemPage(study.Books()[8].get());
    study.Books()[8]->Select(true);
    player.SetCharacterLine(kLibrarian, cStudy::BookDescription(8));
    Settle(study);
    const std::vector<std::uint32_t> list = Shot("study_list", study);
    ASSERT_EQ(list.size(), std::size_t(kWidth) * kHeight);
    // The shelf's wood shows in the list frame's corner.
    const cResizingBox& frame = study.BookList().Frame();
    const std::uint32_t rim = list[std::size_t(frame.GetY() + 3) * kWidth + std::size_t(frame.GetX() + 30)];
    EXPECT_GT((rim >> 16) & 0xFF, (rim & 0xFF) + 30) << std::hex << rim;

    // Book 3 open on its second page.
    ASSERT_TRUE(study.ReadBook(3));
    study.PageBox().currentPage = 1;
    ASSERT_TRUE(study.PageBox().UpdateLabel());
    ASSERT_TRUE(study.ShowPage());
    Settle(study);
    ASSERT_EQ(study.GetMode(), cStudy::kModeReading);
    Shot("study_reading", study);
}

INSTANTIATE_TEST_SUITE_P(Languages, StudyScreenshots, ::testing::Values(2, 3),
                         [](const ::testing::TestParamInfo<int>& info) { return info.param == 3 ? "ja" : "en"; });

} // namespace
} // namespace Lumra
