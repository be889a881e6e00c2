/*
 * Changes single values of a character's dragons, assistants and items, and answers whether
 * recipes are known and what a shop sells. Functions that serve both dragons and assistants take
 * isDragon, which picks the table and the way the row is found. Leaving the hospital deletes the
 * entry and then goes through SetHealth; both status setters end in the shared SetStatus.
 * CheckPCOrderSheet gets a sheet's recipes from ReadOrderSheetRecipes and asks CheckPCItemMaking
 * about them one by one. The checks return whether the query worked and give their answer through
 * a reference.
 */
#include "server/db/DBCare.h"

#include "server/db/DBAccess.h"
#include "server/db/DBConventions.h"
#include "server/db/DBItemMaking.h"
#include "server/db/DBRowHelpers.h"
#include "server/db/DBRows.h"

namespace Lumra::DB {

using RowHelpers::Change;
using RowHelpers::ChangeRequired;
using RowHelpers::KeptChangeRequired;

namespace {

// The first column of every row as a number.
bool ReadU32List(std::u16string_view sql, std::vector<std::uint32_t>& values)
{
    cSQLStatement st;
    if (!Prepare(sql, st)) {
        return false;
    }
    // Cleared only after the statement is prepared, so a query that cannot be prepared leaves the
    // caller's values alone.
    values.clear();
    return RowHelpers::ForEachKeptRow(&st, [&](cSQLStatement& row) { values.push_back(ColU32(row, 0)); });
}

// Generated items held at an inventory position. A row without a generated
// item names none (never the item with id 0), unlike GetGeneratedItemIDList.
bool ReadGeneratedIdsAt(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum, std::uint32_t page,
                        std::uint32_t position, std::vector<std::uint64_t>& ids)
{
    // Emptied first, so a position without a matching row yields no ids rather than those of an
    // earlier call.
    ids.clear();
    return RowHelpers::Select(u"select generated_item_id from item_slot where %s and slot_idx = %u and inven_idx = %u",
                              CharacterScope(userId, serverNum, slotNum), page, position)
        .Each([&](const cSQLStatement& st) {
            if (!st.IsNull(0)) {
                ids.push_back(ColU64(st, 0));
            }
        });
}

// Item ids of the recipes an order sheet teaches; false for a sheet without
// items. Only the ids: GetMakingOrderItemInfo would read every ingredient too.
bool ReadOrderSheetRecipes(std::uint32_t orderSheetId, std::vector<std::uint32_t>& recipeItems)
{
    recipeItems.clear();
    std::vector<std::uint32_t> sheetItems;
    // A sheet that cannot be read and one that lists nothing end the same way, so a caller cannot
    // mistake an empty sheet for one whose recipes are all known.
    if (!GetOrderSheetItems(orderSheetId, sheetItems) || sheetItems.empty()) {
        return false;
    }
    for (const std::uint32_t item : sheetItems) {
        // Looks each sheet item up among the items that can be made; one without a row there is
        // skipped. The result can thus be shorter than the sheet, or even empty, while the
        // function still returns true.
        cSQLStatement* st = Kept(u"select item_id from making_item_info where item_id = ?1;");
        if (st == nullptr || !st->Bind(1, item)) {
            return false;
        }
        cSQLStatement::eStep step;
        while ((step = st->Step()) == cSQLStatement::kRow) {
            recipeItems.push_back(ColU32(*st, 0));
        }
        // One failed lookup ends the call, since a shortened list would look like a sheet with
        // fewer recipes.
        if (step != cSQLStatement::kDone) {
            return false;
        }
    }
    return true;
}

} // namespace

bool SetLeaveTheHospital(bool isDragon, std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum,
                         std::uint32_t id)
{
    // Only a finished entry leaves; the caller has checked that there is one.
    const bool removed = RowHelpers::KeptChange(
        isDragon ? u"delete from dragon_cure_state where user_id = ?1 and pc_server_num = ?2 and "
                   u"pc_char_slot_num = ?3 and dragon_id = ?4 and is_full_recovery = 1;"
                 : u"delete from assistant_cure_state where user_id = ?1 and pc_server_num = ?2 "
                   u"and pc_char_slot_num = ?3 and assistant_id = ?4 and is_full_recovery = 1;",
        userId, serverNum, slotNum, id);
    // The health is touched only after the delete succeeded. The order matters because a patient
    // still listed must keep its health: the cure queries derive the cure time from it.
    return removed && SetHealth(isDragon, userId, serverNum, slotNum, id, 0);
}

bool SetHealth(bool isDragon, std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum, std::uint32_t id,
               std::uint32_t health)
{
    // The plus turns a column into an expression, so SQLite cannot use an index on it, while the
    // comparison still gives the same matches. The user and slot therefore still protect against
    // changing another character's dragon, but do not steer the search. The assistant's text
    // leaves them plain so that its key can be used.
    return KeptChangeRequired(isDragon
                                  ? u"update dragon_info set health = ?1 where +user_id = ?2 and pc_server_num = ?3 "
                                    u"and +pc_char_slot_num = ?4 and id = ?5;"
                                  : u"update assistant_info set health = ?1 where user_id = ?2 and pc_server_num = "
                                    u"?3 and pc_char_slot_num = ?4 and id = ?5;",
                              health, userId, serverNum, slotNum, id);
}

bool SetDragonName(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum, std::uint32_t dragonId,
                   std::u16string_view name)
{
    // Refused before the database is reached. The length is counted in UTF-16 units, so a
    // character outside the basic plane uses two of the allowed places.
    if (name.empty() || name.size() > kDragonNameMax) {
        return false;
    }
    // The name is passed as a bound text and not formatted into the statement, so a quote
    // character in it stays part of the name. Only the numbers go in through the format.
    return RowHelpers::TextsChangeRequired({name},
                                           u"update dragon_info set name = ?1 where +user_id = %u and pc_server_num = "
                                           u"%u and +pc_char_slot_num = %u and id = %u",
                                           userId, serverNum, slotNum, dragonId);
}

bool SetAssistantWaitState(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum,
                           std::uint8_t assistantId, bool wait)
{
    // The wanted state and its opposite are bound as a pair: waiting sets 1 where the row holds 0,
    // and the reverse sets 0 where it holds 1. A row already in the wanted state is not matched.
    // The result is that of the run alone; no check for a changed row is made here, unlike in
    // SetStatus.
    cSQLStatement* st = Kept(u"update assistant_info set is_wait_state = ?1 where is_wait_state = ?2 and user_id = ?3 "
                             u"and pc_server_num = ?4 and pc_char_slot_num = ?5 and id = ?6;");
    return st != nullptr && st->Bind(1, wait ? 1 : 0) && st->Bind(2, wait ? 0 : 1) && st->Bind(3, userId) &&
           st->Bind(4, serverNum) && st->Bind(5, slotNum) && st->Bind(6, assistantId) && st->Run();
}

bool SetDragonWaitState(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum, std::uint32_t dragonId,
                        bool wait)
{
    // Back from an engagement: the care values count from now. The dragon is
    // found by its id ('+' keeps SQLite from walking every dragon of the
    // character through the key index instead).
    cSQLStatement* st =
        Kept(wait ? u"update dragon_info set is_wait_state = 1, hunger_update_time = datetime('now', 'localtime'), "
                    u"stress_update_time = datetime('now', 'localtime'), cleanliness_update_time = datetime('now', "
                    u"'localtime'), loyalty_update_time = datetime('now', 'localtime') where is_wait_state = 0 and "
                    u"+user_id = ?1 and pc_server_num = ?2 and +pc_char_slot_num = ?3 and id = ?4;"
                  : u"update dragon_info set is_wait_state = 0 where is_wait_state = 1 and +user_id = ?1 and "
                    u"pc_server_num = ?2 and +pc_char_slot_num = ?3 and id = ?4;");
    return st != nullptr && st->Bind(1, userId) && st->Bind(2, serverNum) && st->Bind(3, slotNum) &&
           st->Bind(4, dragonId) && st->Run();
}

namespace {

// A dragon is found by its id ('+' keeps SQLite from walking every dragon of
// the character); a character has one assistant, found by its key.
#define WYRM_SET_STATUS(table, user, slot)                                                                             \
    u"update " table u" set current_hp = ?1, max_hp = ?2, current_mp = ?3, max_mp = ?4, level = ?5, "                  \
    u"total_exp = ?6, current_exp = ?7, striking_power = ?8, defensive_power = ?9, agility = ?10, "                    \
    u"ability_point = ?11, pure_max_hp = ?12, pure_max_mp = ?13, pure_striking_power = ?14, "                          \
    u"pure_defensive_power = ?15, pure_agility = ?16 "                                                                 \
    u"where " user u" = ?17 and pc_server_num = ?18 and " slot u" = ?19 and id = ?20;"

bool SetStatus(bool isDragon, std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum, std::uint32_t id,
               const DragonStatus& s)
{
    // The macro arguments must be string literals, since they are joined to the text at compile
    // time. That yields two fixed statements with identical numbering, which differ only in the
    // table and in the plus signs.
    cSQLStatement* st = Kept(isDragon ? WYRM_SET_STATUS(u"dragon_info", u"+user_id", u"+pc_char_slot_num")
                                      : WYRM_SET_STATUS(u"assistant_info", u"user_id", u"pc_char_slot_num"));
    bool applied = false;
    // Parameters 1 to 16 are the stats in the order of the set list, 17 to 20 the owner and the
    // id. The chain stops at the first bind that fails, so a half-bound statement is never run. An
    // id that does not belong to the character matches no row, and `applied` turns that into a
    // failure.
    return st != nullptr && st->Bind(1, s.current_hp) && st->Bind(2, s.max_hp) && st->Bind(3, s.current_mp) &&
           st->Bind(4, s.max_mp) && st->Bind(5, s.level) && st->Bind(6, s.total_exp) && st->Bind(7, s.current_exp) &&
           st->Bind(8, s.striking_power) && st->Bind(9, s.defensive_power) && st->Bind(10, s.agility) &&
           st->Bind(11, s.ability_point) && st->Bind(12, s.pure_max_hp) && st->Bind(13, s.pure_max_mp) &&
           st->Bind(14, s.pure_striking_power) && st->Bind(15, s.pure_defensive_power) &&
           st->Bind(16, s.pure_agility) && st->Bind(17, userId) && st->Bind(18, serverNum) && st->Bind(19, slotNum) &&
           st->Bind(20, id) && RunChange(*st, applied) && applied;
}

#undef WYRM_SET_STATUS

} // namespace

bool SetAssistantStatus(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum, std::uint8_t assistantId,
                        const AssistantStatus& status)
{
    // Goes through the function written for dragons, so AssistantStatus has to stay usable as a
    // DragonStatus. A stat added to one must be handled for both tables.
    return SetStatus(false, userId, serverNum, slotNum, assistantId, status);
}

bool SetDragonStatus(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum, std::uint32_t dragonId,
                     const DragonStatus& status)
{
    return SetStatus(true, userId, serverNum, slotNum, dragonId, status);
}

bool SetPCItemLevel(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum, std::uint32_t itemId,
                    std::uint32_t page, std::uint32_t position, std::uint32_t level)
{
    // The level is held twice, in the slot and in the generated item lying there, and both have to
    // agree. The ids are collected completely before the first update, so no read is open on
    // item_slot while it is changed.
    std::vector<std::uint64_t> generated;
    if (!ReadGeneratedIdsAt(userId, serverNum, slotNum, page, position, generated)) {
        return false;
    }
    // An item without a generated counterpart gives an empty list; then only the slot row below is
    // updated.
    for (const std::uint64_t id : generated) {
        // Generated ids are 64 bits wide and need %I64u; with %u the id would not be formatted at
        // its full width.
        if (!Change(u"update generated_item set current_lev = %u where id = %I64u and pc_server_num = %u;", level, id,
                    serverNum)) {
            return false;
        }
    }
    // The slot is written last and decides the result. It must match the page, the position and
    // the item id together, so a slot that now holds another item does not get the level.
    return ChangeRequired(
        u"update item_slot set current_lev = %u where %s and slot_idx = %u and inven_idx = %u and id = %u;", level,
        CharacterScope(userId, serverNum, slotNum), page, position, itemId);
}

bool CheckPCItemMaking(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum, std::uint32_t itemId,
                       bool& onList)
{
    // Set before anything can fail, so `onList` is false on an error as well. Only the return
    // value tells an unknown recipe from a failed query.
    onList = false;
    cSQLStatement* st = Kept(u"select COUNT(item_id) from pc_making_item_list where user_id = ?1 and "
                             u"pc_server_num = ?2 and pc_char_slot_num = ?3 and item_id = ?4;");
    if (st == nullptr || !st->Bind(1, userId) || !st->Bind(2, serverNum) || !st->Bind(3, slotNum) ||
        !st->Bind(4, itemId)) {
        return false;
    }
    cSQLStatement::eStep step;
    while ((step = st->Step()) == cSQLStatement::kRow) {
        // COUNT delivers its single row even for no match, so this runs for unknown recipes too
        // and then stores false.
        onList = ColU32(*st, 0) >= 1;
    }
    return step == cSQLStatement::kDone;
}

bool CheckPCOrderSheet(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum, std::uint32_t orderSheetId,
                       bool& allOnList)
{
    // Starts as true and is only ever lowered, so it has a meaning only when the function returns
    // true: after a failure it can still be true.
    allOnList = true;
    std::vector<std::uint32_t> recipes;
    // When none of the sheet's items has a recipe the list is empty, the loop does not run and the
    // answer stays true.
    if (!ReadOrderSheetRecipes(orderSheetId, recipes)) {
        return false;
    }
    for (const std::uint32_t itemId : recipes) {
        bool onList = false;
        if (!CheckPCItemMaking(userId, serverNum, slotNum, itemId, onList)) {
            return false;
        }
        // The first unknown recipe settles the answer: with three recipes and the second unknown,
        // the third is not queried. The return value is true because the check itself succeeded.
        if (!onList) {
            allOnList = false;
            return true;
        }
    }
    return true;
}

bool GetPCShopSellList(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum, std::uint32_t shopId,
                       std::vector<std::uint32_t>& itemIds)
{
    std::u16string sql;
    // The text is built first and the list is read only if that worked, so a formatting failure
    // leaves `itemIds` untouched. The shop id is matched against the local_id column.
    return Format(sql, u"select item_id from pc_shop_sell_list where %s and local_id = %u;",
                  CharacterScope(userId, serverNum, slotNum), shopId) &&
           ReadU32List(sql, itemIds);
}

} // namespace Lumra::DB
