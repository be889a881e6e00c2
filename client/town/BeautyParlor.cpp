#include "client/town/BeautyParlor.h"

#include "client/core/GameStateFactory.h"
#include "client/core/GameStateManager.h"
#include "client/core/ScreenKit.h"

namespace Lumra {
namespace {

// The dye captions are long: they are drawn narrower in Japanese.
const std::vector<ShopBarButton>& BarButtons()
{
    using P = cBeautyParlor;
    static const std::vector<ShopBarButton> buttons = {
        {P::kMenuGroup,
         P::kKeyHairstyle,
         u"ResourceFiles/Buttons/2_1.lsf",
         87,
         P::kSelectSound,
         {ShopAction::kVisit, kStateHairstyle}},
        {P::kMenuGroup,
         P::kKeyHairDye,
         u"ResourceFiles/Buttons/2_2.lsf",
         88,
         P::kSelectSound,
         {ShopAction::kVisit, kStateHairDyeRoom},
         true},
        {P::kMenuGroup,
         P::kKeyMaking,
         u"ResourceFiles/Buttons/2_4.lsf",
         89,
         P::kSelectSound,
         {ShopAction::kEnter, P::kModeMaking}},
        {P::kMenuGroup,
         P::kKeyCostumeDye,
         u"ResourceFiles/Buttons/2_3.lsf",
         90,
         P::kSelectSound,
         {ShopAction::kVisit, kStateCostumeDyeRoom},
         true},
        {P::kMenuGroup, P::kKeyExit, u"ResourceFiles/Buttons/0_2.lsf", 86, P::kBackSound, {ShopAction::kLeave, 0}},
    };
    return buttons;
}

} // namespace

cBeautyParlor::cBeautyParlor() : cShopState(kNpc, kTutorial) {}

cBeautyParlor::~cBeautyParlor()
{
    // The manager deletes a screen it leaves without releasing it first.
    Release();
}

bool cBeautyParlor::Init(cClientHost* app, cRenderer* renderer)
{
    if (!OpenShop(app, renderer)) {
        return false;
    }
    m_menuGroup = kMenuGroup;
    if (!CreateBarButtons(BarButtons())) {
        return false;
    }
    m_makingActivity.Init(app, renderer, UiFontFile(), kNpc);
    SetActivities({{kModeMaking, &m_makingActivity, kTextMaking}});
    // The making dialog's Init switches the bar to its own groups.
    ShowMainBar(true);
    SetMode(kModeMenu);
    return true;
}

bool cBeautyParlor::EnterMenu()
{
    SayLine(kTextMenu);
    return ShowFinishedMaking(kMakingKind, kKeyMaking) && cShopState::EnterMenu();
}

void RegisterBeautyParlor(cGameStateFactory& factory)
{
    factory.Register(kStateBeautyParlor, []() -> cGameState* { return new cBeautyParlor; });
}

} // namespace Lumra
