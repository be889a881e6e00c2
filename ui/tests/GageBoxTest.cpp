/*
 * Exercises a progress bar built from separate cap and middle pieces, and its animated kind, by
 * reading back each piece's position, drawn width and visibility after every change. The first
 * tests use cProgressBox alone: value clamping, layout and the order in which Render queues its
 * pieces. The later ones set values on a cGageBox and then move a fake clock and call ProcessInput
 * by turns, since the overlays move only when both time and a frame have passed. Expected widths
 * are worked out from the dressed fill's own width, so a bar must be dressed before anything is
 * measured.
 */
#include "ui/GageBox.h"
#include "ui/ProgressBox.h"
#include "ui/QuestBar.h"
#include "ui/UIManager.h"
#include "ui/testkit/RecordingRenderer.h"
#include "UiRootFixture.h"

#include "framework/SingleTone.h"
#include "framework/testkit/FakeClock.h"
#include "framework/testkit/TempDir.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Lumra {
namespace {

class GageBoxTest : public TestKit::UiRootFixture {
protected:
    // A 200-wide bar with every piece dressed.
    void Dress(cProgressBox& bar)
    {
        // A failed ASSERT leaves only this helper, not the test that called it: the caller runs on
        // with a half-dressed bar, though the test already counts as failed.
        ASSERT_TRUE(DressQuestBar(bar, 200));
        ASSERT_TRUE(bar.SetPosition(40, 60));
    }

    // Which pieces were queued, in queue order.
    std::vector<const cUIBoxWithFP*> Queued()
    {
        // Holds addresses, not copies, so the tests compare pieces by identity; the bar must
        // outlive the list.
        std::vector<const cUIBoxWithFP*> out;
        for (const auto& entry : Manager().Queue()) {
            out.push_back(entry.box);
        }
        return out;
    }

    TestKit::cScopedCwd cwd{WYRM_GAME_DIR};
    TestKit::cFakeClock clock;
};

TEST_F(GageBoxTest, FreshBarIsFullWithItsCapsHiddenUntilTheyHaveImages)
{
    cProgressBox bar;
    // No font and no images: the middle pieces have a size and colour of their own, while the caps
    // have nothing to show until an image is loaded.
    ASSERT_TRUE(bar.Create(&renderer, 120, 16, nullptr, 0));
    EXPECT_FLOAT_EQ(bar.GetValue(), 1.0f);
    EXPECT_EQ(bar.MainMiddle().GetDrawWidth(), 120u);
    EXPECT_FALSE(bar.MainLeft().IsVisible());
    EXPECT_FALSE(bar.MainRight().IsVisible());
    EXPECT_FALSE(bar.Label().IsVisible()) << "no font: no label";
    EXPECT_EQ(bar.BgMiddle().GetColor(), 0xFFC0C0C0u);
    ASSERT_TRUE(bar.SetVisible(true));
    EXPECT_FALSE(bar.MainLeft().IsVisible()) << "an imageless cap stays absent";
}

TEST_F(GageBoxTest, ValueClampsRoundsAndMovesTheRightCap)
{
    cProgressBox bar;
    ASSERT_TRUE(bar.Create(&renderer, 200, 16, nullptr, 0));
    Dress(bar);
    // The full width of the fill's middle piece, read after dressing because the caps take their
    // share of the bar's 200 pixels.
    const std::uint32_t width = bar.MainMiddle().GetWidth();
    ASSERT_GT(width, 0u);
    struct Case {
        float value;
        float stored;
        bool caps;
    };
    // Drawn width: width x value + 0.5, truncated.
    const Case cases[] = {{0.5f, 0.5f, true},     {-0.5f, 0.0f, false},     {7.0f, 1.0f, true},
                          {0.333f, 0.333f, true}, {0.0025f, 0.0025f, true}, {0.000001f, 0.000001f, false}};
    // The caps follow the stored value, not the drawn pixels. At 0.0025 a fill of 180 pixels draws
    // int(0.45 + 0.5) = 0 of them and still shows its caps; at 0.000001 the value is kept as given
    // but the caps go.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        ASSERT_TRUE(bar.SetValue(c.value, true));
        EXPECT_FLOAT_EQ(bar.GetValue(), c.stored);
        const auto drawn = std::uint32_t(float(width) * c.stored + 0.5f);
        EXPECT_EQ(bar.MainMiddle().GetDrawWidth(), drawn);
        EXPECT_EQ(bar.MainLeft().IsVisible(), c.caps);
        EXPECT_EQ(bar.MainRight().IsVisible(), c.caps);
        // The right cap stands at the end of the drawn part, not of the full piece: with 180
        // pixels at 0.333 that is 60 past the fill's start. The left cap ends where the fill
        // begins, whatever the value.
        EXPECT_EQ(bar.MainRight().GetX(), bar.MainMiddle().GetX() + std::int32_t(drawn));
        EXPECT_EQ(bar.MainLeft().GetX() + std::int32_t(bar.MainLeft().GetWidth()), bar.MainMiddle().GetX());
    }
    // An empty bar keeps its caps hidden whatever SetVisible says.
    ASSERT_TRUE(bar.SetValue(0.0f, true));
    ASSERT_TRUE(bar.SetVisible(true));
    EXPECT_FALSE(bar.MainLeft().IsVisible());
    EXPECT_FALSE(bar.MainRight().IsVisible());
}

