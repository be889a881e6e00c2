/*
 * Exercises text layout, drawing, glyph caching and face sharing through cFreetype2 boxes and the
 * one cFreetype2Manager behind them. Layout tests derive box widths from measured text instead of
 * fixed pixel counts, so they state where a line breaks and not how wide a glyph is. Drawing tests
 * read the coverage buffer and compare it with the reported bounds, with another box, or with
 * glyphs rendered by plain FreeType calls. The manager is shared by the tests, so face counts and
 * file mappings are compared with a value taken beforehand.
 */
#include "graphics/Freetype2.h"
#include "graphics/Freetype2Manager.h"
#include "graphics/Image.h"
#include "graphics/PngFile.h"

#include "framework/Text.h"
#include "framework/testkit/FileSystemFaults.h"
#include "framework/testkit/TempDir.h"

#include "LogCapture.h"

#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

using namespace Lumra;
using Lumra::TestKit::cTempDir;

namespace {

const std::string kFontDir = std::string(WYRM_GAME_DIR) + "/ResourceFiles/Fonts/";
// Built from kFontDir, which has to stay above: strings in one source file are initialised in the
// order they are written.
const std::string kLatin = kFontDir + "DejaVuSans.ttf";
const std::string kLatinBold = kFontDir + "DejaVuSans-Bold.ttf";
const std::string kJapanese = kFontDir + "NotoSansCJKjp-Regular.otf";

// The width and height are those of the coverage buffer, and the width is also the edge where
// lines wrap. A failed load is reported but does not stop the test, and the box is returned all
// the same.
std::unique_ptr<cFreetype2> MakeFont(const std::string& path, int32_t size, int32_t width, int32_t height)
{
    auto font = std::make_unique<cFreetype2>();
    EXPECT_TRUE(font->Load(path, size, width, height)) << path;
    return font;
}

// Width of one line with no wrapping, as layout measures it.
int32_t LineWidth(const std::string& path, int32_t size, std::u16string_view line)
{
    // 4096 pixels is far wider than the short lines measured here, so the edge plays no part in
    // the result.
    auto font = MakeFont(path, size, 4096, 64);
    return font->MeasureText(line, nullptr, 0, 0, nullptr);
}

std::vector<std::u16string> Lines(const std::u16string& text)
{
    // Starts with one empty line, so a text with n line feeds gives n + 1 lines: "aa\nbb\ncc"
    // gives three, and an empty text gives one.
    std::vector<std::u16string> lines(1);
    for (char16_t c : text) {
        if (c == u'\n')
            lines.emplace_back();
        else
            lines.back() += c;
    }
    return lines;
}

// One row of the layout table. The box width comes from measuring boxFits in the same font, so a
// row says which characters fit and needs no pixel widths.
struct LayoutCase {
    const char* name;
    const std::string* font;
    std::u16string text;
    std::u16string boxFits; // the box is this wide (measured) plus extra pixels
    int32_t extra;
    bool wrap;
    // The text after layout, with wraps shown as line feeds. The break count, the width and the
    // line count are derived from it too.
    std::u16string expected;
};

} // namespace

TEST(FontLayout, CasesTable)
{
    // With room for "Wyrm hol", the second word crosses the edge and the break goes back to the
    // space, which the line feed replaces. "Wyrmhollow" has no space to go back to, so with room
    // for "Wyrmh" it breaks right before the glyph that does not fit.
    const std::vector<LayoutCase> cases = {
        {"one line", &kLatin, u"Wyrm hollow", u"Wyrm hollow", 10, true, u"Wyrm hollow"},
        {"a line feed", &kLatin, u"Wyrm\nhollow", u"Wyrm hollow", 10, true, u"Wyrm\nhollow"},
        {"second word past the edge wraps at the space", &kLatin, u"Wyrm hollow", u"Wyrm hol", 0, true,
         u"Wyrm\nhollow"},
        {"three words, two breaks", &kLatin, u"aa bb cc", u"aa b", 0, true, u"aa\nbb\ncc"},
        {"ASCII word without spaces breaks at the glyph", &kLatin, u"Wyrmhollow", u"Wyrmh", 0, true, u"Wyrmh\nollow"},
        {"Japanese line wraps between glyphs", &kJapanese, u"日本語のテキスト", u"日本語", 2, true,
         u"日本語\nのテキ\nスト"},
        {"non-ASCII word breaks at the glyph despite a space", &kJapanese, u"ab 日本語", u"ab 日", 2, true,
         u"ab 日\n本語"},
        {"one over-wide glyph stays on its line", &kLatin, u"W", u"", 3, true, u"W"},
        {"a glyph wider than the box never breaks", &kLatin, u"WW", u"", 3, true, u"WW"},
        {"a space passing the edge becomes the line feed", &kLatin, u"Wyrmhollow ab", u"Wyrmhollow", 1, true,
         u"Wyrmhollow\nab"},
        {"a line feed at the edge adds no empty line", &kLatin, u"Wyrm\nab", u"Wyrm", 0, true, u"Wyrm\nab"},
        {"word wrap off keeps long lines", &kLatin, u"Wyrm hollow\nx", u"Wyrm", 0, false, u"Wyrm hollow\nx"},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.name);
        // An empty boxFits counts as zero, which leaves a box of just the extra pixels: 3 for the
        // rows with over-wide glyphs.
        const int32_t box = (c.boxFits.empty() ? 0 : LineWidth(*c.font, 16, c.boxFits)) + c.extra;
        auto font = MakeFont(*c.font, 16, box, 64);
        font->SetWordWrap(c.wrap);
        std::u16string laidOut;
        // A count layout cannot give, so an output that was never written does not pass for "no
        // breaks".
        int32_t breaks = -1;
        const int32_t width = font->MeasureText(c.text, &breaks, 0, 0, &laidOut);
        // Compared as UTF-8 so that a failure prints readable text.
        EXPECT_EQ(ToUtf8(laidOut), ToUtf8(c.expected));
        const std::vector<std::u16string> lines = Lines(c.expected);
        // Counts the line feeds of the text together with the wraps: "aa\nbb\ncc" has three lines
        // and so two breaks.
        EXPECT_EQ(breaks, static_cast<int32_t>(lines.size()) - 1);
        // The expected width is that of the widest line measured alone. A space that turned into a
        // line feed must therefore add nothing to the width.
        int32_t widest = 0;
        for (const std::u16string& line : lines)
            widest = std::max(widest, LineWidth(*c.font, 16, line));
        EXPECT_EQ(width, widest);

        // Drawing lays out the same way: one line per laid-out line.
        font->Clear();
        ASSERT_TRUE(font->DrawText(0, 0, c.text, false));
        EXPECT_EQ(font->GetLineCount(), static_cast<int32_t>(lines.size()));
        // The text is drawn from y = 0, so the bottom edge equals the summed height of the lines.
        EXPECT_EQ(font->GetDrawnBottom(), font->GetLineHeight() * static_cast<int32_t>(lines.size()));
    }
}

