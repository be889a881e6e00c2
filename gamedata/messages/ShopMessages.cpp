/*
 * Encodes and decodes the bodies of the buy and sell messages. A request carries one inventory
 * slot; a reply carries the slot list first, then gold, and for a purchase also cash. The readers
 * take the fields in that same order.
 */
#include "gamedata/messages/ShopMessages.h"

#include "gamedata/CharacterWire.h"
#include "gamedata/messages/TownServiceFields.h"

namespace Lumra::Msg {

bool BuyItemAcceptReq::Write(cStdPacket& packet) const
{
    return WriteWire(packet, item) && !packet.IsOverflowed();
}

bool BuyItemAcceptReq::Read(cStdPacket& packet)
{
    return ReadWire(packet, item);
}

bool BuyItemAcceptAns::Write(cStdPacket& packet) const
{
    WriteInventoryList(packet, inventory);
    // The casts keep the bits of the signed totals, so -1 travels as 0xFFFFFFFF.
    packet.WriteU32(static_cast<std::uint32_t>(gold)).WriteU32(static_cast<std::uint32_t>(cash));
    return !packet.IsOverflowed();
}

bool BuyItemAcceptAns::Read(cStdPacket& packet)
{
    // The totals lie behind a list of varying length, so they can't be located once the list
    // fails.
    if (!ReadInventoryList(packet, inventory)) {
        return false;
    }
    packet.ReadU32(gold).ReadU32(cash);
    return !packet.IsUnderflowed();
}

bool SellItemAcceptReq::Write(cStdPacket& packet) const
{
    return WriteWire(packet, item) && !packet.IsOverflowed();
}

bool SellItemAcceptReq::Read(cStdPacket& packet)
{
    return ReadWire(packet, item);
}

bool SellItemAcceptAns::Write(cStdPacket& packet) const
{
    WriteInventoryList(packet, inventory);
    packet.WriteU32(static_cast<std::uint32_t>(gold));
    return !packet.IsOverflowed();
}

bool SellItemAcceptAns::Read(cStdPacket& packet)
{
    if (!ReadInventoryList(packet, inventory)) {
        return false;
    }
    packet.ReadU32(gold);
    return !packet.IsUnderflowed();
}

} // namespace Lumra::Msg
