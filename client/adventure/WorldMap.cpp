#include "client/adventure/WorldMap.h"

#include "client/adventure/AdventureShared.h"
#include "client/core/GameStateFactory.h"
#include "client/core/QuickDialog.h"
#include "client/social/TalkManager.h"
#include "ui/ButtonBar.h"

namespace Lumra {

using namespace Adventure;

namespace {

constexpr std::uint32_t kMapTutorial = 5;
constexpr std::int32_t kTutorialDepth = 1005;

} // namespace

cWorldMap::cWorldMap() = default;

cWorldMap::~cWorldMap()
{
    // The manager deletes a screen it leaves without releasing it first.
    Release();
}

bool cWorldMap::Init(cClientHost* app, cRenderer* renderer)
{
    if (!Attach(app, renderer)) {
        return false;
    }
    m_released = false;
    cGameStateManager& manager = Manager();
    m_replies.Take();
    // The map is the ground every caption on it is written on.
    m_background.SetPlate(true);
    if (!m_background.Create(renderer, 1, 1) || !m_background.AddImageFile(kBackgroundImage)) {
        return false;
    }
    m_background.SetSize(710, 1136);
    manager.FitBackground(&m_background);
    m_background.SetDepth(0);

    cPlayer& player = manager.Player();
    player.SetAssistantShown(false);
    player.HideCharacter(cPlayer::kAssistantPortrait);
    const auto quickBar = std::int32_t(manager.GetQuickBarHeight());
    player.PlaceAssistantAtHome(quickBar);
    m_savedDepths.clear();
    const std::vector<std::int32_t>& depths = player.GetCharacterDepths();
    for (std::size_t i = 0; i < player.GetPortraitCount(); ++i) {
        m_savedDepths.push_back(i < depths.size() ? depths[i] : 0);
    }
    // The screen shows whatever it could build.
    m_adventure.Init(app, renderer);
    m_adventure.SetActive(false);
    m_adventure.SetShown(false);
    return RunAdventure();
}

bool cWorldMap::RunAdventure()
{
    m_adventure.Enter();
    m_adventure.SetActive(true);
    m_adventure.SetShown(true);
    m_mode = kModeRunning;
    return true;
}

bool cWorldMap::Update()
{
    if (m_waiting) {
        return false;
    }
    cGameStateManager& manager = Manager();
    if (!m_background.ProcessInput(manager.FrameEvents(), manager.FrameEventCount())) {
        return false;
    }
    StepMode();
    return true;
}

void cWorldMap::LeaveTo(std::int32_t id)
{
    Manager().GoBackOr(id);
}

bool cWorldMap::StepMode()
{
    cGameStateManager& manager = Manager();
    if (m_mode == kModeRunning) {
        const bool result = m_adventure.Update(false);
        if (result && m_adventure.IsLeft()) {
            m_adventure.SetActive(false);
            m_adventure.SetShown(false);
            manager.Player().SetAssistantLine(u"");
            m_replies.Take();
            m_mode = kModeStopped;
        }
        return result;
    }
    if (m_adventure.IsLeaveToTown()) {
        // The region list's own exit has already asked for the change.
        if (manager.RequestedId() == kStateNone && manager.CurrentId() == kStateWorldMap) {
            LeaveTo(kStateTown);
        }
        return true;
    }
    return RunAdventure();
}

bool cWorldMap::Render()
{
    if (m_released) {
        return true;
    }
    cPlayer& player = Manager().Player();
    if (!m_background.Render()) {
        return false;
    }
    // The map's tutorial pages lie over a stage under way, its battle included.
    if (!player.IsTutorialFinished()) {
        return m_adventure.Render() && player.Render();
    }
    if (!player.Render()) {
        return false;
    }
    // While a talk line shows, the map and the speaker only: the party's
    // thumbnails stand above the talk bar.
    if (IsTalkShowing()) {
        return true;
    }
    return m_adventure.Render();
}

bool cWorldMap::Release()
{
    if (m_released) {
        return true;
    }
    m_released = true;
    cPlayer& player = Manager().Player();
    // Only the depths the tutorial changed are put back: setting a depth
    // redraws a portrait, which must not happen while the game shuts down.
    if (!m_savedDepths.empty() && m_savedDepths.size() == player.GetPortraitCount()) {
        for (std::size_t i = 0; i < m_savedDepths.size(); ++i) {
            if (player.GetCharacterDepth(std::uint32_t(i)) != m_savedDepths[i]) {
                player.SetCharacterDepth(std::uint32_t(i), m_savedDepths[i]);
            }
        }
    }
    const bool background = m_background.Release();
    const bool adventure = m_adventure.Release();
    player.SetAssistantShown(false);
    player.HideCharacter(cPlayer::kAssistantPortrait);
    return background && adventure;
}

bool cWorldMap::StartEvent(std::int32_t kind)
{
    m_inEvent = false;
    m_eventKind = kind;
    cPlayer& player = Manager().Player();
    if (kind == 1) {
        // The stage under way has switched the main bar off; the tutorial's
        // buttons stand on it, so it is on while the pages show.
        cButtonBar* bar = Manager().ButtonBar();
        m_barInput = bar == nullptr || bar->IsEnable();
        m_barShown = bar == nullptr || bar->IsVisible();
        if (player.StartTutorial(kMapTutorial)) {
            Manager().SetButtonBarInput(true);
            Manager().SetButtonBarVisible(true);
        }
    } else if (kind == 7) {
        // The event sends the player on; see HandleEventInput.
    } else if (kind == cAdventureMode::kTutorialHints) {
        for (std::size_t i = 0; i < player.GetPortraitCount(); ++i) {
            player.SetCharacterDepth(std::uint32_t(i), kTutorialDepth);
        }
        m_adventure.SetTutorialStep(cAdventureMode::kTutorialHints);
    } else {
        m_adventure.SetTutorialStep(kind);
    }
    m_inEvent = true;
    return true;
}

bool cWorldMap::HandleEventInput(const UIInputEvent* events, int count)
{
    if (!m_inEvent) {
        return true;
    }
    cGameStateManager& manager = Manager();
    cPlayer& player = manager.Player();
    if (m_eventKind == 1) {
        if (cButtonBar* bar = manager.ButtonBar(); bar != nullptr && !bar->ProcessInput(events, count)) {
            return false;
        }
        if (player.IsTutorialFinished()) {
            manager.SetButtonBarInput(m_barInput);
            manager.SetButtonBarVisible(m_barShown);
            m_inEvent = false;
        }
        return true;
    }
    if (m_eventKind == 7) {
        if (m_savedDepths.size() == player.GetPortraitCount()) {
            for (std::size_t i = 0; i < m_savedDepths.size(); ++i) {
                player.SetCharacterDepth(std::uint32_t(i), m_savedDepths[i]);
            }
        }
        LeaveTo(kStateAssistantMenu);
        manager.SetButtonBarInput(false);
        manager.SetButtonBarVisible(false);
        return true;
    }
    if (m_adventure.UpdateTutorialStep(events, count, m_eventKind)) {
        m_inEvent = false;
    }
    return true;
}

bool cWorldMap::UpdateDuringEvent()
{
    cGameStateManager& manager = Manager();
    m_background.ProcessInput(manager.FrameEvents(), manager.FrameEventCount());
    return m_adventure.Update(true);
}

void RegisterWorldMap(cGameStateFactory& factory)
{
    factory.Register(kStateWorldMap, []() -> cGameState* { return new cWorldMap; });
}

} // namespace Lumra