// No line begins with a closing mark nor ends with an opening one: the glyph
// before moves down with it, and the widest line is measured as laid out.
TEST(FontLayout, JapaneseLinesKeepTheirMarksWithTheirWords)
{
    struct Case {
        std::u16string text, boxFits, expected;
    };
    // In the first row three glyphs fit, so the plain break would put the comma at the start of
    // line two. The glyph before it moves down as well, which leaves two glyphs on the first line,
    // and the second then fills up to three.
    const Case cases[] = {
        {u"日本語、テキスト", u"日本語", u"日本\n語、テ\nキスト"},
        {u"「はい」。と言う", u"日本語", u"「は\nい」。\nと言う"},
        {u"ドラゴーッ", u"日本語", u"ドラ\nゴーッ"},
        {u"ある「竜」", u"日本語", u"ある\n「竜」"},
        {u"竜が（赤）！です", u"日本語の", u"竜が\n（赤）！\nです"},
        {u"、、、、", u"日本語", u"、、、\n、"}, // no place keeps the rule: broken at the edge
    };
    for (const Case& c : cases) {
        // Two spare pixels over the measured text, less than another glyph needs, so the box holds
        // exactly the characters named.
        auto font = MakeFont(kJapanese, 16, LineWidth(kJapanese, 16, c.boxFits) + 2, 64);
        font->SetWordWrap(true);
        std::u16string laidOut;
        const int32_t width = font->MeasureText(c.text, nullptr, 0, 0, &laidOut);
        EXPECT_EQ(ToUtf8(laidOut), ToUtf8(c.expected));
        // Measured from the expected lines, so a width still taken from before a glyph moved down
        // would not match.
        int32_t widest = 0;
        for (const std::u16string& line : Lines(c.expected))
            widest = std::max(widest, LineWidth(kJapanese, 16, line));
        EXPECT_EQ(width, widest) << ToUtf8(c.text);
    }
}

TEST(FontLayout, StartingPositionCountsTowardsTheEdge)
{
    // The text fits with 2 pixels to spare. Starting at x = 20 therefore overshoots by 18 and
    // forces the wrap, and a margin of 20 makes up for it exactly.
    const int32_t box = LineWidth(kLatin, 16, u"Wyrm hollow") + 2;
    auto font = MakeFont(kLatin, 16, box, 64);
    font->SetWordWrap(true);
    int32_t breaks = -1;
    std::u16string out;
    font->MeasureText(u"Wyrm hollow", &breaks, 0, 0, &out);
    EXPECT_EQ(breaks, 0);
    font->MeasureText(u"Wyrm hollow", &breaks, 20, 0, &out);
    EXPECT_EQ(breaks, 1);
    EXPECT_EQ(ToUtf8(out), "Wyrm\nhollow");
    // The wrap margin widens the edge.
    font->SetWrapMargin(20, 0);
    font->MeasureText(u"Wyrm hollow", &breaks, 20, 0, &out);
    EXPECT_EQ(breaks, 0);
}

TEST(FontLayout, NarrowTextsTakeBytesAsCharacters)
{
    auto font = MakeFont(kLatin, 16, 400, 64);
    int32_t breaks = -1;
    std::string out;
    // The result is the width of the wider line, here the second, and not the sum of both.
    EXPECT_EQ(font->MeasureTextA("Wyrm\nhollow", &breaks, 0, 0, &out), LineWidth(kLatin, 16, u"hollow"));
    EXPECT_EQ(breaks, 1);
    // A byte of 0x80 or above names no character: it is drawn as glyph 0,
    // and it makes its word break at the glyph.
    const int32_t box = LineWidth(kLatin, 16, u"ab cd") + 1;
    auto narrow = MakeFont(kLatin, 16, box, 64);
    narrow->SetWordWrap(true);
    // The escape ends before the x, which is no hex digit, so this is the single byte 0x80
    // followed by "xyz".
    narrow->MeasureTextA("ab cd\x80xyz", &breaks, 0, 0, &out);
    EXPECT_EQ(out.find("ab cd"), 0u);
    // A plain ASCII word would have gone back to the space and given "ab" on its own line. The
    // 0x80 in the word rules that out, so "ab cd" stays together and the break comes later.
    EXPECT_EQ(out.find("ab\n"), std::string::npos);
    EXPECT_EQ(breaks, 1);

    // Narrow drawing leaves the line count as it was.
    narrow->Clear();
    // Three lines, so that the one-line narrow draw below would show if it replaced the count.
    ASSERT_TRUE(narrow->DrawText(0, 0, u"a\nb\nc", true));
    EXPECT_EQ(narrow->GetLineCount(), 3);
    ASSERT_TRUE(narrow->DrawTextA(0, 0, "a", true));
    EXPECT_EQ(narrow->GetLineCount(), 3);
}

