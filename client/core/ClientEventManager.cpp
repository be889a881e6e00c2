/*
 * Runs the client's side of the server's events. HandlePacket reads a push, finds the event by id,
 * changes it or the host, and in most cases answers with a request whose first byte tells success.
 * Talk lines, popups and screen steps may have to wait, so they are queued and Update starts them
 * when the screen is free. Queues hold event ids rather than pointers, so an entry whose event has
 * gone finds nothing on lookup. m_hold is shared by the handlers: pushes raise it, and ReleaseHold
 * works it out again from the talks still open.
 */
#include "client/core/ClientEventManager.h"

#include "client/core/ClientEvent.h"
#include "client/core/ClientEventView.h"
#include "client/core/ReadReply.h"
#include "framework/GameClock.h"
#include "framework/LoadFailure.h"
#include "framework/VirtualNetwork.h"
#include "gamedata/BattleRecords.h"
#include "gamedata/GameManager.h"
#include "gamedata/messages/EventMessages.h"
#include "gamedata/messages/EventRunnerMessages.h"

namespace Lumra {

namespace {

// Error codes of the event pushes the player is told about.
constexpr std::uint32_t kErrorInventoryFull = 7;
constexpr std::uint32_t kErrorFailed = 13;
// Texts of the message boxes and the popup heading.
constexpr std::uint32_t kTextInventoryFull = 4;
constexpr std::uint32_t kTextEventFailed = 11;
constexpr std::uint32_t kTextQuestComplete = 18;
// Monsters that count for a defeat condition.
constexpr std::uint32_t kCountedMonsterFlag = 0x10;
// The failure form {0, code}: shorter than any success body of 65 and 67.
constexpr std::size_t kFailureBodySize = 5;

} // namespace

// The opening is read as every other reply's: only the byte 1 is success.
template <typename M> cClientEventManager::PushRead cClientEventManager::ReadPush(cStdPacket& packet, M& push)
{
    const std::uint32_t code = ReadReplyCode(packet);
    // Tested before the code is used, so a packet cut off in its opening counts as short and not
    // as a failure the server reported.
    if (packet.IsUnderflowed()) {
        return PushRead::kShort;
    }
    if (code != 0) {
        OnFailure(packet.GetId(), code);
        return PushRead::kFailed;
    }
    return push.Read(packet) ? PushRead::kRead : PushRead::kShort;
}

template <typename M> cClientEventManager::PushRead cClientEventManager::ReadBarePush(cStdPacket& packet, M& push)
{
    // These bodies have no success byte in front, so the length tells the two forms apart: a
    // failure is one byte and a four-byte code, 5 in all. A body of that size that still reads as
    // success fits neither form and counts as short.
    if (packet.Remaining() == kFailureBodySize) {
        const std::uint32_t code = ReadReplyCode(packet);
        if (packet.IsUnderflowed() || code == 0) {
            return PushRead::kShort;
        }
        OnFailure(packet.GetId(), code);
        return PushRead::kFailed;
    }
    return push.Read(packet) ? PushRead::kRead : PushRead::kShort;
}

cClientEventManager::cClientEventManager(cClientEventView& view, cClientEventHost& host, cClientSocket& socket,
                                         cGameManager& game)
    : m_view(view), m_host(host), m_socket(socket), m_game(game)
{
}

cClientEventManager::~cClientEventManager()
{
    Clear();
}

// Empties the queues together with the events, so no talk, popup or screen step of an earlier list
// starts in a later one. With m_running down, Update does nothing.
void cClientEventManager::Clear()
{
    m_events.clear();
    m_talkQueue.clear();
    m_popups.clear();
    m_stepQueue.clear();
    m_hold = false;
    m_requestHold = false;
    m_running = false;
    m_lastError = 0;
}

bool cClientEventManager::Send(const cStdPacket& packet)
{
    return m_socket.Send(packet);
}

void cClientEventManager::RefreshAlarms()
{
    m_host.RefreshAlarms();
}

std::u16string cClientEventManager::PopupText(const std::u16string& cell) const
{
    // The scripts name their popup lines by text number, as they do talk lines.
    constexpr std::size_t kMaxDigits = 9;
    // Nine digits reach at most 999999999, which fits 32 bits; ten could overflow the number built
    // below. An empty cell must leave here too, or it would be looked up as text 0.
    if (cell.empty() || cell.size() > kMaxDigits) {
        return cell;
    }
    std::uint32_t id = 0;
    for (char16_t c : cell) {
        if (c < u'0' || c > u'9') {
            return cell;
        }
        // "204" grows as 2, 20, 204. One character that is no digit has already sent the cell back
        // as plain text.
        id = id * 10 + static_cast<std::uint32_t>(c - u'0');
    }
    const char16_t* text = m_game.GetString(id);
    // A number without a string shows the digits themselves, not an empty box.
    return text != nullptr ? std::u16string(text) : cell;
}

void cClientEventManager::ShowText(std::uint32_t textId)
{
    const char16_t* text = m_game.GetString(textId);
    m_view.ShowMessageBox(text ? text : u"", 1);
}

bool cClientEventManager::Update()
{
    if (!m_running) {
        return true;
    }
    // The order matters. Popups and a waiting screen step go before the events run, and queued
    // talk goes last, so a talk that ends in this pass can hand the bar to the next one in the
    // same pass. A false from any event ends the pass before that.
    if (!ShowQueuedPopups()) {
        return false;
    }
    StartQueuedStep();
    // An event may be removed by what another shows; walk by index.
    for (std::size_t i = 0; i < m_events.size(); ++i) {
        if (!m_events[i]->Update()) {
            return false;
        }
    }
    return StartQueuedTalk();
}

bool cClientEventManager::IsAnyEventTalking() const
{
    for (const auto& event : m_events) {
        if (event->IsTalking()) {
            return true;
        }
    }
    return false;
}

void cClientEventManager::ReleaseHold()
{
    // Worked out again instead of simply cleared: another event's open talk, or one still queued,
    // keeps the hold up.
    m_hold = IsAnyEventTalking() || !m_talkQueue.empty();
}

bool cClientEventManager::StartTalk(cClientEvent& event, std::uint32_t firstRow, std::uint32_t lastRow)
{
    // TalkRow reads the current and the end row, so both are set first. When the first row is no
    // talk row the old row comes back, and the event is not marked as talking, which would block
    // the queue for all others.
    const std::uint32_t previous = event.GetEventPC();
    event.SetCurrentRow(firstRow);
    event.SetEndRow(lastRow);
    if (!event.TalkRow()) {
        event.SetCurrentRow(previous);
        return false;
    }
    event.SetTalking(true);
    return true;
}

bool cClientEventManager::StartQueuedTalk()
{
    // Goes on until one talk has taken the bar or the queue is empty. Entries whose event has
    // gone, or whose first row is no talk row, are dropped on the way.
    while (!m_talkQueue.empty() && !IsAnyEventTalking()) {
        // A copy, because the erase on the next line destroys the queue's own entry.
        const QueuedTalk next = m_talkQueue.front();
        m_talkQueue.erase(m_talkQueue.begin());
        cClientEvent* event = FindEvent(next.event_id);
        if (event != nullptr) {
            m_hold = true;
            StartTalk(*event, next.first_row, next.last_row);
        }
    }
    return true;
}

cClientEvent* cClientEventManager::FindEvent(std::uint32_t eventId) const
{
    const std::int32_t index = FindEventIndex(eventId);
    return index < 0 ? nullptr : m_events[static_cast<std::size_t>(index)].get();
}

std::int32_t cClientEventManager::FindEventIndex(std::uint32_t eventId) const
{
    for (std::size_t i = 0; i < m_events.size(); ++i) {
        if (m_events[i]->GetEventID() == eventId) {
            return static_cast<std::int32_t>(i);
        }
    }
    return -1;
}

bool cClientEventManager::AddEvent(std::uint32_t eventId, std::uint32_t eventRow, std::uint32_t conditionRow)
{
    // An event already listed counts as success and keeps its rows and progress; the rows passed
    // in are not applied to it.
    if (FindEvent(eventId) != nullptr) {
        return true;
    }
    auto event = std::make_unique<cClientEvent>(*this);
    if (!event->Load(eventId)) {
        // A script that does not load is not listed: nothing could show it.
        return false;
    }
    // Taken before the move, which leaves the owning pointer empty. The event itself does not
    // move, so this stays good when the list grows.
    cClientEvent* added = event.get();
    m_events.push_back(std::move(event));
    // The event is in the list before its rows are set, because SetConditionPC refreshes the
    // alarms and they can then find it.
    added->SetEventPC(eventRow);
    added->SetConditionPC(conditionRow);
    return true;
}

bool cClientEventManager::AddEvents(const std::vector<EventEntry>& entries, std::vector<LoadFailure>* leftOut)
{
    bool all = true;
    for (const EventEntry& entry : entries) {
        // One damaged script leaves out its own event, not the character's others.
        ClearLoadFailure();
        cClientEvent* event =
            AddEvent(entry.event_id, entry.event_row, entry.condition_row) ? FindEvent(entry.event_id) : nullptr;
        if (event == nullptr) {
            all = false;
            if (leftOut != nullptr && !LastLoadFailure().path.empty()) {
                leftOut->push_back(LastLoadFailure());
            }
            continue;
        }
        // Count and start come after AddEvent, whose SetConditionPC puts the count to 0 and the
        // start to now. An event that was listed before takes the saved values as well.
        event->SetConditionCount(entry.condition_count);
        RefreshAlarms();
        event->SetConditionStart(entry.condition_start);
        RefreshAlarms();
    }
    return all;
}

void cClientEventManager::UpdateAdventureInfo(std::uint16_t idA, std::uint16_t idB)
{
    for (const auto& event : m_events) {
        const std::uint32_t row = event->GetConditionPC();
        const cCSVLoader& table = event->Table();
        // Both ids must match after the cells are cut to 16 bits, the width of the ids passed in.
        if (event->IsConditionRow(row) && table.GetNumber(row, 2) == cEvent::kConditionStages &&
            static_cast<std::uint16_t>(table.GetNumberU(row, 3)) == idA &&
            static_cast<std::uint16_t>(table.GetNumberU(row, 4)) == idB) {
            // Set to 1 and not added to, so clearing the same stage again changes nothing.
            event->SetConditionCount(1);
        }
    }
}

bool cClientEventManager::UpdateBattleInfo(const std::vector<BattleMonsterEntry>& entries)
{
    for (const auto& event : m_events) {
        const std::uint32_t row = event->GetConditionPC();
        const cCSVLoader& table = event->Table();
        if (!event->IsConditionRow(row) || table.GetNumber(row, 2) != cEvent::kConditionMonsters) {
            continue;
        }
        const auto wanted = static_cast<std::uint16_t>(table.GetNumberU(row, 3));
        std::int32_t count = 0;
        for (const BattleMonsterEntry& entry : entries) {
            // Only the one bit matters: flags 0x11 count, flags 0x01 do not.
            if ((entry.flags & kCountedMonsterFlag) == 0) {
                continue;
            }
            std::uint32_t referencePet = 0;
            std::uint16_t petType = 0;
            if (!m_game.GetMonsterReferPetID(entry.id, referencePet) ||
                !m_game.GetReferencePetType(referencePet, petType)) {
                // A monster the game data does not know ends the whole update; events earlier in
                // the list keep what they have already gained.
                return false;
            }
            if (petType == wanted) {
                ++count;
            }
        }
        if (count != 0) {
            // Adds to earlier battles: a count of 3 and two matching monsters in this one give 5.
            // With no match neither count nor alarms are touched.
            event->SetConditionCount(event->GetConditionCount() + count);
            RefreshAlarms();
        }
    }
    return true;
}

bool cClientEventManager::GetEventRewards(std::uint32_t eventId, std::vector<ItemPair>& out) const
{
    // Emptied first, so an unknown event does not leave an earlier caller's items in the list.
    out.clear();
    const cClientEvent* event = FindEvent(eventId);
    return event != nullptr && event->GetRewardItemList(out);
}

bool cClientEventManager::GetConditionKind(std::uint32_t eventId, std::int32_t& out) const
{
    const cClientEvent* event = FindEvent(eventId);
    // A listed event without a condition row also gives 0; the return value tells that apart from
    // an unknown event.
    out = event != nullptr ? event->GetConditionKind() : 0;
    return event != nullptr;
}

bool cClientEventManager::GetCurrentRowTexts(std::uint32_t eventId, std::vector<std::u16string>& out) const
{
    out.clear();
    const cClientEvent* event = FindEvent(eventId);
    return event != nullptr && event->GetRowStrings(out);
}

std::int32_t cClientEventManager::GetConditionCount(std::uint32_t eventId) const
{
    const cClientEvent* event = FindEvent(eventId);
    // Gives 0 for an unknown event too, the same as for one without progress.
    return event != nullptr ? event->GetConditionCount() : 0;
}

bool cClientEventManager::IsConditionMet(std::uint32_t eventId) const
{
    const cClientEvent* event = FindEvent(eventId);
    return event != nullptr && event->IsConditionMet();
}

void cClientEventManager::OnRequestRefused()
{
    // Drops the hold only while it belongs to the request itself. Once an event packet has arrived
    // HandlePacket clears m_requestHold, so a late refusal cannot lift a hold the event put up.
    if (m_requestHold) {
        m_hold = false;
        m_requestHold = false;
    }
}

bool cClientEventManager::HandlePacket(cStdPacket& packet)
{
    // The event answered: from here its own packets hold and release.
    m_requestHold = false;
    switch (packet.GetId()) {
    case kPacketEventSetEvent:
        return OnSetEvent(packet);
    case kPacketEventTalk:
        return OnTalk(packet);
    case kPacketEventBreak:
        return OnBreak(packet, false);
    case kPacketEventJumpAndBreak:
        return OnBreak(packet, true);
    case kPacketEventCompleat:
        return OnCompleat(packet);
    case kPacketEventOpen:
        return OnEventOpen(packet);
    case kPacketEventReward:
        return OnReward(packet);
    case kPacketEventTextPopup:
        return OnTextPopup(packet);
    case kPacketEventYesNoPopup:
        return OnYesNoPopup(packet);
    case kPacketEventAdventureModeOpen:
        return OnAdventureModeOpen(packet);
    case kPacketEventCharExp:
        return OnCharExp(packet);
    case kPacketEventMoney:
        return OnMoney(packet);
    case kPacketEventCheckAction:
        return OnCheckAction(packet);
    case kPacketEventCondition:
        return OnCondition(packet);
    case kPacketEventValueParams:
        return OnValueParams(packet);
    default:
        // Says that the id is no event packet. Handlers also return false, for a body that is too
        // short or an answer that could not be sent.
        return false;
    }
}

void cClientEventManager::OnFailure(std::uint16_t id, std::uint32_t code)
{
    // Kept for every code, though only two cases below show the player a box.
    m_lastError = code;
    if (code == kErrorFailed) {
        // The storage notice before this reply has said why (a full disk, a
        // save that cannot be written): "failed" after it would say less.
        if (!m_host.TakeExplainedFailure()) {
            ShowText(kTextEventFailed);
        }
    } else if (id == kPacketEventReward && code == kErrorInventoryFull) {
        ShowText(kTextInventoryFull);
        // Lifts the hold outright, without looking at open or queued talks as ReleaseHold does.
        m_hold = false;
    }
}

bool cClientEventManager::OnSetEvent(cStdPacket& packet)
{
    Msg::EventSetEvent push;
    // There are three kinds of answer: an empty body when the push failed or its kind is not
    // handled, {0, id, 13} when the script cannot be added, and {1, id} on success.
    switch (ReadPush(packet, push)) {
    case PushRead::kShort:
        return false;
    case PushRead::kFailed:
        return Send(cStdPacket(Msg::EventSetEventReq::kId));
    case PushRead::kRead:
        break;
    }
    if (push.kind != cEvent::kEventCompulsory && push.kind != cEvent::kEventTownState) {
        return Send(cStdPacket(Msg::EventSetEventReq::kId));
    }
    // Starts at row 1 because row 0 is the header with the event's name and texts.
    if (!AddEvent(push.event_id, 1, 1)) {
        m_lastError = kErrorFailed;
        cStdPacket answer(Msg::EventSetEventReq::kId);
        answer.WriteU8(0).WriteU32(push.event_id).WriteU32(kErrorFailed);
        return Send(answer);
    }
    cClientEvent* event = FindEvent(push.event_id);
    const bool compulsory = push.kind == cEvent::kEventCompulsory;
    event->SetRunning(compulsory);
    event->SetAction(cEvent::kActionSetEvent);
    // An assignment, not only a raise: a town-state event lowers a hold that was up before.
    m_hold = compulsory;
    return SendMessage(Msg::EventSetEventReq{1, push.event_id});
}

bool cClientEventManager::OnTalk(cStdPacket& packet)
{
    Msg::EventTalk push;
    if (!push.Read(packet)) {
        return false;
    }
    cClientEvent* event = FindEvent(push.event_id);
    // Nothing to show for an event that is not listed; the packet still counts as handled and no
    // answer is sent.
    if (event == nullptr) {
        return true;
    }
    m_hold = true;
    // Another event's lines are on the talk bar: these follow once they end,
    // or both would wait on the one bar and neither be clicked through.
    if (!m_talkQueue.empty() || (IsAnyEventTalking() && !event->IsTalking())) {
        m_talkQueue.push_back({push.event_id, push.first_row, push.last_row});
        return true;
    }
    StartTalk(*event, push.first_row, push.last_row);
    return true;
}

bool cClientEventManager::OnBreak(cStdPacket& packet, bool jump)
{
    Msg::EventBreak push;
    // A reported failure returns true, since the packet was read and OnFailure has dealt with it;
    // only a short body gives false. The handlers below that test the read this way follow the
    // same rule.
    if (const PushRead read = ReadPush(packet, push); read != PushRead::kRead) {
        return read == PushRead::kFailed;
    }
    // A plain break may name an event not yet listed and adds it at its first row. A jump does not
    // add one and answers 0 instead.
    if (!jump && FindEvent(push.event_id) == nullptr) {
        AddEvent(push.event_id, 1, 1);
    }
    cClientEvent* event = FindEvent(push.event_id);
    if (event != nullptr) {
        event->SetAction(jump ? cEvent::kActionJumpAndBreak : cEvent::kActionBreak);
        ReleaseHold();
    }
    // Looked up again after the add, so the answer is 0 when the script did not load.
    const std::uint8_t listed = event != nullptr ? 1 : 0;
    if (jump) {
        return SendMessage(Msg::EventJumpAndBreakReq{listed, push.event_id});
    }
    return SendMessage(Msg::EventBreakReq{listed, push.event_id});
}

std::vector<QuestPopupReward> cClientEventManager::CompletionRewards(const cClientEvent& event) const
{
    // The order here is the order handed to the popup: experience, items, gold, cash. Amounts of
    // zero are left out, so 50 experience, one item and 100 gold without cash make three entries.
    std::vector<QuestPopupReward> entries;
    std::uint32_t exp = 0;
    if (event.SumCharExp(exp) && exp != 0) {
        entries.push_back({static_cast<std::int32_t>(exp), 0, QuestPopupReward::kExp});
    }
    std::vector<ItemPair> items;
    event.GetRewardItemList(items);
    for (const ItemPair& item : items) {
        entries.push_back({static_cast<std::int32_t>(item.count), item.item_id, QuestPopupReward::kItem});
    }
    std::int32_t gold = 0;
    std::int32_t cash = 0;
    event.SumMoney(gold, cash);
    if (gold > 0) {
        entries.push_back({gold, 0, QuestPopupReward::kGold});
    }
    if (cash > 0) {
        entries.push_back({cash, 0, QuestPopupReward::kCash});
    }
    return entries;
}

bool cClientEventManager::OnCompleat(cStdPacket& packet)
{
    Msg::EventCompleat push;
    if (const PushRead read = ReadPush(packet, push); read != PushRead::kRead) {
        return read == PushRead::kFailed;
    }
    // The position is needed, not just the event, because the entry is erased below.
    const std::int32_t index = FindEventIndex(push.event_id);
    if (index < 0) {
        const bool sent = SendMessage(Msg::EventCompleatReq{0, push.event_id});
        ShowText(kTextEventFailed);
        return sent;
    }
    const cClientEvent& event = *m_events[static_cast<std::size_t>(index)];
    // Name and rewards are copied out while the event still exists; the erase destroys it and
    // leaves the reference above dangling.
    const std::u16string name = event.GetNameText();
    const std::vector<QuestPopupReward> rewards = CompletionRewards(event);
    m_events.erase(m_events.begin() + index);
    const char16_t* heading = m_game.GetString(kTextQuestComplete);
    m_view.ShowQuestComplete(heading ? heading : u"", name, rewards, kQuestPopupColour);
    RefreshAlarms();
    const bool sent = SendMessage(Msg::EventCompleatReq{1, push.event_id});
    // Comes after the erase, so the finished event's own talk no longer counts towards the hold.
    ReleaseHold();
    return sent;
}

bool cClientEventManager::OnEventOpen(cStdPacket& packet)
{
    Msg::EventOpen push;
    if (const PushRead read = ReadPush(packet, push); read != PushRead::kRead) {
        return read == PushRead::kFailed;
    }
    m_hold = true;
    bool added = true;
    for (std::uint32_t id : push.opened) {
        // Must be asked before AddEvent, after which old and new events look the same. An event
        // that was already listed keeps its running state.
        const bool listed = FindEvent(id) != nullptr;
        if (!AddEvent(id, 1, 1)) {
            // The first script that fails stops the list. Events added before it stay, and the
            // single answer for the whole push is 0.
            added = false;
            break;
        }
        if (!listed) {
            // Adding may have set the event running, which SetEventPC does when row 1 is a screen
            // step; an opened event starts at rest.
            FindEvent(id)->SetRunning(false);
        }
    }
    const bool sent = SendMessage(Msg::EventOpenReq{static_cast<std::uint8_t>(added ? 1 : 0), push.event_id});
    if (!added) {
        ShowText(kTextEventFailed);
    }
    return sent;
}

bool cClientEventManager::OnReward(cStdPacket& packet)
{
    Msg::EventReward push;
    if (const PushRead read = ReadPush(packet, push); read != PushRead::kRead) {
        return read == PushRead::kFailed;
    }
    m_hold = true;
    // The host has the new inventory and gold before the answer tells the server that the reward
    // arrived.
    m_host.ApplyReward(push.inventory, push.gold);
    return SendMessage(Msg::EventRewardReq{1, push.event_id});
}

bool cClientEventManager::OnTextPopup(cStdPacket& packet)
{
    Msg::EventTextPopup push;
    if (!push.Read(packet)) {
        return false;
    }
    m_hold = true;
    // Only queued here, and no answer yet: that goes out from ShowQueuedPopups once the box has
    // been shown. The 1 is the number of buttons and also selects the kind of answer there.
    m_popups.push_back({push.event_id, PopupText(push.text), 1});
    return true;
}

bool cClientEventManager::OnYesNoPopup(cStdPacket& packet)
{
    Msg::EventYesNoPopup push;
    if (!push.Read(packet)) {
        return false;
    }
    m_hold = true;
    m_popups.push_back({push.event_id, PopupText(push.text), 2});
    return true;
}

bool cClientEventManager::ShowQueuedPopups()
{
    if (m_popups.empty()) {
        m_popupWaiting = false;
        return true;
    }
    if (m_host.IsLineBeingWritten()) {
        // The time is taken once for each wait. Taken anew on every pass, it would never reach the
        // limit while a line is being written.
        if (!m_popupWaiting) {
            m_popupWaiting = true;
            m_popupWaitStart = timeGetTime();
        }
        if (timeGetTime() - m_popupWaitStart < kPopupWaitLimitMs) {
            // Still waiting is no error; the popups stay queued and the next Update asks again.
            // After the limit they are shown even over a line in progress.
            return true;
        }
    }
    m_popupWaiting = false;
    bool sent = true;
    while (!m_popups.empty()) {
        // Moved out and erased before the box opens, so nothing refers into the queue while the
        // view runs, and a popup added meanwhile is picked up by this loop.
        const QueuedPopup popup = std::move(m_popups.front());
        m_popups.erase(m_popups.begin());
        const int answer = m_view.ShowMessageBox(popup.text, popup.buttons);
        if (popup.buttons < 2) {
            // The send stands left of the && so that it is still tried after an earlier one
            // failed; the other way round, the later popups would go unanswered.
            sent = SendMessage(Msg::EventTextPopupReq{1, popup.event_id}) && sent;
        } else if (answer < 0) {
            // No box, no answer: the server keeps the question open.
            cStdPacket reply(Msg::EventPopupYesNoReq::kId);
            // Opens with 0 and carries only the event id, with no answer value behind it.
            reply.WriteU8(0).WriteU32(popup.event_id);
            sent = Send(reply) && sent;
        } else {
            sent = SendMessage(Msg::EventPopupYesNoReq{1, popup.event_id, answer}) && sent;
        }
    }
    return sent;
}

bool cClientEventManager::OnAdventureModeOpen(cStdPacket& packet)
{
    // The stages themselves reach the adventure screens another way.
    Msg::EventAdventureModeOpen push;
    if (const PushRead read = ReadPush(packet, push); read != PushRead::kRead) {
        return read == PushRead::kFailed;
    }
    m_hold = true;
    // Nothing is handed to the host here; the answer only confirms the push.
    return SendMessage(Msg::EventAdventureModeOpenReq{1, push.event_id});
}

bool cClientEventManager::OnCharExp(cStdPacket& packet)
{
    Msg::EventCharExp push;
    if (const PushRead read = ReadBarePush(packet, push); read != PushRead::kRead) {
        return read == PushRead::kFailed;
    }
    // The growth goes to the host before the answer; a failure body has already returned above and
    // leaves the assistant as it was.
    m_host.SetAssistantInfo(push.growth);
    m_hold = true;
    return SendMessage(Msg::EventCharExpReq{1, push.event_id});
}

bool cClientEventManager::OnMoney(cStdPacket& packet)
{
    Msg::EventMoney push;
    if (const PushRead read = ReadBarePush(packet, push); read != PushRead::kRead) {
        return read == PushRead::kFailed;
    }
    // As with experience, a failure body never gets this far, so the balance changes only on
    // success.
    m_host.ApplyMoney(push.gold, push.cash);
    m_hold = true;
    return SendMessage(Msg::EventMoneyReq{1, push.event_id});
}

bool cClientEventManager::OnCheckAction(cStdPacket& packet)
{
    // Read by hand and not through ReadPush, so a failure passes without a message box and without
    // changing m_lastError.
    const std::uint32_t code = ReadReplyCode(packet);
    if (packet.IsUnderflowed()) {
        return false;
    }
    if (code != 0) {
        return true;
    }
    Msg::EventCheckAction push;
    if (!push.Read(packet)) {
        return false;
    }
    cClientEvent* event = FindEvent(push.event_id);
    if (event == nullptr) {
        return true;
    }
    const auto kind = static_cast<std::int32_t>(push.action_id);
    // One screen step runs at a time. The queue is tested as well, so a new step cannot overtake
    // one that is waiting.
    if (!m_stepQueue.empty() || IsScreenStepRunning()) {
        m_stepQueue.push_back({push.event_id, kind});
        return true;
    }
    StartScreenStep(*event, kind);
    return true;
}

void cClientEventManager::StartScreenStep(cClientEvent& event, std::int32_t kind)
{
    // The flag and the action together let the event's CheckAction notice that the host has left
    // the step and send the answer. Both are in place before the host starts.
    event.SetWaitingForScreen(true);
    event.SetRunning(true);
    event.SetAction(cEvent::kActionCheckAction);
    m_host.StartEvent(kind);
}

bool cClientEventManager::IsScreenStepRunning() const
{
    for (const auto& event : m_events) {
        // The flag stays up until the event has sent its answer, so a step still counts as running
        // for a moment after the host is done.
        if (event->IsWaitingForScreen()) {
            return true;
        }
    }
    return false;
}

void cClientEventManager::StartQueuedStep()
{
    // Both must be free: no event still owing an answer, and the host out of its event mode.
    // Starting a step raises the waiting flag and so ends the loop; steps of events that have gone
    // are dropped.
    while (!m_stepQueue.empty() && !IsScreenStepRunning() && !m_host.IsInEvent()) {
        const QueuedStep next = m_stepQueue.front();
        m_stepQueue.erase(m_stepQueue.begin());
        if (cClientEvent* event = FindEvent(next.event_id)) {
            StartScreenStep(*event, next.kind);
        }
    }
}

bool cClientEventManager::OnCondition(cStdPacket& packet)
{
    Msg::EventCondition push;
    if (const PushRead read = ReadPush(packet, push); read != PushRead::kRead) {
        return read == PushRead::kFailed;
    }
    cClientEvent* event = FindEvent(push.event_id);
    if (event == nullptr) {
        return true;
    }
    // Also makes the row's action the current one, and a screen step row puts the event into
    // waiting.
    event->SetEventPC(push.event_pc);
    event->SetConditionPC(push.condition_pc);
    // Must follow SetConditionPC, which sets the count to 0 when the row is a condition.
    event->SetConditionCount(static_cast<std::int32_t>(push.value));
    RefreshAlarms();
    return true;
}

bool cClientEventManager::OnValueParams(cStdPacket& packet)
{
    Msg::EventValueParams push;
    if (const PushRead read = ReadPush(packet, push); read != PushRead::kRead) {
        return read == PushRead::kFailed;
    }
    for (const auto& change : push.changes) {
        if (cClientEvent* event = FindEvent(change.event_id)) {
            // The server sends the full count, so it replaces the old one instead of adding to it
            // as UpdateBattleInfo does. Changes for events not listed are skipped.
            event->SetConditionCount(static_cast<std::int32_t>(change.value));
            RefreshAlarms();
        }
    }
    return true;
}

} // namespace Lumra
