/*
 * Encodes and decodes the attendance and pet book replies. Both readers report a short body
 * through their return value.
 */
#include "gamedata/messages/WorldMessages.h"

namespace Lumra::Msg {

bool GetCompOfEveryDayAns::Write(cStdPacket& packet) const
{
    // A negative time keeps its bits in the cast: -1000 goes out as 0xFFFFFC18.
    packet.WriteU32(static_cast<std::uint32_t>(since_four)).WriteU32(mail_count);
    return !packet.IsOverflowed();
}

bool GetCompOfEveryDayAns::Read(cStdPacket& packet)
{
    packet.ReadU32(since_four).ReadU32(mail_count);
    return !packet.IsUnderflowed();
}

bool GetBookInfoAns::Write(cStdPacket& packet) const
{
    packet.WriteU32(static_cast<std::uint32_t>(pet_types.size()));
    for (const std::uint16_t type : pet_types) {
        packet.WriteU16(type);
    }
    return !packet.IsOverflowed();
}

bool GetBookInfoAns::Read(cStdPacket& packet)
{
    pet_types.clear();
    std::uint32_t count = 0;
    // Each type takes 2 bytes, so three types need 6 after the count.
    if (!ReadCount(packet, count, 2)) {
        return false;
    }
    pet_types.resize(count);
    for (std::uint16_t& type : pet_types) {
        packet.ReadU16(type);
    }
    return !packet.IsUnderflowed();
}

} // namespace Lumra::Msg
