/*
 * Builds recipe listings for a character or an order sheet, and reports the crafting orders in
 * progress. A listing runs in two passes: one query fills the recipes, then GetMakingIngredients
 * runs once per recipe. The state reader works out each order's progress from the time elapsed
 * since its start, and orders that have just run out of time go to SetMakingItemComplete, so
 * reading the state can also write to the database. The reading functions clear their output list
 * first, and after a false result that list may be partly filled.
 */
#include "server/db/DBItemMaking.h"

#include "framework/SingleTone.h"
#include "gamedata/GameManager.h"
#include "gamedata/TickCount.h"
#include "gamedata/messages/ItemMakingMessages.h"
#include "server/db/DBConventions.h"
#include "server/db/DBRowColumns.h"
#include "server/db/DBRowHelpers.h"
#include "server/db/DBRows.h"

#include <algorithm>

namespace Lumra::DB {

using RowHelpers::ForEachKeptRow;
using RowHelpers::ForEachRow;

namespace {

// Gives the bits that the recipe query tests against item.attribute. One shared bit is enough: 0x6
// accepts an attribute with 0x2 or 0x4 set. The 0 for other kinds makes the `&` test false on
// every row, so such a kind gives an empty list and not an error.
std::uint32_t KindMask(std::uint32_t kind)
{
    switch (kind) {
    case kMakingWeapons:
        return 0x1;
    case kMakingLooks:
        return 0x6;
    case kMakingCures:
        return 0x1080;
    default:
        return 0;
    }
}

void ReadRecipe(const cSQLStatement& st, std::vector<MakingItemInfo>& out)
{
    // Columns are read by position, so both recipe queries must select item_id, price, making_time
    // and level_min in this order. The ingredients are filled in later by AddIngredients.
    MakingItemInfo row;
    cRowColumns(st).Read(row.item_id, row.price, row.making_time, row.level_min);
    out.push_back(std::move(row));
}

// Recipes are read whole first: the ingredient reads need the connection.
bool AddIngredients(std::vector<MakingItemInfo>& recipes)
{
    for (MakingItemInfo& recipe : recipes) {
        // A recipe without ingredient rows passes with an empty list; only a failed read stops the
        // loop, and the recipes after it are then left without ingredients.
        if (!GetMakingIngredients(recipe.item_id, recipe.ingredients)) {
            return false;
        }
    }
    return true;
}

bool ReadRecipesWithIngredients(const std::u16string& sql, std::vector<MakingItemInfo>& out)
{
    out.clear();
    // The && keeps the order: ingredients are read only after the recipe statement has run to its
    // end, and not at all if it failed.
    return ForEachRow(sql, [&](const cSQLStatement& st) { ReadRecipe(st, out); }) && AddIngredients(out);
}

} // namespace

bool GetPCMakingItemList(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum, std::uint32_t kind,
                         std::vector<MakingItemInfo>& out)
{
    out.clear();
    std::u16string sql;
    // A natural join matches on every column name the two tables share, so adding a column with a
    // common name to either one changes which recipes are found. The item table is joined only for
    // its attribute bits.
    if (!Format(sql,
                u"select making_item_info.item_id, making_item_info.price, making_item_info.making_time, "
                u"making_item_info.level_min from pc_making_item_list natural join making_item_info, item where "
                u"user_id = %u and pc_server_num = %u and pc_char_slot_num = %u and (item.attribute & %u) and "
                u"making_item_info.item_id = item.id;",
                userId, serverNum, slotNum, KindMask(kind))) {
        return false;
    }
    return ReadRecipesWithIngredients(sql, out);
}

bool GetMakingIngredients(std::uint32_t itemId, std::vector<MakingIngredient>& out)
{
    out.clear();
    cSQLStatement* st = Kept(u"select ingredient_item_id, number_of_required from making_item_info natural join "
                             u"making_ingredient_items where item_id = ?1;");
    if (st == nullptr || !st->Bind(1, itemId)) {
        return false;
    }
    cSQLStatement::eStep step;
    // The loop ends on anything other than a row. Only kDone means the list is whole; any other
    // ending returns false, with the rows read so far still in the list.
    while ((step = st->Step()) == cSQLStatement::kRow) {
        out.push_back(MakingIngredient{ColU32(*st, 0), ColU32(*st, 1)});
    }
    return step == cSQLStatement::kDone;
}

bool GetOrderSheetItems(std::uint32_t orderSheetId, std::vector<std::uint32_t>& out)
{
    out.clear();
    cSQLStatement* st = Kept(u"select order_item_id from order_item_set where order_sheet_id = ?1;");
    if (st == nullptr || !st->Bind(1, orderSheetId)) {
        return false;
    }
    cSQLStatement::eStep step;
    while ((step = st->Step()) == cSQLStatement::kRow) {
        out.push_back(ColU32(*st, 0));
    }
    return step == cSQLStatement::kDone;
}

bool GetMakingOrderItemInfo(std::uint32_t orderSheetId, std::vector<MakingItemInfo>& out)
{
    out.clear();
    std::vector<std::uint32_t> items;
    // The list read here serves only to refuse a sheet without items, since the query below finds
    // the items again by itself. Because that query uses `in`, an item listed twice on the sheet
    // still gives one recipe.
    if (!GetOrderSheetItems(orderSheetId, items) || items.empty()) {
        return false;
    }
    // In stored order, as a scan gives them (the index would give them by id).
    return ForEachKeptRow(RowHelpers::KeptWith(u"select making_item_info.item_id, making_item_info.price, "
                                               u"making_item_info.making_time, making_item_info.level_min from "
                                               u"making_item_info where item_id in (select order_item_id from "
                                               u"order_item_set where order_sheet_id = ?1) order by rowid;",
                                               orderSheetId),
                          [&](const cSQLStatement& st) { ReadRecipe(st, out); }) &&
           AddIngredients(out);
}

bool GetMakingItemState(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum,
                        std::vector<ItemMakingState>& out)
{
    const cGameManager* game = cSingleTone<cGameManager>::GetInstance();
    // The lambda is used only during this call, to look up making times while the rows are read.
    return GetMakingItemState(
        userId, serverNum, slotNum, [game](std::uint32_t itemId) { return game->GetMakingTime(itemId); }, out);
}

bool GetMakingItemState(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum,
                        const MakingTimeLookup& makingTime, std::vector<ItemMakingState>& out)
{
    out.clear();
    std::u16string sql;
    // The %s takes an SQL expression for the seconds since start_time. It lands in column 2, which
    // is why the row is read in two parts around it.
    if (!Format(sql,
                u"select item_id, local_id, %s, item_cnt, making_id, is_complete from making_item_state where "
                u"user_id = %u and pc_server_num = %u and pc_char_slot_num = %u;",
                ElapsedSecondsSince(u"start_time"), userId, serverNum, slotNum)) {
        return false;
    }
    std::vector<ItemMakingState> finished;
    const bool read = ForEachRow(sql, [&](const cSQLStatement& st) {
        ItemMakingState entry;
        cRowColumns(st).Read(entry.item_id, entry.local_id);
        // A start in the future (the clock was set back) counts as just begun.
        const long long seconds = std::max(0LL, static_cast<long long>(st.ColumnInt64(2)));
        // Making times are in milliseconds, so the stored seconds are scaled to match: 90 s
        // becomes 90000.
        const std::uint64_t elapsed = static_cast<std::uint64_t>(seconds) * 1000u;
        entry.start_clock = TickCountBefore(elapsed, false);
        // An empty lookup counts as time 0. That skips the division below, and the order is then
        // complete as soon as one whole second has passed.
        const std::uint32_t duration = makingTime ? makingTime(entry.item_id) : 0;
        if (duration > 0) {
            // For example, 30000 ms of a 120000 ms order gives 0.25.
            const float progress = static_cast<float>(static_cast<double>(elapsed) / duration);
            entry.progress = std::min(1.0f, std::max(0.0f, progress));
        }
        cRowColumns(st, 3).Read(entry.item_cnt, entry.making_id).Flag(entry.is_complete);
        // The comparison is strict: a 60000 ms order shows progress 1.0 at 60000 but turns
        // complete only at the next whole second, 61000.
        if (duration < elapsed) {
            // Only orders not yet stored as complete are collected, so later calls do not write
            // the same rows again.
            if (entry.is_complete == 0) {
                entry.is_complete = 1;
                finished.push_back(entry);
            }
            entry.progress = 1.0f;
        }
        out.push_back(entry);
    });
    if (!read) {
        return false;
    }
    // The update waits until all rows have been read. The empty test is needed because
    // SetMakingItemComplete returns false for an empty list, which would turn a normal read into a
    // failure.
    return finished.empty() || SetMakingItemComplete(userId, serverNum, slotNum, finished);
}

bool SetMakingItemComplete(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum,
                           const std::vector<ItemMakingState>& entries)
{
    // Without entries the statement would end in `and ()`, which is not valid SQL.
    if (entries.empty()) {
        return false;
    }
    std::u16string sql;
    // The bracket opened here must enclose all the entries. `and` binds tighter than `or`, so
    // without it every entry after the first would also match other characters' orders.
    if (!Format(sql,
                u"update making_item_state set is_complete = 1 where user_id = %u and pc_server_num = %u and "
                u"pc_char_slot_num = %u and (",
                userId, serverNum, slotNum)) {
        return false;
    }
    for (std::size_t i = 0; i < entries.size(); ++i) {
        std::u16string piece;
        // An order is matched on all three ids together. Two entries give `(making_id = 5 and
        // item_id = 10 and local_id = 1) or (making_id = 6 and ...)`.
        if (!Format(piece, u"(making_id = %u and item_id = %u and local_id = %u)", entries[i].making_id,
                    entries[i].item_id, entries[i].local_id)) {
            return false;
        }
        if (i > 0) {
            sql += u" or ";
        }
        sql += piece;
    }
    sql += u");";
    return Execute(sql);
}

} // namespace Lumra::DB
