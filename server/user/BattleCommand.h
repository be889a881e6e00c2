#pragma once

// What a battle produces: the command list the client plays back, the record
// that carries it with both teams, and the units while they fight.

#include "gamedata/BattleRecords.h"
#include "gamedata/CharacterRecords.h"
#include "gamedata/DnaRecord.h"
#include "gamedata/WorldRecords.h"
#include "gamedata/messages/BattleMessages.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Lumra {

// One event of a battle: five little-endian 32-bit values on the wire, as
// the battle reply carries them.
using BattleCommand = Msg::BattleCommandFields;

// A deck's dragons as battle entries of their owner, in deck order.
std::vector<BattleMonsterEntry> DeckEntries(const std::vector<DeckSlot>& deck, std::uint32_t userId,
                                            std::uint16_t serverNum, std::uint16_t slotNum, std::uint32_t flags);

void WriteBattleCommand(const BattleCommand& cmd, std::uint8_t* out);
BattleCommand ReadBattleCommand(const std::uint8_t* in);

// A skill index in the upper 16 bits and a unit index (0xFFFF: all) in the lower.
constexpr std::uint32_t SkillTargetOf(std::uint32_t skill, std::uint32_t unit)
{
    return (skill << 16) | (unit & 0xFFFF);
}
constexpr std::uint32_t PackPair(std::uint32_t high, std::uint32_t low)
{
    return ((high & 0xFFFF) << 16) | (low & 0xFFFF);
}

// Both teams' entries and the commands of one battle.
struct BattleCmdRecord {
    std::vector<BattleMonsterEntry> teamA;
    std::vector<BattleMonsterEntry> teamB;
    std::vector<BattleCommand> commands;

    void Clear();
    void Free();
};

// What the other side of a sparring match sees of one of its units.
struct BattleUnitView {
    static constexpr std::size_t kNameSize = 17;

    DragonStatus status;
    DnaRecord genome;
    std::int16_t pet_type = 0;
    char16_t name[kNameSize] = {}; // at most 16 characters and the terminating 0
};

// One side of a running battle.
struct BattleTeam {
    std::vector<BattleUnit> units;
    std::size_t current = 0;
    std::uint32_t turn = 0;
};

inline bool IsDown(const BattleUnit& unit)
{
    return unit.status.current_hp < 1;
}

} // namespace Lumra
