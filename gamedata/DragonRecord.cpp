/*
 * Writes and reads a dragon and its skill entries as an untagged run of fields. Nothing in the
 * stream names a field, so a change to the order or width in a writer needs the same change in its
 * reader. ReadDragonRecord checks the skill count against the bytes left before it allocates, then
 * judges the remaining reads together at the end.
 */
#include "gamedata/DragonRecord.h"

#include "framework/StdPacket.h"
#include "framework/Text.h"
#include "gamedata/CharacterRecords.h"
#include "gamedata/CharacterWire.h"
#include "gamedata/DnaRecord.h"

#include <algorithm>
#include <string>
#include <string_view>

namespace Lumra {

void WriteSkillEntry(cStdPacket& packet, const DragonSkill& skill)
{
    // The entry comes to kDragonRecordSkillSize: 4 + 1 + 4 + 4 bytes here and four single bytes
    // below, 17 in all.
    packet.WriteU32(skill.skill_id).WriteU8(1).WriteFloat(skill.value).WriteU32(0);
    packet.WriteU8(skill.current_level).WriteU8(skill.is_training).WriteU8(skill.end_training);
    packet.WriteU8(skill.is_learn);
}

void ReadSkillEntry(cStdPacket& packet, DragonSkill& skill)
{
    skill = DragonSkill{};
    std::uint8_t usable = 0;
    packet.ReadU32(skill.skill_id).ReadU8(usable);
    // An unusable entry is 5 bytes long, so reading on would eat into the next entry; the other
    // fields keep their defaults.
    if (usable == 0) {
        return;
    }
    std::uint32_t unused = 0;
    packet.ReadU32(skill.value).ReadU32(unused);
    packet.ReadU8(skill.current_level).ReadU8(skill.is_training).ReadU8(skill.end_training).ReadU8(skill.is_learn);
}

void WriteDragonRecord(cStdPacket& packet, const DragonInfo& dragon)
{
    // At most 16 characters, whatever the record holds.
    const std::size_t nameLength = U16Length(dragon.name, DragonInfo::kNameSize - 1);
    packet.WriteWString(std::u16string_view(dragon.name, nameLength));
    packet.WriteU32(dragon.id).WriteU32(static_cast<std::uint32_t>(dragon.skills.size()));
    for (const DragonSkill& skill : dragon.skills) {
        WriteSkillEntry(packet, skill);
    }
    packet.WriteU32(dragon.health).WriteU32(static_cast<std::uint32_t>(dragon.arena_point));
    packet.WriteU8(dragon.is_wait_state).WriteU8(dragon.is_hatching).WriteU32(dragon.user_habitat_id);
    packet.WriteU16(static_cast<std::uint16_t>(dragon.habitat_idx));
    packet.WriteU16(static_cast<std::uint16_t>(dragon.mating_count));
    packet.WriteU8(dragon.situation).WriteU16(dragon.type);
    WriteWire(packet, dragon.status);
    WriteDnaRecord(packet, dragon.genome);
    WriteWire(packet, dragon.nurturing);
}

bool ReadDragonRecord(cStdPacket& packet, DragonInfo& dragon)
{
    dragon = DragonInfo{};
    std::u16string name;
    packet.ReadWString(name);
    // One unit of the field stays free for the terminator.
    const std::size_t kept = std::min(name.size(), DragonInfo::kNameSize - 1);
    std::copy_n(name.begin(), kept, dragon.name);
    std::uint32_t skills = 0;
    packet.ReadU32(dragon.id).ReadU32(skills);
    if (packet.IsUnderflowed()) {
        return false;
    }
    // The count comes straight from the packet and sizes the resize below, so it is bounded first.
    // With 40 bytes left, at most 8 entries of 5 bytes fit and a count of 9 is refused.
    if (skills > packet.Remaining() / kSkillEntryMinSize) {
        packet.ReadBytes(nullptr, packet.Remaining() + 1); // refused unread: marks the packet short
        return false;
    }
    dragon.skills.resize(skills);
    for (DragonSkill& skill : dragon.skills) {
        ReadSkillEntry(packet, skill);
    }
    packet.ReadU32(dragon.health).ReadU32(dragon.arena_point);
    packet.ReadU8(dragon.is_wait_state).ReadU8(dragon.is_hatching).ReadU32(dragon.user_habitat_id);
    packet.ReadU16(dragon.habitat_idx).ReadU16(dragon.mating_count);
    packet.ReadU8(dragon.situation).ReadU16(dragon.type);
    ReadWire(packet, dragon.status);
    ReadDnaRecord(packet, dragon.genome);
    ReadWire(packet, dragon.nurturing);
    // On false the dragon may be partly filled, so callers should use it only on true.
    return !packet.IsUnderflowed();
}

} // namespace Lumra
