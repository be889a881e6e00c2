/*
 * Checks the byte layout of cStdPacket and what it does when a read or write does not fit. Typed
 * values go in through a write cursor and come back in the same order through a separate read
 * cursor, so the cases pair the two sides and then push past either end. A value that does not fit
 * is left out whole and sets a mark that stays until Reset. The later cases patch header bytes
 * directly to imitate received packets: the body size is at bytes 0 and 1, the compressed flag at
 * byte 4.
 */
#include "framework/StdPacket.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>
#include <zlib.h>

using namespace Lumra;

TEST(Packet, FreshPacketHasIdAndEmptyBody)
{
    cStdPacket p(2);
    EXPECT_EQ(p.GetBodySize(), 0);
    // The id is stored low byte first in bytes 2 and 3, so id 2 reads as 2, 0.
    EXPECT_EQ(p.GetBuffer()[2], 2);
    EXPECT_EQ(p.GetBuffer()[3], 0);
    EXPECT_EQ(p.GetId(), 2);
    EXPECT_TRUE(p.IsGood());
}

TEST(Packet, TypedValuesRoundTripLittleEndian)
{
    cStdPacket p(7);
    p.WriteU8(0xAB).WriteU16(0x1234).WriteU32(0xDEADBEEF).WriteU64(0x0102030405060708ull).WriteFloat(1.5f);
    p.WriteWString(u"ドラゴン");
    const std::uint8_t expectU16[] = {0x34, 0x12};
    // The U16 starts at body offset 1, right after the single U8. Comparing raw bytes pins the
    // stored order whatever the host's own order is.
    EXPECT_EQ(std::memcmp(p.GetBody() + 1, expectU16, 2), 0);
    // Four characters plus the zero unit make five two-byte units, so the body is 1 + 2 + 4 + 8 +
    // 4 + 10 = 29 bytes.
    EXPECT_EQ(p.GetBodySize(), 1 + 2 + 4 + 8 + 4 + 2 * 5);

    std::uint8_t a = 0;
    std::uint16_t b = 0;
    std::uint32_t c = 0;
    std::uint64_t d = 0;
    float e = 0;
    std::u16string text;
    // Reads must follow the order of the writes, as the body carries no type marks. ReadU32 also
    // accepts a float and must return its bit pattern, not convert an integer to 1.5.
    p.ReadU8(a).ReadU16(b).ReadU32(c).ReadU64(d).ReadU32(e).ReadWString(text);
    EXPECT_EQ(a, 0xAB);
    EXPECT_EQ(b, 0x1234);
    EXPECT_EQ(c, 0xDEADBEEFu);
    EXPECT_EQ(d, 0x0102030405060708ull);
    EXPECT_EQ(e, 1.5f);
    EXPECT_EQ(text, u"ドラゴン");
    EXPECT_TRUE(p.IsGood());
    EXPECT_EQ(p.Remaining(), 0u);
}

TEST(Packet, BodyHoldsExactly8186Bytes)
{
    cStdPacket p(1);
    for (int i = 0; i < 8186; ++i) {
        p.WriteU8(static_cast<std::uint8_t>(i));
    }
    EXPECT_EQ(p.GetBodySize(), 8186);
    EXPECT_FALSE(p.IsOverflowed());
    p.WriteU8(1);
    EXPECT_EQ(p.GetBodySize(), 8186);
    EXPECT_TRUE(p.IsOverflowed());
}

TEST(Packet, WideValueAtTheEndIsLeftOutAndTheMarkSticks)
{
    // 8184 bytes leave room for two more: a U16 fits exactly, a U32 does not.
    std::uint8_t filler[8184] = {};
    cStdPacket fits(1);
    fits.WriteBytes(filler, sizeof filler);
    fits.WriteU16(0xBEEF);
    EXPECT_EQ(fits.GetBodySize(), 8186);
    EXPECT_FALSE(fits.IsOverflowed());

    cStdPacket full(1);
    full.WriteBytes(filler, sizeof filler);
    full.WriteU32(1);
    // None of the four bytes is stored, not even the two that had room.
    EXPECT_EQ(full.GetBodySize(), 8184);
    EXPECT_TRUE(full.IsOverflowed());
    // Once overflowed, even a value that would fit is refused: the body must not
    // read as if only one value were missing.
    full.WriteU16(1);
    EXPECT_EQ(full.GetBodySize(), 8184);
    // After an overflow even a write of zero bytes reports failure.
    EXPECT_FALSE(full.WriteBytes(filler, 0));
}

