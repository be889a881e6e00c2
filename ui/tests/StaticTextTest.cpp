/*
 * Tests a text box that rasterises glyphs into its own ARGB pixel buffer and then draws that
 * buffer over its face. The first test checks the per-pixel blending on its own; the others load a
 * font, draw short strings and inspect the buffer's alpha and colour. Later ones cover what
 * resizing, erasing and creating again do to the text, and which draw calls reach a recording
 * renderer. A box needs Create and then LoadFont before text can be drawn, and a change of size or
 * a new Create means drawing it again.
 */
#include "ui/StaticText.h"
#include "ui/tests/GameFonts.h"
#include "ui/UIManager.h"
#include "ui/testkit/RecordingRenderer.h"
#include "UiRootFixture.h"

#include "framework/SingleTone.h"
#include "graphics/Freetype2.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace Lumra {
namespace {

// Replacing takes the colour's RGB and an alpha of coverage times colour alpha: 128 * 128 / 255 is
// about 64, or 0x40. Drawing over leaves a pixel alone where coverage is 0, and otherwise adds the
// alphas up to a ceiling of 255.
TEST(ComposeCoverageTest, ReplaceOverAndAlpha)
{
    struct Case {
        const char* what;
        std::uint8_t coverage;
        // The pixel and the colour are 0xAARRGGBB values, and coverage is the glyph's share of the
        // pixel from 0 to 255.
        std::uint32_t before;
        std::uint32_t colour;
        bool replace;
        std::uint32_t after;
    };
    const Case cases[] = {
        {"replace writes covered pixels", 255, 0xFF123456u, 0xFFFF0000u, true, 0xFFFF0000u},
        {"replace clears uncovered pixels", 0, 0xFF123456u, 0xFFFF0000u, true, 0x00FF0000u},
        {"alpha 0x80 halves the coverage", 255, 0, 0x80FFFFFFu, true, 0x80FFFFFFu},
        {"alpha 0x80 of half coverage", 128, 0, 0x80FFFFFFu, true, 0x40FFFFFFu},
        {"over keeps uncovered pixels", 0, 0xFF123456u, 0xFFFF0000u, false, 0xFF123456u},
        {"over a transparent pixel takes the colour", 100, 0x00ABCDEFu, 0xFF00FF00u, false, 0x6400FF00u},
        // alpha 0x40 + 0x80 = 0xC0; red 0 -> 255 by 128/255: 128; blue 255 -> 0: 127.
        {"over an opaque pixel blends towards the colour", 128, 0x400000FFu, 0xFFFF0000u, false, 0xC080007Fu},
        {"over saturates alpha", 255, 0xF0FFFFFFu, 0xFF000000u, false, 0xFF000000u},
    };
    for (const Case& c : cases) {
        std::uint32_t pixel = c.before;
        // Coverage and pixel are passed as arrays; a count of 1 tests a single pixel.
        ComposeCoverage(&c.coverage, &pixel, 1, c.colour, c.replace);
        EXPECT_EQ(pixel, c.after) << c.what << std::hex << " got 0x" << pixel;
    }
}

class StaticTextTest : public TestKit::UiRootFixture {
protected:
    void Make(cStaticText& box, std::uint32_t w = 80, std::uint32_t h = 24)
    {
        ASSERT_TRUE(box.Create(&renderer, w, h));
        ASSERT_TRUE(box.LoadFont(TestKit::kLatinFontPath, 16));
    }
    static std::size_t Covered(const cStaticText& box)
    {
        const auto& p = box.GetPixels();
        // Counts by alpha alone, because a pixel the text did not touch can still hold the text's
        // RGB.
        return std::size_t(std::count_if(p.begin(), p.end(), [](std::uint32_t v) { return (v >> 24) != 0; }));
    }
    static std::uint32_t At(const cStaticText& box, std::uint32_t x, std::uint32_t y)
    {
        // Rows lie one after another. The checked access throws past the end of the buffer, but an
        // x beyond the width would read from the next row unnoticed.
        return box.GetPixels().at(std::size_t(y) * box.GetTextWidth() + x);
    }
};

TEST_F(StaticTextTest, DrawingBeforeAFontIsLoadedFails)
{
    cStaticText box;
    ASSERT_TRUE(box.Create(&renderer, 40, 20));
    EXPECT_FALSE(box.DrawTextW(0, 0, u"Hi", 0xFFFFFFFFu, true, true));
    // A failed draw must not mark the box as holding text.
    EXPECT_TRUE(box.IsEmpty());
}

TEST_F(StaticTextTest, TextLandsInsideTheBoxInItsColour)
{
    cStaticText box;
    Make(box);
    EXPECT_TRUE(box.IsEmpty());
    ASSERT_TRUE(box.DrawTextW(2, 2, u"Wyrm", 0xFF20C040u, true, true));
    EXPECT_FALSE(box.IsEmpty());
    ASSERT_EQ(box.GetPixels().size(), 80u * 24u);
    EXPECT_GT(Covered(box), 40u);
    for (std::uint32_t v : box.GetPixels()) {
        // This holds for uncovered pixels too: a replacing draw writes the colour's RGB everywhere
        // and lets the alpha alone carry the glyph shape.
        EXPECT_EQ(v & 0x00FFFFFFu, 0x20C040u);
    }
    EXPECT_NE(box.GetTextTexture(), nullptr);
}

TEST_F(StaticTextTest, ReplaceErasesTheFirstTextAndOverBlendsIt)
{
    cStaticText box;
    Make(box);
    ASSERT_TRUE(box.DrawTextW(0, 0, u"W", 0xFFFFFFFFu, true, true));
    // A copy, since the next draw changes the box's buffer.
    const auto first = box.GetPixels();
    ASSERT_TRUE(box.DrawTextW(50, 0, u"W", 0xFFFFFFFFu, false, true));
    // Over: the first glyph is still there, the second added beside it.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < first.size(); ++i) {
        if ((first[i] >> 24) != 0) {
            // Alpha can only grow when drawing over, so no pixel of the first glyph may lose any.
            EXPECT_GE(box.GetPixels()[i] >> 24, first[i] >> 24);
            ++kept;
        }
    }
    EXPECT_GT(kept, 0u);
    EXPECT_GT(Covered(box), kept);
    // Replace: only the new text remains.
    ASSERT_TRUE(box.DrawTextW(50, 0, u"W", 0xFFFFFFFFu, true, true));
    for (std::uint32_t y = 0; y < 24; ++y) {
        // Columns 0 to 39 held the first glyph and lie left of the new one at x 50, so anything
        // still there was not erased.
        for (std::uint32_t x = 0; x < 40; ++x) {
            EXPECT_EQ(At(box, x, y) >> 24, 0u) << x << "," << y;
        }
    }
}

