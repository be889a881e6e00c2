/*
 * Checks how a scrolling text box stores its lines, sets its scroll range from what was drawn, and
 * redraws when dragged. A spy subclass logs the draw calls and passes them on to the real box, so
 * a test can compare the calls with the resulting offsets and pixels. The fixture steps a clock by
 * hand and feeds one pointer event per step, which makes drags and the spring back repeatable.
 * Make has to come first, as it gives the box its size and font; tests that judge redraws then
 * clear the log, because adding text draws too.
 */
#include "ui/ScrollText.h"
#include "ui/tests/GameFonts.h"
#include "ui/UIManager.h"
#include "ui/testkit/RecordingRenderer.h"
#include "UiRootFixture.h"

#include "framework/GameClock.h"
#include "framework/SingleTone.h"
#include "graphics/Freetype2.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace Lumra {
namespace {

// A scroll text that remembers every text it drew.
class cSpyText : public cScrollText {
public:
    struct Call {
        std::int32_t x, y;
        std::u16string text;
        bool replace;
    };
    bool DrawTextA(std::int32_t x, std::int32_t y, std::string_view text, std::uint32_t argb, bool replace,
                   bool raw) override
    {
        // Logged before the base call, so a draw that fails is counted as well. Narrow text is
        // widened one char at a time, which keeps ASCII intact but does not decode UTF-8.
        calls.push_back({x, y, std::u16string(text.begin(), text.end()), replace});
        return cScrollText::DrawTextA(x, y, text, argb, replace, raw);
    }
    bool DrawTextW(std::int32_t x, std::int32_t y, std::u16string_view text, std::uint32_t argb, bool replace,
                   bool raw) override
    {
        calls.push_back({x, y, std::u16string(text), replace});
        // The qualified call runs the real drawing; an unqualified one would come back into this
        // override without end.
        return cScrollText::DrawTextW(x, y, text, argb, replace, raw);
    }
    std::vector<Call> calls;
};

std::string Lines(int first, int last)
{
    std::string s;
    for (int i = first; i <= last; ++i) {
        s += "line " + std::to_string(i);
        if (i < last) {
            s += '\n';
        }
    }
    return s;
}

class ScrollTextTest : public TestKit::UiClockFixture {
protected:
    ScrollTextTest() : UiClockFixture(4) {}
    void TearDown() override
    {
        // The box was created on the fixture's renderer, so it lets go of its resources before the
        // base class takes the fixture down.
        text.Release();
        UiClockFixture::TearDown();
    }

    void Make(const std::string& font = TestKit::kLatinFontPath)
    {
        // The view height of 60 is the number the tests below measure scroll offsets and visible
        // lines against.
        ASSERT_TRUE(text.Create(&renderer, 120, 60));
        ASSERT_TRUE(text.LoadFont(font, 16));
    }
    void Send(std::int32_t code, int x, int y, std::uint32_t advanceMs = 16)
    {
        // Time moves before the event is handled, so the box sees the event as happening advanceMs
        // after the previous one.
        clock.now += advanceMs;
        const UIInputEvent event{code, x, y};
        ASSERT_TRUE(text.ProcessInput(&event, 1));
    }
    // Press, hold through the given ys, and stop there still pressed.
    void Hold(int y0, std::initializer_list<int> ys)
    {
        Send(kMouseLeftPressed, 60, y0);
        for (int y : ys) {
            Send(kMouseLeftHeld, 60, y);
        }
    }
    std::int32_t Offset() { return text.GetScrollBar().GetOffsetY(); }

