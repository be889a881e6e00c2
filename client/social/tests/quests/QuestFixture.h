#pragma once

// A character brought into the game through the lobby against the real
// server half, with the client events shown as the game shows them (the
// manager's message box and quest popup) and a popup whose modal loop is
// scripted: it presses its OK button after a few steps.

#include "client/core/ManagerEventView.h"
#include "client/core/PacketDispatch.h"
#include "client/core/QuickDialog.h"
#include "client/testkit/RecordedRoadFixture.h"
#include "client/social/QuestPopupHolder.h"
#include "client/testkit/WindowMouse.h"
#include "gamedata/messages/EventMessages.h"
#include "platform/HeadlessWindow.h"
#include "platform/WindowInput.h"
#include "server/db/DBEvents.h"
#include "server/user/BrisaleUserManager.h"
#include "server/db/DBInventory.h"
#include "ui/ScreenBox.h"

#include <functional>

namespace Lumra::QuestTest {

using LobbyTest::Text;

// What one reward slot showed while the popup was open.
struct SlotSeen {
    QuestPopupReward reward;
    std::u16string name, amount;
    std::int32_t x = 0, y = 0, iconX = 0, iconY = 0;
    std::uint32_t width = 0;
    bool hasIcon = false;
};

// The manager's quest popup on the test's renderer. Its modal loop presses
// OK at the button's middle once `pressAfter` steps went by; `onStep` looks
// at the open popup.
class cScriptedQuestPopup final : public TestKit::cWindowMouse<cQuestPopupHolder> {
public:
    void SetRewards(const std::u16string& title, const QuestPopupInfo& info, std::uint32_t colour) override
    {
        titles.push_back(title);
        texts.push_back(info.text);
        cQuestPopupHolder::SetRewards(title, info, colour);
    }
    bool Open() override
    {
        steps = 0;
        if (cQuestPopupHolder::Open()) {
            return true;
        }
        results.push_back(Answer());
        return false;
    }
    void Close() override
    {
        cQuestPopupHolder::Close();
        results.push_back(Answer());
    }
    void SetNameLength(std::uint32_t length) override
    {
        nameLength = length;
        cQuestPopupHolder::SetNameLength(length);
    }
    std::unique_ptr<cQuestPopup> Make() override { return MakeOn(renderer); }
    bool GetMouseEvent(UIInputEvent* event, int* count) override
    {
        if (window != nullptr) {
            return cWindowMouse::GetMouseEvent(event, count);
        }
        *count = 0;
        cQuestPopup* popup = Popup();
        if (popup == nullptr || popup->Buttons().empty() || steps < pressAfter) {
            return true;
        }
        const cButton& ok = *popup->Buttons()[0];
        event->x = ok.GetX() + std::int32_t(ok.GetWidth()) / 2;
        event->y = ok.GetY() + std::int32_t(ok.GetHeight()) / 2;
        event->code = steps == pressAfter ? kMouseLeftPressed : kMouseLeftReleased;
        *count = 1;
        return true;
    }
    bool Step() override
    {
        ++steps;
        if (steps == 1) {
            Look();
            looks.push_back(seen);
        }
        if (onStep) {
            onStep(*Popup());
        }
        return steps < 40;
    }
    cSoundFactory* SoundFactory() override { return nullptr; }
    // `keyDown` is down from step `keyFrom` to before step `keyTo`.
    bool IsKeyDown(int key) const override { return key == keyDown && steps >= keyFrom && steps < keyTo; }

    // The slots as they stand now.
    void Look()
    {
        seen.clear();
        const cQuestPopup* popup = Popup();
        for (const QuestPopupSlot& slot : popup->Slots()) {
            SlotSeen s;
            s.reward = slot.reward;
            s.name = slot.name;
            s.amount = slot.amount;
            s.x = slot.slot->GetX();
            s.y = slot.slot->GetY();
            s.iconX = slot.icon->GetX();
            s.iconY = slot.icon->GetY();
            s.width = slot.slot->GetWidth();
            s.hasIcon = slot.icon->GetImageCount() > 0;
            seen.push_back(s);
        }
        openSeen = popup->IsOpen() && popup->IsShown();
    }

