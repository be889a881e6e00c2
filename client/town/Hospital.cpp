#include "client/town/Hospital.h"

#include "client/core/GameStateFactory.h"
#include "client/core/ScreenKit.h"

namespace Lumra {
namespace {

// Group 2 holds the patient list's back button.
const std::vector<ShopBarButton>& BarButtons()
{
    using H = cHospital;
    static const std::vector<ShopBarButton> buttons = {
        {H::kMenuGroup,
         H::kKeyTrade,
         u"ResourceFiles/Buttons/4_1.lsf",
         124,
         H::kSelectSound,
         {ShopAction::kEnter, H::kModeTrade}},
        {H::kMenuGroup,
         H::kKeyMaking,
         u"ResourceFiles/Buttons/4_2.lsf",
         125,
         H::kSelectSound,
         {ShopAction::kEnter, H::kModeMaking}},
        {H::kMenuGroup, H::kKeyExit, u"ResourceFiles/Buttons/0_2.lsf", 86, H::kBackSound, {ShopAction::kLeave, 0}},
        {2, 4, u"ResourceFiles/Buttons/0_3.lsf", 91, H::kBackSound, {ShopAction::kNone, 0}},
    };
    return buttons;
}

} // namespace

cHospital::cHospital() : cShopState(kNpc, kTutorial) {}

cHospital::~cHospital()
{
    // The manager deletes a screen it leaves without releasing it first.
    Release();
}

void cHospital::OnPacket(cStdPacket&, void*)
{
    // Replies 31 and 33 answer the patient requests, which this screen does
    // not send; a stray one is dropped here rather than by a closed dialog.
}

bool cHospital::Init(cClientHost* app, cRenderer* renderer)
{
    if (!OpenShop(app, renderer, &cHospital::OnPacket)) {
        return false;
    }
    m_menuGroup = kMenuGroup;
    if (!CreateBarButtons(BarButtons())) {
        return false;
    }
    const std::string font = UiFontFile();
    m_tradeActivity.Init(app, renderer, font, kNpc, kShopList);
    m_makingActivity.Init(app, renderer, font, kNpc);
    SetActivities({{kModeTrade, &m_tradeActivity, kTextTrade}, {kModeMaking, &m_makingActivity, kTextMaking}});
    // The making dialog's and trade dialog's Init switch the bar to their groups.
    ShowMainBar(true);
    SetMode(kModeMenu);
    return true;
}

bool cHospital::EnterMenu()
{
    SayLine(kTextMenu);
    return ShowFinishedMaking(kMakingKind, kKeyMaking) && cShopState::EnterMenu();
}

void RegisterHospital(cGameStateFactory& factory)
{
    factory.Register(kStateHospital, []() -> cGameState* { return new cHospital; });
}

} // namespace Lumra
