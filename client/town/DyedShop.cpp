/*
 * Supplies the dyer's shop as data: a constant plan goes to the shared keeper shop base, and a
 * registered creator makes the state on demand.
 */
#include "client/town/DyedShop.h"

#include "client/core/GameStateFactory.h"

namespace Lumra {
namespace {

constexpr std::uint32_t kDyedShopCaptionMaking = 1942, kCaptionDyeing = 15500;

// The making pages are driven from the main bar.
using D = cDyedShop;
// The making button enters a mode of this shop, the same one the dialog list binds to its page;
// the dyeing button instead names another state to visit.
const KeeperShopPlan kDyedShopPlan{
    .npc = D::kNpc,
    .column = {{u"ResourceFiles/Shop/DyedShop/Buttons/dyedshop_making_btn.lsf",
                kDyedShopCaptionMaking,
                {ShopAction::kEnter, D::kModeMaking}},
               {u"ResourceFiles/Shop/DyedShop/Buttons/dyedshop_dyeing_btn.lsf",
                kCaptionDyeing,
                {ShopAction::kVisit, kStateCostumeDyeRoom}}},
    .menuLine = D::kTextMenu,
    .makingKind = D::kMakingKind,
    .dialogs = {{eShopDialog::kTalk, D::kModeTalk}, {eShopDialog::kMaking, D::kModeMaking, D::kTextMaking, true}},
};

} // namespace

cDyedShop::cDyedShop() : cKeeperShop(kDyedShopPlan) {}

void RegisterDyedShop(cGameStateFactory& factory)
{
    factory.Register(kStateDyedShop, []() -> cGameState* { return new cDyedShop; });
}

} // namespace Lumra
