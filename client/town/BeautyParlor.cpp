#include "client/town/BeautyParlor.h"

#include "client/core/GameStateFactory.h"
#include "client/core/GameStateManager.h"
#include "client/core/Player.h"
#include "client/social/TalkManager.h"
#include "framework/SingleTone.h"
#include "framework/Text.h"
#include "gamedata/GameManager.h"
#include "ui/ButtonBar.h"

#include <string>

namespace Lumra {
namespace {

struct BarButton {
    std::int32_t key;
    const char16_t* image;
    std::uint32_t label;
    const char16_t* sound;
    // The dye captions are long: Japanese letters are drawn narrower there.
    bool narrowInJapanese;
};

constexpr char16_t kSelect[] = u"ResourceFiles/Sounds/select03.wav";
constexpr char16_t kPrev[] = u"ResourceFiles/Sounds/prev01.wav";
constexpr std::uint32_t kJapanese = 3;
constexpr std::int32_t kNarrowScale = 54;
const BarButton kBarButtons[] = {
    {cBeautyParlor::kKeyHairstyle, u"ResourceFiles/Buttons/2_1.lsf", 87, kSelect, false},
    {cBeautyParlor::kKeyHairDye, u"ResourceFiles/Buttons/2_2.lsf", 88, kSelect, true},
    {cBeautyParlor::kKeyMaking, u"ResourceFiles/Buttons/2_4.lsf", 89, kSelect, false},
    {cBeautyParlor::kKeyCostumeDye, u"ResourceFiles/Buttons/2_3.lsf", 90, kSelect, true},
    {cBeautyParlor::kKeyExit, u"ResourceFiles/Buttons/0_2.lsf", 86, kPrev, false},
};

cGameStateManager& Manager()
{
    return *cGameStateManager::Get();
}

// A looks room, unless it is already the one shown.
void Visit(std::int32_t id)
{
    cGameStateManager& manager = Manager();
    if (manager.m_currentId != id) {
        manager.RequestState(id);
    }
}

} // namespace

cBeautyParlor::cBeautyParlor() : cShopState(kNpc) {}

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
    InitBackground();
    PlaceKeeper();
    if (!InitBar()) {
        return false;
    }
    const std::string font = cSingleTone<cGameManager>::GetInstance()->GetFontFile(1, 0);
    if (m_making.Init(app, renderer, kMakingKind, font)) {
        m_making.shown = m_making.active = false;
        m_making.npcIndex = std::int32_t(kNpc);
        m_making.caption = true;
    }
    // The making dialog's Init switches the bar to its own groups.
    ShowMainBar(true);
    if (EnterMenu()) {
        m_mode = kModeMenu;
    }
    return true;
}

bool cBeautyParlor::InitBar()
{
    cGameStateManager& manager = Manager();
    cButtonBar* bar = manager.ButtonBar();
    if (bar == nullptr) {
        return false;
    }
    bar->RemoveAllButtons();
    cGameManager& game = *cSingleTone<cGameManager>::GetInstance();
    const std::string font = game.GetFontFile(1, 0);
    const auto size = std::int32_t(manager.GetUiFontSize());
    for (const BarButton& spec : kBarButtons) {
        const std::int32_t scaleX = spec.narrowInJapanese && game.m_languageId == kJapanese ? kNarrowScale : 64;
        if (!bar->AddButton(kMenuGroup, spec.key, spec.image, font, size, scaleX, 64) ||
            !bar->SetButtonTextShadow(kMenuGroup, spec.key, 0xFF000000u)) {
            return false;
        }
        const char16_t* label = game.GetString(spec.label);
        if (!bar->SetButtonText(kMenuGroup, spec.key, label != nullptr ? label : u"", 0.5f, 0.794f, 0xFFFFFFFFu)) {
            return false;
        }
        // A sound that does not load leaves the button silent.
        bar->SetButtonSound(kMenuGroup, spec.key, spec.sound, manager.Sounds());
    }
    ShowMainBar(true);
    return true;
}

bool cBeautyParlor::SetMode(std::int32_t mode)
{
    if (mode == kModeMenu && !EnterMenu()) {
        return false;
    }
    if (mode == kModeMaking && !OpenMaking()) {
        return false;
    }
    m_mode = mode;
    return true;
}

bool cBeautyParlor::EnterMenu()
{
    SayLine(kTextMenu);
    cGameStateManager& manager = Manager();
    std::uint32_t finished = 0;
    std::int32_t items = 0;
    if (!manager.Player().GetCompletedMakingCount(kMakingKind, finished, items)) {
        return false;
    }
    cButtonBar* bar = manager.ButtonBar();
    const std::u16string alarm = finished > 0 ? ToU16(finished) : std::u16string();
    if (bar == nullptr || !bar->SetButtonAlarmText(kMenuGroup, kKeyMaking, alarm.c_str(), 0xFFFFFFFFu)) {
        return false;
    }
    manager.SwitchBarGroup(kMenuGroup);
    return true;
}

bool cBeautyParlor::OpenMaking()
{
    SayLine(kTextMaking);
    m_making.Open(kMakingKind);
    m_making.shown = m_making.active = true;
    return true;
}

bool cBeautyParlor::Update()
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
    switch (m_mode) {
    case kModeMenu:
        UpdateMenu();
        break;
    case kModeMaking:
        UpdateMaking();
        break;
    default:
        break;
    }
    return true;
}

bool cBeautyParlor::UpdateMenu()
{
    cGameStateManager& manager = Manager();
    // Two buttons clicked in one frame: the first in this order wins.
    if (manager.IsBarButtonClicked(kMenuGroup, kKeyHairDye)) {
        Visit(kStateHairDyeRoom);
    } else if (manager.IsBarButtonClicked(kMenuGroup, kKeyHairstyle)) {
        Visit(kStateHairstyle);
    } else if (manager.IsBarButtonClicked(kMenuGroup, kKeyMaking)) {
        SetMode(kModeMaking);
    } else if (manager.IsBarButtonClicked(kMenuGroup, kKeyCostumeDye)) {
        Visit(kStateCostumeDyeRoom);
    } else if (manager.IsBarButtonClicked(kMenuGroup, kKeyExit)) {
        manager.PopState(false);
    }
    return true;
}

bool cBeautyParlor::UpdateMaking()
{
    if (!m_making.Update()) {
        return false;
    }
    if (m_making.closed) {
        InstallReceiver(&cShopState::IgnorePacket);
        m_making.shown = m_making.active = false;
        // A failed menu keeps mode 2 with the dialog closed: the next frame tries again.
        SetMode(kModeMenu);
    }
    return true;
}

bool cBeautyParlor::Render()
{
    if (!m_background.Render() || !Manager().Player().Render()) {
        return false;
    }
    if (IsTalkShowing()) {
        return true;
    }
    return m_making.Render();
}

bool cBeautyParlor::Release()
{
    if (!ReleaseShop()) {
        return false;
    }
    return m_making.Release();
}

bool cBeautyParlor::StartEvent(std::int32_t kind)
{
    return StartTutorialEvent(kind, kTutorial);
}

bool cBeautyParlor::HandleEventInput(const UIInputEvent* events, int count)
{
    return HandleTutorialEventInput(events, count);
}

void RegisterBeautyParlor(cGameStateFactory& factory)
{
    factory.Register(kStateBeautyParlor, []() -> cGameState* { return new cBeautyParlor; });
}

} // namespace Lumra
