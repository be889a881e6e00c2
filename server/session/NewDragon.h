#pragma once

#include "gamedata/CharacterRecords.h"
#include "gamedata/OnDemandRecords.h"

#include <cstdint>
#include <vector>

namespace Lumra {

class cBrisaleUser;

// Where a new dragon goes: the first free position, habitats in list order.
// 0 and the position, or the refusal code (no room: habitats full or the
// character's dragon rows at their bound).
std::uint32_t FindNewDragonPlace(cBrisaleUser& user, HabitatSlot& place);

// Stores a dragon hatched from the reference dragon at `place`, with its type
// and its genome unchanged; the caller holds the transaction and adds the
// dragon to the user object after COMMIT.
bool CreateReferenceDragon(cBrisaleUser& user, const ReferencePetInfo& reference, const HabitatSlot& place,
                           DragonInfo& out);

} // namespace Lumra
