/*
 * Checks two composite controls: a wide row whose clickable face is only one of its parts, and a
 * button that carries smaller buttons of its own. Make builds the control at a known screen
 * position, and the tests then change a setting, feed single mouse events at screen points, or
 * render into the manager's queue and read the results back. Expected positions are worked out
 * from the sizes and offsets in the two Make helpers, so changing either helper shifts the numbers
 * below it. Mouse state carries over from one Feed to the next, which makes the order of events
 * part of each click test.
 */
#include "ControlFixture.h"

#include "ui/InstallButton.h"
#include "ui/MultiSelectButton.h"

namespace Lumra {
namespace {

using TestKit::kLatinFont;

class InstallButtonTest : public TestKit::ControlFixture {
protected:
    // A 300 x 72 frame at (100, 50) with a 64 x 64 icon at offset (4, 4).
    void Make(cInstallButton& row)
    {
        // A failed ASSERT leaves the function with a plain return, so this helper has to return
        // void.
        ASSERT_TRUE(row.Create(&renderer, 300, 72));
        ASSERT_TRUE(row.Icon().AddImageFile(Image(64, 64)));
        row.SetIconOffset(4, 4);
        // Positioning comes last, so the parts are laid out with the icon's size and offset
        // already known. The tests that read positions straight after Make rely on this.
        ASSERT_TRUE(row.SetPosition(100, 50));
    }
};

TEST_F(InstallButtonTest, CreateMakesThePartsAtTheirSizes)
{
    cInstallButton row;
    ASSERT_TRUE(row.Create(&renderer, 300, 72));
    EXPECT_EQ(row.GetFaceWidth(), 80u);
    EXPECT_EQ(row.GetFaceHeight(), 40u);
    EXPECT_EQ(row.Frame().GetWidth(), 300u);
    EXPECT_FALSE(row.Frame().IsVisible());
    EXPECT_FALSE(row.Frame().IsEnable());
    EXPECT_EQ(row.Label().GetWidth(), 208u);
    EXPECT_EQ(row.Label().GetHeight(), 64u);
    EXPECT_TRUE(row.Label().IsTextOnly());
    // 208 x 0.94 is 195.52, so truncating would give 195 here instead of 196.
    EXPECT_EQ(row.ProgressBar().GetWidth(), 196u) << "208 x 0.94, rounded";
    EXPECT_EQ(row.ProgressBar().GetHeight(), 8u);
    EXPECT_TRUE(row.ProgressBar().IsBackgroundFirst());
}

TEST_F(InstallButtonTest, LayoutPlacesEveryPartFromTheFrame)
{
    struct Case {
        const char* what;
        bool labelOverFrame;
        std::int32_t faceOffsetX, faceOffsetY;
        std::int32_t labelX, barX, faceX, faceY;
    };
    // Label right of the icon at 104 + 64; the bar centred under it; the
    // face right of the label, centred on the 72 px frame height.
    const Case cases[] = {
        {"plain", false, 0, 0, 168, 174, 376, 66},
        {"face offsets", false, 10, -5, 168, 174, 386, 61},
        {"label over the frame", true, 0, 0, 100, 106, 308, 66},
    };
    // Each case gets a new row, so no flag or offset carries over. In the plain case the label
    // starts at 104 + 64 = 168, the bar at 168 + 104 - 98 = 174 and the face at 168 + 208 = 376,
    // with its top at 50 + (72 - 40) / 2 = 66. With the label over the frame the same sums start
    // from 100 and give 106 and 308.
    for (const Case& c : cases) {
        cInstallButton row;
        Make(row);
        row.SetLabelOverFrame(c.labelOverFrame);
        row.SetFaceOffset(c.faceOffsetX, c.faceOffsetY);
        ASSERT_TRUE(row.UpdateLayout());
        EXPECT_EQ(row.Icon().GetX(), 104) << c.what;
        EXPECT_EQ(row.Icon().GetY(), 54) << c.what;
        EXPECT_EQ(row.Label().GetX(), c.labelX) << c.what;
        EXPECT_EQ(row.Label().GetY(), 50) << c.what;
        EXPECT_EQ(row.ProgressBar().GetX(), c.barX) << c.what;
        EXPECT_EQ(row.ProgressBar().GetY(), 114) << c.what;
        EXPECT_EQ(row.GetFaceX(), c.faceX) << c.what;
        EXPECT_EQ(row.GetFaceY(), c.faceY) << c.what;
        EXPECT_EQ(row.GetX(), 100) << "the row is where its frame is: " << c.what;
        EXPECT_EQ(row.GetY(), 50) << c.what;
    }
}

TEST_F(InstallButtonTest, WidthSpansEveryPartPlusOnePixel)
{
    cInstallButton row;
    Make(row);
    // Frame 100..400, face 376..456: 456 - 100 + 1.
    EXPECT_EQ(row.GetWidth(), 357u);
    EXPECT_EQ(row.GetHeight(), 72u) << "the larger of frame and icon";
    // The icon's offset of 4 does not count towards the height: the result is the icon's own 90,
    // not 94.
    ASSERT_TRUE(row.Icon().SetSize(64, 90));
    EXPECT_EQ(row.GetHeight(), 90u);
    EXPECT_FLOAT_EQ(row.GetWidthF(), 357.0f);
}

TEST_F(InstallButtonTest, TheBarKeepsItsWidthUntilResized)
{
    cInstallButton row;
    Make(row);
    // Widening the label alone leaves the bar at 196, even after a layout. Only ResizeProgressBar
    // takes the new width, 300 x 0.94 = 282, and it also centres the bar under the label again at
    // x = 177.
    ASSERT_TRUE(row.Label().SetSize(300, 64));
    ASSERT_TRUE(row.UpdateLayout());
    EXPECT_EQ(row.ProgressBar().GetWidth(), 196u);
    ASSERT_TRUE(row.ResizeProgressBar());
    EXPECT_EQ(row.ProgressBar().GetWidth(), 282u);
    EXPECT_EQ(row.ProgressBar().GetX(), 168 + 150 - 141);
}

TEST_F(InstallButtonTest, TheFaceClicksAndShiftsWhilePressed)
{
    cInstallButton row;
    Make(row);
    // The point (380, 70) lies inside the face both at rest, from (376, 66), and when pressed,
    // from (377, 67). The one-pixel shift therefore does not move the face out from under the
    // mouse before the release.
    Feed(row, kMouseLeftPressed, 380, 70);
    EXPECT_EQ(row.GetState(), kControlPressed);
    EXPECT_EQ(row.GetFaceX(), 377);
    EXPECT_EQ(row.GetFaceY(), 67);
    EXPECT_EQ(row.GetX(), 100) << "only the face moves";
    EXPECT_EQ(row.Icon().GetX(), 104);
    Feed(row, kMouseLeftReleased, 380, 70);
    EXPECT_EQ(row.GetState(), kControlClicked);
    EXPECT_EQ(row.GetFaceX(), 376);
    EXPECT_EQ(row.GetFaceY(), 66);
    // The icon and the label are no part of the face.
    Feed(row, kMouseNone, 120, 70);
    Feed(row, kMouseLeftPressed, 120, 70);
    EXPECT_EQ(row.GetState(), kControlNormal);
    // The same press that worked above leaves a disabled row in its normal state.
    row.SetEnable(false);
    Feed(row, kMouseLeftPressed, 380, 70);
    EXPECT_EQ(row.GetState(), kControlNormal);
}

TEST_F(InstallButtonTest, RenderQueuesFrameThenFaceThenTheRest)
{
    cInstallButton row;
    Make(row);
    // Create leaves the frame hidden, so it is shown here to take its place at the front of the
    // queue.
    row.Frame().SetVisible(true);
    ASSERT_TRUE(row.Render());
    ASSERT_GE(Manager().Queue().size(), 4u);
    EXPECT_EQ(Manager().Queue()[0].box, &row.Frame());
    EXPECT_EQ(Manager().Queue()[1].box, &row);
    EXPECT_EQ(Manager().Queue()[2].box, &row.Icon());
    EXPECT_EQ(Manager().Queue()[3].box, &row.Label());
    const std::size_t all = Manager().Queue().size();
    // Empties the queue, so that the next count covers the second Render alone. Without it the
    // entries of both calls would add up.
    Manager().Release();
    row.SetFaceDrawn(false);
    ASSERT_TRUE(row.Render());
    // Turning the face off removes exactly one entry; the other parts are still queued.
    EXPECT_EQ(Manager().Queue().size(), all - 1);
    // Drawing the queue puts every part back where it was.
    ASSERT_TRUE(Manager().Render());
    EXPECT_EQ(row.GetFaceX(), 376);
    EXPECT_EQ(row.Icon().GetX(), 104);
}

TEST_F(InstallButtonTest, FloatLayoutIgnoresFaceOffsetsAndTheLabelFlag)
{
    cInstallButton row;
    Make(row);
    row.SetFaceOffset(10, 0);
    row.SetLabelOverFrame(true);
    // The float path works from the frame and icon alone. With the face offset the face would be
    // at 386.25, and with the label flag the label would be at 100.25.
    ASSERT_TRUE(row.SetPositionF(100.25f, 50.5f));
    EXPECT_FLOAT_EQ(row.GetXf(), 100.25f);
    EXPECT_FLOAT_EQ(row.Icon().GetXf(), 104.25f);
    EXPECT_FLOAT_EQ(row.Label().GetXf(), 168.25f);
    // GetXf on the row answers for the frame, at 100.25. The qualified call reaches the base
    // button's own position, which is that of the face.
    EXPECT_FLOAT_EQ(row.cButton::GetXf(), 376.25f);
    EXPECT_FLOAT_EQ(row.cButton::GetYf(), 66.5f);
    EXPECT_EQ(row.GetFaceX(), 376);
    // The whole-number getter rounds the face's 66.5 up to 67, while 376.25 goes down to 376.
    EXPECT_EQ(row.GetFaceY(), 67);
}

class MultiSelectButtonTest : public TestKit::ControlFixture {
protected:
    // A 100 x 40 button at (10, 10) with one 20 x 20 sub-button at (70, 10).
    void Make(cMultiSelectButton& button)
    {
        ASSERT_TRUE(button.Create(&renderer, 1, 1));
        ASSERT_TRUE(button.SetImageFile(0, Image(100, 40)));
        ASSERT_TRUE(button.SetPosition(10, 10));
        std::int32_t index = -1;
        ASSERT_TRUE(button.AddSubButton(&index));
        ASSERT_EQ(index, 0);
        ASSERT_TRUE(button.SetSubButtonImage(0, Image(20, 20, 0xFF20A020u)));
        ASSERT_TRUE(button.SetSubButtonOffset(0, 70, 10));
    }
};

// The steps run on one button and build on each other. The point (85, 25) lies in both the
// sub-button, which covers 80 to 100 by 20 to 40, and the button around it, yet only the
// sub-button reacts. The idle step is needed to bring the sub-button from clicked back to normal
// before the button is tried at (20, 20).
TEST_F(MultiSelectButtonTest, ABusySubButtonKeepsTheClickFromTheButton)
{
    cMultiSelectButton button;
    Make(button);
    struct Step {
        std::int32_t code, x, y;
        std::int32_t sub, own;
    };
    const Step steps[] = {
        {kMouseLeftPressed, 85, 25, kControlPressed, kControlNormal},
        {kMouseLeftHeld, 85, 25, kControlHeld, kControlNormal},
        {kMouseLeftReleased, 85, 25, kControlClicked, kControlNormal},
        {kMouseNone, 85, 25, kControlNormal, kControlNormal},
        // Every sub-button back at 0: the button reacts again.
        {kMouseLeftPressed, 20, 20, kControlNormal, kControlPressed},
        {kMouseLeftReleased, 20, 20, kControlNormal, kControlClicked},
    };
    int i = 0;
    for (const Step& s : steps) {
        Feed(button, s.code, s.x, s.y);
        EXPECT_EQ(button.GetSubButton(0)->GetState(), s.sub) << "step " << i;
        EXPECT_EQ(button.GetState(), s.own) << "step " << i;
        ++i;
    }
}

TEST_F(MultiSelectButtonTest, SubButtonsMoveWithTheButtonAndFollowItsEnable)
{
    cMultiSelectButton button;
    Make(button);
    std::int32_t second = -1;
    ASSERT_TRUE(button.AddSubButton(&second));
    // Offsets may be negative: at x = 200 this sub-button stands at 195, left of the button
    // itself.
    ASSERT_TRUE(button.SetSubButtonOffset(second, -5, 30));
    EXPECT_EQ(button.GetSubButton(0)->GetX(), 80);
    EXPECT_EQ(button.GetSubButton(0)->GetY(), 20);
    ASSERT_TRUE(button.SetPosition(200, 100));
    EXPECT_EQ(button.GetSubButton(0)->GetX(), 270);
    EXPECT_EQ(button.GetSubButton(0)->GetY(), 110);
    EXPECT_EQ(button.GetSubButton(1)->GetX(), 195);
    EXPECT_EQ(button.GetSubButton(1)->GetY(), 130);
    button.SetEnable(false);
    EXPECT_FALSE(button.GetSubButton(0)->IsEnable());
    EXPECT_FALSE(button.GetSubButton(1)->IsEnable());
    // The point is inside the first sub-button's new place at (270, 110), so it is the disabling
    // that stops the press and not a miss.
    Feed(button, kMouseLeftPressed, 275, 115);
    EXPECT_EQ(button.GetSubButton(0)->GetState(), kControlNormal);
    button.SetEnable(true);
    EXPECT_TRUE(button.GetSubButton(1)->IsEnable());

    Manager().Release();
    ASSERT_TRUE(button.Render());
    // One entry for the button and one for each sub-button, with the button first so that the
    // others are drawn over it. The second sub-button counts although it was given no image.
    ASSERT_EQ(Manager().Queue().size(), 3u);
    EXPECT_EQ(Manager().Queue()[0].box, &button);
}

TEST_F(MultiSelectButtonTest, SubButtonsOutOfRangeAnswerFalseOrZero)
{
    cMultiSelectButton button;
    Make(button);
    // Only index 0 exists here, so 1 is the first index past the end. Setters refuse a bad index
    // with false and the measuring calls answer 0.
    for (std::int32_t n : {-1, 1, 7}) {
        EXPECT_FALSE(button.SetSubButtonImage(n, Image(20, 20))) << n;
        EXPECT_FALSE(button.SetSubButtonOffset(n, 1, 1)) << n;
        EXPECT_FALSE(button.SetSubButtonFont(n, kLatinFont)) << n;
        EXPECT_FALSE(button.SetSubButtonText(n, 0, 0, u"x", 0xFFFFFFFFu)) << n;
        EXPECT_EQ(button.GetSubButtonWidth(n), 0u) << n;
        EXPECT_EQ(button.GetSubButtonHeight(n), 0u) << n;
        EXPECT_EQ(button.MeasureSubButtonText(n, u"abc"), 0) << n;
        EXPECT_EQ(button.GetSubButtonLineHeight(n), 0) << n;
    }
    EXPECT_EQ(button.GetSubButtonWidth(0), 20u);
    ASSERT_TRUE(button.SetSubButtonFont(0, kLatinFont));
    EXPECT_EQ(button.GetSubButton(0)->GetFontSize(), 20);
    EXPECT_GT(button.MeasureSubButtonText(0, u"abc"), 0);
    EXPECT_TRUE(button.SetSubButtonText(0, 2, 0, u"9", 0xFFFFFFFFu));
    EXPECT_FALSE(button.GetSubButton(0)->IsEmpty());

    ASSERT_TRUE(button.LoadFont(kLatinFont, 16));
    EXPECT_GT(button.MeasureLabelText(u"Mossback"), button.MeasureLabelTextA("Moss"));
    EXPECT_TRUE(button.DrawLabelText(2, 2, u"Mossback", 0xFFFFFFFFu, true));
    EXPECT_FALSE(button.IsEmpty());

    // Release drops the sub-buttons too, so indices handed out by AddSubButton no longer refer to
    // anything.
    ASSERT_TRUE(button.Release());
    EXPECT_EQ(button.GetSubButtonCount(), 0u);
}

} // namespace
} // namespace Lumra
