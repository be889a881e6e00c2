/*
 * Keeps what each assistant wears in costume_equip_info and writes dye colours to items and hair.
 * A worn costume is a row keyed by character, assistant and attribute, and an attribute is a
 * single bit. Putting one on writes its row, then deletes the rows of the attributes that the
 * item's influence mask covers. The functions begin no transaction, so one that writes in several
 * statements keeps its earlier writes when a later one fails, unless the caller holds a
 * transaction.
 */
#include "server/db/DBCostumes.h"

#include "server/db/DBInventory.h"
#include "server/db/DBRowHelpers.h"
#include "server/db/DBRows.h"

#include <vector>

namespace Lumra::DB {

using RowHelpers::Change;
using RowHelpers::ForEachKeptRow;
using RowHelpers::KeptChange;
using RowHelpers::KeptWith;

namespace {

// The nine lowest bits, 511 in all; they match the list of attributes in the delete of
// SetAssistantCostumeReq.
constexpr std::uint32_t kCostumeAttributes = 0x1FF; // bits 1 .. 256

} // namespace

// An item without a costume_info row returns false with the mask at 0, which tells it apart from a
// costume that covers nothing: that one returns true.
bool GetCostumeInfluenceAttribute(std::uint32_t itemId, std::uint32_t& mask)
{
    mask = 0;
    bool found = false;
    return ForEachKeptRow(KeptWith(u"select influence_attribute from costume_info where item_id = ?1;", itemId),
                          [&](const cSQLStatement& st) {
                              mask = ColU32(st, 0);
                              found = true;
                          }) &&
           found;
}

// The count is tested rather than the presence of a row, since COUNT yields a row even when
// nothing matches. False stands for a failed read as well as for no match.
bool CheckCostumeAttribute(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum,
                           std::uint8_t assistantId, std::uint32_t attribute)
{
    std::uint32_t count = 0;
    return ForEachKeptRow(KeptWith(u"select COUNT(is_equip) from costume_equip_info where user_id = ?1 and "
                                   u"pc_server_num = ?2 and pc_char_slot_num = ?3 and assistant_id = ?4 and "
                                   u"costume_attribute = ?5;",
                                   userId, serverNum, slotNum, assistantId, attribute),
                          [&](const cSQLStatement& st) { count = ColU32(st, 0); }) &&
           count > 0;
}

bool SetAssistantCostumeReq(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum,
                            std::uint8_t assistantId, std::uint32_t attribute, std::uint32_t itemId, std::uint32_t page,
                            std::uint32_t position)
{
    // Decides between update and insert below, so that an attribute already in use gets its row
    // rewritten instead of a second one.
    const bool exists = CheckCostumeAttribute(userId, serverNum, slotNum, assistantId, attribute);
    std::uint32_t mask = 0;
    // Read before anything is written: an item that is no known costume changes nothing.
    if (!GetCostumeInfluenceAttribute(itemId, mask)) {
        return false;
    }
    const bool written =
        exists ? KeptChange(u"update costume_equip_info set item_id = ?1, pc_slot_idx = ?2, pc_inven_idx = ?3, "
                            u"is_equip = 1 where user_id = ?4 and pc_server_num = ?5 and pc_char_slot_num = ?6 and "
                            u"assistant_id = ?7 and costume_attribute = ?8;",
                            itemId, page, position, userId, serverNum, slotNum, assistantId, attribute)
               : KeptChange(u"insert into costume_equip_info (user_id,pc_server_num,pc_char_slot_num,assistant_id,"
                            u"item_id,pc_slot_idx,pc_inven_idx,costume_attribute,is_equip) values(?1,?2,?3,?4,?5,?6,?7,"
                            u"?8,1);",
                            userId, serverNum, slotNum, assistantId, itemId, page, position, attribute);
    if (!written) {
        return false;
    }
    // The covered attributes never include the one just worn: clearing it
    // would take the new costume straight off again.
    mask &= ~attribute & kCostumeAttributes;
    // An item with mask 6 worn as attribute 4 leaves 2 here, so the worn costume of attribute 2 is
    // deleted; with mask 4 nothing is left and the work ends. In the delete, the list of single
    // bits is needed beside the bit test, because a stored attribute of 0 would pass the bit test
    // with any mask.
    if (mask == 0) {
        return true;
    }
    // Worn costumes whose attribute is one of the covered bits.
    return KeptChange(u"delete from costume_equip_info where user_id = ?1 and pc_server_num = ?2 and "
                      u"pc_char_slot_num = ?3 and assistant_id = ?4 and costume_attribute in "
                      u"(1,2,4,8,16,32,64,128,256) and (costume_attribute & ?5) = costume_attribute;",
                      userId, serverNum, slotNum, assistantId, mask);
}

// Looks for the exact item at its page and position, on whichever assistant wears it. `worn` is
// written only on success, so a caller must check the result before using it.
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
    // Any end other than kDone is an error, and the count read so far is not used.
    if (step != cSQLStatement::kDone) {
        return false;
    }
    worn = count > 0;
    return true;
}

// The item id must match besides the attribute, so a different costume worn there in the meantime
// stays on.
bool DeleteAssistantCostume(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum,
                            std::uint8_t assistantId, std::uint32_t attribute, std::uint32_t itemId)
{
    return Change(u"delete from costume_equip_info where user_id = %u and pc_server_num = %u and pc_char_slot_num = %u "
                  u"and assistant_id = %u and costume_attribute = %u and item_id = %u;",
                  userId, serverNum, slotNum, assistantId, attribute, itemId);
}

// Has no assistant in its condition: the item at that page and position is taken off whichever
// assistant wears it.
bool DeleteCostumeEquipOfItem(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum,
                              std::uint32_t itemId, std::uint32_t page, std::uint32_t position)
{
    return Change(u"delete from costume_equip_info where user_id = %u and pc_server_num = %u and pc_char_slot_num = %u "
                  u"and item_id = %u and pc_slot_idx = %u and pc_inven_idx = %u;",
                  userId, serverNum, slotNum, itemId, page, position);
}

// The colour is stored twice, in the generated_item rows found for the position and in the
// item_slot row itself, so both are updated to keep them in agreement.
bool DyeCostume(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum, std::uint32_t page,
                std::uint32_t position, std::uint32_t color)
{
    std::vector<std::uint64_t> ids;
    if (!GetGeneratedItemIDList(userId, serverNum, slotNum, page, position, ids)) {
        return false;
    }
    for (std::uint64_t id : ids) {
        if (!KeptChange(u"update generated_item set dyeing_color = ?1 where id = ?2 and pc_server_num = ?3;", color, id,
                        serverNum)) {
            return false;
        }
    }
    return KeptChange(u"update item_slot set dyeing_color = ?1 where user_id = ?2 and pc_server_num = ?3 and "
                      u"pc_char_slot_num = ?4 and slot_idx = ?5 and inven_idx = ?6;",
                      color, userId, serverNum, slotNum, page, position);
}

// The current character id and hair id are part of the condition: if the assistant has other hair
// by now, no row matches and its colour stays.
bool DyeHair(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum, std::uint8_t assistantId,
             std::uint32_t charId, std::uint16_t hairId, std::uint32_t color)
{
    return KeptChange(u"update assistant_info set hair_color = ?1 where user_id = ?2 and pc_server_num = ?3 and "
                      u"pc_char_slot_num = ?4 and id = ?5 and char_id = ?6 and hair_id = ?7;",
                      color, userId, serverNum, slotNum, assistantId, charId, hairId);
}

} // namespace Lumra::DB
