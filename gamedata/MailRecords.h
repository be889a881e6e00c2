#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Lumra {

// One item a mail carries.
struct MailItem {
    std::uint64_t generated_item_id = 0;
    std::uint32_t item_id = 0;
    std::uint32_t reserved = 0; // always 0

    bool operator==(const MailItem&) const = default;
};

// One mail as the mailbox lists it.
struct MailInfo {
    std::uint64_t id = 0;
    std::uint32_t from_user_id = 0;
    std::uint16_t from_char_slot_num = 0;
    bool received = false;
    bool expired = false; // the time to receive its contents has passed
    std::int32_t mail_number = 0;
    std::vector<MailItem> items;
    std::int32_t gold = 0;
    std::int32_t cash = 0;
    std::int32_t token = 0;
    std::u16string shipment_time; // local time text, at most 63 units
    std::u16string sender_name;
    std::int32_t days_left = 0; // whole days left to receive; -1 once expired
};

} // namespace Lumra
