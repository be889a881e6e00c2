#pragma once

// The enhancement and jewel setting dialogs opened by a small screen that
// stands where the assistant menu would, reached through the lobby with the
// real server half in the same process and a headless window feeding clicks.

#include "client/core/tests/LobbyFixture.h"
#include "client/social/ScrollDS.h"
#include "client/town/ItemEnhancement.h"
#include "client/town/JewelrySetting.h"
#include "client/town/NpcComment.h"
#include "framework/testkit/ScriptedRandom.h"
#include "platform/HeadlessWindow.h"
#include "ui/ScreenBox.h"

#include <filesystem>
#include <string>
#include <vector>

namespace Lumra::ShopDialogTest {

using LobbyTest::Text;

// The keeper's bubble: what it was asked to say.
struct RecordingComment final : cNpcComment {
    void Say(std::u16string_view text) override { said.emplace_back(text); }
    bool IsTalkBarShown() const override { return talkBar; }
    std::vector<std::u16string> said;
    bool talkBar = false;
};

// A shop in miniature: it owns both dialogs and runs whichever is open, as
// the weapon shop and the jewelry house do.
class cDialogShop : public cGameState {
public:
    enum Open { kNone, kEnhancement, kJewels };

    bool Init(cClientHost* app, cRenderer* renderer) override
    {
        const std::string font = cSingleTone<cGameManager>::GetInstance()->GetFontFile(1, 0);
        if (!enhancement.Init(app, renderer, font) || !jewels.Init(app, renderer, font)) {
            return false;
        }
        enhancement.npcIndex = 2;
        enhancement.npcComments = true;
        enhancement.SetNpcComment(&comment);
        jewels.npcIndex = 7;
        jewels.SetNpcComment(&comment);
        Current() = this;
        return true;
    }
    bool Update() override
    {
        if (open == kEnhancement) {
            if (!enhancement.Update()) {
                return false;
            }
            if (enhancement.closed) {
                enhancement.shown = enhancement.active = false;
                enhancement.InventoryList().SetVisible(false);
                open = kNone;
            }
        } else if (open == kJewels) {
            if (!jewels.Update()) {
                return false;
            }
            if (jewels.closed) {
                jewels.shown = jewels.active = false;
                open = kNone;
            }
        }
        return true;
    }
    bool Render() override { return enhancement.Render() && jewels.Render(); }
    bool Release() override
    {
        Current() = nullptr;
        return enhancement.Release() && jewels.Release();
    }

    bool OpenEnhancement()
    {
        if (!enhancement.Open()) {
            return false;
        }
        enhancement.InventoryList().SetVisible(true);
        enhancement.shown = enhancement.active = true;
        open = kEnhancement;
        return true;
    }
    bool OpenJewels()
    {
        if (!jewels.Open()) {
            return false;
        }
        open = kJewels;
        return true;
    }

    static cGameState* Make() { return new cDialogShop; }
    static cDialogShop*& Current()
    {
        static cDialogShop* current = nullptr;
        return current;
    }

    cItemEnhancement enhancement;
    cJewelrySetting jewels;
    RecordingComment comment;
    Open open = kNone;
};

using TestKit::RowSpot;

class ShopDialogRoadTest : public LobbyTest::LobbyRoadTest {
protected:
    cRenderer& Renderer() override { return renderer; }

    void SetUp() override
    {
        if (!SetUpOnScreen(1280, 960)) {
            return;
        }
        manager->Factory().Register(kStateAssistantMenu, &cDialogShop::Make);
        MakeCharacter(u"Ember");
        EnterLobby();
        RunUntil(kStateAssistantMenu);
        ASSERT_NE(Shop(), nullptr);
        EmptyBag();
        sent.clear();
        presenter.shown.clear();
    }

    cDialogShop* Shop() const { return dynamic_cast<cDialogShop*>(manager->CurrentState()); }
    cItemEnhancement& Enhancement() const { return Shop()->enhancement; }
    cJewelrySetting& Jewels() const { return Shop()->jewels; }

    // Items put into the character's bag on the server (memory and
    // database); the client takes the server's bag over, as a reload would.
    InvenSlot Give(std::uint32_t itemId, std::uint16_t count = 1, std::uint16_t level = 0)
    {
        cBrisaleUser* user = session->GetUser();
        EXPECT_TRUE(user->PushItem(InvenSlot{itemId, level, count, 0xFFFFFFFFu, 0, 0}));
        SyncBag();
        InvenSlot found;
        for (const InvenSlot& slot : user->GetPlayerInfo().inventory) {
            if (slot.item_id == itemId) {
                found = slot;
            }
        }
        return found;
    }
    // The new keeper's starting bag emptied, so that the test's items are the list's first rows.
    void EmptyBag()
    {
        cBrisaleUser* user = session->GetUser();
        const std::vector<InvenSlot> bag = user->GetPlayerInfo().inventory;
        for (const InvenSlot& slot : bag) {
            if (slot.item_id != 0) {
                ASSERT_TRUE(user->PopItem(slot.item_id, slot.count, slot.slot_idx, slot.inven_idx));
            }
        }
        SyncBag();
    }
    void SyncBag()
    {
        PlayerInfo info = player.GetPlayerInfo();
        info.inventory = session->GetUser()->GetPlayerInfo().inventory;
        player.ApplyPlayerInfo(info);
    }
    // The character's gold on the client, in the server's memory and in the database.
    void SetGold(std::int32_t gold)
    {
        PlayerInfo info = player.GetPlayerInfo();
        info.gold = gold;
        player.ApplyPlayerInfo(info);
        PlayerInfo theirs = session->GetUser()->GetPlayerInfo();
        theirs.gold = gold;
        session->GetUser()->SetPlayerInfo(theirs);
        Exec("update pc_info set gold = " + std::to_string(gold) + " where user_id = " + std::to_string(account));
    }

    static RowSpot Spot(cScrollDS& list, std::uint32_t itemId)
    {
        return TestKit::Spot(list.List(), RowOf(list, itemId));
    }
    // The list's row that holds the item (its first stack).
    static cButton& RowOf(cDisplayStand& list, std::uint32_t itemId)
    {
        for (const StandCell& cell : list.Cells()) {
            if (cell.slot.item_id == itemId && cell.control != nullptr) {
                return *cell.control;
            }
        }
        ADD_FAILURE() << "no row for item " << itemId;
        static cButton none;
        return none;
    }
    // A reply handed to the receiver pair as the dispatch would.
    void Deliver(cStdPacket packet) { manager->OnPacket(packet); }

    std::uint32_t Held(std::uint32_t itemId)
    {
        std::uint32_t total = 0;
        player.GetItemTotalCnt(itemId, total);
        return total;
    }
    std::uint32_t HeldOnServer(std::uint32_t itemId)
    {
        std::uint32_t total = 0;
        session->GetUser()->GetItemTotalCnt(itemId, total);
        return total;
    }
    std::string Stored(const std::string& query) { return Scalar(query); }

    cRecordingRenderer renderer{1280, 960};
};

} // namespace Lumra::ShopDialogTest
