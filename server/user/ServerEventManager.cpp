/*
 * Owns the running server events of one character and drives them from client requests, frame
 * updates and battle or stage results. Init binds the session and user, AddEvents rebuilds the
 * list from stored rows, and CheckPlayerStateReq then switches on the automatic steps of
 * AutoUpdate. OnRequest sends the event requests to handlers that find the event by id and run it
 * on, answering a refused one with an error notice. Battle and stage updates only record progress
 * and mark a wake as due; WakeMetEvents later sets the satisfied events going.
 */
#include "server/user/ServerEventManager.h"

#include "framework/Log.h"
#include "framework/StdPacket.h"
#include "framework/VirtualNetwork.h"
#include "gamedata/ReplyCodes.h"
#include "gamedata/ScreenIds.h"
#include "gamedata/messages/EventMessages.h"
#include "gamedata/messages/PushMessages.h"
#include "server/db/DBEvents.h"
#include "server/user/BrisaleEventCharacter.h"
#include "server/user/EventCharacter.h"
#include "server/user/PushPackets.h"
#include "server/user/ServerEvent.h"

#include <algorithm>

namespace Lumra {

cServerEventManager::cServerEventManager() = default;

cServerEventManager::~cServerEventManager()
{
    Release();
}

// Releases the old binding before checking the arguments, so a failed call leaves the manager
// empty and unbound and does not keep the previous character.
bool cServerEventManager::Init(cSession* session, cEventCharacter* user)
{
    Release();
    if (!session || !user) {
        return false;
    }
    m_session = session;
    m_user = user;
    return true;
}

bool cServerEventManager::Init(cSession* session, cBrisaleUser* user)
{
    Release();
    if (!session || !user) {
        return false;
    }
    // The wrapper is owned here, and m_user is only a plain pointer to it, so m_ownUser must live
    // as long as the events that were bound to m_user.
    m_ownUser = std::make_unique<cBrisaleEventCharacter>(*user);
    m_session = session;
    m_user = m_ownUser.get();
    return true;
}

bool cServerEventManager::IsEventRunning(std::uint32_t eventId) const
{
    const cServerEvent* event = FindEvent(eventId);
    return event != nullptr && !event->IsFinished();
}

bool cServerEventManager::Release()
{
    // The events go first because they hold plain pointers to the session, the user and this
    // manager.
    m_events.clear();
    m_session = nullptr;
    m_user = nullptr;
    m_ownUser.reset();
    m_enabled = false;
    return true;
}

// Drops the events but keeps the session and user, so AddEvents can fill the list again without a
// new Init. Automatic steps stay off until CheckPlayerStateReq.
bool cServerEventManager::ResetEvents()
{
    m_events.clear();
    m_enabled = false;
    m_wakeDue = false;
    return true;
}

int cServerEventManager::FindEventIndex(std::uint32_t eventId) const
{
    for (std::size_t i = 0; i < m_events.size(); ++i) {
        if (m_events[i]->GetEventID() == eventId) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

cServerEvent* cServerEventManager::FindEvent(std::uint32_t eventId) const
{
    const int index = FindEventIndex(eventId);
    return index < 0 ? nullptr : m_events[static_cast<std::size_t>(index)].get();
}

cServerEvent* cServerEventManager::GetEvent(std::size_t index) const
{
    return index < m_events.size() ? m_events[index].get() : nullptr;
}

// Destroys the event, so pointers to it from FindEvent or GetEvent end here, and the indices of
// later events move down by one.
bool cServerEventManager::RemoveEvent(std::uint32_t eventId)
{
    const int index = FindEventIndex(eventId);
    if (index < 0) {
        return false;
    }
    m_events.erase(m_events.begin() + index);
    return true;
}

bool cServerEventManager::AddEvent(std::uint32_t eventId)
{
    // Removing the old event first keeps ids unique in the list. If the load then fails, neither
    // the old nor the new event remains, and a replaced event moves to the end of the list.
    RemoveEvent(eventId);
    auto event = std::make_unique<cServerEvent>();
    if (!event->Load(eventId)) {
        return false;
    }
    event->Bind(m_session, m_user, this);
    m_events.push_back(std::move(event));
    return true;
}

bool cServerEventManager::AddEvents(const std::vector<CurrentEventState>& rows)
{
    for (const CurrentEventState& row : rows) {
        if (!AddEvent(row.event_id)) {
            // A damaged script (named by its loader) costs its own event,
            // not the character: its stored progress waits for a repair.
            GetLog()->Write(kLogFail, u"cServerEventManager::AddEvents, event %u is skipped", row.event_id);
            continue;
        }
        cServerEvent* event = FindEvent(row.event_id);
        if (!event) {
            return false;
        }
        event->SetEventPC(row.event_pc);
        event->SetConditionPC(row.condition_pc);
        event->SetValueParam(row.value);
        // Has to come last: it reads the row and condition position and the progress value
        // restored just above.
        event->RestIfNotMet();
    }
    return true;
}

// Runs `step` on the events in list order and returns false only when a step fails. It goes by
// index because a step may add to or remove from m_events, which would invalidate iterators. With
// three events, if the first opens a fourth, the size is 4 instead of 3 and the loop ends after
// that first one, still with true.
template <typename Step> bool cServerEventManager::ForEachEvent(Step step)
{
    const std::size_t count = m_events.size();
    for (std::size_t i = 0; i < count && i < m_events.size(); ++i) {
        if (!step(*m_events[i])) {
            return false;
        }
        // An event opened or removed others: the rest waits for the next frame.
        if (m_events.size() != count) {
            break;
        }
    }
    return true;
}

bool cServerEventManager::AutoUpdate()
{
    if (!m_enabled) {
        return true;
    }
    // Unlike Update, this is held back by m_enabled, so loaded events do not advance by frames
    // before the client has reported in.
    return ForEachEvent([](cServerEvent& e) { return e.AutoUpdate(); });
}

bool cServerEventManager::Update()
{
    return ForEachEvent([](cServerEvent& e) { return e.Update(); });
}

void cServerEventManager::SetAutoUpdate(std::uint32_t eventId)
{
    if (cServerEvent* event = FindEvent(eventId)) {
        event->RequestAutoUpdate();
    }
}

bool cServerEventManager::GetEventRowStrings(std::uint32_t eventId, std::vector<std::u16string>& out)
{
    cServerEvent* event = FindEvent(eventId);
    return event != nullptr && event->GetRowStrings(out);
}

bool cServerEventManager::SetStateID(std::uint32_t stateId)
{
    // These states belong to the client alone.
    const auto id = static_cast<std::int32_t>(stateId);
    if (id == kStateStart || id == kStateLogin || id == kStateLobby) {
        // The notice is sent here and the call still returns true, so SetStateIDReq does not send
        // a second one.
        PushErrorNotice();
        return true;
    }
    for (const auto& event : m_events) {
        event->CheckTownState(stateId);
    }
    return true;
}

// Stops at the first failed store, when earlier events may already hold new values in memory. A
// caller that saved GetConditionValues beforehand can put them back with RestoreConditionValues.
bool cServerEventManager::UpdateAdventureInfo(std::uint16_t regionId, std::uint16_t stageId)
{
    m_wakeDue = true;
    for (std::size_t i = 0; i < m_events.size(); ++i) {
        if (!m_events[i]->UpdateAdventureInfo(regionId, stageId)) {
            return false;
        }
    }
    return true;
}

bool cServerEventManager::UpdateBattleInfo(const std::vector<BattleMonsterEntry>& entries)
{
    m_wakeDue = true;
    for (std::size_t i = 0; i < m_events.size(); ++i) {
        if (!m_events[i]->UpdateBattleInfo(entries)) {
            return false;
        }
    }
    return true;
}

void cServerEventManager::WakeMetEvents()
{
    if (!m_wakeDue) {
        return;
    }
    // Cleared before the walk, so one update leads to one check. Waking only sets flags inside the
    // events and leaves the list alone, which makes the range loop valid.
    m_wakeDue = false;
    for (const auto& event : m_events) {
        event->WakeIfConditionMet();
    }
}

cServerEventManager::ConditionValues cServerEventManager::GetConditionValues() const
{
    ConditionValues values;
    values.reserve(m_events.size());
    for (const auto& event : m_events) {
        values.emplace_back(event->GetEventID(), event->GetValueParam());
    }
    return values;
}

void cServerEventManager::RestoreConditionValues(const ConditionValues& values)
{
    m_wakeDue = false;
    // Matched by event id and not by position, because events may have come or gone since the
    // values were taken. An id no longer in the list is skipped.
    for (const auto& [eventId, value] : values) {
        if (cServerEvent* event = FindEvent(eventId)) {
            event->SetValueParam(value);
        }
    }
}

bool cServerEventManager::GetConditionItems(std::vector<ItemPair>& out)
{
    out.clear();
    for (const auto& event : m_events) {
        // An event still at row 0 asks for nothing yet.
        if (event->GetEventPC() == 0) {
            continue;
        }
        std::vector<ItemPair> items;
        event->GetConditionItemList(items);
        // Lists are simply joined, so an item wanted by two events appears twice.
        out.insert(out.end(), items.begin(), items.end());
    }
    return true;
}

bool cServerEventManager::Send(const cStdPacket& packet)
{
    return m_session != nullptr && m_session->Send(packet);
}

void cServerEventManager::PushErrorNotice()
{
    Send(PlainPacket(Msg::ErrorNotice{}));
}

// A failed read sets both outputs to 0, so the caller never works with half-read values.
bool cServerEventManager::ReadRequestHead(cStdPacket& packet, std::uint8_t& result, std::uint32_t& eventId)
{
    // Every answer of requests 44 to 68 has this layout; the id only picks the step.
    Msg::EventSetEventReq head;
    const bool read = head.Read(packet);
    result = read ? head.result : 0;
    eventId = read ? head.event_id : 0;
    return read;
}

// The return value tells whether the id belongs to this range, not whether the request succeeded.
// A handler that refuses has already sent its error notice, so its result is dropped here.
bool cServerEventManager::OnRequest(cStdPacket& packet)
{
    const std::uint16_t id = packet.GetId();
    if (id < kPacketEventRequestFirst || id > kPacketEventRequestLast) {
        return false;
    }
    // Odd ids are the server's own packets: a client sending one is ignored.
    if (id % 2 != 0) {
        return true;
    }
    switch (id) {
    case Msg::EventBreakReq::kId:
        EventBreakReq(packet);
        break;
    case Msg::EventJumpAndBreakReq::kId:
        JumpAndBreakReq(packet);
        break;
    case Msg::EventCompleatReq::kId:
        CompleatReq(packet);
        break;
    case Msg::EventPopupYesNoReq::kId:
        EventPopupYesNoReq(packet);
        break;
    // The remaining even ids all mean the same to the server: the client is done with the row, and
    // the event may run on.
    default:
        NextEvent(packet);
        break;
    }
    return true;
}

bool cServerEventManager::NextEvent(cStdPacket& packet)
{
    std::uint8_t result = 0;
    std::uint32_t eventId = 0;
    cServerEvent* event = nullptr;
    // The order matters: the event is looked up only after a good read with a nonzero result, and
    // Update runs only on an event that was found.
    if (!ReadRequestHead(packet, result, eventId) || result == 0 || !(event = FindEvent(eventId)) || !event->Update()) {
        PushErrorNotice();
        return false;
    }
    return true;
}

bool cServerEventManager::EventBreakReq(cStdPacket& packet)
{
    // The server stopped the event already; the client only confirms.
    std::uint8_t result = 0;
    std::uint32_t eventId = 0;
    if (!ReadRequestHead(packet, result, eventId) || result == 0) {
        PushErrorNotice();
        return false;
    }
    return true;
}

bool cServerEventManager::JumpAndBreakReq(cStdPacket& packet)
{
    // Both kinds of stop need the same plain confirmation.
    return EventBreakReq(packet);
}

bool cServerEventManager::CompleatReq(cStdPacket& packet)
{
    std::uint8_t result = 0;
    std::uint32_t eventId = 0;
    cServerEvent* event = nullptr;
    // Only an event the server completed may leave the list.
    if (!ReadRequestHead(packet, result, eventId) || result == 0 || !(event = FindEvent(eventId)) ||
        !event->IsFinished()) {
        PushErrorNotice();
        return false;
    }
    // From here `event` points to a destroyed object, so only the list is used below.
    RemoveEvent(eventId);
    Msg::EventValueParams notice;
    // The completion may be just what another event waits for, so each remaining event refreshes
    // its progress and is then woken if its condition is met. This happens at once, without going
    // through m_wakeDue.
    for (const auto& e : m_events) {
        bool changed = false;
        std::uint32_t bits = 0;
        if (!e->UpdateValueParam(changed, bits)) {
            PushErrorNotice();
            return false;
        }
        if (changed) {
            notice.changes.push_back({e->GetEventID(), e->GetValueParam()});
        }
        e->WakeIfConditionMet();
    }
    // All changed values travel in one packet, and nothing is sent when there are none.
    if (!notice.changes.empty()) {
        Send(SuccessPacket(notice));
    }
    return true;
}

bool cServerEventManager::EventPopupYesNoReq(cStdPacket& packet)
{
    Msg::EventPopupYesNoReq body;
    const bool head = body.Read(packet);
    cServerEvent* event = nullptr;
    // CheckNextAddr must succeed before Update, since it applies the answer that decides which row
    // runs next. Negative answers are refused before either call.
    if (!head || body.result == 0 || !(event = FindEvent(body.event_id)) || body.answer < 0 ||
        !event->CheckNextAddr(body.answer) || !event->Update()) {
        PushErrorNotice();
        return false;
    }
    return true;
}

bool cServerEventManager::CheckPlayerStateReq()
{
    // The answer goes out before the events run, so the client receives it ahead of the packets
    // they send.
    Send(SuccessPacket(Msg::CheckPlayerStateAns{}));
    m_enabled = true;
    if (!Update()) {
        // A failed step is only logged: the state check itself has been answered, and the events
        // stay enabled.
        GetLog()->Write(kLogFail, u"cServerEventManager::CheckPlayerStateReq() - event update failed");
    }
    return true;
}

bool cServerEventManager::GetEventListReq(cStdPacket& packet)
{
    Msg::GetEventListReq body;
    Msg::GetEventListAns answer;
    const bool read = body.Read(packet);
    const bool ok = read && m_user != nullptr &&
                    GetTalkEventNameList(m_user->GetAccountID(), m_user->GetUserData().GetServerNum(),
                                         m_user->GetUserData().GetSlotNum(), body.town_character_id, answer.entries);
    if (!ok) {
        cStdPacket reply(Msg::GetEventListAns::kId);
        // A short body is an invalid value, as for every request.
        Msg::ReplyHead{0, read ? std::uint32_t{eBRPE_PROCESS_ERROR} : std::uint32_t{eBRPE_INVALID_VALUE}}.Write(reply);
        if (m_user) {
            m_user->SetUpdate(true);
        }
        Send(reply);
        return false;
    }
    Send(SuccessPacket(answer));
    return true;
}

bool cServerEventManager::EventStartReq(cStdPacket& packet)
{
    Msg::EventStartReq body;
    const bool read = body.Read(packet);
    const std::uint32_t eventId = body.event_id;
    cServerEvent* event = nullptr;
    // The event must be current in the database and also loaded here. An event skipped by
    // AddEvents for a damaged script passes the first test but fails the second.
    if (!read || !m_user ||
        !DB::IsUserCurrentEvent(m_user->GetAccountID(), m_user->GetUserData().GetServerNum(),
                                m_user->GetUserData().GetSlotNum(), eventId) ||
        !(event = FindEvent(eventId))) {
        PushErrorNotice();
        return false;
    }
    // Needed for an event that RestIfNotMet put to rest when it was loaded; this request is what
    // sets it going again.
    event->SetRunning(true);
    if (!event->Update()) {
        PushErrorNotice();
        return false;
    }
    return true;
}

bool cServerEventManager::SetStateIDReq(cStdPacket& packet)
{
    Msg::SetStateIDReq body;
    if (!body.Read(packet) || !SetStateID(body.state_id)) {
        PushErrorNotice();
        return false;
    }
    return true;
}

} // namespace Lumra
