/*
 * Drives an animated box with a fake clock and checks which entries it starts, draws, sounds and
 * deletes. A test adds text entries with a delay, moves the clock, calls ProcessInput, and then
 * reads the entries, the rendered quads and the recorded device calls. That order matters, since
 * ProcessInput is where waiting entries start and finished ones go. An entry plays with the loop
 * setting the box had when it was added.
 */
#include "ui/AnimatedImageBox.h"
#include "ui/ScreenBox.h"
#include "ui/UIManager.h"
#include "ui/testkit/RecordingRenderer.h"
#include "UiRootFixture.h"

#include "framework/SingleTone.h"
#include "framework/testkit/FakeClock.h"
#include "framework/testkit/TempDir.h"
#include "graphics/SkelAnimSkin.h"
#include "sound/RecordingSoundDevice.h"
#include "sound/SoundFactory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace Lumra {
namespace {

const char kFont[] = "ResourceFiles/Fonts/DejaVuSans.ttf";

// A text that rises 40 pixels over 10 frames and fades out.
std::vector<AnimatedTextKey> Rise()
{
    // The colour has keys at frames 0 and 9, the height at 0, 5 and 9, so the fade is one straight
    // run while the rise goes 4 pixels a frame up to frame 5 (20 / 5) and 5 a frame after it (20 /
    // 4).
    std::vector<AnimatedTextKey> keys(3);
    keys[0].frame = 0;
    keys[0].key.mask = 0x01 | 0x10;
    keys[1].frame = 5;
    keys[1].key.mask = 0x01;
    keys[1].key.y = 20;
    keys[2].frame = 9;
    keys[2].key.mask = 0x01 | 0x10;
    keys[2].key.y = 40;
    keys[2].key.colour = 0x00FFFFFFu;
    return keys;
}

class AnimatedImageBoxTest : public TestKit::UiRootFixture {
protected:
    void SetUp() override
    {
        UiRootFixture::SetUp();
        // Puts the screen centre at (320, 240), the point entries are placed from. The size
        // outlives the fixture, so TearDown clears it again.
        LogicalScreenSize() = {640, 480};
        ASSERT_TRUE(box.Create(&renderer));
        ASSERT_TRUE(box.SetAnimation(Rise(), nullptr, kFont, 20, 0, 0xFF000000u, false));
    }
    void TearDown() override
    {
        box.Release();
        UiRootFixture::TearDown();
        LogicalScreenSize() = {};
    }
    std::size_t Plays() const
    {
        // Searching back from position 0 can match at the start of the text and nowhere else, so
        // this is a prefix test.
        return std::size_t(std::count_if(device.Calls().begin(), device.Calls().end(),
                                         [](const std::string& call) { return call.rfind("Play", 0) == 0; }));
    }
    std::vector<PuppetQuad> Quads()
    {
        std::vector<PuppetQuad> quads;
        EXPECT_TRUE(box.Render(quads));
        return quads;
    }

