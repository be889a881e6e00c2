/*
 * Runs FormatText into a cTextStream and checks both the returned flag and the text left there. A
 * percent sign before an ASCII letter takes the next value whatever the letter, since %n prints a
 * string and %s a float. The flag turns false for a null format or an eleventh placeholder, not
 * for missing values.
 */
#include "gamedata/FormatText.h"

#include <gtest/gtest.h>

using namespace Lumra;

TEST(FormatText, PlaceholdersTakeValuesInOrder)
{
    struct Case {
        const char16_t* format;
        const char16_t* expected;
    };
    const Case cases[] = {
        {u"%s of %s", u"Egg of 0"}, // missing values print 0
        {u"100%%", u"100%"},
        {u"50%!", u"50%!"},
        {u"ends with %", u"ends with %"},
        {u"%1 and %é", u"%1 and %é"}, // a digit or a non-ASCII letter is no placeholder
        {u"%n!", u"Egg!"},
    };
    for (const Case& c : cases) {
        cTextStream s;
        EXPECT_TRUE(FormatText(s, c.format, std::u16string(u"Egg")));
        EXPECT_EQ(s.str(), c.expected);
    }
}

TEST(FormatText, ValuesPrintInTheirOwnForm)
{
    cTextStream s;
    EXPECT_TRUE(FormatText(s, u"%d/%d/%d", -12, 7u, std::int16_t(-3)));
    EXPECT_EQ(s.str(), u"-12/7/-3");
    // The stream is reused without clearing, so a call with a non-empty format must replace the
    // earlier text, not append to it.
    EXPECT_TRUE(FormatText(s, u"%f %f %f %f", 1.5f, 0.1f, 2000000.0f, 4.99f));
    EXPECT_EQ(s.str(), u"1.5 0.1 2e+06 4.99");
    EXPECT_TRUE(FormatText(s, u"%s costs %s", 4.99f, std::u16string(u"500")));
    EXPECT_EQ(s.str(), u"4.99 costs 500");
}

TEST(FormatText, TenPlaceholdersAtMost)
{
    cTextStream s;
    EXPECT_TRUE(FormatText(s, u"%a%b%c%d%e%f%g%h%i%j", 1, 2, 3));
    EXPECT_EQ(s.str(), u"1230000000");
    EXPECT_FALSE(FormatText(s, u"%a%b%c%d%e%f%g%h%i%j-%k", 1, 2, 3));
    EXPECT_EQ(s.str(), u"1230000000-"); // the text up to the eleventh stays
}

TEST(FormatText, NullAndEmptyFormatsLeaveTheStream)
{
    cTextStream s;
    s.str(u"before");
    EXPECT_FALSE(FormatText(s, nullptr, 1));
    EXPECT_EQ(s.str(), u"before");
    // An empty format succeeds, yet it does not clear the stream as other formats do.
    EXPECT_TRUE(FormatText(s, u"", 1));
    EXPECT_EQ(s.str(), u"before");
}
