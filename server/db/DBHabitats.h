#pragma once

#include "gamedata/CharacterRecords.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace Lumra::DB {

// Habitats and the reading and placing of dragons. Readers list only dragons
// whose situation is 0 (owned); the key is (account id, server number, slot number).

// MAX(id) + 1 of the character's habitats, 0 for the first.
bool GetNextUserDragonHabitatID(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum,
                                std::uint32_t& id);
// A new habitat of a kind with twice the kind's slots; an unknown kind writes nothing and fails.
bool AddUserDragonHabitat(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum,
                          std::uint32_t habitatKind);
bool GetUserDragonHabitatList(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum,
                              std::vector<DragonHabitat>& out);
// The changes below fail when they match no row.
bool AddUserDragonHabitatSlot(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum,
                              std::uint32_t habitatId, std::uint32_t addedSlots);
bool SetDragonHabitatToMove(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum,
                            std::uint32_t dragonId, std::uint32_t habitatId, std::int16_t position);
// Hatches the egg: care, birth and experience clocks start now, the dragon
// waits and takes the name (stored as given).
bool SetDragonHatching(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum, std::uint32_t dragonId,
                       std::u16string_view name);
// The habitat's last mating becomes now.
bool SetDragonHabitatMatingTime(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum,
                                std::uint32_t habitatId);

// MAX(id) + 1 over every dragon of the server number, 0 for the first.
bool GetNextDragonID(std::uint16_t serverNum, std::uint32_t& id);
bool GetDragonSize(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum, std::uint32_t& count);
// Ascending ids.
bool GetDragonIDList(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum,
                     std::vector<std::uint32_t>& out);
// Every owned dragon (all) or the one with dragonId, each with its skills and
// genome; the care and experience elapsed times are raw seconds. A failing
// skill or genome read leaves the later dragons without them.
bool GetDragonInfo(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum, std::vector<DragonInfo>& out,
                   bool all, std::uint32_t dragonId);
// Owned in any situation.
bool CheckDragon(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum, std::uint32_t dragonId,
                 bool& owned);
bool GetDragonSkillList(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum, std::uint32_t dragonId,
                        std::vector<DragonSkill>& out);

// A waiting dragon's care is frozen at its best: hunger and stress 0,
// cleanliness and loyalty 100, no elapsed time. Others are left alone.
bool UpdateDragonState(DragonInfo& dragon);

} // namespace Lumra::DB