TEST_F(StaticTextTest, HalfAlphaColourHalvesEveryGlyphPixel)
{
    cStaticText solid, half;
    Make(solid);
    Make(half);
    ASSERT_TRUE(solid.DrawTextW(0, 0, u"Ab", 0xFFFFFFFFu, true, true));
    ASSERT_TRUE(half.DrawTextW(0, 0, u"Ab", 0x80FFFFFFu, true, true));
    const std::vector<std::uint32_t> solidPixels = solid.GetPixels();
    const std::vector<std::uint32_t> halfPixels = half.GetPixels();
    ASSERT_EQ(solidPixels.size(), halfPixels.size());
    for (std::size_t i = 0; i < solidPixels.size(); ++i) {
        const std::uint32_t c = solidPixels[i] >> 24;
        // The 0.5 rounds to the nearest whole number: full coverage of 255 gives 128.5, cut to
        // 128, and 100 gives 50.7, cut to 50.
        EXPECT_EQ(halfPixels[i] >> 24, std::uint32_t(double(c) * (128.0 / 255.0) + 0.5)) << i;
    }
}

TEST_F(StaticTextTest, OutlineAndShadowSurroundTheTextAndOnlyTheFirstPassReplaces)
{
    cStaticText plain, outline, shadow;
    Make(plain);
    Make(outline);
    Make(shadow);
    outline.SetTextStyle(kTextOutline);
    outline.SetOutlineColor(0xFF000000u);
    shadow.SetTextStyle(kTextShadow);
    shadow.SetOutlineColor(0xFF0000FFu);
    ASSERT_TRUE(plain.DrawTextW(4, 4, u"l", 0xFFFFFFFFu, true, true));
    // Something to erase first: the outline's first pass replaces the buffer.
    ASSERT_TRUE(outline.DrawTextW(60, 4, u"W", 0xFFFFFFFFu, true, true));
    // Several passes make up the outlined glyph. The first has to clear the W at x 60, while the
    // later ones must draw over, or they would wipe the passes before them.
    ASSERT_TRUE(outline.DrawTextW(4, 4, u"l", 0xFFFFFFFFu, true, true));
    ASSERT_TRUE(shadow.DrawTextW(4, 4, u"l", 0xFFFFFFFFu, true, true));
    for (std::uint32_t y = 0; y < 24; ++y) {
        for (std::uint32_t x = 40; x < 80; ++x) {
            EXPECT_EQ(At(outline, x, y) >> 24, 0u);
        }
    }
    // The stem of the "l": one column left of it is outline-coloured in the
    // outline style and untouched in the shadow style; one right and one
    // down of the stem are shadow-coloured.
    std::uint32_t stem = 0, row = 0;
    // Finds the first fully covered pixel, row by row. Starting at x 1 keeps stem - 1 inside the
    // row and lets 0 mean "not found", which also ends the outer loop.
    for (std::uint32_t y = 0; y < 24 && stem == 0; ++y) {
        for (std::uint32_t x = 1; x < 40; ++x) {
            if (At(plain, x, y) >> 24 == 0xFF) {
                stem = x;
                row = y;
                break;
            }
        }
    }
    ASSERT_NE(stem, 0u);
    EXPECT_EQ(At(plain, stem - 1, row) >> 24 == 0xFF, false);
    // Opaque and dark: the outline, at most touched by the glyph's soft edge.
    EXPECT_EQ(At(outline, stem - 1, row) >> 24, 0xFFu);
    // The outline is black, so the blue byte shows how much white glyph edge was blended in; below
    // 0x40 means under a quarter.
    EXPECT_LT(At(outline, stem - 1, row) & 0xFFu, 0x40u);
    EXPECT_EQ(At(outline, stem, row), 0xFFFFFFFFu);
    // The shadow falls to the right and down, so to the left of the stem the alpha equals the
    // plain text's.
    EXPECT_EQ(At(shadow, stem - 1, row) >> 24, At(plain, stem - 1, row) >> 24);
    EXPECT_GT(Covered(outline), Covered(plain));
    EXPECT_GT(Covered(shadow), Covered(plain));
    std::uint32_t right = stem;
    // Walks to the last covered pixel of the stem in this row, soft edge included. The shadow copy
    // of that pixel lies one right and one down, outside the glyph, and so shows the pure shadow
    // colour.
    while (right + 1 < 40 && At(plain, right + 1, row) >> 24 != 0) {
        ++right;
    }
    EXPECT_EQ(At(shadow, right + 1, row + 1) & 0x00FFFFFFu, 0x0000FFu);
}