TEST_F(GageBoxTest, UnforcedTinyChangeTouchesNothing)
{
    cProgressBox bar;
    ASSERT_TRUE(bar.Create(&renderer, 200, 16, nullptr, 0));
    Dress(bar);
    ASSERT_TRUE(bar.SetValue(0.5f, false));
    // Moving the pieces by hand shows whether the layout ran again.
    bar.MainRight().SetPosition(1, 1);
    ASSERT_TRUE(bar.SetValue(0.500005f, false));
    // The float comparison can tell the two apart: 0.500005 lies far more than its four units of
    // last place from 0.5, so this shows the small change was dropped and not stored.
    EXPECT_FLOAT_EQ(bar.GetValue(), 0.5f);
    EXPECT_EQ(bar.MainRight().GetX(), 1);
    // The same value with force set runs the layout again and brings the cap back from where it
    // was put.
    ASSERT_TRUE(bar.SetValue(0.500005f, true));
    EXPECT_NE(bar.MainRight().GetX(), 1);
}

TEST_F(GageBoxTest, FillIsCentredInTheTroughAndBarWidthCountsVisibleCaps)
{
    cProgressBox bar;
    ASSERT_TRUE(bar.Create(&renderer, 200, 16, nullptr, 0));
    Dress(bar);
    const cImageBox& bg = bar.BgMiddle();
    const cImageBox& fill = bar.MainMiddle();
    EXPECT_EQ(bg.GetX(), 40 + std::int32_t(bar.BgLeft().GetWidth()));
    // Each half is truncated by itself, so the order of the arithmetic matters: a trough of 184
    // and a fill of 181 give 92 - 90 = 2, while half the difference would give 1. The halves are
    // made signed before the subtraction, which lets a fill wider than its trough start left of
    // it.
    EXPECT_EQ(fill.GetX(), std::int32_t(bar.MainLeft().GetWidth()) + 40 + std::int32_t(bg.GetWidth() / 2) -
                               std::int32_t(fill.GetWidth() / 2));
    EXPECT_EQ(fill.GetY(), 60 + std::int32_t(bg.GetHeight() / 2) - std::int32_t(fill.GetHeight() / 2));
    // The width asked for covers the caps too, and each row takes off its own pair. GetWidth below
    // therefore gives the wider middle piece, not 300.
    ASSERT_TRUE(bar.SetBarWidth(300));
    EXPECT_EQ(bg.GetWidth(), 300u - bar.BgLeft().GetWidth() - bar.BgRight().GetWidth());
    EXPECT_EQ(fill.GetWidth(), 300u - bar.MainLeft().GetWidth() - bar.MainRight().GetWidth());
    EXPECT_EQ(bar.BgRight().GetX(), bg.GetX() + std::int32_t(bg.GetDrawWidth()));
    EXPECT_EQ(bar.GetWidth(), std::max(bg.GetWidth(), fill.GetWidth()));
}

TEST_F(GageBoxTest, QueueOrderFollowsBackgroundFirst)
{
    cProgressBox bar;
    ASSERT_TRUE(bar.Create(&renderer, 200, 16, nullptr, 0));
    Dress(bar);
    ASSERT_TRUE(bar.Render());
    std::vector<const cUIBoxWithFP*> fillFirst{&bar.MainLeft(), &bar.MainRight(), &bar.MainMiddle(),
                                               &bar.BgLeft(),   &bar.BgMiddle(),  &bar.BgRight()};
    EXPECT_EQ(Queued(), fillFirst);
    // Empties the queue between the two passes; otherwise the second list would hold the first six
    // pieces as well.
    Manager().Release();
    bar.SetBackgroundFirst(true);
    ASSERT_TRUE(bar.Render());
    std::vector<const cUIBoxWithFP*> backFirst{&bar.BgLeft(),   &bar.BgMiddle(),  &bar.BgRight(),
                                               &bar.MainLeft(), &bar.MainRight(), &bar.MainMiddle()};
    EXPECT_EQ(Queued(), backFirst);
}

