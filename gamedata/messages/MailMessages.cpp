/*
 * Writes and reads the messages for sending mail, paging through the mailbox and taking what a
 * mail holds. Inventories go through WriteInventory and ReadInventory, which bring their own
 * count, and the plain fields around them are chained. Reads stop at the first list that fails,
 * because what follows it has no known position. The mailbox answer nests lists: a count of mails,
 * each ending in its own count of item ids, then the page flags and the unread number.
 */
#include "gamedata/messages/MailMessages.h"

#include "gamedata/CharacterWire.h"

namespace Lumra::Msg {

namespace {

// Expired and received flags, id, money, days left, two terminated texts,
// number and the item count: the least one entry takes.
constexpr std::size_t kMailEntryMinSize = 1 + 1 + 8 + 4 * 4 + 2 + 2 + 4 + 4;

} // namespace

bool SendMailReq::Write(cStdPacket& packet) const
{
    packet.WriteWString(receiver);
    WriteInventory(packet, items);
    packet.WriteU32(static_cast<std::uint32_t>(gold));
    return !packet.IsOverflowed();
}

bool SendMailReq::Read(cStdPacket& packet)
{
    // Cleared first because the early return below would otherwise leave the gold of an earlier
    // read.
    gold = 0;
    packet.ReadWString(receiver);
    // The receiver is checked before the items, so a text cut short ends the read with items
    // untouched.
    if (packet.IsUnderflowed() || !ReadInventory(packet, items)) {
        return false;
    }
    packet.ReadU32(gold);
    return !packet.IsUnderflowed();
}

bool SendMailAns::Write(cStdPacket& packet) const
{
    WriteInventory(packet, inventory);
    packet.WriteU32(static_cast<std::uint32_t>(gold));
    return !packet.IsOverflowed();
}

bool SendMailAns::Read(cStdPacket& packet)
{
    if (!ReadInventory(packet, inventory)) {
        return false;
    }
    packet.ReadU32(gold);
    return !packet.IsUnderflowed();
}

bool ReadMailBoxReq::Write(cStdPacket& packet) const
{
    // first and last are signed and go out as their 32-bit pattern; -1 would be sent as
    // 4294967295.
    packet.WriteU32(mode).WriteU32(static_cast<std::uint32_t>(first)).WriteU32(static_cast<std::uint32_t>(last));
    packet.WriteU32(page_size);
    return !packet.IsOverflowed();
}

bool ReadMailBoxReq::Read(cStdPacket& packet)
{
    packet.ReadU32(mode).ReadU32(first).ReadU32(last).ReadU32(page_size);
    return !packet.IsUnderflowed();
}

bool ReadMailBoxAns::Write(cStdPacket& packet) const
{
    packet.WriteU32(static_cast<std::uint32_t>(mails.size()));
    for (const MailEntry& m : mails) {
        packet.WriteU8(m.expired).WriteU8(m.received).WriteU64(m.id);
        packet.WriteU32(static_cast<std::uint32_t>(m.gold)).WriteU32(static_cast<std::uint32_t>(m.cash));
        packet.WriteU32(static_cast<std::uint32_t>(m.token)).WriteU32(static_cast<std::uint32_t>(m.days_left));
        packet.WriteWString(m.shipment_date).WriteWString(m.sender_name);
        packet.WriteU32(static_cast<std::uint32_t>(m.mail_number));
        // Comes last in the entry and writes its own count, so a mail without items still takes
        // four bytes here.
        WriteU32List(packet, m.item_ids);
    }
    packet.WriteU8(newer).WriteU8(older).WriteU32(unread);
    return !packet.IsOverflowed();
}

bool ReadMailBoxAns::Read(cStdPacket& packet)
{
    mails.clear();
    std::uint32_t count = 0;
    // The minimum adds up to 38 bytes. With 100 bytes left, 100 / 38 allows 2 mails, so a count of
    // 3 is refused before any entry is allocated.
    if (!ReadCount(packet, count, kMailEntryMinSize)) {
        return false;
    }
    mails.resize(count);
    for (MailEntry& m : mails) {
        packet.ReadU8(m.expired).ReadU8(m.received).ReadU64(m.id).ReadU32(m.gold).ReadU32(m.cash);
        packet.ReadU32(m.token).ReadU32(m.days_left).ReadWString(m.shipment_date).ReadWString(m.sender_name);
        packet.ReadU32(m.mail_number);
        // Checked for each mail, since texts and item ids can use up more than the minimum. On
        // failure mails keeps its full size, with the entries after the failing one at their
        // defaults, so the result must not be used after false.
        if (packet.IsUnderflowed() || !ReadU32List(packet, m.item_ids)) {
            return false;
        }
    }
    packet.ReadU8(newer).ReadU8(older).ReadU32(unread);
    return !packet.IsUnderflowed();
}

bool ReceiveMailReq::Write(cStdPacket& packet) const
{
    packet.WriteU64(mail_id);
    return !packet.IsOverflowed();
}

bool ReceiveMailReq::Read(cStdPacket& packet)
{
    packet.ReadU64(mail_id);
    return !packet.IsUnderflowed();
}

bool ReceiveMailAns::Write(cStdPacket& packet) const
{
    packet.WriteU64(mail_id);
    WriteInventory(packet, inventory);
    packet.WriteU32(static_cast<std::uint32_t>(gold)).WriteU32(static_cast<std::uint32_t>(cash));
    packet.WriteU32(static_cast<std::uint32_t>(token)).WriteU32(unread);
    return !packet.IsOverflowed();
}

bool ReceiveMailAns::Read(cStdPacket& packet)
{
    packet.ReadU64(mail_id);
    // mail_id may already be set when this fails, while the money and unread fields keep their
    // former values.
    if (packet.IsUnderflowed() || !ReadInventory(packet, inventory)) {
        return false;
    }
    packet.ReadU32(gold).ReadU32(cash).ReadU32(token).ReadU32(unread);
    return !packet.IsUnderflowed();
}

} // namespace Lumra::Msg
