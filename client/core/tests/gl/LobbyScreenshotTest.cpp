// The lobby and the assistant menu's stand-in under the main menu bar, drawn
// by the GL renderer off-screen in English and Japanese and written to PNG
// beside the game directory for looking at.

#include "client/core/QuickDialog.h"
#include "client/core/tests/GlScreenshotFixture.h"
#include "client/core/tests/LobbyFixture.h"
#include "ui/AlarmButton.h"
#include "ui/Button.h"
#include "ui/EditControl.h"
#include "ui/ScreenBox.h"

#include <cstdlib>

namespace Lumra::LobbyTest {
namespace {

class LobbyScreenshotTest : public TestKit::GlScreenshotTest<LobbyRoadTest> {
protected:
    void SetUp() override { SetUpShotScreen(); }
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
