#include "client/town/WeaponShop.h"

#include "client/core/GameStateFactory.h"
#include "client/core/ScreenKit.h"

namespace Lumra {
namespace {

constexpr std::uint32_t kCaptionTalk = 1940, kCaptionTrade = 1941, kCaptionMaking = 1942, kCaptionEnhance = 1943,
                        kCaptionLeave = 1944;

const std::vector<ShopMenuButton>& MenuButtons()
{
    static const std::vector<ShopMenuButton> buttons = {
        {u"ResourceFiles/Shop/Common/Buttons/common_talk_btn.lsf",
         kCaptionTalk,
         {ShopAction::kEnter, cWeaponShop::kModeTalk}},
        {u"ResourceFiles/Shop/Common/Buttons/common_buy_btn.lsf",
         kCaptionTrade,
         {ShopAction::kEnter, cWeaponShop::kModeTrade}},
        {u"ResourceFiles/Shop/WeaponShop/Buttons/weapon_making_btn.lsf",
         kCaptionMaking,
         {ShopAction::kEnter, cWeaponShop::kModeMaking}},
        {u"ResourceFiles/Shop/WeaponShop/Buttons/weapon_enhancement_btn.lsf",
         kCaptionEnhance,
         {ShopAction::kEnter, cWeaponShop::kModeEnhancement}},
        {u"ResourceFiles/Shop/Common/Buttons/common_exit_btn.lsf", kCaptionLeave, {ShopAction::kLeave, 1}},
    };
    return buttons;
}

} // namespace

cWeaponShop::cWeaponShop() : cShopState(kNpc) {}

cWeaponShop::~cWeaponShop()
{
    // The manager deletes a screen it leaves without releasing it first.
    Release();
}

bool cWeaponShop::Init(cClientHost* app, cRenderer* renderer)
{
    if (!OpenShop(app, renderer)) {
        return false;
    }

    // Single loads that fail leave that piece out; the shop still opens.
    CreateMenuColumn(MenuButtons());

    const std::string font = UiFontFile();
    m_tradeActivity.Init(app, renderer, font, kNpc, kShopList);
    m_talkActivity.Init(app, renderer, font);
    m_enhancementActivity.Init(app, renderer, font, kNpc, &m_comment);
    m_makingActivity.Init(app, renderer, font, kNpc);
    // The making pages are driven from the main bar.
    SetActivities({{kModeTrade, &m_tradeActivity, kTextTrade},
                   {kModeEnhancement, &m_enhancementActivity, kTextEnhancement},
                   {kModeMaking, &m_makingActivity, kTextMaking, true},
                   {kModeTalk, &m_talkActivity}});
    m_menuLine = kTextMenu;
    SetMode(kModeMenu);
    // The greeting on entering; every later return to the menu says text 62.
    SayLine(kTextGreeting);
    return true;
}

void RegisterWeaponShop(cGameStateFactory& factory)
{
    factory.Register(kStateWeaponShop, []() -> cGameState* { return new cWeaponShop; });
}

} // namespace Lumra
