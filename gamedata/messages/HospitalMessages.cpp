/*
 * Packs and unpacks the hospital bodies. Both requests have the same layout, while the three
 * discharge replies share one packet id and differ in content. Nothing in those bodies says which
 * reply it is, so the caller has to pick the type before reading.
 */
#include "gamedata/messages/HospitalMessages.h"

#include "gamedata/CharacterWire.h"

namespace Lumra::Msg {

bool SetHospitalizationReq::Write(cStdPacket& packet) const
{
    // The dragon id is written for the assistant too, which keeps the body at one fixed layout.
    packet.WriteU8(target).WriteU32(dragon_id);
    return !packet.IsOverflowed();
}

bool SetHospitalizationReq::Read(cStdPacket& packet)
{
    packet.ReadU8(target).ReadU32(dragon_id);
    return !packet.IsUnderflowed();
}

bool LeaveHospitalReq::Write(cStdPacket& packet) const
{
    packet.WriteU8(target).WriteU32(dragon_id);
    return !packet.IsOverflowed();
}

bool LeaveHospitalReq::Read(cStdPacket& packet)
{
    packet.ReadU8(target).ReadU32(dragon_id);
    return !packet.IsUnderflowed();
}

bool LeaveHospitalDragonAns::Write(cStdPacket& packet) const
{
    // The status must go first; if it fails, the care values are not attempted.
    return WriteWire(packet, status) && WriteWire(packet, nurturing);
}

bool LeaveHospitalDragonAns::Read(cStdPacket& packet)
{
    // A failed status read leaves nurturing untouched.
    return ReadWire(packet, status) && ReadWire(packet, nurturing);
}

bool LeaveHospitalAssistantAns::Write(cStdPacket& packet) const
{
    return WriteWire(packet, status);
}

bool LeaveHospitalAssistantAns::Read(cStdPacket& packet)
{
    return ReadWire(packet, status);
}

bool LeaveHospitalNotCured::Write(cStdPacket& packet) const
{
    return WriteWire(packet, cure);
}

bool LeaveHospitalNotCured::Read(cStdPacket& packet)
{
    return ReadWire(packet, cure);
}

} // namespace Lumra::Msg