// Both overlays get the fill's own image, so one full width serves to predict the drawn width of
// all three.
class GaugeAnimationTest : public GageBoxTest {
protected:
    void SetUp() override
    {
        GageBoxTest::SetUp();
        ASSERT_TRUE(gauge.Create(&renderer, 200, 16, nullptr, 0));
        Dress(gauge);
        ASSERT_TRUE(gauge.SetIncreaseImage(kQuestBarMainMiddle));
        ASSERT_TRUE(gauge.SetDecreaseImage(kQuestBarMainMiddle));
        // Must come after Dress, since Nearest scales every expected width by it.
        width = gauge.MainMiddle().GetWidth();
    }
    std::uint32_t Nearest(float value) const { return std::uint32_t(float(width) * value + 0.5f); }
    // One frame, far enough from the last step for the gauge to move.
    int StepsUntilIdle()
    {
        // Each pass allows exactly one step, and the one that ends the animation is counted too.
        // The bound of 1000 turns an animation that never ends into a wrong count instead of a
        // hang.
        int steps = 0;
        while (gauge.IsAnimating() && steps < 1000) {
            clock.Advance(13);
            EXPECT_TRUE(gauge.ProcessInput(nullptr, 0));
            ++steps;
        }
        return steps;
    }

    cGageBox gauge;
    std::uint32_t width = 0;
};

TEST_F(GaugeAnimationTest, WithAnimateOffTheOverlaysNeverShow)
{
    EXPECT_FALSE(gauge.IncreaseOverlay().IsVisible());
    EXPECT_FALSE(gauge.DecreaseOverlay().IsVisible());
    ASSERT_TRUE(gauge.SetValue(0.3f, false));
    ASSERT_TRUE(gauge.ProcessInput(nullptr, 0));
    EXPECT_FALSE(gauge.IsAnimating());
    EXPECT_FALSE(gauge.DecreaseOverlay().IsVisible());
    EXPECT_EQ(gauge.MainMiddle().GetDrawWidth(), Nearest(0.3f));
    // The overlays sit on the fill.
    EXPECT_EQ(gauge.IncreaseOverlay().GetX(), gauge.MainMiddle().GetX());
    EXPECT_EQ(gauge.DecreaseOverlay().GetY(), gauge.MainMiddle().GetY());
}

TEST_F(GaugeAnimationTest, DroppingValueShrinksTheDecreaseOverlayStepByStep)
{
    gauge.SetAnimate(true);
    ASSERT_TRUE(gauge.SetValue(0.4f, false));
    EXPECT_EQ(gauge.MainMiddle().GetDrawWidth(), Nearest(0.4f)) << "the fill drops at once";
    ASSERT_TRUE(gauge.DecreaseOverlay().IsVisible());
    EXPECT_FALSE(gauge.IncreaseOverlay().IsVisible());
    // The overlay starts at the old value, so the strip between 0.4 and 1.0 shows what was lost.
    EXPECT_EQ(gauge.DecreaseOverlay().GetDrawWidth(), Nearest(1.0f));
    // 12 ms is not enough for a step; 13 is.
    clock.Advance(12);
    ASSERT_TRUE(gauge.ProcessInput(nullptr, 0));
    EXPECT_EQ(gauge.DecreaseOverlay().GetDrawWidth(), Nearest(1.0f));
    // Time runs from the last step, not from the last frame: the 12 ms that were too short still
    // count, and 12 + 1 makes 13.
    clock.Advance(1);
    ASSERT_TRUE(gauge.ProcessInput(nullptr, 0));
    EXPECT_EQ(gauge.DecreaseOverlay().GetDrawWidth(), Nearest(1.0f - 0.012f));
    // Only one step per frame however long the frame was.
    clock.Advance(500);
    ASSERT_TRUE(gauge.ProcessInput(nullptr, 0));
    EXPECT_EQ(gauge.DecreaseOverlay().GetDrawWidth(), Nearest(1.0f - 0.024f));
    // (1.0 - 0.4) / 0.012 = 50 steps in all.
    EXPECT_EQ(StepsUntilIdle() + 2, 50);
    EXPECT_FALSE(gauge.DecreaseOverlay().IsVisible());
    EXPECT_FLOAT_EQ(gauge.GetShownValue(), 0.4f);
    EXPECT_EQ(gauge.DecreaseOverlay().GetDrawWidth(), Nearest(0.4f));
}