TEST(Packet, ShortReadLeavesOutputAndCursorAlone)
{
    cStdPacket p(1);
    p.WriteU16(0x5566);
    // 77 is a marker: a failed read must not zero or partly fill its output.
    std::uint32_t v = 77;
    const auto before = p.GetReadPos();
    p.ReadU32(v);
    EXPECT_EQ(v, 77u);
    EXPECT_EQ(p.GetReadPos(), before);
    EXPECT_TRUE(p.IsUnderflowed());
    std::uint16_t w = 0;
    // The failed read consumed nothing, so the two bytes are still there for a U16.
    p.ReadU16(w);
    EXPECT_EQ(w, 0x5566);
    EXPECT_TRUE(p.IsUnderflowed()) << "underflow mark is sticky";
}

// Text is read up to its zero unit: the empty text is that unit alone; units
// without one are not read and leave the string as it was.
TEST(Packet, TextIsReadUpToItsZeroUnit)
{
    cStdPacket empty(1);
    empty.WriteWString(u"");
    EXPECT_EQ(empty.GetBodySize(), 2);
    cStdPacket unterminated(1);
    const char16_t raw[] = {u'a', u'b'};
    unterminated.WriteBytes(raw, sizeof raw);
    const struct {
        const char* what;
        // A reference, so the reads act on the packets above; the const of the array does not
        // reach through it.
        cStdPacket& packet;
        std::u16string read;
        bool good;
    } cases[] = {
        {"empty", empty, u"", true},
        {"unterminated", unterminated, u"keep", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Starting from "keep" tells an empty text that was read, which replaces it, from a read
        // that failed, which does not.
        std::u16string s = u"keep";
        c.packet.ReadWString(s);
        EXPECT_EQ(s, c.read);
        EXPECT_EQ(c.packet.IsGood(), c.good);
        EXPECT_EQ(c.packet.IsUnderflowed(), !c.good);
    }
}

TEST(Packet, WideCharsRespectsCallerCapacity)
{
    cStdPacket p(1);
    p.WriteWString(u"abcd").WriteWString(u"xy");
    char16_t small[4] = {u'q', u'q', u'q', u'q'};
    p.ReadWChars(small, 4); // "abcd" needs 5 units with its terminator
    EXPECT_EQ(small[0], u'q');
    EXPECT_TRUE(p.IsUnderflowed());
    EXPECT_EQ(p.GetReadPos(), cStdPacket::kHeaderSize);

    cStdPacket q(1);
    q.WriteWString(u"abcd");
    // Five units are just enough: four characters and the terminator.
    char16_t exact[5] = {};
    q.ReadWChars(exact, 5);
    EXPECT_EQ(std::u16string(exact), u"abcd");
    EXPECT_TRUE(q.IsGood());
}

TEST(Packet, ResetClearsIdAndMarks)
{
    cStdPacket p(9);
    p.WriteU32(5);
    std::uint64_t x;
    // Asks eight bytes of a four-byte body, which raises the underflow mark that Reset has to
    // clear.
    p.ReadU64(x);
    p.Reset();
    EXPECT_EQ(p.GetId(), 0);
    EXPECT_EQ(p.GetBodySize(), 0);
    EXPECT_TRUE(p.IsGood());
}

TEST(Packet, CopyKeepsCursors)
{
    cStdPacket p(3);
    p.WriteU16(1).WriteU16(2);
    std::uint16_t v;
    p.ReadU16(v);
    cStdPacket copy = p;
    copy.ReadU16(v);
    // The copy goes on at the second value; a rewound cursor would give 1 again.
    EXPECT_EQ(v, 2);
}

// A copy, made or assigned, is the whole packet: every buffer byte, both
// cursors and both marks.
TEST(Packet, CopyAndAssignmentCarryEveryByteCursorAndMark)
{
    cStdPacket p(9);
    // With a body of 8186 bytes this is 2046 values, or 8184 bytes, so one more U32 cannot fit.
    // The product wraps in 32 bits and gives varied bytes, which show up a partial copy.
    for (std::uint32_t i = 0; i < cStdPacket::kMaxBody / 4; ++i) {
        p.WriteU32(i * 2654435761u);
    }
    p.WriteU32(1); // past the end: the overflow mark
    std::uint16_t first = 0;
    p.ReadU16(first);
    cStdPacket made = p;
    cStdPacket assigned(77);
    assigned.WriteU8(5);
    assigned = p;
    for (const cStdPacket* copy : {&made, &assigned}) {
        EXPECT_EQ(std::memcmp(copy->GetBuffer(), p.GetBuffer(), cStdPacket::kBufferSize), 0);
        EXPECT_EQ(copy->GetReadPos(), p.GetReadPos());
        EXPECT_EQ(copy->GetWritePos(), p.GetWritePos());
        EXPECT_TRUE(copy->IsOverflowed());
        EXPECT_EQ(copy->IsUnderflowed(), p.IsUnderflowed());
    }
    const cStdPacket& same = assigned;
    // Self-assignment must keep the contents and the cursor, which stands two bytes into the body
    // after the one U16 read.
    assigned = same;
    EXPECT_EQ(assigned.GetId(), 9);
    EXPECT_EQ(assigned.GetReadPos(), cStdPacket::kHeaderSize + 2);
}

TEST(Packet, CompressedBodyInflates)
{
    cStdPacket p(40);
    for (int i = 0; i < 1000; ++i) {
        p.WriteU32(42);
    }
    ASSERT_TRUE(p.Compress());
    EXPECT_TRUE(p.IsCompressed());
    EXPECT_LT(p.GetBodySize(), 4000);
    ASSERT_TRUE(p.Decompress());
    EXPECT_FALSE(p.IsCompressed());
    EXPECT_EQ(p.GetBodySize(), 4000);
    // Decompress leaves the read cursor at the start of the body, so reading begins with the first
    // value.
    EXPECT_EQ(p.GetReadPos(), cStdPacket::kHeaderSize);
    std::uint32_t v = 0;
    p.ReadU32(v);
    EXPECT_EQ(v, 42u);
}

TEST(Packet, DamagedOrOversizedCompressedBodyIsRefusedUnchanged)
{
    // Bytes with the flag set that are not a zlib stream.
    cStdPacket bad(1);
    bad.WriteU32(0x12345678);
    // Sets the compressed flag by hand. The packet itself is not const, so writing through the
    // cast is well defined.
    const_cast<std::uint8_t*>(bad.GetBuffer())[4] = 1;
    EXPECT_FALSE(bad.Decompress());
    EXPECT_TRUE(bad.IsCompressed());
    EXPECT_EQ(bad.GetBodySize(), 4);

    // A valid stream that inflates to more than a body can hold.
    std::vector<std::uint8_t> big(9000, 7);
    std::uint8_t out[200];
    uLongf n = sizeof out;
    // 9000 equal bytes shrink to fit the 200-byte output, yet inflate past the 8186 bytes a body
    // can hold.
    ASSERT_EQ(compress(out, &n, big.data(), big.size()), Z_OK);
    cStdPacket huge(1);
    huge.WriteBytes(out, n);
    const_cast<std::uint8_t*>(huge.GetBuffer())[4] = 1;
    EXPECT_FALSE(huge.Decompress());
    EXPECT_EQ(huge.GetBodySize(), n);
}

TEST(Packet, RemainingNeverReachesPastTheBuffer)
{
    // Declared body sizes as a damaged or hostile header may carry them.
    struct Case {
        std::uint16_t declared;
        std::size_t readFirst;
        std::size_t remaining;
    };
    const Case cases[] = {
        {0, 0, 0}, {10, 4, 6}, {8186, 0, 8186}, {8187, 0, 8186}, {0xFFFF, 0, 8186}, {0xFFFF, 8186, 0},
    };
    for (const Case& c : cases) {
        cStdPacket p(3);
        auto* raw = const_cast<std::uint8_t*>(p.GetBuffer());
        // The declared size goes in low byte first. Declaring 10 and reading 4 leaves 6, while
        // 8187 and 0xFFFF are both capped at 8186.
        raw[0] = static_cast<std::uint8_t>(c.declared);
        raw[1] = static_cast<std::uint8_t>(c.declared >> 8);
        std::vector<std::uint8_t> sink(c.readFirst);
        p.ReadBytes(sink.data(), c.readFirst);
        EXPECT_EQ(p.Remaining(), c.remaining) << c.declared << " after " << c.readFirst;
        // A caller that trusts Remaining() can read that many bytes and no more.
        std::vector<std::uint8_t> rest(p.Remaining() + 1);
        p.ReadBytes(rest.data(), p.Remaining());
        EXPECT_FALSE(p.IsUnderflowed()) << c.declared;
        EXPECT_EQ(p.Remaining(), 0u);
    }
}
