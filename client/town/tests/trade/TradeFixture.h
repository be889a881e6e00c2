#pragma once

// The trade dialog inside a small shop screen, reached through the lobby with
// the real server half in the same process and a headless window feeding
// the clicks.

#include "client/testkit/LobbyFixture.h"
#include "client/social/ScrollDS.h"
#include "client/town/AssistantMenu.h"
#include "client/town/tests/trade/TradeShop.h"
#include "platform/HeadlessWindow.h"
#include "platform/KeyCodes.h"
#include "platform/WindowInput.h"
#include "ui/AlarmButton.h"
#include "ui/ButtonBar.h"
#include "ui/ScreenBox.h"
#include "ui/SpinControl.h"

namespace Lumra::TradeTest {

using LobbyTest::Text;

template <typename TRenderer> class cTradeTest : public LobbyTest::LobbyRoadTest {
protected:
    cRenderer& Renderer() override { return renderer; }

    void SetUp() override
    {
        if (!SetUpPuppetScreen()) {
            return;
        }
        RegisterAssistantMenu(manager->Factory());
        manager->Factory().Register(kStateWeaponShop, []() -> cGameState* { return new cTradeShop; });
        MakeCharacter(u"Ember");
        manager->SetKeyboard(&keys);
    }
    void TearDown() override
    {
        if (manager != nullptr) {
            manager->SetKeyboard(nullptr);
        }
        LobbyRoadTest::TearDown();
    }
    // The keyboard's keys come in with the window's events.
    void BeforeFrame() override { keys.Poll(); }
    void PressKey(int key)
    {
        Frame({WindowEvent::KeyDown(key)}, 16);
        Frame({WindowEvent::KeyUp(key)}, 16);
    }

    // The lobby, the assistant menu, then the shop with its dialog open.
    void EnterShop()
    {
        EnterLobby();
        RunUntil(kStateAssistantMenu);
        manager->RequestState(kStateWeaponShop);
        RunUntil(kStateWeaponShop);
        ASSERT_NE(Shop(), nullptr);
        Shop()->OpenTrade();
        Frames(2);
    }
    cTradeShop* Shop() const { return dynamic_cast<cTradeShop*>(manager->CurrentState()); }
    cTradeDialog& Dialog() const { return Shop()->dialog; }

    // The bar's groups slide for 300 ms; its buttons answer once it stands.
    void ClickBar(std::int32_t group, std::int32_t key) { ASSERT_TRUE(LobbyRoadTest::ClickBar(group, key, 20)); }
    // The first row of a list holding the item.
    std::int32_t RowOf(cScrollDS& list, std::uint32_t itemId) const
    {
        const auto& cells = list.Cells();
        for (std::size_t i = 0; i < cells.size(); ++i) {
            if (cells[i].slot.item_id == itemId) {
                return std::int32_t(i);
            }
        }
        return -1;
    }
    void ClickRow(cScrollDS& list, std::uint32_t itemId)
    {
        const std::int32_t row = RowOf(list, itemId);
        ASSERT_GE(row, 0) << "no row holds item " << itemId;
        // A row lies inside the list's window: its position is the list's own.
        Click(TestKit::Spot(list.List(), *list.Cells()[std::size_t(row)].control));
    }
    // Raises the spinner `steps` times.
    void SpinUp(int steps)
    {
        for (int i = 0; i < steps; ++i) {
            Click(Dialog().QuantityBox().IncreaseButton());
        }
    }
    // Frames until the dialog's request has its answer.
    void AwaitReply()
    {
        for (int i = 0; i < 10; ++i) {
            Frame();
            if (!Dialog().IsWaiting() && Dialog().GetMode() != cTradeDialog::kModeBuySent &&
                Dialog().GetMode() != cTradeDialog::kModeSellSent) {
                return;
            }
        }
        FAIL() << "the dialog is still waiting in mode " << Dialog().GetMode();
    }

    std::int32_t ItemCount(std::uint32_t itemId) { return std::int32_t(Held(itemId)); }
    long long DbItemCount(std::uint32_t itemId) { return StoredHeld(itemId); }
    long long DbGold() { return std::stoll("0" + Scalar("select gold from pc_info" + Key())); }

    TRenderer renderer{1280, 960};
    cWindowKeyboard keys{window.InputState()};
};

} // namespace Lumra::TradeTest
