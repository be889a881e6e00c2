#pragma once

#include "gamedata/CharacterRecords.h"

#include <cstdint>
#include <vector>

namespace Lumra::DB {

// The character's deck positions, one row per (deck, position): the dragon
// (NULL when empty) and the leader mark (any non-NULL value leads).

// Every position of every deck, by deck id, then position.
bool GetUserDeckInfo(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum, std::vector<DeckSlot>& out);
// Writes each position; fails at the first position that does not exist.
// No entries: true, nothing written.
bool UpdateDeckInfo(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum,
                    const std::vector<DeckSlot>& slots);
// Every position of every deck becomes empty, without leader.
bool ClearPetInDeck(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum);
// The positions of a new character; no entries is a failure.
bool InsertUserDeckInfo(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum,
                        const std::vector<DeckSlot>& slots);

} // namespace Lumra::DB
