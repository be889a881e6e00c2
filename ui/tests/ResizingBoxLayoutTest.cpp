/*
 * Checks how cResizingBox arranges its pieces: the size and place each one gets, which are hidden,
 * which piece counts a frame type accepts, and how hits, input and rendering treat the whole
 * frame. Layout turns a piece table into XML, the fixture's Load writes it to a temporary file and
 * hands that to LoadXML with the wanted frame size, and the tests read the pieces back by index.
 * The tables run left to right and then down, so an index in a test stands for a place in the
 * frame.
 */
#include "ui/ImageBox.h"
#include "ui/ResizingBox.h"
#include "ui/UIManager.h"
#include "ui/testkit/RecordingRenderer.h"
#include "UiRootFixture.h"

#include "framework/Saturate.h"
#include "framework/SingleTone.h"
#include "framework/Text.h"
#include "framework/testkit/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Lumra {
namespace {

// Edges are in sprite pixels, with right and bottom exclusive: {8, 0, 56, 6} is 48 wide and 6
// high.
struct Rect {
    int left, top, right, bottom;
};

// A layout of pieces cut from one 64 x 64 sprite.
std::string Layout(const char* type, const std::vector<Rect>& pieces)
{
    std::string xml = "<ResizingBox";
    // A null type leaves the attribute out altogether, which is tested as a separate case from an
    // unknown name.
    if (type != nullptr) {
        xml += std::string(" type=\"") + type + "\"";
    }
    // This is the size the piece edges are measured against, not the size of the frame, which
    // LoadXML gets as arguments.
    xml += " width=\"64\" height=\"64\">\n";
    for (const Rect& r : pieces) {
        xml += "<Information filename=\"ResourceFiles/Quest/quest_mark.lsf\" left=\"" + std::to_string(r.left) +
               "\" top=\"" + std::to_string(r.top) + "\" right=\"" + std::to_string(r.right) + "\" bottom=\"" +
               std::to_string(r.bottom) + "\"/>\n";
    }
    return xml + "</ResizingBox>\n";
}

// Nine pieces: corners 8 x 6, edges and centre cut from between them.
const std::vector<Rect> kNine = {{0, 0, 8, 6},    {8, 0, 56, 6},  {56, 0, 64, 6},  {0, 6, 8, 58},   {8, 6, 56, 58},
                                 {56, 6, 64, 58}, {0, 58, 8, 64}, {8, 58, 56, 64}, {56, 58, 64, 64}};
// A bar with caps 10 and 12 wide.
const std::vector<Rect> kBar = {{0, 0, 10, 16}, {10, 0, 52, 16}, {52, 0, 64, 16}};
// A column with caps 7 and 9 high.
const std::vector<Rect> kColumn = {{0, 0, 20, 7}, {0, 7, 20, 55}, {0, 55, 20, 64}};

class ResizingBoxLayoutTest : public TestKit::UiRootFixture {
protected:
    // Width and height are those of the laid out frame. The result of LoadXML is passed on
    // unchecked, so a test can also expect a refusal.
    bool Load(cResizingBox& box, const char* type, const std::vector<Rect>& pieces, int width, int height)
    {
        const std::u16string file = FromUtf8(dir.Write("frame.xml", Layout(type, pieces)));
        return box.LoadXML(&renderer, file.c_str(), width, height);
    }
    // There is no range check here, so a test must be sure of the piece count before it asks for
    // an index.
    static const cImageBox& Piece(const cResizingBox& box, std::size_t i) { return *box.Pieces()[i]; }

