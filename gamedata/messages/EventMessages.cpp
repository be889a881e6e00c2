/*
 * Encodes and decodes the client's event requests along with the value-change and talk-event
 * lists. Lists travel as a 32-bit count followed by their entries, and their Read methods empty
 * the vector first, check the count through ReadCount and only then resize and fill. Each method
 * reports failure through the packet's flag, tested after the chained calls.
 */
#include "gamedata/messages/EventMessages.h"

namespace Lumra::Msg {

bool EventPopupYesNoReq::Write(cStdPacket& packet) const
{
    packet.WriteU8(result).WriteU32(event_id).WriteU32(static_cast<std::uint32_t>(answer));
    return !packet.IsOverflowed();
}

bool EventPopupYesNoReq::Read(cStdPacket& packet)
{
    answer = -1;
    std::uint32_t raw = 0;
    // The answer goes through raw so that a short packet leaves it at -1, not at a half-read
    // value; result and event_id have no such reset.
    packet.ReadU8(result).ReadU32(event_id).ReadU32(raw);
    if (packet.IsUnderflowed()) {
        return false;
    }
    answer = static_cast<std::int32_t>(raw);
    return true;
}

bool EventValueParams::Write(cStdPacket& packet) const
{
    packet.WriteU32(static_cast<std::uint32_t>(changes.size()));
    for (const Change& change : changes) {
        packet.WriteU32(change.event_id).WriteU32(change.value);
    }
    return !packet.IsOverflowed();
}

bool EventValueParams::Read(cStdPacket& packet)
{
    changes.clear();
    std::uint32_t count = 0;
    // An entry is two 32-bit values, hence 8 bytes. The count comes from the packet, so it has to
    // pass this check before it sizes the vector.
    if (!ReadCount(packet, count, 8)) {
        return false;
    }
    changes.resize(count);
    for (Change& change : changes) {
        packet.ReadU32(change.event_id).ReadU32(change.value);
    }
    return !packet.IsUnderflowed();
}

bool GetEventListReq::Write(cStdPacket& packet) const
{
    packet.WriteU32(town_character_id);
    return !packet.IsOverflowed();
}

bool GetEventListReq::Read(cStdPacket& packet)
{
    packet.ReadU32(town_character_id);
    return !packet.IsUnderflowed();
}

bool GetEventListAns::Write(cStdPacket& packet) const
{
    packet.WriteU32(static_cast<std::uint32_t>(entries.size()));
    for (const Entry& e : entries) {
        packet.WriteU32(e.event_id).WriteU32(e.event_pc).WriteU32(e.condition_pc).WriteWString(e.name);
    }
    return !packet.IsOverflowed();
}

bool GetEventListAns::Read(cStdPacket& packet)
{
    entries.clear();
    std::uint32_t count = 0;
    // Three 32-bit ids and an empty name's 2 bytes: 3 * 4 + 2 = 14.
    if (!ReadCount(packet, count, 14)) {
        return false;
    }
    entries.resize(count);
    for (Entry& e : entries) {
        packet.ReadU32(e.event_id).ReadU32(e.event_pc).ReadU32(e.condition_pc).ReadWString(e.name);
    }
    // Names vary in length, so entries can still run out after the count was accepted; the list
    // then stays partly filled and the caller gets false.
    return !packet.IsUnderflowed();
}

bool EventStartReq::Write(cStdPacket& packet) const
{
    packet.WriteU32(event_id);
    return !packet.IsOverflowed();
}

bool EventStartReq::Read(cStdPacket& packet)
{
    packet.ReadU32(event_id);
    return !packet.IsUnderflowed();
}

bool SetStateIDReq::Write(cStdPacket& packet) const
{
    packet.WriteU32(state_id);
    return !packet.IsOverflowed();
}

bool SetStateIDReq::Read(cStdPacket& packet)
{
    packet.ReadU32(state_id);
    return !packet.IsUnderflowed();
}

} // namespace Lumra::Msg
