#include "framework/Text.h"
#include "framework/Utf16.h"

#include <gtest/gtest.h>

using namespace Lumra;

TEST(Text, Utf8RoundTripIncludingSurrogatePairs)
{
    const std::u16string text = u"Wyrm 竜 \U0001F409 é";
    EXPECT_EQ(ToUtf8(text), "Wyrm \xE7\xAB\x9C \xF0\x9F\x90\x89 \xC3\xA9");
    EXPECT_EQ(FromUtf8(ToUtf8(text)), text);
    EXPECT_EQ(FromUtf8(""), u"");
}

TEST(Text, MalformedInputBecomesReplacementNotACut)
{
    struct Case {
        std::string in;
        std::u16string out;
    };
    const Case cases[] = {
        {"a\xFF"
         "b",
         u"a\uFFFDb"},
        {"a\xE7\xAB", u"a\uFFFD"},     // cut sequence at the end
        {"\xC0\xAF", u"\uFFFD"},       // overlong
        {"\xED\xA0\x80x", u"\uFFFDx"}, // encoded surrogate
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FromUtf8(c.in), c.out) << c.in;
    }
    EXPECT_EQ(ToUtf8(std::u16string(1, char16_t(0xD800)) + u"x"), "\xEF\xBF\xBDx");
}

// Every place that cuts a text (names shortened with "...", introductions,
// table columns, card names broken in two) cuts where this says.
TEST(Text, ACutNeverSplitsASurrogatePair)
{
    const std::u16string dragon = u"\U0001F409";
    const std::u16string lone(1, char16_t(0xD800));
    const struct {
        std::u16string text;
        std::size_t units;
        std::size_t cut;
    } cases[] = {
        {u"ab" + dragon + u"c", 0, 0},
        {u"ab" + dragon + u"c", 2, 2},
        {u"ab" + dragon + u"c", 3, 2}, // inside the pair: before it
        {u"ab" + dragon + u"c", 4, 4},
        {u"ab" + dragon + u"c", 9, 5},
        {dragon + dragon, 1, 0},
        {dragon + dragon, 3, 2},
        {u"a" + lone + u"b", 2, 2}, // a lone half is a character of its own
        {u"", 3, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WholeCharacterCut(c.text, c.units), c.cut) << ToUtf8(c.text) << " at " << c.units;
    }
}

TEST(Text, NumbersArePlain)
{
    EXPECT_EQ(ToU16(1234567), u"1234567");
    EXPECT_EQ(ToU16(-42), u"-42");
    EXPECT_EQ(ToU16(18446744073709551615ull), u"18446744073709551615");
    EXPECT_EQ(ToU16(1.5), u"1.5");
    EXPECT_EQ(ToU16Fixed(2.0 / 3.0, 2), u"0.67");
}

TEST(Text, CopyToFieldCutsAndTerminates)
{
    char16_t field[5];
    CopyToField(field, 5, u"dragon");
    EXPECT_EQ(std::u16string(field), u"drag");
    CopyToField(field, 5, u"ab");
    EXPECT_EQ(field[2], 0);
    EXPECT_EQ(field[4], 0);
    EXPECT_EQ(U16Length(field, 5), 2u);
}
