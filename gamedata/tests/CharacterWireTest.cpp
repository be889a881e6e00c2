/*
 * Pins the byte layout of the character records and their passage through a packet. Each layout
 * test fills a record with distinct values, writes it to a byte array and compares fields at fixed
 * offsets, then sends the same record through a packet and back. The offsets are written out by
 * hand, so a moved or resized field fails here even when writer and reader still agree with each
 * other. The last tests cover text without a terminator, a run count larger than the data, and a
 * packet with too little room.
 */
#include "gamedata/CharacterWire.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>

using namespace Lumra;

namespace {

// Builds the value from single bytes, lowest first, so the check does not depend on the byte order
// of the host. The caller keeps at + 3 inside the array.
template <std::size_t N> std::uint32_t U32At(const std::array<std::uint8_t, N>& b, std::size_t at)
{
    return std::uint32_t(b[at]) | (std::uint32_t(b[at + 1]) << 8) | (std::uint32_t(b[at + 2]) << 16) |
           (std::uint32_t(b[at + 3]) << 24);
}

template <std::size_t N> std::uint16_t U16At(const std::array<std::uint8_t, N>& b, std::size_t at)
{
    return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}

template <std::size_t N> float F32At(const std::array<std::uint8_t, N>& b, std::size_t at)
{
    // Copies the bit pattern instead of converting the number, so the float comes back exactly as
    // it was written.
    const std::uint32_t bits = U32At(b, at);
    float f;
    std::memcpy(&f, &bits, 4);
    return f;
}

// Bytes of a record, written over a poisoned buffer so padding shows.
template <typename T> std::array<std::uint8_t, T::kWireSize> Bytes(const T& v)
{
    std::array<std::uint8_t, T::kWireSize> b;
    b.fill(0xEE);
    // The span has the record's size as its fixed extent, so a buffer of another length does not
    // compile.
    WriteWire(std::span<std::uint8_t, T::kWireSize>(b), v);
    return b;
}

// Through a packet and back, then once more past the end.
template <typename T> void ExpectPacketRoundTrip(const T& v)
{
    // The body size must equal kWireSize, so the packet form adds nothing around the record. After
    // one read the body is used up but the packet is still good; only the second read marks it
    // underflowed.
    cStdPacket p(7);
    EXPECT_TRUE(WriteWire(p, v));
    EXPECT_EQ(p.GetBodySize(), T::kWireSize);
    T back;
    EXPECT_TRUE(ReadWire(p, back));
    EXPECT_EQ(back, v);
    EXPECT_TRUE(p.IsGood());

    T untouched = v;
    // With nothing left to read, the call fails and must leave the target's old value in place.
    EXPECT_FALSE(ReadWire(p, untouched));
    EXPECT_EQ(untouched, v);
    EXPECT_TRUE(p.IsUnderflowed());
}

// Numbers nine fields upward from base + 1, in the order of the list: base 100 gives level 101,
// agility 106 and pure_agility 109. Different bases let one record hold several statuses that can
// be told apart. The remaining fields get fixed values, two of them negative to check signed
// storage.
DragonStatus NumberedStatus(std::uint32_t base)
{
    DragonStatus s;
    std::uint32_t k = base;
    for (auto* f : {&s.level, &s.total_exp, &s.current_exp, &s.striking_power, &s.defensive_power, &s.agility,
                    &s.pure_striking_power, &s.pure_defensive_power, &s.pure_agility}) {
        *f = ++k;
    }
    s.current_hp = -1;
    s.max_hp = 200;
    s.current_mp = 30;
    s.max_mp = 40;
    s.pure_max_hp = 190;
    s.pure_max_mp = 35;
    s.ability_point = -7;
    return s;
}

} // namespace

TEST(CharacterWire, InvenSlotLayout)
{
    const InvenSlot v{0x11223344, 7, 99, 0xAABBCCDD, 2, 15};
    const auto b = Bytes(v);
    EXPECT_EQ(b.size(), 20u);
    EXPECT_EQ(U32At(b, 0), 0x11223344u);
    EXPECT_EQ(U16At(b, 4), 7);
    EXPECT_EQ(U16At(b, 6), 99);
    EXPECT_EQ(U32At(b, 8), 0xAABBCCDDu);
    EXPECT_EQ(U32At(b, 12), 2u);
    EXPECT_EQ(U32At(b, 16), 15u);
    ExpectPacketRoundTrip(v);
}

