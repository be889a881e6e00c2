/*
 * Counts, finds and places items in the player's inventory, and adds jewel bonuses to item data.
 * The inventory is a sparse list whose entries name their own page and position; a position with
 * no entry and one whose item id is 0 both count as empty. Placing checks the space, tops up
 * existing stacks and then uses empty entries, but it only reports placements: the item counts
 * stay unchanged until something like UpdateInvenSlot writes them. Jewels live in a separate list,
 * tied to equipment by item id, page and position.
 */
#include "gamedata/CommonUserData.h"

#include "gamedata/GameDataLookup.h"
#include "gamedata/ItemInfo.h"
#include "gamedata/ItemRecords.h"

#include <algorithm>

namespace Lumra {

namespace {
constexpr std::uint16_t kGroupStack = 99;
// Other kinds leave GetItemInfoWithJewels before the jewel list is searched.
constexpr std::uint32_t kJewelBearingKinds = kItemAttrWeapon | kItemAttrCostume | kItemAttrAccessory |
                                             kItemAttrWeaponJewel | kItemAttrCostumeJewel | kItemAttrAccessoryJewel;
} // namespace

// The answer is 99 or 1, never 0, so callers may divide by it. Without game data, items count as
// not stackable.
std::uint16_t cCommonUserData::GetItemStackSize(std::uint32_t itemId) const
{
    ItemInfo info;
    if (m_gameData != nullptr && m_gameData->GetItemInfo(itemId, info, false) && info.is_group_item) {
        return kGroupStack;
    }
    return 1; // also for an item the table does not know
}

bool cCommonUserData::GetItemTotalCnt(std::uint32_t itemId, std::uint32_t& total)
{
    total = 0;
    for (const InvenSlot& s : m_playerInfo.inventory) {
        if (s.item_id == itemId) {
            total += s.count;
        }
    }
    return true;
}

bool cCommonUserData::GetItemCnt(std::uint32_t itemId, std::uint32_t page, std::uint32_t position, std::uint16_t& count)
{
    // Refused before count is cleared, so count keeps its old value here, while the later failures
    // leave it at 0.
    if (itemId == 0) {
        return false;
    }
    count = 0;
    if (page >= m_playerInfo.inven_slot_cnt) {
        return false;
    }
    for (const InvenSlot& s : m_playerInfo.inventory) {
        if (s.slot_idx == page && s.inven_idx == position) {
            if (s.item_id != itemId) {
                return false;
            }
            count = s.count;
            return true;
        }
    }
    return false;
}

bool cCommonUserData::GetItemInfo(std::uint32_t itemId, std::uint32_t page, std::uint32_t position,
                                  InvenSlot& out) const
{
    if (itemId == 0 || page >= m_playerInfo.inven_slot_cnt) {
        return false;
    }
    for (const InvenSlot& s : m_playerInfo.inventory) {
        if (s.slot_idx == page && s.inven_idx == position) {
            if (s.item_id != itemId) {
                return false;
            }
            // Only these four fields are copied; the page and position in out stay as the caller
            // had them.
            out.item_id = s.item_id;
            out.current_lev = s.current_lev;
            out.count = s.count;
            out.dyeing_color = s.dyeing_color;
            return true;
        }
    }
    return false;
}

// Returns the first match in list order, which need not be the lowest page or position, since
// entries are appended as they are needed.
bool cCommonUserData::FindItemPosition(std::uint32_t itemId, std::uint32_t& page, std::uint32_t& position) const
{
    for (const InvenSlot& s : m_playerInfo.inventory) {
        if (s.item_id == itemId) {
            page = s.slot_idx;
            position = s.inven_idx;
            return true;
        }
    }
    return false;
}

// Needs an entry at that page and position already; CreateInvenSlotForArray is what adds missing
// ones.
bool cCommonUserData::UpdateInvenSlot(const InvenSlot& slot)
{
    for (InvenSlot& s : m_playerInfo.inventory) {
        if (s.slot_idx == slot.slot_idx && s.inven_idx == slot.inven_idx) {
            s = slot;
            return true;
        }
    }
    return false;
}

// Counts occupied positions, not free ones. The cap keeps the 16-bit result from wrapping to a
// small number.
std::uint16_t cCommonUserData::CheckInventorySpaceCount() const
{
    const auto n = std::count_if(m_playerInfo.inventory.begin(), m_playerInfo.inventory.end(),
                                 [](const InvenSlot& s) { return s.item_id != 0; });
    return static_cast<std::uint16_t>(std::min<std::ptrdiff_t>(n, 0xFFFF));
}

bool cCommonUserData::CheckInventorySpace(std::uint32_t itemId, std::uint16_t count)
{
    return CheckInventorySpace(std::vector<ItemCount>{ItemCount{itemId, count}});
}

bool cCommonUserData::CheckInventorySpace(const std::vector<ItemCount>& items)
{
    std::int64_t needed = 0;
    for (const ItemCount& item : items) {
        const std::uint32_t s = GetItemStackSize(item.item_id);
        std::uint32_t have = 0;
        if (!GetItemTotalCnt(item.item_id, have)) {
            have = 0;
        }
        // A partly filled stack takes the first of the new items.
        const std::uint32_t r = have % s;
        // Rounds up to whole stacks, counting the part stack, which is then taken off again
        // because it already has a position. With stacks of 99 and 150 held, r is 51: adding 60
        // gives 209 / 99 = 2, less 1, so one new position; adding 40 gives 1, less 1, so none.
        std::int64_t k = (r + item.count + s - 1) / s;
        if (r != 0) {
            --k;
        }
        needed += k;
    }
    // Signed arithmetic, so more occupied positions than space gives a negative number and a
    // refusal, not a huge unsigned one.
    const std::int64_t freePositions =
        std::int64_t(m_playerInfo.inven_space_cnt) - std::int64_t(CheckInventorySpaceCount());
    return freePositions >= needed;
}

// Makes sure that at least count empty entries exist, reusing those present and appending the rest
// in page order.
bool cCommonUserData::CreateInvenSlotForArray(std::uint32_t count)
{
    if (count == 0) {
        return true;
    }
    const std::uint32_t pages = m_playerInfo.inven_slot_cnt;
    if (pages == 0) {
        return false; // no pages: no positions to offer
    }
    // Pages share the space evenly: 32 positions on 2 pages give 16 each. A remainder of the
    // division is not offered.
    const std::uint32_t perPage = m_playerInfo.inven_space_cnt / pages;
    std::uint32_t found = 0;
    for (std::uint32_t page = 0; page < pages; ++page) {
        for (std::uint32_t pos = 0; pos < perPage; ++pos) {
            const auto it = std::find_if(m_playerInfo.inventory.begin(), m_playerInfo.inventory.end(),
                                         [&](const InvenSlot& s) { return s.slot_idx == page && s.inven_idx == pos; });
            if (it == m_playerInfo.inventory.end()) {
                InvenSlot empty;
                empty.slot_idx = page;
                empty.inven_idx = pos;
                // Appending may move the list's storage, so the search starts afresh for each
                // position, and callers must not hold references to entries across this call.
                m_playerInfo.inventory.push_back(empty);
            } else if (it->item_id != 0) {
                continue;
            }
            if (++found == count) {
                return true;
            }
        }
    }
    return false; // the empty entries appended so far stay
}

bool cCommonUserData::GetInventoryItemIndex(const ItemCount& items, std::vector<InvenPlacement>& out)
{
    out.clear();
    // Checked before anything is created, so a request refused here adds no empty entries.
    if (items.item_id == 0 || !CheckInventorySpace(items.item_id, items.count)) {
        return false;
    }
    if (items.count == 0) {
        return true; // nothing to place
    }
    const std::uint32_t s = GetItemStackSize(items.item_id);
    std::uint32_t remaining = items.count;

    for (const InvenSlot& slot : m_playerInfo.inventory) {
        // The count test skips full stacks and also keeps the unsigned s - slot.count from
        // wrapping.
        if (slot.item_id == items.item_id && slot.count < s) {
            const std::uint32_t amount = std::min<std::uint32_t>(remaining, s - slot.count);
            out.push_back(InvenPlacement{slot.slot_idx, slot.inven_idx, static_cast<std::uint16_t>(amount)});
            remaining -= amount;
            if (remaining == 0) {
                return true;
            }
        }
    }
    // Rounds the rest up to whole stacks. Placing 150 with a stack of 90 present puts 9 there and
    // leaves 141, which needs (141 + 98) / 99 = 2 entries, filled below with 99 and 42.
    if (!CreateInvenSlotForArray((remaining + s - 1) / s)) {
        return false;
    }
    for (const InvenSlot& slot : m_playerInfo.inventory) {
        if (slot.item_id == 0) {
            const std::uint32_t amount = std::min(remaining, s);
            out.push_back(InvenPlacement{slot.slot_idx, slot.inven_idx, static_cast<std::uint16_t>(amount)});
            remaining -= amount;
            if (remaining == 0) {
                return true;
            }
        }
    }
    CreateInvenSlotForArray((remaining + s - 1) / s);
    return false;
}

// Both counts grow together because the positions per page are their quotient: 2 pages with 32
// become 3 with 48, still 16 each. Entries for the new page appear only when
// CreateInvenSlotForArray needs them.
bool cCommonUserData::InventoryExpansion()
{
    ++m_playerInfo.inven_slot_cnt;
    m_playerInfo.inven_space_cnt = static_cast<std::uint16_t>(m_playerInfo.inven_space_cnt + 16);
    return true;
}

bool cCommonUserData::SetJewelList(const std::vector<JewelPlacement>& list)
{
    m_jewels = list;
    return true;
}

bool cCommonUserData::GetItemJewelList(const ItemInfo& item, std::uint32_t page, std::uint32_t position,
                                       std::vector<std::uint32_t>& out) const
{
    // One element for each jewel slot of the item, with 0 meaning no jewel. If two placements name
    // the same slot, the later one in the list wins.
    out.assign(item.jewel_num, 0u);
    for (const JewelPlacement& j : m_jewels) {
        // The item id must match as well as the position, so jewels recorded for a different item
        // at that place are not counted.
        if (j.equip_item_id != item.id || j.pc_equip_slot_idx != page || j.pc_equip_inven_idx != position) {
            continue;
        }
        // A jewel slot the item does not have is ignored.
        if (j.jewel_slot_idx >= 0 && static_cast<std::size_t>(j.jewel_slot_idx) < out.size()) {
            out[static_cast<std::size_t>(j.jewel_slot_idx)] = j.jewel_item_id;
        }
    }
    return true;
}

bool cCommonUserData::GetItemInfoWithJewels(std::uint32_t itemId, bool sell, std::uint32_t page, std::uint32_t position,
                                            ItemInfo& out) const
{
    if (m_gameData == nullptr || !m_gameData->GetItemInfo(itemId, out, sell)) {
        return false;
    }
    if ((out.attribute & kJewelBearingKinds) == 0) {
        return true;
    }
    std::vector<std::uint32_t> jewels;
    GetItemJewelList(out, page, position, jewels);
    for (std::uint32_t jewelId : jewels) {
        ItemInfo jewel;
        // An empty jewel slot or a jewel the table does not know adds nothing and does not fail
        // the call. The sell flag applies to the item alone.
        if (jewelId == 0 || !m_gameData->GetItemInfo(jewelId, jewel, false)) {
            continue;
        }
        out.striking_power_up += jewel.striking_power_up;
        out.defensive_power_up += jewel.defensive_power_up;
        out.agility_up += jewel.agility_up;
        out.hp_up += jewel.hp_up;
        out.mp_up += jewel.mp_up;
    }
    return true;
}

// When no price is listed for the type, out is left unwritten.
bool cCommonUserData::GetEggSellInfo(std::uint16_t eggType, EggSellInfo& out) const
{
    for (const EggSellInfo& e : m_eggPrices) {
        if (e.type == eggType) {
            out = e;
            return true;
        }
    }
    return false;
}

} // namespace Lumra
