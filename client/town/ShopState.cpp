#include "client/town/ShopState.h"

#include "client/core/GameStateManager.h"
#include "client/core/Player.h"
#include "client/core/ScreenInput.h"
#include "client/core/ScreenKit.h"
#include "client/social/Character.h"
#include "client/social/CharacterPortraits.h"
#include "client/social/TalkManager.h"
#include "framework/Text.h"
#include "ui/ButtonBar.h"
#include "ui/ScreenBox.h"
#include "ui/UIManager.h"

#include <algorithm>

namespace Lumra {
namespace {

constexpr std::int32_t kCaptionFontSize = 18;
// The caption is centred on the plank right of the button's badge.
constexpr std::int32_t kCaptionLeft = 64;
constexpr std::uint32_t kCaptionColour = 0xFFFFFFFFu;
constexpr std::uint32_t kCaptionOutline = 0xFF3B2519u;

} // namespace

cShopState::~cShopState() = default;

void cShopState::IgnorePacket(cStdPacket&, void*) {}

bool cShopState::InitBackground()
{
    if (!m_background.Create(m_renderer, 1, 1)) {
        return false;
    }
    // A picture that does not load leaves the screen dark; the shop still works.
    // The room is the ground the screen writes on.
    m_background.SetPlate(true);
    m_background.AddImageFile(m_room != nullptr ? m_room : kBackgroundImage);
    m_background.SetColor(m_room != nullptr ? kRoomColour : kBackgroundColour);
    Manager().FitBackground(&m_background);
    m_background.SetDepth(0);
    return true;
}

bool cShopState::PlaceKeeper(std::int32_t offsetX, std::int32_t baseY)
{
    cPlayer& player = Manager().Player();
    if (!player.ShowCharacter(m_npcIndex)) {
        return false;
    }
    const std::int32_t height = player.GetCharacterHeight(m_npcIndex);
    const std::int32_t width = player.GetCharacterWidth(m_npcIndex);
    const LogicalSize& screen = LogicalScreenSize();
    const auto strip = std::int32_t(Manager().GetQuickBarHeight());
    // Our keepers' figures are shorter than the place was laid out for: like
    // every portrait they stand no lower than the common line, or only their
    // heads would show.
    return player.PlaceCharacter(m_npcIndex, std::int32_t(screen.width) / 4 - width / 2 + offsetX,
                                 std::min(strip - height + baseY, kKeeperLowestY));
}

void cShopState::SayLine(std::uint32_t textId)
{
    // The portraits keep the bubble empty while the talk bar speaks.
    Manager().Player().SetCharacterLine(m_npcIndex, TextOf(textId));
}

bool cShopState::CreateMenuColumn(const std::vector<ShopMenuButton>& buttons)
{
    const LogicalSize& screen = LogicalScreenSize();
    // Bold captions outlined in ink: white alone washes out on the light wood.
    const std::string bold = Game().GetFontFile(1, 1);
    const std::string font = bold.empty() ? UiFontFile() : bold;
    const auto count = std::int32_t(buttons.size());
    m_menu.clear();
    m_choices.clear();
    for (std::int32_t i = 0; i < count; ++i) {
        auto button = std::make_unique<cButton>();
        if (!button->Create(m_renderer, 1, 1)) {
            return false;
        }
        button->AddImageFile(buttons[std::size_t(i)].image);
        const auto width = std::int32_t(button->GetWidth());
        const auto height = std::int32_t(button->GetHeight());
        button->SetPosition(std::int32_t(screen.width) - width - kMenuMarginX,
                            std::int32_t(screen.height) - (height + kMenuGap) * (count - i));
        // Pictures hold no words: the caption is written by the game.
        const char16_t* caption = Game().GetString(buttons[std::size_t(i)].caption);
        if (caption != nullptr && button->LoadFont(font, kCaptionFontSize)) {
            button->SetTextStyle(kTextOutline);
            button->SetOutlineColor(kCaptionOutline);
            const std::int32_t textWidth = button->MeasureText(caption);
            const std::int32_t x = kCaptionLeft + (width - kCaptionLeft - textWidth) / 2;
            button->DrawTextW(x, (height - button->GetLineHeight()) / 2, caption, kCaptionColour, true, true);
        }
        m_menu.push_back(std::move(button));
        m_choices.push_back({-1, i, buttons[std::size_t(i)].action});
    }
    return true;
}

bool cShopState::CreateBarButtons(const std::vector<ShopBarButton>& buttons)
{
    m_choices.clear();
    std::vector<BarButton> bar;
    for (const ShopBarButton& spec : buttons) {
        bar.push_back(spec.button);
    }
    if (!ShowBarButtons(bar)) {
        return false;
    }
    for (const ShopBarButton& spec : buttons) {
        m_choices.push_back({spec.button.group, spec.button.key, spec.action});
    }
    return true;
}

const cShopState::Choice* cShopState::ClickedChoice() const
{
    for (const Choice& choice : m_choices) {
        const bool clicked = choice.group < 0 ? m_menu[std::size_t(choice.key)]->GetState() == kControlClicked
                                              : Manager().IsBarButtonClicked(choice.group, choice.key);
        if (clicked) {
            return &choice;
        }
    }
    return nullptr;
}

const ShopActivity* cShopState::Activity(std::int32_t mode) const
{
    for (const ShopActivity& activity : m_activities) {
        if (activity.mode == mode) {
            return &activity;
        }
    }
    return nullptr;
}

bool cShopState::EnterMenu()
{
    // The greeting is also the line on every return.
    if (m_menuLine != 0) {
        SayLine(m_menuLine);
    }
    ShowMenuColumn(true);
    if (m_menuGroup >= 0) {
        Manager().SwitchBarGroup(m_menuGroup);
    }
    return true;
}

bool cShopState::ShowFinishedMaking(std::uint32_t kind, std::int32_t key)
{
    cGameStateManager& manager = Manager();
    std::uint32_t finished = 0;
    std::int32_t items = 0;
    if (!manager.Player().GetCompletedMakingCount(kind, finished, items)) {
        finished = 0;
    }
    cButtonBar* bar = manager.ButtonBar();
    const std::u16string alarm = finished > 0 ? ToU16(finished) : std::u16string();
    return bar != nullptr && bar->SetButtonAlarmText(m_menuGroup, key, alarm.c_str(), 0xFFFFFFFFu);
}

bool cShopState::Choose(const ShopAction& action)
{
    cGameStateManager& manager = Manager();
    switch (action.kind) {
    case ShopAction::kEnter:
        // A dialog that cannot open leaves the menu up.
        SetMode(action.target);
        return true;
    case ShopAction::kVisit:
        manager.RequestState(action.target);
        return true;
    case ShopAction::kLeave:
        return manager.PopState(action.target != 0);
    case ShopAction::kNone:
        break;
    }
    return true;
}

bool cShopState::SetMode(std::int32_t mode)
{
    if (mode == kModeMenu) {
        if (!EnterMenu()) {
            return false;
        }
    } else {
        const ShopActivity* activity = Activity(mode);
        // A mode without an activity is only stored: it takes no clicks.
        if (activity == nullptr) {
            m_mode = mode;
            return true;
        }
        if (activity->line != 0) {
            SayLine(activity->line);
        }
        ShowMenuColumn(false);
        if (activity->mainBar) {
            ShowMainBar(true);
        }
        if (!activity->dialog->Open()) {
            InstallReceiver(m_receiver);
            ShowMenuColumn(true);
            return false;
        }
    }
    const ShopActivity* open = Activity(mode);
    const bool centred = mode != kModeMenu && open != nullptr && open->keeperCentred;
    if (centred != m_keeperCentred) {
        m_keeperCentred = centred;
        const std::int32_t shift = std::int32_t(LogicalScreenSize().width) / 4;
        // Her bubble goes with her, its tail still pointing at her.
        const auto* portraits = dynamic_cast<const cCharacterPortraits*>(Manager().Player().PortraitHost());
        if (cCharacter* keeper = portraits != nullptr ? portraits->Portrait(m_npcIndex) : nullptr) {
            keeper->SetBubbleAnchorX(keeper->GetBubbleAnchorX() + (centred ? shift : -shift));
        }
        PlaceKeeper(m_keeperOffsetX + (centred ? shift : 0), m_keeperBaseY);
    }
    m_mode = mode;
    return true;
}

bool cShopState::Update()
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
        return false;
    }
    if (m_mode == kModeMenu) {
        const Choice* choice = ClickedChoice();
        return choice == nullptr || Choose(choice->action);
    }
    const ShopActivity* activity = Activity(m_mode);
    if (activity == nullptr) {
        return true;
    }
    if (!activity->dialog->Update()) {
        return false;
    }
    if (activity->dialog->Closed()) {
        activity->dialog->Close();
        // Late replies meant for the dialog are the shop's again.
        if (!activity->sendsNothing) {
            InstallReceiver(m_receiver);
        }
        // A failed menu keeps the mode with the dialog closed: the next frame tries again.
        SetMode(kModeMenu);
    }
    return true;
}

