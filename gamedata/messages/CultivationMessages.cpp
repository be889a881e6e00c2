/*
 * Encodes and decodes the harvest and plot-upgrade messages field by field, in a fixed order.
 * Calls are chained and the packet's overflow or underflow flag is tested once after them, which
 * relies on the flag staying set after the first failure. A Read that returns false may already
 * have changed some members, so its result must be checked before they are used.
 */
#include "gamedata/messages/CultivationMessages.h"

#include "gamedata/CharacterWire.h"

namespace Lumra::Msg {

bool GetCultivationReq::Write(cStdPacket& packet) const
{
    packet.WriteU32(plot_id).WriteU8(wait);
    return !packet.IsOverflowed();
}

bool GetCultivationReq::Read(cStdPacket& packet)
{
    wait = 0;
    packet.ReadU32(plot_id).ReadU8(wait);
    return !packet.IsUnderflowed();
}

bool GetCultivationAns::Write(cStdPacket& packet) const
{
    // The cast keeps the bit pattern of a negative gold: -1 travels as 0xFFFFFFFF.
    packet.WriteU32(static_cast<std::uint32_t>(gold)).WriteU32(static_cast<std::uint32_t>(inventory.size()));
    WriteWireRun(packet, inventory);
    return !packet.IsOverflowed();
}

bool GetCultivationAns::Read(cStdPacket& packet)
{
    std::uint32_t count = 0;
    packet.ReadU32(gold).ReadU32(count);
    // The underflow test comes first so that ReadWireRun is not called with a count that was not
    // fully read.
    return !packet.IsUnderflowed() && ReadWireRun(packet, count, inventory);
}

bool GetCultivationNotReady::Write(cStdPacket& packet) const
{
    packet.WriteFloat(grown_share);
    return !packet.IsOverflowed();
}

bool GetCultivationNotReady::Read(cStdPacket& packet)
{
    packet.ReadU32(grown_share);
    return !packet.IsUnderflowed();
}

bool UpgradeCultivationSystemReq::Write(cStdPacket& packet) const
{
    packet.WriteU32(plot_id);
    return !packet.IsOverflowed();
}

bool UpgradeCultivationSystemReq::Read(cStdPacket& packet)
{
    packet.ReadU32(plot_id);
    return !packet.IsUnderflowed();
}

bool UpgradeCultivationSystemAns::Write(cStdPacket& packet) const
{
    packet.WriteU32(static_cast<std::uint32_t>(gold));
    return !packet.IsOverflowed();
}

bool UpgradeCultivationSystemAns::Read(cStdPacket& packet)
{
    packet.ReadU32(gold);
    return !packet.IsUnderflowed();
}

} // namespace Lumra::Msg