TEST(FontLayout, SurrogatePairIsOneCharacter)
{
    // The face has no dragon emoji: the pair is one missing glyph, not two.
    auto font = MakeFont(kLatin, 16, 400, 64);
    // U+FFFF is a noncharacter that no font maps, so its width is that of the missing glyph.
    const int32_t one = font->MeasureText(u"\uFFFF", nullptr, 0, 0, nullptr);
    EXPECT_GT(one, 0);
    EXPECT_EQ(font->MeasureText(u"\U0001F409", nullptr, 0, 0, nullptr), one);
    // A wrap never splits the pair.
    auto narrow = MakeFont(kLatin, 16, one + 2, 64);
    narrow->SetWordWrap(true);
    std::u16string out;
    narrow->MeasureText(u"\U0001F409\U0001F409", nullptr, 0, 0, &out);
    EXPECT_EQ(out, u"\U0001F409\n\U0001F409");
}

TEST(FontDraw, MeasuringEqualsTheDrawnWidth)
{
    for (const std::u16string text :
         {u"Wyrmhollow", u"Dragons of the hollow\nhatch at dawn", u"ドラゴンの卵が孵った"}) {
        // The first character picks the font: below 0x80 the Latin one, otherwise the Japanese
        // one.
        const std::string& path = text[0] < 0x80 ? kLatin : kJapanese;
        auto font = MakeFont(path, 16, 512, 128);
        // The same start x goes to measuring and to drawing, because it counts towards the edge.
        // It is not part of the returned width, which is compared with right minus left.
        const int32_t measured = font->MeasureText(text, nullptr, 5, 0, nullptr);
        // The buffer is wide enough that nothing wraps, so the width has to be the same with the
        // layout step and without it.
        for (bool noLayout : {false, true}) {
            font->Clear();
            ASSERT_TRUE(font->DrawText(5, 3, text, noLayout));
            EXPECT_EQ(font->GetDrawnLeft(), 5);
            EXPECT_EQ(font->GetDrawnRight() - font->GetDrawnLeft(), measured) << ToUtf8(text);
            EXPECT_EQ(font->GetDrawnTop(), 3);
        }
    }
}

TEST(FontDraw, CoverageOnlyInsideTheDrawnBounds)
{
    struct Sample {
        const std::string* font;
        std::u16string text;
    };
    // The last sample has many descenders and a second line, which tests the bottom edge harder
    // than the others do.
    for (const Sample& s : {Sample{&kLatin, u"Wyrmhollow"}, Sample{&kJapanese, u"竜の谷へようこそ"},
                            Sample{&kLatin, u"Just quickly, gypsy jugs\nfly by Wyrmhollow"}}) {
        auto font = MakeFont(*s.font, 20, 400, 120);
        font->Clear();
        ASSERT_TRUE(font->DrawText(12, 9, s.text, false));
        const uint8_t* buffer = font->GetBuffer();
        int inked = 0;
        for (int32_t y = 0; y < 120; ++y) {
            for (int32_t x = 0; x < 400; ++x) {
                if (buffer[y * 400 + x] == 0)
                    continue;
                ++inked;
                // The bounds are half open: left and top belong to the drawn area, right and
                // bottom are one past it.
                ASSERT_GE(x, font->GetDrawnLeft()) << ToUtf8(s.text);
                ASSERT_LT(x, font->GetDrawnRight()) << ToUtf8(s.text);
                ASSERT_GE(y, font->GetDrawnTop()) << ToUtf8(s.text);
                ASSERT_LT(y, font->GetDrawnBottom()) << ToUtf8(s.text);
            }
        }
        // Without this a blank buffer would pass, since the checks above look at inked pixels
        // only.
        EXPECT_GT(inked, 100);
    }
}

namespace {
// The inked pixels of a buffer, cropped to their own box.
std::vector<uint8_t> Ink(const cFreetype2& font, int32_t width, int32_t height, int32_t& inkWidth)
{
    const uint8_t* buffer = font.GetBuffer();
    // The box starts inside out, so the first inked pixel sets its four sides. If nothing is
    // inked, the row loop below does not run: the result is empty and inkWidth is minus the width.
    int32_t left = width, right = -1, top = height, bottom = -1;
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
            if (buffer[y * width + x] != 0) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    std::vector<uint8_t> ink;
    inkWidth = right - left + 1;
    // The rows are joined without gaps, so the bytes alone do not tell the shape. The width is
    // handed out separately for callers that compare it too.
    for (int32_t y = top; y <= bottom; ++y)
        ink.insert(ink.end(), buffer + y * width + left, buffer + y * width + right + 1);
    return ink;
}

// Sets the manager's fallback font for the length of a scope. The setting is global, and the
// destructor clears it even when a failed ASSERT leaves the test early. It does not bring back an
// earlier fallback, so two of these should not be nested.
struct FallbackFont {
    explicit FallbackFont(const std::string& path) { cFreetype2Manager::GetInstance()->SetFallbackFont(path); }
    ~FallbackFont() { cFreetype2Manager::GetInstance()->SetFallbackFont({}); }
};
} // namespace

