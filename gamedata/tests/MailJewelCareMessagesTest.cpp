// Mail, jewel and dragon care messages written and read back, with every
// shorter body and every count beyond the body refused.
#include "gamedata/ItemInfo.h"
#include "gamedata/messages/CareMessages.h"
#include "gamedata/messages/HabitatMessages.h"
#include "gamedata/messages/ItemUseMessages.h"
#include "gamedata/messages/JewelMessages.h"
#include "gamedata/messages/MailMessages.h"
#include "gamedata/testkit/MessageSamples.h"
#include "gamedata/testkit/MessageTestKit.h"

#include <gtest/gtest.h>

namespace Lumra {
namespace {

using namespace MessageTest;

// Builds a mailbox entry with fixed values for the remaining fields. Some are negative, so a field
// read back without its sign is noticed.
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
    // Names with quotes and backslashes must pass unchanged, as must empty lists and repeated item
    // ids. The count in the send request is at 8 because "Bea" and its terminator take 4 * 2
    // bytes; in the receive answer it follows an 8-byte id. The long ids use both halves of their
    // 64 bits, so cutting one to 32 bits would show.
    RunCases({
        RoundTrip("send", Msg::SendMailReq{u"O'Hara \"\\", {SampleItem(1, 2), SampleItem(101, 9)}, 500}),
        RoundTrip("send gold only", Msg::SendMailReq{u"Bea", {}, 20}),
        CountTooLarge("send count", Msg::SendMailReq{u"Bea", {SampleItem(1, 2)}, 20}, 8),
        RoundTrip("send answer", Msg::SendMailAns{{SampleItem(1, 1), SampleItem(0, 0)}, -2}),
        RoundTrip("read", Msg::ReadMailBoxReq{2, 5, 24, 50}),
        RoundTrip(
            "mailbox",
            Msg::ReadMailBoxAns{{Mail(0x1122334455667788ull, u"", {}), Mail(2, u"Bea\\", {101, 101, 1})}, 1, 0, 9}),
        RoundTrip("empty mailbox", Msg::ReadMailBoxAns{{}, 1, 0, 0}),
        CountTooLarge("mailbox count", Msg::ReadMailBoxAns{{Mail(2, u"B", {1})}, 0, 1, 1}, 0),
        RoundTrip("receive", Msg::ReceiveMailReq{0xFEDCBA9876543210ull}),
        RoundTrip("receive answer", Msg::ReceiveMailAns{7, {SampleItem(5, 1)}, 100, -1, 3, 2}),
        CountTooLarge("receive answer count", Msg::ReceiveMailAns{7, {SampleItem(5, 1)}, 100, -1, 3, 2}, 8),
    });
    // A field by field layout of one mail entry.
    const std::vector<std::uint8_t> body = Encode(Msg::ReadMailBoxAns{{Mail(9, u"A", {4})}, 1, 0, 2});
    // The fixed-size start of the body, 30 bytes: the mail count, two flags, the 8-byte id, three
    // money values and the days left. Numbers are stored low byte first, so -3 becomes FD FF FF
    // FF.
    const std::vector<std::uint8_t> expected = {
        1,    0,    0,    0,                            // one mail
        1,    0,    9,    0,    0, 0, 0, 0, 0, 0,       // expired, received, id
        0xFD, 0xFF, 0xFF, 0xFF, 5, 0, 0, 0, 7, 0, 0, 0, // gold, cash, token
        0xFF, 0xFF, 0xFF, 0xFF,                         // days left
    };
    // Must stop the test on failure, since std::equal reads as many bytes from body as expected
    // holds.
    ASSERT_GT(body.size(), expected.size());
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), body.begin()));
    // The last 22 bytes: sender with terminator, mail number, item count, the one item id, then
    // the two flags and the final number of the answer itself.
    const std::vector<std::uint8_t> tail = {'A', 0, 0, 0, 41, 0, 0, 0, 1, 0, 0, 0, 4, 0, 0, 0, 1, 0, 2, 0, 0, 0};
    // Comparing from the end skips the shipment date, whose text lies between the two compared
    // parts. The cast makes the size signed for the iterator arithmetic.
    EXPECT_TRUE(std::equal(tail.begin(), tail.end(), body.end() - static_cast<long>(tail.size())));
}

