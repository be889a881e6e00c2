// Setting jewels into the jewel slots of an item and taking them out again.
#include "server/session/BrisaleSession.h"

#include "framework/SingleTone.h"
#include "framework/StdPacket.h"
#include "gamedata/GameManager.h"
#include "gamedata/ReplyCodes.h"
#include "gamedata/messages/JewelMessages.h"
#include "server/db/DBCharacterKey.h"
#include "server/db/DBConventions.h"
#include "server/db/DBJewels.h"
#include "server/user/BrisaleUser.h"

#include <cstdint>
#include <vector>

namespace Lumra {

namespace {

// The jewel attribute an item kind takes; 0 when it takes none.
std::uint32_t JewelKindFor(std::uint32_t itemAttribute)
{
    switch (itemAttribute) {
    case 1:
        return 256;
    case 2:
        return 512;
    case 4:
        return 1024;
    default:
        return 0;
    }
}

} // namespace

bool cBrisaleSession::EquipJewelReq(cStdPacket& request)
{
    Msg::EquipJewelReq body;
    if (!ReadRequest(request, body)) {
        return false;
    }
    const auto [userId, server, slot] = UserKey();
    const InvenSlot& item = body.item;
    const InvenSlot& jewel = body.jewel;
    bool takesJewels = false;
    if (!DB::CheckJewelItem(item.item_id, takesJewels)) {
        return Fail(request, eBRPE_PROCESS_ERROR);
    }
    if (!takesJewels) {
        return Fail(request, eBRPE_INVALID_VALUE);
    }
    for (const InvenSlot* record : {&item, &jewel}) {
        bool present = false;
        if (!DB::CheckItemInInventory(userId, server, slot, record->item_id, record->slot_idx, record->inven_idx,
                                      present)) {
            return Fail(request, eBRPE_PROCESS_ERROR);
        }
        if (!present) {
            return Fail(request, eBRPE_INVALID_VALUE);
        }
    }
    cGameManager* game = cSingleTone<cGameManager>::GetInstance();
    ItemInfo itemRow;
    ItemInfo jewelRow;
    if (!game->GetItemInfo(item.item_id, itemRow, false) || !game->GetItemInfo(jewel.item_id, jewelRow, false)) {
        return Fail(request, eBRPE_PROCESS_ERROR);
    }
    const std::uint32_t kind = JewelKindFor(itemRow.attribute);
    // Only the item's own slots exist.
    if (kind == 0 || jewelRow.attribute != kind || body.jewel_slot < 0 || body.jewel_slot >= itemRow.jewel_num) {
        return Fail(request, eBRPE_INVALID_VALUE);
    }
    bool empty = false;
    if (!DB::IsJewelEmptySlot(userId, server, slot, item.item_id, item.slot_idx, item.inven_idx, body.jewel_slot,
                              empty)) {
        return Fail(request, eBRPE_PROCESS_ERROR);
    }
    if (!empty) {
        return Fail(request, eBRPE_INVALID_VALUE);
    }

    const PlayerInfo before = m_user->GetPlayerInfo();
    const std::vector<JewelPlacement> jewelsBefore = m_user->GetJewelList();
    std::vector<JewelPlacement> jewels;
    bool ok = false;
    {
        DB::cTransaction transaction;
        ok = transaction.IsActive() && m_user->EquipJewel(item, jewel, body.jewel_slot) &&
             DB::GetUsingListOfJewels(userId, server, slot, jewels) && transaction.Commit();
    }
    if (!ok) {
        m_user->SetPlayerInfo(before);
        m_user->SetJewelList(jewelsBefore);
        return Fail(request, eBRPE_PROCESS_ERROR);
    }
    m_user->SetJewelList(jewels);
    const PlayerInfo& player = m_user->GetPlayerInfo();
    cStdPacket reply = BeginReply(request);
    Msg::EquipJewelAns{player.inventory, player.gold, jewels}.Write(reply);
    return SendLargeReply(reply);
}

bool cBrisaleSession::ClearJewelReq(cStdPacket& request)
{
    Msg::ClearJewelReq body;
    if (!ReadRequest(request, body)) {
        return false;
    }
    const auto [userId, server, slot] = UserKey();
    const InvenSlot& item = body.item;
    bool takesJewels = false;
    if (!DB::CheckJewelItem(item.item_id, takesJewels)) {
        return Fail(request, eBRPE_PROCESS_ERROR);
    }
    if (!takesJewels) {
        return Fail(request, eBRPE_INVALID_VALUE);
    }
    bool present = false;
    if (!DB::CheckItemInInventory(userId, server, slot, item.item_id, item.slot_idx, item.inven_idx, present)) {
        return Fail(request, eBRPE_PROCESS_ERROR);
    }
    if (!present) {
        return Fail(request, eBRPE_INVALID_VALUE);
    }
    cGameManager* game = cSingleTone<cGameManager>::GetInstance();
    ItemInfo itemRow;
    if (!game->GetItemInfo(item.item_id, itemRow, false)) {
        return Fail(request, eBRPE_PROCESS_ERROR);
    }
    if (body.jewel_slot < 0 || body.jewel_slot >= itemRow.jewel_num) {
        return Fail(request, eBRPE_INVALID_VALUE);
    }
    bool empty = false;
    if (!DB::IsJewelEmptySlot(userId, server, slot, item.item_id, item.slot_idx, item.inven_idx, body.jewel_slot,
                              empty)) {
        return Fail(request, eBRPE_PROCESS_ERROR);
    }
    if (empty) {
        return Fail(request, eBRPE_INVALID_VALUE);
    }
    std::uint32_t setJewel = 0;
    if (!DB::GetJewelSlotItemID(userId, server, slot, item.item_id, item.slot_idx, item.inven_idx, body.jewel_slot,
                                setJewel)) {
        return Fail(request, eBRPE_PROCESS_ERROR);
    }
    if (setJewel != body.jewel_item_id) {
        return Fail(request, eBRPE_INVALID_VALUE);
    }
    // A jewel missing from the item table costs the least fee.
    ItemInfo jewelRow;
    const std::int32_t fee =
        game->GetItemInfo(body.jewel_item_id, jewelRow, false) ? cGameManager::GetClearJewelGold(jewelRow) : 1000;
    if (m_user->GetPlayerInfo().gold < fee) {
        return Fail(request, eBRPE_NOT_ENOUGH_GOLD);
    }
    if (!m_user->CheckInventorySpace(body.jewel_item_id, 1)) {
        return Fail(request, eBRPE_INVENTORY_FULL);
    }

    const PlayerInfo before = m_user->GetPlayerInfo();
    const std::vector<JewelPlacement> jewelsBefore = m_user->GetJewelList();
    std::vector<JewelPlacement> jewels;
    bool ok = false;
    {
        DB::cTransaction transaction;
        ok = transaction.IsActive() && m_user->ClearJewel(item, body.jewel_item_id, body.jewel_slot) &&
             m_user->SpentGold(fee) && DB::GetUsingListOfJewels(userId, server, slot, jewels) && transaction.Commit();
    }
    if (!ok) {
        m_user->SetPlayerInfo(before);
        m_user->SetJewelList(jewelsBefore);
        return Fail(request, eBRPE_PROCESS_ERROR);
    }
    m_user->SetJewelList(jewels);
    const PlayerInfo& player = m_user->GetPlayerInfo();
    cStdPacket reply = BeginReply(request);
    Msg::ClearJewelAns{player.inventory, player.gold, jewels}.Write(reply);
    return SendLargeReply(reply);
}

} // namespace Lumra
