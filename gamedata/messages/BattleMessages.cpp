#include "gamedata/messages/BattleMessages.h"

#include "gamedata/CharacterWire.h"

namespace Lumra::Msg {

bool GetBattleCmdReq::Write(cStdPacket& packet) const
{
    packet.WriteU32(region_id).WriteU32(kind);
    if (kind == kBattleStage) {
        packet.WriteU16(stage_id);
    }
    return !packet.IsOverflowed();
}

bool GetBattleCmdReq::Read(cStdPacket& packet)
{
    *this = {};
    packet.ReadU32(region_id).ReadU32(kind);
    // Only a stage battle names its stage.
    if (!packet.IsUnderflowed() && kind == kBattleStage) {
        packet.ReadU16(stage_id);
    }
    return !packet.IsUnderflowed();
}

void WriteBattleEntry(cStdPacket& packet, const BattleMonsterEntry& e)
{
    packet.WriteU32(e.user_id).WriteU16(e.server_num).WriteU16(e.slot_num).WriteU32(e.flags).WriteU32(e.id);
    packet.WriteU8(e.position).WriteU8(e.leader).WriteU16(0);
    for (std::int32_t v : e.preset) {
        packet.WriteU32(static_cast<std::uint32_t>(v));
    }
}

void ReadBattleEntry(cStdPacket& packet, BattleMonsterEntry& e)
{
    std::uint16_t pad = 0;
    packet.ReadU32(e.user_id).ReadU16(e.server_num).ReadU16(e.slot_num).ReadU32(e.flags).ReadU32(e.id);
    packet.ReadU8(e.position).ReadU8(e.leader).ReadU16(pad);
    for (std::int32_t& v : e.preset) {
        packet.ReadU32(v);
    }
}

std::uint32_t BattleUnitForm(std::uint32_t flags)
{
    for (std::uint32_t bit :
         {kBattleOwnAssistant, kBattleOwnDragon, kBattleOtherAssistant, kBattleOtherDragon, kBattleMonster}) {
        if (flags & bit) {
            return bit;
        }
    }
    return 0;
}

namespace {

bool WriteTeam(cStdPacket& packet, const std::vector<BattleMonsterEntry>& team,
               const std::vector<BattleUnitRecord>& units)
{
    if (units.size() != team.size()) {
        return false;
    }
    packet.WriteU32(static_cast<std::uint32_t>(team.size()));
    for (const BattleMonsterEntry& e : team) {
        WriteBattleEntry(packet, e);
    }
    for (const BattleUnitRecord& u : units) {
        packet.WriteU32(u.flags).WriteU32(u.id);
        switch (BattleUnitForm(u.flags)) {
        case kBattleOwnAssistant:
        case kBattleOwnDragon:
            WriteWire(packet, u.status);
            packet.WriteU8(u.wait_state).WriteU32(u.health);
            break;
        case kBattleOtherAssistant:
            WriteWire(packet, u.status);
            break;
        case kBattleOtherDragon:
            packet.WriteU8(u.player_side);
            WriteWire(packet, u.status);
            if (u.player_side != 0) {
                packet.WriteWString(u.owner_name).WriteU16(u.pet_type);
                WriteDnaRecord(packet, u.genome);
            }
            break;
        case kBattleMonster:
            break;
        default:
            return false;
        }
    }
    return !packet.IsOverflowed();
}

bool ReadTeam(cStdPacket& packet, std::vector<BattleMonsterEntry>& team, std::vector<BattleUnitRecord>& units)
{
    std::uint32_t n = 0;
    // Each entry brings at least its 48 bytes and its kind and id.
    if (!ReadCount(packet, n, kBattleEntryWireSize + 8)) {
        return false;
    }
    team.assign(n, {});
    units.assign(n, {});
    for (BattleMonsterEntry& e : team) {
        ReadBattleEntry(packet, e);
    }
    for (BattleUnitRecord& u : units) {
        packet.ReadU32(u.flags).ReadU32(u.id);
        switch (BattleUnitForm(u.flags)) {
        case kBattleOwnAssistant:
        case kBattleOwnDragon:
            ReadWire(packet, u.status);
            packet.ReadU8(u.wait_state).ReadU32(u.health);
            break;
        case kBattleOtherAssistant:
            ReadWire(packet, u.status);
            break;
        case kBattleOtherDragon:
            packet.ReadU8(u.player_side);
            ReadWire(packet, u.status);
            if (u.player_side != 0) {
                packet.ReadWString(u.owner_name).ReadU16(u.pet_type);
                ReadDnaRecord(packet, u.genome);
            }
            break;
        case kBattleMonster:
            break;
        default:
            MarkShort(packet);
            return false;
        }
        if (packet.IsUnderflowed()) {
            return false;
        }
    }
    return !packet.IsUnderflowed();
}

} // namespace

bool BattleBlock::Write(cStdPacket& packet) const
{
    if (!WriteTeam(packet, team_a, units_a) || !WriteTeam(packet, team_b, units_b)) {
        return false;
    }
    packet.WriteU32(static_cast<std::uint32_t>(commands.size()));
    for (const BattleCommandFields& c : commands) {
        packet.WriteU32(c.kind).WriteU32(c.actor).WriteU32(c.target).WriteU32(c.value).WriteU32(c.extra);
    }
    packet.WriteU8(has_assistant);
    if (has_assistant != 0) {
        WriteWire(packet, assistant);
    }
    packet.WriteU32(static_cast<std::uint32_t>(inventory.size()));
    WriteWireRun(packet, inventory);
    packet.WriteU32(gold).WriteU32(cash).WriteU8(restart);
    if (restart != 0) {
        packet.WriteU32(static_cast<std::uint32_t>(saved.size()));
        for (const CombatantCondition& c : saved) {
            packet.WriteU32(static_cast<std::uint32_t>(c.current_hp)).WriteU32(static_cast<std::uint32_t>(c.max_hp));
            packet.WriteU32(static_cast<std::uint32_t>(c.current_mp)).WriteU32(static_cast<std::uint32_t>(c.max_mp));
        }
    }
    return !packet.IsOverflowed();
}

bool BattleBlock::Read(cStdPacket& packet)
{
    *this = {};
    if (!ReadTeam(packet, team_a, units_a) || !ReadTeam(packet, team_b, units_b)) {
        return false;
    }
    std::uint32_t n = 0;
    if (!ReadCount(packet, n, BattleCommandFields::kWireSize)) {
        return false;
    }
    commands.assign(n, {});
    for (BattleCommandFields& c : commands) {
        packet.ReadU32(c.kind).ReadU32(c.actor).ReadU32(c.target).ReadU32(c.value).ReadU32(c.extra);
    }
    packet.ReadU8(has_assistant);
    if (has_assistant != 0) {
        ReadWire(packet, assistant);
    }
    if (!ReadCount(packet, n, InvenSlot::kWireSize) || !ReadWireRun(packet, n, inventory)) {
        return false;
    }
    packet.ReadU32(gold).ReadU32(cash).ReadU8(restart);
    if (restart != 0) {
        if (!ReadCount(packet, n, 16)) {
            return false;
        }
        saved.assign(n, {});
        for (CombatantCondition& c : saved) {
            packet.ReadU32(c.current_hp).ReadU32(c.max_hp).ReadU32(c.current_mp).ReadU32(c.max_mp);
        }
    }
    return !packet.IsUnderflowed();
}

} // namespace Lumra::Msg