TEST(FontFallback, CharactersTheFaceLacksComeFromTheFallback)
{
    int32_t japaneseWidth = 0;
    auto japanese = MakeFont(kJapanese, 18, 300, 60);
    japanese->Clear();
    ASSERT_TRUE(japanese->DrawText(4, 4, u"竜の谷", false));
    // Taken from the real Japanese face, as the picture the Latin box has to match once the
    // fallback supplies the glyphs.
    const std::vector<uint8_t> expected = Ink(*japanese, 300, 60, japaneseWidth);
    const int32_t latinWidth = LineWidth(kLatin, 18, u"Wyrm");

    // Without a fallback the Latin face draws its missing-glyph boxes.
    auto boxes = MakeFont(kLatin, 18, 300, 60);
    boxes->Clear();
    ASSERT_TRUE(boxes->DrawText(4, 4, u"竜の谷", false));
    int32_t boxesWidth = 0;
    EXPECT_NE(Ink(*boxes, 300, 60, boxesWidth), expected);

    // Set after the missing-glyph boxes are drawn, since those need a manager without a fallback.
    // The boxes declared after it are destroyed before it, while the fallback is still set.
    const FallbackFont fallback(kJapanese);
    auto mixed = MakeFont(kLatin, 18, 300, 60);
    EXPECT_EQ(mixed->MeasureText(u"Wyrm", nullptr, 0, 0, nullptr), latinWidth); // its own glyphs stay its own
    EXPECT_EQ(mixed->GetFallbackFace(), nullptr) << "the fallback face is opened when a character needs it";
    EXPECT_EQ(mixed->MeasureText(u"竜の谷", nullptr, 0, 0, nullptr),
              japanese->MeasureText(u"竜の谷", nullptr, 0, 0, nullptr));
    ASSERT_NE(mixed->GetFallbackFace(), nullptr);
    mixed->Clear();
    ASSERT_TRUE(mixed->DrawText(4, 4, u"竜の谷", false));
    int32_t mixedWidth = 0;
    EXPECT_EQ(Ink(*mixed, 300, 60, mixedWidth), expected);
    EXPECT_EQ(mixedWidth, japaneseWidth);

    // A box of the fallback face itself takes no second face; both are given back.
    auto same = MakeFont(kJapanese, 18, 300, 60);
    EXPECT_EQ(same->GetFallbackFace(), nullptr);
    const FT_FaceRec_* face = mixed->GetFallbackFace();
    // Other boxes with the Japanese font are still alive here, so the count is compared with its
    // earlier value and not with zero.
    const int32_t refs = cFreetype2Manager::GetInstance()->GetRefCount(face);
    mixed->Release();
    EXPECT_EQ(cFreetype2Manager::GetInstance()->GetRefCount(face), refs - 1);
}

TEST(FontFallback, ACharacterNoFaceHasIsDrawnAsTheReplacementMark)
{
    // A name typed with emoji: each picture character reads as the mark, the
    // joiners and variation selectors of a sequence draw nothing, in both faces.
    const FallbackFont fallback(kJapanese);
    for (const std::string* path : {&kLatin, &kJapanese}) {
        auto marks = MakeFont(*path, 18, 300, 60);
        marks->Clear();
        // The reference picture: the name followed by exactly two replacement marks.
        ASSERT_TRUE(marks->DrawText(4, 4, u"Nell \uFFFD\uFFFD", false));
        int32_t marksWidth = 0;
        const std::vector<uint8_t> expected = Ink(*marks, 300, 60, marksWidth);

        auto emoji = MakeFont(*path, 18, 300, 60);
        // Three picture characters with a joiner and a variation selector between and after them.
        // It is only measured, further down.
        const std::u16string name = u"Nell \U0001F409\U0001F469\u200D\U0001F692\uFE0F";
        emoji->Clear();
        // Three picture characters have to draw three marks, so this picture must differ from the
        // one with two. That shows the comparison can tell the number of marks.
        ASSERT_TRUE(emoji->DrawText(4, 4, u"Nell \U0001F409\U0001F469\U0001F692", false));
        int32_t emojiWidth = 0;
        const std::vector<uint8_t> drawn = Ink(*emoji, 300, 60, emojiWidth);
        EXPECT_NE(drawn, expected) << "three marks, not two";
        emoji->Clear();
        // Two picture characters, then a selector and a joiner. If either of these drew something
        // or moved the pen for a later mark, the ink would not match two marks.
        ASSERT_TRUE(emoji->DrawText(4, 4, u"Nell \U0001F409\U0001F692\uFE0F\u200D", false));
        EXPECT_EQ(Ink(*emoji, 300, 60, emojiWidth), expected) << *path;
        // Here the joiner stands between the characters, so an advance of its own would make the
        // text wider than two marks.
        EXPECT_EQ(emoji->MeasureText(u"\U0001F409\u200D\U0001F692\uFE0F", nullptr, 0, 0, nullptr),
                  marks->MeasureText(u"\uFFFD\uFFFD", nullptr, 0, 0, nullptr));
        EXPECT_GT(emoji->MeasureText(name, nullptr, 0, 0, nullptr),
                  marks->MeasureText(u"Nell ", nullptr, 0, 0, nullptr));
    }
}

TEST(FontDraw, BoundsGrowOverSeveralDrawsAndClearEmptiesThem)
{
    auto font = MakeFont(kLatin, 16, 400, 100);
    font->Clear();
    // Cleared bounds are inside out, left at the largest value and right at the smallest. The
    // first draw can then replace them by a plain minimum and maximum.
    EXPECT_EQ(font->GetDrawnLeft(), INT32_MAX);
    EXPECT_EQ(font->GetDrawnRight(), INT32_MIN);
    const int32_t lineHeight = font->GetLineHeight();
    const int32_t longWidth = font->MeasureText(u"Wyrmhollow dragons", nullptr, 0, 0, nullptr);
    ASSERT_TRUE(font->DrawText(10, 0, u"Wyrmhollow dragons", false));
    ASSERT_TRUE(font->DrawText(20, 40, u"ab", false));
    EXPECT_EQ(font->GetDrawnLeft(), 10);
    EXPECT_EQ(font->GetDrawnRight(), 10 + longWidth); // a shorter second text does not shrink it
    EXPECT_EQ(font->GetDrawnTop(), 0);
    // The second text starts at y = 40 and has one line, so it sets the bottom, while the first
    // text still sets the top.
    EXPECT_EQ(font->GetDrawnBottom(), 40 + lineHeight);

    font->Clear();
    const uint8_t* buffer = font->GetBuffer();
    EXPECT_TRUE(std::all_of(buffer, buffer + 400 * 100, [](uint8_t b) { return b == 0; }));
    EXPECT_TRUE(font->DrawText(0, 0, u"", false)); // nothing drawn
    // An empty text succeeds but leaves the bounds in their cleared state.
    EXPECT_EQ(font->GetDrawnLeft(), INT32_MAX);
}