TEST(JewelMessages, RoundTrip)
{
    // Listed twice in the equip answer, so a reader that merged equal placements would fail.
    const JewelPlacement placed{186, 1, 0, 3, 1};
    // The jewel count comes after the inventory count, one 20-byte item and a 4-byte balance,
    // which puts it at offset 28.
    RunCases({
        RoundTrip("equip", Msg::EquipJewelReq{SampleItem(1, 1), SampleItem(186, 1), 2}),
        RoundTrip("equip negative slot", Msg::EquipJewelReq{SampleItem(1, 1), SampleItem(186, 1), -1}),
        RoundTrip("clear", Msg::ClearJewelReq{SampleItem(1, 1), 186, 0}),
        RoundTrip("equip answer", Msg::EquipJewelAns{{SampleItem(1, 1)}, 50, {placed, placed}}),
        RoundTrip("clear answer", Msg::ClearJewelAns{{}, 0, {}}),
        CountTooLarge("jewel count", Msg::ClearJewelAns{{SampleItem(1, 1)}, 50, {placed}}, 4 + 20 + 4),
    });
    // Two 20-byte items and one byte for the slot, which is why the slot can be -1 but must stay
    // within a signed byte.
    EXPECT_EQ(Encode(Msg::EquipJewelReq{SampleItem(1, 1), SampleItem(186, 1), 2}).size(), 41u);
    // One 20-byte item, a 4-byte jewel id and the slot byte.
    EXPECT_EQ(Encode(Msg::ClearJewelReq{SampleItem(1, 1), 186, 0}).size(), 25u);
}

// Builds a dragon whose fields mostly hold different values, so that two swapped fields do not
// compare equal. The layout checks in the care test rely on these numbers.
DragonInfo MailDragon(std::uint32_t id)
{
    DragonInfo d;
    const std::u16string name = u"O'Hara\\Wyrm\"ab12"; // 16 characters
    // Copies no terminator, so this relies on the name of a new DragonInfo starting out zeroed.
    std::copy(name.begin(), name.end(), d.name);
    d.id = id;
    d.health = 0x10;
    // The top bit is set, so the clock must travel as an unsigned 32-bit value; the care test
    // looks for it as 0x80 in the highest byte.
    d.exp_time = 0x80000001u;
    d.arena_point = -20;
    d.user_habitat_id = 3;
    d.habitat_idx = 2;
    d.mating_count = -1;
    d.type = 9;
    d.is_wait_state = 1;
    d.is_hatching = 1;
    d.situation = 2;
    d.status.current_hp = -5;
    d.status.level = 12;
    d.genome.cms[0] = 7;
    d.nurturing.hunger = 40;
    d.nurturing.loyalty_elapsed = 99;
    d.nurturing.cleanliness_score = 400;
    DragonSkill skill;
    skill.skill_id = 8;
    skill.start_clock = 123;
    skill.is_learn = 1;
    skill.current_level = 3;
    // Two entries, so that a wrong entry size shifts the second one and is noticed.
    d.skills = {skill, skill};
    return d;
}

TEST(CareMessages, RoundTrip)
{
    RunCases({
        RoundTrip("feed", Msg::DragonVictualReq{0, 209, 1, 15}),
        RoundTrip("feed answer", Msg::DragonVictualAns{0, MailDragon(0), {SampleItem(209, 0)}, -7}),
        RoundTrip("shower", Msg::DragonShowerReq{4}),
        RoundTrip("shower answer", Msg::DragonShowerAns{4, MailDragon(4)}),
    });
    // The block: name and terminator, then id, health, clock, arena points,
    // habitat (4), slot, matings, type (2 each), three bytes, 64 status bytes,
    // the 160-byte genome, 28 nurturing bytes, the skill count and the skills.
    const std::vector<std::uint8_t> body = Encode(Msg::DragonShowerAns{4, MailDragon(4)});
    // The leading 4 is the habitat number of the answer, and the name takes 17 * 2 = 34 bytes. A
    // skill entry takes 16 bytes here, and the total is 355.
    EXPECT_EQ(body.size(), 4u + 34 + 4 * 5 + 2 * 3 + 3 + 64 + 160 + 28 + 4 + 2 * 16);
    // Start of the fields after the name. Offsets from here are running sums: five 4-byte fields
    // end at 20, three 2-byte fields at 26, three single bytes at 29.
    const std::size_t fixed = 4 + 34;
    EXPECT_EQ(body[fixed], 4);                  // id
    EXPECT_EQ(body[fixed + 4], 0x10);           // health
    EXPECT_EQ(body[fixed + 11], 0x80);          // clock, high byte
    EXPECT_EQ(body[fixed + 20], 2);             // slot
    EXPECT_EQ(body[fixed + 22], 0xFF);          // matings
    EXPECT_EQ(body[fixed + 24], 9);             // type
    EXPECT_EQ(body[fixed + 28], 2);             // situation
    // The status block starts here; -5 has 0xFB as its low byte.
    EXPECT_EQ(body[fixed + 29], 0xFB);          // current hit points
    // Hunger is the first nurturing byte, after the status and genome blocks.
    EXPECT_EQ(body[fixed + 29 + 64 + 160], 40); // hunger
}

TEST(HabitatMessages, RoundTrip)
{
    RunCases({
        RoundTrip("move", Msg::DragonHabitatToMoveReq{0, 3}),
        RoundTrip("move answer", Msg::DragonHabitatToMoveAns{0, 3, 2}),
        RoundTrip("hatch", Msg::DragonHatchingReq{1, u"O'Hara \"Ash\\"}),
        RoundTrip("hatch answer", Msg::DragonHatchingAns{1}),
    });
    EXPECT_EQ(Encode(Msg::DragonHabitatToMoveAns{0, 3, 2}).size(), 10u);
}

