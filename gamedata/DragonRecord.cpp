#include "gamedata/DragonRecord.h"

#include "framework/StdPacket.h"
#include "framework/Text.h"
#include "gamedata/CharacterRecords.h"
#include "gamedata/CharacterWire.h"
#include "gamedata/DnaRecord.h"

#include <string_view>

namespace Lumra {

void WriteDragonRecord(cStdPacket& packet, const DragonInfo& dragon)
{
    // At most 16 characters, whatever the record holds.
    const std::size_t nameLength = U16Length(dragon.name, DragonInfo::kNameSize - 1);
    packet.WriteWString(std::u16string_view(dragon.name, nameLength));
    packet.WriteU32(dragon.id).WriteU32(static_cast<std::uint32_t>(dragon.skills.size()));
    for (const DragonSkill& skill : dragon.skills) {
        packet.WriteU32(skill.skill_id).WriteU8(1).WriteFloat(skill.value).WriteU32(0);
        packet.WriteU8(skill.current_level).WriteU8(skill.is_training).WriteU8(skill.end_training);
        packet.WriteU8(skill.is_learn);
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

} // namespace Lumra