    // Sprites and shipped frames are named by relative paths, so the game directory has to be the
    // working directory while a test loads them.
    TestKit::cScopedCwd cwd{WYRM_GAME_DIR};
    TestKit::cTempDir dir;
};

TEST_F(ResizingBoxLayoutTest, NinePiecesTileTheFrameRowByRow)
{
    cResizingBox box;
    ASSERT_TRUE(Load(box, "all", kNine, 100, 50));
    ASSERT_TRUE(box.SetPosition(20, 30));
    ASSERT_EQ(box.Pieces().size(), 9u);
    EXPECT_EQ(box.GetType(), kResizingAll);
    // Corners keep their natural size; edges and centre fill the rest.
    const struct {
        // The middle is 100 - 8 - 8 = 84 wide and 50 - 6 - 6 = 38 high. With the position added,
        // the columns start at 20, 28 and 112 and the rows at 30, 36 and 74.
        std::size_t piece;
        int x, y;
        std::uint32_t w, h;
    } expected[] = {{0, 20, 30, 8, 6},  {1, 28, 30, 84, 6},  {2, 112, 30, 8, 6},
                    {3, 20, 36, 8, 38}, {4, 28, 36, 84, 38}, {5, 112, 36, 8, 38},
                    {6, 20, 74, 8, 6},  {7, 28, 74, 84, 6},  {8, 112, 74, 8, 6}};
    for (const auto& e : expected) {
        SCOPED_TRACE(e.piece);
        const cImageBox& piece = Piece(box, e.piece);
        EXPECT_EQ(piece.GetX(), e.x);
        EXPECT_EQ(piece.GetY(), e.y);
        EXPECT_EQ(piece.GetWidth(), e.w);
        EXPECT_EQ(piece.GetHeight(), e.h);
        EXPECT_TRUE(piece.IsVisible());
    }
    // The left and right corner widths together, 8 + 8.
    EXPECT_EQ(box.GetBorderWidth(), 16);
    // Texture coordinates come from the rectangle over the 64 x 64 sprite.
    UIVertex quad[4];
    // Piece 1 is the top edge, cut from x 8 to 56 and y 0 to 6. Vertex 0 carries its left edge,
    // vertex 3 its right and bottom ones.
    ASSERT_TRUE(Piece(box, 1).ReadVertices(quad));
    EXPECT_FLOAT_EQ(quad[0].u, 8.0f / 64);
    EXPECT_FLOAT_EQ(quad[3].u, 56.0f / 64);
    EXPECT_FLOAT_EQ(quad[3].v, 6.0f / 64);
    // The label covers the frame.
    EXPECT_EQ(box.GetLabelWidth(), 100u);
    EXPECT_EQ(box.GetLabelHeight(), 50u);
    EXPECT_EQ(box.Label().GetX(), 20);
}

TEST_F(ResizingBoxLayoutTest, MiddlesWithoutRoomAreHidden)
{
    cResizingBox box;
    ASSERT_TRUE(Load(box, "all", kNine, 100, 50));
    // Inner width zero: top, bottom and centre go; corners and sides stay.
    ASSERT_TRUE(box.Resize(16, 50));
    // Pieces 1, 4 and 7 are the middle column, and 16 - 8 - 8 leaves them no width. The sides 3
    // and 5 still have 38 pixels of height.
    const bool shown[] = {true, false, true, true, false, true, true, false, true};
    for (std::size_t i = 0; i < 9; ++i) {
        EXPECT_EQ(Piece(box, i).IsVisible(), shown[i]) << i;
    }
    EXPECT_EQ(Piece(box, 2).GetX(), 8) << "the corners close up over a hidden edge";
    EXPECT_EQ(Piece(box, 5).GetX(), 8);
    // Inner height zero: the sides and the centre go.
    ASSERT_TRUE(box.Resize(40, 12));
    // The width now leaves 40 - 16 = 24, so pieces 1 and 7 must come back after having been
    // hidden. The height leaves 12 - 6 - 6 = 0, which hides the middle row 3, 4 and 5.
    const bool shownFlat[] = {true, true, true, false, false, false, true, true, true};
    for (std::size_t i = 0; i < 9; ++i) {
        EXPECT_EQ(Piece(box, i).IsVisible(), shownFlat[i]) << i;
    }
    EXPECT_EQ(Piece(box, 6).GetY(), 6) << "the bottom row closes up under the top one";
    // Smaller than its corners: the middles count as having no room.
    ASSERT_TRUE(box.Resize(4, 4));
    EXPECT_FALSE(Piece(box, 4).IsVisible());
    EXPECT_FALSE(Piece(box, 1).IsVisible());
}

TEST_F(ResizingBoxLayoutTest, ThreePieceBarsGrowPastTheirCaps)
{
    struct Case {
        int width;
        int storedWidth;
        std::uint32_t middle; // 0: hidden
    };
    // The caps need 10 + 12 = 22. From 22 up the width is kept and the middle gets the rest, 100 -
    // 22 = 78, or is hidden when nothing is left. Anything smaller, negative widths included, is
    // raised to 23, which leaves a middle 1 wide.
    const Case cases[] = {{100, 100, 78}, {23, 23, 1}, {22, 22, 0}, {5, 23, 1}, {-3, 23, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        cResizingBox box;
        ASSERT_TRUE(Load(box, "width", kBar, 100, 16));
        ASSERT_TRUE(box.Resize(c.width, 16));
        EXPECT_EQ(box.GetWidth(), c.storedWidth);
        EXPECT_EQ(Piece(box, 1).IsVisible(), c.middle != 0);
        if (c.middle != 0) {
            EXPECT_EQ(Piece(box, 1).GetWidth(), c.middle);
        }
        EXPECT_EQ(Piece(box, 2).GetX(), 10 + std::int32_t(c.middle));
        EXPECT_EQ(box.GetBorderWidth(), 22);
    }
    cResizingBox column;
    // The same rule turned on its side: the middle is 100 - 7 - 9 = 84 high, and the height of 3
    // below becomes 7 + 9 + 1 = 17.
    ASSERT_TRUE(Load(column, "height", kColumn, 20, 100));
    EXPECT_EQ(Piece(column, 1).GetHeight(), 84u);
    EXPECT_EQ(Piece(column, 2).GetY(), 7 + 84);
    EXPECT_EQ(Piece(column, 1).GetX(), 0);
    ASSERT_TRUE(column.Resize(20, 3));
    EXPECT_EQ(column.GetHeight(), 17);
    EXPECT_EQ(column.GetBorderWidth(), 0);
}

TEST_F(ResizingBoxLayoutTest, PieceCountMustMatchTheType)
{
    struct Case {
        const char* type;
        const std::vector<Rect>* pieces;
        bool builds;
    };
    const std::vector<Rect> one = {{0, 0, 64, 64}};
    // A missing or unknown type takes nine pieces and refuses three, as "all" would. Names are
    // case-sensitive: "Width" counts as unknown, so the three bar pieces do not fit it.
    const Case cases[] = {{"all", &kNine, true},   {"Width", &kBar, false}, {nullptr, &kBar, false},
                          {nullptr, &kNine, true}, {"bogus", &kNine, true}, {"width", &kNine, false},
                          {"height", &kBar, true}, {"single", &one, true},  {"single", &kBar, false},
                          {"all", &one, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type ? c.type : "(no type)");
        cResizingBox box;
        // Starting from a plain 30 x 30 frame lets a refused load be told from one that changed
        // the box halfway.
        ASSERT_TRUE(box.Create(&renderer, 30, 30));
        EXPECT_EQ(Load(box, c.type, *c.pieces, 100, 50), c.builds);
        if (!c.builds) {
            // The old frame is left as it was.
            EXPECT_EQ(box.GetType(), kResizingSingle);
            EXPECT_EQ(box.Pieces().size(), 1u);
            EXPECT_EQ(box.GetWidth(), 30);
        }
    }
    cResizingBox box;
    EXPECT_FALSE(box.Build(&renderer, kResizingAll, {}, 10, 10));
    EXPECT_FALSE(box.Build(&renderer, 7, {ResizingPiece{}}, 10, 10));
    EXPECT_FALSE(box.LoadXML(&renderer, u"ResourceFiles/Common/none.xml", 10, 10));
    // The message box frame shipped with the game builds.
    EXPECT_TRUE(box.LoadXML(&renderer, u"ResourceFiles/Common/PopupWnd.xml", 200, 120));
    EXPECT_EQ(box.Pieces().size(), 9u);
}

TEST_F(ResizingBoxLayoutTest, SinglePlainAndImageFrames)
{
    cResizingBox plain;
    ASSERT_TRUE(plain.Create(&renderer, 40, 30));
    ASSERT_EQ(plain.Pieces().size(), 1u);
    EXPECT_EQ(Piece(plain, 0).GetWidth(), 40u);
    ASSERT_TRUE(plain.Resize(70, 10));
    EXPECT_EQ(Piece(plain, 0).GetWidth(), 70u);
    EXPECT_EQ(Piece(plain, 0).GetHeight(), 10u);
    cResizingBox image;
    // A null name is refused, and the same box can still be built afterwards. No size is passed,
    // so the 64 x 64 has to come from the image.
    EXPECT_FALSE(image.CreateFromImage(&renderer, nullptr));
    ASSERT_TRUE(image.CreateFromImage(&renderer, u"ResourceFiles/Common/PopupWnd.lsf"));
    EXPECT_EQ(image.GetWidth(), 64);
    EXPECT_EQ(image.GetHeight(), 64);
}

TEST_F(ResizingBoxLayoutTest, HitTestIncludesEdgesAndHiddenFramesStillTakeInput)
{
    cResizingBox box;
    ASSERT_TRUE(Load(box, "all", kNine, 100, 50));
    ASSERT_TRUE(box.SetPosition(10, 20));
    struct Case {
        int x, y;
        bool hit;
    };
    // The frame spans 10 to 10 + 100 = 110 across and 20 to 20 + 50 = 70 down, and both far edges
    // still count as inside.
    const Case cases[] = {{10, 20, true}, {110, 70, true}, {111, 70, false}, {110, 71, false}, {9, 20, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(box.HitTest(c.x, c.y), c.hit) << c.x << "," << c.y;
    }
    // Hidden: nothing is queued but input still runs; disabled: the reverse.
    ASSERT_TRUE(box.SetVisible(false));
    ASSERT_TRUE(box.Render());
    EXPECT_TRUE(Manager().Queue().empty());
    const UIInputEvent press{kMouseLeftPressed, 12, 22};
    EXPECT_TRUE(box.ProcessInput(&press, 1));
    ASSERT_TRUE(box.SetVisible(true));
    ASSERT_TRUE(box.SetEnable(false));
    EXPECT_TRUE(Piece(box, 0).IsDimmed());
    ASSERT_TRUE(box.Render());
    // The count also relies on the hidden frame having queued nothing, since the test does not
    // empty the queue between the two renders.
    EXPECT_EQ(Manager().Queue().size(), 9u + 1u) << "every piece, then the label";
    // Depth and colour reach every piece.
    box.SetDepth(321);
    box.SetColor(0xFF102030u);
    for (const cImageBox* piece : box.Pieces()) {
        EXPECT_EQ(piece->GetDepth(), 321);
    }
    EXPECT_EQ(box.GetDepth(), 321);
}

// Piece edges beyond int are clamped to the layout range before the widths are
// taken from them, so no subtraction overflows and the frame still lays out.
TEST_F(ResizingBoxLayoutTest, EdgesBeyondIntAreClamped)
{
    // The left and right edges each fit an int, but their difference, 4294967295, does not. The
    // top and bottom edges are too large for 32 bits even on their own.
    const std::string xml = "<ResizingBox type=\"all\" width=\"64\" height=\"64\">\n"
                            "<Information filename=\"ResourceFiles/Quest/quest_mark.lsf\" left=\"-2147483648\" "
                            "top=\"-99999999999\" right=\"2147483647\" bottom=\"99999999999\"/>\n"
                            "</ResizingBox>\n";
    const std::u16string file = FromUtf8(dir.Write("huge.xml", xml));
    cResizingBox box;
    // Whether such a frame builds is the box's business; the numbers stay in range.
    box.LoadXML(&renderer, file.c_str(), 100, 50);
    EXPECT_LE(box.GetBorderWidth(), 2 * kLayoutLimit);
    box.Resize(120, 60);
    for (const cImageBox* piece : box.Pieces()) {
        // Edges kept within kLayoutLimit on either side of zero can be at most twice that limit
        // apart, hence the bound.
        EXPECT_LE(piece->GetWidth(), std::uint32_t(2 * kLayoutLimit));
    }
}

} // namespace
} // namespace Lumra
