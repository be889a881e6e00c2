/*
 * Packs and unpacks the bodies for moving a dragon and hatching an egg. Each Read takes its fields
 * in the order and widths its Write used, so the two must change together. The calls are chained
 * and the packet's overflow or underflow state is checked once at the end.
 */
#include "gamedata/messages/HabitatMessages.h"

namespace Lumra::Msg {

bool DragonHabitatToMoveReq::Write(cStdPacket& packet) const
{
    packet.WriteU32(dragon_id).WriteU32(habitat_id);
    return !packet.IsOverflowed();
}

bool DragonHabitatToMoveReq::Read(cStdPacket& packet)
{
    packet.ReadU32(dragon_id).ReadU32(habitat_id);
    return !packet.IsUnderflowed();
}

bool DragonHabitatToMoveAns::Write(cStdPacket& packet) const
{
    // The signed slot goes out as its 16-bit pattern, so -1 travels as 0xFFFF.
    packet.WriteU32(dragon_id).WriteU32(habitat_id).WriteU16(static_cast<std::uint16_t>(habitat_idx));
    return !packet.IsOverflowed();
}

bool DragonHabitatToMoveAns::Read(cStdPacket& packet)
{
    packet.ReadU32(dragon_id).ReadU32(habitat_id).ReadU16(habitat_idx);
    return !packet.IsUnderflowed();
}

bool DragonHatchingReq::Write(cStdPacket& packet) const
{
    packet.WriteU32(dragon_id).WriteWString(name);
    return !packet.IsOverflowed();
}

bool DragonHatchingReq::Read(cStdPacket& packet)
{
    // The name comes last, behind the fixed-size id.
    packet.ReadU32(dragon_id).ReadWString(name);
    return !packet.IsUnderflowed();
}

bool DragonHatchingAns::Write(cStdPacket& packet) const
{
    packet.WriteU32(dragon_id);
    return !packet.IsOverflowed();
}

bool DragonHatchingAns::Read(cStdPacket& packet)
{
    packet.ReadU32(dragon_id);
    return !packet.IsUnderflowed();
}

} // namespace Lumra::Msg
