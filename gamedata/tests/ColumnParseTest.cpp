/*
 * Checks how text columns, which may be null, turn into numbers, lists, UTF-16 text and fixed-size
 * fields.
 */
#include "gamedata/ColumnParse.h"

#include <gtest/gtest.h>

using namespace Lumra;

TEST(ColumnParse, Numbers)
{
    EXPECT_EQ(ColumnU32(nullptr), 0u);
    EXPECT_EQ(ColumnU32("4294967295"), 0xFFFFFFFFu);
    EXPECT_EQ(ColumnU32("-1"), 0xFFFFFFFFu); // wraps as a 32-bit strtoul does
    EXPECT_EQ(ColumnU32("99999999999"), 0xFFFFFFFFu);
    EXPECT_EQ(ColumnU32(" 12abc"), 12u);
    EXPECT_EQ(ColumnI32("-2147483649"), INT32_MIN);
    EXPECT_EQ(ColumnI32("abc"), 0);
    EXPECT_FLOAT_EQ(ColumnF32("0.25"), 0.25f);
}

TEST(ColumnParse, ListsAndTexts)
{
    EXPECT_EQ(ColumnU32List(""), std::vector<std::uint32_t>{});
    EXPECT_EQ(ColumnU32List(nullptr), std::vector<std::uint32_t>{});
    // An empty piece between commas or before the first one counts as 0 and keeps later positions
    // in place; a trailing comma adds nothing.
    EXPECT_EQ(ColumnU32List("1,,2"), (std::vector<std::uint32_t>{1, 0, 2}));
    EXPECT_EQ(ColumnU32List(",3"), (std::vector<std::uint32_t>{0, 3}));
    EXPECT_EQ(ColumnI32List("7,-8,"), (std::vector<std::int32_t>{7, -8}));
    EXPECT_EQ(ColumnText("abcdef", 4), u"abcd");
    EXPECT_EQ(ColumnText("a\xF0\x9F\x90\x89", 2), u"a"); // never half a surrogate pair
    char16_t field[4];
    // The size 4 includes the terminator, so three characters fit.
    ColumnToField(field, 4, "dragon");
    EXPECT_EQ(std::u16string(field), u"dra");
}
