#include "client/town/DyedShop.h"

#include "client/core/GameStateFactory.h"
#include "client/core/GameStateManager.h"
#include "client/core/Player.h"
#include "client/social/TalkManager.h"
#include "framework/SingleTone.h"
#include "gamedata/GameManager.h"

namespace Lumra {
namespace {

constexpr std::uint32_t kCaptionTalk = 1940, kCaptionMaking = 1942, kCaptionDyeing = 15500, kCaptionLeave = 1944;

const std::vector<ShopMenuButton>& MenuButtons()
{
    static const std::vector<ShopMenuButton> buttons = {
        {u"ResourceFiles/Shop/Common/Buttons/common_talk_btn.lsf", kCaptionTalk},
        {u"ResourceFiles/Shop/DyedShop/Buttons/dyedshop_making_btn.lsf", kCaptionMaking},
        {u"ResourceFiles/Shop/DyedShop/Buttons/dyedshop_dyeing_btn.lsf", kCaptionDyeing},
        {u"ResourceFiles/Shop/Common/Buttons/common_exit_btn.lsf", kCaptionLeave},
    };
    return buttons;
}

cGameStateManager& Manager()
{
    return *cGameStateManager::Get();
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
    InitBackground();
    PlaceKeeper();
    CreateMenuColumn(MenuButtons());

    const std::string font = cSingleTone<cGameManager>::GetInstance()->GetFontFile(1, 0);
    if (m_talk.Init(app, renderer, font, kNpc)) {
        CloseShopTalk(m_talk);
    }
    if (m_making.Init(app, renderer, kMakingKind, font)) {
        m_making.shown = m_making.active = false;
        m_making.npcIndex = std::int32_t(kNpc);
        m_making.caption = true;
    }
    if (EnterMenu()) {
        m_mode = kModeMenu;
    }
    return true;
}

bool cDyedShop::SetMode(std::int32_t mode)
{
    bool entered = false;
    switch (mode) {
    case kModeMenu:
        entered = EnterMenu();
        break;
    case kModeTalk:
        entered = OpenTalk();
        break;
    case kModeMaking:
        entered = OpenMaking();
        break;
    default:
        break;
    }
    if (!entered) {
        return false;
    }
    m_mode = mode;
    return true;
}

bool cDyedShop::EnterMenu()
{
    // The greeting is also the line on every return.
    SayLine(kTextMenu);
    ShowMenuColumn(true);
    return true;
}

bool cDyedShop::OpenTalk()
{
    ShowMenuColumn(false);
    OpenShopTalk(m_talk, m_npcIndex);
    return true;
}

bool cDyedShop::OpenMaking()
{
    SayLine(kTextMaking);
    m_making.Open(kMakingKind);
    m_making.shown = m_making.active = true;
    ShowMenuColumn(false);
    // The making pages are driven from the main bar.
    ShowMainBar(true);
    return true;
}

bool cDyedShop::Update()
{
    if (IsWaiting()) {
        return false;
    }
    // While a talk line shows, the click that moves it on must not reach
    // the hidden controls.
    if (IsTalkShowing()) {
        return true;
    }
    if (!FeedMenuInput()) {
        return true;
    }
    switch (m_mode) {
    case kModeMenu:
        return UpdateMenu();
    case kModeTalk:
        return UpdateTalk();
    case kModeMaking:
        return UpdateMaking();
    default:
        return true;
    }
}

bool cDyedShop::UpdateMenu()
{
    switch (ClickedMenuButton()) {
    case kButtonTalk:
        return SetMode(kModeTalk);
    case kButtonMaking:
        return SetMode(kModeMaking);
    case kButtonDyeing:
        if (Manager().m_currentId != kStateCostumeDyeRoom) {
            Manager().RequestState(kStateCostumeDyeRoom);
        }
        return true;
    case kButtonExit:
        return Manager().PopState(true);
    default:
        return true;
    }
}

bool cDyedShop::UpdateTalk()
{
    if (!m_talk.Update()) {
        return false;
    }
    if (m_talk.closed != 0) {
        CloseShopTalk(m_talk);
        InstallReceiver(&cShopState::IgnorePacket);
        SetMode(kModeMenu);
    }
    return true;
}

bool cDyedShop::UpdateMaking()
{
    if (!m_making.Update()) {
        return false;
    }
    if (m_making.closed) {
        InstallReceiver(&cShopState::IgnorePacket);
        m_making.shown = m_making.active = false;
        SetMode(kModeMenu);
    }
    return true;
}

bool cDyedShop::Render()
{
    if (!m_background.Render() || !Manager().Player().Render()) {
        return false;
    }
    if (IsTalkShowing()) {
        return true;
    }
    // Each dialog draws only while its shown flag is set.
    return RenderMenuColumn() && m_talk.Render() && m_making.Render();
}

bool cDyedShop::Release()
{
    if (!ReleaseShop()) {
        return false;
    }
    for (auto& button : m_menu) {
        if (!button->Release()) {
            return false;
        }
    }
    return m_talk.Release() && m_making.Release();
}

void RegisterDyedShop(cGameStateFactory& factory)
{
    factory.Register(kStateDyedShop, []() -> cGameState* { return new cDyedShop; });
}

} // namespace Lumra
