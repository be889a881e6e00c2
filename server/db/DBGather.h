#pragma once

#include "gamedata/CharacterRecords.h"
#include "gamedata/ItemPair.h"

#include <cstdint>
#include <vector>

namespace Lumra::DB {

// Gathering (the assistant with one dragon) and free activities (a dragon
// alone) in a region: the running row, the completed rows (ids 0, 1, 2, ...
// per assistant or per dragon), their items and their receipt.

// Starts a gathering and marks the assistant and the dragon busy, in a
// transaction of its own: never call it inside one.
bool SetGather(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum, std::uint8_t assistantId,
               std::uint32_t dragonId, std::uint16_t taskPeriodMinutes, std::uint16_t regionId);
// Running gatherings, then completed ones whose items were not received.
bool GetGather(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum, std::vector<GatherState>& states);
// Completed gatherings of the assistant; -1 on failure.
std::int32_t GetGatherCompleteCount(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum,
                                    std::uint8_t assistantId);
// Moves the assistant's running gathering to the completed ones, ending now.
// Fails when the assistant has no running gathering.
bool SetGatherComplete(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum, std::uint8_t assistantId,
                       std::uint32_t* completeId = nullptr);
// Stores the items a completed gathering found (none: nothing to store).
bool SetGatherItems(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum, std::uint8_t assistantId,
                    std::uint32_t dragonId, std::uint32_t completeId, const std::vector<ItemPair>& items);
bool GetGatherItems(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum, std::uint8_t assistantId,
                    std::uint32_t dragonId, std::uint32_t completeId, std::vector<ItemPair>& items);
// True when at least one completed gathering of the pair is unreceived (false
// also on a failure); lists their ids.
bool CheckUnpaidItemsInGatherComplete(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum,
                                      std::uint8_t assistantId, std::uint32_t dragonId,
                                      std::vector<std::uint32_t>& completeIds, std::uint32_t* count = nullptr);
// Marks a completed gathering received. Fails when it was received already
// (or does not exist), so its items are never handed out twice.
bool SetUnpaidStateToPaidStateInGatherComplete(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum,
                                               std::uint8_t assistantId, std::uint32_t completeId);

// The same for free activities.
bool SetFreeActivities(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum, std::uint32_t dragonId,
                       std::uint16_t taskPeriodMinutes, std::uint16_t regionId);
// Running free activities, then completed ones whose items were not received.
bool GetFreeActivities(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum,
                       std::vector<FreeActivitiesState>& states);
std::int32_t GetFreeActivitiesCompleteCount(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum,
                                            std::uint32_t dragonId);
bool SetFreeActivitiesComplete(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum,
                               std::uint32_t dragonId, std::uint32_t* completeId = nullptr);
bool SetFreeActivitiesItems(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum,
                            std::uint32_t dragonId, std::uint32_t completeId, const std::vector<ItemPair>& items);
bool GetFreeActivitiesItems(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum,
                            std::uint32_t dragonId, std::uint32_t completeId, std::vector<ItemPair>& items);
// True when the read ran; the caller judges an empty list.
bool CheckUnpaidItemsInFreeActivitiesComplete(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum,
                                              std::uint32_t dragonId, std::vector<std::uint32_t>& completeIds);
bool SetUnpaidStateToPaidStateInFreeActivitiesComplete(std::uint32_t userId, std::uint16_t serverNum,
                                                       std::uint16_t slotNum, std::uint32_t dragonId,
                                                       std::uint32_t completeId);

} // namespace Lumra::DB
