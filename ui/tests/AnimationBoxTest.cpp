/*
 * Checks frame-by-frame animation from its XML layout to the box that plays it. The layout tests
 * parse text and file names alone; the box tests load real images through a frame source, step the
 * box with a fake clock and look at the frame index or at what Render put in the manager's queue.
 * That queue is shared by the renders of a test, so it has to be emptied before a new render is
 * counted. The last test runs a box without a frame source, which is told the elapsed time
 * directly.
 */
#include "graphics/AnimationBox.h"
#include "ui/AnimationFrameText.h"
#include "ui/ImageBox.h"
#include "ui/UIManager.h"
#include "ui/testkit/RecordingRenderer.h"
#include "UiRootFixture.h"

#include "framework/SingleTone.h"
#include "framework/Text.h"
#include "framework/testkit/FakeClock.h"
#include "framework/testkit/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace Lumra {
namespace {

constexpr char16_t kMark[] = u"ResourceFiles/Quest/quest_mark.lsf";
constexpr char16_t kFill[] = u"ResourceFiles/Quest/quest_progress_bar_main_m.lsf";
constexpr char16_t kTrough[] = u"ResourceFiles/Quest/quest_progress_bar_bg_m.lsf";

TEST(AnimationLayoutTest, FlagsAreSetByTextContainingTrue)
{
    struct Case {
        const char* element; // null: no element at all
        bool set;
    };
    // Containing "true" in lower case is enough, so "xtrue" sets the flag, while "TRUE", "1" and
    // "yes" leave it off, as an empty or absent element does.
    const Case cases[] = {{"<X>true</X>", true},  {"<X>xtrue</X>", true}, {"<X>false</X>", false},
                          {"<X>TRUE</X>", false}, {"<X>1</X>", false},    {"<X>yes</X>", false},
                          {"<X></X>", false},     {"<X/>", false},        {nullptr, false}};
    for (const Case& c : cases) {
        for (const std::string name : {"Loop", "TemporarilyAnim"}) {
            std::string element = c.element ? c.element : "";
            // Puts the flag's name in both the opening and the closing tag. It ends because
            // neither name holds a capital X, and the lower-case x of "xtrue" is left alone.
            for (std::size_t at; (at = element.find('X')) != std::string::npos;) {
                element.replace(at, 1, name);
            }
            SCOPED_TRACE(element.empty() ? "missing " + name : element);
            AnimationLayout layout;
            ASSERT_TRUE(ParseAnimationLayout("<Animation>" + element + "</Animation>", layout));
            EXPECT_EQ(name == "Loop" ? layout.loop : layout.temporary, c.set);
            // The other flag has no element in this layout, so it must keep its default.
            EXPECT_FALSE(name == "Loop" ? layout.temporary : layout.loop);
        }
    }
}

TEST(AnimationLayoutTest, FramesKeepOrderAndReadDelaysAsUnsignedNumbers)
{
    AnimationLayout layout;
    // The four entries cover a decimal delay, both spellings of the hexadecimal prefix (0x10 = 16,
    // 0X20 = 32) and a missing delay, which reads as 0. An entry without a file name keeps its
    // place with an empty name, so later frames do not move up.
    ASSERT_TRUE(ParseAnimationLayout(R"(<Animation>
        <BlendStyle>add</BlendStyle>
        <Information filename="a.lsf" delay="250"/>
        <Information filename="anim/b.xml" delay="0x10"/>
        <Information delay="0X20"/>
        <Information filename="d.lsf"/>
    </Animation>)",
                                     layout));
    EXPECT_EQ(layout.blendStyle, "add");
    ASSERT_EQ(layout.frames.size(), 4u);
    EXPECT_EQ(layout.frames[0].file, u"a.lsf");
    EXPECT_EQ(layout.frames[0].delay, 250u);
    EXPECT_EQ(layout.frames[1].delay, 16u);
    EXPECT_EQ(layout.frames[2].file, u"");
    EXPECT_EQ(layout.frames[2].delay, 32u);
    EXPECT_EQ(layout.frames[3].delay, 0u);
    EXPECT_FALSE(ParseAnimationLayout("<Layer/>", layout)) << "not an animation";
    EXPECT_FALSE(ParseAnimationLayout("<Animation><Loop>true", layout)) << "malformed";
}

