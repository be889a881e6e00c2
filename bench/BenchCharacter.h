#pragma once

// Untimed moves that put the measured character back where a request can
// run again: room for one more item or dragon, stacks back to their size,
// the character read again after a change made behind its back.

#include "bench/WarmUserDatabase.h"
#include "gamedata/CharacterRecords.h"

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>

namespace Lumra::Bench {

// Runs the changes in one transaction (database and memory, as the game's own
// operations do them).
bool InTransaction(const std::function<bool()>& change);
// Runs SQL on the user database.
bool Execute(const std::string& sql);
// Loads the character that is logged in again (its memory from the database).
bool Reload(cWarmUserDatabase& db);
// The first position holding the item; item id 0 when none.
InvenSlot FindItem(cWarmUserDatabase& db, std::uint32_t itemId);
// Frees one position when every one is taken, taking out a single item that
// is not one of `keep`.
bool FreePosition(cWarmUserDatabase& db, std::initializer_list<std::uint32_t> keep = {});
// Stacks grown past `size` go back to it.
bool TrimStacks(cWarmUserDatabase& db, std::uint16_t size = 50);
// Makes sure the character holds at least `count` of the stacked item.
bool Restock(cWarmUserDatabase& db, std::uint32_t itemId, std::uint16_t count);
// Removes the newest dragon that is not one of `keep` (its rows and its copy
// in memory), so one more fits under the bound.
bool FreeDragon(cWarmUserDatabase& db, std::initializer_list<std::uint32_t> keep = {});

} // namespace Lumra::Bench
