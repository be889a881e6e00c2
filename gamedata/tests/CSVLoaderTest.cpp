/*
 * Checks how UTF-16 text with TAB-separated cells becomes rows and columns, and how one string is
 * cut at a separator. Text enters the loader from a file through Load or directly through SetText,
 * and Parse has to run before the counts and cells reflect it. The tests then read cells back as
 * text, numbers or an empty check. Failure lines in the shared log tell a permitted read of a
 * short row from a read outside the table.
 */
#include "gamedata/CSVLoader.h"
#include "gamedata/SplitString.h"

#include "framework/Log.h"
#include "framework/Text.h"
#include "framework/testkit/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Lumra {
namespace {

// Writes each unit low byte first, so U+C6A9 becomes A9 C6 on any host. The mark is the same unit
// order applied to U+FEFF, which gives FF FE.
std::string Utf16Le(std::u16string_view text, bool bom)
{
    std::string bytes;
    if (bom) {
        bytes += "\xFF\xFE";
    }
    for (const char16_t c : text) {
        bytes += static_cast<char>(c & 0xFF);
        bytes += static_cast<char>(c >> 8);
    }
    return bytes;
}

// Drops the result of Parse, so callers judge a text by its row and column counts alone.
cCSVLoader Parsed(std::u16string_view text)
{
    cCSVLoader t;
    t.SetText(text);
    t.Parse();
    return t;
}

// Records the failure lines the loader logs.
class LogCapture {
public:
    LogCapture()
    {
        // The comparison adds 1 for a failure line and 0 for any other level. The sink holds this
        // object's address, so the destructor has to take it out before the object goes away.
        GetLog()->SetSink([this](int level, const std::u16string&) { failures += level == kLogFail; });
    }
    ~LogCapture() { GetLog()->SetSink(nullptr); }
    int failures = 0;
};

TEST(CSVLoaderTest, FilesWithAndWithoutByteOrderMarkReadAlike)
{
    TestKit::cTempDir dir;
    const std::u16string text = u"id\tname\r\n7\t\uC6A9\r\n";
    for (const bool bom : {false, true}) {
        SCOPED_TRACE(bom);
        cCSVLoader t;
        ASSERT_TRUE(t.Load(FromUtf8(dir.Write("e.pest", Utf16Le(text, bom)))));
        ASSERT_TRUE(t.Parse());
        EXPECT_EQ(t.GetRowCount(), 2u);
        EXPECT_EQ(t.GetColumnCount(), 2u);
        EXPECT_EQ(std::u16string(t.GetString(0, 0)), u"id");
        EXPECT_EQ(std::u16string(t.GetString(1, 1)), u"\uC6A9");
        EXPECT_EQ(t.GetNumber(1, 0), 7);
    }
}

TEST(CSVLoaderTest, MissingAndTinyFiles)
{
    TestKit::cTempDir dir;
    LogCapture log;
    cCSVLoader t;
    t.SetText(u"a\tb\n");
    t.Parse();
    // The table parsed above must not survive a failed load: the Parse below finds no rows, and
    // even cell (0, 0) is gone.
    EXPECT_FALSE(t.Load(FromUtf8(dir.File("none.pest"))));
    EXPECT_EQ(log.failures, 1);
    t.Parse();
    EXPECT_EQ(t.GetRowCount(), 0u);
    EXPECT_EQ(t.GetString(0, 0), nullptr);

    // One byte is less than a UTF-16 unit. The load still succeeds, but no row comes of it.
    ASSERT_TRUE(t.Load(FromUtf8(dir.Write("one.pest", "a"))));
    t.Parse();
    EXPECT_EQ(t.GetRowCount(), 0u);
    // A zero unit ends the text; an odd last byte pairs with a zero.
    ASSERT_TRUE(t.Load(FromUtf8(dir.Write("z.pest", Utf16Le(u"a\tb\nc\td", false) + "e"))));
    t.Parse();
    EXPECT_EQ(std::u16string(t.GetString(1, 1)), u"de");
    // The length 8 is given because the text holds a zero unit; without it the string would be
    // built only up to that zero. The row after the zero is then not read, which leaves one row.
    ASSERT_TRUE(t.Load(FromUtf8(dir.Write("n.pest", Utf16Le(std::u16string(u"a\tb\n\0c\td", 8), false)))));
    t.Parse();
    EXPECT_EQ(t.GetRowCount(), 1u);
}

TEST(CSVLoaderTest, RowsAndColumns)
{
    struct Case {
        const char16_t* text;
        std::uint32_t rows;
        std::uint32_t columns;
    } cases[] = {
        {u"a\tb\r\nc\td\r\n", 2, 2}, // the empty row after the last line break is dropped
        {u"a\tb\nc\td", 2, 2},       // a last line without a line break counts
        {u"a\tb\nc", 1, 2},          // a short last row is dropped
        {u"a\tb\n\nc\td\n", 3, 2},   // an empty middle row stays
        {u"abc\ndef", 2, 0},         // no TAB at all: no column to read
        {u"", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(ToUtf8(c.text));
        const cCSVLoader t = Parsed(c.text);
        EXPECT_EQ(t.GetRowCount(), c.rows);
        EXPECT_EQ(t.GetColumnCount(), c.columns);
    }
}

TEST(CSVLoaderTest, QuotedCells)
{
    // Inside quotes TAB and line break are plain text and a doubled quote stands for one, so the
    // first cell spans two lines. Quotes may also open in mid-cell: ab"cd" reads as abcd. Four
    // quotes in a row are an opening one, a doubled one and a closing one, which leaves a single
    // quote character.
    const cCSVLoader t = Parsed(u"\"a\tb\nc\"\"d\"\tx\r\nab\"cd\"\t\"\"\"\"\n\"e\"f\t\"open");
    ASSERT_EQ(t.GetRowCount(), 3u);
    EXPECT_EQ(std::u16string(t.GetString(0, 0)), u"a\tb\nc\"d");
    EXPECT_EQ(std::u16string(t.GetString(0, 1)), u"x");
    EXPECT_EQ(std::u16string(t.GetString(1, 0)), u"abcd");
    EXPECT_EQ(std::u16string(t.GetString(1, 1)), u"\"");
    EXPECT_EQ(std::u16string(t.GetString(2, 0)), u"ef");   // scanning goes on after a closing quote
    EXPECT_EQ(std::u16string(t.GetString(2, 1)), u"open"); // the text ended inside quotes
    // A quote that opens as the very last character still leaves the row counted.
    EXPECT_EQ(Parsed(u"a\tb\"").GetRowCount(), 1u);
    EXPECT_EQ(std::u16string(Parsed(u"a\t\"b\"").GetString(0, 1)), u"b");
}

TEST(CSVLoaderTest, ShortRowsReadAsEmptyCellsAndNothingBeyond)
{
    LogCapture log;
    // The middle row has one cell out of three and stays, unlike a short row at the end of the
    // text. Its other two cells read as empty text and 0, with no failure logged.
    const cCSVLoader t = Parsed(u"a\tb\tc\nd\ne\tf\tg\n");
    ASSERT_EQ(t.GetRowCount(), 3u);
    EXPECT_EQ(std::u16string(t.GetString(1, 0)), u"d");
    ASSERT_NE(t.GetString(1, 2), nullptr);
    EXPECT_EQ(std::u16string(t.GetString(1, 2)), u"");
    EXPECT_TRUE(t.IsEmpty(1, 1));
    EXPECT_EQ(t.GetNumber(1, 2), 0);
    EXPECT_EQ(log.failures, 0);

    EXPECT_EQ(t.GetString(0, 3), nullptr);
    EXPECT_EQ(t.GetString(3, 0), nullptr);
    EXPECT_FALSE(t.IsEmpty(3, 0));
    EXPECT_EQ(t.GetNumberU(0, 3), 0u);
    // Each of the four reads above is outside the table, by row 3 or column 3, and logs one
    // failure. IsEmpty answers false there, so false alone does not prove that a cell exists.
    EXPECT_EQ(log.failures, 4);
}

TEST(CSVLoaderTest, NumbersReadTheirLeadingDigits)
{
    // Leading blanks and a plus sign are accepted and reading stops at the first non-digit:
    // "12abc" gives 12, " abc" gives 0. 99999999999 is held at the largest signed value,
    // 2147483647.
    const cCSVLoader t = Parsed(u"-12\t7 days\t\t12abc\t abc\t 42\t+5\t99999999999\t-1\n");
    const std::int32_t expected[] = {-12, 7, 0, 12, 0, 42, 5, 2147483647, -1};
    for (std::uint32_t c = 0; c < 9; ++c) {
        EXPECT_EQ(t.GetNumber(0, c), expected[c]) << c;
    }
    EXPECT_EQ(t.GetNumberU(0, 1), 7u);
    EXPECT_EQ(t.GetNumberU(0, 7), 4294967295u);
    // The unsigned read reaches 4294967295 in two ways: column 7 is too large and is held at the
    // limit, while -1 in column 8 wraps around to it.
    EXPECT_EQ(t.GetNumberU(0, 8), 4294967295u);
    EXPECT_TRUE(t.IsEmpty(0, 2));
    EXPECT_FALSE(t.IsEmpty(0, 0));
}

TEST(SplitStringTest, CutsAtEverySeparator)
{
    struct Case {
        const char16_t* text;
        std::vector<std::u16string> pieces;
    } cases[] = {
        {u"a,b", {u"a", u"b"}}, {u"a,,b", {u"a", u"", u"b"}}, {u",a", {u"", u"a"}}, {u"a,b,", {u"a", u"b"}}, {u"", {}},
        {u"abc", {u"abc"}},
    };
    for (const Case& c : cases) {
        // Starts with an old piece to show that a successful split replaces the contents instead
        // of appending. A separator at the end adds no empty piece, though a leading or doubled
        // one does.
        std::vector<std::u16string> out = {u"old"};
        EXPECT_TRUE(SplitString(c.text, u',', out));
        EXPECT_EQ(out, c.pieces) << ToUtf8(c.text);
    }
    std::vector<std::u16string> out = {u"old"};
    // A null text is refused and the output keeps its old piece, unlike an empty text, which
    // succeeds and clears it.
    EXPECT_FALSE(SplitString(nullptr, u',', out));
    EXPECT_EQ(out.size(), 1u);
}

} // namespace
} // namespace Lumra
