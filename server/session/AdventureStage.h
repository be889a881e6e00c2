#pragma once

#include "gamedata/AdventureStageEntry.h"
#include "gamedata/CharacterRecords.h"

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

// The joined friend's dragon's values as the stage row keeps them, over
// `status`; the fields the row does not keep stay.
inline void ApplyFriendStatus(const AdventureStageEntry& stage, DragonStatus& status)
{
    status.current_hp = stage.friend_current_hp;
    status.max_hp = stage.friend_max_hp;
    status.current_mp = stage.friend_current_mp;
    status.max_mp = stage.friend_max_mp;
    status.striking_power = stage.friend_striking_power;
    status.defensive_power = stage.friend_defensive_power;
    status.agility = stage.friend_agility;
}

// The stage named is open, enabled and under way: 0, else the refusal code.
// `stage`, when given, receives the stage row.
std::uint32_t CheckStageUnderWay(const cBrisaleUser& user, std::uint32_t regionId, std::uint16_t stageId,
                                 AdventureStageEntry* stage = nullptr);

} // namespace Lumra
