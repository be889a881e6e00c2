/*
 * Moves the jewel requests and the reply they share in and out of a packet. The requests send
 * InvenSlot values whole through WriteWire and ReadWire, then the small fields. WriteJewelReply
 * and ReadJewelReply handle inventory, gold and placements in the order JewelAns lists them, so
 * the writer, the reader and that list have to change together.
 */
#include "gamedata/messages/JewelMessages.h"

#include "gamedata/CharacterWire.h"
#include "gamedata/messages/MailMessages.h"

namespace Lumra::Msg {

bool EquipJewelReq::Write(cStdPacket& packet) const
{
    WriteWire(packet, item);
    WriteWire(packet, jewel);
    // The slot is signed but travels as one byte, so -1 would go out as 255.
    packet.WriteU8(static_cast<std::uint8_t>(jewel_slot));
    return !packet.IsOverflowed();
}

bool EquipJewelReq::Read(cStdPacket& packet)
{
    if (!ReadWire(packet, item) || !ReadWire(packet, jewel)) {
        // Sets the underflow mark, so that code checking the packet later sees the failure as well
        // as the false returned here.
        MarkShort(packet);
        return false;
    }
    packet.ReadU8(jewel_slot);
    return !packet.IsUnderflowed();
}

bool ClearJewelReq::Write(cStdPacket& packet) const
{
    WriteWire(packet, item);
    packet.WriteU32(jewel_item_id).WriteU8(static_cast<std::uint8_t>(jewel_slot));
    return !packet.IsOverflowed();
}

bool ClearJewelReq::Read(cStdPacket& packet)
{
    if (!ReadWire(packet, item)) {
        MarkShort(packet);
        return false;
    }
    packet.ReadU32(jewel_item_id).ReadU8(jewel_slot);
    return !packet.IsUnderflowed();
}

bool WriteJewelReply(cStdPacket& packet, const std::vector<InvenSlot>& inventory, std::int32_t gold,
                     const std::vector<JewelPlacement>& jewels)
{
    WriteInventory(packet, inventory);
    packet.WriteU32(static_cast<std::uint32_t>(gold)).WriteU32(static_cast<std::uint32_t>(jewels.size()));
    WriteWireRun(packet, jewels);
    return !packet.IsOverflowed();
}

bool ReadJewelReply(cStdPacket& packet, std::vector<InvenSlot>& inventory, std::int32_t& gold,
                    std::vector<JewelPlacement>& jewels)
{
    std::uint32_t count = 0;
    if (!ReadInventory(packet, inventory)) {
        return false;
    }
    packet.ReadU32(gold).ReadU32(count);
    // The count is used only once it is known to have arrived; if gold or count is cut off, jewels
    // is not touched.
    return !packet.IsUnderflowed() && ReadWireRun(packet, count, jewels);
}

} // namespace Lumra::Msg
