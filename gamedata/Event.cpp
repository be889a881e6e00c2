/*
 * Loads an event script into a table and runs it one row at a time. Load keeps a table only when
 * CheckEventScript finds no fault in it. Update then has ParseRow hand the row at m_eventPC to a
 * handler supplied by a derived class, which moves the pc and may set m_autoUpdate to have
 * AutoUpdate run another row. The const getters scan the same table for items, money and
 * experience without running anything.
 */
#include "gamedata/Event.h"

#include "framework/LoadFailure.h"
#include "framework/Log.h"
#include "framework/SingleTone.h"
#include "framework/Text.h"
#include "gamedata/GameManager.h"
#include "gamedata/EventScriptCheck.h"

#include <limits>

namespace Lumra {

namespace {

// Clamps a 64-bit sum to T, whose limits must themselves fit in 64 signed bits, as those of int32
// and uint32 do. For int32, 3000000000 becomes 2147483647.
template <typename T> T Saturate(std::int64_t v)
{
    if (v < static_cast<std::int64_t>(std::numeric_limits<T>::min())) {
        return std::numeric_limits<T>::min();
    }
    if (v > static_cast<std::int64_t>(std::numeric_limits<T>::max())) {
        return std::numeric_limits<T>::max();
    }
    return static_cast<T>(v);
}

} // namespace

cEvent::cEvent() = default;

cEvent::~cEvent()
{
    // Derived parts are already destroyed here, so a virtual call could reach no override; the
    // qualified name makes that plain.
    cEvent::Reset();
}

bool cEvent::Reset()
{
    m_table.SetText(u"");
    m_table.Parse();
    m_eventPC = 0;
    m_conditionPC = 0;
    m_eventID = 0;
    m_finished = false;
    m_running = true;
    m_autoUpdate = false;
    m_rowsWithoutWaiting = 0;
    return true;
}

bool cEvent::Load(std::uint32_t eventId)
{
    const std::u16string path = cGameManager::GetEventFilePath(eventId);
    // Named with its reason, for the log and for whoever tells the player.
    auto refuse = [&](std::u16string_view reason) {
        ReportLoadFailure(u"cEvent::Load", path, reason);
        // Nothing of a refused script may run.
        m_table.SetText(u"");
        m_table.Parse();
        return false;
    };
    if (!m_table.Load(path)) {
        GetLog()->Write(kLogFail, u"cEvent::Load() - csv file load error [id : %u]", eventId);
        m_table.Print();
        return false;
    }
    if (!m_table.Parse()) {
        GetLog()->Write(kLogFail, u"cEvent::Load() - csv parsing error");
        return refuse(u"damaged: not an event script");
    }
    // Items are known once the game data's tables are read.
    const cGameManager* game = cSingleTone<cGameManager>::GetInstance();
    const auto knownItem = [game](std::uint32_t id) {
        ItemInfo item;
        // While no items are loaded each id passes, so a script read early is not refused over its
        // items.
        return game->Items().empty() || game->GetItemInfo(id, item, false);
    };
    const EventScriptFault fault = CheckEventScript(m_table, eventId, knownItem);
    // The four faults differ in their log line, but each ends in refuse, so the id and pc set
    // below stay untouched on refusal.
    switch (fault.kind) {
    case EventScriptFault::kNone:
        break;
    case EventScriptFault::kCutShort:
        GetLog()->Write(kLogFail, u"cEvent::Load() - cut short [id : %u]", eventId);
        return refuse(fault.reason);
    case EventScriptFault::kNotThisEvent:
        GetLog()->Write(kLogFail, u"cEvent::Load() - event number do not matched. [id : %u]", eventId);
        return refuse(fault.reason);
    case EventScriptFault::kUnknownAction:
        // fault.row is an index from 0, while fault.reason counts rows from 1: index 4 here is row
        // 5 there.
        GetLog()->Write(kLogFail, u"cEvent::Load() - unknown action type [id : %u, row : %u, type : %s]", eventId,
                        fault.row, m_table.GetString(fault.row, 1));
        return refuse(fault.reason);
    case EventScriptFault::kDamagedRow:
        GetLog()->Write(kLogFail, u"cEvent::Load() - damaged row [id : %u, row : %u]", eventId, fault.row);
        return refuse(fault.reason);
    }
    // The condition pc, the running flag and the auto-update state keep their values, so reusing
    // an event object calls for Reset before Load.
    m_eventID = eventId;
    m_eventPC = 0;
    m_finished = false;
    return true;
}

bool cEvent::ParseRow()
{
    // A finished event reports success, so a caller may go on updating it.
    if (m_finished) {
        return true;
    }
    // A pc past the last row (a jump or stored progress) ends the event
    // rather than running a row that is not there.
    if (m_eventPC >= m_table.GetRowCount()) {
        m_finished = true;
        return true;
    }
    const std::int32_t type = m_table.GetNumber(m_eventPC, 1);
    bool ok = false;
    switch (type) {
    case kActionTalk:
        ok = Talk();
        break;
    case kActionEventPopup:
        ok = EventPopup();
        break;
    case kActionEventPopupYesNo:
        ok = EventPopupYesNo();
        break;
    case kActionCheckCondition:
        ok = CheckCondition();
        break;
    case kActionReward:
        ok = Reward();
        break;
    case kActionCompleat:
        ok = Compleat();
        break;
    case kActionSetCondition:
        ok = SetCondition();
        break;
    case kActionBreak:
        ok = Break();
        break;
    case kActionJumpAndAutoUpdate:
        // The target counts rows from 1. In a script that passed the check it is at least 2, so
        // this jump cannot lead back to the header.
        ok = JumpAndAutoUpdate(m_table.GetNumberU(m_eventPC, 2));
        break;
    case kActionJumpAndBreak:
        ok = JumpAndBreak();
        break;
    case kActionSetEvent:
        ok = SetEvent();
        break;
    case kActionEventOpen:
        ok = EventOpen();
        break;
    case kActionAdventureModeOpen:
        ok = AdventureModeOpen();
        break;
    case kActionCharExp:
        ok = CharExp();
        break;
    case kActionMoney:
        ok = Money();
        break;
    case kActionCheckAction:
        ok = CheckAction();
        break;
    default:
        // Load refuses such rows; a table changed behind its back still never
        // stalls on one while reporting success.
        GetLog()->Write(kLogFail, u"cEvent::ParseRow() - unknown action type [id : %u, event pc : %u, type : %d]",
                        m_eventID, m_eventPC, type);
        return false;
    }
    if (!ok) {
        return false;
    }
    // The handler may just have moved the pc past the end. With 5 rows, a move from index 4 to 5
    // finishes the event in this same call rather than on the next update.
    if (m_eventPC >= m_table.GetRowCount()) {
        m_finished = true;
    }
    return true;
}

bool cEvent::Update()
{
    if (!m_running) {
        return true;
    }
    if (!ParseRow()) {
        GetLog()->Write(kLogFail, u"cEvent::Update() - Parsing() 실패 [id : %u, event pc : %u]", m_eventID, m_eventPC);
        return false;
    }
    return true;
}

bool cEvent::AutoUpdate()
{
    if (!m_running || !m_autoUpdate) {
        return true;
    }
    // Cleared before the row runs, so that finding it set afterwards means this row's handler
    // asked again.
    m_autoUpdate = false;
    // Kept because the handler moves the pc, and the log below must name the row that ran.
    const std::uint32_t row = m_eventPC;
    m_rowsWithoutWaiting += 1;
    if (!Update()) {
        return false;
    }
    if (!m_autoUpdate || !m_running) {
        // The count was raised before the row ran, so the 64th such row in a row stops the event.
        // A handler that calls Waited() zeroes the count during Update and does not trip this.
        m_rowsWithoutWaiting = 0;
    } else if (m_rowsWithoutWaiting >= kRowsWithoutWaiting) {
        GetLog()->Write(kLogFail, u"cEvent::AutoUpdate() - %s, row %u runs on without waiting; the event ends",
                        cGameManager::GetEventFilePath(m_eventID), row + 1);
        m_autoUpdate = false;
        m_running = false;
        m_finished = true;
        return true;
    }
    GetLog()->Write(kLogTrace, u"cEvent::Update() - Auto Update 완료 [id : %u, event pc : %u]", m_eventID, m_eventPC);
    return true;
}

bool cEvent::SetEventPC(std::uint32_t row)
{
    // Row 5 becomes index 4, and rows 0 and 1 both become index 0. Without the case for 0 the
    // unsigned subtraction would wrap to 4294967295, and ParseRow would end the event.
    m_eventPC = row == 0 ? 0 : row - 1;
    return true;
}

void cEvent::SetConditionPC(std::uint32_t row)
{
    // The index is not checked against the table here; GetRowStrings and GetConditionItemList do
    // that before they read.
    m_conditionPC = row == 0 ? 0 : row - 1;
}

std::int32_t cEvent::GetEventKind() const
{
    // With no rows the result equals kEventCompulsory, so the kind is meaningful only after a
    // successful Load.
    return m_table.GetRowCount() > 0 ? m_table.GetNumber(0, 3) : 0;
}

bool cEvent::IsRowOfType(std::uint32_t row, std::int32_t type) const
{
    // The bounds come first so that GetNumber is reached only for a cell inside the table.
    return row < m_table.GetRowCount() && m_table.GetColumnCount() > 1 && m_table.GetNumber(row, 1) == type;
}

void cEvent::ReadPairs(std::uint32_t row, std::uint32_t column, std::vector<ItemPair>& out) const
{
    const std::uint32_t columns = m_table.GetColumnCount();
    // Only the id cell ends the list. Cells 101, 3, 205, 1 and then an empty one give (101, 3) and
    // (205, 1).
    for (std::uint32_t c = column; c < columns && !m_table.IsEmpty(row, c); c += 2) {
        // A count past the last column reads 0, as a missing cell does.
        const std::uint32_t count = c + 1 < columns ? m_table.GetNumberU(row, c + 1) : 0;
        out.push_back({m_table.GetNumberU(row, c), count});
    }
}

bool cEvent::GetRowStrings(std::vector<std::u16string>& out) const
{
    out.clear();
    const std::uint32_t row = m_conditionPC;
    if (row >= m_table.GetRowCount()) {
        return true;
    }
    // Column 2 holds the condition's kind, so its arguments start at 3.
    for (std::uint32_t c = 3; c < m_table.GetColumnCount() && !m_table.IsEmpty(row, c); ++c) {
        out.emplace_back(m_table.GetString(row, c));
    }
    return true;
}

bool cEvent::GetConditionItemList(std::vector<ItemPair>& out) const
{
    out.clear();
    const std::uint32_t row = m_conditionPC;
    // Any other row or condition kind yields an empty list and still returns true.
    if (IsRowOfType(row, kActionSetCondition) && m_table.GetColumnCount() > 2 &&
        m_table.GetNumber(row, 2) == kConditionItems) {
        ReadPairs(row, 3, out);
    }
    return true;
}

bool cEvent::GetRewardItemList(std::vector<ItemPair>& out) const
{
    out.clear();
    if (m_table.GetColumnCount() <= 2) {
        return true;
    }
    // Row 0 is the header, whose later columns hold the name and kind rather than item pairs.
    for (std::uint32_t row = 1; row < m_table.GetRowCount(); ++row) {
        if (!IsRowOfType(row, kActionReward)) {
            continue;
        }
        // Marks where this row's pairs begin, so that earlier rows are not tested again.
        const std::size_t first = out.size();
        ReadPairs(row, 2, out);
        for (std::size_t i = first; i < out.size(); ++i) {
            if (out[i].item_id == 0) {
                // The list still holds the pairs read so far, the bad one included, so it is
                // usable only on true.
                return false;
            }
        }
    }
    return true;
}

bool cEvent::SumMoney(std::int32_t& gold, std::int32_t& cash) const
{
    // Summed in 64 bits because two rows of 2000000000 already pass the int32 limit; the total is
    // clamped once, after the last row, so negative amounts still offset positive ones.
    std::int64_t g = 0;
    std::int64_t c = 0;
    const std::uint32_t columns = m_table.GetColumnCount();
    for (std::uint32_t row = 1; row < m_table.GetRowCount(); ++row) {
        if (IsRowOfType(row, kActionMoney)) {
            g += columns > 2 ? m_table.GetNumber(row, 2) : 0;
            c += columns > 3 ? m_table.GetNumber(row, 3) : 0;
        }
    }
    gold = Saturate<std::int32_t>(g);
    cash = Saturate<std::int32_t>(c);
    return true;
}

bool cEvent::SumCharExp(std::uint32_t& exp) const
{
    std::int64_t sum = 0;
    for (std::uint32_t row = 1; row < m_table.GetRowCount(); ++row) {
        if (IsRowOfType(row, kActionCharExp) && m_table.GetColumnCount() > 2) {
            sum += m_table.GetNumberU(row, 2);
        }
    }
    // Three rows of 2000000000 sum to 6000000000 and come out as 4294967295 instead of wrapping.
    exp = Saturate<std::uint32_t>(sum);
    return true;
}

} // namespace Lumra
