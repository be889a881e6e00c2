#include "gamedata/EventScriptCheck.h"

#include "framework/Text.h"
#include "gamedata/Event.h"
#include "gamedata/ScriptCells.h"

#include <string_view>

namespace Lumra {

namespace {

// The action type of a row: a number from 0 to 16 other than 12. Anything
// else, 12 included (it has no action and nothing ever moves the event off
// it), would leave the event stuck on the row.
bool EventActionType(const char16_t* cell, std::int32_t& type)
{
    std::int64_t value = 0;
    if (!cell || !ReadScriptNumber(cell, value) || value < 0 || value >= cEvent::kActionCount ||
        value == cEvent::kActionNone) {
        return false;
    }
    type = static_cast<std::int32_t>(value);
    return true;
}

// What an action reads from column 2 on: single numbers, jump targets (rows
// counted from 1), then at most one list running to the first empty cell.
enum class eEventList { kNone, kNumbers, kPairs, kItemPairs, kCondition };

struct EventActionCells {
    std::int32_t type;
    std::uint32_t numbers; // from column 2
    std::uint32_t jumps;   // the first `jumps` of those numbers
    eEventList list;       // after the numbers
};

constexpr EventActionCells kEventActionCells[] = {
    // portrait, face, text
    {cEvent::kActionTalk, 3, 0, eEventList::kNone},
    // the rows for yes and no (the question's text, a text's number or the
    // words themselves, follows)
    {cEvent::kActionEventPopup, 2, 2, eEventList::kNone},
    // the rows when met and when not
    {cEvent::kActionCheckCondition, 2, 2, eEventList::kNone},
    {cEvent::kActionReward, 0, 0, eEventList::kItemPairs},
    // kind, then its arguments
    {cEvent::kActionSetCondition, 1, 0, eEventList::kCondition},
    {cEvent::kActionJumpAndAutoUpdate, 1, 1, eEventList::kNone},
    {cEvent::kActionJumpAndBreak, 1, 1, eEventList::kNone},
    {cEvent::kActionEventOpen, 0, 0, eEventList::kNumbers},
    {cEvent::kActionAdventureModeOpen, 0, 0, eEventList::kPairs},
    {cEvent::kActionCharExp, 1, 0, eEventList::kNone},
    // gold, cash: each from 0 to kScriptGoldMax (the item lists' counts from 0
    // to kScriptItemCountMax)
    {cEvent::kActionMoney, 2, 0, eEventList::kNone},
    {cEvent::kActionCheckAction, 1, 0, eEventList::kNone},
};

// How many cells make one argument of a condition kind (0: no such kind).
std::uint32_t EventConditionGroup(std::int32_t kind)
{
    switch (kind) {
    case cEvent::kConditionEvents:
    case cEvent::kConditionTime:
        return 1;
    case cEvent::kConditionItems:
    case cEvent::kConditionMonsters:
    case cEvent::kConditionStages:
        return 2;
    case cEvent::kConditionSkillLevels:
        return 4;
    default:
        return 0;
    }
}

std::u16string EventCell(const cCSVLoader& table, std::uint32_t row, std::uint32_t column)
{
    const char16_t* cell = column < table.GetColumnCount() ? table.GetString(row, column) : nullptr;
    return cell != nullptr ? std::u16string(cell) : std::u16string();
}

// Why the cells row `row`'s action reads are not whole; empty when they are.
std::u16string EventCellDamage(const cCSVLoader& table, std::uint32_t row, std::int32_t type,
                               const std::function<bool(std::uint32_t)>& knownItem)
{
    const std::u16string where = u"damaged: row " + ToU16(row + 1);
    const EventActionCells* cells = nullptr;
    for (const EventActionCells& entry : kEventActionCells) {
        cells = entry.type == type ? &entry : cells;
    }
    if (cells == nullptr) {
        return {};
    }
    std::uint32_t column = 2;
    for (std::uint32_t i = 0; i < cells->numbers; ++i, ++column) {
        const std::u16string cell = EventCell(table, row, column);
        if (!IsScriptNumber(cell)) {
            return where + u", column " + ToU16(column + 1) + u" is not a number";
        }
        std::int64_t amount = 0;
        if (type == cEvent::kActionMoney && (!ReadScriptNumber(cell, amount) || !IsScriptGold(amount))) {
            return where + u", column " + ToU16(column + 1) + (i == 0 ? u" gives gold" : u" gives cash") +
                   u" out of range (0 to " + ToU16(kScriptGoldMax) + u")";
        }
        const std::uint32_t target = table.GetNumberU(row, column);
        if (i < cells->jumps && (target < 2 || target > table.GetRowCount())) {
            return where + u", column " + ToU16(column + 1) + u" leads to row " + ToU16(target) +
                   u", not a row of the script";
        }
    }
    if (cells->list == eEventList::kNone) {
        return {};
    }
    std::uint32_t group = cells->list == eEventList::kNumbers ? 1 : 2;
    if (cells->list == eEventList::kCondition) {
        group = EventConditionGroup(table.GetNumber(row, 2));
        if (group == 0) {
            return where + u" has no known condition";
        }
    }
    // The list runs to the first empty cell; nothing may follow it.
    std::uint32_t count = 0;
    const std::uint32_t first = column;
    // Items in pairs of an id and a count.
    const bool items = cells->list == eEventList::kItemPairs ||
                       (cells->list == eEventList::kCondition && table.GetNumber(row, 2) == cEvent::kConditionItems);
    for (; column < table.GetColumnCount() && !table.IsEmpty(row, column); ++column, ++count) {
        const std::u16string cell = EventCell(table, row, column);
        if (!IsScriptNumber(cell)) {
            return where + u", column " + ToU16(column + 1) + u" is not a number";
        }
        const bool itemId = items && (column - first) % 2 == 0;
        std::int64_t amount = 0;
        if (items && !itemId && (!ReadScriptNumber(cell, amount) || !IsScriptItemCount(amount))) {
            return where + u", column " + ToU16(column + 1) + u" counts items out of range (0 to " +
                   ToU16(kScriptItemCountMax) + u")";
        }
        // An id that reads 0 fails its reward or check where it runs.
        if (itemId && knownItem && table.GetNumberU(row, column) != 0 && !knownItem(table.GetNumberU(row, column))) {
            return where + u", column " + ToU16(column + 1) + u" names item " + ToU16(table.GetNumberU(row, column)) +
                   u", which is not in the game";
        }
    }
    for (std::uint32_t rest = column; rest < table.GetColumnCount(); ++rest) {
        if (!table.IsEmpty(row, rest)) {
            return where + u", column " + ToU16(column + 1) + u" is empty inside its list";
        }
    }
    // An empty list is no argument at all (a condition over none is met).
    if (count % group != 0) {
        return where + u" holds " + ToU16(count) + u" arguments where whole groups of " + ToU16(group) + u" are read";
    }
    return {};
}

// Why row `row` (its action type read) is not whole; empty when it is.
std::u16string EventRowDamage(const cCSVLoader& table, std::uint32_t row, std::int32_t type,
                              const std::function<bool(std::uint32_t)>& knownItem)
{
    if (std::u16string damage = EventCellDamage(table, row, type, knownItem); !damage.empty()) {
        return damage;
    }
    if (row > 0 && table.GetColumnCount() > 0 && !table.IsEmpty(row, 0)) {
        return u"damaged: row " + ToU16(row + 1) + u", column 1 is not empty";
    }
    return {};
}

} // namespace

std::u16string EventScriptDamage(const cCSVLoader& table, std::uint32_t eventId,
                                 const std::function<bool(std::uint32_t)>& knownItem)
{
    return CheckEventScript(table, eventId, knownItem).reason;
}

EventScriptFault CheckEventScript(const cCSVLoader& table, std::uint32_t eventId,
                                  const std::function<bool(std::uint32_t)>& knownItem)
{
    using F = EventScriptFault;
    if (table.EndsInsideRow()) {
        return {F::kCutShort, table.GetRowCount(),
                u"cut short: row " + ToU16(table.GetRowCount() + 1) + u" is not whole"};
    }
    if (table.GetRowCount() == 0) {
        return {F::kNotThisEvent, 0, u"empty"};
    }
    if (table.GetNumberU(0, 0) != eventId) {
        return {F::kNotThisEvent, 0, u"damaged: its first row is not event " + ToU16(eventId)};
    }
    for (std::uint32_t row = 0; row < table.GetRowCount(); ++row) {
        std::int32_t type = 0;
        if (!EventActionType(table.GetString(row, 1), type)) {
            return {F::kUnknownAction, row, u"damaged: row " + ToU16(row + 1) + u" has no known action"};
        }
        if (std::u16string damage = EventRowDamage(table, row, type, knownItem); !damage.empty()) {
            return {F::kDamagedRow, row, std::move(damage)};
        }
    }
    return {};
}

} // namespace Lumra