TEST(CharacterWire, StatusLayoutSharedByDragonAndAssistant)
{
    const DragonStatus v = NumberedStatus(100);
    const auto b = Bytes(v);
    EXPECT_EQ(b.size(), 64u);
    // The -1 in current_hp shows as all bits set. The four current and maximum values come first
    // on the wire, ahead of level.
    EXPECT_EQ(U32At(b, 0), 0xFFFFFFFFu);
    EXPECT_EQ(U32At(b, 4), 200u);
    EXPECT_EQ(U32At(b, 8), 30u);
    EXPECT_EQ(U32At(b, 12), 40u);
    for (std::size_t i = 0; i < 6; ++i) { // level .. agility
        EXPECT_EQ(U32At(b, 16 + 4 * i), 101 + i) << i;
    }
    // The two pure maximums sit between agility and the pure powers, so the run of numbers breaks
    // off here and resumes with 107 at offset 48.
    EXPECT_EQ(U32At(b, 40), 190u);
    EXPECT_EQ(U32At(b, 44), 35u);
    EXPECT_EQ(U32At(b, 48), 107u);
    EXPECT_EQ(U32At(b, 52), 108u);
    EXPECT_EQ(U32At(b, 56), 109u);
    EXPECT_EQ(static_cast<std::int32_t>(U32At(b, 60)), -7);
    ExpectPacketRoundTrip(v);
    // Sends the same value through the packet as an AssistantStatus, so that name is covered with
    // the same 64 bytes.
    const AssistantStatus& a = v;
    ExpectPacketRoundTrip(a);
}

TEST(CharacterWire, NurturingLayout)
{
    // Four 16-bit fields, four 32-bit ones and two more 16-bit ones make 8 + 16 + 4 = 28 bytes
    // with no padding. The values -1, -9 and 0x80000000 would show a wrong width or sign.
    const NurturingElements v{-1, 2, 3, 4, 5, 6, 7, 0x80000000u, -9, 10};
    const auto b = Bytes(v);
    EXPECT_EQ(b.size(), 28u);
    EXPECT_EQ(U16At(b, 0), 0xFFFF);
    EXPECT_EQ(U16At(b, 2), 2);
    EXPECT_EQ(U16At(b, 4), 3);
    EXPECT_EQ(U16At(b, 6), 4);
    EXPECT_EQ(U32At(b, 8), 5u);
    EXPECT_EQ(U32At(b, 12), 6u);
    EXPECT_EQ(U32At(b, 16), 7u);
    EXPECT_EQ(U32At(b, 20), 0x80000000u);
    EXPECT_EQ(static_cast<std::int16_t>(U16At(b, 24)), -9);
    EXPECT_EQ(U16At(b, 26), 10);
    ExpectPacketRoundTrip(v);
}

TEST(CharacterWire, SkillLayout)
{
    const DragonSkill v{0.5f, 1234, 0xCAFEBABE, 1, 0, 1, 9};
    const auto b = Bytes(v);
    EXPECT_EQ(b.size(), 16u);
    EXPECT_EQ(F32At(b, 0), 0.5f);
    EXPECT_EQ(U32At(b, 4), 1234u);
    EXPECT_EQ(U32At(b, 8), 0xCAFEBABEu);
    EXPECT_EQ(b[12], 1);
    EXPECT_EQ(b[13], 0);
    EXPECT_EQ(b[14], 1);
    EXPECT_EQ(b[15], 9);
    ExpectPacketRoundTrip(v);
}

TEST(CharacterWire, AssistantUpdateLayout)
{
    // The status takes 64 bytes, the clock 4 and the three short fields 6, which makes 74. Two
    // zero bytes at the end bring the record to 76.
    const AssistantUpdate v{NumberedStatus(10), 0x01020304, 55, 12, 20};
    const auto b = Bytes(v);
    EXPECT_EQ(b.size(), 76u);
    // The nested status starts at offset 0, so its level is at 16 and holds base 10 + 1.
    EXPECT_EQ(U32At(b, 16), 11u); // status level
    EXPECT_EQ(U32At(b, 64), 0x01020304u);
    EXPECT_EQ(U16At(b, 68), 55);
    EXPECT_EQ(U16At(b, 70), 12);
    EXPECT_EQ(U16At(b, 72), 20);
    EXPECT_EQ(U16At(b, 74), 0);
    ExpectPacketRoundTrip(v);
}

