// Setting jewels into the jewel slots of an item and taking them out again.
#include "server/session/BrisaleSession.h"

#include "framework/SingleTone.h"
#include "framework/StdPacket.h"
#include "gamedata/GameManager.h"
#include "gamedata/ItemRecords.h"
#include "gamedata/ReplyCodes.h"
#include "gamedata/messages/JewelMessages.h"
#include "server/db/DBCharacterKey.h"
#include "server/db/DBConventions.h"
#include "server/db/DBJewels.h"
#include "server/session/PlayerChange.h"
#include "server/user/BrisaleUser.h"

#include <cstdint>
#include <vector>

namespace Lumra {

namespace {

// The jewel attribute an item kind takes; 0 when it takes none (an item of
// two kinds included).
std::uint32_t JewelKindFor(std::uint32_t itemAttribute)
{
    // Whole values are matched rather than bits, which is why an item carrying two kinds reaches
    // the default.
    switch (itemAttribute) {
    case kItemAttrWeapon:
        return kItemAttrWeaponJewel;
    case kItemAttrCostume:
        return kItemAttrCostumeJewel;
    case kItemAttrAccessory:
        return kItemAttrAccessoryJewel;
    default:
        return 0;
    }
}

// The item held where the request says: 0, else the refusal code.
std::uint32_t CheckHeld(const cBrisaleUser& user, const InvenSlot& record)
{
    bool present = false;
    // The id and both bag indices must agree with the stored inventory. A read that fails is
    // reported apart from an item that is not there.
    if (!DB::CheckItemInInventory(user.GetUserId(), user.GetServerNum(), user.GetSlotNum(), record.item_id,
                                  record.slot_idx, record.inven_idx, present)) {
        return eBRPE_PROCESS_ERROR;
    }
    return present ? 0u : static_cast<std::uint32_t>(eBRPE_INVALID_VALUE);
}

// An item that takes jewels, held where the request says: 0, else the
// refusal code.
std::uint32_t CheckJewelledItem(const cBrisaleUser& user, const InvenSlot& item)
{
    bool takesJewels = false;
    if (!DB::CheckJewelItem(item.item_id, takesJewels)) {
        return eBRPE_PROCESS_ERROR;
    }
    // The item table is asked first, so an item that cannot take jewels is refused without looking
    // into the bag.
    return takesJewels ? CheckHeld(user, item) : static_cast<std::uint32_t>(eBRPE_INVALID_VALUE);
}

// The item's jewel slot is empty (or holds a jewel, `wantEmpty` false): 0,
// else the refusal code.
std::uint32_t CheckJewelSlot(const cBrisaleUser& user, const InvenSlot& item, std::int8_t jewelSlot, bool wantEmpty)
{
    bool empty = false;
    if (!DB::IsJewelEmptySlot(user.GetUserId(), user.GetServerNum(), user.GetSlotNum(), item.item_id, item.slot_idx,
                              item.inven_idx, jewelSlot, empty)) {
        return eBRPE_PROCESS_ERROR;
    }
    // Setting a jewel passes true and taking one out passes false. An occupied slot gives `empty`
    // false, so it is refused for the first and accepted for the second.
    return empty == wantEmpty ? 0u : static_cast<std::uint32_t>(eBRPE_INVALID_VALUE);
}

// `change` and the jewel placements it leaves, in one transaction; memory is
// put back when it fails.
template <typename Change> bool ChangeJewels(cBrisaleUser& user, Change&& change, std::vector<JewelPlacement>& jewels)
{
    // Copied before the change runs, because `change` may alter the list held by the user.
    const std::vector<JewelPlacement> jewelsBefore = user.GetJewelList();
    // The placements are read back inside the transaction, after the change, so they include it. A
    // failed read counts as a failed change and undoes it, which keeps the answer from showing an
    // outdated list.
    if (!ChangePlayerInTransaction(user, [&] {
            return change() &&
                   DB::GetUsingListOfJewels(user.GetUserId(), user.GetServerNum(), user.GetSlotNum(), jewels);
        })) {
        user.SetJewelList(jewelsBefore);
        return false;
    }
    user.SetJewelList(jewels);
    return true;
}

} // namespace

bool cBrisaleSession::EquipJewelReq(cStdPacket& request, Msg::EquipJewelReq& body)
{
    const InvenSlot& item = body.item;
    const InvenSlot& jewel = body.jewel;
    if (const std::uint32_t code = CheckJewelledItem(*m_user, item); code != 0) {
        return Fail(request, code);
    }
    if (const std::uint32_t code = CheckHeld(*m_user, jewel); code != 0) {
        return Fail(request, code);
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
    if (const std::uint32_t code = CheckJewelSlot(*m_user, item, body.jewel_slot, true); code != 0) {
        return Fail(request, code);
    }

    std::vector<JewelPlacement> jewels;
    // Both bag places were checked above, yet EquipJewel can still fail; ChangeJewels then
    // restores the jewel list and the handler answers with a process error.
    if (!ChangeJewels(
            *m_user, [&] { return m_user->EquipJewel(item, jewel, body.jewel_slot); }, jewels)) {
        return Fail(request, eBRPE_PROCESS_ERROR);
    }
    const PlayerInfo& player = m_user->GetPlayerInfo();
    return SendLargeAnswer(request, Msg::EquipJewelAns{player.inventory, player.gold, jewels});
}

bool cBrisaleSession::ClearJewelReq(cStdPacket& request, Msg::ClearJewelReq& body)
{
    const auto [userId, server, slot] = UserKey();
    const InvenSlot& item = body.item;
    if (const std::uint32_t code = CheckJewelledItem(*m_user, item); code != 0) {
        return Fail(request, code);
    }
    cGameManager* game = cSingleTone<cGameManager>::GetInstance();
    ItemInfo itemRow;
    if (!game->GetItemInfo(item.item_id, itemRow, false)) {
        return Fail(request, eBRPE_PROCESS_ERROR);
    }
    if (body.jewel_slot < 0 || body.jewel_slot >= itemRow.jewel_num) {
        return Fail(request, eBRPE_INVALID_VALUE);
    }
    // Passing false asks for an occupied slot, so there is a jewel to identify in the next step.
    if (const std::uint32_t code = CheckJewelSlot(*m_user, item, body.jewel_slot, false); code != 0) {
        return Fail(request, code);
    }
    std::uint32_t setJewel = 0;
    if (!DB::GetJewelSlotItemID(userId, server, slot, item.item_id, item.slot_idx, item.inven_idx, body.jewel_slot,
                                setJewel)) {
        return Fail(request, eBRPE_PROCESS_ERROR);
    }
    // The fee, the space check and the removal below all use the id from the request. Without this
    // match a player could name a cheaper jewel and pay its fee instead.
    if (setJewel != body.jewel_item_id) {
        return Fail(request, eBRPE_INVALID_VALUE);
    }
    // A jewel missing from the item table costs the least fee.
    ItemInfo jewelRow;
    const std::int32_t fee =
        game->GetItemInfo(body.jewel_item_id, jewelRow, false) ? cGameManager::GetClearJewelGold(jewelRow) : 1000;
    // Gold equal to the fee is enough: at a fee of 1,000, a player with 1,000 may go on and one
    // with 999 is refused.
    if (m_user->GetPlayerInfo().gold < fee) {
        return Fail(request, eBRPE_NOT_ENOUGH_GOLD);
    }
    // Room for one piece is checked before the change, so a full bag gets its own answer instead
    // of a general process error.
    if (!m_user->CheckInventorySpace(body.jewel_item_id, 1)) {
        return Fail(request, eBRPE_INVENTORY_FULL);
    }

    std::vector<JewelPlacement> jewels;
    // Removal and payment share one transaction: if the gold cannot be spent, the jewel stays in
    // its slot.
    if (!ChangeJewels(
            *m_user,
            [&] { return m_user->ClearJewel(item, body.jewel_item_id, body.jewel_slot) && m_user->SpentGold(fee); },
            jewels)) {
        return Fail(request, eBRPE_PROCESS_ERROR);
    }
    // Read after the change, so the answer shows the bag and the gold once the fee is paid.
    const PlayerInfo& player = m_user->GetPlayerInfo();
    return SendLargeAnswer(request, Msg::ClearJewelAns{player.inventory, player.gold, jewels});
}

} // namespace Lumra
