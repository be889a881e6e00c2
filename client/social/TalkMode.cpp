/*
 * Runs a small mode machine that fetches an NPC's events, lists them as buttons and starts the
 * clicked one. Init builds the controls hidden, and Open takes over the replies and sends the list
 * request. OnPacket hands the answer to OnEventList, which fills m_events and clears m_waiting;
 * until then Update just returns false. Later Update calls go from waiting to the list, from a
 * click to the start request, and from there to a new list request. m_selected ties a button to
 * its event, since both vectors share one order.
 */
#include "client/core/ModeSwitch.h"
#include "client/social/TalkMode.h"

#include "client/core/ScreenKit.h"
#include "client/core/SendRequest.h"
#include "client/core/ScreenInput.h"
#include "client/social/SocialLook.h"
#include "client/core/ReadReply.h"
#include "client/core/ClientEvent.h"
#include "client/core/ClientEventManager.h"
#include "client/core/GameStateManager.h"
#include "client/core/QuickDialog.h"
#include "framework/SingleTone.h"
#include "framework/StdPacket.h"
#include "framework/VirtualNetwork.h"
#include "gamedata/GameManager.h"
#include "gamedata/messages/EventMessages.h"
#include "ui/ButtonBar.h"
#include "ui/ScreenBox.h"

#include <algorithm>