    cRenderer* renderer = nullptr;
    // `window` set: the mouse is the window's, its frames queued by `onStep`.
    std::function<void(cQuestPopup&)> onStep;
    std::vector<std::u16string> titles, texts;
    std::vector<int> results;
    std::vector<SlotSeen> seen;
    // The slots of every popup shown, in order.
    std::vector<std::vector<SlotSeen>> looks;
    bool openSeen = false;
    int steps = 0;
    int pressAfter = 2;
    int keyDown = 0, keyFrom = 0, keyTo = 0;
    std::uint32_t nameLength = 7;
};

class QuestRoadTest : public LobbyTest::RecordedRoadTest {
protected:
    void SetUp() override
    {
        RecordedRoadTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        // The client events and the server's timers run each frame, every
        // request still queued recorded.
        steps = {false, true, true, true};
        // The client events as the game shows them, fed by the dispatch.
        ConnectManagerEvents();
        popup.renderer = &Renderer();
        manager->SetQuestPopup(&popup);
    }
    void TearDown() override
    {
        if (manager != nullptr) {
            manager->SetQuestPopup(nullptr);
        }
        DisconnectClientEvents();
        popup.Drop();
        RecordedRoadTest::TearDown();
        managerView.reset();
    }

    // Through the lobby into the game.
    void EnterGame()
    {
        EnterLobby();
        RunUntil(kStateAssistantMenu);
        // A new keeper's first scripted talks play out.
        for (int i = 0; i < 300 && (events->IsHolding() || (!presenter.shown.empty() && i < 100)); ++i) {
            Frame();
        }
        presenter.shown.clear();
    }

    // Press and release over two frames.
    template <typename Box> void Click(const Box& box) { Press(box); }

    // The herbs quest, its herbs in the bag, waiting to be taken up.
    void GiveHerbQuest()
    {
        // Alone: the new keeper's story events wait on the first flight.
        Exec("delete from user_current_event;");
        ASSERT_TRUE(DB::PushPCItem(account, 0, 0, 101, 0, 0, 3, 1, 4));
        ASSERT_TRUE(DB::AddEvent(account, 0, 0, 10001));
    }
    // Takes a quest up as the board does and runs until the server is done.
    void TakeUp(std::uint32_t eventId)
    {
        ASSERT_TRUE(GetClientSocket()->Send(TestKit::MessagePacket(Msg::EventStartReq{eventId})));
        for (int i = 0; i < 300; ++i) {
            Frame();
        }
    }

    cScriptedQuestPopup popup;
};

// The road with the menu bar making `Panel`s through the manager's
// `SetMaker`; every panel the bar opened is closed before the road ends.
template <typename Panel, void (cGameStateManager::*SetMaker)(QuickPanelMaker)>
class PanelRoadTest : public QuestRoadTest {
protected:
    void SetUp() override
    {
        QuestRoadTest::SetUp();
        if (!HasFatalFailure()) {
            (manager.get()->*SetMaker)(&Panel::Make);
        }
    }
    void TearDown() override
    {
        if (manager != nullptr) {
            if (cQuickDialog* bar = manager->QuickDialog()) {
                bar->CloseAll();
            }
            (manager.get()->*SetMaker)(nullptr);
        }
        QuestRoadTest::TearDown();
    }
    // Into the game, the messages so far forgotten, and the bar's control
    // that opens the panel pressed; the panel, null when none opened.
    template <typename Control> Panel* EnterAndOpen(Control* (cQuickDialog::*control)() const)
    {
        EnterGame();
        presenter.kinds.clear();
        cQuickDialog* bar = manager->QuickDialog();
        EXPECT_NE(bar, nullptr);
        if (bar != nullptr) {
            Click(*(bar->*control)());
        }
        return OpenPanel();
    }
    // The bar's open panel when it is a `Panel`.
    Panel* OpenPanel() const
    {
        cQuickDialog* bar = manager->QuickDialog();
        return bar != nullptr ? dynamic_cast<Panel*>(bar->Dialog()) : nullptr;
    }
};

// A road whose screens read the game's keyboard, polled each frame as the
// game polls it.
template <typename Road> class KeyedRoad : public Road {
protected:
    void SetUp() override
    {
        Road::SetUp();
        this->manager->SetKeyboard(&keys);
    }
    void TearDown() override
    {
        this->manager->SetKeyboard(nullptr);
        Road::TearDown();
    }
    void BeforeFrame() override { keys.Poll(); }
    // Down and up within one frame, as a quick tap arrives.
    void Tap(int key)
    {
        this->Frame({WindowEvent::KeyDown(key), WindowEvent::KeyUp(key)});
        this->Frame();
    }

    cWindowKeyboard keys{this->window.InputState()};
};

} // namespace Lumra::QuestTest
