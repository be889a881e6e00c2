#include "client/town/JewelryHouse.h"

#include "client/core/GameStateFactory.h"
#include "client/core/GameStateManager.h"
#include "client/core/Player.h"
#include "client/core/ScreenKit.h"

namespace Lumra {
namespace {

constexpr std::uint32_t kCaptionTalk = 1940, kCaptionSetting = 15400, kCaptionLeave = 1944;

const std::vector<ShopMenuButton>& MenuButtons()
{
    static const std::vector<ShopMenuButton> buttons = {
        {u"ResourceFiles/Shop/Common/Buttons/common_talk_btn.lsf",
         kCaptionTalk,
         {ShopAction::kEnter, cJewelryHouse::kModeTalk}},
        {u"ResourceFiles/Shop/JewelryShop/Buttons/jewelryshop_setting_btn.lsf",
         kCaptionSetting,
         {ShopAction::kEnter, cJewelryHouse::kModeJewelSetting}},
        {u"ResourceFiles/Shop/Common/Buttons/common_exit_btn.lsf", kCaptionLeave, {ShopAction::kLeave, 1}},
    };
    return buttons;
}

} // namespace

cJewelryHouse::cJewelryHouse() : cShopState(kNpc) {}

cJewelryHouse::~cJewelryHouse()
{
    // The manager deletes a screen it leaves without releasing it first.
    Release();
}

bool cJewelryHouse::Init(cClientHost* app, cRenderer* renderer)
{
    if (!OpenShop(app, renderer)) {
        return false;
    }

    // Single loads that fail leave that piece out; the house still opens.
    CreateMenuColumn(MenuButtons());

    const std::string font = UiFontFile();
    m_jewelsActivity.Init(app, renderer, font, &m_comment);
    m_talkActivity.Init(app, renderer, font);
    // The open setting dialog draws the portraits itself, under or over its dimming.
    SetActivities({{kModeJewelSetting, &m_jewelsActivity, 0, false, true}, {kModeTalk, &m_talkActivity}});
    m_menuLine = kTextMenu;
    SetMode(kModeMenu);
    return true;
}

void RegisterJewelryHouse(cGameStateFactory& factory)
{
    factory.Register(kStateJewelryHouse, []() -> cGameState* { return new cJewelryHouse; });
}

} // namespace Lumra
