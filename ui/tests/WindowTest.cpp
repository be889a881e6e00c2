/*
 * Checks, against a renderer that records its calls, how a window turns screen events into its own
 * coordinates, when the manager lists and queues it, and how box, texture and texture coordinates
 * relate. Each test creates a window or screen box on the fixture's renderer, drives it, and then
 * reads the object, the manager's lists or the recorded draws. The manager is one shared
 * singleton, so the exact counts of listed windows and queued boxes depend on the fixture
 * releasing it after each test.
 */
#include "ui/ScreenBox.h"
#include "ui/UIManager.h"
#include "ui/testkit/RecordingRenderer.h"
#include "UiRootFixture.h"

#include "framework/SingleTone.h"
#include "graphics/Texture.h"

#include <gtest/gtest.h>

namespace Lumra {
namespace {

class WindowTest : public TestKit::UiRootFixture {
protected:
    // Kind 4 replaces the fixture's default 0, so these tests run on the side where V is flipped.
    WindowTest() : UiRootFixture(4) {}
};

// A window that counts its content draws.
class cCountingWindow : public cWindow {
public:
    // The counter shows whether a render pass reached the content, and the settable result lets a
    // test fail the drawing and see that failure come back from RenderWindows.
    bool DrawContent() override
    {
        ++contentDraws;
        return contentResult;
    }
    int contentDraws = 0;
    bool contentResult = true;
};

TEST_F(WindowTest, EventsMapToLocalPositionsAndCodes)
{
    // A 100 x 50 window at (200, 100): inside is 200..299 x 100..149.
    struct Case {
        std::int32_t code;
        int x, y;
        std::int32_t localCode;
        int localX, localY;
    };
    // The local position is the screen position less the window's corner: 299,149 gives 99,49, the
    // last pixel inside, while 300,120 gives 100,20, one past the edge. A point outside keeps its
    // offset, even a negative one, but its code becomes kMouseNone.
    const Case cases[] = {
        {kMouseLeftPressed, 200, 100, kMouseLeftPressed, 0, 0},
        {kMouseLeftHeld, 299, 149, kMouseLeftHeld, 99, 49},
        {kMouseLeftReleased, 300, 120, kMouseNone, 100, 20},
        {kMouseRightPressed, 250, 150, kMouseNone, 50, 50},
        {kMouseLeftPressed, 199, 120, kMouseNone, -1, 20},
        {kMouseWheel, 250, 99, kMouseNone, 50, -1},
        {kMouseNone, 250, 120, kMouseNone, 50, 20},
        {kMouseNone, 10, 10, kMouseNone, -190, -90},
        {kMouseNoMessage, 210, 110, kMouseNoMessage, 10, 10},
    };
    cWindow window;
    ASSERT_TRUE(window.Create(&renderer, 100, 50));
    window.SetPosition(200, 100);
    for (const Case& c : cases) {
        const UIInputEvent event{c.code, c.x, c.y};
        ASSERT_TRUE(window.ProcessInput(&event, 1));
        // One entry after each pass shows that a call replaces the events of the call before
        // instead of adding to them.
        ASSERT_EQ(window.LocalEvents().size(), 1u);
        const UIInputEvent& local = window.LocalEvents()[0];
        EXPECT_EQ(local.code, c.localCode) << c.code << " at " << c.x << "," << c.y;
        EXPECT_EQ(local.x, c.localX);
        EXPECT_EQ(local.y, c.localY);
    }
    // Several events at once, and none.
    const UIInputEvent two[2] = {{kMouseLeftPressed, 210, 110}, {kMouseLeftHeld, 0, 0}};
    ASSERT_TRUE(window.ProcessInput(two, 2));
    ASSERT_EQ(window.LocalEvents().size(), 2u);
    EXPECT_EQ(window.LocalEvents()[1].code, kMouseNone);
    // No events is valid input: the call succeeds and empties the two entries left by the call
    // before.
    ASSERT_TRUE(window.ProcessInput(nullptr, 0));
    EXPECT_TRUE(window.LocalEvents().empty());
}

TEST_F(WindowTest, DisabledWindowKeepsItsLocalEvents)
{
    cWindow window;
    ASSERT_TRUE(window.Create(&renderer, 100, 50));
    const UIInputEvent press{kMouseLeftPressed, 10, 10};
    window.ProcessInput(&press, 1);
    window.SetEnable(false);
    const UIInputEvent release{kMouseLeftReleased, 20, 20};
    // The call still reports success while disabled, but the earlier press stays in the list and
    // the release is dropped.
    ASSERT_TRUE(window.ProcessInput(&release, 1));
    ASSERT_EQ(window.LocalEvents().size(), 1u);
    EXPECT_EQ(window.LocalEvents()[0].code, kMouseLeftPressed);
}

TEST_F(WindowTest, MovableWindowDragsThenMapsAtItsNewPlace)
{
    cWindow window;
    ASSERT_TRUE(window.Create(&renderer, 100, 50));
    window.SetMovable(true);
    const UIInputEvent press{kMouseLeftPressed, 10, 10};
    window.ProcessInput(&press, 1);
    const UIInputEvent held{kMouseLeftHeld, 30, 15};
    window.ProcessInput(&held, 1);
    // The pointer went from 10,10 to 30,15, so the window moves by 20,5. The event is mapped after
    // the move, 30 - 20 and 15 - 5, which keeps the grabbed point 10,10 under the pointer.
    EXPECT_EQ(window.GetX(), 20);
    EXPECT_EQ(window.GetY(), 5);
    EXPECT_EQ(window.LocalEvents()[0].x, 10);
    EXPECT_EQ(window.LocalEvents()[0].y, 10);
}

TEST_F(WindowTest, ListedWhileItHasATargetAndIsShown)
{
    cCountingWindow window;
    EXPECT_TRUE(Manager().Windows().empty());
    ASSERT_TRUE(window.Create(&renderer, 32, 16));
    EXPECT_EQ(Manager().Windows().size(), 1u);
    window.SetVisible(false);
    EXPECT_TRUE(Manager().Windows().empty());
    window.SetVisible(true);
    window.SetVisible(true); // no duplicates
    EXPECT_EQ(Manager().Windows().size(), 1u);

    ASSERT_TRUE(Manager().RenderWindows());
    EXPECT_EQ(window.contentDraws, 1);
    // The window's target was last cleared to 0, fully transparent, and not to an opaque colour.
    EXPECT_EQ(renderer.clearColors.back(), 0u);
    window.contentResult = false;
    EXPECT_FALSE(Manager().RenderWindows());

    window.Release();
    EXPECT_TRUE(Manager().Windows().empty());

    cCountingWindow unregistered;
    // Set before Create, because creating a window with a target is what puts it in the manager's
    // list.
    unregistered.SetRegistered(false);
    ASSERT_TRUE(unregistered.Create(&renderer, 8, 8));
    EXPECT_TRUE(Manager().Windows().empty());
}

TEST_F(WindowTest, HiddenWindowRendersNothingAndIsNotQueued)
{
    cCountingWindow window;
    ASSERT_TRUE(window.Create(&renderer, 32, 16));
    window.SetVisible(false);
    // Being hidden is not a failure: the call returns true without reaching DrawContent.
    EXPECT_TRUE(window.RenderContent());
    EXPECT_EQ(window.contentDraws, 0);
    window.Render();
    EXPECT_TRUE(Manager().Queue().empty());
    window.SetVisible(true);
    window.Render();
    EXPECT_EQ(Manager().Queue().size(), 1u);
    ASSERT_TRUE(Manager().Render());
    ASSERT_EQ(renderer.draws.size(), 1u);
}

TEST_F(WindowTest, ResizeBoxKeepsTheTextureSetSizeReplacesIt)
{
    cWindow window;
    ASSERT_TRUE(window.Create(&renderer, 32, 16));
    std::uint32_t w = 0, h = 0;
    // The box grows to 64 x 64 while its texture stays 32 x 16, so the picture is stretched;
    // SetSize below makes a texture of the new size.
    ASSERT_TRUE(window.ResizeBox(64, 64));
    window.GetRenderTexture()->GetSize(&w, &h);
    EXPECT_EQ(w, 32u);
    EXPECT_EQ(h, 16u);
    EXPECT_EQ(window.GetWidth(), 64u);
    ASSERT_TRUE(window.SetSize(48, 24));
    window.GetRenderTexture()->GetSize(&w, &h);
    EXPECT_EQ(w, 48u);
    EXPECT_EQ(h, 24u);
    EXPECT_NE(window.GetRenderTarget(), nullptr);
    // Replacing the target must not list the window a second time.
    EXPECT_EQ(Manager().Windows().size(), 1u);
}

// Renderer kinds other than 0 show render textures upside down: V is
// flipped at creation and after every source rectangle.
TEST_F(WindowTest, ScreenBoxFlipsVForRendererKindsOtherThanZero)
{
    for (int kind : {0, 4}) {
        SCOPED_TRACE(kind);
        Manager().SetRenderer(&renderer, kind);
        cScreenBox box;
        ASSERT_TRUE(box.Create(&renderer, 40, 20));
        UIVertex v[4];
        box.ReadVertices(v);
        EXPECT_FLOAT_EQ(v[0].v, kind == 0 ? 0.0f : 1.0f);
        EXPECT_FLOAT_EQ(v[2].v, kind == 0 ? 1.0f : 0.0f);
        // Rows 5 to 15 of 20 are V 0.25 to 0.75; flipped, each becomes 1 - V, so the top vertex
        // has 0.75 and the bottom one 0.25.
        ASSERT_TRUE(box.SetSourceRect(0, 5, 40, 15));
        box.ReadVertices(v);
        EXPECT_FLOAT_EQ(v[0].v, kind == 0 ? 0.25f : 0.75f);
        EXPECT_FLOAT_EQ(v[2].v, kind == 0 ? 0.75f : 0.25f);
    }
}

TEST_F(WindowTest, ScreenBoxDrawsAtOnceWithoutBlending)
{
    cScreenBox box;
    ASSERT_TRUE(box.Create(&renderer, 40, 20));
    ASSERT_TRUE(box.Render());
    EXPECT_TRUE(Manager().Queue().empty());
    ASSERT_EQ(renderer.draws.size(), 1u);
    EXPECT_FALSE(renderer.draws[0].alphaBlend);
    // The box's own setting is still on, so blending was left out for that draw alone.
    EXPECT_TRUE(box.IsAlphaBlending());
    EXPECT_FALSE(box.SaveToFile(u""));
    cUIBoxWithShaderManager& shaders = *GetUIShaderManager();
    ASSERT_TRUE(box.SetAsScreenTexture(&shaders));
    EXPECT_TRUE(shaders.IsCopyMode());
    EXPECT_EQ(shaders.GetScreenTexture(), box.GetRenderTexture());
    // The shader manager outlives this local box, so it gives up the box's texture while the box
    // still exists.
    shaders.SetScreenTexture(nullptr, false);
    EXPECT_FALSE(box.SetAsScreenTexture(nullptr));
}

} // namespace
} // namespace Lumra
