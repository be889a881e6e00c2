/*
 * Packs and unpacks the workshop bodies for ordering an item, learning a recipe and collecting the
 * result. Replies that change the inventory put that list first and the gold after it, so their
 * readers must get through the list before any later field can be found. Requests are plain runs
 * of 32-bit values.
 */
#include "gamedata/messages/ItemMakingMessages.h"

#include "gamedata/messages/TownServiceFields.h"

namespace Lumra::Msg {

bool RequestItemMakingReq::Write(cStdPacket& packet) const
{
    // The unused word still takes its four bytes between selection and count; dropping it would
    // shift count and shorten the 16-byte body.
    packet.WriteU32(shop_kind)
        .WriteU32(static_cast<std::uint32_t>(selection))
        .WriteU32(unused)
        .WriteU32(static_cast<std::uint32_t>(count));
    return !packet.IsOverflowed();
}

bool RequestItemMakingReq::Read(cStdPacket& packet)
{
    packet.ReadU32(shop_kind).ReadU32(selection).ReadU32(unused).ReadU32(count);
    return !packet.IsUnderflowed();
}

bool RequestItemMakingAns::Write(cStdPacket& packet) const
{
    WriteInventoryList(packet, inventory);
    packet.WriteU32(static_cast<std::uint32_t>(gold)).WriteU32(making_id);
    return !packet.IsOverflowed();
}

bool RequestItemMakingAns::Read(cStdPacket& packet)
{
    // Stops at a bad list, since the position of the gold depends on where the list ends; gold and
    // making_id then keep their old values.
    if (!ReadInventoryList(packet, inventory)) {
        return false;
    }
    packet.ReadU32(gold).ReadU32(making_id);
    return !packet.IsUnderflowed();
}

bool RequestItemOrderReq::Write(cStdPacket& packet) const
{
    packet.WriteU32(shop_kind).WriteU32(order_sheet_id).WriteU32(slot_idx).WriteU32(inven_idx);
    return !packet.IsOverflowed();
}

bool RequestItemOrderReq::Read(cStdPacket& packet)
{
    packet.ReadU32(shop_kind).ReadU32(order_sheet_id).ReadU32(slot_idx).ReadU32(inven_idx);
    return !packet.IsUnderflowed();
}

bool RequestItemOrderAns::Write(cStdPacket& packet) const
{
    WriteInventoryList(packet, inventory);
    // The signed gold travels as its 32-bit pattern and sits between the two lists.
    packet.WriteU32(static_cast<std::uint32_t>(gold));
    return WriteMakingList(packet, recipes);
}

bool RequestItemOrderAns::Read(cStdPacket& packet)
{
    if (!ReadInventoryList(packet, inventory)) {
        return false;
    }
    packet.ReadU32(gold);
    // The underflow check comes first, so the recipe list is not read from a body that already ran
    // short at the gold.
    return !packet.IsUnderflowed() && ReadMakingList(packet, recipes);
}

bool RequestItemReceiveReq::Write(cStdPacket& packet) const
{
    packet.WriteU32(shop_kind).WriteU32(making_id);
    return !packet.IsOverflowed();
}

bool RequestItemReceiveReq::Read(cStdPacket& packet)
{
    packet.ReadU32(shop_kind).ReadU32(making_id);
    return !packet.IsUnderflowed();
}

bool RequestItemReceiveAns::Write(cStdPacket& packet) const
{
    WriteInventoryList(packet, inventory);
    packet.WriteU32(static_cast<std::uint32_t>(gold));
    return !packet.IsOverflowed();
}

bool RequestItemReceiveAns::Read(cStdPacket& packet)
{
    // Gold keeps its old value when the inventory list cannot be read.
    if (!ReadInventoryList(packet, inventory)) {
        return false;
    }
    packet.ReadU32(gold);
    return !packet.IsUnderflowed();
}

bool RequestItemReceiveNotReady::Write(cStdPacket& packet) const
{
    // This body shares its packet id with RequestItemReceiveAns but holds a single number, so the
    // caller must know which of the two to read.
    packet.WriteFloat(progress);
    return !packet.IsOverflowed();
}

bool RequestItemReceiveNotReady::Read(cStdPacket& packet)
{
    packet.ReadU32(progress);
    return !packet.IsUnderflowed();
}

} // namespace Lumra::Msg
