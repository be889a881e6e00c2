/*
 * Pins down SafeFormat, which fills printf-like text with values written according to their C++
 * type. One form writes into a buffer of given capacity and the other into a string that grows. On
 * failure both return false and leave the target as it was, so most tests put a known text there
 * first.
 */
#include "server/db/SafeFormat.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

namespace Lumra {
namespace {

// The buffer starts zeroed because an empty result is not written; it then reads back as empty
// text.
template <typename... Args> std::u16string Fmt(const char16_t* format, const Args&... args)
{
    char16_t buf[512] = {};
    EXPECT_TRUE(SafeFormat(buf, 512, format, args...));
    return buf;
}

TEST(SafeFormatTest, MissingValuesAreWrittenAsZero)
{
    EXPECT_EQ(Fmt(u"insert into user_info values(%u,'%s','%s',%d);", 7u, u"name", u"pw"),
              u"insert into user_info values(7,'name','pw',0);");
}

TEST(SafeFormatTest, EachValueIsWrittenByItsType)
{
    const std::uint64_t big = std::numeric_limits<std::uint64_t>::max();
    for (const char16_t* f : {u"%I64u", u"%a", u"%s", u"%d"}) {
        // The letter does not cut or reinterpret the value: the largest 64-bit number comes out
        // whole even under %d.
        EXPECT_EQ(Fmt(f, big), u"18446744073709551615") << static_cast<int>(f[1]);
    }
    EXPECT_EQ(Fmt(u"id=%I64u;", std::uint64_t(5)), u"id=5;");
    // A signed 8-bit value under %c is written as a character, while the unsigned one below stays
    // a number.
    EXPECT_EQ(Fmt(u"%d %u %c", std::int8_t(-1), std::int8_t(-1), std::int8_t(65)), u"-1 -1 A");
    EXPECT_EQ(Fmt(u"%c", std::uint8_t(65)), u"65");
    // The smallest int is spelled as a subtraction because 2147483648 does not fit an int literal.
    EXPECT_EQ(Fmt(u"%d,%u,%d,%u", std::int16_t(-300), std::uint16_t(65535), -2147483647 - 1, 4294967295u),
              u"-300,65535,-2147483648,4294967295");
    EXPECT_EQ(Fmt(u"%s", std::u16string(u"\uC6A9")), u"\uC6A9");
    // Letters mean nothing: a number under %s and a text under %d.
    EXPECT_EQ(Fmt(u"%s-%d", 12, u"x"), u"12-x");
}

TEST(SafeFormatTest, PercentSignsThatAreNoConversion)
{
    // The first %% gives one percent sign, %s gives the word and the last %% gives the closing
    // sign.
    EXPECT_EQ(Fmt(u"and item.name like '%%%s%%'", u"sword"), u"and item.name like '%sword%'");
    EXPECT_EQ(Fmt(u"x%d", 3), u"x3");
    // A width is not supported: %5d stays as text and uses up no value, so 3 goes to the next %d.
    EXPECT_EQ(Fmt(u"%5d|%d", 3), u"%5d|3");
    EXPECT_EQ(Fmt(u"50% off, 100%", 3), u"50% off, 100%");
    EXPECT_EQ(Fmt(u"%'%s'", u"a"), u"%'a'");
}

TEST(SafeFormatTest, TwentyConversionsAtMost)
{
    const std::u16string twenty = u"%d%d%d%d%d%d%d%d%d%d%d%d%d%d%d%d%d%d%d%d";
    EXPECT_EQ(Fmt(twenty.c_str(), 1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0), u"12345678901234567890");
    char16_t buf[64] = u"untouched";
    // The 21st conversion fails the whole call before anything is written.
    EXPECT_FALSE(
        SafeFormat(buf, 64, (twenty + u"%d").c_str(), 1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0));
    EXPECT_EQ(std::u16string(buf), u"untouched");
}

TEST(SafeFormatTest, CapacityBoundsFormatAndResult)
{
    char16_t buf[16] = {};
    // A capacity of 8 holds seven characters and the terminating zero; the eight digits below no
    // longer fit.
    EXPECT_TRUE(SafeFormat(buf, 8, u"%d", 1234567));
    EXPECT_EQ(std::u16string(buf), u"1234567");

    char16_t keep[16] = u"keep";
    EXPECT_FALSE(SafeFormat(keep, 8, u"%d", 12345678));
    EXPECT_EQ(std::u16string(keep), u"keep");
    // The format alone must fit, even where its result would be shorter.
    EXPECT_FALSE(SafeFormat(keep, 8, u"%s%s%s%s", u"", u"", u"", u""));
    EXPECT_FALSE(SafeFormat(keep, 0, u"a"));
    EXPECT_EQ(std::u16string(keep), u"keep");
}

TEST(SafeFormatTest, EmptyResultsAndBadArgumentsLeaveTheBuffer)
{
    char16_t buf[8] = u"keep";
    EXPECT_TRUE(SafeFormat(buf, 8, u""));
    // An empty result counts as success yet leaves the old text, so a caller who reuses a buffer
    // must clear it first.
    EXPECT_TRUE(SafeFormat(buf, 8, u"%s", u""));
    EXPECT_EQ(std::u16string(buf), u"keep");
    EXPECT_FALSE(SafeFormat(static_cast<char16_t*>(nullptr), 8, u"x"));
    EXPECT_FALSE(SafeFormat(buf, 8, nullptr));
    const char16_t* none = nullptr;
    EXPECT_FALSE(SafeFormat(buf, 8, u"%s", none));
    EXPECT_EQ(std::u16string(buf), u"keep");
}

TEST(SafeFormatTest, GrowingFormHasNoCapacity)
{
    std::u16string out = u"old";
    const std::u16string longText(10000, u'x');
    ASSERT_TRUE(SafeFormat(out, u"[%s:%u]", longText, 5u));
    // 10000 characters plus two brackets, the colon and the digit 5; the old text is replaced, not
    // extended.
    EXPECT_EQ(out.size(), 10004u);
    EXPECT_FALSE(SafeFormat(out, u"%s", static_cast<const char16_t*>(nullptr)));
    EXPECT_EQ(out.size(), 10004u);
}

} // namespace
} // namespace Lumra
