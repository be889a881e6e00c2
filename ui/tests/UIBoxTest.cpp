/*
 * Checks an image box's geometry, texture coordinates, hit testing, dragging, shader choice and
 * drawing against worked numbers. Vertices are read back in the box's own space, where y points
 * up, so the bottom edge of a 20 high box is at -20. Positions, bounds and mouse points use screen
 * pixels with y pointing down. Most tests create a box on the fixture's recording renderer, change
 * it through its setters and read the result back. The colour and shader tests also change
 * managers shared beyond the single box, so the order of setting and clearing matters there.
 */
#include "ui/ImageBox.h"
#include "ui/UIManager.h"
#include "ui/testkit/RecordingRenderer.h"
#include "UiRootFixture.h"

#include "framework/SingleTone.h"
#include "graphics/Texture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Lumra {
namespace {

class UIBoxTest : public TestKit::UiRootFixture {
protected:
    UIBoxTest() : UiRootFixture(4) {}
};

// Holds a position or, for ExpectUVs, a u and v pair. Arrays of four run top left, top right,
// bottom left, bottom right.
struct Corner {
    float x, y;
};

// The array reference lets callers pass a braced list. More than four corners will not compile,
// but a shorter list is filled up with zeros and compared as such.
void ExpectPositions(const cUIBoxWithFP& box, const Corner (&expected)[4])
{
    UIVertex v[4];
    ASSERT_TRUE(box.ReadVertices(v));
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(v[i].x, expected[i].x) << "vertex " << i;
        EXPECT_FLOAT_EQ(v[i].y, expected[i].y) << "vertex " << i;
    }
}

void ExpectUVs(const cUIBoxWithFP& box, const Corner (&expected)[4])
{
    UIVertex v[4];
    ASSERT_TRUE(box.ReadVertices(v));
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(v[i].u, expected[i].x) << "vertex " << i;
        EXPECT_FLOAT_EQ(v[i].v, expected[i].y) << "vertex " << i;
    }
}

