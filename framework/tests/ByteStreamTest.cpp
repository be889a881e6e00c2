/*
 * Checks the byte reader and writer against hand-written byte arrays: layout, round trip, text
 * termination, count limits and what happens when space runs out. One shared field list drives
 * both directions. Failure is sticky, so a chain of calls can be checked once at its end.
 */
#include "framework/ByteStream.h"

#include <gtest/gtest.h>

#include <array>

using namespace Lumra;

namespace {

enum class Kind : std::uint16_t { A = 1, B = 0xBEEF };

struct Sample {
    std::uint32_t id = 0;
    std::int16_t delta = 0;
    Kind kind = Kind::A;
    float ratio = 0;
    char16_t name[4] = {};
    bool flag = false;
};

// R is deduced as const Sample for the writer and as Sample for the reader, so one list serves
// both and their field order cannot drift apart.
template <class IO, class R> void SampleFields(IO& io, R& r)
{
    io.Field(r.id).Field(r.delta).Field(r.kind).Field(r.ratio).Text(r.name).Field(r.flag).Pad(1);
}

// In field order: id 4, delta 2, kind 2, ratio 4, name 4 units of 2 bytes, flag 1, padding 1,
// which makes 22 bytes.
constexpr std::size_t kSampleSize = 4 + 2 + 2 + 4 + 8 + 1 + 1;

} // namespace

TEST(ByteStream, OneFieldListWritesAndReadsLittleEndian)
{
    Sample in;
    in.id = 0x01020304;
    in.delta = -2;
    in.kind = Kind::B;
    in.ratio = 1.5f;
    in.name[0] = u'D';
    in.name[1] = u'\u30C9';
    in.flag = true;

    std::array<std::uint8_t, kSampleSize> bytes{};
    cByteWriter w(bytes);
    SampleFields(w, static_cast<const Sample&>(in));
    ASSERT_TRUE(w.Ok());
    EXPECT_EQ(w.Written(), kSampleSize);
    // Low byte first throughout: -2 is FE FF, 0xBEEF is EF BE, and 1.5f, whose bits are
    // 0x3FC00000, is 00 00 C0 3F. The two unused name units are written as zeros.
    const std::array<std::uint8_t, kSampleSize> expected = {0x04, 0x03, 0x02, 0x01, 0xFE, 0xFF, 0xEF, 0xBE,
                                                            0x00, 0x00, 0xC0, 0x3F, 'D',  0x00, 0xC9, 0x30,
                                                            0x00, 0x00, 0x00, 0x00, 0x01, 0x00};
    EXPECT_EQ(bytes, expected);

    Sample out;
    cByteReader r(bytes);
    SampleFields(r, out);
    ASSERT_TRUE(r.Ok());
    EXPECT_TRUE(r.AtEnd());
    EXPECT_EQ(out.id, in.id);
    EXPECT_EQ(out.delta, -2);
    EXPECT_EQ(out.kind, Kind::B);
    EXPECT_EQ(out.ratio, 1.5f);
    EXPECT_EQ(std::u16string(out.name), u"D\u30C9");
    EXPECT_TRUE(out.flag);
}

TEST(ByteStream, ReadPastTheEndFailsForGoodAndLeavesTargets)
{
    const std::uint8_t bytes[] = {1, 0, 0, 0, 7};
    cByteReader r(bytes, sizeof bytes);
    // The field `a` takes four of the five bytes, so `b` finds one where it needs four. That one
    // byte would still fit `c`. The non-zero starting values show that neither target was written,
    // not even with zero.
    std::uint32_t a = 0, b = 99;
    std::uint8_t c = 55;
    r.Field(a).Field(b).Field(c);
    EXPECT_EQ(a, 1u);
    EXPECT_EQ(b, 99u) << "a short read leaves its target alone";
    EXPECT_EQ(c, 55u) << "nothing reads after the first failure, even what would fit";
    EXPECT_TRUE(r.Failed());
    EXPECT_EQ(r.Remaining(), 0u);
}

TEST(ByteStream, TextFieldAlwaysComesBackTerminated)
{
    // Three units fill the array exactly, leaving no room for a terminator, so the last one, 'c',
    // gives way to it.
    const std::uint8_t bytes[] = {'a', 0, 'b', 0, 'c', 0};
    char16_t text[3];
    cByteReader r(bytes, sizeof bytes);
    r.Text(text);
    ASSERT_TRUE(r.Ok());
    EXPECT_EQ(std::u16string(text), u"ab");
}

TEST(ByteStream, CountIsCheckedAgainstCapAndWhatRemainsBeforeAllocating)
{
    const std::uint8_t bytes[12] = {};
    struct Case {
        std::uint64_t count;
        std::size_t recordSize;
        std::uint64_t cap;
        bool ok;
    };
    const Case cases[] = {
        {3, 4, 10, true},         // exactly fills the rest
        {4, 4, 10, false},        // one record more than remains
        {3, 4, 2, false},         // over the cap
        {0, 4, 0, true},          // empty run
        {~0ull, 4, ~0ull, false}, // would overflow a naive multiply
        {1000, 0, 1000, true},    // zero-size records only meet the cap
    };
    for (const Case& c : cases) {
        // Each case needs a reader of its own, because a refused count leaves the reader failed.
        cByteReader r(bytes, sizeof bytes);
        EXPECT_EQ(r.Count(c.count, c.recordSize, c.cap), c.ok) << c.count << " x " << c.recordSize;
        EXPECT_EQ(r.Ok(), c.ok);
    }
}

TEST(ByteStream, FixedWriterFailsWhenFullGrowingWriterAppends)
{
    std::array<std::uint8_t, 3> small{};
    cByteWriter w(small);
    // The first value takes two of the three bytes. The second needs two and finds one, so it
    // writes nothing, and the 9 is refused although it would fit.
    w.Field(std::uint16_t{0x1234}).Field(std::uint16_t{0x5678}).Field(std::uint8_t{9});
    EXPECT_TRUE(w.Failed());
    EXPECT_EQ(small[0], 0x34);
    EXPECT_EQ(small[2], 0) << "a write that does not fit writes nothing, and nothing after it";

    // The 0xAA already in the vector must survive: the growing writer starts after existing
    // content.
    std::vector<std::uint8_t> grow{0xAA};
    cByteWriter g(grow);
    g.Field(std::uint32_t{0x0A0B0C0D}).Pad(2).Bytes("xy", 2);
    ASSERT_TRUE(g.Ok());
    EXPECT_EQ(grow, (std::vector<std::uint8_t>{0xAA, 0x0D, 0x0C, 0x0B, 0x0A, 0, 0, 'x', 'y'}));
}
