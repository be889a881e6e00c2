#pragma once

// The assistant menu reached through the lobby, with the real server half in
// the same process and a headless window feeding the clicks.

#include "client/testkit/LobbyFixture.h"
#include "client/town/AssistantMenu.h"
#include "client/town/CultivationDlg.h"
#include "platform/HeadlessWindow.h"
#include "platform/Input.h"
#include "ui/AlarmButton.h"
#include "ui/ButtonBar.h"

namespace Lumra::AssistantTest {

using LobbyTest::Text;

template <typename TRenderer> class cAssistantMenuTest : public LobbyTest::LobbyRoadTest {
protected:
    cRenderer& Renderer() override { return renderer; }

    void SetUp() override
    {
        LobbyRoadTest::SetUp();
        // The floating texts' skeletons take their bone images from the game directory.
        LinkBoneImages();
        OpenWindow(640, 960);
        RegisterAssistantMenu(manager->Factory());
        manager->Factory().Register(kStateTown, &StateTest::cJournalState<5>::Make);
        MakeCharacter(u"Ember");
    }

    void Enter()
    {
        EnterLobby();
        RunUntil(kStateAssistantMenu);
    }

    // The keyboard's keys come in with the window's events.
    void BeforeFrame() override
    {
        if (keyboard != nullptr) {
            keyboard->Poll();
        }
    }
    void ClickBar(std::int32_t key) { ASSERT_TRUE(LobbyRoadTest::ClickBar(cAssistantMenu::kBarGroup, key, 0)); }

    cAssistantMenu* Menu() const { return dynamic_cast<cAssistantMenu*>(manager->CurrentState()); }

    // The server counts growth by the wall clock of the plot's start: the
    // plot is moved back as far as the client's clock moves on.
    void AgePlot(std::uint32_t plotId, std::uint32_t ms)
    {
        Exec("update user_cultivation_list set update_time = datetime(update_time, '-" + std::to_string(ms / 1000) +
             " seconds')" + Key() + " and id = " + std::to_string(plotId));
        clock.now += ms;
    }
    std::int32_t ItemCount(std::uint32_t itemId)
    {
        std::uint32_t count = 0;
        player.GetItemTotalCnt(itemId, count);
        return std::int32_t(count);
    }

    TRenderer renderer{1280, 960};
    // Polled each frame when a test gives one (Escape).
    cKeyboard* keyboard = nullptr;
};

} // namespace Lumra::AssistantTest
