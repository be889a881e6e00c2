#include "ui/ScrollBar.h"
#include "ui/ScrollList.h"
#include "ui/UIManager.h"
#include "ui/testkit/RecordingRenderer.h"
#include "UiRootFixture.h"

#include "framework/GameClock.h"
#include "framework/SingleTone.h"
#include "platform/HeadlessWindow.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace Lumra {
namespace {

// A box that remembers the codes it was given.
class cListedBox : public cUIBoxWithFP {
public:
    bool ProcessInput(const UIInputEvent* events, int count) override
    {
        if (count > 0) {
            codes.push_back(events[0].code);
        }
        return true;
    }
    std::vector<std::int32_t> codes;
};

class ScrollTest : public TestKit::UiClockFixture {
protected:
    ScrollTest() : UiClockFixture(4) {}

    // A 100 x 200 list at (0, 0) with `count` items of 100 x 50.
    void MakeList(int count)
    {
        ASSERT_TRUE(list.Create(&renderer, 100, 200));
        items.clear();
        for (int i = 0; i < count; ++i) {
            items.push_back(std::make_unique<cListedBox>());
            ASSERT_TRUE(items.back()->Create(&renderer, 100, 50));
            list.AddItem(items.back().get());
        }
    }
    void Send(std::int32_t code, int x, int y, std::uint32_t advanceMs = 16)
    {
        clock.now += advanceMs;
        const UIInputEvent event{code, x, y};
        ASSERT_TRUE(list.ProcessInput(&event, 1));
    }
    // Press at y0, hold through the given ys, release and a first idle frame.
    void Drag(int y0, std::initializer_list<int> ys, std::uint32_t stepMs = 16)
    {
        Send(kMouseLeftPressed, 50, y0, stepMs);
        int last = y0;
        for (int y : ys) {
            Send(kMouseLeftHeld, 50, y, stepMs);
            last = y;
        }
        Send(kMouseLeftReleased, 50, last, 0);
        Send(kMouseNone, 50, last, 0);
    }
    void Idle(std::uint32_t ms)
    {
        for (std::uint32_t t = 0; t < ms; t += 10) {
            Send(kMouseNone, 50, 100, 10);
        }
    }
    // A slow drag 180 up, held long enough not to glide, then at rest:
    // mid-list, so a flick either way stays inside the range.
    void DragToMiddle()
    {
        Send(kMouseLeftPressed, 50, 190);
        Send(kMouseLeftHeld, 50, 10);
        clock.now += 400;
        Send(kMouseLeftReleased, 50, 10, 0);
        Send(kMouseNone, 50, 10, 0);
        Idle(200);
    }
    std::int32_t Offset() { return list.GetScrollBar().GetOffsetY(); }