TEST_F(StaticTextTest, NewSizeLosesTheTextUntilDrawnAgain)
{
    cStaticText box;
    Make(box);
    ASSERT_TRUE(box.DrawTextW(0, 0, u"Wyrm", 0xFFFFFFFFu, true, true));
    cTexture* before = box.GetTextTexture();
    ASSERT_NE(before, nullptr);
    ASSERT_TRUE(box.SetSize(100, 30));
    EXPECT_TRUE(box.IsEmpty());
    EXPECT_EQ(box.GetPixels().size(), 100u * 30u);
    EXPECT_EQ(Covered(box), 0u);
    // The font's drawing buffer has to follow the box's new width, or glyphs would be placed for
    // the old one.
    EXPECT_EQ(box.GetFont()->GetBufferWidth(), 100);
    ASSERT_TRUE(box.DrawTextW(0, 0, u"Wyrm", 0xFFFFFFFFu, true, true));
    EXPECT_GT(Covered(box), 0u);
    // The same size again keeps the text.
    ASSERT_TRUE(box.SetSize(100, 30));
    EXPECT_FALSE(box.IsEmpty());
    EXPECT_TRUE(box.EraseText());
    EXPECT_TRUE(box.IsEmpty());
    EXPECT_EQ(Covered(box), 0u);
}

