#include "gamedata/messages/ItemUseMessages.h"

#include "gamedata/CharacterWire.h"
#include "gamedata/messages/MailMessages.h"

namespace Lumra::Msg {

namespace {

constexpr std::size_t kParticipantWireSize = 1 + 4 + 4 + DragonStatus::kWireSize;

} // namespace

bool UsingSkillReq::Write(cStdPacket& packet) const
{
    packet.WriteU8(caster_kind).WriteU32(caster_id).WriteU32(skill_id);
    if (has_target) {
        packet.WriteU8(target_kind).WriteU32(target_id);
    }
    return !packet.IsOverflowed();
}

bool UsingSkillReq::Read(cStdPacket& packet)
{
    packet.ReadU8(caster_kind).ReadU32(caster_id).ReadU32(skill_id);
    return !packet.IsUnderflowed();
}

bool UsingSkillReq::ReadTarget(cStdPacket& packet)
{
    packet.ReadU8(target_kind).ReadU32(target_id);
    has_target = !packet.IsUnderflowed();
    return has_target;
}

bool UsingSkillAns::Write(cStdPacket& packet) const
{
    packet.WriteU32(static_cast<std::uint32_t>(changed.size()));
    for (const SkillParticipant& p : changed) {
        packet.WriteU8(p.kind).WriteU32(p.id).WriteU32(p.health);
        WriteWire(packet, p.status);
    }
    return !packet.IsOverflowed();
}

bool UsingSkillAns::Read(cStdPacket& packet)
{
    changed.clear();
    std::uint32_t count = 0;
    if (!ReadCount(packet, count, kParticipantWireSize)) {
        return false;
    }
    changed.resize(count);
    for (SkillParticipant& p : changed) {
        packet.ReadU8(p.kind).ReadU32(p.id).ReadU32(p.health);
        ReadWire(packet, p.status);
    }
    return !packet.IsUnderflowed();
}

bool UsingItemReq::Write(cStdPacket& packet) const
{
    packet.WriteU32(slot_idx).WriteU32(inven_idx).WriteU8(target_kind).WriteU32(target_id);
    return !packet.IsOverflowed();
}

bool UsingItemReq::Read(cStdPacket& packet)
{
    packet.ReadU32(slot_idx).ReadU32(inven_idx).ReadU8(target_kind).ReadU32(target_id);
    return !packet.IsUnderflowed();
}

bool UsingItemAns::Write(cStdPacket& packet) const
{
    WriteInventory(packet, inventory);
    packet.WriteU32(static_cast<std::uint32_t>(gold)).WriteU8(1).WriteU8(target_kind).WriteU32(target_id);
    packet.WriteU8(status_flag);
    if (status_flag == 1) {
        WriteWire(packet, status);
    }
    packet.WriteU16(static_cast<std::uint16_t>(mating_count)).WriteU8(wait_state).WriteU32(health);
    return !packet.IsOverflowed();
}

bool UsingItemAns::Read(cStdPacket& packet)
{
    status = DragonStatus{};
    if (!ReadInventory(packet, inventory)) {
        return false;
    }
    std::uint8_t present = 0;
    packet.ReadU32(gold).ReadU8(present).ReadU8(target_kind).ReadU32(target_id).ReadU8(status_flag);
    if (packet.IsUnderflowed() || present != 1) {
        MarkShort(packet);
        return false;
    }
    if (status_flag == 1 && !ReadWire(packet, status)) {
        return false;
    }
    packet.ReadU16(mating_count).ReadU8(wait_state).ReadU32(health);
    return !packet.IsUnderflowed();
}

bool UsingItemForFriendReq::Write(cStdPacket& packet) const
{
    packet.WriteU32(slot_idx).WriteU32(inven_idx).WriteU32(region_id).WriteU16(stage_id).WriteU32(friend_dragon_id);
    return !packet.IsOverflowed();
}

bool UsingItemForFriendReq::Read(cStdPacket& packet)
{
    packet.ReadU32(slot_idx).ReadU32(inven_idx).ReadU32(region_id).ReadU16(stage_id).ReadU32(friend_dragon_id);
    return !packet.IsUnderflowed();
}

bool UsingItemForFriendAns::Write(cStdPacket& packet) const
{
    WriteInventory(packet, inventory);
    packet.WriteU32(static_cast<std::uint32_t>(gold)).WriteU8(status_flag);
    if (status_flag == 1) {
        packet.WriteU32(friend_dragon_id).WriteU32(static_cast<std::uint32_t>(current_hp));
        packet.WriteU32(static_cast<std::uint32_t>(max_hp)).WriteU32(static_cast<std::uint32_t>(current_mp));
        packet.WriteU32(static_cast<std::uint32_t>(max_mp));
    }
    return !packet.IsOverflowed();
}

bool UsingItemForFriendAns::Read(cStdPacket& packet)
{
    friend_dragon_id = 0;
    current_hp = max_hp = current_mp = max_mp = 0;
    if (!ReadInventory(packet, inventory)) {
        return false;
    }
    packet.ReadU32(gold).ReadU8(status_flag);
    if (!packet.IsUnderflowed() && status_flag == 1) {
        packet.ReadU32(friend_dragon_id).ReadU32(current_hp).ReadU32(max_hp).ReadU32(current_mp).ReadU32(max_mp);
    }
    return !packet.IsUnderflowed();
}

} // namespace Lumra::Msg
