/*
 * Lays out quest-style bars, a gauge, framed boxes, an animation and a carousel, draws them in one
 * frame and checks chosen pixels and item widths. Time moves only when the test advances its fake
 * clock, and a control takes up the new time at its next ProcessInput, so each advance is followed
 * by one. The carousel is then dragged and drawn again in a second frame. Both frames are saved as
 * pictures, since the checks touch only a few points.
 */
#include "graphics/AnimationBox.h"
#include "ui/AnimationFrameText.h"
#include "ui/Button.h"
#include "ui/GageBox.h"
#include "ui/QuestBar.h"
#include "ui/ResizingBox.h"
#include "ui/ScreenBox.h"
#include "ui/ScrollSelector.h"
#include "ui/UIManager.h"

#include "framework/SingleTone.h"
#include "framework/testkit/FakeClock.h"
#include "framework/testkit/TempDir.h"
#include "graphics/PngFile.h"
#include "graphics/RenderTarget.h"
#include "graphics/gl/GlObjects.h"
#include "graphics/gl/GlRenderer.h"
#include "graphics/gl/HiddenGlWindow.h"
#include "graphics/gltestkit/HiddenGlSurface.h"
#include "platform/RecordingMessageBox.h"

#include "ui/tests/GameFonts.h"
#include "UiGlFixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

namespace Lumra {
namespace {

constexpr std::uint32_t kGaugePixelWidth = 480;
constexpr std::uint32_t kGaugePixelHeight = 320;
// Stands for bare ground in the carousel check, so it has to equal the colour a frame is cleared
// to.
constexpr std::uint32_t kGaugePixelClear = 0xFF204060u;

class GaugePixelTest : public TestKit::cUiGlTest<kGaugePixelWidth, kGaugePixelHeight> {
protected:
    // Takes the base type so that the plain bars and the gauge get the same pictures, order and
    // depth.
    void Dress(cProgressBox& bar, std::uint32_t width, std::int32_t x, std::int32_t y)
    {
        ASSERT_TRUE(DressQuestBar(bar, width));
        bar.SetBackgroundFirst(true);
        bar.SetDepth(900);
        ASSERT_TRUE(bar.SetPosition(x, y));
    }

    TestKit::cFakeClock m_clock;
};

// Bars at three values, a gauge mid-drop, a frame with a label, an
// animation on its second frame and a carousel of buttons.
TEST_F(GaugePixelTest, GaugesFramesAnimationAndCarousel)
{
    cProgressBox bars[3];
    const float values[] = {1.0f, 0.5f, 0.0f};
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(bars[i].Create(m_renderer.get(), 160, 16, TestKit::kLatinFont.c_str(), 12));
        // The tops fall at 20, 50 and 80; the gauge follows at 110.
        Dress(bars[i], 160, 30, 20 + 30 * i);
        ASSERT_TRUE(bars[i].SetValue(values[i], false));
        // White in a dark outline, as the game's gauges: the fill and the
        // trough both lie under it.
        bars[i].Label().SetTextStyle(kTextOutline);
        bars[i].Label().SetOutlineColor(0xFF3B2519u);
        ASSERT_TRUE(bars[i].SetText(i == 1 ? u"50%" : u"", 0xFFFFFFFFu));
    }
    cGageBox gauge;
    ASSERT_TRUE(gauge.Create(m_renderer.get(), 160, 16, nullptr, 0));
    Dress(gauge, 160, 30, 110);
    ASSERT_TRUE(gauge.SetDecreaseImage(kQuestBarMainMiddle));
    gauge.DecreaseOverlay().SetColor(0xFFE04030u);
    // Switched on before the new value is set, so that the drop to 0.3 is animated.
    gauge.SetAnimate(true);
    ASSERT_TRUE(gauge.SetValue(0.3f, false));
    // Ten steps of 13 move the clock by 130 in all; no events are passed, so time alone drives the
    // gauge.
    for (int step = 0; step < 10; ++step) {
        m_clock.Advance(13);
        ASSERT_TRUE(gauge.ProcessInput(nullptr, 0));
    }

    cResizingBox frame;
    ASSERT_TRUE(frame.LoadXML(m_renderer.get(), u"ResourceFiles/Common/PopupWnd.xml", 180, 90));
    ASSERT_TRUE(frame.SetPosition(260, 20));
    ASSERT_TRUE(frame.LoadFont(TestKit::kLatinFont, 14));
    ASSERT_TRUE(frame.DrawTextW(20, 34, u"Nine pieces", 0xFF000000u, true, false));
    // The same XML at a smaller size and with no text.
    cResizingBox bar;
    ASSERT_TRUE(bar.LoadXML(m_renderer.get(), u"ResourceFiles/Common/PopupWnd.xml", 120, 40));
    ASSERT_TRUE(bar.SetPosition(260, 120));

