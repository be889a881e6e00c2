#include "client/town/Hospital.h"

#include "client/town/AssistantBody.h"

#include "client/core/GameStateFactory.h"
#include "client/core/GameStateManager.h"
#include "client/core/Player.h"
#include "client/social/ScrollDS.h"
#include "client/social/TalkManager.h"
#include "client/town/StandFill.h"
#include "framework/SingleTone.h"
#include "framework/Text.h"
#include "gamedata/GameManager.h"
#include "ui/ButtonBar.h"

#include <string>

namespace Lumra {
namespace {

struct BarButton {
    std::int32_t group;
    std::int32_t key;
    const char16_t* image;
    std::uint32_t label;
    const char16_t* sound;
};

constexpr char16_t kSelect[] = u"ResourceFiles/Sounds/select03.wav";
constexpr char16_t kPrev[] = u"ResourceFiles/Sounds/prev01.wav";
// Group 2 holds the patient list's back button.
const BarButton kBarButtons[] = {
    {cHospital::kMenuGroup, cHospital::kKeyTrade, u"ResourceFiles/Buttons/4_1.lsf", 124, kSelect},
    {cHospital::kMenuGroup, cHospital::kKeyMaking, u"ResourceFiles/Buttons/4_2.lsf", 125, kSelect},
    {cHospital::kMenuGroup, cHospital::kKeyExit, u"ResourceFiles/Buttons/0_2.lsf", 86, kPrev},
    {2, 4, u"ResourceFiles/Buttons/0_3.lsf", 91, kPrev},
};

cGameStateManager& Manager()
{
    return *cGameStateManager::Get();
}

} // namespace

cHospital::cHospital() : cShopState(kNpc) {}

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
    InitBackground();
    PlaceKeeper();
    if (!InitBar()) {
        return false;
    }
    cPlayer& player = Manager().Player();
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
    if (m_making.Init(app, renderer, kMakingKind, font)) {
        m_making.shown = m_making.active = false;
        m_making.npcIndex = std::int32_t(kNpc);
        m_making.caption = true;
    }
    // The making dialog's and trade dialog's Init switch the bar to their groups.
    ShowMainBar(true);
    if (ShowMenu()) {
        m_mode = kModeMenu;
    }
    return true;
}

bool cHospital::InitBar()
{
    cGameStateManager& manager = Manager();
    cButtonBar* bar = manager.ButtonBar();
    if (bar == nullptr) {
        return false;
    }
    bar->RemoveAllButtons();
    const std::string font = cSingleTone<cGameManager>::GetInstance()->GetFontFile(1, 0);
    const auto size = std::int32_t(manager.GetUiFontSize());
    for (const BarButton& spec : kBarButtons) {
        if (!bar->AddButton(spec.group, spec.key, spec.image, font, size, 64, 64) ||
            !bar->SetButtonTextShadow(spec.group, spec.key, 0xFF000000u)) {
            return false;
        }
        const char16_t* label = cSingleTone<cGameManager>::GetInstance()->GetString(spec.label);
        if (!bar->SetButtonText(spec.group, spec.key, label != nullptr ? label : u"", 0.5f, 0.794f, 0xFFFFFFFFu)) {
            return false;
        }
        // A sound that does not load leaves the button silent.
        bar->SetButtonSound(spec.group, spec.key, spec.sound, manager.Sounds());
    }
    ShowMainBar(true);
    return true;
}

bool cHospital::ShowMenu()
{
    SayLine(kTextMenu);
    cGameStateManager& manager = Manager();
    cButtonBar* bar = manager.ButtonBar();
    std::uint32_t finished = 0;
    std::int32_t items = 0;
    manager.Player().GetCompletedMakingCount(kMakingKind, finished, items);
    const std::u16string alarm = finished > 0 ? ToU16(finished) : std::u16string();
    if (bar == nullptr || !bar->SetButtonAlarmText(kMenuGroup, kKeyMaking, alarm.c_str(), 0xFFFFFFFFu)) {
        return false;
    }
    manager.SwitchBarGroup(kMenuGroup);
    return true;
}

bool cHospital::OpenTrade()
{
    SayLine(kTextTrade);
    m_trade.SetAssistantBody(AssistantBody(cGameStateManager::Get()->Player()));
    m_trade.Open();
    m_trade.active = 1;
    m_trade.SetListsVisible(true);
    return true;
}

bool cHospital::OpenMaking()
{
    SayLine(kTextMaking);
    m_making.Open(kMakingKind);
    m_making.shown = m_making.active = true;
    return true;
}

bool cHospital::Update()
{
    if (IsWaiting()) {
        return false;
    }
    // While a talk line shows the screen is the portraits' alone.
    if (IsTalkShowing()) {
        return true;
    }
    if (!FeedMenuInput()) {
        return false;
    }
    UpdateMode();
    return true;
}

bool cHospital::UpdateMode()
{
    cGameStateManager& manager = Manager();
    switch (m_mode) {
    case kModeMenu:
        if (manager.IsBarButtonClicked(kMenuGroup, kKeyTrade)) {
            OpenTrade();
            m_mode = kModeTrade;
        } else if (manager.IsBarButtonClicked(kMenuGroup, kKeyMaking)) {
            OpenMaking();
            m_mode = kModeMaking;
        } else if (manager.IsBarButtonClicked(kMenuGroup, kKeyExit)) {
            manager.PopState(false);
        }
        return true;
    case kModeTrade:
        if (!m_trade.Update()) {
            return false;
        }
        if (m_trade.closed != 0) {
            InstallReceiver(&cHospital::OnPacket);
            m_trade.active = 0;
            m_trade.SetListsVisible(false);
            if (ShowMenu()) {
                m_mode = kModeMenu;
            }
        }
        return true;
    case kModeMaking:
        if (!m_making.Update()) {
            return false;
        }
        if (m_making.closed) {
            InstallReceiver(&cHospital::OnPacket);
            m_making.shown = m_making.active = false;
            if (ShowMenu()) {
                m_mode = kModeMenu;
            }
        }
        return true;
    default:
        return true;
    }
}

bool cHospital::Render()
{
    if (!m_background.Render() || !Manager().Player().Render()) {
        return false;
    }
    if (IsTalkShowing()) {
        return true;
    }
    return m_trade.Render() && m_making.Render();
}

bool cHospital::Release()
{
    if (!ReleaseShop()) {
        return false;
    }
    return m_trade.Release() && m_making.Release();
}

bool cHospital::StartEvent(std::int32_t kind)
{
    return StartTutorialEvent(kind, kTutorial);
}

bool cHospital::HandleEventInput(const UIInputEvent* events, int count)
{
    return HandleTutorialEventInput(events, count);
}

void RegisterHospital(cGameStateFactory& factory)
{
    factory.Register(kStateHospital, []() -> cGameState* { return new cHospital; });
}

} // namespace Lumra
