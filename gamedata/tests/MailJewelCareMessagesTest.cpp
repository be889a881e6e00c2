// Mail, jewel and dragon care messages written and read back, with every
// shorter body and every count beyond the body refused.
#include "gamedata/messages/JewelMessages.h"
#include "gamedata/messages/MailMessages.h"
#include "gamedata/tests/MessageTestKit.h"

#include <gtest/gtest.h>

namespace Lumra {
namespace {

using namespace MessageTest;

InvenSlot Item(std::uint32_t id, std::uint16_t count)
{
    return {id, 3, count, 0xFFFFFFFF, 1, 7};
}

Msg::MailEntry Mail(std::uint64_t id, std::u16string sender, std::vector<std::uint32_t> items)
{
    Msg::MailEntry m;
    m.expired = 1;
    m.received = 0;
    m.id = id;
    m.gold = -3;
    m.cash = 5;
    m.token = 7;
    m.days_left = -1;
    m.shipment_date = u"2026-01-02 03:04:05";
    m.sender_name = std::move(sender);
    m.mail_number = 41;
    m.item_ids = std::move(items);
    return m;
}

TEST(MailMessages, RoundTrip)
{
    RunCases({
        RoundTrip("send", Msg::SendMailReq{u"O'Hara \"\\", {Item(1, 2), Item(101, 9)}, 500}, 4),
        RoundTrip("send gold only", Msg::SendMailReq{u"Bea", {}, 20}, 4),
        CountTooLarge("send count", Msg::SendMailReq{u"Bea", {Item(1, 2)}, 20}, 8),
        RoundTrip("send answer", Msg::SendMailAns{{Item(1, 1), Item(0, 0)}, -2}),
        RoundTrip("read", Msg::ReadMailBoxReq{2, 5, 24, 50}),
        RoundTrip("mailbox", Msg::ReadMailBoxAns{{Mail(0x1122334455667788ull, u"", {}),
                                                  Mail(2, u"Bea\\", {101, 101, 1})},
                                                 1, 0, 9}),
        RoundTrip("empty mailbox", Msg::ReadMailBoxAns{{}, 1, 0, 0}),
        CountTooLarge("mailbox count", Msg::ReadMailBoxAns{{Mail(2, u"B", {1})}, 0, 1, 1}, 0),
        RoundTrip("receive", Msg::ReceiveMailReq{0xFEDCBA9876543210ull}),
        RoundTrip("receive answer", Msg::ReceiveMailAns{7, {Item(5, 1)}, 100, -1, 3, 2}),
        CountTooLarge("receive answer count", Msg::ReceiveMailAns{7, {Item(5, 1)}, 100, -1, 3, 2}, 8),
    });
    // A field by field layout of one mail entry.
    const std::vector<std::uint8_t> body = Encode(Msg::ReadMailBoxAns{{Mail(9, u"A", {4})}, 1, 0, 2});
    const std::vector<std::uint8_t> expected = {
        1, 0, 0, 0,                                       // one mail
        1, 0, 9, 0, 0, 0, 0, 0, 0, 0,                     // expired, received, id
        0xFD, 0xFF, 0xFF, 0xFF, 5, 0, 0, 0, 7, 0, 0, 0,  // gold, cash, token
        0xFF, 0xFF, 0xFF, 0xFF,                           // days left
    };
    ASSERT_GT(body.size(), expected.size());
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), body.begin()));
    const std::vector<std::uint8_t> tail = {'A', 0, 0, 0, 41, 0, 0, 0, 1, 0, 0, 0, 4, 0, 0, 0, 1, 0, 2, 0, 0, 0};
    EXPECT_TRUE(std::equal(tail.begin(), tail.end(), body.end() - static_cast<long>(tail.size())));
}

TEST(JewelMessages, RoundTrip)
{
    const JewelPlacement placed{186, 1, 0, 3, 1};
    RunCases({
        RoundTrip("equip", Msg::EquipJewelReq{Item(1, 1), Item(186, 1), 2}),
        RoundTrip("equip negative slot", Msg::EquipJewelReq{Item(1, 1), Item(186, 1), -1}),
        RoundTrip("clear", Msg::ClearJewelReq{Item(1, 1), 186, 0}),
        RoundTrip("equip answer", Msg::EquipJewelAns{{Item(1, 1)}, 50, {placed, placed}}),
        RoundTrip("clear answer", Msg::ClearJewelAns{{}, 0, {}}),
        CountTooLarge("jewel count", Msg::ClearJewelAns{{Item(1, 1)}, 50, {placed}}, 4 + 20 + 4),
    });
    EXPECT_EQ(Encode(Msg::EquipJewelReq{Item(1, 1), Item(186, 1), 2}).size(), 41u);
    EXPECT_EQ(Encode(Msg::ClearJewelReq{Item(1, 1), 186, 0}).size(), 25u);
}

} // namespace
} // namespace Lumra
