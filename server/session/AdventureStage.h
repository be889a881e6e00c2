#pragma once

#include "gamedata/AdventureStageEntry.h"

#include <cstdint>

namespace Lumra {

class cBrisaleUser;

// A stage of the session character.
struct StageKey {
    std::uint32_t user_id = 0;
    std::uint16_t server_num = 0;
    std::uint16_t slot_num = 0;
    std::uint16_t region = 0;
    std::uint16_t stage = 0;
};

StageKey KeyOf(const cBrisaleUser& user, std::uint16_t region, std::uint16_t stage);

// The stage named is open, enabled and under way: 0, else the refusal code.
// `stage`, when given, receives the stage row.
std::uint32_t CheckStageUnderWay(const cBrisaleUser& user, std::uint32_t regionId, std::uint16_t stageId,
                                 AdventureStageEntry* stage = nullptr);

} // namespace Lumra
