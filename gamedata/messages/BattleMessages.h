#pragma once

#include "gamedata/BattleRecords.h"
#include "gamedata/CharacterRecords.h"
#include "gamedata/CombatantCondition.h"
#include "gamedata/DnaRecord.h"
#include "gamedata/messages/PacketFields.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Lumra {

// The kinds of the battle commands, as the simulation writes them and the
// playback reads them.
enum eBattleCommandKind : std::uint32_t {
    kBattleCmdAttack = 0,
    kBattleCmdSkill = 2,
    kBattleCmdSelfEffect = 3, // a timed effect on oneself starts or ends
    kBattleCmdEnd = 6,
    kBattleCmdItem = 7,
    kBattleCmdCounter = 8,
    kBattleCmdHeal = 9,
    kBattleCmdRevive = 10,
    kBattleCmdDrain = 11,
    kBattleCmdCure = 12,
    kBattleCmdTargetEffect = 13, // an effect put on the target
    kBattleCmdCannotAct = 14,    // asleep or paralysed
    kBattleCmdWake = 15,
    kBattleCmdReflected = 16, // the last command turned back; extra holds its kind
    kBattleCmdExp = 17,
    kBattleCmdGold = 18,
    kBattleCmdCash = 19,
};

// Bits of a command's actor field beside the unit index.
enum : std::uint32_t {
    kActorTeamA = 0x80000000,
    kActorCritical = 0x40000000,
    kActorEvaded = 0x4000000,
};

} // namespace Lumra

// Adventure battles: the request and the whole battle the client plays back.
namespace Lumra::Msg {

// Battle kinds of the request.
inline constexpr std::uint32_t kBattleHunt = 1;
inline constexpr std::uint32_t kBattleStage = 2;

// Region, kind and, for a stage battle, the stage.
struct GetBattleCmdReq {
    static constexpr std::uint16_t kId = kPacketGetBattleCmdReq;
    std::uint32_t region_id = 0;
    std::uint32_t kind = 0;
    std::uint16_t stage_id = 0;

    template <class IO, class M> static void Fields(IO& io, M& m)
    {
        io.Field(m.region_id, m.kind);
        // Only a stage battle names its stage.
        if (m.kind == kBattleStage) {
            io.Field(m.stage_id);
        }
    }
    WYRM_FIELD_MESSAGE(GetBattleCmdReq);
};

// 48 bytes: key, kind, id, position, leader, two zero bytes, seven values.
inline constexpr std::size_t kBattleEntryWireSize = 48;
template <class IO, class E> void BattleEntryFields(IO& io, E& e)
{
    io.Field(e.user_id, e.server_num, e.slot_num, e.flags, e.id, e.position, e.leader).Pad(2).Field(e.preset);
}
void WriteBattleEntry(cStdPacket& packet, const BattleMonsterEntry& entry);
void ReadBattleEntry(cStdPacket& packet, BattleMonsterEntry& entry);

// One command of the playback, as the simulation writes it.
struct BattleCommandFields {
    static constexpr std::size_t kWireSize = 20;
    std::uint32_t kind = 0;
    std::uint32_t actor = 0;
    std::uint32_t target = 0;
    std::uint32_t value = 0;
    std::uint32_t extra = 0;

    template <class IO, class M> static void Fields(IO& io, M& m)
    {
        io.Field(m.kind, m.actor, m.target, m.value, m.extra);
    }
    bool operator==(const BattleCommandFields&) const = default;
};

// What follows an entry's kind and id; which fields are on the wire depends
// on the entry's first kind bit (own assistant or dragon: status, wait state,
// health; another's assistant: status; another's dragon: a flag, the status
// and with the flag the owner's name, pet type and genome; monster: nothing).
struct BattleUnitRecord {
    std::uint32_t flags = 0;
    std::uint32_t id = 0;
    DragonStatus status;
    std::uint8_t wait_state = 0;
    std::uint32_t health = 0;
    std::uint8_t player_side = 0;
    std::u16string owner_name;
    std::uint16_t pet_type = 0;
    DnaRecord genome;

    bool operator==(const BattleUnitRecord&) const = default;
};
// The first of the kind bits that decides the record's form; 0 for none.
std::uint32_t BattleUnitForm(std::uint32_t flags);

// The battle after its success byte: both teams with their unit records,
// the commands, the assistant's growth after a hunt, the character's
// inventory, gold and cash, and for a restart the kept monsters' hp and mp.
struct BattleBlock {
    std::vector<BattleMonsterEntry> team_a;
    std::vector<BattleUnitRecord> units_a;
    std::vector<BattleMonsterEntry> team_b;
    std::vector<BattleUnitRecord> units_b;
    std::vector<BattleCommandFields> commands;
    std::uint8_t has_assistant = 0;
    AssistantUpdate assistant;
    std::vector<InvenSlot> inventory;
    std::uint32_t gold = 0;
    std::uint32_t cash = 0;
    std::uint8_t restart = 0;
    std::vector<CombatantCondition> saved; // only with restart

    template <class IO, class M> static void Fields(IO& io, M& m);
    bool Write(cStdPacket& packet) const;
    bool Read(cStdPacket& packet);
    bool operator==(const BattleBlock&) const = default;
};

struct GetBattleCmdAns : BattleBlock {
    static constexpr std::uint16_t kId = kPacketGetBattleCmdAns;
};

} // namespace Lumra::Msg
