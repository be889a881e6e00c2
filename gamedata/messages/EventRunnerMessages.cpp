/*
 * Encodes and decodes what the server reports for each event row it ran. Every body starts with
 * the event id, followed by fixed fields, a counted list or a shared record handled by the
 * CharacterWire helpers. The result byte that some of these packets have is not handled here, so
 * the caller must deal with it before the body. Success is judged from the packet's flag or from
 * the list helper's result.
 */
#include "gamedata/messages/EventRunnerMessages.h"

#include "gamedata/CharacterWire.h"

namespace Lumra::Msg {

bool EventSetEvent::Write(cStdPacket& packet) const
{
    packet.WriteU32(event_id).WriteU32(kind);
    return !packet.IsOverflowed();
}

bool EventSetEvent::Read(cStdPacket& packet)
{
    packet.ReadU32(event_id).ReadU32(kind);
    return !packet.IsUnderflowed();
}

bool EventTalk::Write(cStdPacket& packet) const
{
    packet.WriteU32(event_id).WriteU32(first_row).WriteU32(last_row);
    return !packet.IsOverflowed();
}

bool EventTalk::Read(cStdPacket& packet)
{
    packet.ReadU32(event_id).ReadU32(first_row).ReadU32(last_row);
    return !packet.IsUnderflowed();
}

bool EventOpen::Write(cStdPacket& packet) const
{
    packet.WriteU32(event_id);
    // The event id's own write is not tested here, so the result relies on WriteU32List also
    // reporting an overflow that happened before it.
    return WriteU32List(packet, opened);
}

bool EventOpen::Read(cStdPacket& packet)
{
    packet.ReadU32(event_id);
    // The list is read only once the id is known to be complete; on a short packet opened keeps
    // its earlier contents.
    return !packet.IsUnderflowed() && ReadU32List(packet, opened);
}

bool EventReward::Write(cStdPacket& packet) const
{
    packet.WriteU32(event_id).WriteU32(static_cast<std::uint32_t>(inventory.size()));
    WriteWireRun(packet, inventory);
    packet.WriteU32(static_cast<std::uint32_t>(gold));
    return !packet.IsOverflowed();
}

bool EventReward::Read(cStdPacket& packet)
{
    std::uint32_t count = 0;
    packet.ReadU32(event_id).ReadU32(count);
    // Gold lies behind a run of variable length, so its position is known only after the whole
    // inventory has been parsed. On failure gold keeps its old value.
    if (packet.IsUnderflowed() || !ReadWireRun(packet, count, inventory)) {
        return false;
    }
    packet.ReadU32(gold);
    return !packet.IsUnderflowed();
}

bool EventAdventureModeOpen::Write(cStdPacket& packet) const
{
    packet.WriteU32(event_id).WriteU32(static_cast<std::uint32_t>(stages.size()));
    for (const Stage& stage : stages) {
        packet.WriteU16(stage.region_id).WriteU16(stage.stage_id);
    }
    return !packet.IsOverflowed();
}

bool EventAdventureModeOpen::Read(cStdPacket& packet)
{
    // Emptied before anything is read, so a packet that fails at the id or the count leaves no
    // stages from an earlier read.
    stages.clear();
    std::uint32_t count = 0;
    packet.ReadU32(event_id);
    // A stage is two 16-bit ids, hence 4 bytes: three stages make a body of 4 + 4 + 3 * 4 = 20
    // bytes.
    if (packet.IsUnderflowed() || !ReadCount(packet, count, 4)) {
        return false;
    }
    stages.resize(count);
    for (Stage& stage : stages) {
        packet.ReadU16(stage.region_id).ReadU16(stage.stage_id);
    }
    return !packet.IsUnderflowed();
}

bool EventCharExp::Write(cStdPacket& packet) const
{
    packet.WriteU32(event_id).WriteU32(exp);
    WriteWire(packet, growth);
    return !packet.IsOverflowed();
}

bool EventCharExp::Read(cStdPacket& packet)
{
    packet.ReadU32(event_id).ReadU32(exp);
    // ReadWire's outcome is not looked at here; a record cut short shows up through the underflow
    // test below.
    ReadWire(packet, growth);
    return !packet.IsUnderflowed();
}

bool EventMoney::Write(cStdPacket& packet) const
{
    // Both amounts are signed and are sent as their 32-bit patterns, so a negative balance
    // survives the trip.
    packet.WriteU32(event_id).WriteU32(static_cast<std::uint32_t>(gold)).WriteU32(static_cast<std::uint32_t>(cash));
    return !packet.IsOverflowed();
}

bool EventMoney::Read(cStdPacket& packet)
{
    packet.ReadU32(event_id).ReadU32(gold).ReadU32(cash);
    return !packet.IsUnderflowed();
}

bool EventCheckAction::Write(cStdPacket& packet) const
{
    packet.WriteU32(event_id).WriteU32(action_id);
    return !packet.IsOverflowed();
}

bool EventCheckAction::Read(cStdPacket& packet)
{
    packet.ReadU32(event_id).ReadU32(action_id);
    return !packet.IsUnderflowed();
}

bool EventCondition::Write(cStdPacket& packet) const
{
    packet.WriteU32(event_id).WriteU32(event_pc).WriteU32(condition_pc).WriteU32(value);
    return !packet.IsOverflowed();
}

bool EventCondition::Read(cStdPacket& packet)
{
    packet.ReadU32(event_id).ReadU32(event_pc).ReadU32(condition_pc).ReadU32(value);
    return !packet.IsUnderflowed();
}

} // namespace Lumra::Msg
