/*
 * Keeps characters' items and money in the database. A unit is a generated_item row for its
 * identity and owner, plus an item_slot row while it lies in an inventory; adding one writes both,
 * and taking one out deletes the second but only clears the owner mark on the first. PushPCItems
 * numbers and places new units, while PopPCItem lists the ids at a position, detaches jewels and a
 * worn costume, then releases the units. Gold and tokens share one bounded update, and cash has
 * its own. Nothing here begins or commits a transaction, so a caller that needs all or nothing
 * must wrap the calls.
 */
#include "server/db/DBInventory.h"

#include "framework/Text.h"
#include "server/db/DBClock.h"
#include "server/db/DBConventions.h"
#include "server/db/DBCostumes.h"
#include "server/db/DBRowColumns.h"
#include "server/db/DBRowHelpers.h"
#include "server/db/DBJewels.h"
#include "server/db/DBRows.h"

#include <algorithm>
#include <string>

namespace Lumra::DB {

using RowHelpers::Change;
using RowHelpers::ForEachRow;
using RowHelpers::Select;

namespace {

constexpr std::uint32_t kTutorialFoodItem = 209;

// These numbers are stored in generated_item.possession_form, so changing one would give existing
// rows another meaning. WriteItemExchange stores a third value, 2, for items put up for sale.
enum ePossessionForm : std::int32_t { kInInventory = 0, kForMail = 1 };

// The placeholders are not in column order at the end: ?9 fills both dates, so a new row starts
// with them equal, and ?8 fills possession_form after them. Keep the bind numbers in step with the
// text when adding a column.
bool InsertGeneratedItem(std::uint64_t id, std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum,
                         std::uint32_t itemId, std::uint16_t level, std::uint32_t color, std::int32_t form,
                         const std::string& now)
{
    cSQLStatement* st =
        Kept(u"insert into generated_item (id,item_id,current_lev,dyeing_color,is_the_current_owner,user_id,"
             u"pc_server_num,pc_char_slot_num,created_date,last_update_date,possession_form) values(?1, ?2, ?3, ?4, 1, "
             u"?5, ?6, ?7, ?9, ?9, ?8);");
    return st != nullptr && st->Bind(1, id) && st->Bind(2, itemId) && st->Bind(3, level) && st->Bind(4, color) &&
           st->Bind(5, userId) && st->Bind(6, serverNum) && st->Bind(7, slotNum) && st->Bind(8, form) &&
           st->Bind(9, now) && st->Run();
}

// Writes count as a literal 1, so three units at one position are three rows that differ in
// generated_item_id. The page goes into slot_idx and the position into inven_idx, the pairing the
// other queries here rely on.
bool InsertItemSlot(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum, std::uint32_t itemId,
                    std::uint16_t level, std::uint32_t color, std::uint32_t page, std::uint32_t position,
                    std::uint64_t generatedId)
{
    cSQLStatement* st =
        Kept(u"insert into item_slot (user_id,pc_server_num,pc_char_slot_num,id,current_lev,count,dyeing_color,"
             u"slot_idx,inven_idx,generated_item_id) values(?1,?2,?3,?4,?5,1,?6,?7,?8,?9);");
    return st != nullptr && st->Bind(1, userId) && st->Bind(2, serverNum) && st->Bind(3, slotNum) &&
           st->Bind(4, itemId) && st->Bind(5, level) && st->Bind(6, color) && st->Bind(7, page) &&
           st->Bind(8, position) && st->Bind(9, generatedId) && st->Run();
}

// The item (or a set jewel) no longer belongs to anyone; the row stays.
bool ReleaseOwner(std::uint64_t generatedId, std::uint16_t serverNum)
{
    // Ids are unique only within a server, so the row is matched by id and server number together.
    // The result says that the statement ran, not that a row was found.
    cSQLStatement* st = Kept(u"update generated_item set is_the_current_owner = 0, last_update_date = datetime('now', "
                             u"'localtime') where id = ?1 and pc_server_num = ?2;");
    return st != nullptr && st->Bind(1, generatedId) && st->Bind(2, serverNum) && st->Run();
}

// Frees the jewels set in the item at a position: each loses its link to the item and then its
// owner. `removed` is set to true when there were some but is never set to false here, so the
// caller clears it beforehand and it can gather over several units.
bool ReleaseJewels(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum, std::uint32_t itemId,
                   std::uint32_t page, std::uint32_t position, bool& removed)
{
    // The list is read in full before the first delete, so the loop does not change the table
    // while a query is still walking it.
    std::vector<JewelPlacementDetail> jewels;
    if (!GetJewelsOfEquipItem(userId, serverNum, slotNum, itemId, page, position, jewels)) {
        return false;
    }
    for (const JewelPlacementDetail& jewel : jewels) {
        if (!Change(u"delete from using_list_of_jewels where generated_jewel_item_id = %I64u and "
                    u"generated_equip_item_id = %I64u and pc_server_num = %u",
                    jewel.generated_jewel_item_id, jewel.generated_equip_item_id, serverNum) ||
            !ReleaseOwner(jewel.generated_jewel_item_id, serverNum)) {
            return false;
        }
    }
    if (!jewels.empty()) {
        removed = true;
    }
    return true;
}

// The column name becomes part of the statement text, so pass only fixed names, as SetAddGold and
// SetAddToken do. The range test and the addition are one statement, so no other write can come
// between them. With 100 gold, a change of -150 gives -50, the where clause matches no row, and
// the call returns true with *applied false. A character that does not exist gives the same
// answer.
bool AddPcInfoAmount(std::u16string_view column, std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum,
                     std::int32_t change, bool* applied)
{
    // Gold moves on most requests: one kept statement per column, the change
    // bound, refused (no row changed) when it would leave 0 .. kMoneyCap.
    std::u16string sql;
    if (!Format(sql,
                u"update pc_info set %s = %s + ?1 where user_id = ?2 and server_num = ?3 and char_slot_num = ?4 and "
                u"%s + ?1 >= 0 and (%s + ?1) <= %d",
                column, column, column, column, kMoneyCap)) {
        return false;
    }
    cSQLStatement* st = Kept(sql);
    bool changed = false;
    const bool ran = st != nullptr && st->Bind(1, change) && st->Bind(2, userId) && st->Bind(3, serverNum) &&
                     st->Bind(4, slotNum) && RunChange(*st, changed);
    // Written on failure too, so a caller's flag never keeps an old value.
    if (applied != nullptr) {
        *applied = changed;
    }
    return ran;
}

} // namespace

bool GetPCItemSlotList(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum,
                       std::vector<InvenSlot>& out)
{
    out.clear();
    // The order by rowid decides which row of a stack comes first, and that row gives the entry
    // its id, level and colour.
    return Select(u"select id, current_lev, count, dyeing_color, slot_idx, inven_idx from item_slot where user_id = %u "
                  u"and pc_server_num = %u and pc_char_slot_num = %u order by rowid;",
                  userId, serverNum, slotNum)
        .Each([&](const cSQLStatement& st) {
            InvenSlot row;
            cRowColumns(st).Read(row.item_id, row.current_lev, row.count, row.dyeing_color, row.slot_idx,
                                 row.inven_idx);
            // Merges rows of one position into the entry already made for it. Two rows of count 1
            // at page 0, position 3 become one entry with count 2; the second row's other columns
            // are dropped.
            for (InvenSlot& entry : out) {
                if (entry.slot_idx == row.slot_idx && entry.inven_idx == row.inven_idx) {
                    entry.count = static_cast<std::uint16_t>(entry.count + row.count);
                    return;
                }
            }
            out.push_back(row);
        });
}

// Adds up the counts of all rows at the position, while id, level and colour are overwritten by
// each row and so come from the last one read. Page and position are filled in only when a row is
// found, which keeps the result all zero for an empty position.
bool GetPCItemSlot(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum, std::uint32_t page,
                   std::uint32_t position, InvenSlot& out)
{
    out = InvenSlot{};
    return Select(u"select id, current_lev, count, dyeing_color from item_slot where user_id = %u and pc_server_num = "
                  u"%u and pc_char_slot_num = %u and slot_idx = %u and inven_idx = %u;",
                  userId, serverNum, slotNum, page, position)
        .Each([&](const cSQLStatement& st) {
            out.item_id = ColU32(st, 0);
            out.current_lev = static_cast<std::uint16_t>(ColU32(st, 1));
            out.count = static_cast<std::uint16_t>(out.count + ColU32(st, 2));
            out.dyeing_color = ColU32(st, 3);
            out.slot_idx = page;
            out.inven_idx = position;
        });
}

// On a failure while stepping, `out` holds the ids read so far, so use it only after a true.
bool GetGeneratedItemIDList(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum, std::uint32_t page,
                            std::uint32_t position, std::vector<std::uint64_t>& out)
{
    out.clear();
    cSQLStatement* st = Kept(u"select generated_item_id from item_slot where user_id = ?1 and pc_server_num = ?2 and "
                             u"pc_char_slot_num = ?3 and slot_idx = ?4 and inven_idx = ?5;");
    if (st == nullptr || !st->Bind(1, userId) || !st->Bind(2, serverNum) || !st->Bind(3, slotNum) ||
        !st->Bind(4, page) || !st->Bind(5, position)) {
        return false;
    }
    cSQLStatement::eStep step;
    while ((step = st->Step()) == cSQLStatement::kRow) {
        out.push_back(ColU64(*st, 0));
    }
    // The loop ends both at the last row and on an error; only kDone means that the list is
    // complete.
    return step == cSQLStatement::kDone;
}

bool GetItem209Count(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum, std::uint32_t& count)
{
    count = 0;
    // Counting rows equals counting units because InsertItemSlot stores each unit as its own row.
    return Select(u"select COUNT(id) from item_slot where user_id = %u and pc_server_num = %u and pc_char_slot_num = "
                  u"%u and id = %u",
                  userId, serverNum, slotNum, kTutorialFoodItem)
        .Each([&](const cSQLStatement& st) { count = ColU32(st, 0); });
}

bool GetNextGeneratedItemID(std::uint16_t serverNum, std::uint64_t& id)
{
    // MAX over no rows is one NULL row rather than no row, which is how the first item of a server
    // comes to get id 0.
    return RowHelpers::NextIdAfterMax(
        RowHelpers::KeptWith(u"select MAX(id) from generated_item where pc_server_num = ?1;", serverNum), id);
}

// Writes generated_item rows only, with no item_slot row, so the inventory readers do not see
// these items. With a largest id of 41 and count 3 the new ids are 42, 43 and 44. That numbering
// holds only while nobody else adds items for the server between the read and the last insert.
bool CreatePCItem(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum, std::uint32_t itemId,
                  std::uint16_t level, std::uint32_t color, std::uint32_t count, std::vector<std::uint64_t>& ids)
{
    // The ids follow the server's largest one by one: read it once.
    std::uint64_t id = 0;
    std::string now;
    // A count of 0 skips both reads and succeeds with `ids` unchanged. The time is read once, so
    // the whole batch carries the same dates.
    if (count > 0 && (!GetNextGeneratedItemID(serverNum, id) || !ReadNowLocal(now))) {
        return false;
    }
    for (std::uint32_t i = 0; i < count; ++i, ++id) {
        if (!InsertGeneratedItem(id, userId, serverNum, slotNum, itemId, level, color, kForMail, now)) {
            return false;
        }
        ids.push_back(id);
    }
    return true;
}

bool PushPCItems(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum,
                 const std::vector<PushedUnits>& pushes)
{
    // The ids follow the server's largest one by one: read it once. Each
    // unit is two rows of kept statements; most of their cost is the tables'
    // and indexes' own work, which one statement for many rows would not save.
    const bool any = std::any_of(pushes.begin(), pushes.end(), [](const PushedUnits& p) { return p.count > 0; });
    std::uint64_t id = 0;
    std::string now;
    if (any && (!GetNextGeneratedItemID(serverNum, id) || !ReadNowLocal(now))) {
        return false;
    }
    for (const PushedUnits& push : pushes) {
        // The id is declared outside both loops and keeps counting across pushes: with a largest
        // id of 9, pushes of 2 and 1 units get 10 and 11, then 12.
        for (std::uint32_t i = 0; i < push.count; ++i, ++id) {
            if (!InsertGeneratedItem(id, userId, serverNum, slotNum, push.itemId, push.level, push.color, kInInventory,
                                     now) ||
                !InsertItemSlot(userId, serverNum, slotNum, push.itemId, push.level, push.color, push.page,
                                push.position, id)) {
                return false;
            }
        }
    }
    return true;
}

bool PushPCItem(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum, std::uint32_t itemId,
                std::uint16_t level, std::uint32_t color, std::uint32_t count, std::uint32_t page,
                std::uint32_t position)
{
    return PushPCItems(userId, serverNum, slotNum, {{itemId, level, color, count, page, position}});
}

// Takes the first `count` ids listed at the position: with 5, 6 and 7 held and a count of 2, 5 and
// 6 go and 7 stays. For each unit the attachments come off first, then the inventory row, then the
// ownership. After the opening check a false can still come midway, when earlier units are already
// gone.
bool PopPCItem(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum, std::uint32_t itemId,
               std::uint32_t count, std::uint32_t page, std::uint32_t position, bool& jewelsRemoved, bool& wasWorn,
               std::vector<std::uint64_t>* ids)
{
    if (ids != nullptr) {
        ids->clear();
    }
    jewelsRemoved = false;
    wasWorn = false;

    std::vector<std::uint64_t> held;
    // Checked before the first write, so asking for too many changes nothing; it also keeps
    // held[i] below within bounds.
    if (!GetGeneratedItemIDList(userId, serverNum, slotNum, page, position, held) || held.size() < count) {
        return false;
    }
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint64_t generatedId = held[i];
        bool takesJewels = false;
        if (!CheckJewelItem(itemId, takesJewels)) {
            return false;
        }
        if (takesJewels && !ReleaseJewels(userId, serverNum, slotNum, itemId, page, position, jewelsRemoved)) {
            return false;
        }
        if (!CheckAssistantEquipmentItem(userId, serverNum, slotNum, itemId, page, position, wasWorn)) {
            return false;
        }
        if (wasWorn && !DeleteCostumeEquipOfItem(userId, serverNum, slotNum, itemId, page, position)) {
            return false;
        }
        // A position holding another item than the one named must not lose
        // that item's ownership while its inventory row stays.
        bool removed = false;
        cSQLStatement* remove =
            Kept(u"delete from item_slot where user_id = ?1 and pc_server_num = ?2 and pc_char_slot_num = ?3 and "
                 u"slot_idx = ?4 and inven_idx = ?5 and id = ?6 and generated_item_id = ?7;");
        // RunChange reports whether a row was deleted, and `removed` must be true before
        // ReleaseOwner runs. This ties the two tables together: ownership is cleared only for a
        // unit whose inventory row has just gone.
        if (remove == nullptr || !remove->Bind(1, userId) || !remove->Bind(2, serverNum) || !remove->Bind(3, slotNum) ||
            !remove->Bind(4, page) || !remove->Bind(5, position) || !remove->Bind(6, itemId) ||
            !remove->Bind(7, generatedId) || !RunChange(*remove, removed) || !removed ||
            !ReleaseOwner(generatedId, serverNum)) {
            return false;
        }
        // Reported only once the unit is fully out, so after a failure the list names just the
        // units completed before it.
        if (ids != nullptr) {
            ids->push_back(generatedId);
        }
    }
    return true;
}

bool SetAddGold(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum, std::int32_t change,
                bool* applied)
{
    return AddPcInfoAmount(u"gold", userId, serverNum, slotNum, change, applied);
}

bool SetAddToken(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum, std::int32_t change,
                 bool* applied)
{
    return AddPcInfoAmount(u"token", userId, serverNum, slotNum, change, applied);
}

// Matches by account id alone, since the balance is in user_info and has no server or slot. Its
// text has no varying part, so it is built once, on the first call.
bool SetAddCash(std::uint32_t userId, std::int32_t change, bool* applied)
{
    // Kept like gold: refused (no row changed) when it would leave 0 .. kMoneyCap.
    static const std::u16string sql = u"update user_info set cash = cash + ?1 where id = ?2 and cash + ?1 >= 0 and "
                                      u"(cash + ?1) <= " +
                                      ToU16(kMoneyCap);
    cSQLStatement* st = Kept(sql);
    bool changed = false;
    const bool ran = st != nullptr && st->Bind(1, change) && st->Bind(2, userId) && RunChange(*st, changed);
    if (applied != nullptr) {
        *applied = changed;
    }
    return ran;
}

} // namespace Lumra::DB
