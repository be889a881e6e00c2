#include "ui/ImageBox.h"
#include "ui/UIManager.h"
#include "ui/testkit/RecordingRenderer.h"
#include "UiRootFixture.h"

#include "framework/SingleTone.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

namespace Lumra {
namespace {

class UIManagerTest : public TestKit::UiRootFixture {
protected:
    UIManagerTest() : UiRootFixture(4) {}

    // Which box drew each quad (by its vertex buffer), with the left edge.
    std::vector<std::string> DrawOrder(const std::map<std::string, cImageBox*>& boxes) const
    {
        std::vector<std::string> order;
        for (const auto& draw : renderer.draws) {
            const auto owner = owners.find(draw.buffer);
            if (owner != owners.end() && boxes.count(owner->second) != 0) {
                order.push_back(owner->second + "@" + std::to_string(int(renderer.ScreenRect(draw).left)));
            }
        }
        return order;
    }
    // Boxes A, B and C, 10 x 10, each known by its buffer.
    struct ThreeBoxes {
        cImageBox a, b, c;
        std::map<std::string, cImageBox*> byName{{"A", &a}, {"B", &b}, {"C", &c}};
    };
    void Make(ThreeBoxes& three)
    {
        for (auto& [name, box] : three.byName) {
            ASSERT_TRUE(box->Create(&renderer, 10, 10));
            Own(name, *box);
        }
    }
    void Own(const std::string& name, cImageBox& box)
    {
        // The box's buffer is the one bound at its first draw.
        renderer.draws.clear();
        box.Draw();
        ASSERT_EQ(renderer.draws.size(), 1u);
        owners[renderer.draws[0].buffer] = name;
        renderer.draws.clear();
    }

    std::map<const cVertexBuffer*, std::string> owners;
};

TEST_F(UIManagerTest, RenderOrderByDepthThenQueueOrder)
{
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, int>> queued; // box, depth
        std::vector<std::string> drawn;
    };
    const Case cases[] = {
        {"equal depths keep queue order", {{"A", 1000}, {"B", 1000}}, {"A@0", "B@0"}},
        {"lower depth first", {{"A", 1000}, {"B", 1000}, {"C", 999}}, {"C@0", "A@0", "B@0"}},
        {"higher depth last", {{"C", 5}, {"A", 7}, {"B", 6}}, {"C@0", "B@0", "A@0"}},
        {"negative depths", {{"A", 0}, {"B", -1}, {"C", 0}}, {"B@0", "A@0", "C@0"}},
    };
    ThreeBoxes three;
    ASSERT_NO_FATAL_FAILURE(Make(three));
    std::map<std::string, cImageBox*>& boxes = three.byName;
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        for (const auto& [name, depth] : test.queued) {
            boxes[name]->SetDepth(depth);
            ASSERT_TRUE(boxes[name]->Render());
        }
        EXPECT_EQ(Manager().Queue().size(), test.queued.size());
        renderer.draws.clear();
        ASSERT_TRUE(Manager().Render());
        EXPECT_TRUE(Manager().Queue().empty());
        EXPECT_EQ(DrawOrder(boxes), test.drawn);
    }
}

