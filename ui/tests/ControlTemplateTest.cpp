#include "ui/IconButton.h"
#include "ui/LoadingBox.h"
#include "ui/UIManager.h"
#include "ui/testkit/RecordingRenderer.h"
#include "UiFilesFixture.h"

#include "framework/SingleTone.h"
#include "framework/Text.h"
#include "graphics/PngFile.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace Lumra {
namespace {

constexpr std::int32_t kTemplatePress = kMouseLeftPressed, kTemplateHeld = kMouseLeftHeld,
                       kTemplateRelease = kMouseLeftReleased;

class ControlTemplateTest : public TestKit::UiFilesFixture {
protected:
    void SetUp() override
    {
        UiFilesFixture::SetUp();
        WriteImage("face.png", 128, 44, 0xFF74A94Fu);
        WriteImage("icon.png", 40, 40, 0xFFF2C14Eu);
    }
    static bool Feed(cUIBoxWithFP& box, std::int32_t code, std::int32_t x, std::int32_t y)
    {
        const UIInputEvent e{code, x, y};
        return box.ProcessInput(&e, 1);
    }
    // The screen rectangles of one manager frame, in drawing order.
    std::vector<cRecordingRenderer::Rect> Frame(const std::function<void()>& queue)
    {
        renderer.draws.clear();
        queue();
        EXPECT_TRUE(Manager().Render());
        std::vector<cRecordingRenderer::Rect> rects;
        for (const auto& draw : renderer.draws) {
            rects.push_back(renderer.ScreenRect(draw));
        }
        return rects;
    }
};

// Every instance keeps its icon at the offset from the control's corner,
// wherever the control goes: set directly, by a drag, or by a press shift.
TEST_F(ControlTemplateTest, IconsKeepTheirOffsetWhereverTheControlMoves)
{
    cIconButton<cButton> button;
    cIconButton<cStaticText> text;
    cIconButton<cRadioBox> radio;
    struct Case {
        const char* what;
        cUIBoxWithFP* control;
        cImageBox* icon;
        std::function<bool(std::int32_t, std::int32_t)> setOffset;
    };
    const Case cases[] = {
        {"button", &button, &button.Icon(), [&](std::int32_t x, std::int32_t y) { return button.SetIconOffset(x, y); }},
        {"text", &text, &text.Icon(), [&](std::int32_t x, std::int32_t y) { return text.SetIconOffset(x, y); }},
        {"radio", &radio, &radio.Icon(), [&](std::int32_t x, std::int32_t y) { return radio.SetIconOffset(x, y); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(c.control->Create(&renderer, 100, 40));
        // Made 1 x 1 at the control's corner.
        EXPECT_EQ(c.icon->GetWidth(), 1u);
        EXPECT_EQ(c.icon->GetX(), 0);
        EXPECT_EQ(c.icon->GetY(), 0);
        ASSERT_TRUE(c.control->SetPosition(100, 50));
        ASSERT_TRUE(c.setOffset(11, -3));
        EXPECT_EQ(c.control->GetX(), 100);
        EXPECT_EQ(c.icon->GetX(), 111);
        EXPECT_EQ(c.icon->GetY(), 47);
        ASSERT_TRUE(c.control->SetPosition(40, 200));
        EXPECT_EQ(c.icon->GetX(), 51);
        EXPECT_EQ(c.icon->GetY(), 197);
    }

    // A movable text dragged by (30, 20) takes its icon along.
    text.SetMovable(true);
    ASSERT_TRUE(Feed(text, kTemplatePress, 50, 210));
    ASSERT_TRUE(Feed(text, kTemplateHeld, 80, 230));
    ASSERT_TRUE(Feed(text, kTemplateRelease, 80, 230));
    EXPECT_EQ(text.GetX(), 70);
    EXPECT_EQ(text.Icon().GetX(), 81);
    EXPECT_EQ(text.Icon().GetY(), 217);

    // A button without its own pressed image sinks by one pixel while held;
    // its icon sinks with it and comes back on release.
    ASSERT_TRUE(Feed(button, kTemplatePress, 60, 210));
    EXPECT_EQ(button.GetState(), kControlPressed);
    EXPECT_EQ(button.GetX(), 41);
    EXPECT_EQ(button.Icon().GetX(), 52);
    EXPECT_EQ(button.Icon().GetY(), 198);
    ASSERT_TRUE(Feed(button, kTemplateRelease, 60, 210));
    EXPECT_EQ(button.GetState(), kControlClicked);
    EXPECT_EQ(button.Icon().GetX(), 51);
    EXPECT_EQ(button.Icon().GetY(), 197);
}

TEST_F(ControlTemplateTest, IconIsDrawnOnceRightAfterItsControl)
{
    cIconButton<cButton> button;
    ASSERT_TRUE(button.Create(&renderer, 16, 16));
    ASSERT_TRUE(button.AddImageFile(File("face.png")));
    ASSERT_TRUE(button.Icon().AddImageFile(File("icon.png")));
    ASSERT_TRUE(button.SetIconOffset(11, 2));
    ASSERT_TRUE(button.SetPosition(20, 30));
    cImageBox cover;
    ASSERT_TRUE(cover.Create(&renderer, 10, 10));
    cover.SetPosition(300, 300);

    auto rects = Frame([&] {
        button.Render();
        cover.Render();
    });
    ASSERT_EQ(rects.size(), 3u);
    EXPECT_FLOAT_EQ(rects[0].left, 20.0f);
    EXPECT_FLOAT_EQ(rects[0].right, 148.0f);
    EXPECT_FLOAT_EQ(rects[1].left, 31.0f);
    EXPECT_FLOAT_EQ(rects[1].top, 32.0f);
    EXPECT_FLOAT_EQ(rects[1].right, 71.0f);
    EXPECT_FLOAT_EQ(rects[2].left, 300.0f);

    // A window draws its items straight: the same two quads.
    renderer.draws.clear();
    ASSERT_TRUE(button.Draw());
    EXPECT_EQ(renderer.draws.size(), 2u);

    // A fully transparent control is never queued; its icon still shows.
    button.SetColor(0x00FFFFFFu);
    rects = Frame([&] { button.Render(); });
    ASSERT_EQ(rects.size(), 1u);
    EXPECT_FLOAT_EQ(rects[0].left, 31.0f);

    // Hidden: nothing at all.
    button.SetColor(0xFFFFFFFFu);
    button.SetVisible(false);
    EXPECT_TRUE(Frame([&] { button.Render(); }).empty());
    renderer.draws.clear();
    ASSERT_TRUE(button.Draw());
    EXPECT_TRUE(renderer.draws.empty());
}

TEST_F(ControlTemplateTest, RadioIconButtonSelectsItselfAndClearsItsGroupInOneFrame)
{
    cIconButton<cRadioBox> a, b, c;
    for (auto* r : {&a, &b, &c}) {
        ASSERT_TRUE(r->Create(&renderer, 50, 20));
    }
    EXPECT_EQ(a.GetDisabledFrame(), 6);
    a.SetGroupStart(true);
    a.SetPosition(0, 0);
    b.SetPosition(0, 30);
    c.SetPosition(0, 60);
    a.Select(true);
    ASSERT_TRUE(Feed(c, kTemplatePress, 10, 70));
    ASSERT_TRUE(Feed(c, kTemplateRelease, 10, 70));
    EXPECT_EQ(c.GetState(), kControlSelected);
    EXPECT_TRUE(c.IsSelected());
    EXPECT_FALSE(a.IsSelected());
    EXPECT_FALSE(b.IsSelected());
    // Clicking it again is a plain click.
    ASSERT_TRUE(Feed(c, kTemplatePress, 10, 70));
    ASSERT_TRUE(Feed(c, kTemplateRelease, 10, 70));
    EXPECT_EQ(c.GetState(), kControlClicked);

    // A disabled control takes no input at all.
    b.SetEnable(false);
    ASSERT_TRUE(Feed(b, kTemplatePress, 10, 40));
    ASSERT_TRUE(Feed(b, kTemplateRelease, 10, 40));
    EXPECT_FALSE(b.IsSelected());
    EXPECT_EQ(b.GetState(), kControlNormal);
}

TEST_F(ControlTemplateTest, LoadingBarSizeFollowsTheControl)
{
    struct Case {
        std::uint32_t width, height, barWidth, barHeight;
    };
    const Case cases[] = {{100, 40, 80, 8}, {3, 3, 2, 1}, {1, 1, 1, 1}, {128, 44, 102, 9}, {256, 64, 205, 13}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.width << " x " << c.height);
        cLoadingBox<cButton> box;
        ASSERT_TRUE(box.Create(&renderer, c.width, c.height, nullptr, 0));
        EXPECT_EQ(box.GetWidth(), c.width);
        EXPECT_EQ(box.Bar().GetWidth(), c.barWidth);
        EXPECT_EQ(box.Bar().GetHeight(), c.barHeight);
        EXPECT_TRUE(box.Bar().IsBackgroundFirst());
        ASSERT_TRUE(box.SetPosition(10, 20));
        // Centred across, just below the middle line.
        EXPECT_EQ(box.Bar().GetX(), 10 + std::int32_t(c.width / 2) - std::int32_t(c.barWidth / 2));
        EXPECT_EQ(box.Bar().GetY(),
                  20 + std::int32_t(c.height / 2) + std::int32_t(c.barHeight) - std::int32_t(c.barHeight / 2));
    }

    // The button alone, without a bar, still works as a button.
    cLoadingBox<cButton> plain;
    ASSERT_TRUE(plain.Create(&renderer, 100, 40));
    ASSERT_TRUE(plain.SetPosition(5, 5));
    ASSERT_TRUE(plain.AddImageFile(File("face.png")));
    EXPECT_EQ(plain.GetWidth(), 128u);

    // Loading the face sizes the button; the bar follows and stays centred.
    cLoadingBox<cButton> herb;
    ASSERT_TRUE(herb.Create(&renderer, 16, 16, nullptr, 0));
    ASSERT_TRUE(herb.SetPosition(200, 100));
    ASSERT_TRUE(herb.AddImageFile(File("face.png")));
    EXPECT_EQ(herb.Bar().GetWidth(), 102u);
    EXPECT_EQ(herb.Bar().GetHeight(), 9u);
    EXPECT_EQ(herb.Bar().GetX(), 200 + 64 - 51);
    EXPECT_EQ(herb.Bar().GetY(), 100 + 22 + 9 - 4);
    // A press shift takes the bar along.
    ASSERT_TRUE(Feed(herb, kTemplatePress, 210, 110));
    EXPECT_EQ(herb.Bar().GetX(), 201 + 64 - 51);
    ASSERT_TRUE(Feed(herb, kTemplateRelease, 210, 110));
    EXPECT_EQ(herb.GetState(), kControlClicked);
    EXPECT_EQ(herb.Bar().GetX(), 200 + 64 - 51);
}

// The owner feeds the job's progress into the bar frame by frame: the fill
// grows over the background, which is drawn first, and the bar goes and
// comes with its button.
TEST_F(ControlTemplateTest, LoadingAnimationFillsTheBarOverItsButton)
{
    cLoadingBox<cButton> herb;
    ASSERT_TRUE(herb.Create(&renderer, 100, 40, nullptr, 0));
    ASSERT_TRUE(herb.SetPosition(100, 100));
    herb.Bar().MainLeft().AddImageFile(File("icon.png"));
    herb.Bar().MainLeft().SetDrawLayers(true);
    herb.Bar().MainLeft().SetSize(2, 8);

    // A job of 10 s seen at 0, 2.5, 5 and 10 s.
    const std::uint32_t start = 0x80000000u;
    struct Step {
        std::uint32_t now;
        float fill; // the fill's drawn width
        bool caps;
    };
    const Step steps[] = {{start, 0.0f, false},
                          {start + 2500, 20.0f, true},
                          {start + 5000, 40.0f, true},
                          {start + 10000, 80.0f, true},
                          {start + 12000, 80.0f, true}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.now - start);
        ASSERT_TRUE(herb.Bar().SetValue(float(s.now - start) / 10000.0f, false));
        EXPECT_EQ(herb.Bar().MainLeft().IsVisible(), s.caps);
        const auto rects = Frame([&] { herb.Render(); });
        // Button, background, (cap,) fill; the label has no font.
        ASSERT_GE(rects.size(), 3u);
        EXPECT_FLOAT_EQ(rects[0].left, 100.0f);
        EXPECT_FLOAT_EQ(rects[0].right, 200.0f);
        EXPECT_FLOAT_EQ(rects[1].left, 110.0f) << "the background under the fill";
        EXPECT_FLOAT_EQ(rects[1].right, 190.0f);
        EXPECT_FLOAT_EQ(rects[1].top, 124.0f);
        EXPECT_FLOAT_EQ(rects[1].bottom, 132.0f);
        const auto& fill = rects.back();
        EXPECT_FLOAT_EQ(fill.right - fill.left, s.fill);
        EXPECT_EQ(rects.size(), s.caps ? 4u : 3u);
    }

    // Hidden with its button; shown again without caps at an empty bar.
    ASSERT_TRUE(herb.SetVisible(false));
    EXPECT_FALSE(herb.Bar().IsVisible());
    EXPECT_TRUE(Frame([&] { herb.Render(); }).empty());
    ASSERT_TRUE(herb.Bar().SetValue(0.0f, false));
    ASSERT_TRUE(herb.SetVisible(true));
    EXPECT_TRUE(herb.Bar().IsVisible());
    EXPECT_FALSE(herb.Bar().MainLeft().IsVisible());
    EXPECT_EQ(Frame([&] { herb.Render(); }).size(), 3u);

    // Disabled together; the depth goes to every piece.
    ASSERT_TRUE(herb.SetEnable(false));
    EXPECT_FALSE(herb.Bar().IsEnable());
    herb.SetDepth(200);
    EXPECT_EQ(herb.Bar().MainMiddle().GetDepth(), 200);
    EXPECT_EQ(herb.Bar().BgMiddle().GetDepth(), 200);
}

} // namespace
} // namespace Lumra
