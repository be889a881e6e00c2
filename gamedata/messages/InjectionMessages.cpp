#include "gamedata/messages/InjectionMessages.h"

#include "gamedata/CharacterWire.h"

namespace Lumra::Msg {

namespace {

constexpr std::size_t kSkillHead = 5; // id and listed flag

} // namespace

bool DNAInjectionReq::Write(cStdPacket& packet) const
{
    packet.WriteU32(receiver_id).WriteU32(donor_id);
    return !packet.IsOverflowed();
}

bool DNAInjectionReq::Read(cStdPacket& packet)
{
    packet.ReadU32(receiver_id).ReadU32(donor_id);
    return !packet.IsUnderflowed();
}

InjectionSkill MakeInjectionSkill(const DragonSkill& skill)
{
    return {skill.skill_id, 1, skill.value, skill.current_level, skill.is_training, skill.end_training, skill.is_learn};
}

bool DNAInjectionAns::Write(cStdPacket& packet) const
{
    packet.WriteU32(static_cast<std::uint32_t>(gold)).WriteU8(success);
    if (success == 0) {
        return !packet.IsOverflowed();
    }
    WriteDnaRecord(packet, genome);
    WriteWire(packet, status);
    packet.WriteU32(static_cast<std::uint32_t>(skills.size()));
    for (const InjectionSkill& s : skills) {
        packet.WriteU32(s.skill_id).WriteU8(s.listed);
        if (s.listed != 0) {
            packet.WriteFloat(s.value).WriteU32(0).WriteU8(s.current_level).WriteU8(s.is_training);
            packet.WriteU8(s.end_training).WriteU8(s.is_learn);
        }
    }
    return !packet.IsOverflowed();
}

bool DNAInjectionAns::Read(cStdPacket& packet)
{
    genome = {};
    status = {};
    skills.clear();
    packet.ReadU32(gold).ReadU8(success);
    if (packet.IsUnderflowed() || success == 0) {
        return !packet.IsUnderflowed();
    }
    if (packet.Remaining() < DnaRecord::kWireSize) {
        MarkShort(packet);
        return false;
    }
    ReadDnaRecord(packet, genome);
    std::uint32_t count = 0;
    if (!ReadWire(packet, status) || !ReadCount(packet, count, kSkillHead)) {
        return false;
    }
    for (std::uint32_t i = 0; i < count && !packet.IsUnderflowed(); ++i) {
        InjectionSkill& s = skills.emplace_back();
        packet.ReadU32(s.skill_id).ReadU8(s.listed);
        if (s.listed != 0) {
            std::uint32_t zero = 0;
            packet.ReadU32(s.value).ReadU32(zero).ReadU8(s.current_level).ReadU8(s.is_training);
            packet.ReadU8(s.end_training).ReadU8(s.is_learn);
        }
    }
    return !packet.IsUnderflowed();
}

} // namespace Lumra::Msg
