#pragma once

// The making dialog in a small workshop screen, reached through the lobby
// with the real server half in the same process; a headless window feeds
// the clicks and the injected clock drives the making time.

#include "client/testkit/LobbyFixture.h"
#include "client/social/ScrollDS.h"
#include "client/town/MakingDialog.h"
#include "client/town/MakingModel.h"
#include "gamedata/messages/ItemMakingMessages.h"
#include "platform/HeadlessWindow.h"
#include "server/user/BrisaleUserManager.h"
#include "ui/AlarmButton.h"
#include "ui/ButtonBar.h"

namespace Lumra::MakingTest {

using LobbyTest::Text;

constexpr std::uint32_t kSword = 2; // smithy: 200 gold and 3 copper ore, a minute each
constexpr std::uint32_t kOre = 104;
constexpr std::uint32_t kSling = 3; // smithy: 150 gold, 2 ore 106 and 5 ore 103
constexpr std::uint32_t kMinute = 60000;

// A workshop screen as the shops run the dialog: built in Init, opened at
// once, run every frame, hidden once the player closes it.
class cWorkshopState final : public cGameState {
public:
    static inline std::uint32_t kind = 1;
    static inline cWorkshopState* current = nullptr;

    ~cWorkshopState() override
    {
        if (current == this) {
            current = nullptr;
        }
    }
    bool Init(cClientHost* app, cRenderer* renderer) override
    {
        current = this;
        // The shop's own screen shows the main bar, which the dialog fills.
        cGameStateManager::Get()->SetButtonBarInput(true);
        cGameStateManager::Get()->SetButtonBarVisible(true);
        cGameManager* game = cSingleTone<cGameManager>::GetInstance();
        if (!dialog.Init(app, renderer, kind, game->GetFontFile(1, 0))) {
            return false;
        }
        dialog.SetKeeper(3);
        return dialog.Open(kind);
    }
    bool Update() override
    {
        if (dialog.Update() && dialog.Closed() && dialog.IsShown()) {
            dialog.Close();
            ++closings;
        }
        return true;
    }
    bool Render() override { return dialog.Render(); }
    bool Release() override { return dialog.Release(); }
    static cGameState* Make() { return new cWorkshopState; }

    cMakingDialog dialog;
    int closings = 0;
};

template <typename TRenderer> class cMakingDialogTest : public LobbyTest::LobbyRoadTest {
protected:
    cRenderer& Renderer() override { return renderer; }

    void SetUp() override
    {
        if (!SetUpOnScreen(1280, 960)) {
            return;
        }
        // The portraits and the server's timers run each frame, as in the application.
        steps.player = true;
        steps.userManager = true;
        manager->Factory().Register(kStateAssistantMenu, &StateTest::cJournalState<4>::Make);
        manager->Factory().Register(kStateWeaponShop, &cWorkshopState::Make);
        cWorkshopState::kind = 1;
        MakeCharacter(u"Ember");
    }

    // Lobby, then the workshop of the given kind.
    void EnterWorkshop(std::uint32_t kind = 1)
    {
        cWorkshopState::kind = kind;
        EnterLobby();
        RunUntil(kStateAssistantMenu);
        manager->RequestState(kStateWeaponShop);
        RunUntil(kStateWeaponShop);
        ASSERT_NE(cWorkshopState::current, nullptr);
        SettleBar();
    }
    cMakingDialog& Dialog() { return cWorkshopState::current->dialog; }
    // A scripted reply in place of the server's; the next frame shows `text`,
    // or nothing without one.
    void ReplyInstead(const cStdPacket& scripted, const char16_t* text, const char* what)
    {
        GetVirtualNetwork()->ServerToClient().clear();
        cStdPacket reply = scripted;
        cMakingDialog::OnPacket(reply, &Dialog());
        EXPECT_FALSE(Dialog().IsWaiting()) << what;
        presenter.shown.clear();
        Frame();
        if (text != nullptr) {
            ASSERT_EQ(presenter.shown.size(), 1u) << what;
            EXPECT_EQ(presenter.shown[0], text) << what;
        } else {
            EXPECT_TRUE(presenter.shown.empty()) << what;
        }
    }

    // Until the main bar's slide has ended and its buttons take clicks.
    void SettleBar()
    {
        for (int i = 0; i < 40 && manager->ButtonBar()->IsSliding(); ++i) {
            Frame();
        }
        Frame();
    }
    void ClickBar(std::int32_t group, std::int32_t key)
    {
        SettleBar();
        ASSERT_TRUE(LobbyRoadTest::ClickBar(group, key, 0));
    }
    // A row of a scrolling stand, clicked where the list window shows it.
    void ClickRow(cScrollDS& stand, std::size_t index)
    {
        ASSERT_LT(index, stand.Cells().size());
        cButton* row = stand.Cells()[index].control;
        ASSERT_NE(row, nullptr);
        Click(TestKit::Spot(stand.List(), *row));
    }
    // The progress entry's collect button.
    void ClickEntry(std::size_t index) { ClickFace(Dialog().ProgressEntry(index)); }

    long long StoredGold() { return std::stoll("0" + Scalar("select gold from pc_info" + Key())); }
    long long StoredOrders() { return Count("making_item_state" + Key()); }
    // The recipe's index in the list the dialog shows.
    int RecipeIndex(std::uint32_t kind, std::uint32_t itemId)
    {
        std::vector<MakingItemInfo> list;
        EXPECT_TRUE(player.GetShopMakingList(kind, list));
        for (std::size_t i = 0; i < list.size(); ++i) {
            if (list[i].item_id == itemId) {
                return int(i);
            }
        }
        ADD_FAILURE() << "no recipe for " << itemId;
        return 0;
    }

    TRenderer renderer{1280, 960};
};

} // namespace Lumra::MakingTest