TEST(FontDraw, GlyphsPastTheBufferAreClipped)
{
    // A 30 by 20 buffer is smaller than the text on both axes. The first draw starts left of it
    // and above it, the second runs past its right and bottom edges.
    auto font = MakeFont(kLatin, 24, 30, 20);
    font->Clear();
    EXPECT_TRUE(font->DrawText(-10, -8, u"Wyrmhollow\nWyrmhollow", true));
    EXPECT_TRUE(font->DrawText(25, 15, u"WWWW", true));
    const uint8_t* buffer = font->GetBuffer();
    // Clipping must drop single pixels and not whole glyphs or draws, so some ink has to remain.
    EXPECT_TRUE(std::any_of(buffer, buffer + 30 * 20, [](uint8_t b) { return b != 0; }));
}

TEST(FontDraw, LineSpacingAndBaseline)
{
    auto font = MakeFont(kLatin, 16, 200, 100);
    const int32_t height = font->GetLineHeight();
    EXPECT_GT(height, 16);
    font->SetLineSpacing(4);
    EXPECT_EQ(font->GetLineHeight(), height + 4);
    // A large negative spacing would turn the height negative; it stops at zero instead.
    font->SetLineSpacing(-1000);
    EXPECT_EQ(font->GetLineHeight(), 0);
    font->SetLineSpacing(0);

    // The baseline sits trunc(24 % of the line height) above the line box's
    // bottom: 'x' has no descender, so its ink ends there.
    font->Clear();
    ASSERT_TRUE(font->DrawText(0, 0, u"x", true));
    const uint8_t* buffer = font->GetBuffer();
    // Rows are scanned from the top, so the last one stored is the lowest row with ink.
    int32_t lastRow = -1;
    for (int32_t y = 0; y < 100; ++y)
        for (int32_t x = 0; x < 200; ++x)
            if (buffer[y * 200 + x] != 0)
                lastRow = y;
    // For a line height of 24, 24 % is 5.76 and is cut to 5. The baseline then has 19 rows above
    // it, and the last of them is row 18.
    EXPECT_EQ(lastRow, height - static_cast<int32_t>(height * 0.24f) - 1);
}

// The glyph cache must not change a single coverage byte: the same texts
// drawn the way FreeType draws them fresh (transform at the whole pen, load,
// render, OR into the buffer), on a face of its own.
std::vector<uint8_t> FreshlyRendered(const std::string& path, int32_t size, int32_t widthFactor,
                                     std::u16string_view text, int32_t width, int32_t height, int32_t lineHeight)
{
    std::vector<uint8_t> out(std::size_t(width) * std::size_t(height), 0);
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    if (FT_Init_FreeType(&library) != 0)
        return {};
    // Sizes are in 1/64 point at 96 dpi, so size 16 is 16 × 96 / 72 = 21.3 pixels an em. The width
    // factor replaces the 64 on one axis: size 13 with factor 70 is 910 / 64 = 14.2 points wide
    // and 13 high.
    if (FT_New_Face(library, path.c_str(), 0, &face) != 0 ||
        FT_Set_Char_Size(face, FT_F26Dot6(size) * widthFactor, FT_F26Dot6(size) * 64, 96, 96) != 0) {
        // This gives back the face as well if it was opened and only the size failed.
        FT_Done_FreeType(library);
        return {};
    }
    // In 1/64 pixel, as the pen is: a line height of 24 gives 5 pixels, which is 320. The cut to
    // whole pixels comes first, as in the baseline rule tested above.
    const FT_Pos baseline = FT_Pos(int32_t(float(lineHeight) * 0.24f)) * 64;
    FT_Pos penX = 0;
    int32_t lineY = 0;
    for (char16_t c : text) {
        if (c == u'\n') {
            lineY += lineHeight;
            penX = 0;
            continue;
        }
        // The pen is given to FreeType as an offset applied before rendering. Its fraction of a
        // pixel therefore shapes the coverage, which rounding the finished bitmap into place would
        // lose.
        FT_Vector pen{penX, baseline};
        FT_Set_Transform(face, nullptr, &pen);
        // A glyph that fails to load is left out and does not move the pen.
        if (FT_Load_Glyph(face, FT_Get_Char_Index(face, c), FT_LOAD_RENDER) != 0)
            continue;
        const FT_Bitmap& bitmap = face->glyph->bitmap;
        for (uint32_t r = 0; r < bitmap.rows; ++r)
            for (uint32_t col = 0; col < bitmap.width; ++col) {
                const int32_t tx = face->glyph->bitmap_left + int32_t(col);
                // bitmap_top counts upwards from the line's bottom and includes the baseline
                // offset. With a line height of 24 and a baseline of 5, a glyph 10 rows tall
                // standing on the baseline has a top of 15: it fills rows 9 to 18.
                const int32_t ty = lineY + lineHeight + int32_t(r) - face->glyph->bitmap_top;
                // Pixels outside the buffer are dropped one by one, so a glyph cut by the edge
                // keeps its visible part. Where glyphs overlap, the values are ORed.
                if (tx >= 0 && ty >= 0 && tx < width && ty < height)
                    out[std::size_t(ty) * std::size_t(width) + std::size_t(tx)] |=
                        bitmap.buffer[r * std::size_t(bitmap.pitch) + col];
            }
        // The offset set above does not change the advance, so adding it up does not count the pen
        // position twice.
        penX += face->glyph->advance.x;
    }
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    return out;
}

