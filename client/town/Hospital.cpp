#include "client/town/Hospital.h"

#include "client/core/GameStateFactory.h"

namespace Lumra {
namespace {

// Group 2 holds the patient list's back button.
using H = cHospital;
const KeeperShopPlan kPlan{
    .npc = H::kNpc,
    .tutorial = H::kTutorial,
    .menuGroup = H::kMenuGroup,
    .bar = {{H::kKeyTrade, u"ResourceFiles/Buttons/4_1.lsf", 124, {ShopAction::kEnter, H::kModeTrade}},
            {H::kKeyMaking, u"ResourceFiles/Buttons/4_2.lsf", 125, {ShopAction::kEnter, H::kModeMaking}},
            {H::kKeyExit, u"ResourceFiles/Buttons/0_2.lsf", 86, {ShopAction::kLeave, 0}},
            {4, u"ResourceFiles/Buttons/0_3.lsf", 91, {ShopAction::kNone, 0}, false, 2}},
    .menuLine = H::kTextMenu,
    .finishedKey = H::kKeyMaking,
    .makingKind = H::kMakingKind,
    .shopList = H::kShopList,
    .receiver = &H::OnPacket,
    .dialogs = {{eShopDialog::kTrade, H::kModeTrade, H::kTextTrade},
                {eShopDialog::kMaking, H::kModeMaking, H::kTextMaking}},
};

} // namespace

cHospital::cHospital() : cKeeperShop(kPlan) {}

void cHospital::OnPacket(cStdPacket&, void*)
{
    // Replies 31 and 33 answer the patient requests, which this screen does
    // not send; a stray one is dropped here rather than by a closed dialog.
}

void RegisterHospital(cGameStateFactory& factory)
{
    factory.Register(kStateHospital, []() -> cGameState* { return new cHospital; });
}

} // namespace Lumra