TEST(CharacterWire, HabitatCureAndJewelLayouts)
{
    const DragonHabitat h{3, 17, 6, 3600};
    const auto hb = Bytes(h);
    EXPECT_EQ(hb.size(), 16u);
    EXPECT_EQ(U32At(hb, 0), 3u);
    EXPECT_EQ(U32At(hb, 4), 17u);
    EXPECT_EQ(U32At(hb, 8), 6u);
    EXPECT_EQ(U32At(hb, 12), 3600u);
    ExpectPacketRoundTrip(h);

    const CureState c{42, 0x80001000u, 60000, 0.25f, 1};
    const auto cb = Bytes(c);
    EXPECT_EQ(cb.size(), 20u);
    EXPECT_EQ(U32At(cb, 0), 42u);
    EXPECT_EQ(U32At(cb, 4), 0x80001000u);
    EXPECT_EQ(U32At(cb, 8), 60000u);
    EXPECT_EQ(F32At(cb, 12), 0.25f);
    EXPECT_EQ(cb[16], 1);
    // The three bytes after the flag are padding. Bytes fills the buffer with 0xEE first, so a
    // zero here proves that the writer cleared them.
    EXPECT_EQ(cb[17] | cb[18] | cb[19], 0);
    ExpectPacketRoundTrip(c);

    const JewelPlacement j{501, 300, 1, 14, -1};
    const auto jb = Bytes(j);
    EXPECT_EQ(jb.size(), 20u);
    EXPECT_EQ(U32At(jb, 0), 501u);
    EXPECT_EQ(U32At(jb, 4), 300u);
    EXPECT_EQ(U32At(jb, 8), 1u);
    EXPECT_EQ(U32At(jb, 12), 14u);
    // The last field takes one byte on the wire, so -1 is 0xFF there and does not spread into the
    // three padding bytes.
    EXPECT_EQ(jb[16], 0xFF);
    EXPECT_EQ(jb[17] | jb[18] | jb[19], 0);
    ExpectPacketRoundTrip(j);

    const CostumeSlot s{900, 1, 2, -3, 4, 5, 1};
    // Five 32-bit fields, one 16-bit field, one flag byte and one padding byte make 24.
    const auto sb = Bytes(s);
    EXPECT_EQ(sb.size(), 24u);
    EXPECT_EQ(U32At(sb, 0), 900u);
    EXPECT_EQ(U32At(sb, 4), 1u);
    EXPECT_EQ(U32At(sb, 8), 2u);
    EXPECT_EQ(static_cast<std::int32_t>(U32At(sb, 12)), -3);
    EXPECT_EQ(U32At(sb, 16), 4u);
    EXPECT_EQ(U16At(sb, 20), 5);
    EXPECT_EQ(sb[22], 1);
    EXPECT_EQ(sb[23], 0);
    ExpectPacketRoundTrip(s);
}

TEST(CharacterWire, FriendInfoLayout)
{
    // Sets the first and last elements of the arrays where it can, so a wrong element count or
    // stride moves a checked offset.
    FriendInfo f;
    f.user_id = 1;
    f.pc_server_num = 2;
    f.pc_char_slot_num = 3;
    f.friend_user_id = 4;
    f.friend_pc_server_num = 5;
    f.friend_pc_char_slot_num = 6;
    f.update_clock = 0x80000007u;
    std::u16string name = u"Ember";
    // Copies five units and no terminator; the rest of the field keeps what the new record holds,
    // and offset 52 is checked for zero below.
    std::copy(name.begin(), name.end(), f.char_name);
    f.self_introduction[0] = u'H';
    f.self_introduction[29] = u'!';
    f.state = 3;
    f.dragon_count = 9;
    f.assistant_status = NumberedStatus(20);
    f.assistant_char_id = 10;
    f.assistant_hair_color = 0xFF00FF00u;
    f.costumes[0].item_id = 700;
    f.costumes[8].is_equip = 1;
    f.assistant_hair_id = 11;
    f.leader_genome.cms[0] = 0xFFFF0000u;
    f.leader_genome.types_of_sex_cms = 1;
    f.leader_dragon_id = 12;
    f.leader_skills[0].skill_id = 13;
    f.leader_skills[2].current_level = 14;
    f.leader_status = NumberedStatus(30);
    f.leader_type = 15;
    f.has_leader = 1;

    const auto b = Bytes(f);
    EXPECT_EQ(b.size(), 696u);
    EXPECT_EQ(U32At(b, 0), 1u);
    EXPECT_EQ(U16At(b, 4), 2);
    EXPECT_EQ(U16At(b, 6), 3);
    EXPECT_EQ(U32At(b, 8), 4u);
    EXPECT_EQ(U16At(b, 12), 5);
    EXPECT_EQ(U16At(b, 14), 6);
    EXPECT_EQ(U32At(b, 16), 0x80000007u);
    EXPECT_EQ(U16At(b, 20), u'E');
    EXPECT_EQ(U16At(b, 28), u'r');
    // The name has 17 units from offset 20, so unit 16 is at 20 + 32 = 52 and the introduction
    // begins at 54. Its 31 units end at 116, where state follows.
    EXPECT_EQ(U16At(b, 52), 0); // the name's last unit
    EXPECT_EQ(U16At(b, 54), u'H');
    EXPECT_EQ(U16At(b, 54 + 58), u'!');
    EXPECT_EQ(b[116], 3);
    EXPECT_EQ(b[117] | b[118] | b[119], 0);
    EXPECT_EQ(U32At(b, 120), 9u);
    EXPECT_EQ(U32At(b, 124 + 16), 21u); // assistant level
    EXPECT_EQ(U32At(b, 188), 10u);
    EXPECT_EQ(U32At(b, 192), 0xFF00FF00u);
    EXPECT_EQ(U32At(b, 196), 700u);
    // Costume 8 starts at 196 + 8 * 24 = 388 and its equip flag is 22 bytes in, at 410. Nine slots
    // end at 412, where the hair id begins.
    EXPECT_EQ(b[196 + 8 * 24 + 22], 1);
    EXPECT_EQ(U16At(b, 412), 11);
    EXPECT_EQ(U16At(b, 414), 0);
    EXPECT_EQ(U32At(b, 416), 0xFFFF0000u);
    EXPECT_EQ(b[416 + 158], 1);
    EXPECT_EQ(U32At(b, 576), 12u);
    EXPECT_EQ(U32At(b, 580 + 4), 13u);
    // Skill 2 starts 2 * 16 bytes into the skills and keeps its level in byte 15, so this is
    // offset 627, the last byte before the leader status at 628.
    EXPECT_EQ(b[580 + 32 + 15], 14);
    EXPECT_EQ(U32At(b, 628 + 16), 31u); // leader level
    EXPECT_EQ(U16At(b, 692), 15);
    EXPECT_EQ(b[694], 1);
    EXPECT_EQ(b[695], 0);
    ExpectPacketRoundTrip(f);
}