TEST_F(GaugeAnimationTest, RisingValueCreepsTheFillUnderTheIncreaseOverlay)
{
    // Set before animation is switched on, so the bar stands at 0.2 at once and the rise has a
    // known start.
    ASSERT_TRUE(gauge.SetValue(0.2f, false));
    gauge.SetAnimate(true);
    ASSERT_TRUE(gauge.SetValue(0.9f, false));
    EXPECT_FLOAT_EQ(gauge.GetValue(), 0.9f);
    ASSERT_TRUE(gauge.IncreaseOverlay().IsVisible());
    EXPECT_EQ(gauge.IncreaseOverlay().GetDrawWidth(), Nearest(0.9f));
    // The reverse of a drop: here the overlay jumps to the target and the fill is the piece that
    // moves.
    EXPECT_EQ(gauge.MainMiddle().GetDrawWidth(), Nearest(0.2f));
    clock.Advance(13);
    ASSERT_TRUE(gauge.ProcessInput(nullptr, 0));
    EXPECT_EQ(gauge.MainMiddle().GetDrawWidth(), Nearest(0.22f));
    // (0.9 - 0.2) / 0.02 = 35 steps.
    EXPECT_EQ(StepsUntilIdle() + 1, 35);
    EXPECT_FALSE(gauge.IncreaseOverlay().IsVisible());
    EXPECT_EQ(gauge.MainMiddle().GetDrawWidth(), Nearest(0.9f));
}

TEST_F(GaugeAnimationTest, NewValueCutsTheRunningAnimationAndStartsFromTheStoredValue)
{
    gauge.SetAnimate(true);
    ASSERT_TRUE(gauge.SetValue(0.4f, false));
    clock.Advance(13);
    ASSERT_TRUE(gauge.ProcessInput(nullptr, 0));
    ASSERT_TRUE(gauge.IsAnimating());
    // A rise from 0.4 (the stored, already final value) to 0.6.
    ASSERT_TRUE(gauge.SetValue(0.6f, false));
    // The direction comes from the stored 0.4. Measured from the 0.988 still on show, 0.6 would
    // have been a drop.
    EXPECT_EQ(gauge.GetDirection(), cGageBox::kIncreasing);
    EXPECT_FALSE(gauge.DecreaseOverlay().IsVisible());
    EXPECT_EQ(gauge.DecreaseOverlay().GetDrawWidth(), Nearest(0.6f));
    EXPECT_FLOAT_EQ(gauge.GetShownValue(), 0.4f);
    EXPECT_EQ(gauge.MainMiddle().GetDrawWidth(), Nearest(0.4f));
    // Even the same value again ends the animation: it is applied by force.
    ASSERT_TRUE(gauge.SetValue(0.6f, false));
    EXPECT_FALSE(gauge.IsAnimating());
    EXPECT_FALSE(gauge.IncreaseOverlay().IsVisible());
    EXPECT_EQ(gauge.MainMiddle().GetDrawWidth(), Nearest(0.6f));
}

TEST_F(GaugeAnimationTest, ReloadingAnImageWhileAnimateIsOnStartsNoAnimation)
{
    gauge.SetAnimate(true);
    ASSERT_TRUE(gauge.SetValue(0.5f, false));
    // 0.5 / 0.012 is 41.67: after 41 steps 0.508 is shown, and the 42nd stops at 0.5 instead of
    // passing it.
    ASSERT_EQ(StepsUntilIdle(), 42);
    ASSERT_TRUE(gauge.SetMainMiddleImage(kQuestBarMainMiddle, 200));
    ASSERT_TRUE(gauge.SetIncreaseImage(kQuestBarMainMiddle));
    EXPECT_FALSE(gauge.IsAnimating());
    EXPECT_FALSE(gauge.IncreaseOverlay().IsVisible());
    EXPECT_EQ(gauge.MainMiddle().GetDrawWidth(), Nearest(0.5f));
}

TEST_F(GaugeAnimationTest, GaugeNeverQueuesTheTroughCaps)
{
    gauge.SetAnimate(true);
    ASSERT_TRUE(gauge.SetValue(0.5f, false));
    ASSERT_TRUE(gauge.Render());
    // The drop to 0.5 is still running, so the decrease overlay is queued, just before the fill;
    // the increase overlay is hidden and left out.
    std::vector<const cUIBoxWithFP*> fillFirst{&gauge.MainLeft(), &gauge.MainRight(), &gauge.DecreaseOverlay(),
                                               &gauge.MainMiddle(), &gauge.BgMiddle()};
    EXPECT_EQ(Queued(), fillFirst);
}

} // namespace
} // namespace Lumra
