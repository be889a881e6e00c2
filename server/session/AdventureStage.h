#pragma once

#include "gamedata/AdventureStageEntry.h"

#include <cstdint>

namespace Lumra {

class cBrisaleUser;

// The stage named is open, enabled and under way: 0, else the refusal code.
// `stage`, when given, receives the stage row.
std::uint32_t CheckStageUnderWay(const cBrisaleUser& user, std::uint32_t regionId, std::uint16_t stageId,
                                 AdventureStageEntry* stage = nullptr);

} // namespace Lumra
