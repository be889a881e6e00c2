#include "client/town/DyedShop.h"

#include "client/core/GameStateFactory.h"
#include "client/core/GameStateManager.h"
#include "client/core/Player.h"
#include "client/core/ScreenKit.h"

namespace Lumra {
namespace {

constexpr std::uint32_t kCaptionTalk = 1940, kCaptionMaking = 1942, kCaptionDyeing = 15500, kCaptionLeave = 1944;

const std::vector<ShopMenuButton>& MenuButtons()
{
    static const std::vector<ShopMenuButton> buttons = {
        {u"ResourceFiles/Shop/Common/Buttons/common_talk_btn.lsf",
         kCaptionTalk,
         {ShopAction::kEnter, cDyedShop::kModeTalk}},
        {u"ResourceFiles/Shop/DyedShop/Buttons/dyedshop_making_btn.lsf",
         kCaptionMaking,
         {ShopAction::kEnter, cDyedShop::kModeMaking}},
        {u"ResourceFiles/Shop/DyedShop/Buttons/dyedshop_dyeing_btn.lsf",
         kCaptionDyeing,
         {ShopAction::kVisit, kStateCostumeDyeRoom}},
        {u"ResourceFiles/Shop/Common/Buttons/common_exit_btn.lsf", kCaptionLeave, {ShopAction::kLeave, 1}},
    };
    return buttons;
}

} // namespace

cDyedShop::cDyedShop() : cShopState(kNpc) {}

cDyedShop::~cDyedShop()
{
    // The manager deletes a screen it leaves without releasing it first.
    Release();
}

bool cDyedShop::Init(cClientHost* app, cRenderer* renderer)
{
    if (!OpenShop(app, renderer)) {
        return false;
    }

    // Single loads that fail leave that piece out; the shop still opens.
    CreateMenuColumn(MenuButtons());

    const std::string font = UiFontFile();
    m_talkActivity.Init(app, renderer, font);
    m_makingActivity.Init(app, renderer, font, kNpc);
    // The making pages are driven from the main bar.
    SetActivities({{kModeTalk, &m_talkActivity}, {kModeMaking, &m_makingActivity, kTextMaking, true}});
    m_menuLine = kTextMenu;
    SetMode(kModeMenu);
    return true;
}

void RegisterDyedShop(cGameStateFactory& factory)
{
    factory.Register(kStateDyedShop, []() -> cGameState* { return new cDyedShop; });
}

} // namespace Lumra
