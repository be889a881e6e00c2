// The lobby and the assistant menu's stand-in under the main menu bar, drawn
// by the GL renderer off-screen in English and Japanese and written to PNG
// beside the game directory for looking at.

#include "client/core/QuickDialog.h"
#include "client/core/tests/LobbyFixture.h"
#include "graphics/PngFile.h"
#include "graphics/RenderTarget.h"
#include "graphics/gl/GlObjects.h"
#include "graphics/gl/GlRenderer.h"
#include "graphics/gl/HiddenGlWindow.h"
#include "platform/RecordingMessageBox.h"
#include "ui/AlarmButton.h"
#include "ui/Button.h"
#include "ui/EditControl.h"
#include "ui/ScreenBox.h"

#include <cstdlib>

namespace Lumra::LobbyTest {
namespace {

constexpr std::uint32_t kWidth = 1280;
constexpr std::uint32_t kHeight = 960;

cHiddenGLWindow* Surface(std::string* error)
{
    static cHiddenGLWindow* surface = nullptr;
    static bool tried = false;
    static std::string reason;
    if (!tried) {
        tried = true;
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        surface = new cHiddenGLWindow;
        if (!surface->CreateHidden(kWidth, kHeight)) {
            reason = surface->Error();
            delete surface;
            surface = nullptr;
        }
    }
    *error = reason;
    return surface;
}

class LobbyScreenshotTest : public LobbyRoadTest, public ::testing::WithParamInterface<int> {
protected:
    cRenderer& Renderer() override { return *gl; }
    int RendererKind() const override { return 0; }

    void SetUp() override
    {
        std::string error;
        cHiddenGLWindow* surface = Surface(&error);
        if (surface == nullptr) {
            GTEST_SKIP() << "no GL 3.3 core context from SDL's offscreen driver: " << error;
        }
        gl = std::make_unique<cGLRenderer>(surface, &messages);
        ASSERT_TRUE(gl->Initialize(kWidth, kHeight));
        LogicalScreenSize() = {kWidth, kHeight};
        LobbyRoadTest::SetUp();
        cGameManager* game = cSingleTone<cGameManager>::GetInstance();
        ASSERT_TRUE(game->SaveConfig(std::uint8_t(GetParam()), 10, 10));
        ASSERT_TRUE(game->Init());
        ASSERT_EQ(game->m_languageId, std::uint32_t(GetParam()));
    }
    void TearDown() override
    {
        if (gl == nullptr) {
            return;
        }
        LobbyRoadTest::TearDown();
        gl.reset();
        LogicalScreenSize() = {};
    }

    void Shoot(const std::string& name)
    {
        gl->SetClearColor(0, 0, 0, 0xff);
        ASSERT_TRUE(gl->BeginFrame());
        ASSERT_TRUE(manager->Render());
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
    }

    cRecordingMessageBox messages;
    std::unique_ptr<cGLRenderer> gl;
};

TEST_P(LobbyScreenshotTest, LobbyNameWindowAndAssistantMenuWithTheMenuBar)
{
    std::filesystem::create_directories(WYRM_GAME_DIR "/../screens");
    MakeCharacter(u"Ember");
    EnterLobby();
    RunUntil(kStateLobby);
    Shoot("lobby");

    // The name window, as a refused name opens it.
    cLobby* lobby = Lobby();
    ASSERT_NE(lobby, nullptr);
    ASSERT_TRUE(lobby->SetMode(cLobby::kNameWindow));
    lobby->NameField()->InsertText(GetParam() == 3 ? u"ルミナ" : u"Lumina");
    Shoot("lobby_name_window");
    lobby->SetMode(cLobby::kChooseSlot);

    RunUntil(kStateAssistantMenu);
    player.SetMailCount(2);
    manager->QuickDialog()->RefreshAlarms(true);
    Shoot("assistant_menu_bar");

    const cAlarmButton& menu = *manager->QuickDialog()->MenuButton();
    for (std::int32_t code : {kMouseLeftPressed, kMouseLeftReleased}) {
        UIInputEvent event{code, menu.GetX() + 10, menu.GetY() + 10};
        manager->QuickDialog()->Update(&event, 1);
    }
    ASSERT_TRUE(manager->IsQuickMenuShown());
    Shoot("assistant_menu_panel");
}

INSTANTIATE_TEST_SUITE_P(Languages, LobbyScreenshotTest, ::testing::Values(2, 3),
                         [](const auto& info) { return info.param == 3 ? "Japanese" : "English"; });

} // namespace
} // namespace Lumra::LobbyTest
