/*
 * Describes the jewelry house as plain data that cKeeperShop turns into buttons and dialogs, and
 * registers a maker for its state.
 */
#include "client/town/JewelryHouse.h"

#include "client/core/GameStateFactory.h"

namespace Lumra {
namespace {

constexpr std::uint32_t kCaptionSetting = 15400;

// The open setting dialog draws the portraits itself, under or over its dimming.
using J = cJewelryHouse;
// Only the setting button is listed, because ColumnOf puts the talk button before it and the leave
// button after it.
const KeeperShopPlan kJewelryHousePlan{
    .npc = J::kNpc,
    .column = {{u"ResourceFiles/Shop/JewelryShop/Buttons/jewelryshop_setting_btn.lsf",
                kCaptionSetting,
                {ShopAction::kEnter, J::kModeJewelSetting}}},
    .menuLine = J::kTextMenu,
    .dialogs = {{eShopDialog::kJewelSetting, J::kModeJewelSetting, 0, false, true}, {eShopDialog::kTalk, J::kModeTalk}},
};

} // namespace

cJewelryHouse::cJewelryHouse() : cKeeperShop(kJewelryHousePlan) {}

void RegisterJewelryHouse(cGameStateFactory& factory)
{
    factory.Register(kStateJewelryHouse, []() -> cGameState* { return new cJewelryHouse; });
}

} // namespace Lumra