namespace Lumra {
namespace {

constexpr std::uint32_t kTextServerFailure = 11;
constexpr std::uint32_t kErrorServerFailure = 13;
constexpr std::int32_t kButtonFontSize = 15;
constexpr std::int32_t kNameX = 90;
constexpr std::int32_t kListInset = 8;

} // namespace

cTalkMode::cTalkMode() = default;

cTalkMode::~cTalkMode()
{
    ClearEventButtons();
}

bool cTalkMode::Init(cClientHost* app, cRenderer* renderer, const std::string& fontFile, std::uint32_t npcId)
{
    if (!Attach(app, renderer)) {
        return false;
    }
    m_barGroup = kBarGroup;
    m_npcId = npcId;
    m_font = fontFile;

    cGameStateManager* manager = &Manager();
    cButtonBar* bar = manager != nullptr ? manager->ButtonBar() : nullptr;
    // Without a button bar the panel is still built, with no back button and a bar height of 0.
    if (bar != nullptr) {
        const std::string uiFont = UiFontFile();
        if (!bar->AddButton(m_barGroup, kBackKey, SocialLook::kBarBackButton, uiFont,
                            std::int32_t(manager->GetUiFontSize()), 64, 64)) {
            return false;
        }
        bar->SetButtonTextOutline(m_barGroup, kBackKey, 0xFF000000u);
        const char16_t* back = Game().GetString(SocialLook::kTextBack);
        bar->SetButtonText(m_barGroup, kBackKey, back != nullptr ? back : u"", 0.5f, 0.794f, 0xFFFFFFFFu);
        bar->SetButtonSound(m_barGroup, kBackKey, UiLook::kBackSound, manager->Sounds());
    }

    if (!m_background.Create(renderer, 1, 1)) {
        return false;
    }
    // A missing picture leaves a 1 x 1 panel: the list still works.
    m_background.AddImageFile(kPanelImage);
    const LogicalSize& screen = LogicalScreenSize();
    const std::int32_t barHeight = bar != nullptr ? std::int32_t(bar->GetHeight()) : 0;
    const auto width = std::int32_t(m_background.GetWidth());
    const auto height = std::int32_t(m_background.GetHeight());
    // Anchors the panel to the lower right, 8 units from the edge and 32 above the bar. On a 1024
    // x 768 screen with a bar of 64, a 300 x 400 panel lands at x = 1024 - 300 - 8 = 716 and y =
    // 768 - 64 - 400 - 32 = 272.
    m_background.SetPosition(std::int32_t(screen.width) - width - 8,
                             std::int32_t(screen.height) - barHeight - height - 32);
    m_background.SetEnable(false);
    m_background.SetVisible(false);

    // The floor of 1 matters for the 1 x 1 panel: 1 - 2 = -1 would turn into a huge unsigned size.
    if (!m_list.Create(renderer, std::uint32_t(std::max(width - 2, 1)), std::uint32_t(std::max(height - 2, 1)))) {
        return false;
    }
    m_list.SetPosition(m_background.GetX() + 2, m_background.GetY() + 1);
    m_list.SetSpacing(1);
    // The buttons lie on the sheet, inside the panel's frame.
    m_list.SetItemOrigin(kListInset, kListInset);
    m_list.SetHorizontal(false);
    m_list.SetEnable(false);
    m_list.SetVisible(false);
    return SetMode(kModeIdle);
}

bool cTalkMode::Open(std::uint32_t npcId)
{
    m_npcId = npcId;
    m_closed = false;
    m_shown = m_active = true;
    m_replies.Take();
    return SetMode(kModeWaitList);
}

bool cTalkMode::Open()
{
    // Mode 1 is entered even when the list request did not go out.
    Open(m_npcId);
    return true;
}

void cTalkMode::Close()
{
    m_background.SetVisible(false);
    m_shown = m_active = false;
}

bool cTalkMode::SetMode(std::int32_t mode)
{
    static constexpr ModeEntry<cTalkMode> kModes[] = {{kModeIdle, nullptr},
                                                      {kModeWaitList, &cTalkMode::RequestEventList},
                                                      {kModeList, &cTalkMode::ShowEventList},
                                                      {kModeStarted, &cTalkMode::RequestEventStart}};
    return SwitchMode(*this, kModes, mode, m_mode);
}

bool cTalkMode::RequestEventList()
{
    if (!SendRequest(Msg::GetEventListReq{m_npcId})) {
        return false;
    }
    // Raised only after the request went out; otherwise Update would wait for a reply that never
    // comes.
    m_waiting = true;
    return true;
}

void cTalkMode::OnPacket(cStdPacket& packet, void* dialog)
{
    // The receiver is a static function, so the dialog comes back as the untyped pointer given to
    // m_replies. Packets with another id are ignored.
    if (dialog != nullptr && packet.GetId() == Msg::GetEventListAns::kId) {
        static_cast<cTalkMode*>(dialog)->OnEventList(packet);
    }
}

void cTalkMode::OnEventList(cStdPacket& packet)
{
    // A reply that does not say success still ends the wait: the dialog must not wait forever.
    if (const std::uint32_t code = ReadReplyCode(packet); code != 0) {
        m_errorCode = code;
        m_waiting = false;
        return;
    }
    Msg::GetEventListAns answer;
    // A body that ends early lists nothing.
    m_events = answer.Read(packet) ? std::move(answer.entries) : std::vector<TalkEventEntry>{};
    if (cClientEventManager* events = Manager().ClientEvents()) {
        for (const TalkEventEntry& entry : m_events) {
            // IconOf looks the events up by the id registered here; without a client event manager
            // every entry gets the talk icon.
            events->AddEvent(entry.event_id, entry.event_pc, entry.condition_pc);
            // A listed event waits until the player starts it.
            if (cClientEvent* event = events->FindEvent(entry.event_id)) {
                event->SetRunning(false);
            }
        }
    }
    m_errorCode = 0;
    m_waiting = false;
}

bool cTalkMode::Update(const UIInputEvent* events, int count)
{
    // Tested ahead of m_active, so a panel closed in the middle of a request still returns false
    // until the reply arrives.
    if (m_waiting) {
        return false;
    }
    if (!m_active) {
        return true;
    }
    if (!FeedInput(FrameInput{events, count}, m_background, m_list)) {
        return false;
    }
    return UpdateMode();
}

bool cTalkMode::UpdateMode()
{
    switch (m_mode) {
    case kModeWaitList:
        return WaitEventList();
    case kModeList:
        return HandleListInput();
    case kModeStarted:
        // The list is asked for again once an event was started.
        return SetMode(kModeWaitList);
    default:
        return true;
    }
}

bool cTalkMode::WaitEventList()
{
    if (m_errorCode == 0) {
        // The result is ignored on purpose of retrying: if the list cannot be built, the mode
        // stays at 1 and the next Update tries again.
        SetMode(kModeList);
        return true;
    }
    if (m_errorCode == kErrorServerFailure) {
        Manager().ShowText(std::int32_t(kTextServerFailure));
        m_events.clear();
        m_errorCode = 0;
        // Set directly, as the idle mode has no step to run; UpdateMode then does nothing until
        // the panel is opened again.
        m_mode = kModeIdle;
    }
    return true;
}

bool cTalkMode::HandleListInput()
{
    cGameStateManager* manager = &Manager();
    // Back is tested first, so if an event button was clicked in the same frame, no event starts.
    if (manager->IsBarButtonClicked(m_barGroup, kBackKey)) {
        ShowPanel(false);
        m_closed = true;
        return true;
    }
    for (std::size_t i = 0; i < m_buttons.size(); ++i) {
        if (m_buttons[i]->GetState() == kControlClicked) {
            m_selected = std::uint32_t(i);
            SetMode(kModeStarted);
            return true;
        }
    }
    return true;
}

void cTalkMode::ShowPanel(bool show)
{
    m_list.SetEnable(show);
    m_list.SetVisible(show);
    m_background.SetEnable(show);
    m_background.SetVisible(show);
}

void cTalkMode::ClearEventButtons()
{
    // The list holds plain pointers to buttons that m_buttons owns, so it must let go of them
    // before the vector destroys them. The icon and name vectors are indexed like the buttons and
    // are emptied with them.
    m_list.ClearItems();
    for (auto& button : m_buttons) {
        button->Release();
    }
    m_buttons.clear();
    m_icons.clear();
    m_names.clear();
}

const char16_t* cTalkMode::IconOf(const TalkEventEntry& entry) const
{
    const cClientEventManager* events = Manager().ClientEvents();
    const cClientEvent* event = events != nullptr ? events->FindEvent(entry.event_id) : nullptr;
    // An event without a condition row, or one not registered, counts as plain talk. With a row,
    // the condition decides: met gives the finish icon, unmet the request icon.
    if (event == nullptr || !event->HasConditionRow()) {
        return kTalkIcon;
    }
    return events->IsConditionMet(entry.event_id) ? kFinishIcon : kRequestIcon;
}

std::u16string cTalkMode::NameOf(const TalkEventEntry& entry) const
{
    // The scripts name their events by text number.
    const std::u16string& cell = entry.name;
    // Only a cell of 1 to 9 digits is read as a text number; 999999999 still fits 32 bits, while
    // ten digits could overflow. "120" builds up as 1, 12, 120 and is looked up as text 120. Other
    // cells, and numbers without a text, are shown as they stand.
    if (cell.empty() || cell.size() > 9 ||
        !std::all_of(cell.begin(), cell.end(), [](char16_t c) { return c >= u'0' && c <= u'9'; })) {
        return cell;
    }
    std::uint32_t id = 0;
    for (char16_t c : cell) {
        id = id * 10 + std::uint32_t(c - u'0');
    }
    const char16_t* text = Game().GetString(id);
    return text != nullptr ? std::u16string(text) : cell;
}

bool cTalkMode::ShowEventList()
{
    // Also drops the buttons an earlier attempt left behind when it failed halfway.
    ClearEventButtons();
    cGameStateManager* manager = &Manager();
    if (cQuickDialog* quick = manager->QuickDialog()) {
        if (!quick->RefreshAlarms(true)) {
            return false;
        }
    }
    for (const TalkEventEntry& entry : m_events) {
        auto button = std::make_unique<EventButton>();
        if (!button->Create(m_renderer, 1, 1) || !button->AddImageFile(kButtonImage)) {
            return false;
        }
        const std::u16string name = NameOf(entry);
        // A font that does not load leaves the button without its caption but still clickable;
        // m_names records the name either way.
        if (button->LoadFont(m_font, kButtonFontSize)) {
            const std::int32_t y = std::int32_t((button->GetHeight() - std::uint32_t(button->GetLineHeight())) / 2);
            button->DrawTextW(kNameX, y, name, kNameColour, true, true);
        }
        const char16_t* icon = IconOf(entry);
        button->Icon().AddImageFile(icon);
        button->SetIconOffset(1, 1);
        button->SetEnable(true);
        button->SetVisible(true);
        // Moving the unique_ptr into m_buttons afterwards does not move the button itself, so the
        // pointer given to the list stays valid.
        m_list.AddItem(button.get());
        m_buttons.push_back(std::move(button));
        m_icons.push_back(icon);
        m_names.push_back(name);
    }
    m_list.UpdateLayout();
    ShowPanel(true);
    // The back button lives on the main bar: it must take clicks.
    manager->SetButtonBarInput(true);
    manager->SetButtonBarVisible(true);
    if (cButtonBar* bar = manager->ButtonBar()) {
        bar->SwitchGroup(m_barGroup);
    }
    return true;
}

bool cTalkMode::RequestEventStart()
{
    for (auto& button : m_buttons) {
        button->SetEnable(false);
        button->SetVisible(false);
    }
    if (m_selected >= m_events.size()) {
        return false;
    }
    if (!SendRequest(Msg::EventStartReq{m_events[m_selected].event_id})) {
        return false;
    }
    if (cClientEventManager* events = Manager().ClientEvents()) {
        // Reached only once the start request went out, so a failed send leaves the client events
        // as they were.
        events->SetRunning(true);
    }
    return true;
}

bool cTalkMode::Render()
{
    if (!m_shown) {
        return true;
    }
    return m_background.Render() && m_list.Render();
}

bool cTalkMode::Release()
{
    ClearEventButtons();
    // Kept in a variable so that the background is released even when the list fails; the result
    // still reports either failure.
    const bool list = m_list.Release();
    return m_background.Release() && list;
}

} // namespace Lumra
