#pragma once

#include "gamedata/CharacterRecords.h"
#include "gamedata/messages/PacketFields.h"

#include <cstdint>
#include <string>
#include <vector>

// Sending gifts by mail, listing the mailbox and taking a mail's contents.
namespace Lumra::Msg {

struct SendMailReq {
    static constexpr std::uint16_t kId = kPacketSendMailReq;
    std::u16string receiver;      // character name, as typed
    std::vector<InvenSlot> items; // item id, count and position are used
    std::int32_t gold = 0;

    template <class IO, class M> static void Fields(IO& io, M& m) { io.Field(m.receiver, m.items, m.gold); }
    WYRM_FIELD_MESSAGE(SendMailReq);
};
struct SendMailAns {
    static constexpr std::uint16_t kId = kPacketSendMailAns;
    std::vector<InvenSlot> inventory; // the sender's whole inventory after sending
    std::int32_t gold = 0;

    template <class IO, class M> static void Fields(IO& io, M& m) { io.Field(m.inventory, m.gold); }
    WYRM_FIELD_MESSAGE(SendMailAns);
};

struct ReadMailBoxReq {
    static constexpr std::uint16_t kId = kPacketReadMailBoxReq;
    static constexpr std::uint32_t kNewest = 0;
    static constexpr std::uint32_t kNewer = 1;
    static constexpr std::uint32_t kOlder = 2;
    static constexpr std::uint32_t kMaxPageSize = 20;
    std::uint32_t mode = kNewest;
    std::int32_t first = 0; // mail numbers of the page shown now
    std::int32_t last = 0;
    std::uint32_t page_size = kMaxPageSize;

    template <class IO, class M> static void Fields(IO& io, M& m) { io.Field(m.mode, m.first, m.last, m.page_size); }
    WYRM_FIELD_MESSAGE(ReadMailBoxReq);
};
// Expired and received flags, id, money, days left, two terminated texts,
// number and the item count: the least one entry takes.
inline constexpr std::size_t kMailEntryMinSize = 1 + 1 + 8 + 4 * 4 + 2 + 2 + 4 + 4;
struct MailEntry {
    std::uint8_t expired = 0;
    std::uint8_t received = 0;
    std::uint64_t id = 0;
    std::int32_t gold = 0;
    std::int32_t cash = 0;
    std::int32_t token = 0;
    std::int32_t days_left = 0; // -1 once expired
    std::u16string shipment_date;
    std::u16string sender_name; // empty when the sender no longer exists
    std::int32_t mail_number = 0;
    std::vector<std::uint32_t> item_ids;

    template <class IO, class M> static void Fields(IO& io, M& m)
    {
        io.Field(m.expired, m.received, m.id, m.gold, m.cash, m.token, m.days_left, m.shipment_date, m.sender_name);
        io.Field(m.mail_number, m.item_ids);
    }

    bool operator==(const MailEntry&) const = default;
};
struct ReadMailBoxAns {
    static constexpr std::uint16_t kId = kPacketReadMailBoxAns;
    std::vector<MailEntry> mails;
    std::uint8_t newer = 0; // newer mails than the page exist
    std::uint8_t older = 0;
    std::uint32_t unread = 0;

    template <class IO, class M> static void Fields(IO& io, M& m)
    {
        io.List(m.mails, kMailEntryMinSize).Field(m.newer, m.older, m.unread);
    }
    WYRM_FIELD_MESSAGE(ReadMailBoxAns);
};

struct ReceiveMailReq {
    static constexpr std::uint16_t kId = kPacketReceiveMailReq;
    std::uint64_t mail_id = 0;

    template <class IO, class M> static void Fields(IO& io, M& m) { io.Field(m.mail_id); }
    WYRM_FIELD_MESSAGE(ReceiveMailReq);
};
struct ReceiveMailAns {
    static constexpr std::uint16_t kId = kPacketReceiveMailAns;
    std::uint64_t mail_id = 0;
    std::vector<InvenSlot> inventory; // the whole inventory after receiving
    std::int32_t gold = 0;
    std::int32_t cash = 0; // of the account
    std::int32_t token = 0;
    std::uint32_t unread = 0;

    template <class IO, class M> static void Fields(IO& io, M& m)
    {
        io.Field(m.mail_id, m.inventory, m.gold, m.cash, m.token, m.unread);
    }
    WYRM_FIELD_MESSAGE(ReceiveMailAns);
};

} // namespace Lumra::Msg
