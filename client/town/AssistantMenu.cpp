#include "client/town/AssistantMenu.h"

#include "client/core/ScreenInput.h"
#include "client/core/ClientEvent.h"
#include "client/core/ClientEventManager.h"
#include "client/core/GameStateFactory.h"
#include "client/core/GameStateManager.h"
#include "client/core/MenuButtonMark.h"
#include "client/core/Player.h"
#include "client/core/QuickDialog.h"
#include "client/core/ScreenKit.h"
#include "client/town/CultivationDlg.h"
#include "framework/GameClock.h"
#include "framework/SingleTone.h"
#include "gamedata/GameManager.h"
#include "gamedata/ReplyCodes.h"
#include "ui/AlarmButton.h"
#include "ui/ButtonBar.h"
#include "ui/ImageBox.h"
#include "ui/ScreenBox.h"
#include "ui/UIBox.h"
#include "ui/UIShader.h"

#include <algorithm>
#include <string>

namespace Lumra {

namespace {

// The cottage's own room, dimmed less than the busy town.
constexpr char16_t kAssistantBackground[] = u"ResourceFiles/BG/bg_cottage.lsf";
constexpr std::uint32_t kAssistantRoomColour = 0xFFB0B0B0u;
constexpr char16_t kHpBar[] = u"ResourceFiles/Cultivation/hurb_prograssive_hp_bar.lsf";
constexpr char16_t kMpBar[] = u"ResourceFiles/Cultivation/hurb_prograssive_mp_bar.lsf";
constexpr char16_t kHerbSound[] = u"ResourceFiles/Sounds/potion01.wav";
constexpr char16_t kUpgradeSound[] = u"ResourceFiles/Sounds/select06.wav";
constexpr const char16_t* kPointerFiles[3] = {
    u"ResourceFiles/Tutorial/tutorial_button_menubutton.lsf",
    u"ResourceFiles/Tutorial/tutorial_button_quickmemu1.lsf",
    u"ResourceFiles/Tutorial/tutorial_button_memu1.lsf",
};
enum : int { kPointerMenuButton = 0, kPointerMenuIcon = 1 };
constexpr std::uint32_t kDimColour = 0xa0000000u;
constexpr std::int32_t kTutorialEvent = 9;
// The scripted steps this screen plays, by the kind its event script gives.
enum : std::int32_t {
    kEventPointAtMenu = 1,    // the screen dimmed, a pointer on the menu button, then on its first icon
    kEventFirstTutorial = 2,  // tutorial 3 in the tutorial window
    kEventFadeOut = 8,        // to black, the scene behind it in front of everything
    kEventFadeIn = 9,         // the menu faded in and its bar shown
    kEventLaterTutorial = 20, // tutorial 8 in the tutorial window
};
constexpr int kAssistantTextNotOpen = 1690;
constexpr int kTextGreeting = 82;
constexpr std::int32_t kSceneDepth = 1005;

struct AssistantBarButton {
    std::int32_t key;
    std::uint32_t label;
    const char16_t* image;
    std::int32_t scaleX, scaleY;
    const char16_t* sound;
};
constexpr AssistantBarButton kButtons[] = {
    {cAssistantMenu::kKeyStoreroom, 83, u"ResourceFiles/Buttons/2_2.lsf", 64, 64, u"ResourceFiles/Sounds/select03.wav"},
    {cAssistantMenu::kKeyBag, 84, u"ResourceFiles/Buttons/10_3.lsf", 64, 64, u"ResourceFiles/Sounds/select03.wav"},
    {cAssistantMenu::kKeyMail, 85, u"ResourceFiles/Buttons/10_2.lsf", 64, 64, u"ResourceFiles/Sounds/select03.wav"},
    {cAssistantMenu::kKeyTown, 86, u"ResourceFiles/Buttons/0_2.lsf", 64, 64, u"ResourceFiles/Sounds/prev01.wav"},
};

bool CentreOn(cImageBox& pointer, const cUIBoxWithFP& target, std::int32_t depth)
{
    pointer.SetPosition(target.GetX() + std::int32_t(target.GetWidth() / 2) - std::int32_t(pointer.GetWidth() / 2),
                        target.GetY() + std::int32_t(target.GetHeight() / 2) - std::int32_t(pointer.GetHeight() / 2));
    pointer.SetDepth(depth);
    pointer.SetEnable(true);
    pointer.SetVisible(true);
    return true;
}

void Hide(cUIBoxWithFP& box)
{
    box.SetEnable(false);
    box.SetVisible(false);
}

} // namespace

cAssistantMenu::cAssistantMenu() = default;

cAssistantMenu::~cAssistantMenu()
{
    Release();
}

bool cAssistantMenu::Init(cClientHost* app, cRenderer* renderer)
{
    if (!Attach(app, renderer)) {
        return false;
    }
    cGameStateManager* manager = &Manager();
    m_replies.Take();
    m_reward.Setup(app, renderer);

    // The first flight's tutorial hides the bar until its own step shows it;
    // once that step is behind it, nothing would ever show the bar again.
    m_tutorialRunning = false;
    if (cClientEventManager* events = manager->ClientEvents()) {
        const cClientEvent* event = events->FindEvent(kTutorialEvent);
        m_tutorialRunning = event != nullptr && event->GetEventPC() > 0 && event->HasCheckActionAhead(kEventFadeIn);
    }
    // The assistant stands at home beside her panels, unless the tutorial
    // keeps her out of sight.
    cPlayer& player = manager->Player();
    constexpr std::uint32_t assistant = cPlayer::kAssistantPortrait;
    const bool showAssistant = player.HasAssistant() && !m_tutorialRunning;
    if (showAssistant) {
        player.ShowCharacter(assistant);
    } else {
        player.HideCharacter(assistant);
    }
    player.SetAssistantShown(showAssistant);
    // Our figure has no margin to hide off the screen's edge, so she stands
    // wholly on it, left of her panels.
    player.PlaceAssistantAtHome(std::int32_t(manager->GetQuickBarHeight()));
    player.SetCharacterLine(assistant, u"");

    for (std::size_t i = 0; i < m_pointers.size(); ++i) {
        auto pointer = std::make_unique<cImageBox>();
        if (!pointer->Create(renderer, 1, 1) || !pointer->AddImageFile(kPointerFiles[i])) {
            return false;
        }
        Hide(*pointer);
        m_pointers[i] = std::move(pointer);
    }

    const LogicalSize screen = LogicalScreenSize();
    m_dim = std::make_unique<cUIBoxWithShader>();
    if (!m_dim->Create(renderer, screen.width, screen.height)) {
        return false;
    }
    m_dim->SetColor(kDimColour);
    Hide(*m_dim);

    m_background = std::make_unique<cImageBox>();
    // The cottage is the ground the menu writes on.
    m_background->SetPlate(true);
    if (!m_background->Create(renderer, 1, 1) || !m_background->AddImageFile(kAssistantBackground)) {
        return false;
    }
    m_background->SetColor(kAssistantRoomColour);
    manager->FitBackground(m_background.get());
    m_background->SetDepth(0);

    cGameManager* game = &Game();
    const std::string font = game->GetFontFile(1, 0);
    if (cButtonBar* bar = manager->ButtonBar()) {
        bar->RemoveAllButtons();
        const auto fontSize = std::int32_t(manager->GetUiFontSize());
        for (const AssistantBarButton& spec : kButtons) {
            const std::int32_t scaleX = spec.key == kKeyBag && game->m_languageId == 3 ? 56 : spec.scaleX;
            if (!bar->AddButton(kBarGroup, spec.key, spec.image, font, fontSize, scaleX, spec.scaleY)) {
                return false;
            }
            bar->SetButtonTextOutline(kBarGroup, spec.key, 0xff000000u);
            const char16_t* label = game->GetString(spec.label);
            bar->SetButtonText(kBarGroup, spec.key, label != nullptr ? label : u"", 0.5f, 0.794f, 0xffffffffu);
            bar->SetButtonSound(kBarGroup, spec.key, spec.sound, manager->Sounds());
        }
        ShowButtonBar(!m_tutorialRunning);
    }

    const std::vector<CultivationState>& plots = manager->Player().GetCultivationList();
    const std::int32_t barY =
        manager->ButtonBar() != nullptr ? manager->ButtonBar()->GetY() : std::int32_t(screen.height);
    m_panels.clear();
    for (std::size_t j = 0; j < plots.size(); ++j) {
        std::vector<CultivationResource> stages;
        if (!game->GetCultivationResources(plots[j].cultivation_list_id, stages)) {
            return false;
        }
        auto panel = std::make_unique<cCultivationDlg>();
        if (!panel->Init(app, renderer, plots[j].id, stages, nullptr, plots[j].id == 0 ? kHpBar : kMpBar, font)) {
            return false;
        }
        panel->SetSounds(kHerbSound, kUpgradeSound);
        if (j == 0) {
            panel->SetPosition(std::int32_t(screen.width) - 154, barY - 192);
        } else {
            const cCultivationDlg& left = *m_panels[j - 1];
            panel->SetPosition(left.GetX() - std::int32_t(left.GetWidth()) - 50, barY - 192);
        }
        m_panels.push_back(std::move(panel));
    }

    m_savedDepths = player.GetCharacterDepths();

    RefreshMailBalloon();
    if (player.IsAssistantShown()) {
        const char16_t* greeting = game->GetString(kTextGreeting);
        player.SetAssistantLine(greeting != nullptr ? greeting : u"");
    }
    manager->SwitchBarGroup(kBarGroup);
    // Anywhere but the town: the group shows at once, without the slide. The
    // manager enters the screen left on its history after Init, so the
    // screen being left is the one to ask.
    if (manager->PreviousId() != kStateTown) {
        manager->SwitchBarGroup(kBarGroup);
    }
    m_mode = 0;
    m_claimHeld = false;
    return true;
}

bool cAssistantMenu::RefreshMailBalloon()
{
    cGameStateManager* manager = &Manager();
    cButtonBar* bar = manager->ButtonBar();
    if (bar == nullptr) {
        return false;
    }
    const std::uint32_t unread = manager->Player().GetMailCount();
    std::u16string text;
    if (unread != 0) {
        const std::string digits = std::to_string(unread);
        text.assign(digits.begin(), digits.end());
    }
    m_mailBalloon = text;
    return bar->SetButtonAlarmText(kBarGroup, kKeyMail, text.c_str(), 0xffffffffu);
}

bool cAssistantMenu::OnNotify(std::int32_t code)
{
    return code == kNoticeRefresh ? RefreshMailBalloon() : true;
}

bool cAssistantMenu::AnyPanelWaiting() const
{
    for (const auto& panel : m_panels) {
        if (panel->IsWaiting()) {
            return true;
        }
    }
    return false;
}

bool cAssistantMenu::ClaimHeld() const
{
    if (!m_claimHeld) {
        return false;
    }
    const std::uint32_t sinceHeld = timeGetTime() - m_heldDayStart;
    return sinceHeld < cPlayer::kAttendanceDayMs;
}

bool cAssistantMenu::Update()
{
    if (m_waiting) {
        return false;
    }
    cGameStateManager* manager = &Manager();
    const UIInputEvent* events = manager->FrameEvents();
    const int count = manager->FrameEventCount();
    m_background->ProcessInput(events, count);
    cClientEventManager* clientEvents = manager->ClientEvents();
    const bool held = clientEvents != nullptr && clientEvents->IsHolding();
    // While the reward claim is out its reply must reach it: no panel sends.
    if (!held && !m_reward.IsWaiting()) {
        for (auto& panel : m_panels) {
            if (!panel->Update(events, count)) {
                return false;
            }
        }
    }
    m_dim->ProcessInput(events, count);
    const bool claimed = !m_reward.IsRestored();
    if (!m_reward.Update()) {
        return false;
    }
    if (claimed && m_reward.IsRestored() && m_reward.GetErrorCode() != 0) {
        m_claimHeld = true;
        m_heldDayStart = manager->Player().GetAttendanceClock();
    }
    if (m_mode == 0) {
        return HandleButtons();
    }
    return true;
}

void cAssistantMenu::ShowNotOpen()
{
    Manager().ShowText(kAssistantTextNotOpen);
}

bool cAssistantMenu::HandleButtons()
{
    cGameStateManager* manager = &Manager();
    if (manager->IsBarButtonClicked(kBarGroup, kKeyStoreroom)) {
        if (manager->Factory().IsRegistered(kStatePropertyRoom)) {
            manager->RequestState(kStatePropertyRoom);
        } else {
            ShowNotOpen();
        }
        return true;
    }
    if (manager->IsBarButtonClicked(kBarGroup, kKeyMail)) {
        // The mail box is the main menu bar's.
        cQuickDialog* quick = manager->QuickDialog();
        if (quick == nullptr || !quick->OpenMailBox()) {
            ShowNotOpen();
        }
        return true;
    }
    if (manager->IsBarButtonClicked(kBarGroup, kKeyBag)) {
        // The bag is the main menu bar's.
        cQuickDialog* quick = manager->QuickDialog();
        if (quick == nullptr || !quick->OpenInventory()) {
            ShowNotOpen();
        }
        return true;
    }
    if (manager->IsBarButtonClicked(kBarGroup, kKeyTown)) {
        manager->ReturnToTown(false);
        return true;
    }
    if (manager->Player().GetAttendanceFlag() != 0 && !IsInEvent() && !manager->IsFading() && m_reward.IsRestored() &&
        !AnyPanelWaiting() && !ClaimHeld()) {
        m_reward.Open();
    }
    return true;
}

bool cAssistantMenu::Render()
{
    if (m_background == nullptr) {
        return true;
    }
    if (!m_background->Render()) {
        return false;
    }
    cClientEventManager* clientEvents = Manager().ClientEvents();
    if (clientEvents == nullptr || !clientEvents->IsHolding()) {
        for (auto& panel : m_panels) {
            if (!panel->Render()) {
                return false;
            }
        }
    }
    if (!ClientPlayer().Render() || !m_dim->Render()) {
        return false;
    }
    for (auto& pointer : m_pointers) {
        if (!pointer->Render()) {
            return false;
        }
    }
    return true;
}

void cAssistantMenu::RestoreDepths()
{
    cPlayer& player = ClientPlayer();
    if (m_savedDepths.empty() || m_savedDepths.size() != player.GetCharacterDepths().size()) {
        return;
    }
    for (std::uint32_t n = 0; n < m_savedDepths.size(); ++n) {
        player.SetCharacterDepth(n, m_savedDepths[n]);
    }
}

bool cAssistantMenu::Release()
{
    cGameStateManager* manager = &Manager();
    if (m_background != nullptr) {
        RestoreDepths();
        manager->Player().SetAssistantShown(false);
        manager->Player().HideCharacter(cPlayer::kAssistantPortrait);
    }
    m_savedDepths.clear();
    m_reward.Close();
    for (auto& panel : m_panels) {
        panel->Release();
    }
    m_panels.clear();
    m_background.reset();
    m_dim.reset();
    for (auto& pointer : m_pointers) {
        pointer.reset();
    }
    m_replies.Drop();
    return true;
}

bool cAssistantMenu::StartEvent(std::int32_t kind)
{
    m_eventKind = kind;
    m_inEvent = false;
    cGameStateManager* manager = &Manager();
    cQuickDialog* quick = manager->QuickDialog();
    switch (kind) {
    case kEventPointAtMenu:
        if (quick != nullptr && quick->MenuButton() != nullptr) {
            cImageBox& pointer = *m_pointers[kPointerMenuButton];
            CentreOn(pointer, *quick->MenuButton(), 1003);
            PlaceOnMenuIcon(pointer, *quick->MenuButton());
            quick->SetMode(cQuickDialog::kLockPetMenu);
        }
        m_dim->SetDepth(1001);
        m_dim->SetEnable(true);
        m_dim->SetVisible(true);
        break;
    case kEventFadeOut:
        ShowButtonBar(false);
        manager->BeginFadeOut(kFadeBlack);
        manager->Player().ShowAssistant(false);
        break;
    case kEventFadeIn:
        RestoreDepths();
        // She left with the scene that 8 played behind the black: she is
        // back at home as the picture comes back.
        if (manager->Player().HasAssistant()) {
            manager->Player().ShowAssistant(true);
            manager->Player().PlaceAssistantAtHome(std::int32_t(manager->GetQuickBarHeight()));
        }
        manager->BeginFadeIn(kFadeBlack);
        break;
    case kEventFirstTutorial:
        // A tutorial that does not open leaves its finished flag set: the
        // step then ends event mode at once.
        manager->Player().StartTutorial(3);
        break;
    case kEventLaterTutorial:
        manager->Player().StartTutorial(8);
        break;
    default:
        break;
    }
    // Kinds without a step would never leave event mode.
    m_inEvent = kind == 1 || kind == 2 || kind == 8 || kind == 9 || kind == 20;
    return true;
}

bool cAssistantMenu::HandleEventInput(const UIInputEvent* events, int count)
{
    if (!m_inEvent) {
        return true;
    }
    cGameStateManager* manager = &Manager();
    cButtonBar* bar = manager->ButtonBar();
    if (bar != nullptr && bar->IsEnable() && m_eventKind != kEventFirstTutorial && m_eventKind != kEventLaterTutorial) {
        manager->SetButtonBarInput(false);
    }
    for (auto& pointer : m_pointers) {
        pointer->ProcessInput(events, count);
    }
    switch (m_eventKind) {
    case kEventPointAtMenu: {
        cQuickDialog* quick = manager->QuickDialog();
        if (quick == nullptr) {
            m_inEvent = false;
            return true;
        }
        if (!manager->UpdateQuickDialog()) {
            return false;
        }
        if (quick->IsPanelShown() && m_dim->IsVisible()) {
            Hide(*m_pointers[kPointerMenuButton]);
            if (cAlarmButton* icon = quick->Icon(0)) {
                CentreOn(*m_pointers[kPointerMenuIcon], *icon, 1003);
            }
            Hide(*m_dim);
        }
        if (cAlarmButton* icon = quick->Icon(0); icon != nullptr && icon->GetState() == kControlClicked) {
            quick->SetMode(cQuickDialog::kLockNone);
            Hide(*m_pointers[kPointerMenuIcon]);
            m_inEvent = false;
        }
        break;
    }
    case kEventFadeOut:
        if (manager->FadeDirection() == kFadeOut) {
            break;
        }
        // The scene behind the black plays in front of everything.
        for (std::uint32_t n = 0; n < manager->Player().GetCharacterDepths().size(); ++n) {
            manager->Player().SetCharacterDepth(n, kSceneDepth);
        }
        m_inEvent = false;
        break;
    case kEventFirstTutorial:
    case kEventLaterTutorial:
        if (!manager->UpdateButtonBar(events, count)) {
            return false;
        }
        if (manager->Player().IsTutorialFinished()) {
            m_inEvent = false;
        }
        break;
    case kEventFadeIn:
        if (manager->FadeDirection() == kFadeIn) {
            break;
        }
        ShowButtonBar(true);
        m_inEvent = false;
        break;
    default:
        break;
    }
    return true;
}

void RegisterAssistantMenu(cGameStateFactory& factory)
{
    factory.Register(kStateAssistantMenu, []() -> cGameState* { return new cAssistantMenu; });
}

} // namespace Lumra
