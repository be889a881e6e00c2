/*
 * Checks a text line that carries stacked progress bars and a mark: where the parts lie, how a
 * fraction becomes a cropped fill, and what reaches the renderer. Each test builds its own line
 * through the fixture's Make, then reads positions, sizes or pixels back from the bars. Drawing
 * goes to a recording renderer, so draws are counted instead of comparing an image.
 */
#include "ui/ProgressBox.h"
#include "ui/StaticTextWithProgress.h"
#include "ui/UIManager.h"
#include "ui/testkit/RecordingRenderer.h"
#include "UiRootFixture.h"

#include "framework/SingleTone.h"
#include "framework/testkit/TempDir.h"

#include <gtest/gtest.h>

#include <string>

namespace Lumra {
namespace {

const std::string kStaticTextWithProgressLatin = "ResourceFiles/Fonts/DejaVuSans.ttf";

class StaticTextWithProgressTest : public TestKit::UiRootFixture {
protected:
    // Every expected number in the tests starts from this 200 x 20 line at (30, 50). The position
    // is set after the bars are added. A failed ASSERT leaves only this helper, not the calling
    // test.
    void Make(cStaticTextWithProgress& line, std::uint32_t barWidth, int bars)
    {
        ASSERT_TRUE(line.Create(&renderer, 200, 20));
        ASSERT_TRUE(line.LoadFont(kStaticTextWithProgressLatin, 14));
        ASSERT_TRUE(line.LoadMark());
        for (int i = 0; i < bars; ++i) {
            ASSERT_TRUE(line.AddProgressBar(barWidth, kStaticTextWithProgressLatin, 0xFF000000u));
        }
        ASSERT_TRUE(line.SetPosition(30, 50));
    }

