#include "client/town/EggShop.h"

#include "client/core/GameStateFactory.h"
#include "client/core/ScreenKit.h"
#include "client/pets/PetScreens.h"

namespace Lumra {
namespace {

constexpr int kEggShopTextNotOpen = 1690;

// The back button goes through the history. The main menu's "Dragon Book"
// would wrap under a bar badge: the book's button has a caption of its own.
using E = cEggShop;
const KeeperShopPlan kEggShopPlan{
    .npc = E::kNpc,
    .tutorial = E::kTutorial,
    .keeperBaseY = E::kKeeperBaseY,
    .menuGroup = E::kMenuGroup,
    .bar = {{E::kKeyPetMenu, u"ResourceFiles/Buttons/8_1.lsf", 113, {ShopAction::kVisit, kStatePetMenu}},
            {E::kKeyDeckMenu, u"ResourceFiles/Buttons/9_4.lsf", 114, {ShopAction::kVisit, kStateDeckMenu}},
            {E::kKeyPetBook, u"ResourceFiles/Buttons/6_1.lsf", 15102, {ShopAction::kVisit, kStatePetBook}},
            {E::kKeyExit, u"ResourceFiles/Buttons/0_2.lsf", 86, {ShopAction::kLeave, 0}}},
    .menuLine = E::kTextGreeting,
    .room = u"ResourceFiles/BG/bg_egg_shop.lsf",
};

} // namespace

cEggShop::cEggShop() : cKeeperShop(kEggShopPlan) {}

bool cEggShop::Choose(const ShopAction& action)
{
    // A dragon screen this build does not have yet: say so and stay.
    if (action.kind == ShopAction::kVisit && !Manager().Factory().IsRegistered(action.target)) {
        Manager().ShowText(kEggShopTextNotOpen);
        return true;
    }
    return cShopState::Choose(action);
}

void RegisterEggShop(cGameStateFactory& factory)
{
    factory.Register(kStateEggShop, []() -> cGameState* { return new cEggShop; });
    // The shop's bar leads on to the dragon screens: they come with it. The
    // menu bar's dragon, deck and book icons find them registered too.
    RegisterPetScreens(factory);
}

} // namespace Lumra
