#include "server/db/DBCostumes.h"

#include "server/db/DBInventory.h"
#include "server/db/DBRowHelpers.h"
#include "server/db/DBRows.h"

#include <vector>

namespace Lumra::DB {

using RowHelpers::Change;
using RowHelpers::ForEachRow;

namespace {

constexpr int kCostumeAttributes = 9; // bits 1 .. 256

} // namespace

bool GetCostumeInfluenceAttribute(std::uint32_t itemId, std::uint32_t& mask)
{
    mask = 0;
    bool found = false;
    std::u16string sql;
    return Format(sql, u"select influence_attribute from costume_info where item_id = %u;", itemId) &&
           ForEachRow(sql,
                      [&](const cSQLStatement& st) {
                          mask = ColU32(st, 0);
                          found = true;
                      }) &&
           found;
}

bool CheckCostumeAttribute(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum,
                           std::uint8_t assistantId, std::uint32_t attribute)
{
    std::uint32_t count = 0;
    std::u16string sql;
    return Format(sql,
                  u"select COUNT(is_equip) from costume_equip_info where user_id = %u and pc_server_num = %u and "
                  u"pc_char_slot_num = %u and assistant_id = %u and costume_attribute = %u;",
                  userId, serverNum, slotNum, assistantId, attribute) &&
           ForEachRow(sql, [&](const cSQLStatement& st) { count = ColU32(st, 0); }) && count > 0;
}

bool SetAssistantCostumeReq(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum,
                            std::uint8_t assistantId, std::uint32_t attribute, std::uint32_t itemId, std::uint32_t page,
                            std::uint32_t position)
{
    const bool exists = CheckCostumeAttribute(userId, serverNum, slotNum, assistantId, attribute);
    std::uint32_t mask = 0;
    if (!GetCostumeInfluenceAttribute(itemId, mask)) {
        return false;
    }
    const bool written =
        exists
            ? Change(u"update costume_equip_info set item_id = %u, pc_slot_idx = %u, pc_inven_idx = %u, is_equip "
                     u"= 1 where user_id = %u and pc_server_num = %u and pc_char_slot_num = %u and assistant_id = "
                     u"%u and costume_attribute = %u;",
                     itemId, page, position, userId, serverNum, slotNum, assistantId, attribute)
            : Change(
                  u"insert into costume_equip_info (user_id,pc_server_num,pc_char_slot_num,assistant_id,"
                  u"item_id,pc_slot_idx,pc_inven_idx,costume_attribute,is_equip) values(%u,%u,%u,%u,%u,%u,%u,%u,%u);",
                  userId, serverNum, slotNum, assistantId, itemId, page, position, attribute, 1u);
    if (!written) {
        return false;
    }
    // The covered attributes never include the one just worn: clearing it
    // would take the new costume straight off again.
    mask &= ~attribute;
    std::u16string sql;
    if (!Format(sql,
                u"delete from costume_equip_info where user_id = %u and pc_server_num = %u and pc_char_slot_num = %u "
                u"and assistant_id = %u and (",
                userId, serverNum, slotNum, assistantId)) {
        return false;
    }
    bool any = false;
    for (int bit = 0; bit < kCostumeAttributes; ++bit) {
        const std::uint32_t value = 1u << bit;
        if ((mask & value) == 0) {
            continue;
        }
        std::u16string piece;
        if (!Format(piece, any ? u" or costume_attribute = %u" : u"costume_attribute = %u", value)) {
            return false;
        }
        sql += piece;
        any = true;
    }
    if (!any) {
        return true;
    }
    sql += u");";
    return Execute(sql);
}

bool CheckAssistantEquipmentItem(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum,
                                 std::uint32_t itemId, std::uint32_t page, std::uint32_t position, bool& worn)
{
    std::int32_t count = 0;
    cSQLStatement* st =
        Kept(u"select COUNT(item_id) from costume_equip_info where user_id = ?1 and pc_server_num = ?2 and "
             u"pc_char_slot_num = ?3 and item_id = ?4 and pc_slot_idx = ?5 and pc_inven_idx = ?6 and is_equip = 1;");
    if (st == nullptr || !st->Bind(1, userId) || !st->Bind(2, serverNum) || !st->Bind(3, slotNum) ||
        !st->Bind(4, itemId) || !st->Bind(5, page) || !st->Bind(6, position)) {
        return false;
    }
    cSQLStatement::eStep step;
    while ((step = st->Step()) == cSQLStatement::kRow) {
        count = ColI32(*st, 0);
    }
    if (step != cSQLStatement::kDone) {
        return false;
    }
    worn = count > 0;
    return true;
}

bool DeleteAssistantCostume(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum,
                            std::uint8_t assistantId, std::uint32_t attribute, std::uint32_t itemId)
{
    return Change(u"delete from costume_equip_info where user_id = %u and pc_server_num = %u and pc_char_slot_num = %u "
                  u"and assistant_id = %u and costume_attribute = %u and item_id = %u;",
                  userId, serverNum, slotNum, assistantId, attribute, itemId);
}

bool DeleteCostumeEquipOfItem(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum,
                              std::uint32_t itemId, std::uint32_t page, std::uint32_t position)
{
    return Change(u"delete from costume_equip_info where user_id = %u and pc_server_num = %u and pc_char_slot_num = %u "
                  u"and item_id = %u and pc_slot_idx = %u and pc_inven_idx = %u;",
                  userId, serverNum, slotNum, itemId, page, position);
}

bool DyeCostume(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum, std::uint32_t page,
                std::uint32_t position, std::uint32_t color)
{
    std::vector<std::uint64_t> ids;
    if (!GetGeneratedItemIDList(userId, serverNum, slotNum, page, position, ids)) {
        return false;
    }
    for (std::uint64_t id : ids) {
        if (!Change(u"update generated_item set dyeing_color = %u where id = %I64u and pc_server_num = %u;", color, id,
                    serverNum)) {
            return false;
        }
    }
    return Change(u"update item_slot set dyeing_color = %u where user_id = %u and pc_server_num = %u and "
                  u"pc_char_slot_num = %u and slot_idx = %u and inven_idx = %u;",
                  color, userId, serverNum, slotNum, page, position);
}

bool DyeHair(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum, std::uint8_t assistantId,
             std::uint32_t charId, std::uint16_t hairId, std::uint32_t color)
{
    return Change(u"update assistant_info set hair_color = %u where user_id = %u and pc_server_num = %u and "
                  u"pc_char_slot_num = %u and id = %u and char_id = %u and hair_id = %u;",
                  color, userId, serverNum, slotNum, assistantId, charId, hairId);
}

} // namespace Lumra::DB