TEST(ItemUseMessages, RoundTrip)
{
    DragonStatus status;
    status.current_hp = 12;
    status.max_hp = 65;
    status.ability_point = -3;
    // Tested apart from the table because reading this request takes two calls, and its last field
    // marks that a target follows.
    Msg::UsingSkillReq single{0, 4, 18, 1, 0, true};
    RunCases({
        RoundTrip("item", Msg::UsingItemReq{1, 15, 1, 0}),
        RoundTrip("item answer with status", Msg::UsingItemAns{{SampleItem(223, 2)}, 9, 0, 4, 1, status, -1, 1, 0x10}),
        RoundTrip("item answer without status", Msg::UsingItemAns{{}, 9, 1, 0, 0, {}, 0, 0, 0}),
        RoundTrip("friend item", Msg::UsingItemForFriendReq{1, 2, 3, 4, 5}),
        RoundTrip("friend answer", Msg::UsingItemForFriendAns{{SampleItem(223, 1)}, 7, 1, 5, -1, 80, 3, 40}),
        RoundTrip("friend answer without values", Msg::UsingItemForFriendAns{{}, 7, 0}),
        RoundTrip("skill answer", Msg::UsingSkillAns{{{1, 0, 0, status}, {0, 7, 0x10, status}}}),
        CountTooLarge("skill answer count", Msg::UsingSkillAns{{{1, 0, 0, status}}}, 0),
    });
    // The target fields follow only for a single-target skill.
    cStdPacket packet(Msg::UsingSkillReq::kId);
    ASSERT_TRUE(single.Write(packet));
    Msg::UsingSkillReq back;
    // Read takes the common part and must come first; ReadTarget then continues from the same
    // place in the packet.
    ASSERT_TRUE(back.Read(packet));
    ASSERT_TRUE(back.ReadTarget(packet));
    EXPECT_EQ(back, single);
    EXPECT_EQ(Encode(single).size(), 14u);
    // 22 bytes in all: with the flag at 0 the 64-byte status block is left out entirely, not sent
    // as zeros.
    EXPECT_EQ(Encode(Msg::UsingItemAns{{}, 9, 0, 4, 0, {}, 0, 0, 0}).size(), 4u + 4 + 1 + 1 + 4 + 1 + 2 + 1 + 4);
}

TEST(ItemEffect, CuresNeedTheirConditionOthersNeedRoom)
{
    // Hit points have room but mana is full, so each kind of points can be tested on its own.
    DragonStatus hurt;
    hurt.current_hp = 10;
    hurt.max_hp = 65;
    hurt.current_mp = 33;
    hurt.max_mp = 33;
    DragonStatus full = hurt;
    full.current_hp = 65;
    const ItemInfo salve{.hp_up = 40}, draught{.mp_up = 30}, tonic{.hp_up = 50, .mp_up = 20};
    const ItemInfo elixir{.mating_count_up = 1}, tea{.health = 0x10}, nothing;
    // Holds references, so the items and statuses above must outlive the table, as they do here.
    struct Case {
        const char* what;
        const ItemInfo& item;
        const DragonStatus& status;
        std::int16_t matings, limit;
        std::uint32_t health;
        bool effective;
    };
    // A healing item works if at least one kind of points it restores has room, unless the target
    // has health bit 0x10. A cure needs a shared health bit: 0x10 against 0x11 matches, against
    // 0x1 it does not. The elixir needs matings below the limit, so 4 of 5 works but 5 of 5 and 0
    // of 0 do not. An item with none of these effects counts as effective.
    const Case cases[] = {
        {"salve on the hurt", salve, hurt, 0, 0, 0, true},
        {"salve at full hit points", salve, full, 0, 0, 0, false},
        {"draught at full mana", draught, hurt, 0, 0, 0, false},
        {"tonic with mana full but hit points not", tonic, hurt, 0, 0, 0, true},
        {"tonic with both full", tonic, full, 0, 0, 0, false},
        {"salve on a knocked-out target", salve, hurt, 0, 0, 0x10, false},
        {"cure with its condition", tea, full, 0, 0, 0x11, true},
        {"cure without it", tea, full, 0, 0, 0x1, false},
        {"elixir below the limit", elixir, full, 4, 5, 0, true},
        {"elixir at the limit", elixir, full, 5, 5, 0, false},
        {"elixir with no limit", elixir, full, 0, 0, 0, false},
        {"an item of no effect on the healthy", nothing, full, 0, 0, 0, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.item.IsEffective(c.status, c.matings, c.limit, c.health), c.effective) << c.what;
    }
}

} // namespace
} // namespace Lumra