    // Declared ahead of the animation that is given its address, so it is destroyed after it.
    cUIFrameSource source(m_renderer.get());
    cAnimationBox animation;
    ASSERT_TRUE(animation.Create(&source, 1, 1));
    ASSERT_TRUE(animation.AddFrame(u"ResourceFiles/Common/PopupNoBtn.lsf", 100));
    ASSERT_TRUE(animation.AddFrame(u"ResourceFiles/Quest/quest_mark.lsf", 100));
    ASSERT_TRUE(animation.SetPosition(400, 120));
    animation.Play();
    // One past the first frame's 100 and well short of the 200 both frames take, hence index 1.
    m_clock.Advance(101);
    ASSERT_TRUE(animation.ProcessInput(nullptr, 0));
    ASSERT_EQ(animation.GetCurrentFrameIndex(), 1u);

    cScrollSelector carousel;
    ASSERT_TRUE(carousel.Create(kGaugePixelWidth, kGaugePixelHeight, nullptr, cScrollSelector::kModeCarousel));
    carousel.SetMinScale(0.5f);
    std::vector<std::unique_ptr<cButton>> items;
    // Seven items put index 3 in the middle, with three on each side.
    for (int i = 0; i < 7; ++i) {
        auto button = std::make_unique<cButton>();
        ASSERT_TRUE(button->Create(m_renderer.get(), 90, 90));
        ASSERT_TRUE(button->SetImageFile(0, i % 2 ? u"ResourceFiles/Common/PopupYesBtn.lsf"
                                                  : u"ResourceFiles/Common/PopupNoBtn.lsf"));
        ASSERT_TRUE(button->SetSize(90, 90));
        // The carousel gets a bare pointer while the vector owns the button; moving the unique_ptr
        // leaves the button's address unchanged.
        ASSERT_TRUE(carousel.AddItem(button.get()));
        items.push_back(std::move(button));
    }

    const auto pixels = Frame([&] {
        for (cProgressBox& b : bars) {
            ASSERT_TRUE(b.Render());
        }
        ASSERT_TRUE(gauge.Render());
        ASSERT_TRUE(frame.Render());
        ASSERT_TRUE(bar.Render());
        ASSERT_TRUE(animation.Render());
        ASSERT_TRUE(carousel.Render());
    });
    // Saved ahead of the pixel checks, so a failing one still leaves its picture to look at.
    Save(pixels, "gauges.png");

    // The half bar is filled on its left half and empty on its right.
    const int y = 20 + 30 + 8;
    // The bar's 160 pixels start at x 30, so its half lies at 110, between the two points; y is
    // 58, 8 below the bar's top.
    EXPECT_NE(At(pixels, 60, y), At(pixels, 170, y));
    EXPECT_EQ(At(pixels, 60, 20 + 8), At(pixels, 60, y)) << "full and half bars share their left fill";
    // The centred carousel item is drawn full size at the bottom middle.
    const cButton& middle = *items[3];
    EXPECT_EQ(middle.GetWidth(), 90u);
    // The point is (240, 275), the centre of a 90-pixel item standing on the bottom edge.
    EXPECT_NE(At(pixels, int(kGaugePixelWidth / 2), int(kGaugePixelHeight) - 45), kGaugePixelClear);
    EXPECT_LT(items[0]->GetWidth(), 90u);

    // Half-way through a drag to the left the two middle items share the
    // centre, each between the end sizes.
    const UIInputEvent press{kMouseLeftPressed, 300, 280};
    ASSERT_TRUE(carousel.ProcessInput(&press, 1));
    // Moves to 285, 270 and 255 end 45 left of the press, half an item's width. No release is
    // sent, so the carousel is drawn still held.
    for (int x = 285; x >= 255; x -= 15) {
        m_clock.Advance(16);
        const UIInputEvent move{kMouseLeftHeld, x, 280};
        ASSERT_TRUE(carousel.ProcessInput(&move, 1));
    }
    const auto dragged = Frame([&] { ASSERT_TRUE(carousel.Render()); });
    Save(dragged, "gauges_drag.png");
    EXPECT_LT(items[3]->GetWidth(), 90u);
    // Item 4 has come nearer the centre than item 5, so it must be the wider.
    EXPECT_GT(items[4]->GetWidth(), items[5]->GetWidth());
    // The buttons go only after the carousel's last input and drawing; neither may follow this
    // line.
    items.clear();
}

} // namespace
} // namespace Lumra