TEST(FontGlyphCache, DrawsTheBytesFreeTypeRendersFresh)
{
    // The width factor is in 64ths of the normal width, so 64 leaves the glyphs as they are and 70
    // widens them.
    struct Case {
        const std::string* font;
        int32_t size;
        int32_t widthFactor;
        std::u16string text;
    };
    const Case cases[] = {
        {&kLatin, 16, 64, u"The dragons of Wyrmhollow\nwake at dawn, fly, eat."},
        {&kLatin, 13, 70, u"Wider letters: AVAWAy fifl\nat an odd width"},
        {&kJapanese, 16, 64, u"ワームホロウの竜たちは\n夜明けに目を覚まし、霧の谷"},
        {&kJapanese, 22, 64, u"鱗をきれいに保てば、\n強く忠実に育つでしょう。"},
    };
    constexpr int32_t kWidth = 480, kHeight = 96;
    for (const Case& c : cases) {
        auto font = MakeFont(*c.font, c.size, kWidth, kHeight);
        font->SetCharScale(c.widthFactor, 64);
        // Read after the scale is set, so that the reference gets the height the box will draw
        // with.
        const int32_t lineHeight = font->GetLineHeight();
        const std::vector<uint8_t> fresh =
            FreshlyRendered(*c.font, c.size, c.widthFactor, c.text, kWidth, kHeight, lineHeight);
        // An empty reference means FreeType failed here, which would say nothing about the cache.
        ASSERT_FALSE(fresh.empty()) << *c.font;
        // First from the font file, then from the cache, then after another
        // size has been on the shared face.
        for (int pass = 0; pass < 3; ++pass) {
            if (pass == 2) {
                // It uses the same path and so the same face, but at another size. The box under
                // test must put its own size back before it draws, and must not pick up glyphs
                // cached for the other size.
                auto other = MakeFont(*c.font, c.size + 5, kWidth, kHeight);
                other->Clear();
                other->DrawText(0, 0, c.text, true);
            }
            font->Clear();
            // Drawn without layout, because the reference breaks lines only at line feeds.
            ASSERT_TRUE(font->DrawText(0, 0, c.text, true));
            const std::vector<uint8_t> drawn(font->GetBuffer(), font->GetBuffer() + kWidth * kHeight);
            EXPECT_EQ(drawn, fresh) << *c.font << " size " << c.size << " pass " << pass;
        }
        // Shows that glyphs really were cached for this face, so the comparison covers the cache
        // and not just repeated rendering.
        EXPECT_GT(cFreetype2Manager::GetInstance()->GetCachedGlyphCount(font->GetFace()), 0u);
    }
}

TEST(FontFaces, TwoBoxesOfOneFontShareOneFace)
{
    cFreetype2Manager* manager = cFreetype2Manager::GetInstance();
    // Compared as a difference, so faces held elsewhere do not disturb the test.
    const std::size_t facesBefore = manager->GetFaceCount();
    auto small = MakeFont(kLatin, 12, 100, 40);
    auto large = std::make_unique<cFreetype2>();
    ASSERT_TRUE(large->Load(kLatin, 20, 100, 40));
    ASSERT_EQ(small->GetFace(), large->GetFace());
    EXPECT_EQ(manager->GetFaceCount(), facesBefore + 1);
    EXPECT_EQ(manager->GetRefCount(small->GetFace()), 2);

    // Each draws at its own size: the line height call puts it on the face.
    const int32_t smallHeight = small->GetLineHeight();
    const int32_t largeHeight = large->GetLineHeight();
    EXPECT_LT(smallHeight, largeHeight);
    // Asked again after the larger box has used the shared face: a size left over from that box
    // would show here.
    EXPECT_EQ(small->GetLineHeight(), smallHeight);
    EXPECT_LT(small->MeasureText(u"Wyrmhollow", nullptr, 0, 0, nullptr),
              large->MeasureText(u"Wyrmhollow", nullptr, 0, 0, nullptr));

    const FT_FaceRec_* face = small->GetFace();
    // Destroying a box gives up its reference, and the face stays open for the other box.
    small.reset();
    EXPECT_EQ(manager->GetRefCount(face), 1);
    EXPECT_TRUE(large->Release());
    EXPECT_TRUE(large->Release()); // a second release gives nothing back twice
    EXPECT_EQ(manager->GetRefCount(face), 0);
    EXPECT_EQ(manager->GetFaceCount(), facesBefore);
    // The destructor runs after two explicit releases and must not give the face back again.
    large.reset();
    EXPECT_EQ(manager->GetFaceCount(), facesBefore);
}

TEST(FontFaces, PathsWithOneKeyAreTwoFaces)
{
    // These two names share a key; each must still get its own font.
    ASSERT_EQ(FontPathKey("jtpattmj"), FontPathKey("e6nd56td"));
    // Declared before the fonts, so the directory outlives the boxes that read from it.
    cTempDir dir;
    const std::string regular = dir.File("jtpattmj");
    const std::string bold = dir.File("e6nd56td");
    // The key is taken from the whole path, so it is checked again with the directory in front;
    // otherwise the test could run without a collision.
    ASSERT_EQ(FontPathKey(regular), FontPathKey(bold));
    // Two different fonts behind the colliding names. Bold text is wider, so the widths below show
    // whether each box really reads its own file.
    std::filesystem::copy_file(kLatin, regular);
    std::filesystem::copy_file(kLatinBold, bold);

    auto a = MakeFont(regular, 16, 10, 10);
    auto b = MakeFont(bold, 16, 10, 10);
    EXPECT_NE(a->GetFace(), b->GetFace());
    EXPECT_LT(a->MeasureText(u"Wyrmhollow", nullptr, 0, 0, nullptr),
              b->MeasureText(u"Wyrmhollow", nullptr, 0, 0, nullptr));
    auto again = MakeFont(bold, 16, 10, 10);
    // A shared key must not stop sharing either: the second load of the bold path finds the face
    // that is already open.
    EXPECT_EQ(again->GetFace(), b->GetFace());
}

