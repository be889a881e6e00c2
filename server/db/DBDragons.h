#pragma once

#include "framework/GameRandom.h"
#include "gamedata/CharacterRecords.h"
#include "gamedata/DnaRecord.h"
#include "gamedata/OnDemandRecords.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace Lumra {
struct PetStatInfo;
}

namespace Lumra::DB {

// A new dragon as its egg is laid: healthy, waiting and hatching, with no
// experience time, arena points or situation. Other fields are left.
void SetEggState(DragonInfo& dragon);
// A new dragon's status at level 1 from its kind's stats (with its genome's
// gains applied): each value current and pure alike. Other fields are left.
void SetFirstLevelStatus(DragonStatus& status, const PetStatInfo& stat);
// The same for the hit and magic points (full, at the new maxima), the powers
// and agility only: level, experience and ability points stay.
void SetStatusFromStats(DragonStatus& status, const PetStatInfo& stat);

// Dragons: creation, genomes, skills, mating counts, care values and leaving.
// The key is (account id, server number, slot number); callers own the
// transaction and roll it back when a function answers false.

// exists = 1 when any dragon of the character (whatever its situation) has the name.
bool CheckDragonName(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum, std::u16string_view name,
                     std::uint8_t& exists);

// Ids of the reference pets of a type that are offered (attribute bit 1), in row order.
bool GetReferencePetIDList(std::uint16_t petType, std::vector<std::uint16_t>& out);
// True only when the reference pet exists.
bool GetReferencePetInfo(std::uint32_t referencePetId, ReferencePetInfo& out);
// The kind of a reference pet; false when there is none.
bool GetReferencePetType(std::uint32_t referencePetId, std::uint16_t& type);

// A new dragon from `dragon`'s type, genome, habitat and position: allocates
// its id, names it after its type, derives its stats from the type and the
// genome, stores it with its genome and skills and enters its type in the pet
// book. `dragon` comes back complete.
bool CreateDragon(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum, DragonInfo& dragon,
                  cRandomSource& rng = GameRandom());

bool InsertDragonGenome(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum, std::uint32_t dragonId,
                        const DnaRecord& genome);
// Fails when the dragon has no genome row.
bool UpdateDragonGenome(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum, std::uint32_t dragonId,
                        const DnaRecord& genome);
// A dragon without a genome row leaves `out` zeroed.
bool GetDragonGenome(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum, std::uint32_t dragonId,
                     DnaRecord& out);

// Gives the dragon every skill of its type that its genome grants (a skill
// without a gene condition always) and lists them in `out`.
bool CreateDragonSkill(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum, std::uint32_t dragonId,
                       std::uint16_t petType, const DnaRecord& genome, std::vector<DragonSkill>& out,
                       cRandomSource& rng = GameRandom());
bool DeleteDragonSkillAll(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum, std::uint32_t dragonId);

// One mating fewer; a count already at 0 stays and still succeeds.
bool SubDragonMatingCount(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum, std::uint32_t dragonId);

// Writes the care values back; each update time is set back from now by its
// elapsed seconds. Fails when the dragon does not exist.
bool UpdateDragonNurturingElements(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum,
                                   std::uint32_t dragonId, const NurturingElements& care, std::int32_t currentHp,
                                   std::int32_t currentMp);

// The dragon leaves (farewell, DNA donor, last mating): removes it with its
// genome, skills, hospital stay, activities and sale board entries, and takes
// it out of every adventure run that borrowed it. Dragon ids are unique only
// within a server number, so the server number scopes every statement.
bool SetDragonSituation(std::uint16_t serverNum, std::uint32_t dragonId);

} // namespace Lumra::DB
