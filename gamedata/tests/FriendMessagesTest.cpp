// The friend messages written and read back, with every shorter body
// refused, and the packed list record's layout byte for byte.
#include "gamedata/messages/FriendMessages.h"
#include "gamedata/testkit/MessageTestKit.h"

#include <gtest/gtest.h>

#include <cstring>

namespace Lumra {
namespace {

using namespace MessageTest;

// Fills a record with a distinct value in nearly every field, so that a swapped or shifted field
// shows up in the comparisons. The copies check no length and add no terminator: callers must pass
// texts that fit the arrays.
FriendInfo Profile(std::u16string_view name, std::u16string_view introduction)
{
    FriendInfo f;
    f.user_id = 7;
    f.pc_server_num = 1;
    f.pc_char_slot_num = 2;
    f.friend_user_id = 0x01020304u;
    f.friend_pc_server_num = 1;
    f.friend_pc_char_slot_num = 3;
    std::copy(name.begin(), name.end(), f.char_name);
    std::copy(introduction.begin(), introduction.end(), f.self_introduction);
    f.state = 3;
    f.dragon_count = 5;
    f.assistant_status.max_hp = 120;
    f.assistant_char_id = 4;
    f.assistant_hair_color = 0xFFAABBCCu;
    f.costumes[8] = {901, 1, 6, -3, 4, 2, 1};
    f.assistant_hair_id = 9;
    f.leader_genome.cms[0] = 0x00010001u;
    f.leader_genome.xir[3] = 0.25f;
    f.leader_dragon_id = 0; // dragon 0 leads like any other
    f.leader_skills[1].skill_id = 31;
    f.leader_status.current_hp = 80;
    f.leader_type = 12;
    f.has_leader = 1;
    return f;
}

Msg::FriendListEntry FriendEntry(std::u16string_view name, std::u16string_view introduction, std::uint32_t elapsed)
{
    return {Profile(name, introduction), elapsed};
}

TEST(FriendMessages, RoundTrip)
{
    // The 16-character name is the longest used here that must survive, as 17 characters are
    // refused further down. Quotes, backslashes, percent and underscore have to come back
    // unchanged, without escaping.
    const auto full = FriendEntry(u"ABCDEFGHIJKLMNOP", u"It's \"me\" \\ 100%_ off and more", 3600000);
    const auto plain = FriendEntry(u"B'e\"a\\", u"", 0);
    FriendInfo record = Profile(u"Ember", u"Hello");
    // Only the raw record gets a clock stamp. List entries made by FriendListEntry::Of carry the
    // elapsed time instead and have their stamp zeroed.
    record.update_clock = 1234;
    RunCases({
        RoundTrip("list request", Msg::GetFriendListReq{1}),
        RoundTrip("list with suggestions", Msg::GetFriendListAns{{full, plain}, {plain}}),
        RoundTrip("list without suggestions", Msg::GetFriendListAns{{plain}, {}}),
        RoundTrip("empty list", Msg::GetFriendListAns{}),
        RoundTrip("relation record", Msg::InviteAFriendReq{record}),
        RoundTrip("deletion record", Msg::FriendDeleteReq{record}),
        RoundTrip("invitation reply", Msg::InviteAFriendAns{{plain, full}}),
        RoundTrip("search", Msg::FindFriendReq{u"50%_off"}),
        RoundTrip("search result", Msg::FindFriendAns{{full}}),
        RoundTrip("introduction", Msg::WriteSelfIntroductionReq{u"It's \"me\" \\"}),
        RoundTrip("empty introduction", Msg::WriteSelfIntroductionReq{u""}),
        CountTooLarge("friend list", Msg::InviteAFriendAns{{plain}}, 0),
        CountTooLarge("suggestions", Msg::GetFriendListAns{{}, {plain}}, 5),
    });
}

TEST(FriendMessages, PackedRecordLayout)
{
    const std::vector<std::uint8_t> body = Encode(Msg::FindFriendAns{{FriendEntry(u"Ab", u"c", 77)}});
    // The minimum size covers two empty texts, so "Ab" and "c" add three characters of 2 bytes
    // each, after the 4-byte count. The size is asserted first because the reads below index
    // straight into the body.
    ASSERT_EQ(body.size(), 4 + Msg::kFriendEntryMinSize + 2 * 2 + 2);
    const std::uint8_t* r = body.data() + 4;
    // Copies the bytes instead of casting the pointer, since fields behind the texts fall on odd
    // offsets such as tail + 1.
    const auto u32 = [](const std::uint8_t* p) {
        std::uint32_t v = 0;
        std::memcpy(&v, p, 4);
        return v;
    };
    // Costume block first: entry 8 at 8 * 24.
    EXPECT_EQ(u32(r + 8 * 24), 901u);
    EXPECT_EQ(u32(r + 216 + 4), 120u);          // assistant max hp
    EXPECT_EQ(u32(r + 280), 0x00010001u);       // genome
    EXPECT_EQ(u32(r + 440), 80u);               // leader status
    // Skills start at 504 and take 16 bytes each, so the second one starts at 520, with its id 4
    // bytes in.
    EXPECT_EQ(u32(r + 504 + 16 + 4), 31u);      // second skill's id
    EXPECT_EQ(u32(r + 552), 7u);                // own account
    EXPECT_EQ(u32(r + 560), 0x01020304u);       // other account
    // The texts have variable length, so every later field is found from their end: "Ab" with its
    // terminator takes 6 bytes and "c" takes 4. Other texts would move the tail.
    const std::uint8_t* tail = r + 568 + 6 + 4; // past "Ab\0" and "c\0"
    EXPECT_EQ(r[568], 'A');
    EXPECT_EQ(r[574], 'c');
    EXPECT_EQ(tail[0], 3);                   // state
    EXPECT_EQ(u32(tail + 1), 5u);            // dragons
    EXPECT_EQ(u32(tail + 5), 4u);            // assistant char id
    EXPECT_EQ(u32(tail + 9), 0xFFAABBCCu);   // hair colour
    // The shift binds tighter than the OR, so this joins the low byte with the high byte moved up
    // by 8.
    EXPECT_EQ(tail[13] | tail[14] << 8, 9);  // hair style
    EXPECT_EQ(tail[15] | tail[16] << 8, 12); // pet type
    // A separate flag tells that a dragon is shown, because the id that follows may itself be 0.
    EXPECT_EQ(tail[17], 1);                  // shown dragon
    EXPECT_EQ(u32(tail + 18), 0u);           // its id, 0
    EXPECT_EQ(u32(tail + 22), 77u);          // elapsed
    // The request carries the 696-byte record raw.
    EXPECT_EQ(Encode(Msg::FriendDeleteReq{Profile(u"A", u"")}).size(), FriendInfo::kWireSize);
}

TEST(FriendMessages, OverlongTextsAndStampsAhead)
{
    // A name longer than the record field is refused, not cut.
    cStdPacket packet(kPacketFindFriendAns);
    Msg::WriteFriendList(packet, {FriendEntry(u"A", u"", 0)});
    std::vector<std::uint8_t> body(packet.GetBody(), packet.GetBody() + packet.GetBodySize());
    // Keeps the 4-byte count and the 568 fixed bytes that precede the name, then puts 17 two-byte
    // characters where "A" stood.
    std::vector<std::uint8_t> longer(body.begin(), body.begin() + 4 + 568);
    for (int i = 0; i < 17; ++i) {
        longer.push_back('x');
        longer.push_back(0);
    }
    // Skips only the 2 bytes of "A", so the original terminator closes the longer name and the
    // rest of the record follows intact. The name's length is then the sole reason for refusal.
    longer.insert(longer.end(), body.begin() + 4 + 568 + 2, body.end());
    cStdPacket bad = PacketWithBody(kPacketFindFriendAns, longer);
    Msg::FriendList list;
    EXPECT_FALSE(Msg::ReadFriendList(bad, list));
    // An overlong name is reported the same way as a body that ends too soon, and the output list
    // stays empty.
    EXPECT_TRUE(bad.IsUnderflowed());
    EXPECT_TRUE(list.empty());

    FriendInfo f;
    f.update_clock = 5000;
    EXPECT_EQ(Msg::FriendListEntry::Of(f, 8000).elapsed_ms, 3000u);
    // 4000 - 5000 wraps to a huge unsigned number, which must become 0 rather than weeks of
    // elapsed time.
    EXPECT_EQ(Msg::FriendListEntry::Of(f, 4000).elapsed_ms, 0u) << "a stamp ahead shows as now";
    f.update_clock = 0xFFFFFF00u;
    // Here the wrap is genuine: 0x100 - 0xFFFFFF00 is 0x200 in 32 bits, or 512 ms. A plain test
    // for now being smaller than the stamp would wrongly give 0.
    EXPECT_EQ(Msg::FriendListEntry::Of(f, 0x100u).elapsed_ms, 0x200u) << "across the clock's wrap";
    EXPECT_EQ(Msg::FriendListEntry::Of(f, 0x100u).info.update_clock, 0u);
}

} // namespace
} // namespace Lumra