    cSpyText text;
};

TEST_F(ScrollTextTest, AddingLinesKeepsThemByKindAndReplaceForgetsOneKind)
{
    Make();
    EXPECT_TRUE(text.AddTextA(2, 0, "first", 0xFFFFFFFFu, true));
    EXPECT_TRUE(text.AddTextA(2, 20, "second", 0xFFFF0000u, false));
    EXPECT_TRUE(text.AddTextW(2, 40, u"third", 0xFF00FF00u, false));
    ASSERT_EQ(text.LinesA().size(), 2u);
    ASSERT_EQ(text.LinesW().size(), 1u);
    EXPECT_EQ(text.LinesA()[1].text, "second");
    EXPECT_EQ(text.LinesA()[1].y, 20);
    EXPECT_EQ(text.LinesA()[1].colour, 0xFFFF0000u);
    EXPECT_EQ(text.LinesW()[0].text, u"third");
    EXPECT_FALSE(text.IsEmpty());

    // Replace drops both narrow lines and stores the new one, while the wide line added earlier
    // stays in its own list.
    EXPECT_TRUE(text.AddTextA(0, 0, "again", 0xFFFFFFFFu, true));
    ASSERT_EQ(text.LinesA().size(), 1u);
    EXPECT_EQ(text.LinesA()[0].text, "again");
    EXPECT_EQ(text.LinesW().size(), 1u) << "the other kind is kept";
}

TEST_F(ScrollTextTest, ScrollRangeFollowsTheTextJustDrawn)
{
    Make();
    const cFont* font = text.GetFont();
    text.AddTextA(0, 0, "short", 0xFFFFFFFFu, true);
    cScrollBar& bar = text.GetScrollBar();
    // The range comes from the extent the font reports for its last draw, not from a line count,
    // so these values must be read before anything else is drawn with that font.
    EXPECT_EQ(bar.GetContentY(), font->GetDrawnTop());
    EXPECT_EQ(bar.GetContentHeight(), font->GetDrawnBottom() - font->GetDrawnTop());
    EXPECT_LT(bar.GetContentHeight(), 60);
    EXPECT_FALSE(bar.VerticalThumb().IsVisible()) << "a text that fits has no thumb";

    text.AddTextA(0, 0, Lines(0, 9), 0xFFFFFFFFu, true);
    const std::int32_t lh = text.GetLineHeight();
    ASSERT_GT(lh, 0);
    EXPECT_EQ(bar.GetContentX(), font->GetDrawnLeft());
    EXPECT_EQ(bar.GetContentWidth(), font->GetDrawnRight() - font->GetDrawnLeft());
    // Ten lines lie nine line heights apart from first to last; the glyphs of the last line make
    // up the rest, hence "at least".
    EXPECT_GE(bar.GetContentHeight(), 9 * lh);
    EXPECT_EQ(text.GetExtentBottom(), font->GetDrawnBottom());

    // Drag far up and let go: it springs back to the end of the text.
    Hold(55, {40, 25, 10, -5, -20, -35, -50, -65, -80, -95, -110, -125, -140, -155, -170, -185, -200});
    // The release comes 400 ms after the last move, and the thirty idle events then give the box
    // 300 ms more to settle.
    Send(kMouseLeftReleased, 60, -200, 400);
    for (int i = 0; i < 30; ++i) {
        Send(kMouseNone, 60, -200, 10);
    }
    // At rest the bottom of the text meets the bottom of the view: a content height of 200 would
    // give an offset of -140.
    EXPECT_EQ(Offset(), -(bar.GetContentHeight() - 60));

    // Replacing the text scrolls back to the top.
    text.AddTextA(0, 0, Lines(0, 9), 0xFFFFFFFFu, true);
    EXPECT_EQ(Offset(), 0);
}

// An empty text (a licence file that is missing) has nothing to scroll.
TEST_F(ScrollTextTest, AnEmptyTextHasNoScrollRange)
{
    Make();
    EXPECT_TRUE(text.AddTextW(0, 0, u"", 0xFFFFFFFFu, true));
    cScrollBar& bar = text.GetScrollBar();
    EXPECT_EQ(bar.GetContentWidth(), 0);
    EXPECT_EQ(bar.GetContentHeight(), 0);
    EXPECT_FALSE(bar.VerticalThumb().IsVisible());
}

TEST_F(ScrollTextTest, ScrollingRedrawsOnlyTheVisibleLines)
{
    Make();
    text.AddTextA(3, 0, Lines(0, 19), 0xFFFFFFFFu, true);
    const std::int32_t lh = text.GetLineHeight();
    ASSERT_GT(lh, 0);

    // Adding the text has drawn already, so the log is emptied to leave just the draws the drag
    // causes.
    text.calls.clear();
    Hold(55, {40, 20, 0, -20, -40});
    ASSERT_FALSE(text.calls.empty()) << "a drag that moves the text redraws it";
    const std::int32_t off = Offset();
    // Without a whole line above the view, the check that hidden lines are dropped would prove
    // nothing.
    ASSERT_LT(off, -lh) << "dragged past at least one line";

    const cSpyText::Call& last = text.calls.back();
    // Lines wholly above the view are skipped. With an offset of -75 and a line height of 20, 75 /
    // 20 drops 3 lines, and the first one drawn starts at -75 + 60 = -15, partly cut by the top
    // edge.
    const int dropped = -off / lh;
    int shown = 0;
    // Counts lines whose top is still above the view's bottom edge. In the same example the tops
    // are -15, 5, 25 and 45, so four lines show; the next would start at 65. The bound of 20 stops
    // at the end of the text.
    for (std::int32_t top = off + dropped * lh; top < 60 && dropped + shown < 20; top += lh) {
        ++shown;
    }
    std::string expected = Lines(dropped, dropped + shown - 1);
    // The drawn slice keeps the break after its last line unless that line ends the whole text,
    // which has no trailing break.
    if (dropped + shown < 20) {
        expected += '\n';
    }
    EXPECT_EQ(last.x, 3);
    EXPECT_EQ(last.y, off + dropped * lh);
    EXPECT_EQ(last.text, std::u16string(expected.begin(), expected.end()));
    EXPECT_TRUE(last.replace);
}

TEST_F(ScrollTextTest, PressWithoutDragDoesNotRedraw)
{
    Make();
    text.AddTextA(0, 0, Lines(0, 19), 0xFFFFFFFFu, true);
    text.calls.clear();
    // The pointer strays at most 8 px from where it was pressed, which still counts as a tap.
    Hold(30, {32, 35, 38});
    EXPECT_TRUE(text.calls.empty()) << "within the tap threshold the text stays put";
    EXPECT_EQ(Offset(), 0);
}

TEST_F(ScrollTextTest, BothKindsShareThePixelsOnlyTheFirstReplaces)
{
    Make();
    text.AddTextA(0, 0, "narrow", 0xFFFFFFFFu, true);
    text.AddTextA(0, 20, "second", 0xFFFFFFFFu, false);
    text.AddTextW(0, 40, u"wide", 0xFFFFFFFFu, false);
    text.calls.clear();
    // A redraw goes through the narrow lines first, then the wide ones, all into one pixel buffer.
    // A second replacing call would erase what the earlier ones drew.
    ASSERT_TRUE(text.Redraw());
    ASSERT_EQ(text.calls.size(), 3u);
    EXPECT_TRUE(text.calls[0].replace);
    EXPECT_FALSE(text.calls[1].replace);
    EXPECT_FALSE(text.calls[2].replace) << "the wide line must not wipe the narrow ones";
    EXPECT_EQ(text.calls[2].text, u"wide");
}

TEST_F(ScrollTextTest, TextScrolledWhollyOutOfViewLeavesNoPixels)
{
    Make();
    // At y -400 the line lies far above the 60 px view, yet the redraw must still succeed and
    // leave an alpha of 0 everywhere.
    text.AddTextA(0, -400, "gone", 0xFFFFFFFFu, true);
    ASSERT_TRUE(text.Redraw());
    const auto& p = text.GetPixels();
    EXPECT_TRUE(std::all_of(p.begin(), p.end(), [](std::uint32_t v) { return (v >> 24) == 0; }));
}

TEST_F(ScrollTextTest, JapaneseLinesScrollLikeAnyOther)
{
    Make(TestKit::kJapaneseFontPath);
    const std::u16string lines[] = {u"竜の卵がかえった", u"名前をつけてください", u"ごはんの時間です",
                                    u"今日はよく晴れた", u"散歩に出かけよう",     u"おやすみなさい"};
    std::u16string all;
    for (const auto& l : lines) {
        all += l + u"\n";
    }
    // Removes the break after the sixth line, so the text does not end in an empty seventh one.
    all.pop_back();
    ASSERT_TRUE(text.AddTextW(0, 0, all, 0xFFFFFFFFu, true));
    EXPECT_EQ(text.LinesW()[0].text, all);
    const auto& p = text.GetPixels();
    EXPECT_GT(std::count_if(p.begin(), p.end(), [](std::uint32_t v) { return (v >> 24) != 0; }), 50);
    const std::int32_t lh = text.GetLineHeight();
    // The text has to be taller than the view, or the drag below would have nothing to scroll.
    ASSERT_GT(text.GetScrollBar().GetContentHeight(), 60);

    text.calls.clear();
    Hold(55, {40, 20, 0, -20, -40});
    ASSERT_FALSE(text.calls.empty());
    const int dropped = -Offset() / lh;
    // At least one line must have scrolled away, and the result must stay a valid index into the
    // six lines.
    ASSERT_GE(dropped, 1);
    ASSERT_LT(dropped, 6);
    EXPECT_EQ(text.calls.back().text.substr(0, lines[dropped].size()), lines[dropped]);
}

} // namespace
} // namespace Lumra
