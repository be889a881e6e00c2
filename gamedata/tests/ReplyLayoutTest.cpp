// Replies byte for byte against layouts written out by hand, one family a
// test: what the server writes and what the client reads are the same code,
// so only a layout kept apart from it catches a field out of place.

#include "gamedata/messages/CareMessages.h"
#include "gamedata/messages/ExchangeMessages.h"
#include "gamedata/messages/HospitalMessages.h"
#include "gamedata/messages/ItemMakingMessages.h"
#include "gamedata/messages/ItemUseMessages.h"
#include "gamedata/messages/MailMessages.h"
#include "gamedata/messages/SaleBoardMessages.h"
#include "gamedata/messages/ShopMessages.h"
#include "gamedata/testkit/MessageTestKit.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string_view>
#include <vector>

namespace Lumra {
namespace {

using ReplyBytes = std::vector<std::uint8_t>;

// Little-endian pieces for the long blocks; the short replies are spelled out.
struct ReplyLayout {
    ReplyBytes bytes;
    ReplyLayout& U8(std::uint8_t v)
    {
        bytes.push_back(v);
        return *this;
    }
    ReplyLayout& U16(std::uint16_t v) { return U8(std::uint8_t(v & 0xFF)).U8(std::uint8_t(v >> 8)); }
    ReplyLayout& U32(std::uint32_t v) { return U16(std::uint16_t(v & 0xFFFF)).U16(std::uint16_t(v >> 16)); }
    ReplyLayout& F32(float v) { return U32(std::bit_cast<std::uint32_t>(v)); }
    ReplyLayout& Text(std::u16string_view text)
    {
        for (const char16_t unit : text) {
            U16(std::uint16_t(unit));
        }
        return U16(0);
    }
    ReplyLayout& Zeros(std::size_t n)
    {
        bytes.insert(bytes.end(), n, 0);
        return *this;
    }
    ReplyLayout& Add(const ReplyBytes& more)
    {
        bytes.insert(bytes.end(), more.begin(), more.end());
        return *this;
    }
};

// One inventory position: item 7 at level 2, three of them, dyed 0xA0B0C0,
// on page 1 at position 5.
const InvenSlot kReplySlot{7, 2, 3, 0xA0B0C0, 1, 5};
const ReplyBytes kReplySlotBytes = {
    7,    0,    0,    0, // item id
    2,    0,             // enhancement level
    3,    0,             // count
    0xC0, 0xB0, 0xA0, 0, // dyeing colour
    1,    0,    0,    0, // page
    5,    0,    0,    0, // position on the page
};

// A status block whose sixteen values are 1 to 16 in their order (current
// and maximum hp and mp, level, experience total and within the level,
// striking power, defence, agility, the four pure values, ability points).
DragonStatus ReplyStatus()
{
    return DragonStatus{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
}
ReplyBytes ReplyStatusBytes()
{
    ReplyLayout layout;
    for (std::uint32_t v = 1; v <= 16; ++v) {
        layout.U32(v);
    }
    return layout.bytes;
}

// Hunger, stress, cleanliness, loyalty; the seconds since each was updated;
// the hunger and cleanliness scores.
const NurturingElements kReplyNurturing{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
ReplyBytes ReplyNurturingBytes()
{
    return ReplyLayout{}.U16(1).U16(2).U16(3).U16(4).U32(5).U32(6).U32(7).U32(8).U16(9).U16(10).bytes;
}

// The reply the server sends: `head`, then the message; it must be `expected`
// byte for byte, and the client must read `expected` back to the message.
template <typename M>
::testing::AssertionResult ReplyIs(const M& message, const ReplyBytes& expected, Msg::ReplyHead head = {})
{
    cStdPacket reply(M::kId);
    if (!head.Write(reply) || !message.Write(reply)) {
        return ::testing::AssertionFailure() << "write refused";
    }
    const ReplyBytes written = MessageTest::BodyOf(reply);
    if (written != expected) {
        std::size_t at = 0;
        while (at < written.size() && at < expected.size() && written[at] == expected[at]) {
            ++at;
        }
        return ::testing::AssertionFailure() << "written " << written.size() << " bytes, laid out " << expected.size()
                                             << "; first difference at byte " << at;
    }
    cStdPacket in = MessageTest::PacketWithBody(M::kId, expected);
    Msg::ReplyHead readHead;
    M back{};
    if (!readHead.Read(in) || !(readHead == head) || !back.Read(in)) {
        return ::testing::AssertionFailure() << "the layout was not read";
    }
    if (in.Remaining() != 0) {
        return ::testing::AssertionFailure() << in.Remaining() << " bytes left unread";
    }
    if (!(back == message)) {
        return ::testing::AssertionFailure() << "read back differs";
    }
    return ::testing::AssertionSuccess();
}

TEST(ReplyLayout, MailSentAndReceived)
{
    // 145: the sender's whole inventory and gold.
    EXPECT_TRUE(ReplyIs(Msg::SendMailAns{{kReplySlot}, 1000}, ReplyLayout{}
                                                                  .Add({
                                                                      1,          // success
                                                                      1, 0, 0, 0, // one position
                                                                  })
                                                                  .Add(kReplySlotBytes)
                                                                  .Add({0xE8, 3, 0, 0}) // gold 1000
                                                                  .bytes));
    // 149: the mail, the whole inventory, gold, cash, token, unread mails.
    EXPECT_TRUE(ReplyIs(Msg::ReceiveMailAns{0x0102030405060708, {kReplySlot}, -2, 300, 4, 9},
                        ReplyLayout{}
                            .Add({
                                1,                      // success
                                8, 7, 6, 5, 4, 3, 2, 1, // mail id, 64-bit
                                1, 0, 0, 0,             // one position
                            })
                            .Add(kReplySlotBytes)
                            .Add({
                                0xFE, 0xFF, 0xFF, 0xFF, // gold -2
                                0x2C, 1, 0, 0,          // cash 300
                                4, 0, 0, 0,             // token
                                9, 0, 0, 0,             // unread mails
                            })
                            .bytes));
}

TEST(ReplyLayout, ShopTrade)
{
    // 19: the inventory after the purchase, gold, the account's cash.
    EXPECT_TRUE(ReplyIs(Msg::BuyItemAcceptAns{{kReplySlot, {}}, 50, 7}, ReplyLayout{}
                                                                            .Add({
                                                                                1,          // success
                                                                                2, 0, 0, 0, // two positions
                                                                            })
                                                                            .Add(kReplySlotBytes)
                                                                            .Zeros(20) // a listed empty position
                                                                            .Add({
                                                                                50, 0, 0, 0, // gold
                                                                                7, 0, 0, 0,  // cash
                                                                            })
                                                                            .bytes));
    // 21: the inventory after the sale and gold; no cash.
    EXPECT_TRUE(ReplyIs(Msg::SellItemAcceptAns{{}, 0x12345678}, ReplyBytes{
                                                                    1,                      // success
                                                                    0, 0, 0, 0,             // no positions
                                                                    0x78, 0x56, 0x34, 0x12, // gold
                                                                }));
}

TEST(ReplyLayout, ItemMaking)
{
    // 25: inventory, gold, the new making's id.
    EXPECT_TRUE(ReplyIs(Msg::RequestItemMakingAns{{}, 100, 0x11223344}, ReplyBytes{
                                                                            1,                      // success
                                                                            0, 0, 0, 0,             // no positions
                                                                            100, 0, 0, 0,           // gold
                                                                            0x44, 0x33, 0x22, 0x11, // making id
                                                                        }));
    // 27: inventory, gold, the shop's whole list; an entry has its time
    // before its price.
    MakingItemInfo recipe;
    recipe.item_id = 40;
    recipe.price = 200;
    recipe.making_time = 60000;
    recipe.level_min = 3;
    recipe.ingredients = {{101, 2}};
    EXPECT_TRUE(
        ReplyIs(Msg::RequestItemOrderAns{{kReplySlot}, 5, {recipe}}, ReplyLayout{}
                                                                         .Add({1, 1, 0, 0, 0}) // success, one position
                                                                         .Add(kReplySlotBytes)
                                                                         .Add({
                                                                             5,    0,    0, 0, // gold
                                                                             1,    0,    0, 0, // one recipe
                                                                             40,   0,    0, 0, // item id
                                                                             0x60, 0xEA, 0, 0, // making time 60000
                                                                             200,  0,    0, 0, // price
                                                                             3,    0,    0, 0, // lowest assistant level
                                                                             1,    0,    0, 0, // one ingredient
                                                                             101,  0,    0, 0, // its item id
                                                                             2,    0,    0, 0, // pieces needed
                                                                         })
                                                                         .bytes));
    // 29: inventory and gold; not ready yet: the code 12 and the progress.
    EXPECT_TRUE(ReplyIs(Msg::RequestItemReceiveAns{{}, 8}, ReplyBytes{1, 0, 0, 0, 0, 8, 0, 0, 0}));
    EXPECT_TRUE(ReplyIs(Msg::RequestItemReceiveNotReady{0.5f},
                        ReplyBytes{
                            0,             // failure
                            12, 0, 0, 0,   // not yet
                            0, 0, 0, 0x3F, // progress 0.5
                        },
                        Msg::ReplyHead{0, 12}));
}

TEST(ReplyLayout, HospitalAdmissionAndDischarge)
{
    EXPECT_TRUE(ReplyIs(Msg::SetHospitalizationAns{}, ReplyBytes{1})); // 31: the success byte alone
    // 33 for a dragon: its status, then its nurturing block.
    EXPECT_TRUE(ReplyIs(Msg::LeaveHospitalDragonAns{ReplyStatus(), kReplyNurturing},
                        ReplyLayout{}.U8(1).Add(ReplyStatusBytes()).Add(ReplyNurturingBytes()).bytes));
    // 33 for the assistant: her status alone.
    EXPECT_TRUE(
        ReplyIs(Msg::LeaveHospitalAssistantAns{ReplyStatus()}, ReplyLayout{}.U8(1).Add(ReplyStatusBytes()).bytes));
    // Not cured yet: the code 12, then the 20-byte cure entry.
    EXPECT_TRUE(ReplyIs(Msg::LeaveHospitalNotCured{CureState{5, 6, 7, 0.25f, 0}},
                        ReplyBytes{
                            0,                 // failure
                            12, 0, 0,    0,    // not yet
                            5,  0, 0,    0,    // patient
                            6,  0, 0,    0,    // start clock
                            7,  0, 0,    0,    // duration
                            0,  0, 0x80, 0x3E, // progress 0.25
                            0,                 // not fully recovered
                            0,  0, 0,          // padding
                        },
                        Msg::ReplyHead{0, 12}));
}

TEST(ReplyLayout, ItemUse)
{
    // 110: inventory, gold, the target record with its status.
    Msg::UsingItemAns used;
    used.inventory = {kReplySlot};
    used.gold = 3;
    used.target_kind = 1;
    used.target_id = 0x0A0B0C0D;
    used.status_flag = 1;
    used.status = ReplyStatus();
    used.mating_count = 5;
    used.wait_state = 1;
    used.health = 0x10;
    EXPECT_TRUE(ReplyIs(used, ReplyLayout{}
                                  .Add({1, 1, 0, 0, 0}) // success, one position
                                  .Add(kReplySlotBytes)
                                  .Add({
                                      3, 0, 0, 0,         // gold
                                      1,                  // a target record follows
                                      1,                  // its kind: the assistant
                                      0xD, 0xC, 0xB, 0xA, // its id
                                      1,                  // the status follows
                                  })
                                  .Add(ReplyStatusBytes())
                                  .Add({
                                      5, 0,          // mating count
                                      1,             // waiting
                                      0x10, 0, 0, 0, // health
                                  })
                                  .bytes));
    // Without the status flag the block is left out.
    used.status_flag = 0;
    used.status = {};
    used.inventory.clear();
    EXPECT_TRUE(ReplyIs(used, ReplyBytes{
                                  1,                   // success
                                  0,    0,   0,   0,   // no positions
                                  3,    0,   0,   0,   // gold
                                  1,                   // a target record follows
                                  1,                   // the assistant
                                  0xD,  0xC, 0xB, 0xA, // her id
                                  0,                   // no status
                                  5,    0,             // mating count
                                  1,                   // waiting
                                  0x10, 0,   0,   0,   // health
                              }));
    // 112: inventory, gold, the friend's dragon's hit and magic points.
    EXPECT_TRUE(ReplyIs(Msg::UsingItemForFriendAns{{}, 3, 1, 77, 20, 40, 5, 10}, ReplyBytes{
                                                                                     1,           // success
                                                                                     0,  0, 0, 0, // no positions
                                                                                     3,  0, 0, 0, // gold
                                                                                     1,           // values follow
                                                                                     77, 0, 0, 0, // dragon id
                                                                                     20, 0, 0, 0, // hp
                                                                                     40, 0, 0, 0, // max hp
                                                                                     5,  0, 0, 0, // mp
                                                                                     10, 0, 0, 0, // max mp
                                                                                 }));
}

TEST(ReplyLayout, DragonCare)
{
    DragonInfo dragon;
    dragon.name[0] = u'A';
    dragon.name[1] = u'b';
    dragon.id = 9;
    dragon.health = 0x10;
    dragon.exp_time = 3;
    dragon.arena_point = 4;
    dragon.user_habitat_id = 5;
    dragon.habitat_idx = 6;
    dragon.mating_count = 7;
    dragon.type = 2;
    dragon.is_wait_state = 1;
    dragon.is_hatching = 1;
    dragon.situation = 0;
    dragon.status = ReplyStatus();
    dragon.genome.cms[0] = 0x01020304;
    dragon.nurturing = kReplyNurturing;
    DragonSkill skill;
    skill.skill_id = 3;
    skill.start_clock = 4;
    skill.is_learn = 1;
    skill.end_training = 1;
    skill.current_level = 2;
    dragon.skills = {skill};
    // The snapshot in the order it goes out, not the order the record keeps.
    const ReplyBytes snapshot = ReplyLayout{}
                                    .Text(u"Ab")
                                    .U32(9)    // dragon id
                                    .U32(0x10) // health
                                    .U32(3)    // seconds since the experience time
                                    .U32(4)    // arena points
                                    .U32(5)    // habitat
                                    .U16(6)    // place in the habitat
                                    .U16(7)    // mating count
                                    .U16(2)    // pet type
                                    .U8(1)     // waiting
                                    .U8(1)     // hatched
                                    .U8(0)     // situation
                                    .Add(ReplyStatusBytes())
                                    .U32(0x01020304) // the genome's first autosome,
                                    .Zeros(156)      // the rest of its 160 bytes
                                    .Add(ReplyNurturingBytes())
                                    .U32(1) // one skill
                                    .U32(0) // its progress, 0
                                    .U32(3) // skill id
                                    .U32(4) // training clock
                                    .U8(1)  // learned
                                    .U8(0)  // not in training
                                    .U8(1)  // training ended
                                    .U8(2)  // level
                                    .bytes;
    // 104: the dragon id, its snapshot, the inventory and gold.
    EXPECT_TRUE(ReplyIs(Msg::DragonVictualAns{9, dragon, {kReplySlot}, 10},
                        ReplyLayout{}.U8(1).U32(9).Add(snapshot).U32(1).Add(kReplySlotBytes).U32(10).bytes));
    // 106: the dragon id and its snapshot.
    EXPECT_TRUE(ReplyIs(Msg::DragonShowerAns{9, dragon}, ReplyLayout{}.U8(1).U32(9).Add(snapshot).bytes));
}

TEST(ReplyLayout, SaleBoard)
{
    Msg::SaleBoardEntry post;
    post.id = 0x0102030405060708;
    post.dragon_id = 7;
    post.price = 500;
    post.title = u"Hi";
    post.description = u"Ok";
    post.writer = u"Bo";
    // 136 for the board: the list asked, the posts with their writers, the page flags.
    EXPECT_TRUE(ReplyIs(Msg::LoadSaleBoardListAns{Msg::kSaleBoardOthers, {post}, 1, 0},
                        ReplyBytes{
                            1,                        // success
                            0,    0, 0,   0x40,       // the board's list
                            1,    0, 0,   0,          // one post
                            8,    7, 6,   5,          // post id, 64-bit
                            4,    3, 2,   1,          //
                            7,    0, 0,   0,          // dragon id
                            0xF4, 1, 0,   0,          // price 500
                            'H',  0, 'i', 0,    0, 0, // title
                            'O',  0, 'k', 0,    0, 0, // description
                            'B',  0, 'o', 0,    0, 0, // writer
                            1,                        // newer posts exist
                            0,                        // no older ones
                        }));
    // The character's own posts carry no writer.
    post.writer.clear();
    EXPECT_TRUE(ReplyIs(Msg::LoadSaleBoardListAns{0, {post}, 0, 1}, ReplyBytes{
                                                                        1,                     // success
                                                                        0,    0, 0,   0,       // own posts
                                                                        1,    0, 0,   0,       // one post
                                                                        8,    7, 6,   5,       // post id
                                                                        4,    3, 2,   1,       //
                                                                        7,    0, 0,   0,       // dragon id
                                                                        0xF4, 1, 0,   0,       // price
                                                                        'H',  0, 'i', 0, 0, 0, // title
                                                                        'O',  0, 'k', 0, 0, 0, // description
                                                                        0,                     // no newer posts
                                                                        1,                     // older ones
                                                                    }));
    // 138 and 140: the dragon of the post; 142: the success byte alone.
    EXPECT_TRUE(ReplyIs(Msg::WriteSaleBoardAns{7}, ReplyBytes{1, 7, 0, 0, 0}));
    EXPECT_TRUE(ReplyIs(Msg::CancleSaleBoardAns{0x01000002}, ReplyBytes{1, 2, 0, 0, 1}));
    EXPECT_TRUE(ReplyIs(Msg::ModificationSaleBoardAns{}, ReplyBytes{1}));
}

TEST(ReplyLayout, ItemExchangeBoard)
{
    // 128: the seller's inventory after posting.
    EXPECT_TRUE(ReplyIs(Msg::WriteItemExchangeAns{{kReplySlot}},
                        ReplyLayout{}.Add({1, 1, 0, 0, 0}).Add(kReplySlotBytes).bytes)); // success, one position
    // 130: the posts, each with its units left before its level, then the page flags.
    ItemExchangeListEntry post;
    post.id = 0x0102030405060708;
    post.item_id = 40;
    post.item_color = 0xA0B0C0;
    post.price = 25;
    post.item_current_lev = 3;
    post.item_cnt = 9;
    EXPECT_TRUE(ReplyIs(Msg::LoadItemExchangeListAns{{post}, 0, 1}, ReplyBytes{
                                                                        1,                   // success
                                                                        1,    0,    0,    0, // one post
                                                                        8,    7,    6,    5, // post id, 64-bit
                                                                        4,    3,    2,    1, //
                                                                        40,   0,    0,    0, // item id
                                                                        0xC0, 0xB0, 0xA0, 0, // colour
                                                                        25,   0,    0,    0, // price a unit
                                                                        9,                   // units left
                                                                        3,    0,             // level
                                                                        0,                   // no newer posts
                                                                        1,                   // older ones
                                                                    }));
    // 132: the success byte; 134: the buyer's gold.
    EXPECT_TRUE(ReplyIs(Msg::CancelItemExchangeAns{}, ReplyBytes{1}));
    EXPECT_TRUE(ReplyIs(Msg::BuyingItemExchangeAns{-3}, ReplyBytes{1, 0xFD, 0xFF, 0xFF, 0xFF}));
}

} // namespace
} // namespace Lumra
