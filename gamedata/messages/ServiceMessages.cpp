/*
 * Packs and unpacks the farewell and rename bodies, each led by the dragon's id. Reader and writer
 * of a pair keep the same field order, and one test at the end covers the whole chain.
 */
#include "gamedata/messages/ServiceMessages.h"

namespace Lumra::Msg {

bool DragonFarewellReq::Write(cStdPacket& packet) const
{
    packet.WriteU32(dragon_id);
    return !packet.IsOverflowed();
}

bool DragonFarewellReq::Read(cStdPacket& packet)
{
    packet.ReadU32(dragon_id);
    return !packet.IsUnderflowed();
}

bool DragonFarewellAns::Write(cStdPacket& packet) const
{
    packet.WriteU32(dragon_id).WriteU32(static_cast<std::uint32_t>(gold));
    return !packet.IsOverflowed();
}

bool DragonFarewellAns::Read(cStdPacket& packet)
{
    packet.ReadU32(dragon_id).ReadU32(gold);
    return !packet.IsUnderflowed();
}

bool RenameOfPetReq::Write(cStdPacket& packet) const
{
    // The name ends with a two-byte terminator: three characters make a body of 4 + 8 = 12 bytes.
    packet.WriteU32(dragon_id).WriteWString(name);
    return !packet.IsOverflowed();
}

bool RenameOfPetReq::Read(cStdPacket& packet)
{
    packet.ReadU32(dragon_id).ReadWString(name);
    return !packet.IsUnderflowed();
}

} // namespace Lumra::Msg
