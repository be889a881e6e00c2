/*
 * Drives a cScrollSelector carousel with mouse events on a fake clock and checks where its row of
 * buttons goes. Make fills the selector, Frame advances the clock and sends one event, Settle runs
 * frames until the row has stopped and counts the change reports, and ExpectAtRest checks the
 * final picture. A typical test presses, holds and releases through Frame, looks at the target
 * while the row still glides, then settles it and checks the selection. The selector gets bare
 * pointers to buttons owned by the fixture, so it has to be released before they are destroyed.
 */
#include "ui/Button.h"
#include "ui/ScrollSelector.h"
#include "ui/UIManager.h"
#include "ui/testkit/RecordingRenderer.h"
#include "UiRootFixture.h"

#include "framework/SingleTone.h"
#include "framework/testkit/FakeClock.h"
#include "framework/testkit/TempDir.h"
#include "sound/RecordingSoundDevice.h"
#include "sound/SoundFactory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace Lumra {
namespace {

constexpr std::uint32_t kScreenW = 1024, kScreenH = 768;
constexpr float kCentre = kScreenW / 2;

// The application as the selector sees it.
struct FakeApp {
    std::uint32_t Width() const { return kScreenW; }
    std::uint32_t Height() const { return kScreenH; }
    cSoundFactory* SoundFactory() const { return factory; }
    // Borrowed: the fixture points it at its own factory.
    cSoundFactory* factory = nullptr;
};

class ScrollSelectorTest : public TestKit::UiRootFixture {
protected:
    ScrollSelectorTest() : UiRootFixture(0, kScreenW, kScreenH) {}
    void TearDown() override
    {
        // The selector goes first because it was given bare pointers to the buttons. Left to the
        // destructors the order would be wrong, as items is declared after selector and so is
        // destroyed before it.
        selector.Release();
        items.clear();
        UiRootFixture::TearDown();
    }

    // After the last AddItem the middle item is already selected and at rest, so tests can start
    // without calling Select.
    void Make(int count, float minScale = 0.9f)
    {
        ASSERT_TRUE(selector.Create(app, cScrollSelector::kModeCarousel));
        selector.SetMinScale(minScale);
        for (int i = 0; i < count; ++i) {
            auto button = std::make_unique<cButton>();
            ASSERT_TRUE(button->Create(&renderer, 100, 80));
            // The bare pointer stays good after the move below, which hands over ownership but
            // leaves the button where it is.
            ASSERT_TRUE(selector.AddItem(button.get()));
            items.push_back(std::move(button));
        }
    }
    // The width read here is the scaled one, so this is the centre as drawn.
    float Centre(int i) const { return items[std::size_t(i)]->GetXf() + items[std::size_t(i)]->GetWidthF() / 2; }
    // One frame of 16 ms with the given mouse event.
    bool Frame(std::int32_t code, std::int32_t x, std::int32_t y = 720, std::uint32_t ms = 16)
    {
        // The clock moves before the event is handled, so ms is the time since the previous frame.
        // The default y of 720 lies inside the row, whose 80 high items stand on the bottom edge
        // at 768.
        clock.Advance(ms);
        const UIInputEvent event{code, x, y};
        return selector.ProcessInput(&event, 1);
    }
    // Frames without a button message until the row rests; how many times
    // the owner saw the changed flag.
    int Settle(std::int32_t x = 0)
    {
        int changes = 0;
        // The cap of 2000 frames, 32 seconds of fake time, makes a row that never rests fail the
        // test instead of hanging it.
        for (int frame = 0; frame < 2000 && selector.IsSnapping(); ++frame) {
            EXPECT_TRUE(Frame(kMouseNoMessage, x));
            changes += selector.IsChanged() ? 1 : 0;
        }
        EXPECT_FALSE(selector.IsSnapping());
        // A few quiet frames: the flag must not come back.
        for (int frame = 0; frame < 3; ++frame) {
            EXPECT_TRUE(Frame(kMouseNoMessage, x));
            changes += selector.IsChanged() ? 1 : 0;
        }
        return changes;
    }
    // At rest the selected item is centred at full scale and takes clicks. Every item stands on
    // the bottom edge of the screen, however much it has shrunk.
    void ExpectAtRest()
    {
        const int s = selector.GetSelected();
        EXPECT_NEAR(Centre(s), kCentre, 0.01f);
        EXPECT_FLOAT_EQ(items[std::size_t(s)]->GetScaleX(), 1.0f);
        EXPECT_TRUE(items[std::size_t(s)]->IsEnable());
        EXPECT_EQ(selector.GetSettled(), s);
        for (std::size_t i = 0; i < items.size(); ++i) {
            EXPECT_NEAR(items[i]->GetYf() + items[i]->GetHeightF(), float(kScreenH), 0.01f) << i;
            EXPECT_GE(items[i]->GetScaleX(), selector.GetMinScale()) << i;
            EXPECT_LE(items[i]->GetScaleX(), selector.GetMaxScale()) << i;
        }
    }

