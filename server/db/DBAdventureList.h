#pragma once

#include "gamedata/AdventureStageEntry.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Lumra::DB {

// The adventure stages as the character sees them, with their availability
// windows. A stage's static row may limit it to before a fall-back time (local)
// or to a day of the week, a month or a week of the year (all of the UTC date).

// The region's opened stages that are available now, each with its script name.
bool GetAdventureStageInfoAll(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum,
                              std::uint16_t regionId, std::vector<AdventureStageEntry>& entries,
                              std::vector<std::u16string>& scriptNames);
// One opened stage, whatever its window; fields the row does not give keep
// their values. False when the stage is not open for the character.
bool GetAdventureStageInfo(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum, std::uint16_t regionId,
                           std::uint16_t stageId, AdventureStageEntry& entry, std::u16string& scriptName);

// Stages of the ordinary regions (below 20000), and those the character has
// cleared: the adventure progress rate is the second over the first.
inline constexpr std::uint32_t kFirstSpecialRegion = 20000;
bool GetAdventrueCnt(std::uint32_t& count);
bool GetAdventrueCnt(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum, std::uint32_t& count);

// Which windows the stage has. False when the stage does not exist.
bool GetAdventureStageLimits(std::uint16_t regionId, std::uint16_t stageId, bool& hasFallBackTime, bool& hasDayOfWeek,
                             bool& hasMonth, bool& hasWeek);
// Whether a run may start now: only the first window the stage has is asked
// (fall-back time with a minute's grace, then day of week, month, week).
bool IsReadyToAdventureStage(std::uint16_t regionId, std::uint16_t stageId, bool& ready);

} // namespace Lumra::DB