// A window or dim layer (a covering box), or a view laid over the screen,
// covers whatever was queued before it, however high its depth; the bars,
// queued under covers, lie beneath every one of them. Above every layer, the
// box that takes the input (queued inside an input owner) lies on top,
// whenever it was queued, and one opened later over it.
TEST_F(UIManagerTest, CoveringBoxesAndLayersDrawOverWhatWasQueuedBefore)
{
    struct Step {
        std::string box;
        int depth;
        // ' ' plain, 'c' covering, 'l' after BeginLayer, 'u' under covers,
        // 'o' inside the first input owner, 'O' covering inside it, 'p' inside
        // the one opened after it
        char how;
    };
    struct Case {
        const char* name;
        std::vector<Step> queued;
        std::vector<std::string> drawn;
    };
    const Case cases[] = {
        {"a label above a later window stays under it",
         {{"A", 1001, ' '}, {"B", 1000, 'c'}, {"C", 1000, ' '}},
         {"A@0", "B@0", "C@0"}},
        {"depth orders the boxes within a layer",
         {{"A", 5, ' '}, {"B", 3, ' '}, {"C", 1000, 'c'}},
         {"B@0", "A@0", "C@0"}},
        {"the boxes of a dialog's layer keep their depth order",
         {{"C", 10, 'c'}, {"A", 12, ' '}, {"B", 2, ' '}},
         {"B@0", "C@0", "A@0"}},
        {"a view laid over the screen", {{"A", 999, ' '}, {"B", 1, 'l'}, {"C", 0, ' '}}, {"A@0", "C@0", "B@0"}},
        {"a bar queued after a screen's dim layer lies beneath it",
         {{"A", 1000, ' '}, {"C", 1000, 'c'}, {"B", 1000, 'u'}},
         {"A@0", "B@0", "C@0"}},
        {"within the first layer a bar keeps its depth order", {{"A", 1001, ' '}, {"B", 1000, 'u'}}, {"B@0", "A@0"}},
        {"a question queued before the window that asked lies over it",
         {{"A", 1000, 'o'}, {"B", 1000, 'c'}, {"C", 1000, 'l'}},
         {"B@0", "C@0", "A@0"}},
        {"a question lies over a deeper box queued after it", {{"A", 1, 'o'}, {"B", 5000, ' '}}, {"B@0", "A@0"}},
        // A question's dim queued first: the screen stays in the first layer, the bar over it.
        {"a dim queued first", {{"C", 1000, 'O'}, {"A", 1000, ' '}, {"B", 1001, 'u'}}, {"A@0", "B@0", "C@0"}},
        {"a box asked from inside another lies over it",
         {{"A", 1000, 'p'}, {"B", 1000, 'o'}, {"C", 1000, 'c'}},
         {"C@0", "B@0", "A@0"}},
    };
    ThreeBoxes three;
    ASSERT_NO_FATAL_FAILURE(Make(three));
    std::map<std::string, cImageBox*>& boxes = three.byName;
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        const std::int32_t first = Manager().OpenInputOwner();
        const std::int32_t second = Manager().OpenInputOwner();
        for (const Step& step : test.queued) {
            cImageBox& box = *boxes[step.box];
            box.SetDepth(step.depth);
            box.SetCovering(step.how == 'c' || step.how == 'O');
            if (step.how == 'l') {
                Manager().BeginLayer();
            }
            Manager().SetQueueUnderCovers(step.how == 'u');
            Manager().SetQueueOwner(step.how == 'o' || step.how == 'O' ? first : step.how == 'p' ? second : 0);
            ASSERT_TRUE(box.Render());
            Manager().SetQueueOwner(0);
            Manager().SetQueueUnderCovers(false);
        }
        // The box drawn last is the one found at the point.
        EXPECT_EQ(Manager().TopBoxAt(5, 5), boxes[test.drawn.back().substr(0, 1)]);
        EXPECT_EQ(Manager().TopBoxAt(50, 50), nullptr);
        renderer.draws.clear();
        ASSERT_TRUE(Manager().Render());
        EXPECT_EQ(DrawOrder(boxes), test.drawn);
        Manager().CloseInputOwner(first);
        EXPECT_EQ(Manager().OpenOwners(), 0);
    }
    // Each frame starts in the first layer again.
    three.a.SetCovering(false);
    three.b.SetCovering(false);
    three.a.SetDepth(2);
    three.b.SetDepth(1);
    three.a.Render();
    three.b.Render();
    renderer.draws.clear();
    ASSERT_TRUE(Manager().Render());
    EXPECT_EQ(DrawOrder(boxes), (std::vector<std::string>{"B@0", "A@0"}));
}

// Each box is queued for the part of the frame open then (the screen, the
// bar): the parts are told apart within a frame, numbered the same way in
// every frame (what the screenshots compare frame by frame), and a box
// queued to stand above every dim says so.
TEST_F(UIManagerTest, EachBoxKeepsThePartOfTheFrameItWasQueuedFor)
{
    ThreeBoxes three;
    ASSERT_NO_FATAL_FAILURE(Make(three));
    for (int frame = 0; frame < 2; ++frame) {
        SCOPED_TRACE(frame);
        {
            const cQueuePart screen(Manager());
            ASSERT_TRUE(three.a.Render());
            {
                // A part opened inside another, and closed.
                const cQueuePart inner(Manager());
                ASSERT_TRUE(three.c.Render());
            }
            ASSERT_TRUE(three.a.Render());
        }
        {
            const cQueuePart bar(Manager());
            Manager().SetQueueAboveDims(true);
            ASSERT_TRUE(three.b.Render());
            Manager().SetQueueAboveDims(false);
        }
        ASSERT_TRUE(three.c.Render());
        std::vector<std::pair<std::uint32_t, bool>> parts;
        for (const cUIManager::QueueEntry& entry : Manager().Queue()) {
            parts.emplace_back(entry.part, entry.aboveDims);
        }
        EXPECT_EQ(parts, (std::vector<std::pair<std::uint32_t, bool>>{
                             {1, false}, {2, false}, {1, false}, {3, true}, {0, false}}));
        renderer.draws.clear();
        ASSERT_TRUE(Manager().Render());
    }
}

TEST_F(UIManagerTest, QueuedTwiceAtTwoPlacesDrawsTwiceAndMovesBack)
{
    cImageBox a;
    ASSERT_TRUE(a.Create(&renderer, 10, 10));
    Own("A", a);
    a.SetPosition(5, 0);
    a.Render();
    a.SetPosition(50, 0);
    a.Render();
    a.SetPosition(99, 1);
    ASSERT_TRUE(Manager().Render());
    EXPECT_EQ(DrawOrder({{"A", &a}}), (std::vector<std::string>{"A@5", "A@50"}));
    EXPECT_EQ(a.GetX(), 99);
    EXPECT_EQ(a.GetY(), 1);
}

