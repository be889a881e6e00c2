#include "client/town/EggShop.h"

#include "client/core/GameStateFactory.h"
#include "client/core/GameStateManager.h"
#include "client/core/Player.h"
#include "client/pets/PetScreens.h"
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
    // The screen the button leads to; the back button goes through the history.
    std::int32_t opens;
};

constexpr char16_t kSelect[] = u"ResourceFiles/Sounds/select03.wav";
constexpr char16_t kPrev[] = u"ResourceFiles/Sounds/prev01.wav";
constexpr std::int32_t kBack = -1;
constexpr int kTextNotOpen = 1690;

const BarButton kBarButtons[] = {
    {cEggShop::kKeyPetMenu, u"ResourceFiles/Buttons/8_1.lsf", 113, kSelect, kStatePetMenu},
    {cEggShop::kKeyDeckMenu, u"ResourceFiles/Buttons/9_4.lsf", 114, kSelect, kStateDeckMenu},
    // The main menu's "Dragon Book" would wrap under a bar badge.
    {cEggShop::kKeyPetBook, u"ResourceFiles/Buttons/6_1.lsf", 15102, kSelect, kStatePetBook},
    {cEggShop::kKeyExit, u"ResourceFiles/Buttons/0_2.lsf", 86, kPrev, kBack},
};

cGameStateManager& Manager()
{
    return *cGameStateManager::Get();
}

} // namespace

cEggShop::cEggShop() : cShopState(kNpc) {}

cEggShop::~cEggShop()
{
    // The manager deletes a screen it leaves without releasing it first.
    Release();
}

bool cEggShop::Init(cClientHost* app, cRenderer* renderer)
{
    if (!OpenShop(app, renderer)) {
        return false;
    }
    InitBackground();
    PlaceKeeper(0, kKeeperBaseY);
    if (!InitBar()) {
        return false;
    }
    SayLine(kTextGreeting);
    Manager().SwitchBarGroup(kMenuGroup);
    m_mode = 0;
    return true;
}

bool cEggShop::InitBar()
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
        if (!bar->AddButton(kMenuGroup, spec.key, spec.image, font, size, 64, 64) ||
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

bool cEggShop::Update()
{
    if (IsWaiting()) {
        return false;
    }
    if (!FeedMenuInput()) {
        return false;
    }
    if (m_mode == 0) {
        HandleBar();
    }
    return true;
}

void cEggShop::HandleBar()
{
    cGameStateManager& manager = Manager();
    for (const BarButton& spec : kBarButtons) {
        if (!manager.IsBarButtonClicked(kMenuGroup, spec.key)) {
            continue;
        }
        if (spec.opens == kBack) {
            manager.PopState(false);
        } else if (!manager.Factory().IsRegistered(spec.opens)) {
            // A dragon screen this build does not have yet: say so and stay.
            manager.ShowText(kTextNotOpen);
        } else {
            manager.RequestState(spec.opens);
        }
        return;
    }
}

bool cEggShop::Render()
{
    return m_background.Render() && Manager().Player().Render();
}

bool cEggShop::Release()
{
    return ReleaseShop();
}

bool cEggShop::StartEvent(std::int32_t kind)
{
    return StartTutorialEvent(kind, kTutorial);
}

bool cEggShop::HandleEventInput(const UIInputEvent* events, int count)
{
    return HandleTutorialEventInput(events, count);
}

void RegisterEggShop(cGameStateFactory& factory)
{
    factory.Register(kStateEggShop, []() -> cGameState* { return new cEggShop; });
    // The shop's bar leads on to the dragon screens: they come with it. The
    // menu bar's dragon, deck and book icons find them registered too.
    RegisterPetScreens(factory);
}

} // namespace Lumra
