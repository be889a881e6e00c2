/*
 * Carries the feeding and washing messages, whose answers both hold a full dragon snapshot.
 * WriteDragonSnapshot and ReadDragonSnapshot fix the layout of that snapshot for both answers, so
 * a field added to one must be added to the other at the same place. The requests are plain runs
 * of 32-bit numbers. The answers put the dragon's id in front of the snapshot.
 */
#include "gamedata/messages/CareMessages.h"

#include "gamedata/CharacterWire.h"
#include "gamedata/DnaRecord.h"
#include "gamedata/messages/MailMessages.h"

#include <string_view>

namespace Lumra::Msg {

bool WriteDragonSnapshot(cStdPacket& packet, const DragonInfo& d)
{
    // The name is measured up to its terminating zero, so the buffer must contain one.
    const std::u16string_view name(d.name, std::char_traits<char16_t>::length(d.name));
    packet.WriteWString(name).WriteU32(d.id).WriteU32(d.health).WriteU32(d.exp_time);
    packet.WriteU32(static_cast<std::uint32_t>(d.arena_point)).WriteU32(d.user_habitat_id);
    packet.WriteU16(static_cast<std::uint16_t>(d.habitat_idx)).WriteU16(static_cast<std::uint16_t>(d.mating_count));
    packet.WriteU16(d.type).WriteU8(d.is_wait_state).WriteU8(d.is_hatching).WriteU8(d.situation);
    WriteWire(packet, d.status);
    WriteDnaRecord(packet, d.genome);
    WriteWire(packet, d.nurturing);
    packet.WriteU32(static_cast<std::uint32_t>(d.skills.size()));
    WriteWireRun(packet, d.skills);
    return !packet.IsOverflowed();
}

bool ReadDragonSnapshot(cStdPacket& packet, DragonInfo& d)
{
    // Clears the dragon first, so nothing of an earlier one survives; after a failure it holds
    // only what was read so far.
    d = DragonInfo{};
    packet.ReadWChars(d.name, DragonInfo::kNameSize).ReadU32(d.id).ReadU32(d.health).ReadU32(d.exp_time);
    packet.ReadU32(d.arena_point).ReadU32(d.user_habitat_id).ReadU16(d.habitat_idx).ReadU16(d.mating_count);
    packet.ReadU16(d.type).ReadU8(d.is_wait_state).ReadU8(d.is_hatching).ReadU8(d.situation);
    // Underflow is tested first, so the status is not attempted once the fields before it ran
    // short.
    if (packet.IsUnderflowed() || !ReadWire(packet, d.status)) {
        MarkShort(packet);
        return false;
    }
    ReadDnaRecord(packet, d.genome);
    std::uint32_t count = 0;
    // The underflow test here also covers the genome, as ReadDnaRecord is called without looking
    // at a result.
    if (packet.IsUnderflowed() || !ReadWire(packet, d.nurturing)) {
        MarkShort(packet);
        return false;
    }
    packet.ReadU32(count);
    // The count is used only if it was read completely.
    return !packet.IsUnderflowed() && ReadWireRun(packet, count, d.skills);
}

bool DragonVictualReq::Write(cStdPacket& packet) const
{
    packet.WriteU32(dragon_id).WriteU32(item_id).WriteU32(slot_idx).WriteU32(inven_idx);
    return !packet.IsOverflowed();
}

bool DragonVictualReq::Read(cStdPacket& packet)
{
    packet.ReadU32(dragon_id).ReadU32(item_id).ReadU32(slot_idx).ReadU32(inven_idx);
    return !packet.IsUnderflowed();
}

bool DragonVictualAns::Write(cStdPacket& packet) const
{
    packet.WriteU32(dragon_id);
    // The snapshot's own result can be dropped because the same packet is checked for overflow at
    // the end.
    WriteDragonSnapshot(packet, dragon);
    WriteInventory(packet, inventory);
    // Gold is signed and keeps its bits: -1 goes out as 0xFFFFFFFF.
    packet.WriteU32(static_cast<std::uint32_t>(gold));
    return !packet.IsOverflowed();
}

bool DragonVictualAns::Read(cStdPacket& packet)
{
    packet.ReadU32(dragon_id);
    // The parts are read in wire order and the first failure skips the rest, so gold then keeps
    // its former value.
    if (packet.IsUnderflowed() || !ReadDragonSnapshot(packet, dragon) || !ReadInventory(packet, inventory)) {
        return false;
    }
    packet.ReadU32(gold);
    return !packet.IsUnderflowed();
}

bool DragonShowerReq::Write(cStdPacket& packet) const
{
    packet.WriteU32(dragon_id);
    return !packet.IsOverflowed();
}

bool DragonShowerReq::Read(cStdPacket& packet)
{
    packet.ReadU32(dragon_id);
    return !packet.IsUnderflowed();
}

bool DragonShowerAns::Write(cStdPacket& packet) const
{
    packet.WriteU32(dragon_id);
    WriteDragonSnapshot(packet, dragon);
    return !packet.IsOverflowed();
}

bool DragonShowerAns::Read(cStdPacket& packet)
{
    packet.ReadU32(dragon_id);
    // The snapshot is read only after a complete id; otherwise the dragon stays as it was.
    return !packet.IsUnderflowed() && ReadDragonSnapshot(packet, dragon);
}

} // namespace Lumra::Msg