    TestKit::cScopedCwd cwd{WYRM_GAME_DIR};
    TestKit::cFakeClock clock;
    // The order matters from here on: the factory is built on the device, and app holds the
    // address of the factory.
    cRecordingSoundDevice device;
    cSoundFactory factory{device};
    FakeApp app{&factory};
    cScrollSelector selector;
    std::vector<std::unique_ptr<cButton>> items;
};

TEST_F(ScrollSelectorTest, SelectCentresTheMiddleItemAndShrinksItsNeighbours)
{
    struct Case {
        int count;
        std::int32_t request;
        std::int32_t selected;
    };
    // -1 asks for the middle, (count - 1) / 2, so four items give 1. An index past the end does
    // the same: 9 of nine items gives 4.
    const Case cases[] = {{1, -1, 0}, {4, -1, 1}, {5, -1, 2}, {9, -1, 4}, {9, 0, 0}, {9, 8, 8}, {9, 9, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.count << " items, Select(" << c.request << ")");
        selector.Release();
        items.clear();
        selector.Clear();
        Make(c.count);
        ASSERT_TRUE(selector.Select(c.request));
        EXPECT_EQ(selector.GetSelected(), c.selected);
        ExpectAtRest();
        for (int i = 0; i + 1 < c.count; ++i) {
            const cButton& left = *items[std::size_t(i)];
            EXPECT_NEAR(left.GetXf() + left.GetWidthF(), items[std::size_t(i) + 1]->GetXf(), 1.0f) << "edge to edge";
            EXPECT_TRUE(left.IsVisible());
        }
    }
}

TEST_F(ScrollSelectorTest, ScaleFollowsDistanceWithinTheLimits)
{
    // Item 0 is at most 50 + 100 + 100 + 50 = 300 px from the centre, so its scale is at least 1 -
    // 300 / 512 = 0.41. The floor of 0.25 is thus not reached and the scales keep falling
    // outwards.
    Make(7, 0.25f);
    ExpectAtRest();
    // 100-wide items: the neighbour's centre is 95 px away at 0.9; further
    // ones shrink until the 0.25 floor.
    const std::vector<float> scales = [&] {
        std::vector<float> out;
        for (const auto& item : items) {
            out.push_back(item->GetScaleX());
        }
        return out;
    }();
    EXPECT_FLOAT_EQ(scales[3], 1.0f);
    for (int i = 0; i < 3; ++i) {
        EXPECT_LT(scales[std::size_t(i)], scales[std::size_t(i) + 1]) << i;
        // Scale falls in a straight line with distance: 128 px from the centre would give 1 - 128
        // / 512 = 0.75.
        EXPECT_NEAR(scales[std::size_t(i)], 1.0f - std::fabs(kCentre - Centre(i)) / kCentre, 1e-4f) << i;
        EXPECT_FALSE(items[std::size_t(i)]->IsEnable()) << "only the centred item takes clicks";
    }
    EXPECT_NEAR(scales[6], scales[0], 0.02f);
    // Items beyond the floor stay at it.
    selector.Release();
    items.clear();
    selector.Clear();
    // A floor of 0.9 is reached 51.2 px from the centre, and even the nearest neighbour is 50 + 45
    // = 95 px away, so only the selected item is larger.
    Make(12, 0.9f);
    for (const auto& item : items) {
        EXPECT_GE(item->GetScaleX(), 0.9f);
    }
    EXPECT_FLOAT_EQ(items[0]->GetScaleX(), 0.9f);
}

TEST_F(ScrollSelectorTest, ClickOnTheSelectedItemNeitherMovesNorReports)
{
    Make(5);
    const float before = Centre(2);
    ASSERT_TRUE(Frame(kMouseLeftPressed, int(kCentre), 740));
    // Six pixels of movement still count as a click, so the row must not follow the mouse.
    ASSERT_TRUE(Frame(kMouseLeftHeld, int(kCentre) + 6, 740));
    ASSERT_TRUE(Frame(kMouseLeftReleased, int(kCentre) + 6, 740));
    EXPECT_EQ(Settle(), 0);
    EXPECT_FLOAT_EQ(Centre(2), before);
    EXPECT_EQ(selector.GetSelected(), 2);
}

TEST_F(ScrollSelectorTest, ClickOnAnotherItemTravelsItToTheCentreAndReportsOnce)
{
    Make(7);
    ASSERT_TRUE(selector.InitSound());
    const int x = int(Centre(5)), y = 740;
    ASSERT_TRUE(Frame(kMouseLeftPressed, x, y));
    ASSERT_TRUE(Frame(kMouseLeftReleased, x + 3, y));
    EXPECT_TRUE(selector.IsSnapping());
    // The target is set on release, while the selection is checked only once the glide is over.
    EXPECT_EQ(selector.GetTarget(), 5);
    EXPECT_EQ(Settle(), 1);
    EXPECT_EQ(selector.GetSelected(), 5);
    ExpectAtRest();
    const auto plays = std::count_if(device.Calls().begin(), device.Calls().end(),
                                     [](const std::string& call) { return call.rfind("Play", 0) == 0; });
    EXPECT_GE(plays, 1);
}

TEST_F(ScrollSelectorTest, FastFlingTravelsByTheFormulaAndNeverPastTheEnd)
{
    // Items as wide as the screen: the drag itself moves the selection by
    // less than one place, so the target shows the fling alone.
    ASSERT_TRUE(selector.Create(app, cScrollSelector::kModeCarousel));
    selector.SetMinScale(0.9f);
    for (int i = 0; i < 9; ++i) {
        auto button = std::make_unique<cButton>();
        ASSERT_TRUE(button->Create(&renderer, 1000, 80));
        ASSERT_TRUE(selector.AddItem(button.get()));
        items.push_back(std::move(button));
    }
    ASSERT_EQ(selector.GetSettled(), 4);
    ASSERT_TRUE(Frame(kMouseLeftPressed, 700));
    ASSERT_TRUE(Frame(kMouseLeftHeld, 550, 720, 50));
    // The mouse has gone 300 px to the left in 100 ms. The formula gives 8 x 0.3516 + 0.5 = 3.31,
    // rounded down to 3, so the target is 4 + 3 = 7.
    ASSERT_TRUE(Frame(kMouseLeftReleased, 400, 720, 50));
    // floor(8 x (300 / 1024 x 1.6 x 0.75) + 0.5) = 3
    EXPECT_EQ(selector.GetSettled(), 4);
    EXPECT_EQ(selector.GetTarget(), 7);
    EXPECT_EQ(Settle(), 1);
    EXPECT_EQ(selector.GetSelected(), 7);
    ExpectAtRest();
    // From item 7 the same fling stops at the last item.
    ASSERT_TRUE(Frame(kMouseLeftPressed, 700));
    ASSERT_TRUE(Frame(kMouseLeftHeld, 550, 720, 50));
    ASSERT_TRUE(Frame(kMouseLeftReleased, 400, 720, 50));
    // Three places on from 7 would be 10, so the target is held at the last index, 8.
    EXPECT_EQ(selector.GetTarget(), 8);
    EXPECT_EQ(Settle(), 1);
    EXPECT_EQ(selector.GetSelected(), 8);
    ExpectAtRest();
}

TEST_F(ScrollSelectorTest, SlowDragSnapsTheNearestItem)
{
    Make(9);
    ASSERT_TRUE(Frame(kMouseLeftPressed, 600));
    // 230 px to the left over half a second: the row follows the mouse.
    for (int x = 580; x >= 400; x -= 30) {
        ASSERT_TRUE(Frame(kMouseLeftHeld, x, 720, 60));
    }
    // The mouse has gone from 600 to 400, and the row must have followed by more than 150 px of
    // that.
    EXPECT_LT(Centre(4), kCentre - 150);
    ASSERT_TRUE(Frame(kMouseLeftReleased, 400, 720, 60));
    EXPECT_TRUE(selector.IsSnapping());
    const int changes = Settle(400);
    // At the start items 5, 6 and 7 are 95, 185 and 275 px right of the centre. A shift of about
    // 200 px therefore leaves item 6 nearest.
    EXPECT_EQ(selector.GetSelected(), 6);
    EXPECT_EQ(changes, 1);
    ExpectAtRest();
}

TEST_F(ScrollSelectorTest, EndItemsStopAtTheFarScreenEdge)
{
    Make(5);
    ASSERT_TRUE(selector.Select(0));
    ASSERT_TRUE(Frame(kMouseLeftPressed, 100));
    // The mouse travels 900 px, which would take item 0 from 512 to 1412. It must stop with its
    // centre on the right edge, 1024, and glide back after the release.
    for (int x = 150; x <= 1000; x += 50) {
        ASSERT_TRUE(Frame(kMouseLeftHeld, x, 720, 40));
        EXPECT_LE(Centre(0), float(kScreenW) + 0.01f) << x;
    }
    EXPECT_NEAR(Centre(0), float(kScreenW), 0.01f);
    ASSERT_TRUE(Frame(kMouseLeftReleased, 1000, 720, 600));
    Settle();
    EXPECT_EQ(selector.GetSelected(), 0);
    ExpectAtRest();

    ASSERT_TRUE(selector.Select(4));
    ASSERT_TRUE(Frame(kMouseLeftPressed, 1000));
    // The mirror case: 1000 px to the left would take the last item to -488, but its centre stops
    // at 0.
    for (int x = 950; x >= 0; x -= 50) {
        ASSERT_TRUE(Frame(kMouseLeftHeld, x, 720, 40));
        EXPECT_GE(Centre(4), -0.01f) << x;
    }
    EXPECT_NEAR(Centre(4), 0.0f, 0.01f);
    ASSERT_TRUE(Frame(kMouseLeftReleased, 0, 720, 600));
    Settle();
    EXPECT_EQ(selector.GetSelected(), 4);
    ExpectAtRest();
}

TEST_F(ScrollSelectorTest, ReleaseDuringAGlideIsIgnoredButLetsGoOfTheRow)
{
    Make(7);
    const int x = int(Centre(5));
    ASSERT_TRUE(Frame(kMouseLeftPressed, x, 740));
    ASSERT_TRUE(Frame(kMouseLeftReleased, x, 740));
    ASSERT_TRUE(selector.IsSnapping());
    ASSERT_TRUE(Frame(kMouseLeftPressed, 300));
    // A press and a 200 px move during the glide must not change the target, yet the release still
    // has to clear the pressed state, or the row would stick to the mouse.
    ASSERT_TRUE(Frame(kMouseLeftReleased, 100));
    EXPECT_FALSE(selector.IsPressed());
    EXPECT_EQ(selector.GetTarget(), 5);
    Settle(100);
    EXPECT_EQ(selector.GetSelected(), 5);
    // With the button up, moving the mouse does not drag the row.
    const float before = Centre(5);
    ASSERT_TRUE(Frame(kMouseNoMessage, 600));
    EXPECT_FLOAT_EQ(Centre(5), before);
}

TEST_F(ScrollSelectorTest, AddingTwiceOrNullAndTheSoundPath)
{
    Make(3);
    EXPECT_FALSE(selector.AddItem(nullptr));
    // Adding an item again succeeds without storing it twice, while null is an error.
    EXPECT_TRUE(selector.AddItem(items[0].get()));
    EXPECT_EQ(selector.Items().size(), 3u);
    // The move sound is the shipped click.
    EXPECT_TRUE(selector.InitSound());
    cScrollSelector silent;
    ASSERT_TRUE(silent.Create(kScreenW, kScreenH, nullptr, cScrollSelector::kModeCarousel));
    // Without a sound factory InitSound fails, and from then on ProcessInput returns false even
    // with no events.
    EXPECT_FALSE(silent.InitSound());
    EXPECT_FALSE(silent.ProcessInput(nullptr, 0)) << "a move sound that did not load is reported";
    EXPECT_TRUE(selector.SetEnable(false));
    // A disabled selector reports success, with no events to handle.
    EXPECT_TRUE(selector.ProcessInput(nullptr, 0));
}

} // namespace
} // namespace Lumra
