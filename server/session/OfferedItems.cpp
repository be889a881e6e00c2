/*
 * Checks that an item can be handed over, stopping at the first refusal; it changes neither the
 * inventory nor the database, and `code` stays unwritten on success.
 */
#include "server/session/OfferedItems.h"

#include "gamedata/CharacterRecords.h"
#include "gamedata/ReplyCodes.h"
#include "server/db/DBCostumes.h"
#include "server/user/BrisaleUser.h"

namespace Lumra {

bool CheckOfferedItem(const cBrisaleUser& user, std::uint32_t itemId, std::uint32_t page, std::uint32_t position,
                      std::uint16_t count, InvenSlot& held, std::uint32_t& code)
{
    if (count == 0) {
        code = eBRPE_INVALID_VALUE;
        return false;
    }
    bool worn = false;
    // Asked before the inventory is read, so a worn item is reported as equipped even when too few
    // are held.
    if (!DB::CheckAssistantEquipmentItem(user.GetUserId(), user.GetServerNum(), user.GetSlotNum(), itemId, page,
                                         position, worn)) {
        code = eBRPE_PROCESS_ERROR;
        return false;
    }
    if (worn) {
        code = eBRPE_ITEM_EQUIPPED;
        return false;
    }
    // The record's own id is compared too, so another item at that position is refused.
    if (itemId == 0 || !user.GetItemInfo(itemId, page, position, held) || held.item_id != itemId) {
        code = eBRPE_INVALID_VALUE;
        return false;
    }
    if (held.count < count) {
        code = eBRPE_PROCESS_ERROR;
        return false;
    }
    return true;
}

} // namespace Lumra
