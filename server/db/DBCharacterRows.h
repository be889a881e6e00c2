#pragma once

#include "framework/SQLStatement.h"
#include "gamedata/CharacterRecords.h"

#include <cstdint>
#include <vector>

// Reads shared by the account, character and assistant functions.
namespace Lumra::DB::CharacterRows {

// The first row's first column as an unsigned number (0 without a row),
// reading the statement to its end.
bool ReadFirstU32(cSQLStatement& st, std::uint32_t& value);

// The character's inventory: one entry per page and position, in the order
// of each position's first row; further rows of a position add their count.
bool ReadInventory(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum, std::vector<InvenSlot>& out);

// The game-clock moment `elapsedSeconds` ago; an elapsed time below zero (a
// stored moment after now, the clock was set back) counts as now.
std::uint32_t ClockBefore(std::int64_t elapsedSeconds);

} // namespace Lumra::DB::CharacterRows
