#pragma once

#include "gamedata/CharacterRecords.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace Lumra::DB {

// Recipes the character knows of one kind, with their ingredients. Kinds:
// 1 weapons, 2 costumes and accessories, 4 food and medicine; any other kind
// lists nothing.
bool GetPCMakingItemList(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum, std::uint32_t kind,
                         std::vector<MakingItemInfo>& out);
bool GetMakingIngredients(std::uint32_t itemId, std::vector<MakingIngredient>& out);
bool GetOrderSheetItems(std::uint32_t orderSheetId, std::vector<std::uint32_t>& out);
// The recipes an order sheet teaches; false also for a sheet with no item.
bool GetMakingOrderItemInfo(std::uint32_t orderSheetId, std::vector<MakingItemInfo>& out);

// Making time in milliseconds of an item (0 for an item without recipe).
using MakingTimeLookup = std::function<std::uint32_t(std::uint32_t itemId)>;

// The orders in progress with their start on the game clock and progress;
// orders whose making time has passed are marked complete in the same call.
// Making times come from the game manager.
bool GetMakingItemState(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum,
                        std::vector<ItemMakingState>& out);
bool GetMakingItemState(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum,
                        const MakingTimeLookup& makingTime, std::vector<ItemMakingState>& out);
// Marks the listed orders complete; false for an empty list.
bool SetMakingItemComplete(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum,
                           const std::vector<ItemMakingState>& entries);

} // namespace Lumra::DB
