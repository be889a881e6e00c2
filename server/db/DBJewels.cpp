/*
 * Moves jewels between the inventory table item_slot and the placement table using_list_of_jewels,
 * and answers questions about both. The generated item id is the thread through it all: it stays
 * the same while the jewel's row changes table. EquipJewel looks the ids up by inventory position,
 * adds the placement and then removes the inventory row; ClearJewel does the reverse.
 * GetItemSlotInEquipJewel yields the jewel entry and generated id that ClearJewel takes as
 * arguments. In the placement queries, page and position are pc_equip_slot_idx and
 * pc_equip_inven_idx of the item that carries the jewel.
 */
#include "server/db/DBJewels.h"

#include "server/db/DBInventory.h"
#include "server/db/DBRowColumns.h"
#include "server/db/DBRowHelpers.h"
#include "server/db/DBRows.h"

namespace Lumra::DB {

using RowHelpers::Change;
using RowHelpers::Select;

namespace {

// A count(...) read of one slot or position.
template <typename... Args> bool CountRows(std::uint32_t& count, std::u16string_view format, const Args&... args)
{
    // A count without grouping gives one row even when nothing matches, so the callback normally
    // runs once. The reset leaves 0 behind when the read fails.
    count = 0;
    return Select(format, args...).Each([&](const cSQLStatement& st) { count = ColU32(st, 0); });
}

} // namespace

bool GetUsingListOfJewels(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum,
                          std::vector<JewelPlacement>& out)
{
    out.clear();
    // The columns must stay in the order of the Read call below, which takes them by position.
    return Select(u"select jewel_item_id, equip_item_id, jewel_slot_idx, pc_equip_slot_idx, pc_equip_inven_idx from "
                  u"using_list_of_jewels where user_id = %u and pc_server_num = %u and pc_char_slot_num = %u",
                  userId, serverNum, slotNum)
        .Each([&](const cSQLStatement& st) {
            JewelPlacement row;
            // The jewel slot is the low byte of the stored number.
            cRowColumns(st).Read(row.jewel_item_id, row.equip_item_id, row.jewel_slot_idx, row.pc_equip_slot_idx,
                                 row.pc_equip_inven_idx);
            out.push_back(row);
        });
}

// Both the item id and its position must match. If another kind of item lies at that position, the
// placements stored for the first kind are not returned.
bool GetJewelsOfEquipItem(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum,
                          std::uint32_t equipItemId, std::uint32_t page, std::uint32_t position,
                          std::vector<JewelPlacementDetail>& out)
{
    out.clear();
    return Select(u"select generated_jewel_item_id, jewel_item_id, generated_equip_item_id, equip_item_id, "
                  u"jewel_slot_idx, pc_equip_slot_idx, pc_equip_inven_idx from using_list_of_jewels where user_id = %u "
                  u"and pc_server_num = %u and pc_char_slot_num = %u and equip_item_id = %u and pc_equip_slot_idx = %u "
                  u"and pc_equip_inven_idx = %u",
                  userId, serverNum, slotNum, equipItemId, page, position)
        .Each([&](const cSQLStatement& st) {
            JewelPlacementDetail row;
            // These are the fields of the plain listing plus the two generated ids, each placed
            // ahead of its item id; the select above has the same order.
            cRowColumns(st).Read(row.generated_jewel_item_id, row.jewel_item_id, row.generated_equip_item_id,
                                 row.equip_item_id, row.jewel_slot_idx, row.pc_equip_slot_idx, row.pc_equip_inven_idx);
            out.push_back(row);
        });
}

bool CheckJewelItem(std::uint32_t itemId, bool& takesJewels)
{
    cSQLStatement* st = Kept(u"select jewel_num > 0 from item where id = ?1;");
    if (st == nullptr || !st->Bind(1, itemId)) {
        return false;
    }
    cSQLStatement::eStep step;
    // An unknown item gives no row, so the loop body never runs and the result is still true.
    // Callers therefore have to set takesJewels before the call to tell that case apart.
    while ((step = st->Step()) == cSQLStatement::kRow) {
        takesJewels = ColFlag(*st, 0);
    }
    return step == cSQLStatement::kDone;
}

bool CheckItemInInventory(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum, std::uint32_t itemId,
                          std::uint32_t page, std::uint32_t position, bool& present)
{
    std::uint32_t count = 0;
    // COUNT(count) counts rows whose count column is not null; it does not add up quantities. One
    // row holding a stack of 20 counts as 1, which is enough for a yes or no answer.
    if (!CountRows(count,
                   u"select COUNT(count) from item_slot where user_id = %u and pc_server_num = %u and "
                   u"pc_char_slot_num = %u and id = %u and slot_idx = %u and inven_idx = %u",
                   userId, serverNum, slotNum, itemId, page, position)) {
        return false;
    }
    // Written only after a good read; on false the caller's value is unchanged.
    present = count != 0;
    return true;
}

// Tells whether no placement row names this jewel slot of the item. It does not look at how many
// jewel slots the item kind has, so an index beyond them also reads as empty; CheckJewelItem
// covers only whether the kind has slots at all.
bool IsJewelEmptySlot(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum, std::uint32_t equipItemId,
                      std::uint32_t page, std::uint32_t position, std::int8_t jewelSlot, bool& empty)
{
    std::uint32_t count = 0;
    // The jewel slot is a signed byte, hence %d here while the unsigned values use %u.
    if (!CountRows(count,
                   u"select COUNT(generated_equip_item_id) from using_list_of_jewels where user_id = %u and "
                   u"pc_server_num = %u and pc_char_slot_num = %u and equip_item_id = %u and pc_equip_slot_idx = %u "
                   u"and pc_equip_inven_idx = %u and jewel_slot_idx = %d",
                   userId, serverNum, slotNum, equipItemId, page, position, jewelSlot)) {
        return false;
    }
    empty = count == 0;
    return true;
}

bool GetJewelSlotItemID(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum, std::uint32_t equipItemId,
                        std::uint32_t page, std::uint32_t position, std::int8_t jewelSlot, std::uint32_t& jewelItemId)
{
    // Cleared first, so an empty slot leaves 0 along with the false result.
    jewelItemId = 0;
    return Select(u"select jewel_item_id from using_list_of_jewels where user_id = %u and pc_server_num = %u and "
                  u"pc_char_slot_num = %u and equip_item_id = %u and pc_equip_slot_idx = %u and pc_equip_inven_idx "
                  u"= %u and jewel_slot_idx = %d",
                  userId, serverNum, slotNum, equipItemId, page, position, jewelSlot)
        .Found([&](const cSQLStatement& st) { jewelItemId = ColU32(st, 0); });
}

bool EquipJewel(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum, const InvenSlot& equip,
                const InvenSlot& jewel, std::int8_t jewelSlot)
{
    std::vector<std::uint64_t> equipIds;
    std::vector<std::uint64_t> jewelIds;
    // Both positions are resolved to generated ids before anything is written. The two item_id
    // values are stored as passed in, so the caller must give entries that really describe these
    // positions.
    if (!GetGeneratedItemIDList(userId, serverNum, slotNum, equip.slot_idx, equip.inven_idx, equipIds) ||
        !GetGeneratedItemIDList(userId, serverNum, slotNum, jewel.slot_idx, jewel.inven_idx, jewelIds)) {
        return false;
    }
    // An item cannot be set into itself.
    if (equipIds.size() != 1 || jewelIds.size() != 1 || equipIds[0] == jewelIds[0]) {
        // A position with no item gives an empty list and a stack of three gives three ids; both
        // are refused, since the placement row holds exactly one id for each side.
        return false;
    }
    const std::uint64_t jewelId = jewelIds[0];
    // The placement is added before the inventory row is deleted, so when this insert fails the
    // jewel is still in the inventory and the call can simply return.
    if (!Change(u"insert into using_list_of_jewels (generated_jewel_item_id,jewel_item_id,generated_equip_item_id,"
                u"equip_item_id,user_id,pc_server_num,pc_char_slot_num,pc_equip_slot_idx,pc_equip_inven_idx,"
                u"jewel_slot_idx) values(%I64u, %u, %I64u, %u, %u, %u, %u, %u, %u, %d);",
                jewelId, jewel.item_id, equipIds[0], equip.item_id, userId, serverNum, slotNum, equip.slot_idx,
                equip.inven_idx, jewelSlot)) {
        return false;
    }
    // The row is found by generated id and not by position, so it is the very jewel that was just
    // placed that leaves the inventory.
    return Change(u"delete from item_slot where user_id = %u and pc_server_num = %u and pc_char_slot_num = %u and "
                  u"generated_item_id = %I64u;",
                  userId, serverNum, slotNum, jewelId);
}

bool GetGeneratedJewelItemID(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum,
                             const InvenSlot& equip, std::uint32_t jewelItemId, std::int8_t jewelSlot,
                             std::uint64_t& generatedId)
{
    generatedId = 0;
    // The search uses the jewel's item id as well as the slot, so a slot holding a different kind
    // of jewel counts as not found.
    return Select(u"select generated_jewel_item_id from using_list_of_jewels where user_id = %u and pc_server_num = "
                  u"%u and pc_char_slot_num = %u and jewel_item_id = %u and pc_equip_slot_idx = %u and "
                  u"pc_equip_inven_idx = %u and equip_item_id = %u and jewel_slot_idx = %d;",
                  userId, serverNum, slotNum, jewelItemId, equip.slot_idx, equip.inven_idx, equip.item_id, jewelSlot)
        .Found([&](const cSQLStatement& st) { generatedId = ColU64(st, 0); });
}

bool GetGeneratedItemInfo(std::uint16_t serverNum, std::uint64_t generatedId, InvenSlot& out)
{
    // Only these four fields are reset. The position fields of `out` are not touched, because a
    // generated item's row is read here without any place in the inventory.
    out.item_id = 0;
    out.current_lev = 0;
    out.count = 0;
    out.dyeing_color = 0;
    return Select(u"select item_id, current_lev, dyeing_color from generated_item where pc_server_num = %u and id = "
                  u"%I64u;",
                  serverNum, generatedId)
        .Found([&](const cSQLStatement& st) {
            cRowColumns(st).Read(out.item_id, out.current_lev, out.dyeing_color);
            // A generated id stands for one single item, so the count is set here and not read.
            out.count = 1;
        });
}

bool GetItemSlotInEquipJewel(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum,
                             const InvenSlot& equip, std::uint32_t jewelItemId, std::int8_t jewelSlot, InvenSlot& jewel,
                             std::uint64_t& generatedId)
{
    std::uint64_t id = 0;
    InvenSlot entry;
    // Each step needs the one before it: the placement gives the generated id, the id gives the
    // item's data, and the last test confirms that both tables agree on the item id.
    if (!GetGeneratedJewelItemID(userId, serverNum, slotNum, equip, jewelItemId, jewelSlot, id) ||
        !GetGeneratedItemInfo(serverNum, id, entry) || entry.item_id != jewelItemId) {
        return false;
    }
    // Both outputs are set only once all checks have passed, so a false result leaves them as they
    // were. The copied entry carries no inventory position from the database; ClearJewel takes the
    // target separately.
    jewel = entry;
    generatedId = id;
    return true;
}

bool ClearJewel(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum, const InvenSlot& equip,
                const InvenSlot& jewel, std::uint64_t generatedJewelId, std::int8_t jewelSlot, std::uint32_t targetPage,
                std::uint32_t targetPosition)
{
    // Only a placement that existed may give its jewel back: otherwise the
    // insert would make an item out of nothing.
    bool removed = false;
    // `removed` separates a delete that ran but matched nothing from one that took a row.
    // Repeating the call with the same arguments matches nothing the second time, so the jewel is
    // given back only once.
    if (!Change(removed,
                u"delete from using_list_of_jewels where user_id = %u and pc_server_num = %u and pc_char_slot_num = "
                u"%u and jewel_item_id = %u and pc_equip_slot_idx = %u and pc_equip_inven_idx = %u and "
                u"equip_item_id = %u and jewel_slot_idx = %d and generated_jewel_item_id = %I64u;",
                userId, serverNum, slotNum, jewel.item_id, equip.slot_idx, equip.inven_idx, equip.item_id, jewelSlot,
                generatedJewelId) ||
        !removed) {
        return false;
    }
    // Level, count and colour come from the `jewel` argument, since the placement row does not
    // supply them; the entry filled by GetItemSlotInEquipJewel has them, with count 1. The
    // generated id is the one just deleted, so the jewel remains the same item.
    return Change(u"insert into item_slot (user_id,pc_server_num,pc_char_slot_num,id,current_lev,count,"
                  u"dyeing_color,slot_idx,inven_idx,generated_item_id) values(%u,%u,%u,%u,%u,%u,%u,%u,%u,%I64u);",
                  userId, serverNum, slotNum, jewel.item_id, jewel.current_lev, jewel.count, jewel.dyeing_color,
                  targetPage, targetPosition, generatedJewelId);
}

} // namespace Lumra::DB
