#pragma once

#include "gamedata/CharacterRecords.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace Lumra::DB {

// State of a character's dragons and assistant written by the care services
// and battles, item levels, and the character's making and shop lists.
// `isDragon` picks a dragon (id = dragon id) or the assistant (id = assistant id).

// Removes a finished hospital entry (if any) and clears the health. Fails
// when the creature does not exist.
bool SetLeaveTheHospital(bool isDragon, std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum,
                         std::uint32_t id);
// Stores the ailment bits as given. Fails when the creature does not exist.
bool SetHealth(bool isDragon, std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum, std::uint32_t id,
               std::uint32_t health);

// Longest dragon name in UTF-16 units (without the terminating zero).
inline constexpr std::size_t kDragonNameMax = 16;
// Stores the name as given; an empty or too long name, or a dragon that does
// not exist, fails.
bool SetDragonName(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum, std::uint32_t dragonId,
                   std::u16string_view name);

// Moves the creature into (true) or out of (false) the wait state. A creature
// already in that state is left as it is, and the call still succeeds.
bool SetAssistantWaitState(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum,
                           std::uint8_t assistantId, bool wait);
// A dragon coming back to the wait state starts its four care clocks anew.
bool SetDragonWaitState(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum, std::uint32_t dragonId,
                        bool wait);

// Stores the sixteen status values. Fails when the creature does not exist.
bool SetAssistantStatus(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum, std::uint8_t assistantId,
                        const AssistantStatus& status);
bool SetDragonStatus(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum, std::uint32_t dragonId,
                     const DragonStatus& status);

// Sets the enhancement level of the item at an inventory position, on each
// of its generated items and on its inventory rows. Fails when the position
// does not hold the item.
bool SetPCItemLevel(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum, std::uint32_t itemId,
                    std::uint32_t page, std::uint32_t position, std::uint32_t level);

// Whether the item is on the character's making list.
bool CheckPCItemMaking(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum, std::uint32_t itemId,
                       bool& onList);
// Whether every recipe of the order sheet is on the making list already.
// Fails for a sheet without items.
bool CheckPCOrderSheet(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum, std::uint32_t orderSheetId,
                       bool& allOnList);
// Item ids the character's shop offers.
bool GetPCShopSellList(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum, std::uint32_t shopId,
                       std::vector<std::uint32_t>& itemIds);

} // namespace Lumra::DB
