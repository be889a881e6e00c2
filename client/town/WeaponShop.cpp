/*
 * Describes the weapon shop as a table of buttons, lines and dialogs, hands that table to
 * cKeeperShop, and registers the shop with the state factory.
 */
#include "client/town/WeaponShop.h"

#include "client/core/GameStateFactory.h"

namespace Lumra {
namespace {

constexpr std::uint32_t kCaptionTrade = 1941, kWeaponShopCaptionMaking = 1942, kCaptionEnhance = 1943;

// The greeting on entering; every later return to the menu says text 62.
// The making pages are driven from the main bar.
using W = cWeaponShop;
// A button and its dialog are joined by their mode: the first button enters kModeTrade, which the
// kTrade row names too, so change both together. The talk dialog has a row but no button in the
// column.
const KeeperShopPlan kWeaponShopPlan{
    .npc = W::kNpc,
    .column = {{u"ResourceFiles/Shop/Common/Buttons/common_buy_btn.lsf",
                kCaptionTrade,
                {ShopAction::kEnter, W::kModeTrade}},
               {u"ResourceFiles/Shop/WeaponShop/Buttons/weapon_making_btn.lsf",
                kWeaponShopCaptionMaking,
                {ShopAction::kEnter, W::kModeMaking}},
               {u"ResourceFiles/Shop/WeaponShop/Buttons/weapon_enhancement_btn.lsf",
                kCaptionEnhance,
                {ShopAction::kEnter, W::kModeEnhancement}}},
    .menuLine = W::kTextMenu,
    .greeting = W::kTextGreeting,
    .makingKind = W::kMakingKind,
    .shopList = W::kShopList,
    .dialogs = {{eShopDialog::kTrade, W::kModeTrade, W::kTextTrade},
                {eShopDialog::kTalk, W::kModeTalk},
                {eShopDialog::kEnhancement, W::kModeEnhancement, W::kTextEnhancement},
                {eShopDialog::kMaking, W::kModeMaking, W::kTextMaking, true}},
};

} // namespace

cWeaponShop::cWeaponShop() : cKeeperShop(kWeaponShopPlan) {}

void RegisterWeaponShop(cGameStateFactory& factory)
{
    // Makes a new shop on each call and returns a raw pointer, so ownership passes to the caller.
    factory.Register(kStateWeaponShop, []() -> cGameState* { return new cWeaponShop; });
}

} // namespace Lumra
