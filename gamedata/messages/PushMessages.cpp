/*
 * Writes and reads the bodies of pushes about a removed dragon, changed statistics and the set
 * jewels and costume. Lists go as a 32-bit count followed by their entries, and optional parts
 * follow a flag byte. The readers of the longer bodies clear the old contents first, so one object
 * can be read into repeatedly.
 */
#include "gamedata/messages/PushMessages.h"

#include "gamedata/CharacterWire.h"

namespace Lumra::Msg {

bool RemovedDragon::Write(cStdPacket& packet) const
{
    packet.WriteU32(dragon_id);
    return !packet.IsOverflowed();
}

bool RemovedDragon::Read(cStdPacket& packet)
{
    packet.ReadU32(dragon_id);
    return !packet.IsUnderflowed();
}

bool DragonStatsUpdated::Write(cStdPacket& packet) const
{
    packet.WriteU32(static_cast<std::uint32_t>(dragons.size()));
    for (const Entry& entry : dragons) {
        packet.WriteU32(entry.dragon_id);
        WriteWire(packet, entry.status);
    }
    return !packet.IsOverflowed();
}

bool DragonStatsUpdated::Read(cStdPacket& packet)
{
    dragons.clear();
    std::uint32_t count = 0;
    // The least size of an entry lets a count be refused before the resize: a count of 3 needs 3 *
    // (4 + DragonStatus::kWireSize) bytes left, so a false count cannot claim a huge allocation.
    if (!ReadCount(packet, count, 4 + DragonStatus::kWireSize)) {
        return false;
    }
    dragons.resize(count);
    for (Entry& entry : dragons) {
        packet.ReadU32(entry.dragon_id);
        ReadWire(packet, entry.status);
    }
    return !packet.IsUnderflowed();
}

bool JewelInfo::Write(cStdPacket& packet) const
{
    packet.WriteU8(has_jewels ? 1 : 0);
    if (has_jewels) {
        packet.WriteU32(static_cast<std::uint32_t>(jewels.size()));
        WriteWireRun(packet, jewels);
    }
    packet.WriteU8(has_costume ? 1 : 0);
    if (has_costume) {
        packet.WriteU32(static_cast<std::uint32_t>(costumes.size()));
        WriteWireRun(packet, costumes);
        // The status belongs to the costume part; a push with jewels alone leaves it out.
        WriteWire(packet, status);
    }
    return !packet.IsOverflowed();
}

bool JewelInfo::Read(cStdPacket& packet)
{
    has_jewels = false;
    has_costume = false;
    jewels.clear();
    costumes.clear();
    // A body of two zero flags must give empty lists and a default status, whatever an earlier
    // read left here.
    status = AssistantStatus{};
    std::uint32_t count = 0;
    packet.ReadBool(has_jewels);
    if (has_jewels) {
        packet.ReadU32(count);
        if (packet.IsUnderflowed() || !ReadWireRun(packet, count, jewels)) {
            return false;
        }
    }
    packet.ReadBool(has_costume);
    if (has_costume) {
        packet.ReadU32(count);
        // The count may still be that of the jewels if its read fell short, hence the underflow
        // test first.
        if (packet.IsUnderflowed() || !ReadWireRun(packet, count, costumes)) {
            return false;
        }
        ReadWire(packet, status);
    }
    return !packet.IsUnderflowed();
}

} // namespace Lumra::Msg