TEST(FontFaces, LoadingAgainGivesTheOldFaceBack)
{
    cFreetype2Manager* manager = cFreetype2Manager::GetInstance();
    auto font = MakeFont(kLatinBold, 16, 10, 10);
    const FT_FaceRec_* bold = font->GetFace();
    ASSERT_TRUE(font->Load(kLatin, 16, 10, 10));
    // This box was the only user of the bold face, so loading another font over it has to bring
    // the count to zero.
    EXPECT_EQ(manager->GetRefCount(bold), 0);
}

namespace {

// The lines of /proc/self/maps that map the file: a face reads its font in
// place, so a 16 MB Japanese face costs no heap.
int FontTestMappingsOf(const std::string& path)
{
    // The kernel lists resolved paths, so links and ".." in the path have to be resolved before
    // comparing.
    const std::string real = std::filesystem::canonical(path).string();
    std::ifstream maps("/proc/self/maps");
    int count = 0;
    for (std::string line; std::getline(maps, line);) {
        // A line of the list ends with the file path, so the end of the line is compared. The
        // length check comes first because the subtraction is unsigned and would wrap round on a
        // shorter line.
        count += line.size() >= real.size() && line.compare(line.size() - real.size(), real.size(), real) == 0 ? 1 : 0;
    }
    return count;
}

} // namespace

TEST(FontFaces, AFaceReadsItsFileMappedAndGivesItBackWithTheLastBox)
{
    const int before = FontTestMappingsOf(kJapanese);
    auto first = MakeFont(kJapanese, 16, 40, 40);
    auto second = MakeFont(kJapanese, 20, 40, 40);
    EXPECT_EQ(FontTestMappingsOf(kJapanese), before + 1); // one face, one mapping
    EXPECT_GT(first->MeasureText(u"日本語", nullptr, 0, 0, nullptr), 0);
    first.reset();
    // One box is gone, but the other still uses the face, so the mapping must stay.
    EXPECT_EQ(FontTestMappingsOf(kJapanese), before + 1);
    second.reset();
    EXPECT_EQ(FontTestMappingsOf(kJapanese), before);
    // Opened again after it was given back: read from the file as before.
    auto again = MakeFont(kJapanese, 16, 40, 40);
    EXPECT_GT(again->MeasureText(u"日本語", nullptr, 0, 0, nullptr), 0);
}

// Some file systems (network and FUSE mounts) refuse to map a file: a font
// there is read into memory, and draws as the mapped one does.
TEST(FontFaces, AFontThatCannotBeMappedIsReadAndDrawn)
{
    cTempDir dir;
    const std::string copy = dir.File("DejaVuSans.ttf");
    std::filesystem::copy_file(kLatin, copy);
    // Loaded and drawn from the original path before mapping is refused, to give the bytes the
    // unmapped copy has to match.
    auto mapped = MakeFont(kLatin, 16, 64, 32);
    ASSERT_TRUE(mapped->DrawText(0, 0, u"AW", false));

    // Refuses mapping below the temporary directory for the rest of the test, which is why the
    // font was copied there.
    const TestKit::cMappingRefused unmapped(dir.Path().string());
    cLogCapture log;
    cFreetype2 font;
    ASSERT_TRUE(font.Load(copy, 16, 64, 32)) << ::testing::PrintToString(log.lines);
    // Shows that the load really went the other way; if the copy were mapped, the equal pictures
    // below would prove nothing.
    EXPECT_EQ(FontTestMappingsOf(copy), 0);
    ASSERT_TRUE(font.DrawText(0, 0, u"AW", false));
    EXPECT_GT(font.GetDrawnRight(), font.GetDrawnLeft());
    EXPECT_TRUE(std::equal(font.GetBuffer(), font.GetBuffer() + 64 * 32, mapped->GetBuffer()));
    font.Release();
}