    // Stands before the other members so that relative resource paths already resolve when they
    // are built.
    TestKit::cScopedCwd cwd{WYRM_GAME_DIR};
    TestKit::cFakeClock clock;
    cRecordingSoundDevice device;
    cSoundFactory factory{device};
    cAnimatedImageBox box;
};

TEST_F(AnimatedImageBoxTest, KeyFramesScaleToTheNearestFrame)
{
    EXPECT_EQ(box.GetLastFrame(), 9);
    EXPECT_EQ(box.GetTextEffectStyle(), 1) << "outlined";
    struct Case {
        float factor;
        std::int32_t frames[3];
    };
    // 5 x 1.5 = 7.5 goes to 8 and 9 x 1.5 = 13.5 to 14, while 9 x 2.8 = 25.2 falls to 25.
    const Case cases[] = {{1.5f, {0, 8, 14}}, {2.8f, {0, 14, 25}}, {1.0f, {0, 5, 9}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.factor);
        // Scaling changes the box's keys in place; without fresh ones the 2.8 case would start
        // from 8 and 14.
        ASSERT_TRUE(box.SetAnimation(Rise(), nullptr, kFont, 20, 0, 0, false));
        box.ScaleKeyFrames(c.factor);
        for (std::size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(box.Keys()[i].frame, c.frames[i]);
        }
        EXPECT_EQ(box.GetLastFrame(), c.frames[2]);
    }
    ASSERT_TRUE(box.SetAnimation({}, nullptr, nullptr, 16, 0, 0, false));
    EXPECT_EQ(box.GetLastFrame(), 0);
}

TEST_F(AnimatedImageBoxTest, EntryWaitsHiddenAndSilentThenPlaysItsSoundOnce)
{
    ASSERT_TRUE(box.SetPosition(400, 100));
    ASSERT_TRUE(
        box.AddAnimation(u"-120", 0xFFFF4040u, 500, 900, false, u"ResourceFiles/Sounds/normal_btn.wav", &factory));
    ASSERT_EQ(box.Entries().size(), 1u);
    const cSkelAnimSkin& skin = *box.Entries()[0].skin;
    // Placed relative to the screen centre.
    const SkelBone* root = skin.MainSkeleton()->FindBone(u"root");
    ASSERT_NE(root, nullptr);
    EXPECT_FLOAT_EQ(root->x, 400 - 320);
    EXPECT_FLOAT_EQ(root->y, 100 - 240);
    // The last pass runs at exactly 500 ms and still finds the entry waiting: the delay has to be
    // passed, not just reached.
    for (int t = 0; t <= 500; t += 100) {
        ASSERT_TRUE(box.ProcessInput(nullptr, 0));
        EXPECT_FALSE(skin.IsVisible()) << t;
        EXPECT_FALSE(box.Entries()[0].started) << t;
        EXPECT_TRUE(Quads().empty()) << t;
        EXPECT_EQ(Plays(), 0u) << t;
        clock.Advance(100);
    }
    // 600 ms on: started, shown, heard once.
    ASSERT_TRUE(box.ProcessInput(nullptr, 0));
    EXPECT_TRUE(box.Entries()[0].started);
    EXPECT_TRUE(skin.IsVisible());
    EXPECT_TRUE(skin.MainSkeleton()->playing);
    EXPECT_EQ(Plays(), 1u);
    const auto quads = Quads();
    EXPECT_TRUE(std::any_of(quads.begin(), quads.end(), [](const PuppetQuad& q) { return q.text != nullptr; }))
        << "the text part is drawn";
    // These 160 ms lie within the 300 ms the ten frames last, so a second Play here would be a
    // repeat during the same run.
    for (int frame = 0; frame < 10; ++frame) {
        clock.Advance(16);
        ASSERT_TRUE(box.ProcessInput(nullptr, 0));
    }
    EXPECT_EQ(Plays(), 1u);
    // Hidden box: nothing to draw, entries go on.
    box.SetVisible(false);
    EXPECT_TRUE(Quads().empty());
}

// A text alone (no picture of its part) fades as its part's colour keys
// say: drawn whole as it pops, half way through its fade half faded, all
// but gone at its end; its keys change its alpha all the way (it is on its
// way out, not meant faint).
TEST_F(AnimatedImageBoxTest, ATextAloneFadesWithItsColourKeys)
{
    ASSERT_TRUE(box.AddAnimation(u"+12", 0xFFFF4040u, 0, 900, true, nullptr, nullptr));
    // Even a delay of 0 has to be passed, so the clock moves by one before the first step.
    clock.Advance(1);
    const auto text = [&] {
        for (const PuppetQuad& quad : Quads()) {
            if (quad.text != nullptr) {
                return quad;
            }
        }
        ADD_FAILURE() << "no text drawn";
        return PuppetQuad{};
    };
    ASSERT_TRUE(box.ProcessInput(nullptr, 0));
    EXPECT_EQ(text().textTint, 0xFFFFFFFFu);
    EXPECT_TRUE(text().textFading);
    // Nine frames at 30 a second: half way at 150 ms, the end at 300 ms.
    clock.Advance(150);
    ASSERT_TRUE(box.ProcessInput(nullptr, 0));
    // Alpha falls by 255 / 9, about 28, a frame; the margin accepts whole frames 4 (142) and 5
    // (113) as well as the exact 4.5.
    EXPECT_NEAR(double(text().textTint >> 24), 128.0, 20.0);
    EXPECT_EQ(text().textTint & 0xFFFFFFu, 0xFFFFFFu) << "the text keeps its own colour";
    EXPECT_TRUE(text().textFading);
    clock.Advance(140);
    ASSERT_TRUE(box.ProcessInput(nullptr, 0));
    // 290 ms is 8.7 frames, which leaves about 255 x 0.3 / 9 = 8, under 0x18 = 24.
    EXPECT_LT(text().textTint >> 24, 0x18u);
}

TEST_F(AnimatedImageBoxTest, PlayedOutEntriesAreDeletedLoopingOnesStay)
{
    ASSERT_TRUE(box.AddAnimation(u"Miss", 0xFFFFFFFFu, 0, 900, false, nullptr, nullptr));
    // Looping is switched on between the two additions: the first entry still plays out once, the
    // second one loops.
    ASSERT_TRUE(box.SetAnimation(Rise(), nullptr, kFont, 20, 0, 0, true));
    ASSERT_TRUE(box.AddAnimation(u"Loop", 0xFFFFFFFFu, 0, 900, false, nullptr, nullptr));
    ASSERT_EQ(box.Entries().size(), 2u);
    clock.Advance(1);
    ASSERT_TRUE(box.ProcessInput(nullptr, 0));
    ASSERT_TRUE(box.Entries()[0].started);
    // Ten frames at the skeleton's pace run out well within ten seconds.
    for (int step = 0; step < 600 && box.Entries().size() == 2; ++step) {
        clock.Advance(16);
        ASSERT_TRUE(box.ProcessInput(nullptr, 0));
    }
    ASSERT_EQ(box.Entries().size(), 1u);
    EXPECT_TRUE(box.Entries()[0].skin->MainSkeleton()->IsLoop());
    box.ClearAnimations();
    EXPECT_TRUE(box.Entries().empty());
}

TEST_F(AnimatedImageBoxTest, FailuresKeepTheHalfBuiltEntryUntilItIsFoundFinished)
{
    cAnimatedImageBox none;
    EXPECT_FALSE(none.Create(nullptr));
    // The missing sound makes the call fail, yet the entry is already listed, with a start time of
    // 0 in place of the 1000 ms asked for.
    EXPECT_FALSE(box.AddAnimation(u"x", 0xFFFFFFFFu, 1000, 900, false, u"ResourceFiles/Sounds/missing.wav", &factory));
    ASSERT_EQ(box.Entries().size(), 1u);
    EXPECT_EQ(box.Entries()[0].startTime, 0u);
    ASSERT_TRUE(box.ProcessInput(nullptr, 0));
    ASSERT_TRUE(box.ProcessInput(nullptr, 0));
    EXPECT_TRUE(box.Entries().empty());
    // A disabled box neither starts nor deletes anything.
    ASSERT_TRUE(box.AddAnimation(u"x", 0xFFFFFFFFu, 0, 900, false, nullptr, nullptr));
    box.SetEnable(false);
    // Far past the entry's delay of 0, so the disabled box is the one thing holding it back.
    clock.Advance(5000);
    ASSERT_TRUE(box.ProcessInput(nullptr, 0));
    EXPECT_FALSE(box.Entries()[0].started);
}

} // namespace
} // namespace Lumra