bool cShopState::Render()
{
    if (!m_background.Render()) {
        return false;
    }
    const ShopActivity* open = Activity(m_mode);
    if ((open == nullptr || !open->drawsPortraits) && !Manager().Player().Render()) {
        return false;
    }
    if (IsTalkShowing()) {
        return true;
    }
    if (!RenderMenuColumn()) {
        return false;
    }
    // Each dialog draws only while it is open.
    for (const ShopActivity& activity : m_activities) {
        if (!activity.dialog->Render()) {
            return false;
        }
    }
    return true;
}

bool cShopState::Release()
{
    bool ok = ReleaseShop();
    for (auto& button : m_menu) {
        ok = button->Release() && ok;
    }
    for (const ShopActivity& activity : m_activities) {
        ok = activity.dialog->Release() && ok;
    }
    return ok;
}

void cShopState::ShowMenuColumn(bool show)
{
    for (auto& button : m_menu) {
        button->SetEnable(show);
        button->SetVisible(show);
    }
    // With the column up the main bar holds nothing of this screen; the
    // activities that use it show it again.
    if (show && !m_menu.empty()) {
        ShowMainBar(false);
    }
}

void cShopState::ShowMainBar(bool show)
{
    ShowButtonBar(show);
}

bool cShopState::FeedMenuInput()
{
    const UIInputEvent* events = Manager().FrameEvents();
    const int count = Manager().FrameEventCount();
    if (!m_background.ProcessInput(events, count)) {
        return false;
    }
    for (auto& button : m_menu) {
        if (!button->ProcessInput(events, count)) {
            return false;
        }
    }
    return true;
}

