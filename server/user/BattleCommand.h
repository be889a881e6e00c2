#pragma once

// What a battle produces: the command list the client plays back, the record
// that carries it with both teams, and the units while they fight.

#include "gamedata/BattleRecords.h"
#include "gamedata/CharacterRecords.h"
#include "gamedata/DnaRecord.h"
#include "gamedata/WorldRecords.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Lumra {

// Kinds of battle commands.
enum : std::uint32_t {
    kCmdBasicAttack = 0,
    kCmdSkillAttack = 2,
    kCmdSelfEffect = 3,
    kCmdBattleEnd = 6,
    kCmdItem = 7,
    kCmdCounter = 8,
    kCmdHeal = 9,
    kCmdRevive = 10,
    kCmdDrain = 11,
    kCmdCure = 12,
    kCmdTargetEffect = 13,
    kCmdSkip = 14,
    kCmdWake = 15,
    kCmdReflected = 16,
    kCmdExp = 17,
    kCmdGold = 18,
    kCmdCash = 19,
};

// Bits of a command's actor field beside the unit index (low 16 bits).
enum : std::uint32_t {
    kActorTeamA = 0x80000000,
    kActorCritical = 0x40000000,
    kActorEvaded = 0x4000000,
};

// One event of a battle: five little-endian 32-bit values on the wire.
struct BattleCommand {
    static constexpr std::size_t kWireSize = 20;

    std::uint32_t kind = 0;
    std::uint32_t actor = 0;
    std::uint32_t target = 0;
    std::uint32_t value = 0;
    std::uint32_t extra = 0;

    bool operator==(const BattleCommand&) const = default;
};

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