TEST(AnimationLayoutTest, OnlyAnExactXmlEndingIsALayout)
{
    struct Case {
        std::u16string_view file;
        bool layout;
        std::u16string_view folder;
        std::u16string_view name;
    };
    // The folder runs up to and including the last separator, whether slash or backslash, but is
    // split off for layouts alone. The ending is compared with its case and needs no dot: "xml" by
    // itself is a layout, "walk.XML" is not.
    const Case cases[] = {{u"anim/walk.xml", true, u"anim/", u"walk.xml"},
                          {u"anim\\sub/walk.xml", true, u"anim\\sub/", u"walk.xml"},
                          {u"a\\walk.xml", true, u"a\\", u"walk.xml"},
                          {u"walk.XML", false, u"", u"walk.XML"},
                          {u"walk", false, u"", u"walk"},
                          {u"xml", true, u"", u"xml"},
                          {u"walk.xml.lsf", false, u"", u"walk.xml.lsf"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(ToUtf8(std::u16string(c.file)));
        EXPECT_EQ(IsFrameLayout(c.file), c.layout);
        EXPECT_EQ(FrameFolder(c.file), c.folder);
        EXPECT_EQ(FrameFileName(c.file), c.name);
    }
}

// Plays boxes against the fake clock with images from the game directory. The frame source is a
// member, so it outlives the boxes, which are locals of the test bodies. Step moves the clock
// first and then gives the box a single input step, so the index it returns is the one for the new
// time.
class AnimationBoxTest : public TestKit::UiRootFixture {
protected:
    // Three frames shown for 100, 200 and 300 ms.
    void MakeThree(cAnimationBox& box)
    {
        // Created 1 x 1 on purpose: a larger width later shows that the size came from a frame's
        // image.
        ASSERT_TRUE(box.Create(&source, 1, 1));
        ASSERT_TRUE(box.AddFrame(kMark, 100));
        ASSERT_TRUE(box.AddFrame(kFill, 200));
        ASSERT_TRUE(box.AddFrame(kTrough, 300));
    }
    std::size_t Step(cAnimationBox& box, std::uint32_t ms)
    {
        clock.Advance(ms);
        EXPECT_TRUE(box.ProcessInput(nullptr, 0));
        return box.GetCurrentFrameIndex();
    }

    TestKit::cScopedCwd cwd{WYRM_GAME_DIR};
    TestKit::cFakeClock clock;
    cUIFrameSource source{&renderer};
};

TEST_F(AnimationBoxTest, EachFrameShowsForItsOwnDelayAndLoops)
{
    cAnimationBox box;
    MakeThree(box);
    EXPECT_EQ(box.GetDepth(), 1000) << "among the controls";
    // Never started by Play: the first step changes frame at once.
    EXPECT_EQ(Step(box, 0), 1u);
    box.Play();
    EXPECT_EQ(box.GetCurrentFrameIndex(), 0u);
    struct Tick {
        std::uint32_t ms;
        std::size_t frame;
    };
    // A change is due once its time is earlier than now.
    const Tick ticks[] = {{100, 0}, {1, 1}, {199, 1}, {1, 1}, {1, 2}, {300, 2}, {1, 0}, {100, 0}, {1, 1}};
    for (const Tick& tick : ticks) {
        EXPECT_EQ(Step(box, tick.ms), tick.frame) << "after " << tick.ms << " ms";
    }
    // At most one frame per step, however late the frame comes.
    EXPECT_EQ(Step(box, 5000), 2u);
    EXPECT_TRUE(box.IsPlaying());
}

TEST_F(AnimationBoxTest, NonLoopingBoxStopsOnItsLastFrameAndTemporaryOneHides)
{
    for (const bool temporary : {false, true}) {
        SCOPED_TRACE(temporary ? "temporary" : "kept");
        cAnimationBox box;
        MakeThree(box);
        box.SetLoop(false);
        box.SetTemporary(temporary);
        box.Play();
        // Each wait is the frame's delay plus one, the shortest that makes a change due. The third
        // finds no next frame: the index stays at 2, playing ends, and a temporary box hides.
        EXPECT_EQ(Step(box, 101), 1u);
        EXPECT_EQ(Step(box, 201), 2u);
        EXPECT_EQ(Step(box, 301), 2u);
        EXPECT_FALSE(box.IsPlaying());
        EXPECT_EQ(box.IsVisible(), !temporary);
        EXPECT_EQ(Step(box, 1000), 2u);
        // Play starts over, shown again.
        box.Play();
        EXPECT_TRUE(box.IsVisible());
        EXPECT_EQ(box.GetCurrentFrameIndex(), 0u);
        // Stopping by hand hides a temporary box just as running out does, but the index stays
        // where it was, and later steps do not move it.
        box.Stop();
        EXPECT_EQ(box.IsVisible(), !temporary);
        EXPECT_EQ(Step(box, 1000), 0u);
    }
}

TEST_F(AnimationBoxTest, OneLoopingFrameNeverChangesAndDisabledBoxWaits)
{
    cAnimationBox box;
    ASSERT_TRUE(box.Create(&source, 1, 1));
    ASSERT_TRUE(box.AddFrame(kMark, 50));
    box.Play();
    for (int i = 0; i < 5; ++i) {
        // The frame's 50 ms are over on every pass, so the box wraps from its single frame to the
        // same one and goes on playing.
        EXPECT_EQ(Step(box, 51), 0u);
    }
    EXPECT_TRUE(box.IsPlaying());
    cAnimationBox three;
    MakeThree(three);
    three.Play();
    three.SetEnable(false);
    // While disabled the box ignores the clock, but the due time set by Play stands. Once enabled
    // again it is long overdue, so a step of 0 ms changes the frame.
    EXPECT_EQ(Step(three, 1000), 0u);
    three.SetEnable(true);
    EXPECT_EQ(Step(three, 0), 1u);
}

TEST_F(AnimationBoxTest, RendersOnlyTheCurrentFrameWhereTheBoxIsPlaced)
{
    cAnimationBox box;
    MakeThree(box);
    ASSERT_TRUE(box.SetPosition(30, 40));
    box.SetDepth(700);
    ASSERT_TRUE(box.SetColor(0x80FF0000u));
    ASSERT_TRUE(box.AddFrame(kMark, 10)) << "a later frame takes the box's settings";
    box.Play();
    // Moves on to frame 1, so that the box found in the queue is not simply the first frame.
    Step(box, 101);
    ASSERT_TRUE(box.Render());
    ASSERT_EQ(Manager().Queue().size(), 1u);
    const cUIBoxWithFP& shown = *Manager().Queue()[0].box;
    EXPECT_EQ(shown.GetX(), 30);
    EXPECT_EQ(shown.GetY(), 40);
    EXPECT_EQ(shown.GetDepth(), 700);
    EXPECT_EQ(std::uint32_t(box.GetWidth()), shown.GetWidth());
    EXPECT_GT(box.GetWidth(), 1) << "frames take their image's size";
    // Empties the queue; the hidden box must add nothing to it, though its Render still succeeds.
    Manager().Release();
    box.SetVisible(false);
    ASSERT_TRUE(box.Render());
    EXPECT_TRUE(Manager().Queue().empty());
    // The fourth frame was placed like the others.
    cAnimationBox& b = box;
    // Frame 3 was added after the position and depth were set, so it shows whether a new frame
    // inherits them.
    b.SetCurrentFrameIndex(3);
    b.SetVisible(true);
    ASSERT_TRUE(b.Render());
    ASSERT_EQ(Manager().Queue().size(), 1u);
    EXPECT_EQ(Manager().Queue()[0].box->GetDepth(), 700);
    EXPECT_EQ(Manager().Queue()[0].box->GetX(), 30);
}

TEST_F(AnimationBoxTest, TextGoesToTheNamedFrameOnly)
{
    cAnimationBox box;
    MakeThree(box);
    const std::string font = "ResourceFiles/Fonts/DejaVuSans.ttf";
    EXPECT_TRUE(box.LoadFrameFont(1, font, 14));
    EXPECT_EQ(box.GetFrameFontSize(1), 14);
    EXPECT_GT(box.MeasureFrameText(1, u"Hatch"), 0);
    EXPECT_GT(box.GetFrameLineHeight(1), 0);
    EXPECT_TRUE(box.DrawFrameTextW(1, 0, 0, u"Hatch", 0xFFFFFFFFu, true));
    EXPECT_TRUE(box.EraseFrameText(1));
    // With three frames, index 3 is the first one out of range. Calls that act return false there
    // and measurements return 0; neither falls back to another frame.
    EXPECT_FALSE(box.LoadFrameFont(3, font, 14));
    EXPECT_FALSE(box.DrawFrameTextA(3, 0, 0, "x", 0xFFFFFFFFu, true));
    EXPECT_EQ(box.MeasureFrameTextA(3, "x"), 0);
    EXPECT_EQ(box.GetFrameLineHeight(7), 0);
    EXPECT_FALSE(box.SetFrameSize(3, 4, 4));
    EXPECT_TRUE(box.SetFrameSize(0, 40, 20));
    // Frame 0 is the current one, and the box takes its width from the current frame.
    EXPECT_EQ(box.GetWidth(), 40);
}

TEST_F(AnimationBoxTest, LoadXmlBuildsFramesFlagsAndBlendStyle)
{
    TestKit::cTempDir dir;
    const std::string layout = dir.Write("walk.xml", R"(<Animation>
        <Loop>false</Loop><TemporarilyAnim>true</TemporarilyAnim><BlendStyle>add</BlendStyle>
        <Information filename="quest_mark.lsf" delay="120"/>
        <Information filename="quest_progress_bar_main_m.lsf" delay="0x40"/>
    </Animation>)");
    cAnimationBox box;
    ASSERT_TRUE(box.Create(&source, 1, 1));
    // The layout lies in the temporary directory and its images elsewhere: the second argument is
    // the folder put before each file name.
    ASSERT_TRUE(box.LoadXML(FromUtf8(layout).c_str(), u"ResourceFiles/Quest/"));
    ASSERT_EQ(box.GetFrameCount(), 2u);
    EXPECT_FALSE(box.IsLoop());
    EXPECT_TRUE(box.IsTemporary());
    EXPECT_EQ(box.GetFrame(0)->image, u"ResourceFiles/Quest/quest_mark.lsf");
    EXPECT_EQ(box.GetFrame(1)->delay, 0x40u);
    EXPECT_EQ(box.GetFrame(1)->blendStyle, BlendStyleFromName("add"));

    // A layout without frames still loads (and applies its style to none).
    const std::string empty = dir.Write("empty.xml", "<Animation><BlendStyle>multiply</BlendStyle></Animation>");
    ASSERT_TRUE(box.LoadXML(FromUtf8(empty).c_str()));
    // Loading replaces the frames of the layout before; with none left the width is 0.
    EXPECT_EQ(box.GetFrameCount(), 0u);
    EXPECT_EQ(box.GetWidth(), 0);

    // A missing image stops the load; the frames up to it stay listed.
    const std::string broken = dir.Write("broken.xml", R"(<Animation><Loop>true</Loop>
        <Information filename="quest_mark.lsf" delay="1"/>
        <Information filename="missing.lsf" delay="1"/>
        <Information filename="quest_mark.lsf" delay="1"/></Animation>)");
    // The first image loads, the second is missing but already listed, and the third is not
    // reached, which makes two frames. The Loop flag holds although the load fails.
    EXPECT_FALSE(box.LoadXML(FromUtf8(broken).c_str(), u"ResourceFiles/Quest/"));
    EXPECT_EQ(box.GetFrameCount(), 2u);
    EXPECT_TRUE(box.IsLoop());

    // Unreadable and malformed files change nothing.
    EXPECT_FALSE(box.LoadXML(nullptr));
    EXPECT_FALSE(box.LoadXML(FromUtf8(dir.File("none.xml")).c_str()));
    const std::string bad = dir.Write("bad.xml", "<Animation><Information filename=");
    // This load fails at parsing, before the frame list is touched, so the two frames left by the
    // broken layout are still there.
    EXPECT_FALSE(box.LoadXML(FromUtf8(bad).c_str()));
    EXPECT_EQ(box.GetFrameCount(), 2u);
}

TEST_F(AnimationBoxTest, LayoutFramesLoadAsImageBoxLayers)
{
    TestKit::cTempDir dir;
    dir.Write("layers.xml", R"(<Layer>
  <Information filename="mark.lsf" blend_style="normal" visible="true"/>
  <Information filename="fill.lsf" blend_style="normal" visible="true"/>
</Layer>)");
    // Layer images are read from the layout's own folder.
    std::filesystem::copy_file(ToUtf8(kMark), dir.Path() / "mark.lsf");
    std::filesystem::copy_file(ToUtf8(kFill), dir.Path() / "fill.lsf");
    cAnimationBox box;
    ASSERT_TRUE(box.Create(&source, 1, 1));
    const std::u16string file = FromUtf8(dir.Path().string()) + u"/layers.xml";
    // The ending decides how the frame is built: from a layout file come layers, from an image
    // file a single picture.
    EXPECT_TRUE(IsFrameLayout(file));
    ASSERT_TRUE(box.AddFrame(file, 10));
    // Set after the frame was added, the style has to reach the existing layers and replace the
    // "normal" their file gave them.
    ASSERT_TRUE(box.SetBlendStyle(BlendStyleFromName("add")));
    ASSERT_TRUE(box.Render());
    ASSERT_EQ(Manager().Queue().size(), 1u);
    // The cast is unchecked. It relies on this fixture's source making its frames as image boxes.
    const auto& frame = static_cast<const cImageBox&>(*Manager().Queue()[0].box);
    ASSERT_EQ(frame.GetLayerCount(), 2);
    EXPECT_EQ(frame.GetLayerBlendStyleAt(0), BlendStyleFromName("add"));
    EXPECT_EQ(frame.GetLayerBlendStyleAt(1), BlendStyleFromName("add"));
}

TEST(AnimationBoxPuppetTest, PosedFramesKeepTheirOwnTimingAndFlipTheirQuads)
{
    cAnimationBox box;
    ASSERT_TRUE(box.Create(nullptr, 10, 20));
    EXPECT_EQ(box.GetDepth(), 0) << "puppets sort their own";
    ASSERT_TRUE(box.AddFrame(u"a", 30));
    ASSERT_TRUE(box.AddFrame(u"b", 30));
    // This overload takes elapsed milliseconds, not a pointer, and adds them up: 29 + 1 = 30
    // changes the frame as soon as the delay is reached. Boxes run by the clock need one
    // millisecond more.
    EXPECT_TRUE(box.ProcessInput(29u));
    EXPECT_EQ(box.GetCurrentFrameIndex(), 0u);
    EXPECT_TRUE(box.ProcessInput(1u));
    EXPECT_EQ(box.GetCurrentFrameIndex(), 1u);
    BoxVertex quad[4];
    ASSERT_TRUE(box.GetFrameVertices(quad));
    EXPECT_EQ(quad[0].u, 0.0f);
    ASSERT_TRUE(box.FlipHorizontal());
    // The vertices were written into the caller's array, so a flip shows after reading them again:
    // u = 0 and u = 1 trade sides.
    ASSERT_TRUE(box.GetFrameVertices(quad));
    EXPECT_EQ(quad[0].u, 1.0f);
    EXPECT_EQ(quad[1].u, 0.0f);
    EXPECT_EQ(quad[3].u, 0.0f);
    EXPECT_TRUE(box.Render()) << "nothing to draw, nothing fails";
}

} // namespace
} // namespace Lumra
