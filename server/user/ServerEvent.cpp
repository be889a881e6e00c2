/*
 * Carries out the rows of one event's script table for one character, with m_eventPC as the
 * zero-based index of the current row. An action reads its arguments from that row, makes its
 * database and memory changes, tells the client, and moves to the next row or to a target row.
 * Bind has to come first, since it supplies the session for replies, the character whose ids key
 * the database calls, and the manager that opens further events. Steps that give items, money or
 * experience run in a transaction, and memory is set from committed data or put back when the
 * commit fails.
 */
#include "server/user/ServerEvent.h"

#include "framework/GameClock.h"
#include "framework/GameDatabases.h"
#include "framework/Log.h"
#include "framework/StdPacket.h"
#include "framework/VirtualNetwork.h"
#include "gamedata/messages/EventRunnerMessages.h"
#include "server/db/DBAdventure.h"
#include "server/db/DBAssistant.h"
#include "server/db/DBConventions.h"
#include "server/db/DBEvents.h"
#include "server/user/EventCharacter.h"
#include "server/user/PushPackets.h"
#include "server/user/ServerEventManager.h"

#include <algorithm>

namespace Lumra {

cServerEvent::~cServerEvent()
{
    // Called by its class name because a virtual call in a destructor cannot reach a derived
    // class's Reset.
    cServerEvent::Reset();
}

void cServerEvent::Bind(cSession* session, cEventCharacter* user, cServerEventManager* manager)
{
    // The three pointers are borrowed: Reset clears them without deleting anything, so their
    // objects must outlive the binding.
    m_session = session;
    m_user = user;
    m_manager = manager;
}

bool cServerEvent::Reset()
{
    cEvent::Reset();
    m_session = nullptr;
    m_user = nullptr;
    m_manager = nullptr;
    m_valueParam = 0;
    return true;
}

std::uint32_t cServerEvent::AccountID() const
{
    // Without a bound user this id and the two numbers below are 0, so they can be read at any
    // time.
    return m_user ? m_user->GetAccountID() : 0;
}

std::uint16_t cServerEvent::ServerNum() const
{
    return m_user ? m_user->GetUserData().GetServerNum() : 0;
}

std::uint16_t cServerEvent::SlotNum() const
{
    return m_user ? m_user->GetUserData().GetSlotNum() : 0;
}

// Returns false without a session. The actions here ignore the result, so a lost connection does
// not hold back the script's progress.
bool cServerEvent::Send(const cStdPacket& packet)
{
    return m_session != nullptr && m_session->Send(packet);
}

void cServerEvent::SendFailure(std::uint16_t id, std::uint32_t code)
{
    // The reply uses the id of the message that would have reported success, but holds only the
    // head: result 0 and the error code.
    cStdPacket packet(id);
    Msg::ReplyHead{0, code}.Write(packet);
    Send(packet);
}

// Reads to the right from `column` and ends at the first empty cell or the table's edge. A gap
// therefore hides what follows it: cells 5, 8, empty, 9 give 5 and 8.
std::vector<std::uint32_t> cServerEvent::ReadCells(std::uint32_t row, std::uint32_t column) const
{
    std::vector<std::uint32_t> cells;
    for (std::uint32_t c = column; c < m_table.GetColumnCount() && !m_table.IsEmpty(row, c); ++c) {
        cells.push_back(m_table.GetNumberU(row, c));
    }
    return cells;
}

bool cServerEvent::SetEvent()
{
    // The first row has to carry this event's own id, so a table belonging to another event is
    // refused. The row count is tested first, as an empty table has no cell to read.
    if (m_table.GetRowCount() == 0 || m_table.GetNumberU(0, 0) != m_eventID) {
        SendFailure(Msg::EventSetEvent::kId, kEventErrorFailed);
        return false;
    }
    const std::int32_t kind = GetEventKind();
    switch (kind) {
    case kEventCompulsory:
    case kEventTownState: {
        Send(SuccessPacket(Msg::EventSetEvent{m_eventID, static_cast<std::uint32_t>(kind)}));
        ++m_eventPC;
        // A compulsory scene goes on with the client's next request; a town
        // state waits to be started again.
        m_running = kind == kEventCompulsory;
        return true;
    }
    // These kinds step to row 1 without telling the client and stay stopped until something else
    // sets them running.
    case kEventTalk:
    case kEventQuest:
        ++m_eventPC;
        m_running = false;
        return true;
    default:
        SendFailure(Msg::EventSetEvent::kId, kEventErrorFailed);
        return false;
    }
}

// Sends a run of neighbouring talk rows as one range. With talk in rows 4, 5 and 6 the client gets
// 4 to 6 and the event continues at row 7. The current row belongs to the range without being
// tested, so a single talk row gives a range whose ends are equal.
bool cServerEvent::Talk()
{
    std::uint32_t last = m_eventPC;
    while (last + 1 < m_table.GetRowCount() && m_table.GetNumber(last + 1, 1) == kActionTalk) {
        ++last;
    }
    Send(PlainPacket(Msg::EventTalk{m_eventID, m_eventPC, last}));
    m_eventPC = last + 1;
    return true;
}

bool cServerEvent::TextPopup()
{
    const char16_t* text = m_table.GetString(m_eventPC, 2);
    Send(PlainPacket(Msg::EventTextPopup{m_eventID, text ? text : u""}));
    ++m_eventPC;
    return true;
}

bool cServerEvent::YesNoPopup()
{
    // The event stays on this row until the answer names the next one.
    const char16_t* text = m_table.GetString(m_eventPC, 4);
    Send(PlainPacket(Msg::EventYesNoPopup{m_eventID, text ? text : u""}));
    return true;
}

// Takes the client's answer to YesNoPopup: 0 jumps to the row named in column 2, 1 to the one in
// column 3. Another answer, a finished event or a current row that is no popup returns false and
// changes nothing, so an answer arriving after the event has moved on to an ordinary row has no
// effect.
bool cServerEvent::CheckNextAddr(std::int32_t answer)
{
    if (m_finished || !IsRowOfType(m_eventPC, kActionEventPopup) || (answer != 0 && answer != 1)) {
        return false;
    }
    return SetEventPC(m_table.GetNumberU(m_eventPC, answer == 0 ? 2 : 3));
}

bool cServerEvent::Break()
{
    // The next row is stored before the event moves on: a failed store
    // leaves the event on this row, as the database has it.
    const std::uint32_t next = m_eventPC + 1;
    return StopAt(next, Msg::EventBreak::kId);
}

bool cServerEvent::JumpAndBreak()
{
    // Scripts count rows from 1 and StopAt from 0: a cell of 8 becomes row 7. A cell of 0 stays 0,
    // because the unsigned subtraction would wrap to a huge row.
    const std::uint32_t target = m_table.GetNumberU(m_eventPC, 2);
    return StopAt(target == 0 ? 0 : target - 1, Msg::EventJumpAndBreak::kId);
}

bool cServerEvent::StopAt(std::uint32_t row, std::uint16_t packetId)
{
    // The database counts from 1, so stopping at row 7 stores 8. After a failed store m_running
    // also keeps its value.
    const bool ok = DB::SetUserCurrentEventPC(AccountID(), ServerNum(), SlotNum(), m_eventID, row + 1);
    if (ok) {
        m_eventPC = row;
        m_running = false;
    }
    if (!ok) {
        SendFailure(packetId, kEventErrorFailed);
    } else if (packetId == Msg::EventJumpAndBreak::kId) {
        Send(SuccessPacket(Msg::EventJumpAndBreak{m_eventID}));
    } else {
        Send(SuccessPacket(Msg::EventBreak{m_eventID}));
    }
    return ok;
}

bool cServerEvent::JumpAndAutoUpdate(std::uint32_t targetRow)
{
    SetEventPC(targetRow);
    m_autoUpdate = true;
    return true;
}

bool cServerEvent::SetCondition()
{
    // Stopped here and set running again only at the end, so that a failure in between leaves the
    // event halted on this row.
    m_running = false;
    const std::uint32_t kind = m_table.GetNumberU(m_eventPC, 2);
    if (!DB::SetUserCurrentEventConditionPC(AccountID(), ServerNum(), SlotNum(), m_eventID, m_eventPC + 1, kind)) {
        return false;
    }
    SetConditionPC(m_eventPC + 1);
    bool changed = false;
    std::uint32_t bits = 0;
    if (!UpdateValueParam(changed, bits)) {
        return false;
    }
    ++m_eventPC;
    m_running = true;
    m_autoUpdate = true;
    return SendPCValue();
}

bool cServerEvent::SendPCValue()
{
    // Both rows go out counted from 1. SetCondition has already stepped on by now: for a condition
    // on row 3, m_eventPC is 4 and the client is told 5.
    Send(SuccessPacket(Msg::EventCondition{m_eventID, m_eventPC + 1, m_conditionPC + 1, m_valueParam}));
    return true;
}

bool cServerEvent::CheckCondition()
{
    // A fault leaves the event on this row. Otherwise column 2 names the row for a condition that
    // is met and column 3 the row for one that is not.
    const eCondition outcome = EvaluateCondition();
    if (outcome == eCondition::kFault) {
        return false;
    }
    SetEventPC(m_table.GetNumberU(m_eventPC, outcome == eCondition::kMet ? 2 : 3));
    m_autoUpdate = true;
    return true;
}

// Gives the row's items and takes those the condition asked for, as one unit. The row is read into
// two lists: `pairs` keeps script order for the pushes, `totals` sums by item for the space check.
// Item 7 listed with 3 and again with 2 makes two pushes but one total of 5.
bool cServerEvent::Reward()
{
    // Pairs of the row, totalled by item.
    std::vector<ItemCount> totals;
    std::vector<ItemPair> pairs;
    bool countMissing = false;
    const std::uint32_t columns = m_table.GetColumnCount();
    for (std::uint32_t c = 2; c < columns && !m_table.IsEmpty(m_eventPC, c); c += 2) {
        const std::uint32_t itemId = m_table.GetNumberU(m_eventPC, c);
        if (itemId == 0) {
            return false;
        }
        if (c + 1 >= columns || m_table.IsEmpty(m_eventPC, c + 1)) {
            // An id without a count does not return at once like the other script errors. Nothing
            // is pushed, and unless the space check ends the method first, the client gets the
            // failure reply and the event moves past the row.
            countMissing = true;
            break;
        }
        const std::uint32_t count = m_table.GetNumberU(m_eventPC, c + 1);
        if (count > 0xFFFF) {
            // Not a count an inventory can take; the script is wrong.
            return false;
        }
        pairs.push_back({itemId, count});
        auto it = std::find_if(totals.begin(), totals.end(), [&](const ItemCount& t) { return t.item_id == itemId; });
        if (it == totals.end()) {
            // The sum is formed in 32 bits from two values of at most 65535, so it cannot wrap
            // before the comparison; the cast below then loses nothing.
            totals.push_back({itemId, static_cast<std::uint16_t>(count)});
        } else if (it->count + count > 0xFFFF) {
            return false;
        } else {
            it->count = static_cast<std::uint16_t>(it->count + count);
        }
    }
    if (!m_user) {
        return false;
    }
    cCommonUserData& data = m_user->GetUserData();
    // Tested before the required items are taken, so room they would free is not counted.
    if (!data.CheckInventorySpace(totals)) {
        SendFailure(Msg::EventReward::kId, kEventErrorInventoryFull);
        // Back to the row last stored; it runs again from there next frame.
        SetEventPC(DB::GetUserCurrentEventPC(AccountID(), ServerNum(), SlotNum(), m_eventID));
        m_autoUpdate = true;
        // Waiting for room in the bag, not looping.
        Waited();
        return true;
    }

    // PushItem and PopItem change memory as they go, so this copy is what a failed reward returns
    // to.
    const PlayerInfo before = data.GetPlayerInfo();
    bool ok = !countMissing;
    // Declared outside the transaction's scope: it is filled before the commit but sent only after
    // the transaction has ended.
    cStdPacket packet(Msg::EventReward::kId);
    {
        DB::cTransaction transaction;
        ok = ok && transaction.IsActive();
        for (std::size_t i = 0; ok && i < pairs.size(); ++i) {
            ok = m_user->PushItem(pairs[i].item_id, static_cast<std::uint16_t>(pairs[i].count));
        }
        ok = ok && PopRequiredItems();
        // The reply carries the whole inventory: one that cannot fit in a
        // packet is refused before anything is committed.
        ok = ok && WriteRewardReply(packet, data.GetPlayerInfo());
        // Only a committed reward is reported as given.
        ok = ok && transaction.Commit();
    }
    if (ok) {
        Send(packet);
    } else {
        // The database was rolled back; memory follows it.
        data.SetPlayerInfo(before);
        SendFailure(Msg::EventReward::kId, kEventErrorFailed);
    }
    // A failed reward moves on too; only the full inventory above comes back to be tried again.
    ++m_eventPC;
    return true;
}

bool cServerEvent::WriteRewardReply(cStdPacket& packet, const PlayerInfo& after) const
{
    Msg::ReplyHead{}.Write(packet);
    return Msg::EventReward{m_eventID, after.inventory, after.gold}.Write(packet);
}

// Does nothing unless the condition in force asks for items; its pairs start at column 3 of the
// condition row. A failure may leave earlier items already taken, which Reward undoes through its
// rollback and saved PlayerInfo, so this must run inside that transaction.
bool cServerEvent::PopRequiredItems()
{
    if (ConditionKind() != kConditionItems) {
        return true;
    }
    std::vector<ItemPair> wanted;
    ReadPairs(m_conditionPC, 3, wanted);
    for (const ItemPair& pair : wanted) {
        if (pair.item_id == 0 || pair.count > 0xFFFF || !m_user ||
            !m_user->PopItem(pair.item_id, static_cast<std::uint16_t>(pair.count))) {
            return false;
        }
    }
    return true;
}

bool cServerEvent::Compleat()
{
    // The event counts as finished only once the database says so. From then on CheckNextAddr
    // turns down answers. A failed store leaves both flags and the row unchanged.
    if (DB::SetUserCompleteEvent(AccountID(), ServerNum(), SlotNum(), m_eventID)) {
        m_finished = true;
        m_running = false;
        Send(SuccessPacket(Msg::EventCompleat{m_eventID}));
    } else {
        SendFailure(Msg::EventCompleat::kId, kEventErrorFailed);
    }
    return true;
}

// Adds the listed events to the database and to the manager, all or none. The transaction covers
// the database only, so `added` records what the manager took and is used to remove it again on
// failure. With 4, 5 and 6 listed and 5 already running, the client is told of 4 and 6.
bool cServerEvent::EventOpen()
{
    const std::vector<std::uint32_t> ids = ReadCells(m_eventPC, 2);
    std::vector<std::uint32_t> added;
    bool ok = m_manager != nullptr;
    {
        DB::cTransaction transaction;
        ok = ok && transaction.IsActive();
        for (std::size_t i = 0; ok && i < ids.size(); ++i) {
            const std::uint32_t id = ids[i];
            // An event never replaces itself, and one already running keeps
            // its progress.
            if (id == m_eventID) {
                ok = false;
                break;
            }
            if (DB::IsUserCurrentEvent(AccountID(), ServerNum(), SlotNum(), id)) {
                continue;
            }
            ok = DB::AddEvent(AccountID(), ServerNum(), SlotNum(), id) && m_manager->AddEvent(id);
            if (ok) {
                added.push_back(id);
                m_manager->SetAutoUpdate(id);
            }
        }
        ok = ok && transaction.Commit();
    }
    if (ok) {
        Send(SuccessPacket(Msg::EventOpen{m_eventID, added}));
    } else {
        if (m_manager) {
            for (std::uint32_t id : added) {
                m_manager->RemoveEvent(id);
            }
            // A failed AddEvent may have kept nothing; nothing else to undo.
        }
        SendFailure(Msg::EventOpen::kId, kEventErrorFailed);
    }
    ++m_eventPC;
    return true;
}

bool cServerEvent::AdventureModeOpen()
{
    const std::vector<std::uint32_t> cells = ReadCells(m_eventPC, 2);
    // The cells are pairs, so an odd number writes nothing and is reported as a failure. Cells 1,
    // 10, 1, 11 open two stages; an empty list succeeds with none.
    bool ok = cells.size() % 2 == 0;
    for (std::size_t i = 0; ok && i < cells.size(); i += 2) {
        ok = DB::AddAdventureMode(AccountID(), ServerNum(), SlotNum(), static_cast<std::uint16_t>(cells[i]),
                                  static_cast<std::uint16_t>(cells[i + 1]));
    }
    if (ok) {
        Msg::EventAdventureModeOpen opened{m_eventID, {}};
        for (std::size_t i = 0; i < cells.size(); i += 2) {
            opened.stages.push_back({static_cast<std::uint16_t>(cells[i]), static_cast<std::uint16_t>(cells[i + 1])});
        }
        Send(SuccessPacket(opened));
    } else {
        SendFailure(Msg::EventAdventureModeOpen::kId, kEventErrorFailed);
    }
    ++m_eventPC;
    return true;
}

bool cServerEvent::CharExp()
{
    const std::uint32_t exp = m_table.GetNumberU(m_eventPC, 2);
    AssistantUpdate update;
    bool ok = m_user != nullptr;
    {
        // Its own transaction: a failure rolls back this row's write and
        // nothing a caller began.
        DB::cTransaction transaction;
        ok = ok && transaction.IsActive();
        ok = ok && DB::SetAssistantExp(AccountID(), ServerNum(), SlotNum(), m_user->GetUserData().GetAssistantInfo().id,
                                       exp, update);
        ok = ok && transaction.Commit();
    }
    if (!ok) {
        SendFailure(Msg::EventCharExp::kId, kEventErrorFailed);
        return false;
    }
    // The values the database call returned replace the assistant's only after the commit, so
    // memory needs no restoring on failure.
    m_user->GetUserData().SetAssistantInfo(update);
    // The client is told how long ago the stamina clock started.
    AssistantUpdate wire = update;
    // Signed 64-bit arithmetic keeps a start later than the present negative instead of wrapping,
    // and it is sent as 0. At time 50000 a clock of 48000 becomes 2000. Only the wire copy is
    // changed; memory keeps the absolute time.
    const std::int64_t since = static_cast<std::int64_t>(timeGetTime()) - update.stamina_clock;
    wire.stamina_clock = since > 0 ? static_cast<std::uint32_t>(since) : 0;
    Send(PlainPacket(Msg::EventCharExp{m_eventID, exp, wire}));
    ++m_eventPC;
    return true;
}

bool cServerEvent::Money()
{
    if (!m_user) {
        return false;
    }
    cCommonUserData& data = m_user->GetUserData();
    const std::int32_t gold = m_table.GetNumber(m_eventPC, 2);
    const std::int32_t cash = m_table.GetNumber(m_eventPC, 3);
    // Two copies are needed because gold is part of PlayerInfo and cash part of UserInfo, and gold
    // may already be added when cash fails.
    const PlayerInfo playerBefore = data.GetPlayerInfo();
    const UserInfo userBefore = data.GetUserInfo();
    bool ok = false;
    {
        // Gold and cash are given together or not at all.
        DB::cTransaction transaction;
        ok = transaction.IsActive();
        // An amount below 1 counts as done without a write, so a row can give gold alone or cash
        // alone.
        ok = ok && (gold < 1 || m_user->SaveGold(gold));
        ok = ok && (cash < 1 || m_user->SaveCash(cash));
        ok = ok && transaction.Commit();
    }
    if (!ok) {
        data.SetPlayerInfo(playerBefore);
        data.SetUserInfo(userBefore);
        SendFailure(Msg::EventMoney::kId, kEventErrorFailed);
        return false;
    }
    // The client gets the new balances, not the amounts added. Unlike a failed reward, failed
    // money leaves the event on its row.
    Send(PlainPacket(Msg::EventMoney{m_eventID, data.GetPlayerInfo().gold, data.GetUserInfo().cash}));
    ++m_eventPC;
    return true;
}

bool cServerEvent::CheckAction()
{
    Send(SuccessPacket(Msg::EventCheckAction{m_eventID, m_table.GetNumberU(m_eventPC, 2)}));
    ++m_eventPC;
    return true;
}

// Wakes a town event that SetEvent left stopped, once the state named in column 4 of its first row
// is reported. Other kinds and other states are left alone, and that is no error, so the result is
// true either way.
bool cServerEvent::CheckTownState(std::uint32_t stateId)
{
    if (GetEventKind() == kEventTownState && m_table.GetNumberU(0, 4) == stateId) {
        m_running = true;
        m_autoUpdate = true;
    }
    return true;
}

} // namespace Lumra
