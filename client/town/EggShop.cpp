#include "client/town/EggShop.h"

#include "client/core/GameStateFactory.h"
#include "client/core/ScreenKit.h"
#include "client/pets/PetScreens.h"

namespace Lumra {
namespace {

constexpr int kTextNotOpen = 1690;

// The back button goes through the history.
const std::vector<ShopBarButton>& BarButtons()
{
    using E = cEggShop;
    static const std::vector<ShopBarButton> buttons = {
        {E::kMenuGroup,
         E::kKeyPetMenu,
         u"ResourceFiles/Buttons/8_1.lsf",
         113,
         E::kSelectSound,
         {ShopAction::kVisit, kStatePetMenu}},
        {E::kMenuGroup,
         E::kKeyDeckMenu,
         u"ResourceFiles/Buttons/9_4.lsf",
         114,
         E::kSelectSound,
         {ShopAction::kVisit, kStateDeckMenu}},
        // The main menu's "Dragon Book" would wrap under a bar badge.
        {E::kMenuGroup,
         E::kKeyPetBook,
         u"ResourceFiles/Buttons/6_1.lsf",
         15102,
         E::kSelectSound,
         {ShopAction::kVisit, kStatePetBook}},
        {E::kMenuGroup, E::kKeyExit, u"ResourceFiles/Buttons/0_2.lsf", 86, E::kBackSound, {ShopAction::kLeave, 0}},
    };
    return buttons;
}

} // namespace

cEggShop::cEggShop() : cShopState(kNpc, kTutorial, 0, kKeeperBaseY) {}

cEggShop::~cEggShop()
{
    // The manager deletes a screen it leaves without releasing it first.
    Release();
}

bool cEggShop::Init(cClientHost* app, cRenderer* renderer)
{
    if (!OpenShop(app, renderer)) {
        return false;
    }
    m_menuGroup = kMenuGroup;
    if (!CreateBarButtons(BarButtons())) {
        return false;
    }
    m_menuLine = kTextGreeting;
    SetMode(kModeMenu);
    return true;
}

bool cEggShop::Choose(const ShopAction& action)
{
    // A dragon screen this build does not have yet: say so and stay.
    if (action.kind == ShopAction::kVisit && !Manager().Factory().IsRegistered(action.target)) {
        Manager().ShowText(kTextNotOpen);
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
