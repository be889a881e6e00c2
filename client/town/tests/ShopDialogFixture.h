#pragma once

// The enhancement and jewel setting dialogs opened by a small screen that
// stands where the assistant menu would, reached through the lobby with the
// real server half in the same process and a headless window feeding clicks.

#include "client/testkit/LobbyFixture.h"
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
        enhancement.SetKeeper(2);
        enhancement.SetNpcComment(&comment);
        jewels.SetKeeper(7);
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
            if (enhancement.Closed()) {
                enhancement.Close();
                open = kNone;
            }
        } else if (open == kJewels) {
            if (!jewels.Update()) {
                return false;
            }
            if (jewels.Closed()) {
                jewels.Close();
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

    // The same gold on the client, in the server's memory and in the database.
    void SetGold(std::int32_t gold) { LobbyRoadTest::SetGold(gold, gold); }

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