    // The font path is relative, so this must stay a member and last as long as the test body.
    TestKit::cScopedCwd cwd{WYRM_GAME_DIR};
};

TEST_F(StaticTextWithProgressTest, BarsStackUnderTheTextCentred)
{
    cStaticTextWithProgress line;
    Make(line, 100, 2);
    ASSERT_EQ(line.GetProgressBarCount(), 2u);
    cProgressBox& first = *line.GetProgressBar(0);
    cProgressBox& second = *line.GetProgressBar(1);
    EXPECT_EQ(first.GetHeight(), 24u);
    EXPECT_EQ(first.GetY(), 50 + 20);
    EXPECT_EQ(second.GetY(), 50 + 44);
    // A bar narrower than the text is centred under it.
    EXPECT_LT(first.GetWidth(), 200u);
    // The middle of the text is 30 + 200 / 2 = 130, and the bar starts half its own width to the
    // left of that.
    EXPECT_EQ(first.GetX(), 30 + 100 - std::int32_t(first.GetWidth()) / 2);
    EXPECT_EQ(line.GetHeight(), 20u + 24u + 24u);
    // The width is a sum, not the extent on screen: both bars count although they lie below the
    // text.
    EXPECT_EQ(line.GetWidth(), 200u + 2 * first.GetWidth());
    // Moving the line moves its bars and mark.
    ASSERT_TRUE(line.SetPosition(0, 0));
    EXPECT_EQ(second.GetY(), 44);
    EXPECT_EQ(line.Mark().GetX(), 0);
    // The trough's caps are round its middle, the fill inside it.
    EXPECT_EQ(first.BgLeft().GetX() + std::int32_t(first.BgLeft().GetWidth()), first.BgMiddle().GetX());
    EXPECT_EQ(first.BgMiddle().GetX() + std::int32_t(first.BgMiddle().GetWidth()), first.BgRight().GetX());
    EXPECT_GE(first.MainMiddle().GetY(), first.BgMiddle().GetY());
}

TEST_F(StaticTextWithProgressTest, ProgressCropsTheFillAndCarriesTheRightCap)
{
    cStaticTextWithProgress line;
    Make(line, 100, 1);
    cProgressBox& bar = *line.GetProgressBar(0);
    EXPECT_FLOAT_EQ(bar.GetValue(), 1.0f) << "a new bar is full";
    const std::uint32_t full = bar.MainMiddle().GetWidth();
    struct Case {
        float fraction;
        float stored;
        bool capsShown;
    };
    // One bar runs through the cases in order. Out-of-range fractions clamp to 0 or 1, and the
    // caps hidden at 0 must return at the next case. The last case leaves 0.25 for the check after
    // the loop.
    const Case cases[] = {{0.5f, 0.5f, true}, {-0.5f, 0.0f, false}, {7.0f, 1.0f, true}, {0.25f, 0.25f, true}};
    for (const Case& c : cases) {
        ASSERT_TRUE(line.SetProgress(0, c.fraction));
        EXPECT_FLOAT_EQ(bar.GetValue(), c.stored);
        // Rounds to the nearest pixel: a full width of 90 at 0.25 gives 22.5 + 0.5, cut to 23.
        EXPECT_EQ(bar.MainMiddle().GetDrawWidth(), std::uint32_t(float(full) * c.stored + 0.5f));
        EXPECT_EQ(bar.MainRight().GetX(), bar.MainMiddle().GetX() + std::int32_t(bar.MainMiddle().GetDrawWidth()));
        EXPECT_EQ(bar.MainLeft().IsVisible(), c.capsShown);
        EXPECT_EQ(bar.MainRight().IsVisible(), c.capsShown);
    }
    EXPECT_FALSE(line.SetProgress(1, 0.9f)) << "an index equal to the bar count";
    EXPECT_FLOAT_EQ(bar.GetValue(), 0.25f);
    EXPECT_FALSE(line.SetProgressText(1, u"3 / 4", 0xFFFFFFFFu));
}

TEST_F(StaticTextWithProgressTest, ProgressTextIsCentredOnTheFill)
{
    cStaticTextWithProgress line;
    Make(line, 160, 1);
    cProgressBox& bar = *line.GetProgressBar(0);
    const std::u16string text = u"3 / 10";
    ASSERT_TRUE(line.SetProgressText(0, text, 0xFFFFFFFFu));
    const cStaticText& label = bar.Label();
    EXPECT_EQ(label.GetTextStyle(), kTextOutline);
    ASSERT_FALSE(label.IsEmpty());
    // These starting values make a label without visible pixels fail the ASSERT_LT below.
    std::uint32_t left = label.GetTextWidth(), right = 0;
    const std::vector<std::uint32_t> pixels = label.GetPixels();
    for (std::uint32_t y = 0; y < label.GetTextHeight(); ++y) {
        for (std::uint32_t x = 0; x < label.GetTextWidth(); ++x) {
            if (pixels[std::size_t(y) * label.GetTextWidth() + x] >> 24 != 0) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
    }
    ASSERT_LT(left, right);
    // Left margin less right margin: ink from 60 to 98 in a width of 160 gives 60 - 61 = -1.
    const std::int32_t margins = std::int32_t(left) - std::int32_t(label.GetTextWidth() - 1 - right);
    EXPECT_LE(std::abs(margins), 4) << left << " .. " << right << " of " << label.GetTextWidth();
}

TEST_F(StaticTextWithProgressTest, DrawsTextThenBarsThenMark)
{
    cStaticTextWithProgress line;
    Make(line, 100, 1);
    line.DrawTextW(0, 0, u"Gather herbs", 0xFFFFFFFFu, true, true);
    renderer.draws.clear();
    ASSERT_TRUE(line.Draw());
    // Face and text; trough (3) and fill (3) pieces; the mark.
    EXPECT_EQ(renderer.draws.size(), 2u + 6u + 1u);
    line.SetVisible(false);
    renderer.draws.clear();
    // Drawing a hidden line still succeeds; it just emits nothing.
    ASSERT_TRUE(line.Draw());
    EXPECT_TRUE(renderer.draws.empty());
}

} // namespace
} // namespace Lumra
