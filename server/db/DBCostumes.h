#pragma once

#include <cstdint>

namespace Lumra::DB {

// What the assistant wears: one costume_equip_info row per costume attribute
// (a single bit 1 .. 256), naming the worn item's inventory page and position.

// The attributes a costume also takes up when worn; false when the item is no
// costume.
bool GetCostumeInfluenceAttribute(std::uint32_t itemId, std::uint32_t& mask);
// Whether the attribute has a row (false also when the read fails).
bool CheckCostumeAttribute(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum,
                           std::uint8_t assistantId, std::uint32_t attribute);
// Wears the item at (page, position) in `attribute` and takes off what was
// worn in the attributes the costume also covers.
bool SetAssistantCostumeReq(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum,
                            std::uint8_t assistantId, std::uint32_t attribute, std::uint32_t itemId, std::uint32_t page,
                            std::uint32_t position);
bool CheckAssistantEquipmentItem(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum,
                                 std::uint32_t itemId, std::uint32_t page, std::uint32_t position, bool& worn);
// Takes an item off.
bool DeleteAssistantCostume(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum,
                            std::uint8_t assistantId, std::uint32_t attribute, std::uint32_t itemId);
// The item leaves the inventory: whoever wore it no longer does.
bool DeleteCostumeEquipOfItem(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum,
                              std::uint32_t itemId, std::uint32_t page, std::uint32_t position);
// Colours every item at a position and the position's rows.
bool DyeCostume(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum, std::uint32_t page,
                std::uint32_t position, std::uint32_t color);
// Changes nothing (and succeeds) unless char id and hair id match.
bool DyeHair(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum, std::uint8_t assistantId,
             std::uint32_t charId, std::uint16_t hairId, std::uint32_t color);

} // namespace Lumra::DB