    cScrollList list;
    std::vector<std::unique_ptr<cListedBox>> items;
};

TEST_F(ScrollTest, LayoutStacksItemsAndSetsTheContentSize)
{
    struct Case {
        bool horizontal, reverse;
        std::int32_t spacing;
        std::int32_t firstX, firstY, lastX, lastY, contentW, contentH;
    };
    // Three items of 100 x 50 with item origin (5, 7).
    const Case cases[] = {
        {false, false, 0, 5, 7, 5, 107, 100, 150},
        {false, false, 4, 5, 7, 5, 115, 100, 162},
        {false, true, 0, 5, 107, 5, 7, 100, 150},
        {true, false, 4, 5, 7, 205, 7, 300, 54},
    };
    for (const Case& c : cases) {
        cScrollList l;
        ASSERT_TRUE(l.Create(&renderer, 100, 200));
        l.SetHorizontal(c.horizontal);
        l.SetReverse(c.reverse);
        l.SetSpacing(c.spacing);
        l.SetItemOrigin(5, 7);
        cListedBox boxes[3];
        for (int i = 0; i < 3; ++i) {
            ASSERT_TRUE(boxes[i].Create(&renderer, 100, 50));
            EXPECT_EQ(l.AddItem(&boxes[i]), i + 1);
        }
        EXPECT_EQ(l.AddItem(nullptr), 0);
        EXPECT_EQ(boxes[0].GetX(), c.firstX);
        EXPECT_EQ(boxes[0].GetY(), c.firstY);
        EXPECT_EQ(boxes[2].GetX(), c.lastX);
        EXPECT_EQ(boxes[2].GetY(), c.lastY);
        EXPECT_EQ(l.GetScrollBar().GetContentWidth(), c.contentW);
        EXPECT_EQ(l.GetScrollBar().GetContentHeight(), c.contentH);
        l.Release();
    }
}

TEST_F(ScrollTest, ListThatFitsHidesItsThumbAndSnapsBack)
{
    MakeList(3); // 150 of 200 pixels
    EXPECT_FALSE(list.GetScrollBar().VerticalThumb().IsVisible());
    Drag(100, {90, 70, 50});
    EXPECT_LT(Offset(), 0);
    Idle(200);
    EXPECT_EQ(Offset(), 0);
    EXPECT_EQ(items[0]->GetY(), 0);
    EXPECT_FALSE(list.GetScrollBar().IsBouncing());
    EXPECT_FALSE(list.GetScrollBar().VerticalThumb().IsVisible());
}

TEST_F(ScrollTest, DragFollowsTheCursorAndMovesTheThumb)
{
    MakeList(8); // 400 pixels, range 200
    Send(kMouseLeftPressed, 50, 150);
    EXPECT_TRUE(list.GetScrollBar().VerticalThumb().IsVisible());
    Send(kMouseLeftHeld, 50, 130);
    Send(kMouseLeftHeld, 50, 50);
    EXPECT_EQ(Offset(), -100);
    EXPECT_EQ(items[0]->GetY(), -100);
    EXPECT_EQ(items[2]->GetY(), 0);
    // Half way: the thumb is half way down the free height (200 - 18).
    EXPECT_EQ(list.GetScrollBar().VerticalThumb().GetY(), 91);
    EXPECT_EQ(list.GetScrollBar().VerticalThumb().GetX(), 100 - 4 - 2);
    // Held slowly: no glide, stays where it was let go.
    clock.now += 400;
    Send(kMouseLeftReleased, 50, 50, 0);
    Send(kMouseNone, 50, 50, 0);
    EXPECT_FALSE(list.GetScrollBar().IsGliding());
    Idle(300);
    EXPECT_EQ(Offset(), -100);
    // The thumbs fade out once nothing moves.
    EXPECT_EQ(list.GetScrollBar().GetThumbAlpha(), 0);
}

TEST_F(ScrollTest, PullingPastTheStartMeetsGrowingResistanceAndSpringsBack)
{
    MakeList(8);
    Send(kMouseLeftPressed, 50, 10);
    std::int32_t previous = 0;
    for (int y = 15; y <= 195; y += 5) {
        Send(kMouseLeftHeld, 50, y);
        EXPECT_LE(Offset(), 80);
        EXPECT_LE(Offset() - previous, 5);
        EXPECT_GE(Offset(), previous);
        previous = Offset();
    }
    // 185 pixels of pull move the contents less than 80.
    EXPECT_GT(Offset(), 40);
    EXPECT_LT(Offset(), 80);
    Send(kMouseLeftReleased, 50, 195, 0);
    Send(kMouseNone, 50, 195, 0);
    EXPECT_TRUE(list.GetScrollBar().IsBouncing());
    clock.now += 75;
    Send(kMouseNone, 50, 195, 0);
    EXPECT_GT(Offset(), 0);
    EXPECT_LT(Offset(), previous);
    clock.now += 75;
    Send(kMouseNone, 50, 195, 0);
    EXPECT_EQ(Offset(), 0);
    EXPECT_EQ(items[0]->GetY(), 0);
    EXPECT_FALSE(list.GetScrollBar().IsBouncing());
}

TEST_F(ScrollTest, OffsetBeyondEightyPixelsDoesNotMove)
{
    MakeList(8);
    Send(kMouseLeftPressed, 50, 10);
    Send(kMouseLeftHeld, 50, 100); // 90 in one step: factor 1 from 0
    EXPECT_EQ(Offset(), 90);
    Send(kMouseLeftHeld, 50, 190);
    EXPECT_EQ(Offset(), 90);
    // Pushing back towards the range is resisted the same way.
    Send(kMouseLeftHeld, 50, 150);
    EXPECT_EQ(Offset(), 90);
}

TEST_F(ScrollTest, PullingPastTheEndSpringsBackToTheEnd)
{
    MakeList(5); // 250 pixels, range 50
    Send(kMouseLeftPressed, 50, 190);
    Send(kMouseLeftHeld, 50, 100); // from inside the range: factor 1
    EXPECT_EQ(Offset(), -90);
    Send(kMouseLeftHeld, 50, 60); // 40 past the end: factor 0.5
    EXPECT_EQ(Offset(), -110);
    clock.now += 400;
    Send(kMouseLeftReleased, 50, 60, 0);
    Send(kMouseNone, 50, 60, 0);
    Idle(160);
    EXPECT_EQ(Offset(), -50);
    EXPECT_EQ(items[0]->GetY(), -50);
}

TEST_F(ScrollTest, TapReachesTheItemAndDragDoesNot)
{
    MakeList(8);
    // Moves of up to 10 pixels keep the item's events.
    Send(kMouseLeftPressed, 50, 20);
    Send(kMouseLeftHeld, 50, 30);
    EXPECT_FALSE(list.GetScrollBar().IsScrollDragging());
    EXPECT_EQ(items[0]->codes, (std::vector<std::int32_t>{kMouseLeftPressed, kMouseLeftHeld}));
    Send(kMouseLeftReleased, 50, 30);
    EXPECT_EQ(items[0]->codes.back(), kMouseLeftReleased);
    Send(kMouseNone, 50, 30);
    // A move of 11 pixels turns the item's events into "none".
    items[0]->codes.clear();
    Send(kMouseLeftPressed, 50, 20);
    Send(kMouseLeftHeld, 50, 31);
    EXPECT_TRUE(list.GetScrollBar().IsScrollDragging());
    Send(kMouseLeftReleased, 50, 31);
    EXPECT_EQ(items[0]->codes, (std::vector<std::int32_t>{kMouseLeftPressed, kMouseNone, kMouseNone}));
}

TEST_F(ScrollTest, FlickGlidesWithVelocityFromDistanceAndTime)
{
    struct Case {
        int fromY, toY;
        std::uint32_t ms;
        bool glides;
        float velocity;
    };
    const Case cases[] = {
        {150, 50, 200, true, -7.6923f},  // 100 up in 200 ms
        {50, 150, 200, false, 0.0f},     // down from the start: out of range at release
        {190, 10, 290, true, -20.0769f}, // 180 up in 290 ms: no lower limit
        {150, 50, 320, false, 0.0f},     // held too long
        {150, 145, 100, false, 0.0f},    // a tap
    };
    for (const Case& c : cases) {
        MakeList(20); // range 800
        DragToMiddle();
        const std::int32_t start = Offset();
        ASSERT_EQ(start, -180);
        if (c.fromY < c.toY && c.fromY == 50) {
            // Flick down from the very start instead: out of range after the pull.
            list.ResetScroll();
        }
        Send(kMouseLeftPressed, 50, c.fromY, 0);
        Send(kMouseLeftHeld, 50, c.toY, c.ms);
        Send(kMouseNone, 50, c.toY, 0);
        EXPECT_EQ(list.GetScrollBar().IsGliding(), c.glides) << c.fromY << "->" << c.toY;
        if (c.glides) {
            // One step already went by on the release frame, at t = 0.
            EXPECT_NEAR(list.GetScrollBar().GetGlideVelocityY(), c.velocity, 1e-3);
            const std::int32_t released = Offset();
            Idle(1600);
            EXPECT_FALSE(list.GetScrollBar().IsGliding());
            EXPECT_LT(Offset(), released);
            // Any overshoot springs back into the range.
            Idle(200);
            EXPECT_GE(Offset(), -800);
            EXPECT_FALSE(list.GetScrollBar().IsBouncing());
        }
        list.Release();
        items.clear();
    }
}

TEST_F(ScrollTest, DownwardFlickIsLimitedToEightPixelsAStep)
{
    MakeList(20);
    DragToMiddle();
    Send(kMouseLeftPressed, 50, 10, 0);
    Send(kMouseLeftHeld, 50, 190, 200); // 13.85 without the limit
    Send(kMouseNone, 50, 190, 0);
    ASSERT_TRUE(list.GetScrollBar().IsGliding());
    EXPECT_FLOAT_EQ(list.GetScrollBar().GetGlideVelocityY(), 8.0f);
}

TEST_F(ScrollTest, ResizeResetsTheScroll)
{
    MakeList(8);
    Send(kMouseLeftPressed, 50, 150);
    Send(kMouseLeftHeld, 50, 50);
    ASSERT_EQ(Offset(), -100);
    ASSERT_TRUE(list.SetSize(100, 300));
    EXPECT_EQ(Offset(), 0);
    EXPECT_EQ(items[0]->GetY(), 0);
    EXPECT_EQ(list.GetScrollBar().GetHeight(), 300u);
}

// The wheel, as the window reports it, scrolls the list under the cursor by
// 48 pixels a notch, within its contents, and shows the thumb.
TEST_F(ScrollTest, TheWheelScrollsTheListUnderTheCursor)
{
    MakeList(10); // 500 high in a 200 high view
    cHeadlessAPI mouse;
    ASSERT_TRUE(mouse.Create(640, 480));
    const auto frame = [&](std::vector<WindowEvent> input) {
        clock.now += 16;
        mouse.QueueFrame(std::move(input));
        ASSERT_TRUE(mouse.Pump());
        UIInputEvent event;
        int count = 0;
        ASSERT_TRUE(mouse.GetMouseState(&event, &count));
        ASSERT_TRUE(list.ProcessInput(&event, count));
    };
    struct Turn {
        const char* what;
        int notches;
        std::int32_t x;
        std::int32_t offset;
    };
    const Turn turns[] = {
        {"towards the user: on down the list", -2, 50, -96},
        {"beside the list: nothing", -1, 300, -96},
        {"held at the end", -9, 50, -300},
        {"away from the user: back up", 1, 50, -252},
        {"held at the start", 20, 50, 0},
    };
    for (const Turn& turn : turns) {
        SCOPED_TRACE(turn.what);
        frame({WindowEvent::Wheel(turn.notches, turn.x, 100)});
        EXPECT_EQ(list.GetScrollBar().GetOffsetY(), turn.offset);
        EXPECT_EQ(items[0]->GetY(), turn.offset) << "the items follow";
        frame({});
        EXPECT_EQ(list.GetScrollBar().GetOffsetY(), turn.offset) << "the next frames keep it";
    }
    frame({WindowEvent::Wheel(-1, 50, 100)});
    EXPECT_TRUE(list.GetScrollBar().VerticalThumb().IsVisible());
    EXPECT_GT(list.GetScrollBar().GetThumbAlpha(), 0);
}

TEST_F(ScrollTest, BarQueuesOnlyItsThumbs)
{
    cScrollBar bar;
    ASSERT_TRUE(bar.Create(&renderer, 100, 100));
    bar.SetContent(0, 0, 300, 300);
    bar.UpdateThumb();
    const UIInputEvent press{kMouseLeftPressed, 10, 10};
    for (int i = 0; i < 20; ++i) {
        ASSERT_TRUE(bar.ProcessInput(&press, 1));
    }
    EXPECT_EQ(bar.GetThumbAlpha(), 255);
    bar.Render();
    ASSERT_EQ(Manager().Queue().size(), 2u);
    EXPECT_EQ(Manager().Queue()[0].box, &bar.HorizontalThumb());
    EXPECT_EQ(Manager().Queue()[1].box, &bar.VerticalThumb());
}

} // namespace
} // namespace Lumra