TEST_F(UIBoxTest, VerticesSourceRectsAndUVs)
{
    struct Case {
        const char* name;
        bool centre;
        int pivotX, pivotY;
        float scale;
        int source[4]; // left, top, right, bottom; right 0 for none
        Corner positions[4];
        Corner uvs[4];
        unsigned drawWidth, drawHeight;
    };
    // The source rect 10, 5, 30, 15 on a 40 x 20 box gives u from 10 / 40 = 0.25 to 30 / 40 =
    // 0.75, v from 5 / 20 to 15 / 20, and a drawn size of 20 x 10. When centred, the origin shift
    // uses half the drawn size, not half the box: x is -10 + 10 = 0 and y is 5 - 5 = 0.
    const Case cases[] = {
        {"plain",
         false,
         0,
         0,
         1.0f,
         {0, 0, 0, 0},
         {{0, 0}, {40, 0}, {0, -20}, {40, -20}},
         {{0, 0}, {1, 0}, {0, 1}, {1, 1}},
         40,
         20},
        {"centre origin",
         true,
         0,
         0,
         1.0f,
         {0, 0, 0, 0},
         {{-20, 10}, {20, 10}, {-20, -10}, {20, -10}},
         {{0, 0}, {1, 0}, {0, 1}, {1, 1}},
         40,
         20},
        {"pivot moves right and up",
         false,
         5,
         3,
         1.0f,
         {0, 0, 0, 0},
         {{5, 3}, {45, 3}, {5, -17}, {45, -17}},
         {{0, 0}, {1, 0}, {0, 1}, {1, 1}},
         40,
         20},
        {"scaled 1.5",
         false,
         0,
         0,
         1.5f,
         {0, 0, 0, 0},
         {{0, 0}, {60, 0}, {0, -30}, {60, -30}},
         {{0, 0}, {1, 0}, {0, 1}, {1, 1}},
         60,
         30},
        {"source rect stays in place",
         false,
         0,
         0,
         1.0f,
         {10, 5, 30, 15},
         {{10, -5}, {30, -5}, {10, -15}, {30, -15}},
         {{0.25f, 0.25f}, {0.75f, 0.25f}, {0.25f, 0.75f}, {0.75f, 0.75f}},
         20,
         10},
        {"source rect centred",
         true,
         0,
         0,
         1.0f,
         {10, 5, 30, 15},
         {{0, 0}, {20, 0}, {0, -10}, {20, -10}},
         {{0.25f, 0.25f}, {0.75f, 0.25f}, {0.25f, 0.75f}, {0.75f, 0.75f}},
         20,
         10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cImageBox box;
        ASSERT_TRUE(box.Create(&renderer, 40, 20));
        box.SetCenterOrigin(c.centre);
        // Only one branch runs, so a case with both a pivot and a scale would get just the pivot.
        // Cases with neither set the size they already have, so each case goes through a geometry
        // setter after the origin is chosen.
        if (c.pivotX != 0 || c.pivotY != 0) {
            box.SetPivot(c.pivotX, c.pivotY);
        } else if (c.scale != 1.0f) {
            box.SetScale(c.scale, c.scale);
        } else {
            box.SetSize(40, 20);
        }
        if (c.source[2] != 0) {
            ASSERT_TRUE(box.SetSourceRect(c.source[0], c.source[1], c.source[2], c.source[3]));
        }
        ExpectPositions(box, c.positions);
        ExpectUVs(box, c.uvs);
        EXPECT_EQ(box.GetDrawWidth(), c.drawWidth);
        EXPECT_EQ(box.GetDrawHeight(), c.drawHeight);
    }
}

TEST_F(UIBoxTest, DrawSizeShowsTheTopLeftPartAndAnEqualSizeChangesNothing)
{
    cImageBox box;
    ASSERT_TRUE(box.Create(&renderer, 100, 50));
    ASSERT_TRUE(box.SetDrawSize(25, 50));
    // The draw size crops and does not stretch: 25 of 100 pixels leaves the right edge at u =
    // 0.25, while the full height keeps v at 1.
    ExpectPositions(box, {{0, 0}, {25, 0}, {0, -50}, {25, -50}});
    ExpectUVs(box, {{0, 0}, {0.25f, 0}, {0, 1}, {0.25f, 1}});
    // The same draw size again leaves hand-set coordinates alone.
    const float uvs[8] = {0.5f, 0.5f, 0.6f, 0.5f, 0.5f, 0.6f, 0.6f, 0.6f};
    ASSERT_TRUE(box.SetUVs(uvs, 4));
    ASSERT_TRUE(box.SetDrawSize(25, 50));
    ExpectUVs(box, {{0.5f, 0.5f}, {0.6f, 0.5f}, {0.5f, 0.6f}, {0.6f, 0.6f}});
    // The count must be exactly four, one pair for each corner, and the pointer must not be null.
    EXPECT_FALSE(box.SetUVs(uvs, 3));
    EXPECT_FALSE(box.SetUVs(nullptr, 4));
}

TEST_F(UIBoxTest, SizeKeepsScaleFactorsButShowsUnscaled)
{
    cImageBox box;
    ASSERT_TRUE(box.Create(&renderer, 10, 10));
    box.SetScale(2.0f, 3.0f);
    EXPECT_EQ(box.GetWidth(), 20u);
    EXPECT_EQ(box.GetHeight(), 30u);
    box.SetSize(7, 9);
    EXPECT_EQ(box.GetWidth(), 7u);
    EXPECT_EQ(box.GetHeight(), 9u);
    EXPECT_FLOAT_EQ(box.GetScaleX(), 2.0f);
    // SetSize replaces the base size and keeps the factors, so the float width is 7 * 2 = 14 while
    // GetWidth reports the plain 7.
    EXPECT_FLOAT_EQ(box.GetWidthF(), 14.0f);
    box.SetScale(0.5f, 0.5f); // 3.5 + 0.5 truncates to 4
    EXPECT_EQ(box.GetWidth(), 4u);
    // The new scale starts from the base 9, not from an earlier scaled height: 4.5 + 0.5 gives 5.
    EXPECT_EQ(box.GetHeight(), 5u);
}

TEST_F(UIBoxTest, FlipsAndTriangles)
{
    cImageBox box;
    ASSERT_TRUE(box.Create(&renderer, 8, 4));
    box.FlipHorizontal();
    ExpectUVs(box, {{1, 0}, {0, 0}, {1, 1}, {0, 1}});
    // The second flip works on the already mirrored coordinates, so both axes end up reversed.
    box.FlipVertical();
    ExpectUVs(box, {{1, 1}, {0, 1}, {1, 0}, {0, 0}});
    // The list starts with three entries and must end with six, not nine: the call replaces what
    // was there.
    std::vector<UIVertex> list(3);
    ASSERT_TRUE(box.AppendTriangles(list));
    ASSERT_EQ(list.size(), 6u);
    // The quad splits into corners 0, 1, 2 and 2, 1, 3, which gives both triangles the same
    // winding.
    const float xs[6] = {0, 8, 0, 0, 8, 8};
    const float ys[6] = {0, 0, -4, -4, 0, -4};
    for (int i = 0; i < 6; ++i) {
        EXPECT_FLOAT_EQ(list[i].x, xs[i]);
        EXPECT_FLOAT_EQ(list[i].y, ys[i]);
    }
}

TEST_F(UIBoxTest, OperationsWithoutBuffersFail)
{
    cImageBox box;
    EXPECT_FALSE(box.Create(nullptr, 4, 4));
    EXPECT_FALSE(box.SetSize(4, 4));
    EXPECT_FALSE(box.SetColor(0xFFFFFFFFu));
    ASSERT_TRUE(box.Create(&renderer, 4, 4));
    // Release brings back the state before Create, in which setters report failure.
    box.Release();
    EXPECT_FALSE(box.IsCreated());
    EXPECT_FALSE(box.SetSourceRect(0, 0, 2, 2));
}

// Renderer kinds other than 0 keep red and blue exchanged in the vertices.
TEST_F(UIBoxTest, ColourRedBlueSwapFollowsTheRendererKind)
{
    for (int kind : {4, 0}) {
        SCOPED_TRACE(kind);
        cSingleTone<cUIManager>::GetInstance()->SetRenderer(&renderer, kind);
        cImageBox box;
        ASSERT_TRUE(box.Create(&renderer, 4, 4));
        ASSERT_TRUE(box.SetColor(0x80112233u));
        UIVertex v[4];
        ASSERT_TRUE(box.ReadVertices(v));
        // For kind 4 the bytes 11 and 33 trade places while alpha 80 and green 22 stay. The
        // getters below return the colour as the caller gave it for either kind.
        EXPECT_EQ(v[3].color, kind == 0 ? 0x80112233u : 0x80332211u);
        EXPECT_EQ(box.GetColor(), 0x80112233u);
        EXPECT_EQ(box.GetDrawColor(), 0x80112233u);
    }
}

TEST_F(UIBoxTest, HitTestWithAndWithoutRotation)
{
    // A 40 x 20 box at (100, 50): bounds 100..139 x 50..69. With rotation the
    // test is the circle round the centre (120, 60), radius half the bounds
    // diagonal (39, 19) + 1 = 22.69.
    struct Case {
        float rotation;
        int x, y;
        bool hit;
    };
    // A rotation of 1e-6 counts as none, so (140, 60) still misses. At 0.1 the circle decides:
    // (142, 60) is 22 from the centre and hits, (143, 60) is 23 away and misses. The corner (100,
    // 50) is about 22.36 away and hits.
    const Case cases[] = {
        {0.0f, 100, 50, true},  {0.0f, 139, 69, true},   {0.0f, 140, 60, false}, {0.0f, 99, 60, false},
        {0.0f, 120, 70, false}, {1e-6f, 140, 60, false}, {1e-6f, 139, 50, true}, {0.1f, 140, 60, true},
        {0.1f, 142, 60, true},  {0.1f, 143, 60, false},  {0.1f, 120, 82, true},  {0.1f, 120, 83, false},
        {0.1f, 100, 50, true},  {0.1f, 120, 38, true},   {-0.1f, 98, 60, true},  {0.1f, 120, 37, false},
    };
    cImageBox box;
    ASSERT_TRUE(box.Create(&renderer, 40, 20));
    box.SetPosition(100, 50);
    for (const Case& c : cases) {
        box.SetRotation(c.rotation);
        EXPECT_EQ(box.HitTest(c.x, c.y), c.hit) << "rotation " << c.rotation << " at " << c.x << "," << c.y;
    }
}

TEST_F(UIBoxTest, CentreOriginBoundsCentreOnTheViewport)
{
    cImageBox box;
    ASSERT_TRUE(box.Create(&renderer, 40, 20));
    box.SetCenterOrigin(true);
    box.SetPosition(10, -5);
    // 640 x 480: left 320 - 20 + 10 = 310, top 240 - 10 - 5 = 225.
    const UIBounds b = box.GetBounds();
    EXPECT_EQ(b.left, 310);
    EXPECT_EQ(b.top, 225);
    // Right and bottom are the last pixels inside the box: 310 + 40 - 1 = 349 and 225 + 20 - 1 =
    // 244.
    EXPECT_EQ(b.right, 349);
    EXPECT_EQ(b.bottom, 244);
    EXPECT_TRUE(box.HitTest(310, 225));
    EXPECT_FALSE(box.HitTest(309, 225));
}

// At x = -39 the last column of the box is on pixel 0 and still shows; at -40 it is on -1 and the
// box is off. On the other side 639 is the last visible column.
TEST_F(UIBoxTest, OffScreenAgainstTheTarget)
{
    struct Case {
        int x, y;
        float rotation;
        bool off;
    };
    // Target 640 x 480, box 40 x 20.
    const Case cases[] = {
        {0, 0, 0.0f, false},   {-39, 0, 0.0f, false}, {-40, 0, 0.0f, true},
        {639, 0, 0.0f, false}, {640, 0, 0.0f, true},  {0, -20, 0.0f, true},
        {0, 480, 0.0f, true},  {-30, 0, 0.5f, false}, {-500, -500, 0.5f, true},
    };
    cImageBox box;
    ASSERT_TRUE(box.Create(&renderer, 40, 20));
    for (const Case& c : cases) {
        box.SetPosition(c.x, c.y);
        box.SetRotation(c.rotation);
        EXPECT_EQ(box.IsOffScreen(), c.off) << c.x << "," << c.y << " r " << c.rotation;
    }
}

TEST_F(UIBoxTest, DraggingFollowsALeftPressInside)
{
    cImageBox box;
    ASSERT_TRUE(box.Create(&renderer, 40, 20));
    box.SetPosition(100, 100);
    box.SetMovable(true);
    // Sends one event per call, so the drag state has to survive between calls. ProcessInput must
    // return true even when the event moves nothing or the box is disabled.
    const auto feed = [&](std::int32_t code, int x, int y) {
        const UIInputEvent event{code, x, y};
        EXPECT_TRUE(box.ProcessInput(&event, 1));
    };
    feed(kMouseLeftHeld, 110, 110); // no press yet: nothing moves
    EXPECT_EQ(box.GetX(), 100);
    feed(kMouseLeftPressed, 90, 110); // outside
    feed(kMouseLeftHeld, 95, 115);
    EXPECT_EQ(box.GetX(), 100);
    feed(kMouseLeftPressed, 110, 110);
    feed(kMouseRightPressed, 0, 0); // any other event keeps the drag
    EXPECT_TRUE(box.IsDragging());
    // The box moves by the distance from the press point: (120, 105) less (110, 110) is +10, -5,
    // which takes it from (100, 100) to (110, 95).
    feed(kMouseLeftHeld, 120, 105);
    EXPECT_EQ(box.GetX(), 110);
    EXPECT_EQ(box.GetY(), 95);
    feed(kMouseLeftReleased, 120, 105);
    feed(kMouseLeftHeld, 200, 200);
    EXPECT_EQ(box.GetX(), 110);
    // A disabled box does not drag.
    box.SetEnable(false);
    // The box now covers 110..149 x 95..114, so this press is inside it and only the disabled
    // state prevents a drag.
    feed(kMouseLeftPressed, 115, 100);
    EXPECT_FALSE(box.IsDragging());
}

TEST_F(UIBoxTest, ShaderVariantFollowsPresetColourAndTexture)
{
    cImageBox box;
    ASSERT_TRUE(box.Create(&renderer, 4, 4));
    cUIBoxWithShaderManager& manager = *GetUIShaderManager();
    ASSERT_TRUE(manager.IsLoaded());
    cTexture* texture = nullptr;
    ASSERT_TRUE(renderer.CreateTexture(&texture));
    std::unique_ptr<cTexture> owner(texture);
    struct Case {
        int preset;
        std::uint32_t color;
        bool textured;
        std::uint32_t type;
    };
    // For preset 0, type 1 needs both opaque white and a bound texture; alpha FE or no texture
    // gives 0. Other presets map by number, such as 2 to 3, 15 to 4 and 20 to 2, while 1 and 16
    // give 0.
    const Case cases[] = {
        {0, 0xFFFFFFFFu, true, 1},  {0, 0xFEFFFFFFu, true, 0},  {0, 0xFFFFFFFFu, false, 0}, {2, 0xFFFFFFFFu, true, 3},
        {5, 0xFFFFFFFFu, true, 5},  {6, 0x80FFFFFFu, false, 6}, {15, 0xFFFFFFFFu, true, 4}, {20, 0xFFFFFFFFu, true, 2},
        {16, 0xFFFFFFFFu, true, 0}, {1, 0xFFFFFFFFu, true, 0},
    };
    for (const Case& c : cases) {
        manager.SetBoundTexture(c.textured ? texture : nullptr);
        ASSERT_TRUE(manager.SelectVariant(c.preset, c.color));
        EXPECT_EQ(manager.CurrentVariant()->type, c.type) << "preset " << c.preset;
    }
    // Unbinds before owner frees the texture at the end of the test, so the manager does not keep
    // a pointer to it.
    manager.SetBoundTexture(nullptr);
}

// A restore after a release (a thumbnail giving back what it found) must not
// reach a screen texture freed with the renderer that made it.
TEST_F(UIBoxTest, ReleasedShaderManagerForgetsTheScreenTextureAndRenderer)
{
    cImageBox box;
    ASSERT_TRUE(box.Create(&renderer, 4, 4));
    cUIBoxWithShaderManager& manager = *GetUIShaderManager();
    cTexture* texture = nullptr;
    ASSERT_TRUE(renderer.CreateTexture(&texture));
    std::unique_ptr<cTexture> owner(texture);
    ASSERT_TRUE(texture->Create(8, 8, kTextureRenderTargetArgb));
    manager.SetScreenTexture(texture, true);
    manager.SetBoundTexture(texture);
    // Confirms the pointer was stored, so that the null after Release means it was cleared.
    ASSERT_EQ(manager.GetScreenTexture(), texture);
    // Release must forget the textures without deleting them, because owner still holds this one
    // and frees it later.
    ASSERT_TRUE(manager.Release());
    EXPECT_EQ(manager.GetScreenTexture(), nullptr);
    EXPECT_FALSE(manager.IsCopyMode());
    EXPECT_EQ(manager.GetBoundTexture(), nullptr);
}

// A normal box's top-left lands on its pixel; a centre-origin box sits about
// the viewport centre, half a pixel off on odd viewports.
TEST_F(UIBoxTest, DrawPlacesTheQuadOnThePixelGrid)
{
    cImageBox box;
    ASSERT_TRUE(box.Create(&renderer, 40, 20));
    box.SetPosition(30, 10);
    box.SetRotation(0.0f);
    ASSERT_TRUE(box.Draw());
    ASSERT_EQ(renderer.draws.size(), 1u);
    auto rect = renderer.ScreenRect(renderer.draws[0]);
    EXPECT_FLOAT_EQ(rect.left, 30.0f);
    EXPECT_FLOAT_EQ(rect.top, 10.0f);
    // These are outer edges, 30 + 40 = 70, unlike GetBounds, which would give the last pixel, 69.
    EXPECT_FLOAT_EQ(rect.right, 70.0f);
    EXPECT_FLOAT_EQ(rect.bottom, 30.0f);

    box.SetCenterOrigin(true);
    box.SetSize(40, 20);
    box.SetPosition(0, 0);
    // An odd width puts the centre at 320.5, and the extra half pixel brings the left edge to a
    // whole 300. The even height needs no such shift: 240 - 10 = 230.
    renderer.SetViewport(0, 0, 641, 480, 0.0f, 1.0f);
    renderer.draws.clear();
    ASSERT_TRUE(box.Draw());
    ASSERT_EQ(renderer.draws.size(), 1u);
    rect = renderer.ScreenRect(renderer.draws[0]);
    EXPECT_FLOAT_EQ(rect.left, 320.5f - 20.0f - 0.5f);
    EXPECT_FLOAT_EQ(rect.top, 230.0f);
}

} // namespace
} // namespace Lumra