std::int32_t cShopState::ClickedMenuButton() const
{
    for (std::size_t i = 0; i < m_menu.size(); ++i) {
        if (m_menu[i]->GetState() == kControlClicked) {
            return std::int32_t(i);
        }
    }
    return -1;
}

bool cShopState::RenderMenuColumn()
{
    for (auto& button : m_menu) {
        if (!button->Render()) {
            return false;
        }
    }
    return true;
}

bool cShopState::OpenShop(cClientHost* app, cRenderer* renderer, void (*handler)(cStdPacket&, void*))
{
    if (!Attach(app, renderer)) {
        return false;
    }
    m_receiver = handler;
    InstallReceiver(handler);
    InitBackground();
    PlaceKeeper(m_keeperOffsetX, m_keeperBaseY);
    return true;
}

bool cShopState::StartEvent(std::int32_t kind)
{
    if (m_tutorial == 0) {
        return cGameState::StartEvent(kind);
    }
    return StartTutorialEvent(kind, std::uint32_t(m_tutorial));
}

bool cShopState::HandleEventInput(const UIInputEvent* events, int count)
{
    return HandleTutorialEventInput(events, count);
}

bool cShopState::StartTutorialEvent(std::int32_t kind, std::uint32_t tutorial)
{
    m_eventKind = kind;
    // Only the tutorial has a step that ends event mode: any other kind, or a
    // tutorial that did not open, would hold the screen for good. Shown and
    // active when it starts.
    m_inEvent = kind == 1 && Manager().Player().StartTutorial(tutorial);
    return true;
}

bool cShopState::HandleTutorialEventInput(const UIInputEvent* events, int count)
{
    if (!m_inEvent) {
        return true;
    }
    cGameStateManager& manager = Manager();
    if (m_eventKind == 1) {
        if (cButtonBar* bar = manager.ButtonBar(); bar != nullptr && !bar->ProcessInput(events, count)) {
            return false;
        }
    }
    if (m_eventKind != 1 || manager.Player().IsTutorialFinished()) {
        m_inEvent = false;
    }
    return true;
}

bool cShopState::ReleaseShop()
{
    if (!m_background.Release()) {
        return false;
    }
    Manager().Player().DeleteCharacter(m_npcIndex);
    return true;
}

void cShopState::InstallReceiver(void (*handler)(cStdPacket&, void*))
{
    Manager().SetReceiver(handler, this);
}

void cKeeperComment::Say(std::u16string_view text)
{
    Manager().Player().SetCharacterLine(m_npcIndex, std::u16string(text));
}

bool cKeeperComment::IsTalkBarShown() const
{
    return Manager().Player().IsCharacterTalkShown(m_npcIndex);
}

} // namespace Lumra
