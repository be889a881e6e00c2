#include "client/town/WeaponShop.h"

#include "client/town/AssistantBody.h"

#include "client/core/GameStateFactory.h"
#include "client/core/GameStateManager.h"
#include "client/core/Player.h"
#include "client/social/ScrollDS.h"
#include "client/social/TalkManager.h"
#include "client/town/StandFill.h"
#include "framework/SingleTone.h"
#include "gamedata/GameManager.h"

namespace Lumra {
namespace {

constexpr std::uint32_t kCaptionTalk = 1940, kCaptionTrade = 1941, kCaptionMaking = 1942, kCaptionEnhance = 1943,
                        kCaptionLeave = 1944;

const std::vector<ShopMenuButton>& MenuButtons()
{
    static const std::vector<ShopMenuButton> buttons = {
        {u"ResourceFiles/Shop/Common/Buttons/common_talk_btn.lsf", kCaptionTalk},
        {u"ResourceFiles/Shop/Common/Buttons/common_buy_btn.lsf", kCaptionTrade},
        {u"ResourceFiles/Shop/WeaponShop/Buttons/weapon_making_btn.lsf", kCaptionMaking},
        {u"ResourceFiles/Shop/WeaponShop/Buttons/weapon_enhancement_btn.lsf", kCaptionEnhance},
        {u"ResourceFiles/Shop/Common/Buttons/common_exit_btn.lsf", kCaptionLeave},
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
    if (app == nullptr || renderer == nullptr) {
        return false;
    }
    m_app = app;
    m_renderer = renderer;
    m_waiting = false;
    cGameStateManager& manager = *cGameStateManager::Get();
    cPlayer& player = manager.Player();

    // Single loads that fail leave that piece out; the shop still opens.
    InitBackground();
    PlaceKeeper();
    CreateMenuColumn(MenuButtons());

    const std::string font = cSingleTone<cGameManager>::GetInstance()->GetFontFile(1, 0);
    if (m_trade.Init(app, renderer, font)) {
        m_trade.active = 0;
        m_trade.SetListsVisible(false);
        for (cScrollDS* list : {&m_trade.ShopList(), &m_trade.InventoryList()}) {
            list->SetPortraitIndex(std::int32_t(kNpc));
            list->SetComment(true);
        }
        FillShopStand(player, kShopList, m_trade.ShopList());
    }
    if (m_talk.Init(app, renderer, font, kNpc)) {
        CloseShopTalk(m_talk);
    }
    if (m_enhancement.Init(app, renderer, font)) {
        m_enhancement.shown = m_enhancement.active = false;
        m_enhancement.InventoryList().SetVisible(false);
        m_enhancement.npcIndex = kNpc;
        m_enhancement.npcComments = true;
        m_enhancement.SetNpcComment(&m_comment);
    }
    if (m_making.Init(app, renderer, kMakingKind, font)) {
        m_making.shown = m_making.active = false;
        m_making.npcIndex = std::int32_t(kNpc);
        m_making.caption = true;
    }
    SetMode(kModeMenu);
    // The greeting on entering; every later return to the menu says text 62.
    SayLine(kTextGreeting);
    return true;
}

bool cWeaponShop::SetMode(std::int32_t mode)
{
    switch (mode) {
    case kModeMenu:
        SayLine(kTextMenu);
        ShowMenuColumn(true);
        break;
    case kModeTalk:
        OpenTalk();
        break;
    case kModeTrade:
        SayLine(kTextTrade);
        ShowMenuColumn(false);
        m_trade.SetAssistantBody(AssistantBody(cGameStateManager::Get()->Player()));
        m_trade.Open();
        m_trade.active = 1;
        m_trade.SetListsVisible(true);
        break;
    case kModeMaking:
        SayLine(kTextMaking);
        ShowMenuColumn(false);
        // The making pages are driven from the main bar.
        ShowMainBar(true);
        m_making.Open(kMakingKind);
        m_making.shown = m_making.active = true;
        break;
    case kModeEnhancement:
        SayLine(kTextEnhancement);
        ShowMenuColumn(false);
        m_enhancement.SetAssistantBody(AssistantBody(cGameStateManager::Get()->Player()));
        m_enhancement.Open();
        m_enhancement.InventoryList().SetVisible(true);
        m_enhancement.shown = m_enhancement.active = true;
        break;
    default:
        break;
    }
    m_mode = mode;
    return true;
}

void cWeaponShop::OpenTalk()
{
    ShowMenuColumn(false);
    OpenShopTalk(m_talk, m_npcIndex);
}

bool cWeaponShop::Update()
{
    if (IsWaiting()) {
        return false;
    }
    // While a talk line shows, nothing but the portraits is on screen: the
    // click that moves the talk on must not reach the hidden controls.
    if (IsTalkShowing()) {
        return true;
    }
    if (!FeedMenuInput()) {
        return true;
    }
    switch (m_mode) {
    case kModeMenu:
        UpdateMenu();
        break;
    case kModeTalk:
        UpdateTalk();
        break;
    case kModeTrade:
        UpdateTrade();
        break;
    case kModeMaking:
        UpdateMaking();
        break;
    case kModeEnhancement:
        UpdateEnhancement();
        break;
    default:
        break;
    }
    return true;
}

bool cWeaponShop::UpdateMenu()
{
    switch (ClickedMenuButton()) {
    case kButtonTalk:
        return SetMode(kModeTalk);
    case kButtonExit:
        return cGameStateManager::Get()->PopState(true);
    case kButtonBuy:
        return SetMode(kModeTrade);
    case kButtonMaking:
        return SetMode(kModeMaking);
    case kButtonEnhancement:
        return SetMode(kModeEnhancement);
    default:
        return true;
    }
}

bool cWeaponShop::UpdateTalk()
{
    if (!m_talk.Update()) {
        return false;
    }
    if (m_talk.closed != 0) {
        CloseShopTalk(m_talk);
        SetMode(kModeMenu);
    }
    return true;
}

bool cWeaponShop::UpdateTrade()
{
    if (!m_trade.Update()) {
        return false;
    }
    if (m_trade.closed != 0) {
        m_trade.active = 0;
        m_trade.SetListsVisible(false);
        SetMode(kModeMenu);
    }
    return true;
}

bool cWeaponShop::UpdateMaking()
{
    if (m_making.Update() && m_making.closed) {
        m_making.shown = m_making.active = false;
        SetMode(kModeMenu);
    }
    return true;
}

bool cWeaponShop::UpdateEnhancement()
{
    if (!m_enhancement.Update()) {
        return false;
    }
    if (m_enhancement.closed) {
        m_enhancement.shown = m_enhancement.active = false;
        m_enhancement.InventoryList().SetVisible(false);
        SetMode(kModeMenu);
    }
    return true;
}

bool cWeaponShop::Render()
{
    if (!m_background.Render() || !cGameStateManager::Get()->Player().Render()) {
        return false;
    }
    if (IsTalkShowing()) {
        return true;
    }
    // Each dialog draws only while its shown flag is set.
    return m_trade.Render() && m_enhancement.Render() && m_making.Render() && m_talk.Render() && RenderMenuColumn();
}

bool cWeaponShop::Release()
{
    if (!ReleaseShop()) {
        return false;
    }
    if (!m_trade.Release() || !m_enhancement.Release() || !m_making.Release() || !m_talk.Release()) {
        return false;
    }
    for (auto& button : m_menu) {
        if (!button->Release()) {
            return false;
        }
    }
    return true;
}

void RegisterWeaponShop(cGameStateFactory& factory)
{
    factory.Register(kStateWeaponShop, []() -> cGameState* { return new cWeaponShop; });
}

} // namespace Lumra