TEST_F(StaticTextTest, DrawsLayersThenTextAndTextOnlyDrawsNoLayer)
{
    cStaticText box;
    Make(box);
    box.SetColor(0x80336699u);
    // The text colour takes the alpha of the box colour and stays white, so the glyphs keep the
    // colour they were drawn in and fade with the box.
    EXPECT_EQ(box.GetTextColor(), 0x80FFFFFFu);
    // The renderer keeps adding to its list, so it is emptied before each Draw that is counted.
    renderer.draws.clear();
    ASSERT_TRUE(box.Draw());
    EXPECT_EQ(renderer.draws.size(), 1u) << "an empty box draws only its face";
    ASSERT_TRUE(box.DrawTextW(0, 0, u"Hi", 0xFFFFFFFFu, true, true));
    renderer.draws.clear();
    ASSERT_TRUE(box.Draw());
    ASSERT_EQ(renderer.draws.size(), 2u);
    // The face must come first in the list, or it would cover the text.
    EXPECT_EQ(renderer.draws[0].vertices[0].color, 0x80336699u);
    EXPECT_EQ(renderer.draws[1].vertices[0].color, 0x80FFFFFFu);
    // The box keeps its own colour after the text.
    EXPECT_EQ(box.GetColor(), 0x80336699u);
    box.SetTextOnly(true);
    renderer.draws.clear();
    ASSERT_TRUE(box.Draw());
    ASSERT_EQ(renderer.draws.size(), 1u);
    EXPECT_EQ(renderer.draws[0].vertices[0].color, 0x80FFFFFFu);
    box.SetVisible(false);
    renderer.draws.clear();
    // A hidden box reports success although it draws nothing.
    ASSERT_TRUE(box.Draw());
    EXPECT_TRUE(renderer.draws.empty());
}

TEST_F(StaticTextTest, CreateAgainReplacesTheFont)
{
    cStaticText box;
    Make(box);
    const cFreetype2* first = box.GetFont();
    box.SetTextStyle(kTextShadow);
    ASSERT_TRUE(box.Create(&renderer, 40, 20));
    // Creating again also resets the style, and the font has no face until LoadFont is called, so
    // the draw below must fail.
    EXPECT_EQ(box.GetTextStyle(), kTextPlain);
    EXPECT_EQ(box.GetFont()->GetFace(), nullptr);
    (void)first;
    EXPECT_FALSE(box.DrawTextW(0, 0, u"x", 0xFFFFFFFFu, true, true));
    EXPECT_TRUE(box.LoadFont(TestKit::kLatinFontPath, 12));
    EXPECT_TRUE(box.DrawTextW(0, 0, u"x", 0xFFFFFFFFu, true, true));
    EXPECT_GT(box.GetLineHeight(), 10);
    // Starts at -1 so that a count which was never written cannot pass for a real one; "a\nbb"
    // holds one break.
    std::int32_t breaks = -1;
    EXPECT_GT(box.MeasureText(u"a\nbb", &breaks), 0);
    EXPECT_EQ(breaks, 1);
}

} // namespace
} // namespace Lumra
