/*
 * Checks helpers that screens share: shortening and formatting text, sizes that depend on the
 * language, fitting a background, message boxes and the start arguments. The text helpers are run
 * as plain tables of input and result. The manager tests use a local state manager, except for the
 * background, which needs the fixture's renderer to build boxes. Language and logical screen size
 * are shared by the whole process, so the tests that change them put the old value back.
 */
#include "client/core/MessagePrompt.h"
#include "client/core/TextEllipsis.h"
#include "client/testkit/StateFixture.h"

#include "framework/SingleTone.h"
#include "gamedata/GameManager.h"
#include "ui/ScreenBox.h"

namespace Lumra::StateTest {
namespace {

// The length counts UTF-16 units kept before the dots, and the dots come on top: length 6 yields 9
// units. The pair takes units 2 and 3 of its name, so length 2 drops it whole and length 3 keeps
// it whole.
TEST(EllipsizeText, TableOfNames)
{
    struct Case {
        std::u16string text;
        std::size_t length;
        std::u16string expected;
    };
    const Case cases[] = {
        {u"Ashwingred", 10, u"Ashwingred"},
        {u"Ashwingred", 6, u"Ashwin..."},
        {u"Ashwingred", 0, u"..."},
        {u"Ashwingred", 11, u"Ashwingred"},
        {u"", 3, u""},
        {u"ドラゴンの卵です", 8, u"ドラゴンの卵です"},
        {u"ドラゴンの卵です", 6, u"ドラゴンの卵..."},
        {u"炎の竜王様", 3, u"炎の竜..."},
        // A surrogate pair is never cut in half.
        {u"竜\U0002000Bの卵", 2, u"竜..."},
        {u"竜\U0002000Bの卵", 3, u"竜\U0002000B..."},
    };
    for (const Case& c : cases) {
        std::u16string text = c.text;
        EllipsizeText(text, c.length);
        EXPECT_EQ(text, c.expected) << "length " << c.length << ", " << c.text.size() << " units";
    }
}

// Any letter after the percent sign takes the next argument, while a digit or the end of the text
// leaves the sign as it is. Ten placeholders are the limit: the first three print 3, 7 and -2, the
// other seven print 0. An eleventh ends the output there and makes the result false.
TEST(FormatText, PlaceholdersPercentSignsAndTheLimit)
{
    struct Case {
        const char16_t* format;
        std::u16string expected;
        bool result;
    };
    const Case cases[] = {
        {u"%d of %s: 100%%", u"3 of 7: 100%", true},
        {u"%a %b %c %d", u"3 7 -2 0", true},
        {u"50%", u"50%", true},
        {u"%1 left", u"%1 left", true},
        {u"%d%d%d%d%d%d%d%d%d%d", u"37-20000000", true},
        {u"%d%d%d%d%d%d%d%d%d%d|%d", u"37-20000000|", false},
    };
    for (const Case& c : cases) {
        std::u16string out = u"old";
        EXPECT_EQ(FormatText(out, c.format, 3, 7, -2), c.result);
        EXPECT_EQ(out, c.expected);
    }
    // An empty format succeeds without touching the output, unlike the rows above, where the old
    // text is replaced.
    std::u16string out = u"kept";
    EXPECT_TRUE(FormatText(out, u"", 1, 2, 3));
    EXPECT_EQ(out, u"kept");
    EXPECT_FALSE(FormatText(out, nullptr, 1, 2, 3));
    // Held as a signed 32-bit number the first value would print as -294967296. The third
    // placeholder has no argument left and prints 0.
    EXPECT_TRUE(FormatText(out, u"%u gold, %d left, %x", 4000000000u, -5));
    EXPECT_EQ(out, u"4000000000 gold, -5 left, 0");
}

TEST(GameStateManager, UiFontSizeAndBarSpacingFollowTheLanguage)
{
    cGameManager* game = cSingleTone<cGameManager>::GetInstance();
    const std::uint32_t saved = game->m_languageId;
    struct Case {
        std::uint32_t language, fontSize;
        std::int32_t spacing;
    };
    for (const Case& c : {Case{2, 14, -8}, Case{3, 15, -10}, Case{5, 16, 0}}) {
        game->m_languageId = c.language;
        // Created after the language is set, and the spacing is read only after
        // ApplyBarLanguageOffset.
        cGameStateManager manager;
        manager.ApplyBarLanguageOffset();
        EXPECT_EQ(manager.GetUiFontSize(), c.fontSize);
        EXPECT_EQ(manager.BarLineSpacing(), c.spacing);
    }
    game->m_languageId = saved;
}

// The picture is scaled up until it covers the screen, and the box is then cut to the screen
// through its texture coordinates. 1280 x 720 grows by 4/3 to 1707 x 960; of the 427 extra columns
// 213 fall off the left and 214 off the right. 1600 x 1200 stays as it is and loses 160 of 1600 on
// either side, hence 0.1 and 0.9.
TEST_F(StateManagerTest, FitBackgroundCoversTheScreenAndCrops)
{
    const LogicalSize saved = LogicalScreenSize();
    LogicalScreenSize() = {1280, 960};
    struct Case {
        std::uint32_t w, h;
        float scale;
        std::int32_t x, y;
        float left, top, right, bottom;
    };
    const Case cases[] = {
        // Wider than tall: the height fills, the sides are cropped.
        {1280, 720, 960.0f / 720.0f, -213, 0, 213.0f / 1707.0f, 0.0f, 1.0f - 214.0f / 1707.0f, 1.0f},
        // Larger both ways: never shrunk, centred and cropped.
        {1600, 1200, 1.0f, -160, -120, 0.1f, 0.1f, 0.9f, 0.9f},
        // Exactly the screen.
        {1280, 960, 1.0f, 0, 0, 0.0f, 0.0f, 1.0f, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.w);
        cUIBoxWithShader box;
        ASSERT_TRUE(box.Create(&renderer, c.w, c.h));
        float scale = 0;
        // Starts with values that no row expects, so an offset left unwritten is noticed.
        std::pair<std::int32_t, std::int32_t> at{99, 99};
        ASSERT_TRUE(manager->FitBackground(&box, &scale, &at));
        EXPECT_FLOAT_EQ(scale, c.scale);
        EXPECT_EQ(at, std::make_pair(c.x, c.y));
        EXPECT_EQ(box.GetWidth(), 1280u);
        EXPECT_EQ(box.GetHeight(), 960u);
        EXPECT_EQ(box.GetX(), 0);
        EXPECT_EQ(box.GetY(), 0);
        // Vertex 0 carries the left and top coordinates, vertex 3 the right and bottom ones.
        UIVertex v[4];
        ASSERT_TRUE(box.ReadVertices(v));
        EXPECT_NEAR(v[0].u, c.left, 1e-5);
        EXPECT_NEAR(v[0].v, c.top, 1e-5);
        EXPECT_NEAR(v[3].u, c.right, 1e-5);
        EXPECT_NEAR(v[3].v, c.bottom, 1e-5);
    }
    EXPECT_FALSE(manager->FitBackground(nullptr));
    LogicalScreenSize() = saved;
}

// The colour a screen asks for reaches the message box; white, which every
// screen passes, is the box's own dark text on its light popup. A prompt that
// knows no colours is still asked.
TEST(GameStateManager, MessageBoxColourReachesThePrompt)
{
    struct ColourPrompt final : cMessagePrompt {
        // Returns a value that no check expects, so a call that bypasses AskInColour shows up.
        std::int32_t Ask(std::u16string_view, std::int32_t) override { return 5; }
        std::int32_t AskInColour(std::u16string_view, std::int32_t kind, std::uint32_t colour) override
        {
            colours.push_back(colour);
            return kind;
        }
        std::vector<std::uint32_t> colours;
    };
    struct PlainPrompt final : cMessagePrompt {
        std::int32_t Ask(std::u16string_view, std::int32_t kind) override { return kind + 10; }
    };
    cGameStateManager manager;
    ColourPrompt colour;
    manager.SetMessagePrompt(&colour);
    EXPECT_EQ(manager.ShowMessageBox(u"Ripe!", 1, 0xff60ff8bu), 1);
    EXPECT_EQ(manager.ShowMessageBox(u"OK", 0), 0);
    EXPECT_EQ(colour.colours, (std::vector<std::uint32_t>{0xff60ff8bu, 0xffffffffu}));
    PlainPrompt plain;
    manager.SetMessagePrompt(&plain);
    // The colour is dropped and Ask still receives the kind: 1 + 10 is 11.
    EXPECT_EQ(manager.ShowMessageBox(u"OK", 1, 0xff60ff8bu), 11);
    // The prompts are destroyed before the manager, so its pointer is cleared first.
    manager.SetMessagePrompt(nullptr);
}

// A null text keeps the earlier one, while the patch list is replaced, not extended: two files
// remain, not three. Taking the arguments leaves both empty, so a second taker gets nothing.
TEST(GameStateManager, StartArgsAreHandedOverOnce)
{
    cGameStateManager manager;
    manager.SetStartArgs(u"/games/wyrmhollow", {u"patch1.db"});
    manager.SetStartArgs(nullptr, {u"patch1.db", u"patch2.db"});
    EXPECT_EQ(manager.StartText(), u"/games/wyrmhollow");
    std::u16string text;
    std::vector<std::u16string> patches;
    manager.TakeStartArgs(text, patches);
    EXPECT_EQ(text, u"/games/wyrmhollow");
    EXPECT_EQ(patches.size(), 2u);
    EXPECT_TRUE(manager.StartText().empty());
    EXPECT_TRUE(manager.PatchFiles().empty());
}

} // namespace
} // namespace Lumra::StateTest
