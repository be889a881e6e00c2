#pragma once

#include "gamedata/CultivationRecords.h"
#include "gamedata/ItemRecords.h"

#include <cstdint>
#include <vector>

namespace Lumra::DB {

// Appends the definition's harvest counts to `info.info` (pass a fresh record
// for the list alone); the record is unchanged when there is no such row.
bool GetCultivationInfo(std::uint32_t definitionId, CultivationInfo& info);

// Every plot of the character with its growth state.
bool GetAllUserCultivationList(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum,
                               std::vector<CultivationState>& out);

// One plot; a plot the character lacks comes back zero (grown judged against
// definition 0) and still succeeds.
bool GetUserCultivationList(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum, std::uint32_t plotId,
                            CultivationState& out);

// Raises a plot's level by one; false when the character has no such plot.
bool UpgradeUserCultivationList(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum,
                                std::uint32_t plotId);

// Restarts a plot's growth now; false when the character has no such plot.
bool UpdateUserCultivationTime(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum,
                               std::uint32_t plotId);

} // namespace Lumra::DB
