#pragma once

#include "framework/SQLStatement.h"
#include "gamedata/CharacterRecords.h"

#include <cstdint>
#include <span>
#include <vector>

// Reads shared by the account, character and assistant functions.
namespace Lumra::DB::CharacterRows {

// The first row's first column as an unsigned number (0 without a row),
// reading the statement to its end.
bool ReadFirstU32(cSQLStatement& st, std::uint32_t& value);

// The game-clock moment `elapsedSeconds` ago; an elapsed time below zero (a
// stored moment after now, the clock was set back) counts as now.
std::uint32_t ClockBefore(std::int64_t elapsedSeconds);

// A costume_info natural join costume_equip_info row (attribute, item id,
// slot, position, offsets, layer, equipped) into the slot of the lowest bit
// of its attribute; an attribute without one of those bits fills slot 0.
void ReadCostumeEquipRow(const cSQLStatement& st, std::span<CostumeSlot> slots);

// A skill row (id, seconds since its training began, learned, training,
// training ended, level); the training start, read from the second column by
// the caller's clock, is given.
DragonSkill ReadSkillRow(const cSQLStatement& st, std::uint32_t startClock);

} // namespace Lumra::DB::CharacterRows