TEST(FontFaces, FailuresKeepWhatWasThere)
{
    cFreetype2 font;
    // A box without a font answers zero and does not fail.
    EXPECT_EQ(font.GetLineHeight(), 0);
    font.Clear(); // no buffer: nothing, not even the bounds
    // Zero is the starting value. The inside-out bounds that Clear sets on a loaded box would read
    // INT32_MAX here.
    EXPECT_EQ(font.GetDrawnLeft(), 0);
    EXPECT_EQ(font.GetDrawnRight(), 0);
    EXPECT_FALSE(font.Load(kFontDir + "Missing.ttf", 16, 10, 10));
    cTempDir dir;
    const std::string notAFont = dir.File("not_a_font.ttf");
    std::FILE* file = std::fopen(notAFont.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fputs("not a font", file);
    std::fclose(file);
    // Taken after the missing file was tried, so the check below concerns the unreadable font
    // alone: a failed load must not leave a face in the manager.
    const std::size_t faces = cFreetype2Manager::GetInstance()->GetFaceCount();
    EXPECT_FALSE(font.Load(notAFont, 16, 10, 10));
    EXPECT_EQ(cFreetype2Manager::GetInstance()->GetFaceCount(), faces);
    EXPECT_EQ(font.GetFace(), nullptr);
    // Without a face, a text with characters fails and measures as zero, while an empty text still
    // succeeds because there is nothing to draw.
    EXPECT_FALSE(font.DrawText(0, 0, u"x", false));
    EXPECT_EQ(font.MeasureText(u"x", nullptr, 0, 0, nullptr), 0);
    EXPECT_TRUE(font.DrawText(0, 0, u"", false));

    ASSERT_TRUE(font.Load(kLatin, 16, 10, 10));
    // A zero or negative side is refused and the old buffer stays, so the width is still 10 until
    // a valid resize.
    EXPECT_FALSE(font.ResizeBuffer(0, 5));
    EXPECT_FALSE(font.ResizeBuffer(5, -1));
    EXPECT_EQ(font.GetBufferWidth(), 10);
    EXPECT_TRUE(font.ResizeBuffer(20, 5));
    EXPECT_EQ(font.GetBufferWidth(), 20);
}

// A font that opens but draws no letter a player could read (its A empty, or
// every glyph dozens of ems tall as a damaged header makes them) is refused
// when loaded and named in the log, rather than drawing blank labels or
// rendering giant bitmaps for every draw.
TEST(FontFaces, AFontThatDrawsNoGlyphIsRefusedAndNamed)
{
    std::ifstream in(std::string(WYRM_SOURCE_DIR) + "/fuzz/corpus/font/truetype_three_glyphs.ttf", std::ios::binary);
    const std::string seed((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // 12 bytes is the length of the font file's header, where the number of tables is read; the
    // table records follow it.
    ASSERT_GT(seed.size(), 12u);
    // Where a table of the font starts.
    const auto table = [&seed](const char* tag) {
        const auto byte = [&seed](std::size_t at) {
            return static_cast<std::uint32_t>(static_cast<unsigned char>(seed[at]));
        };
        // Numbers in the file have the high byte first: the bytes 00 0A mean ten tables.
        const std::size_t tables = byte(4) << 8 | byte(5);
        for (std::size_t i = 0; i < tables; ++i) {
            // Records are 16 bytes long and start after the header, so the third is at 12 + 32 =
            // 44. A record holds the tag, a checksum, the table's offset at byte 8 and its length.
            const std::size_t record = 12 + 16 * i;
            if (seed.compare(record, 4, tag) == 0) {
                return static_cast<std::size_t>(byte(record + 8) << 24 | byte(record + 9) << 16 |
                                                byte(record + 10) << 8 | byte(record + 11));
            }
        }
        return std::string::npos;
    };
    // Overwrites bytes in place with the high byte first. The value 16 in two bytes is written as
    // 00 10, so the file keeps its length and its table offsets.
    const auto put = [](std::string& bytes, std::size_t at, std::uint32_t value, int width) {
        for (int i = 0; i < width; ++i) {
            bytes[at + static_cast<std::size_t>(i)] = static_cast<char>(value >> (8 * (width - 1 - i)));
        }
    };
    // A table that is not found gives npos, and adding to that would make put write at a wrong
    // place, so the test stops here.
    ASSERT_NE(table("head"), std::string::npos);
    ASSERT_NE(table("loca"), std::string::npos);
    struct Case {
        const char* name;
        std::string bytes;
        bool loads;
    };
    std::string giant = seed;
    // Byte 18 of this table holds the units per em, which scales the outlines. Making it far
    // smaller enlarges the glyphs by the same ratio.
    put(giant, table("head") + 18, 16, 2); // 16 units an em where the glyphs are drawn on a thousand
    std::string emptyA = seed;
    // Entry i of this table is where glyph i starts and entry i + 1 where it ends. With four-byte
    // entries, offset 12 is entry 3, the end of the third glyph. Moving that end back to the start
    // leaves the glyph without an outline.
    put(emptyA, table("loca") + 12, 0x24, 4); // the A's outline (the third glyph) of no length
    const Case cases[] = {
        {"whole", seed, true},
        {"giant", giant, false},
        {"empty_a", emptyA, false},
    };
    cTempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.File(std::string(c.name) + ".ttf");
        // The temporary stream is closed at the end of this statement, so the bytes are in the
        // file before the font is loaded.
        std::ofstream(path, std::ios::binary) << c.bytes;
        cLogCapture log;
        cFreetype2 font;
        const std::size_t faces = cFreetype2Manager::GetInstance()->GetFaceCount();
        EXPECT_EQ(font.Load(path, 16, 64, 32), c.loads);
        if (c.loads) {
            EXPECT_TRUE(font.DrawText(0, 0, u"AW", false));
            EXPECT_GT(font.GetDrawnRight(), font.GetDrawnLeft());
        } else {
            // The broken fonts open as faces and fail only at the glyph check, so the face has to
            // be given back at that point.
            EXPECT_EQ(cFreetype2Manager::GetInstance()->GetFaceCount(), faces);
            EXPECT_TRUE(log.Contains(path + " does not load: the font draws no glyph at that size"))
                << ::testing::PrintToString(log.lines);
        }
        font.Release();
    }
}

TEST(FontPicture, WyrmhollowAndAJapaneseLine)
{
    // Written for looking at: dark ink on white, the drawn bounds framed.
    struct Picture {
        const char* file;
        const std::string* font;
        std::u16string text;
    };
    for (const Picture& p : {Picture{"text_wyrmhollow.png", &kLatin, u"Wyrmhollow"},
                             Picture{"text_japanese.png", &kJapanese, u"竜の谷へようこそ、ご主人様。"},
                             Picture{"text_wrapped.png", &kLatin,
                                     u"The dragons of Wyrmhollow wake at dawn and sleep when the bells ring."}}) {
        auto font = MakeFont(*p.font, 24, 420, 160);
        font->SetWordWrap(true);
        font->Clear();
        ASSERT_TRUE(font->DrawText(8, 4, p.text, false));
        // A copy, so that the line added below does not end up in the box's own coverage.
        std::vector<uint8_t> picture(font->GetBuffer(), font->GetBuffer() + 420 * 160);
        // The bottom bound is one past the drawn area, so this row lies just under the text.
        // Columns are kept within 0 to 419 and the row at most 159, because bounds may reach past
        // the buffer.
        for (int32_t x = std::max(font->GetDrawnLeft(), 0); x < std::min(font->GetDrawnRight(), 420); ++x)
            picture[std::min(font->GetDrawnBottom(), 159) * 420 + x] = 80;
        // Coverage as opaque grey: ink dark on white, as it reads on a page.
        ArgbImage image;
        image.width = 420;
        image.height = 160;
        for (uint8_t c : picture) {
            // Coverage 0 becomes white and 255 black. The line's 80 becomes 175, or 0xAF, which
            // gives the pixel 0xFFAFAFAF.
            const uint32_t v = 255u - c;
            image.pixels.push_back(0xFF000000u | v << 16 | v << 8 | v);
        }
        // The names have no directory, so the pictures land in the folder the tests are run from.
        EXPECT_TRUE(WritePngFile(p.file, image));
    }
}
