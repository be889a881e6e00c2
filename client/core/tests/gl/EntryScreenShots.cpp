// The options window, a tutorial page and the credits drawn by the GL
// renderer off-screen, in English and Japanese, saved as PNG beside the game
// directory for review.

#include "client/core/CreditState.h"
#include "client/core/GameStateManager.h"
#include "client/core/OptionDialog.h"
#include "client/core/TutorialWnd.h"
#include "client/core/tests/ScreenFixture.h"
#include "framework/GameClock.h"
#include "framework/SingleTone.h"
#include "framework/VirtualNetwork.h"
#include "gamedata/GameManager.h"
#include "graphics/PngFile.h"
#include "graphics/RenderTarget.h"
#include "graphics/gl/GlObjects.h"
#include "graphics/gl/GlRenderer.h"
#include "graphics/gl/HiddenGlWindow.h"
#include "graphics/gltestkit/HiddenGlSurface.h"
#include "platform/HeadlessWindow.h"
#include "platform/RecordingMessageBox.h"
#include "server/testkit/CharacterDbFixture.h"
#include "sound/NullSoundDevice.h"
#include "sound/SoundFactory.h"
#include "ui/AlarmButton.h"
#include "ui/ButtonBar.h"
#include "ui/ImageBox.h"
#include "ui/ScreenBox.h"
#include "ui/UIManager.h"
#include "ui/UIShader.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace Lumra {
namespace {

constexpr std::uint32_t kWidth = 1280;
constexpr std::uint32_t kHeight = 960;

struct ShotClock : cClockSource {
    std::uint32_t now = 100000;
    std::uint32_t Now() override { return now; }
};

class EntryScreenShots : public TestKit::cCharacterDbTest, public ::testing::WithParamInterface<int> {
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
        const fs::path built(WYRM_GAME_DIR);
        fs::create_directory_symlink(built / "ResourceFiles", m_dir.Path() / "ResourceFiles");
        fs::copy_file(built / "DB" / "license.txt", m_dir.Path() / "DB" / "license.txt");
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
        app = std::make_unique<ScreenTest::cScreenApp>(&window, sounds.get());
        manager = std::make_unique<cGameStateManager>();
        manager->SetPlatform(&window, sounds.get());
        ASSERT_TRUE(manager->InitScreens(app.get(), renderer.get()));
        ASSERT_NE(manager->ButtonBar(), nullptr);
        manager->ButtonBar()->enabled = true;
        manager->ButtonBar()->visible = true;
        ASSERT_TRUE(background.Create(renderer.get(), 10, 10));
        ASSERT_TRUE(background.AddImageFile(u"ResourceFiles/BG/bg00001.lsf"));
        ASSERT_TRUE(manager->FitBackground(&background));
    }
    void TearDown() override
    {
        if (surface == nullptr) {
            return;
        }
        background.Release();
        manager.reset();
        app.reset();
        cSingleTone<cUIManager>::GetInstance()->Release();
        cSingleTone<cUIManager>::GetInstance()->SetRenderer(nullptr, 4);
        GetUIShaderManager()->Release();
        renderer.reset();
        GetClientSocket()->SetReceiveCallback(nullptr, nullptr);
        GetVirtualNetwork()->Clear();
        SetClockSource(nullptr);
        LogicalScreenSize() = {};
        sounds.reset();
        game->SetLanguage(2);
        TestKit::cCharacterDbTest::TearDown();
    }
    // Draws what `queue` queues and saves it as <name>_<en|ja>.png.
    void Shot(const char* name, const std::function<void()>& queue)
    {
        renderer->SetClearColor(0, 0, 0, 0xFF);
        ASSERT_TRUE(renderer->BeginFrame());
        queue();
        ASSERT_TRUE(cSingleTone<cUIManager>::GetInstance()->Render());
        std::vector<std::uint32_t> pixels;
        ASSERT_TRUE(TestKit::ReadCurrentTarget(*renderer, kWidth, kHeight, pixels));
        renderer->EndFrame();
        ArgbImage shot;
        shot.width = kWidth;
        shot.height = kHeight;
        shot.pixels = pixels;
        const std::string file = std::string(WYRM_GAME_DIR "/../") + name + (GetParam() == 3 ? "_ja.png" : "_en.png");
        EXPECT_TRUE(WritePngFile(file, shot));
    }

