/*
 * Carries the breeding request and its answer in matching field order; the answer sends gold and
 * cash, then leaves the dragon to born.
 */
#include "gamedata/messages/MatingMessages.h"

namespace Lumra::Msg {

bool CreatePetReq::Write(cStdPacket& packet) const
{
    packet.WriteU8(mating_type).WriteU32(female_id).WriteU32(male_id);
    return !packet.IsOverflowed();
}

bool CreatePetReq::Read(cStdPacket& packet)
{
    packet.ReadU8(mating_type).ReadU32(female_id).ReadU32(male_id);
    return !packet.IsUnderflowed();
}

bool CreatePetAns::Write(cStdPacket& packet) const
{
    packet.WriteU32(static_cast<std::uint32_t>(gold)).WriteU32(static_cast<std::uint32_t>(cash));
    return born.Write(packet);
}

bool CreatePetAns::Read(cStdPacket& packet)
{
    packet.ReadU32(gold).ReadU32(cash);
    // Skips born when the money was cut short, so born then keeps its former content.
    return !packet.IsUnderflowed() && born.Read(packet);
}

} // namespace Lumra::Msg