TEST(CharacterWire, TextFieldsReadBackTerminated)
{
    std::array<std::uint8_t, FriendInfo::kWireSize> b{};
    // Steps by two and leaves the high bytes zero, so each unit from 20 to 115 reads as 'A'. That
    // fills both text fields to their last unit.
    for (std::size_t i = 20; i < 116; i += 2) { // name and introduction with no terminator
        b[i] = 'A';
    }
    FriendInfo f;
    ReadWire(std::span<const std::uint8_t, FriendInfo::kWireSize>(b), f);
    EXPECT_EQ(f.char_name[15], u'A');
    // The reader replaces the last unit of each field with zero, whatever the bytes say: unit 16
    // of the name and unit 30 of the introduction. Code that treats the fields as C strings relies
    // on this.
    EXPECT_EQ(f.char_name[16], 0);
    EXPECT_EQ(f.self_introduction[30], 0);
}

TEST(CharacterWire, RunsAreBoundedByWhatRemains)
{
    const std::vector<InvenSlot> run{{1, 0, 5, 0, 0, 0}, {2, 1, 1, 0, 0, 1}, {0, 0, 0, 0, 1, 3}};
    cStdPacket p(9);
    // The run carries no count of its own, so the sender writes one ahead of it and the receiver
    // reads that before the run.
    p.WriteU32(static_cast<std::uint32_t>(run.size()));
    EXPECT_TRUE(WriteWireRun(p, run));

    std::uint32_t count = 0;
    p.ReadU32(count);
    std::vector<InvenSlot> back;
    EXPECT_TRUE(ReadWireRun(p, count, back));
    EXPECT_EQ(back, run);

    // A damaged count claiming more records than the body holds.
    cStdPacket q(9);
    WriteWireRun(q, run);
    std::vector<InvenSlot> none{run[0]};
    // A million records of 20 bytes would need 20,000,000 bytes, but 60 remain. The read must fail
    // before it takes anything, which leaves all 60 unread, and the output is emptied rather than
    // left with its old record.
    EXPECT_FALSE(ReadWireRun(q, 1000000, none));
    EXPECT_TRUE(none.empty());
    EXPECT_TRUE(q.IsUnderflowed());
    EXPECT_EQ(q.Remaining(), 3 * InvenSlot::kWireSize);
}

TEST(CharacterWire, FullPacketRefusesARecordWhole)
{
    cStdPacket p(1);
    // Leaves room for 10 bytes while the record needs 20. The refused write must not leave a
    // partial record, so the body size stays that of the filler.
    std::vector<std::uint8_t> filler(cStdPacket::kMaxBody - 10);
    p.WriteBytes(filler.data(), filler.size());
    EXPECT_FALSE(WriteWire(p, InvenSlot{}));
    EXPECT_TRUE(p.IsOverflowed());
    EXPECT_EQ(p.GetBodySize(), filler.size());
}