    cHiddenGLWindow* surface = nullptr;
    ShotClock clock;
    cRecordingMessageBox messages;
    std::unique_ptr<cGLRenderer> renderer;
    cHeadlessAPI window;
    cNullSoundDevice device;
    std::unique_ptr<cSoundFactory> sounds;
    std::unique_ptr<ScreenTest::cScreenApp> app;
    std::unique_ptr<cGameStateManager> manager;
    cImageBox background;
    cGameManager* game = nullptr;
};

TEST_P(EntryScreenShots, OptionsWindow)
{
    cOptionDialog dialog;
    ASSERT_TRUE(game->SaveConfig(std::uint8_t(GetParam()), 6, 8));
    ASSERT_TRUE(dialog.Init(app.get(), renderer.get()));
    ASSERT_TRUE(dialog.SetPosition(390, 260));
    dialog.m_draw = dialog.m_input = true;
    dialog.Show();
    Shot("options_window", [&] {
        background.Render();
        manager->ButtonBar()->Render();
        dialog.Render();
    });
    ASSERT_TRUE(dialog.ShowLicence());
    Shot("options_licences", [&] {
        background.Render();
        manager->ButtonBar()->Render();
        dialog.Render();
    });
    dialog.Release();
}

TEST_P(EntryScreenShots, TutorialPage)
{
    cTutorialWnd tutorial;
    ASSERT_TRUE(tutorial.Init(app.get(), renderer.get(), cTutorialWnd::kBarGroup));
    ASSERT_TRUE(tutorial.Start(1));
    tutorial.m_shown = tutorial.m_active = true;
    clock.now += 400;
    manager->ButtonBar()->ProcessInput(nullptr, 0);
    // The second page: a picture with its layer and a caption.
    UIInputEvent none{};
    none.code = kMouseNone;
    const cAlarmButton* next = manager->ButtonBar()->GetButton(cTutorialWnd::kBarGroup, cTutorialWnd::kKeyNext);
    ASSERT_NE(next, nullptr);
    auto click = [&](std::int32_t code) {
        UIInputEvent e{};
        e.code = code;
        e.x = next->GetX() + std::int32_t(next->GetWidth()) / 2;
        e.y = next->GetY() + std::int32_t(next->GetHeight()) / 2;
        manager->ButtonBar()->ProcessInput(&e, 1);
        tutorial.Update();
    };
    click(kMouseLeftPressed);
    click(kMouseLeftReleased);
    manager->ButtonBar()->ProcessInput(&none, 1);
    ASSERT_EQ(tutorial.PageIndex(), 1);
    Shot("tutorial_page", [&] {
        background.Render();
        tutorial.Render();
        manager->ButtonBar()->Render();
    });
    tutorial.Release();
}

TEST_P(EntryScreenShots, Credits)
{
    RegisterCreditState(manager->Factory());
    manager->RequestState(kStateCredit);
    for (int i = 0; i < 100 && (manager->m_fadeRunning || manager->m_requestedId != kStateNone); ++i) {
        clock.now += 10;
        manager->Update();
    }
    auto* credit = dynamic_cast<cCredit*>(manager->CurrentState());
    ASSERT_NE(credit, nullptr);
    Shot("credits_waiting", [&] { manager->Render(); });
    ASSERT_TRUE(manager->StartEvent(1));
    clock.now += 1000;
    manager->Update();
    clock.now += 600;
    manager->Update();
    ASSERT_EQ(credit->Mode(), cCredit::kModeHold);
    Shot("credits_first_row", [&] { manager->Render(); });
    // On to the last row (a text without a title).
    while (credit->RowIndex() + 1 < credit->Credits().size()) {
        clock.now += 300;
        manager->Update();
    }
    clock.now += 700;
    manager->Update();
    clock.now += 700;
    manager->Update();
    Shot("credits_last_row", [&] { manager->Render(); });
}

INSTANTIATE_TEST_SUITE_P(Languages, EntryScreenShots, ::testing::Values(2, 3),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return info.param == 3 ? std::string("Japanese") : std::string("English");
                         });

} // namespace
} // namespace Lumra
