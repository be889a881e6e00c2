/*
 * Encodes and decodes the item exchange: posting an item, paging through the board, cancelling a
 * post and buying from one. Posts are addressed by a 64-bit id, which the list reply supplies and
 * the cancel and buy requests send back. The page description is handled by free functions, since
 * BoardPage is not a message with its own id here.
 */
#include "gamedata/messages/ExchangeMessages.h"

namespace Lumra::Msg {

namespace {

// Id, item, colour, price, units left, level.
constexpr std::size_t kPostWireSize = 8 + 4 + 4 + 4 + 1 + 2;

} // namespace

bool WriteItemExchangeReq::Write(cStdPacket& packet) const
{
    // The body is 4 + 4 + 4 + 2 + 4 = 18 bytes, with count as the one 16-bit field; Read must keep
    // the same widths.
    packet.WriteU32(item_id).WriteU32(slot_idx).WriteU32(inven_idx).WriteU16(count);
    packet.WriteU32(static_cast<std::uint32_t>(price));
    return !packet.IsOverflowed();
}

bool WriteItemExchangeReq::Read(cStdPacket& packet)
{
    packet.ReadU32(item_id).ReadU32(slot_idx).ReadU32(inven_idx).ReadU16(count).ReadU32(price);
    return !packet.IsUnderflowed();
}

bool WriteItemExchangeAns::Write(cStdPacket& packet) const
{
    WriteInventory(packet, inventory);
    return !packet.IsOverflowed();
}

bool WriteItemExchangeAns::Read(cStdPacket& packet)
{
    return ReadInventory(packet, inventory);
}

bool WriteBoardPage(cStdPacket& packet, const BoardPage& page)
{
    packet.WriteU32(page.mode).WriteU32(page.list).WriteU64(page.lowest_id).WriteU64(page.highest_id);
    packet.WriteU32(page.page_size).WriteU8(page.no_search);
    // The search text is sent only when no_search is 0. Any other value ends the page at 4 + 4 + 8
    // + 8 + 4 + 1 = 29 bytes.
    if (page.no_search == 0) {
        packet.WriteWString(page.search);
    }
    return !packet.IsOverflowed();
}

bool ReadBoardPage(cStdPacket& packet, BoardPage& page)
{
    // Cleared up front because the text is skipped when no_search is set; a reused page would
    // otherwise keep its former search.
    page.search.clear();
    packet.ReadU32(page.mode).ReadU32(page.list).ReadU64(page.lowest_id).ReadU64(page.highest_id);
    packet.ReadU32(page.page_size);
    page.no_search = 0;
    if (!packet.IsUnderflowed() && packet.Remaining() > 0) {
        packet.ReadU8(page.no_search);
    }
    if (page.no_search == 0) {
        packet.ReadWString(page.search);
    }
    return !packet.IsUnderflowed();
}

bool LoadItemExchangeListAns::Write(cStdPacket& packet) const
{
    packet.WriteU32(static_cast<std::uint32_t>(posts.size()));
    for (const ItemExchangeListEntry& p : posts) {
        packet.WriteU64(p.id).WriteU32(p.item_id).WriteU32(p.item_color).WriteU32(static_cast<std::uint32_t>(p.price));
        packet.WriteU8(p.item_cnt).WriteU16(p.item_current_lev);
    }
    // These two bytes follow the last post, so an empty page still sends them: 4 + 2 = 6 bytes,
    // while two posts give 4 + 2 * 23 + 2 = 52.
    packet.WriteU8(newer).WriteU8(older);
    return !packet.IsOverflowed();
}

bool LoadItemExchangeListAns::Read(cStdPacket& packet)
{
    posts.clear();
    std::uint32_t count = 0;
    // Posts have a fixed size of 23 bytes. A field added to the loop below must be added to
    // kPostWireSize as well, or this check works with the wrong size.
    if (!ReadCount(packet, count, kPostWireSize)) {
        return false;
    }
    posts.resize(count);
    for (ItemExchangeListEntry& p : posts) {
        packet.ReadU64(p.id).ReadU32(p.item_id).ReadU32(p.item_color).ReadU32(p.price);
        packet.ReadU8(p.item_cnt).ReadU16(p.item_current_lev);
    }
    packet.ReadU8(newer).ReadU8(older);
    return !packet.IsUnderflowed();
}

bool CancelItemExchangeReq::Write(cStdPacket& packet) const
{
    packet.WriteU64(post_id);
    return !packet.IsOverflowed();
}

bool CancelItemExchangeReq::Read(cStdPacket& packet)
{
    packet.ReadU64(post_id);
    return !packet.IsUnderflowed();
}

bool BuyingItemExchangeReq::Write(cStdPacket& packet) const
{
    // The one-byte count limits a single purchase to 255 units.
    packet.WriteU64(post_id).WriteU8(count);
    return !packet.IsOverflowed();
}

bool BuyingItemExchangeReq::Read(cStdPacket& packet)
{
    packet.ReadU64(post_id).ReadU8(count);
    return !packet.IsUnderflowed();
}

bool BuyingItemExchangeAns::Write(cStdPacket& packet) const
{
    packet.WriteU32(static_cast<std::uint32_t>(gold));
    return !packet.IsOverflowed();
}

bool BuyingItemExchangeAns::Read(cStdPacket& packet)
{
    packet.ReadU32(gold);
    return !packet.IsUnderflowed();
}

} // namespace Lumra::Msg
