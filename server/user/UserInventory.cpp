/*
 * Adds, removes and alters items in a user's inventory and keeps the database and
 * m_playerInfo.inventory in step. Removal, levelling and the jewel methods check the slot in
 * memory, write to the database, and change the slot only once the write succeeded. Pushing goes
 * the other way: it places the items in memory first and puts the old slots back if the write
 * fails. Mail delivery alternates the two, placement by placement, and restores a backup on
 * failure. When a removal raises its jewels or worn flag, UpdateJewelInfo reloads that data and
 * sends it to the client.
 */
#include "server/user/BrisaleUser.h"

#include "framework/StdPacket.h"
#include "gamedata/CharacterLimits.h"
#include "gamedata/CharacterWire.h"
#include "gamedata/GameManager.h"
#include "gamedata/ItemInfo.h"
#include "gamedata/MailRecords.h"
#include "gamedata/messages/PushMessages.h"
#include "server/db/DBAccess.h"
#include "server/db/DBAssistant.h"
#include "server/db/DBCare.h"
#include "server/db/DBConventions.h"
#include "server/db/DBInventory.h"
#include "server/db/DBJewels.h"
#include "server/db/DBMail.h"
#include "server/user/UserFail.h"

#include <algorithm>
#include <array>

namespace Lumra {

namespace {

// Bounds a merged stack in ClearJewel; PlaceItem takes its limit per item from GetItemStackSize
// instead.
constexpr std::uint32_t kMaxStack = 99;

// Leaves slot_idx and inven_idx alone: the entry keeps its place in the grid, FindSlot can still
// reach it, and item_id 0 marks it as free for the second pass of PlaceItem.
void Empty(InvenSlot& slot)
{
    slot.item_id = 0;
    slot.current_lev = 0;
    slot.count = 0;
    slot.dyeing_color = kUndyedColor;
}

} // namespace

bool cBrisaleUser::GetItemCnt(std::uint32_t itemId, std::uint32_t page, std::uint32_t position, std::uint16_t& count)
{
    if (itemId == 0 || !ValidPage(page)) {
        return UserFail(u"GetItemCnt", u"argument");
    }
    return cCommonUserData::GetItemCnt(itemId, page, position, count);
}

// True means that the position exists, not that it holds something: a free entry answers true with
// item id 0. When no entry matches, itemId is left as the caller set it.
bool cBrisaleUser::GetInventoryItemID(std::uint32_t page, std::uint32_t position, std::uint32_t& itemId) const
{
    for (const InvenSlot& slot : m_playerInfo.inventory) {
        if (slot.slot_idx == page && slot.inven_idx == position) {
            itemId = slot.item_id;
            return true;
        }
    }
    return false;
}

// Places one item in memory only, in two passes: stacks of the same item first, then free entries.
// Each slot touched adds one record to writes for the later database call and one copy of its old
// content to undo. On failure the slots already changed stay changed, so the caller must apply
// undo.
bool cBrisaleUser::PlaceItem(const InvenSlot& item, std::vector<DB::PushedUnits>& writes,
                             std::vector<std::pair<std::size_t, InvenSlot>>& undo)
{
    if (item.item_id == 0) {
        return UserFail(u"PushItem", u"no item");
    }
    // Zero units count as placed: no write is recorded, and the caller goes on with its next item.
    if (item.count == 0) {
        return true;
    }
    if (!CheckInventorySpace(item.item_id, item.count)) {
        return UserFail(u"PushItem", u"space");
    }
    // An item the table does not know stacks like the space check counts it: 1.
    const std::uint32_t limit = GetItemStackSize(item.item_id);
    std::uint32_t remaining = item.count;
    for (int pass = 0; pass < 2; ++pass) {
        const std::uint32_t wanted = pass == 0 ? item.item_id : 0;
        for (std::size_t i = 0; i < m_playerInfo.inventory.size(); ++i) {
            InvenSlot& slot = m_playerInfo.inventory[i];
            if (slot.item_id != wanted || slot.count >= limit) {
                continue;
            }
            // Takes what fits in this slot. With a limit of 50, a slot holding 30 and 45 units
            // remaining, add is 20 and 25 units go on to the next slot.
            const std::uint32_t add = std::min(remaining, limit - slot.count);
            writes.push_back({item.item_id, item.current_lev, item.dyeing_color, add, slot.slot_idx, slot.inven_idx});
            // The copy must be taken before the lines below change the slot. It is stored with an
            // index, not a pointer, because an index stays usable if the inventory vector is
            // reallocated.
            undo.emplace_back(i, slot);
            slot.item_id = item.item_id;
            slot.current_lev = item.current_lev;
            slot.dyeing_color = item.dyeing_color;
            slot.count = static_cast<std::uint16_t>(slot.count + add);
            remaining -= add;
            if (remaining == 0) {
                return true;
            }
        }
        // Runs between the passes, once the existing stacks are full, and asks for the number of
        // entries the rest needs, rounded up: 120 units at a limit of 50 give (120 + 49) / 50 = 3.
        if (pass == 0 && !CreateInvenSlotForArray((remaining + limit - 1) / limit)) {
            return UserFail(u"PushItem", u"room");
        }
    }
    return UserFail(u"PushItem", u"left over");
}

// Goes through PushItems so that a single item gets the same undo and the same single write.
bool cBrisaleUser::PushItem(const InvenSlot& item)
{
    return PushItems({item});
}

bool cBrisaleUser::PushItems(const std::vector<InvenSlot>& items)
{
    // Each item is placed in memory after the ones before it, and the units
    // written at once; memory takes none of them unless the write succeeded.
    std::vector<DB::PushedUnits> writes;
    std::vector<std::pair<std::size_t, InvenSlot>> undo;
    // Restores in reverse order because two items of one call can change the same slot. The oldest
    // copy is then written last, and the slot ends as it was before the call. It returns false so
    // that a caller can return its result directly.
    const auto undone = [&] {
        for (auto it = undo.rbegin(); it != undo.rend(); ++it) {
            m_playerInfo.inventory[it->first] = it->second;
        }
        return false;
    };
    for (const InvenSlot& item : items) {
        if (!PlaceItem(item, writes, undo)) {
            return undone();
        }
    }
    // With nothing but zero counts in the list there is nothing to write, and the call succeeds
    // without touching the database.
    if (!writes.empty() && !DB::PushPCItems(m_userInfo.id, m_serverNum, m_slotNum, writes)) {
        undone();
        return UserFail(u"PushItem", u"write");
    }
    return true;
}

// Removes units from one exact position. The slot must hold this item in at least the requested
// number; units are not gathered from other stacks as in the overload without a position.
bool cBrisaleUser::PopItem(std::uint32_t itemId, std::uint32_t count, std::uint32_t page, std::uint32_t position,
                           std::vector<std::uint64_t>* removedIds)
{
    if (itemId == 0 || !ValidPage(page)) {
        return UserFail(u"PopItem", u"argument");
    }
    InvenSlot* slot = FindSlot(page, position);
    if (slot == nullptr || slot->item_id != itemId || slot->count < count) {
        return UserFail(u"PopItem", u"position");
    }
    bool jewels = false;
    bool worn = false;
    // The database call also fills jewels and worn, which decide below whether the client needs
    // fresh jewel or costume data.
    if (!DB::PopPCItem(m_userInfo.id, m_serverNum, m_slotNum, itemId, count, page, position, jewels, worn,
                       removedIds)) {
        return UserFail(u"PopItem", u"write");
    }
    slot->count = static_cast<std::uint16_t>(slot->count - count);
    if (slot->count == 0) {
        Empty(*slot);
    }
    if ((jewels || worn) && !UpdateJewelInfo(jewels, worn)) {
        return UserFail(u"PopItem", u"jewels");
    }
    return true;
}

// Takes units from the stacks of an item in inventory order, with one database call per stack. For
// 70 units from stacks of 50 and 40, it takes 50 and then 20. A shortage shows only after the
// stacks were emptied, so a caller that needs all or nothing must wrap the call in a transaction
// and keep a copy of m_playerInfo, as SetRequestItem does.
bool cBrisaleUser::PopItem(std::uint32_t itemId, std::uint32_t count)
{
    if (itemId == 0) {
        return UserFail(u"PopItem", u"no item");
    }
    std::uint32_t remaining = count;
    bool jewels = false;
    bool worn = false;
    for (InvenSlot& slot : m_playerInfo.inventory) {
        if (remaining == 0) {
            break;
        }
        if (slot.item_id != itemId || slot.count == 0) {
            continue;
        }
        const std::uint32_t take = std::min<std::uint32_t>(remaining, slot.count);
        // Fresh flags for each stack, merged further down, so that a later stack cannot clear what
        // an earlier one reported. The client then gets one update for the whole removal.
        bool j = false;
        bool w = false;
        if (!DB::PopPCItem(m_userInfo.id, m_serverNum, m_slotNum, itemId, take, slot.slot_idx, slot.inven_idx, j, w)) {
            return UserFail(u"PopItem", u"write");
        }
        slot.count = static_cast<std::uint16_t>(slot.count - take);
        if (slot.count == 0) {
            Empty(slot);
        }
        remaining -= take;
        jewels = jewels || j;
        worn = worn || w;
    }
    if ((jewels || worn) && !UpdateJewelInfo(jewels, worn)) {
        return UserFail(u"PopItem", u"jewels");
    }
    if (remaining > 0) {
        return UserFail(u"PopItem", u"too few");
    }
    return true;
}

bool cBrisaleUser::SetItemLevel(std::uint32_t itemId, std::uint32_t page, std::uint32_t position)
{
    if (itemId == 0 || !ValidPage(page)) {
        return UserFail(u"SetItemLevel", u"argument");
    }
    InvenSlot* slot = FindSlot(page, position);
    if (slot == nullptr || slot->item_id != itemId) {
        return UserFail(u"SetItemLevel", u"position");
    }
    ItemInfo info;
    const std::uint32_t maxLevel = Game()->GetItemInfo(itemId, info, false) ? info.max_level : 0;
    // Goes up one level but stops at the item's maximum: with a maximum of 5, level 4 becomes 5
    // and level 5 stays 5. An item already at the top is still written and reported as a success.
    const std::uint32_t level = std::min<std::uint32_t>(slot->current_lev + 1u, maxLevel);
    if (!DB::SetPCItemLevel(m_userInfo.id, m_serverNum, m_slotNum, itemId, page, position, level)) {
        return UserFail(u"SetItemLevel", u"write");
    }
    slot->current_lev = static_cast<std::uint16_t>(level);
    return true;
}

bool cBrisaleUser::ReceiveMail(const MailInfo& mail)
{
    // The caller rolls every write back when one step fails, the items placed
    // and the money saved before it included: memory follows.
    const PlayerInfo backup = m_playerInfo;
    const std::int32_t cashBackup = m_userInfo.cash;
    // Cash needs its own backup because it lives in m_userInfo, while gold, token and the
    // inventory are all inside m_playerInfo.
    const auto fail = [&](const char16_t* step) {
        m_playerInfo = backup;
        m_userInfo.cash = cashBackup;
        return UserFail(u"ReceiveMail", step);
    };
    // Distinct item ids in order of first appearance, with their mail entries.
    std::vector<std::pair<std::uint32_t, std::vector<MailItem>>> groups;
    // Each mail entry stands for one unit, so the size of a group is the number of units to place.
    // Grouping lets units of the same item share a stack even when they are apart in the mail.
    for (const MailItem& item : mail.items) {
        auto it = std::find_if(groups.begin(), groups.end(), [&](const auto& g) { return g.first == item.item_id; });
        if (it == groups.end()) {
            groups.push_back({item.item_id, {}});
            it = groups.end() - 1;
        }
        it->second.push_back(item);
    }
    for (const auto& [itemId, entries] : groups) {
        // The group size is narrowed to 16 bits for ItemCount below; 65536 entries would turn into
        // 0.
        if (itemId == 0 || entries.size() > 0xFFFF) {
            return fail(u"items");
        }
        std::vector<InvenPlacement> placements;
        if (!GetInventoryItemIndex(ItemCount{itemId, static_cast<std::uint16_t>(entries.size())}, placements) ||
            placements.empty()) {
            return fail(u"placement");
        }
        // Index of the first entry not yet stored. Five entries with placements of 3 and 2 are cut
        // into entries 0 to 2 and 3 to 4.
        std::size_t next = 0;
        for (const InvenPlacement& place : placements) {
            // Must come before the iterators are built, since a placement larger than the rest of
            // the group would run past its end. The subtraction cannot wrap because next never
            // exceeds the group size.
            if (entries.size() - next < place.count) {
                return fail(u"count");
            }
            const std::vector<MailItem> part(entries.begin() + static_cast<std::ptrdiff_t>(next),
                                             entries.begin() + static_cast<std::ptrdiff_t>(next + place.count));
            next += place.count;
            InvenSlot stored;
            if (!DB::ReceiveItem(m_userInfo.id, m_serverNum, m_slotNum, part, place.slot_idx, place.inven_idx,
                                 stored)) {
                return fail(u"write");
            }
            InvenSlot* slot = FindSlot(place.slot_idx, place.inven_idx);
            if (slot == nullptr) {
                return fail(u"position");
            }
            *slot = stored;
        }
    }
    // Amounts of zero or less are skipped, and each currency is saved only if the one before it
    // succeeded.
    if ((mail.gold > 0 && !SaveGold(mail.gold)) || (mail.cash > 0 && !SaveCash(mail.cash)) ||
        (mail.token > 0 && !SaveToken(mail.token))) {
        return fail(u"money");
    }
    // The mail is marked as received last, after its items and money have been stored.
    if (!DB::SetMailReceived(m_userInfo.id, m_serverNum, m_slotNum, mail.id)) {
        return fail(u"receipt");
    }
    return true;
}

// Takes one unit of the jewel out of its inventory slot after the database has recorded the
// change. In memory only that slot changes here; m_jewels is not refreshed.
bool cBrisaleUser::EquipJewel(const InvenSlot& item, const InvenSlot& jewel, std::int8_t jewelSlot)
{
    InvenSlot* slot = FindSlot(jewel.slot_idx, jewel.inven_idx);
    if (slot == nullptr || slot->item_id != jewel.item_id || slot->count == 0) {
        return UserFail(u"EquipJewel", u"jewel");
    }
    if (!DB::EquipJewel(m_userInfo.id, m_serverNum, m_slotNum, item, jewel, jewelSlot)) {
        return UserFail(u"EquipJewel", u"write");
    }
    slot->count = static_cast<std::uint16_t>(slot->count - 1);
    if (slot->count == 0) {
        Empty(*slot);
    }
    return true;
}

// Brings a set jewel back into the inventory. The jewel's data comes from the database, the target
// position from GetInventoryItemIndex, and memory changes only after the final write.
bool cBrisaleUser::ClearJewel(const InvenSlot& item, std::uint32_t jewelItemId, std::int8_t jewelSlot)
{
    if (!CheckInventorySpace(jewelItemId, 1)) {
        return UserFail(u"ClearJewel", u"space");
    }
    InvenSlot jewel;
    std::uint64_t generatedId = 0;
    if (!DB::GetItemSlotInEquipJewel(m_userInfo.id, m_serverNum, m_slotNum, item, jewelItemId, jewelSlot, jewel,
                                     generatedId)) {
        return UserFail(u"ClearJewel", u"placement");
    }
    std::vector<InvenPlacement> placements;
    // The jewel has to land in one place, because the write below takes a single target page and
    // position.
    if (!GetInventoryItemIndex(ItemCount{jewel.item_id, jewel.count}, placements) || placements.size() != 1) {
        return UserFail(u"ClearJewel", u"target");
    }
    const InvenPlacement& place = placements[0];
    // Check the target before writing, so a refused target changes nothing.
    InvenSlot* slot = FindSlot(place.slot_idx, place.inven_idx);
    const bool empty = slot != nullptr && slot->item_id == 0;
    // A merge needs the same item, colour and level, as a slot keeps just one value of each. The
    // sum is formed in 32 bits: 98 + 1 fits the limit of 99, while 99 + 1 is refused.
    const bool stacks = slot != nullptr && slot->item_id == jewel.item_id && slot->dyeing_color == jewel.dyeing_color &&
                        slot->current_lev == jewel.current_lev &&
                        static_cast<std::uint32_t>(slot->count) + jewel.count <= kMaxStack;
    if (!empty && !stacks) {
        return UserFail(u"ClearJewel", u"target entry");
    }
    if (!DB::ClearJewel(m_userInfo.id, m_serverNum, m_slotNum, item, jewel, generatedId, jewelSlot, place.slot_idx,
                        place.inven_idx)) {
        return UserFail(u"ClearJewel", u"write");
    }
    if (empty) {
        // The whole-slot assignment also copies the jewel's own page and position, so the target's
        // are saved first and put back afterwards. Without this the entry would no longer be found
        // where it belongs.
        const std::uint32_t page = slot->slot_idx;
        const std::uint32_t position = slot->inven_idx;
        *slot = jewel;
        slot->slot_idx = page;
        slot->inven_idx = position;
    } else {
        slot->count = static_cast<std::uint16_t>(slot->count + jewel.count);
    }
    return true;
}

// Reloads the parts named by the two flags from the database into memory and sends them to the
// client in one message. At least one flag must be set. Failures before the send also call
// PushErrorNotice; a failed send does not.
bool cBrisaleUser::UpdateJewelInfo(bool jewels, bool costume)
{
    if (!jewels && !costume) {
        PushErrorNotice();
        return UserFail(u"UpdateJewelInfo", u"nothing");
    }
    if (jewels) {
        std::vector<JewelPlacement> list;
        if (!DB::GetUsingListOfJewels(m_userInfo.id, m_serverNum, m_slotNum, list)) {
            PushErrorNotice();
            return UserFail(u"UpdateJewelInfo", u"jewels");
        }
        SetJewelList(list);
    }
    // A working copy that is passed to the stat calculation and then sent along with the costumes.
    AssistantStatus status = m_assistant.status;
    if (costume) {
        std::vector<CostumeSlot> list;
        if (!DB::GetAssistantEquipInfo(m_userInfo.id, m_serverNum, m_slotNum, m_assistant.id, list)) {
            PushErrorNotice();
            return UserFail(u"UpdateJewelInfo", u"costume");
        }
        m_costumes = list;
        if (!ApplyStatInEquipItem(status)) {
            PushErrorNotice();
            return UserFail(u"UpdateJewelInfo", u"stats");
        }
    }
    Msg::JewelInfo push;
    // The flags tell the reader which parts are filled; a part that was not requested stays at its
    // default.
    push.has_jewels = jewels;
    if (jewels) {
        push.jewels = m_jewels;
    }
    push.has_costume = costume;
    if (costume) {
        push.costumes = m_costumes;
        push.status = status;
    }
    cStdPacket packet(Msg::JewelInfo::kId);
    Msg::ReplyHead{}.Write(packet);
    if (!push.Write(packet)) {
        PushErrorNotice();
        return UserFail(u"UpdateJewelInfo", u"packet");
    }
    if (!Send(packet)) {
        return UserFail(u"UpdateJewelInfo", u"send");
    }
    return true;
}

bool cBrisaleUser::InventoryExpansion()
{
    // The whole inventory travels in single replies: it stops growing where
    // they would no longer hold it.
    if (m_playerInfo.inven_slot_cnt >= kMaxInventoryPages) {
        return UserFail(u"InventoryExpansion", u"at the limit");
    }
    // The counters are raised relative to the stored row, by one page and that page's positions.
    // The base class does the same step in memory only after the row was changed.
    bool applied = false;
    if (!DB::ExecuteChange(applied,
                           u"update pc_info set inven_slot_cnt = inven_slot_cnt + 1, inven_space_cnt = "
                           u"inven_space_cnt + %u where user_id = %u and server_num = %u and char_slot_num = %u;",
                           static_cast<std::uint32_t>(PlayerInfo::kPositionsPerPage), m_userInfo.id, m_serverNum,
                           m_slotNum) ||
        !applied) {
        return UserFail(u"InventoryExpansion", u"write");
    }
    return cCommonUserData::InventoryExpansion();
}

} // namespace Lumra
