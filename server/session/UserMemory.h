#pragma once

#include "gamedata/CharacterRecords.h"
#include "server/user/ServerEventManager.h"

#include <cstdint>
#include <vector>

namespace Lumra {

class cBrisaleUser;

// What a request may change in memory, so a failure after the first database
// write can put the character back as the rolled-back database has it.
struct UserMemory {
    PlayerInfo player;
    UserInfo account;
    AssistantInfo assistant;
    std::vector<DragonInfo> dragons;
    std::uint32_t mail_count = 0;
    float adventure_rate = 0.0f;
    // The events' condition progress, moved by a stage clear or a battle.
    cServerEventManager::ConditionValues event_values;

    explicit UserMemory(cBrisaleUser& user);
    // Dragons added since are dropped again.
    void Restore(cBrisaleUser& user) const;
};

} // namespace Lumra
