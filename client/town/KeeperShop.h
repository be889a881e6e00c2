#pragma once

#include "client/social/Study.h"
#include "client/social/TalkMode.h"
#include "client/town/JewelrySetting.h"
#include "client/town/MakingDialog.h"
#include "client/town/ShopActivities.h"
#include "client/town/ShopState.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Lumra {

// The dialogs a keeper's menu can lead to.
enum class eShopDialog : std::uint8_t { kTalk, kTrade, kMaking, kEnhancement, kJewelSetting, kStudy };

// One activity of a keeper shop: its dialog, the mode it runs in and how the
// shop shows it (as ShopActivity has it).
struct ShopDialogPlan {
    eShopDialog dialog;
    std::int32_t mode;
    std::uint32_t line = 0;
    bool mainBar = false;
    bool drawsPortraits = false;
    bool sendsNothing = false;
};

// A button of the shop's menu group on the main bar (another group where
// `group` names one). Choosing and visiting sound as a choice; leaving and
// buttons that do nothing sound as going back.
struct KeeperBarButton {
    std::int32_t key;
    const char16_t* image;
    std::uint32_t label;
    ShopAction action;
    bool narrowInJapanese = false;
    std::int32_t group = -1;
};

// How a keeper shop is built: the menu on the main bar (`menuGroup` and
// `bar`) or as a column at the right edge (`column`, between the talk with
// the keeper and the way out, which every column shop has), the keeper's
// lines, and its dialogs in the order they are built.
struct KeeperShopPlan {
    std::uint32_t npc;
    std::int32_t tutorial = 0;
    std::int32_t keeperBaseY = cShopState::kKeeperBaseY;
    std::int32_t menuGroup = -1;
    std::vector<KeeperBarButton> bar{};
    std::vector<ShopMenuButton> column{};
    // Said on the menu; `greeting` (0: none) once on entering instead.
    std::uint32_t menuLine = 0;
    std::uint32_t greeting = 0;
    // The menu bar button that shows the count of finished orders (-1: none).
    std::int32_t finishedKey = -1;
    // What the dialogs are built with: the recipe kind ordered made, the
    // stand's shop list, the study's book list and reading bar groups.
    std::uint32_t makingKind = 0;
    std::uint32_t shopList = 0;
    std::int32_t studyListGroup = 0;
    std::int32_t studyReadingGroup = 0;
    void (*receiver)(cStdPacket&, void*) = &cShopState::IgnorePacket;
    std::vector<ShopDialogPlan> dialogs{};
    // The building's own room behind the keeper (null: the town).
    const char16_t* room = nullptr;
};

// A shop built from its plan, which must outlive it: Init, the menu and the
// dialogs are the plan's. Each dialog accessor is for a shop whose plan names
// that dialog, once Init has built it.
class cKeeperShop : public cShopState {
public:
    ~cKeeperShop() override;

    bool Init(cClientHost* app, cRenderer* renderer) override;

    cTalkMode& Talk() { return *m_talk; }
    cTradeDialog& Trade() { return *m_trade; }
    cMakingDialog& Making() { return *m_making; }
    cItemEnhancement& Enhancement() { return *m_enhancement; }
    cJewelrySetting& JewelSetting() { return *m_jewels; }
    cStudy& Study() { return *m_study; }

protected:
    explicit cKeeperShop(const KeeperShopPlan& plan);

    bool EnterMenu() override;

private:
    cDialog* InitDialog(eShopDialog dialog, cClientHost* app, cRenderer* renderer);

    const KeeperShopPlan& m_plan;
    cKeeperComment m_comment;
    std::unique_ptr<cTalkMode> m_talk;
    std::unique_ptr<cShopTrade> m_trade;
    std::unique_ptr<cMakingDialog> m_making;
    std::unique_ptr<cShopEnhancement> m_enhancement;
    std::unique_ptr<cJewelrySetting> m_jewels;
    std::unique_ptr<cStudy> m_study;
};

} // namespace Lumra
