#pragma once

// The assistant menu reached through the lobby, with the real server half in
// the same process and a headless window feeding the clicks.

#include "client/core/tests/LobbyFixture.h"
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
        std::filesystem::create_directory_symlink(std::filesystem::path(WYRM_GAME_DIR) / "img", "img");
        window.Create(640, 960);
        manager->SetPlatform(&window, nullptr);
        RegisterAssistantMenu(manager->Factory());
        manager->Factory().Register(kStateTown, &StateTest::cJournalState<5>::Make);
        MakeCharacter(u"Ember");
    }

    void Enter()
    {
        EnterLobby();
        RunUntil(kStateAssistantMenu);
    }

    // One frame as the application runs it, with the given window events.
    void Frame(std::vector<WindowEvent> events = {})
    {
        window.QueueFrame(std::move(events));
        window.Pump();
        if (keyboard != nullptr) {
            keyboard->Poll();
        }
        clock.now += 20;
        GetClientSocket()->Update();
        // The server may leave requests queued for its next frame: only
        // what this frame sent is recorded.
        auto& queue = GetVirtualNetwork()->ClientToServer();
        const std::size_t waiting = queue.size();
        manager->Update();
        for (std::size_t i = waiting; i < queue.size(); ++i) {
            sent.push_back(queue[i]);
        }
        session->Update();
    }
    void Frames(int count)
    {
        for (int i = 0; i < count; ++i) {
            Frame();
        }
    }
    // A press and a release at the middle of a box, over two frames.
    template <typename Box> void Click(const Box& box)
    {
        const std::int32_t x = box.GetX() + std::int32_t(box.GetWidth()) / 2;
        const std::int32_t y = box.GetY() + std::int32_t(box.GetHeight()) / 2;
        Frame({WindowEvent::Move(x, y)});
        Frame({WindowEvent::Down(0, x, y)});
        Frame({WindowEvent::Up(0, x, y)});
    }
    void ClickBar(std::int32_t key)
    {
        cAlarmButton* button = manager->ButtonBar()->GetButton(cAssistantMenu::kBarGroup, key);
        ASSERT_NE(button, nullptr);
        Click(*button);
    }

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

    cHeadlessAPI window;
    TRenderer renderer{1280, 960};
    // Polled each frame when a test gives one (Escape).
    cKeyboard* keyboard = nullptr;
};

} // namespace Lumra::AssistantTest
