/*
 * Turns the gathering and free activity messages into packet bodies and back, one field after
 * another. Every Read takes the fields in the order its Write puts them, so the two halves of a
 * pair must change together. The packet itself remembers a refused write or a short read, which
 * lets plain bodies chain their calls and test once at the end. Replies that carry lists also test
 * midway when read.
 */
#include "gamedata/messages/OutingMessages.h"

#include "gamedata/CharacterWire.h"
#include "gamedata/messages/TownServiceFields.h"

namespace Lumra::Msg {

bool SetGatherReq::Write(cStdPacket& packet) const
{
    packet.WriteU8(assistant_id).WriteU32(dragon_id).WriteU16(task_period).WriteU16(region_id);
    return !packet.IsOverflowed();
}

bool SetGatherReq::Read(cStdPacket& packet)
{
    packet.ReadU8(assistant_id).ReadU32(dragon_id).ReadU16(task_period).ReadU16(region_id);
    return !packet.IsUnderflowed();
}

bool GatheringCompleteReq::Write(cStdPacket& packet) const
{
    packet.WriteU8(assistant_id).WriteU32(dragon_id);
    return !packet.IsOverflowed();
}

bool GatheringCompleteReq::Read(cStdPacket& packet)
{
    packet.ReadU8(assistant_id).ReadU32(dragon_id);
    return !packet.IsUnderflowed();
}

bool GatheringCompleteAns::Write(cStdPacket& packet) const
{
    packet.WriteU8(assistant_id).WriteU32(dragon_id);
    WriteInventoryList(packet, inventory);
    // Gold is signed but travels as its 32 raw bits: -1 goes out as 0xFFFFFFFF.
    packet.WriteU32(static_cast<std::uint32_t>(gold));
    return WriteGatherList(packet, gatherings);
}

bool GatheringCompleteAns::Read(cStdPacket& packet)
{
    packet.ReadU8(assistant_id).ReadU32(dragon_id);
    // Tested before the list, since a count read from a short body would mean nothing. On this
    // return gold and gatherings keep whatever they held before the call.
    if (packet.IsUnderflowed() || !ReadInventoryList(packet, inventory)) {
        return false;
    }
    packet.ReadU32(gold);
    return !packet.IsUnderflowed() && ReadGatherList(packet, gatherings);
}

bool GatheringNotDone::Write(cStdPacket& packet) const
{
    return WriteGatherList(packet, gatherings);
}

bool GatheringNotDone::Read(cStdPacket& packet)
{
    return ReadGatherList(packet, gatherings);
}

bool SetFreeActivitiesReq::Write(cStdPacket& packet) const
{
    packet.WriteU32(dragon_id).WriteU16(task_period).WriteU16(region_id);
    return !packet.IsOverflowed();
}

bool SetFreeActivitiesReq::Read(cStdPacket& packet)
{
    packet.ReadU32(dragon_id).ReadU16(task_period).ReadU16(region_id);
    return !packet.IsUnderflowed();
}

bool FreeActivitiesingCompleteReq::Write(cStdPacket& packet) const
{
    packet.WriteU32(dragon_id);
    return !packet.IsOverflowed();
}

bool FreeActivitiesingCompleteReq::Read(cStdPacket& packet)
{
    packet.ReadU32(dragon_id);
    return !packet.IsUnderflowed();
}

bool FreeActivitiesingCompleteAns::Write(cStdPacket& packet) const
{
    packet.WriteU32(dragon_id);
    WriteInventoryList(packet, inventory);
    packet.WriteU32(static_cast<std::uint32_t>(gold));
    WriteFreeActivitiesList(packet, activities);
    // The status closes the body, after the list; the overflow test beside it covers the earlier
    // writes too.
    return WriteWire(packet, status) && !packet.IsOverflowed();
}

bool FreeActivitiesingCompleteAns::Read(cStdPacket& packet)
{
    packet.ReadU32(dragon_id);
    if (packet.IsUnderflowed() || !ReadInventoryList(packet, inventory)) {
        return false;
    }
    packet.ReadU32(gold);
    // The order of the && operands is the byte order: the status can be found only once the whole
    // activity list has been taken.
    return !packet.IsUnderflowed() && ReadFreeActivitiesList(packet, activities) && ReadWire(packet, status);
}

bool FreeActivitiesNotDone::Write(cStdPacket& packet) const
{
    return WriteFreeActivitiesList(packet, activities);
}

bool FreeActivitiesNotDone::Read(cStdPacket& packet)
{
    return ReadFreeActivitiesList(packet, activities);
}

} // namespace Lumra::Msg
