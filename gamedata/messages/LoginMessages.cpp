/*
 * Turns the account, login and character slot messages into packet bytes and back. Write appends
 * the members in a set order and Read takes them in the same order, so a pair has to change
 * together, along with the matching Fields in the header. Numbers and texts are chained without a
 * check in between, and the packet's overflow or underflow mark is looked at once at the end.
 */
#include "gamedata/messages/LoginMessages.h"

namespace Lumra::Msg {

bool LoadUserListAns::Write(cStdPacket& packet) const
{
    return WriteTexts(packet, names);
}
bool LoadUserListAns::Read(cStdPacket& packet)
{
    return ReadTexts(packet, names);
}

bool AccountText::Write(cStdPacket& packet) const
{
    packet.WriteWString(name).WriteWString(password);
    return !packet.IsOverflowed();
}

bool AccountText::Read(cStdPacket& packet)
{
    packet.ReadWString(name).ReadWString(password);
    return !packet.IsUnderflowed();
}

bool CheckUserInfoAns::Write(cStdPacket& packet) const
{
    packet.WriteU32(account_id).WriteU32(static_cast<std::uint32_t>(cash)).WriteWString(name);
    return !packet.IsOverflowed();
}

bool CheckUserInfoAns::Read(cStdPacket& packet)
{
    packet.ReadU32(account_id).ReadU32(cash).ReadWString(name);
    return !packet.IsUnderflowed();
}

bool GetUserPCSlotInfoReq::Write(cStdPacket& packet) const
{
    packet.WriteU32(user_id).WriteU16(server_num);
    return !packet.IsOverflowed();
}

bool GetUserPCSlotInfoReq::Read(cStdPacket& packet)
{
    packet.ReadU32(user_id).ReadU16(server_num);
    return !packet.IsUnderflowed();
}

bool GetUserPCSlotInfoAns::Write(cStdPacket& packet) const
{
    packet.WriteU32(static_cast<std::uint32_t>(slots.size()));
    for (const Slot& slot : slots) {
        packet.WriteU16(slot.slot_num).WriteWString(slot.name);
    }
    return !packet.IsOverflowed();
}

bool GetUserPCSlotInfoAns::Read(cStdPacket& packet)
{
    // Emptied before the count is read, so a refused count leaves no slots from an earlier read.
    slots.clear();
    std::uint32_t count = 0;
    // 4 is the least a slot takes: two bytes of slot_num and the two-byte end of an empty name.
    // With 10 bytes left, 10 / 4 allows 2 slots, so a count of 3 is refused before the resize.
    if (!ReadCount(packet, count, 4)) {
        return false;
    }
    slots.resize(count);
    for (Slot& slot : slots) {
        packet.ReadU16(slot.slot_num).ReadWString(slot.name);
    }
    // Still needed after ReadCount, which only proves room for empty names; longer ones can run
    // past the end.
    return !packet.IsUnderflowed();
}

bool CreatePCSlotReq::Write(cStdPacket& packet) const
{
    packet.WriteU32(user_id).WriteU16(server_num).WriteU16(slot_num).WriteWString(name);
    return !packet.IsOverflowed();
}

bool CreatePCSlotReq::Read(cStdPacket& packet)
{
    packet.ReadU32(user_id).ReadU16(server_num).ReadU16(slot_num).ReadWString(name);
    return !packet.IsUnderflowed();
}

bool EraseASlotReq::Write(cStdPacket& packet) const
{
    packet.WriteWString(name);
    return !packet.IsOverflowed();
}

bool EraseASlotReq::Read(cStdPacket& packet)
{
    packet.ReadWString(name);
    return !packet.IsUnderflowed();
}

} // namespace Lumra::Msg
