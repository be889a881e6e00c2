#pragma once

#include "gamedata/CharacterRecords.h"
#include "gamedata/JewelPlacementDetail.h"

#include <cstdint>
#include <vector>

namespace Lumra::DB {

// A jewel set into an item leaves the inventory and becomes a row of
// using_list_of_jewels naming the item's (page, position) and the jewel slot.

// Every placement of the character.
bool GetUsingListOfJewels(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum,
                          std::vector<JewelPlacement>& out);
// The placements of one item at one position, with generated ids.
bool GetJewelsOfEquipItem(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum,
                          std::uint32_t equipItemId, std::uint32_t page, std::uint32_t position,
                          std::vector<JewelPlacementDetail>& out);
// Whether the item kind has jewel slots; `takesJewels` is left as it was for
// an unknown item.
bool CheckJewelItem(std::uint32_t itemId, bool& takesJewels);
bool CheckItemInInventory(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum, std::uint32_t itemId,
                          std::uint32_t page, std::uint32_t position, bool& present);
bool IsJewelEmptySlot(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum, std::uint32_t equipItemId,
                      std::uint32_t page, std::uint32_t position, std::int8_t jewelSlot, bool& empty);
// False when the slot is empty.
bool GetJewelSlotItemID(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum, std::uint32_t equipItemId,
                        std::uint32_t page, std::uint32_t position, std::int8_t jewelSlot, std::uint32_t& jewelItemId);
// Sets the single jewel at `jewel`'s position into the single item at
// `equip`'s position. False with nothing written when either position holds
// other than exactly one item, or both name the same item.
bool EquipJewel(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum, const InvenSlot& equip,
                const InvenSlot& jewel, std::int8_t jewelSlot);
// False when no such placement.
bool GetGeneratedJewelItemID(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum,
                             const InvenSlot& equip, std::uint32_t jewelItemId, std::int8_t jewelSlot,
                             std::uint64_t& generatedId);
// Item id, level and colour of a generated item (count 1); false when none.
bool GetGeneratedItemInfo(std::uint16_t serverNum, std::uint64_t generatedId, InvenSlot& out);
// The placement's jewel as an inventory entry; false unless the placement's
// generated item really is `jewelItemId`.
bool GetItemSlotInEquipJewel(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum,
                             const InvenSlot& equip, std::uint32_t jewelItemId, std::int8_t jewelSlot, InvenSlot& jewel,
                             std::uint64_t& generatedId);
// Takes the placement out and puts the jewel back at (targetPage,
// targetPosition) with its old generated id; false, adding nothing, when the
// placement does not exist.
bool ClearJewel(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum, const InvenSlot& equip,
                const InvenSlot& jewel, std::uint64_t generatedJewelId, std::int8_t jewelSlot, std::uint32_t targetPage,
                std::uint32_t targetPosition);

} // namespace Lumra::DB
