#pragma once

#include "client/adventure/BattleMode.h"
#include "gamedata/messages/BattleMessages.h"

#include <cstdint>
#include <vector>

namespace Lumra {

class cStdPacket;

// Reads the battle block of a reply positioned after its success byte and
// applies the outcome to the player model at once: the units' new status,
// the assistant's growth, inventory, gold and cash. The menu bar's status
// keeps its old values until the playback finishes. `statusBefore` gets one
// status per unit that carries one, in reading order. With `statusHead`, the
// first four values of every other player's dragon are exchanged with it.
// A block that does not read whole is refused: the three lists are left
// empty, nothing is applied to the player, false.
bool ReadBattleBlock(cStdPacket& reply, BattleData& data, std::vector<DragonStatus>& statusBefore, BattleLooks& looks,
                     std::int32_t* statusHead = nullptr);

} // namespace Lumra
