#include "client/town/JewelryHouse.h"

#include "client/core/GameStateFactory.h"
#include "client/core/GameStateManager.h"
#include "client/core/Player.h"
#include "client/social/TalkManager.h"
#include "framework/SingleTone.h"
#include "gamedata/GameManager.h"

namespace Lumra {
namespace {

constexpr std::uint32_t kCaptionTalk = 1940, kCaptionSetting = 15400, kCaptionLeave = 1944;

const std::vector<ShopMenuButton>& MenuButtons()
{
    static const std::vector<ShopMenuButton> buttons = {
        {u"ResourceFiles/Shop/Common/Buttons/common_talk_btn.lsf", kCaptionTalk},
        {u"ResourceFiles/Shop/JewelryShop/Buttons/jewelryshop_setting_btn.lsf", kCaptionSetting},
        {u"ResourceFiles/Shop/Common/Buttons/common_exit_btn.lsf", kCaptionLeave},
    };
    return buttons;
}

cGameStateManager& Manager()
{
    return *cGameStateManager::Get();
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
    InitBackground();
    PlaceKeeper();
    CreateMenuColumn(MenuButtons());

    const std::string font = cSingleTone<cGameManager>::GetInstance()->GetFontFile(1, 0);
    if (m_jewels.Init(app, renderer, font)) {
        m_jewels.shown = m_jewels.active = false;
        m_jewels.npcIndex = kNpc;
        m_jewels.SetNpcComment(&m_comment);
    }
    if (m_talk.Init(app, renderer, font, kNpc)) {
        CloseShopTalk(m_talk);
    }
    SetMode(kModeMenu);
    return true;
}

bool cJewelryHouse::SetMode(std::int32_t mode)
{
    bool entered = false;
    switch (mode) {
    case kModeMenu:
        entered = ShowMenu();
        break;
    case kModeJewelSetting:
        entered = OpenJewelSetting();
        break;
    case kModeTalk:
        entered = OpenTalk();
        break;
    default:
        break;
    }
    if (entered) {
        m_mode = mode;
    }
    return entered;
}

bool cJewelryHouse::ShowMenu()
{
    SayLine(kTextMenu);
    ShowMenuColumn(true);
    return true;
}

bool cJewelryHouse::OpenTalk()
{
    ShowMenuColumn(false);
    OpenShopTalk(m_talk, m_npcIndex);
    return true;
}

bool cJewelryHouse::OpenJewelSetting()
{
    ShowMenuColumn(false);
    m_jewels.npcIndex = kNpc;
    // Takes the receiver pair, fills both lists from the bag and starts on
    // choosing an item.
    if (!m_jewels.Open()) {
        m_jewels.Close();
        m_jewels.shown = m_jewels.active = false;
        InstallReceiver(&cShopState::IgnorePacket);
        ShowMenuColumn(true);
        return false;
    }
    return true;
}

bool cJewelryHouse::Update()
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
        return UpdateMenu();
    case kModeJewelSetting:
        return UpdateJewelSetting();
    case kModeTalk:
        return UpdateTalk();
    default:
        return true;
    }
}

bool cJewelryHouse::UpdateMenu()
{
    switch (ClickedMenuButton()) {
    case kButtonSetting:
        SetMode(kModeJewelSetting);
        return true;
    case kButtonTalk:
        SetMode(kModeTalk);
        return true;
    case kButtonExit:
        return Manager().PopState(true);
    default:
        return true;
    }
}

bool cJewelryHouse::UpdateJewelSetting()
{
    if (!m_jewels.Update()) {
        return false;
    }
    if (m_jewels.closed) {
        m_jewels.shown = m_jewels.active = false;
        InstallReceiver(&cShopState::IgnorePacket);
        SetMode(kModeMenu);
    }
    return true;
}

bool cJewelryHouse::UpdateTalk()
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

bool cJewelryHouse::Render()
{
    if (!m_background.Render()) {
        return false;
    }
    // The open dialog draws the portraits itself, under or over its dimming.
    if (!m_jewels.shown && !Manager().Player().Render()) {
        return false;
    }
    if (IsTalkShowing()) {
        return true;
    }
    // Each dialog draws only while its shown flag is set.
    return RenderMenuColumn() && m_jewels.Render() && m_talk.Render();
}

bool cJewelryHouse::Release()
{
    if (!ReleaseShop()) {
        return false;
    }
    bool ok = true;
    for (auto& button : m_menu) {
        ok = button->Release() && ok;
    }
    ok = m_jewels.Release() && ok;
    return m_talk.Release() && ok;
}

void RegisterJewelryHouse(cGameStateFactory& factory)
{
    factory.Register(kStateJewelryHouse, []() -> cGameState* { return new cJewelryHouse; });
}

} // namespace Lumra
