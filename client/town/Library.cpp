#include "client/town/Library.h"

#include "client/core/GameStateFactory.h"
#include "client/core/GameStateManager.h"
#include "client/core/Player.h"
#include "client/social/TalkManager.h"
#include "framework/SingleTone.h"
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
};

constexpr char16_t kSelect[] = u"ResourceFiles/Sounds/select03.wav";
constexpr char16_t kPrev[] = u"ResourceFiles/Sounds/prev01.wav";
// The labels come from the text table in every language: the Latin and
// Japanese faces have no Hangul to draw fixed Korean captions with.
constexpr std::uint32_t kLabelTalk = 1940, kLabelStudy = 15501, kLabelBack = 91;
const BarButton kBarButtons[] = {
    {cLibrary::kKeyTalk, u"ResourceFiles/Buttons/0_1.lsf", kLabelTalk, kSelect},
    {cLibrary::kKeyStudy, u"ResourceFiles/Buttons/6_1.lsf", kLabelStudy, kSelect},
    {cLibrary::kKeyExit, u"ResourceFiles/Buttons/0_3.lsf", kLabelBack, kPrev},
};

cGameStateManager& Manager()
{
    return *cGameStateManager::Get();
}

} // namespace

cLibrary::cLibrary() : cShopState(kNpc) {}

cLibrary::~cLibrary()
{
    // The manager deletes a screen it leaves without releasing it first.
    Release();
}

bool cLibrary::Init(cClientHost* app, cRenderer* renderer)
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
    if (m_talk.Init(app, renderer, font, kNpc)) {
        CloseShopTalk(m_talk);
    }
    if (m_study.Init(app, renderer, kStudyListGroup, kStudyReadingGroup)) {
        m_study.shown = m_study.active = 0;
    }
    if (EnterMenu()) {
        m_mode = kModeMenu;
    }
    return true;
}

bool cLibrary::InitBar()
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
        if (!bar->AddButton(kMenuGroup, spec.key, spec.image, font, size, 64, 64) ||
            !bar->SetButtonTextShadow(kMenuGroup, spec.key, 0xFF000000u)) {
            return false;
        }
        const char16_t* label = cSingleTone<cGameManager>::GetInstance()->GetString(spec.label);
        if (!bar->SetButtonText(kMenuGroup, spec.key, label != nullptr ? label : u"", 0.5f, 0.794f, 0xFFFFFFFFu)) {
            return false;
        }
        // A sound that does not load leaves the button silent.
        bar->SetButtonSound(kMenuGroup, spec.key, spec.sound, manager.Sounds());
    }
    ShowMainBar(true);
    return true;
}

bool cLibrary::SetMode(std::int32_t mode)
{
    switch (mode) {
    case kModeMenu:
        if (!EnterMenu()) {
            return false;
        }
        break;
    case kModeStudy:
        OpenStudy();
        break;
    case kModeTalk:
        OpenShopTalk(m_talk, m_npcIndex);
        break;
    default:
        return false;
    }
    m_mode = mode;
    return true;
}

bool cLibrary::EnterMenu()
{
    SayLine(kTextMenu);
    Manager().SwitchBarGroup(kMenuGroup);
    return true;
}

bool cLibrary::OpenStudy()
{
    // The list is built on opening; the dialog enters its list mode itself.
    m_study.Open(m_npcIndex);
    m_study.shown = m_study.active = 1;
    return true;
}

bool cLibrary::Update()
{
    if (IsWaiting()) {
        return false;
    }
    // While a talk line shows the screen is the portraits' alone.
    if (IsTalkShowing()) {
        return true;
    }
    if (!FeedMenuInput()) {
        return true;
    }
    return UpdateMode();
}

bool cLibrary::UpdateMode()
{
    cGameStateManager& manager = Manager();
    switch (m_mode) {
    case kModeMenu:
        if (manager.IsBarButtonClicked(kMenuGroup, kKeyTalk)) {
            SetMode(kModeTalk);
        } else if (manager.IsBarButtonClicked(kMenuGroup, kKeyStudy)) {
            SetMode(kModeStudy);
        } else if (manager.IsBarButtonClicked(kMenuGroup, kKeyExit)) {
            manager.PopState(true);
        }
        return true;
    case kModeStudy:
        // The study sends nothing: the library's receiver stays as it was.
        if (m_study.Update() && m_study.closed != 0) {
            m_study.shown = m_study.active = 0;
            SetMode(kModeMenu);
        }
        return true;
    case kModeTalk:
        if (!m_talk.Update()) {
            return false;
        }
        if (m_talk.closed != 0) {
            CloseShopTalk(m_talk);
            InstallReceiver(&cShopState::IgnorePacket);
            SetMode(kModeMenu);
        }
        return true;
    default:
        return true;
    }
}

bool cLibrary::Render()
{
    if (!m_background.Render() || !Manager().Player().Render()) {
        return false;
    }
    if (IsTalkShowing()) {
        return true;
    }
    return m_talk.Render() && m_study.Render();
}

bool cLibrary::Release()
{
    if (!ReleaseShop()) {
        return false;
    }
    return m_talk.Release() && m_study.Release();
}

void RegisterLibrary(cGameStateFactory& factory)
{
    factory.Register(kStateLibrary, []() -> cGameState* { return new cLibrary; });
}

} // namespace Lumra