// A box freed between its queueing and the frame's draw (a popup ending on
// its timer, a text put away by a reply) is never reached: not by the draw,
// not by what asks which box is on top, not after its queue was set aside.
TEST_F(UIManagerTest, ABoxDestroyedWhileQueuedIsLeftOutWhereverTheQueueIsRead)
{
    enum class Read { Render, TopBox, Order, AsideAndBack };
    for (const Read read : {Read::Render, Read::TopBox, Read::Order, Read::AsideAndBack}) {
        SCOPED_TRACE(int(read));
        cImageBox kept;
        ASSERT_TRUE(kept.Create(&renderer, 10, 10));
        Own("kept", kept);
        auto freed = std::make_unique<cImageBox>();
        ASSERT_TRUE(freed->Create(&renderer, 10, 10));
        freed->SetDepth(kept.GetDepth() + 1);
        kept.Render();
        freed->Render();
        std::vector<cUIManager::QueueEntry> aside;
        if (read == Read::AsideAndBack) {
            Manager().SwapQueue(aside);
        }
        freed.reset();
        switch (read) {
        case Read::Render:
            ASSERT_TRUE(Manager().Render());
            EXPECT_EQ(DrawOrder({{"kept", &kept}}), (std::vector<std::string>{"kept@0"}));
            EXPECT_EQ(renderer.draws.size(), 1u);
            break;
        case Read::TopBox:
            EXPECT_EQ(Manager().TopBoxAt(5, 5), &kept);
            break;
        case Read::Order:
            ASSERT_EQ(Manager().DrawOrder().size(), 1u);
            EXPECT_EQ(Manager().DrawOrder()[0].box, &kept);
            EXPECT_EQ(Manager().Queue().size(), 1u);
            break;
        case Read::AsideAndBack:
            Manager().SwapQueue(aside);
            ASSERT_EQ(Manager().Queue().size(), 1u);
            EXPECT_EQ(Manager().TopBoxAt(5, 5), &kept);
            break;
        }
        ASSERT_TRUE(Manager().Render());
        renderer.draws.clear();
    }
}

TEST_F(UIManagerTest, InvisibleOrTransparentBoxesAreNeverQueued)
{
    cImageBox a, b;
    ASSERT_TRUE(a.Create(&renderer, 10, 10));
    ASSERT_TRUE(b.Create(&renderer, 10, 10));
    a.SetColor(0x00FFFFFFu);
    a.Render();
    b.SetVisible(false);
    b.Render();
    EXPECT_TRUE(Manager().Queue().empty());
    ASSERT_TRUE(Manager().Render());
    EXPECT_TRUE(renderer.draws.empty());
}

TEST_F(UIManagerTest, QueuedWorldMatrixAppliesToTheDraw)
{
    cImageBox a;
    ASSERT_TRUE(a.Create(&renderer, 10, 10));
    renderer.SetWorldMatrix(MatrixTranslation(7.0f, 0.0f, 0.0f));
    a.Render();
    renderer.SetWorldMatrix(cMatrix4{});
    ASSERT_TRUE(Manager().Render());
    ASSERT_EQ(renderer.draws.size(), 1u);
    EXPECT_FLOAT_EQ(renderer.ScreenRect(renderer.draws[0]).left, 7.0f);
    cMatrix4 after;
    renderer.GetWorldMatrix(&after);
    EXPECT_EQ(after, cMatrix4{});
}

// The platform's mouse codes are the UI's input codes.
TEST(UIInputCodes, MouseCodesAndTheirNextFrame)
{
    struct Case {
        std::int32_t code, value, next;
    };
    const Case cases[] = {
        {kMouseLeftPressed, 1, kMouseLeftHeld},     {kMouseRightPressed, 2, kMouseRightHeld},
        {kMouseMiddlePressed, 4, kMouseMiddleHeld}, {kMouseLeftReleased, 8, kMouseNone},
        {kMouseRightReleased, 16, kMouseNone},      {kMouseMiddleReleased, 32, kMouseNone},
        {kMouseLeftHeld, 64, kMouseLeftHeld},       {kMouseWheel, 768, kMouseWheel},
        {kMouseNone, 0x10000000, kMouseNone},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.code, c.value);
        EXPECT_EQ(AdvanceMouseState(c.code), c.next) << c.value;
    }
    const InputEvent event{kMouseLeftPressed, 3, 4};
    EXPECT_EQ(event.code, 1);
    EXPECT_EQ(kControlClicked, 3);
    EXPECT_EQ(kControlReserved, 5);
}

} // namespace
} // namespace Lumra
