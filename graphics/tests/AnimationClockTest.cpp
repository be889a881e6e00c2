/*
 * Checks how a skeleton's clock turns elapsed milliseconds into frames, and how key tracks at a
 * frame position become bone matrices and box state. The clock tests start a play range, advance a
 * fake clock and compare the whole clock state. The bone tests share a fixture with one child bone
 * and a range of 0 to 20; they write tracks directly, or through the key-editing calls, and pose
 * the skeleton at a chosen position. The range is set before the animation starts, and a position
 * is written only after the start.
 */
#include "framework/testkit/FakeClock.h"
#include "graphics/SkelAnimBone.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

namespace Lumra {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
// A non-looping range ends with its current frame one before the last (0..10 ends on 9). One less
// than this value overflows, so the cases using it check that the step back is not taken there.
constexpr std::int32_t kLowest = std::numeric_limits<std::int32_t>::min();

float Degrees(float d)
{
    return d * kPi / 180.0f;
}

// The angle about z of a world matrix built from a rotation.
float AngleOf(const cMatrix4& m)
{
    // The result lies between -180 and 180 degrees, so a rotation of 350 degrees reads as -10.
    return std::atan2(m.m[0][1], m.m[0][0]);
}

// Starts `skeleton` over frames 0 to `last` and updates it once, `ms` later.
void ClockPlayFor(TestKit::cFakeClock& clock, cSkelAnimBone& skeleton, std::int32_t last, std::uint32_t ms)
{
    // A failed ASSERT leaves only this helper; callers wrap the call in ASSERT_NO_FATAL_FAILURE so
    // that they stop too.
    ASSERT_TRUE(skeleton.Init(nullptr));
    skeleton.PlayRange(0, last);
    ASSERT_TRUE(skeleton.StartAnimation());
    clock.Advance(ms);
    ASSERT_TRUE(skeleton.UpdateAnimation(false));
}

// One run of the clock: the range, the loop setting and the time that passes, then the state
// expected after a single update.
struct ClockCase {
    const char* name;
    std::int32_t first;
    std::int32_t last;
    bool loop;
    float position; // set after the start, before the update
    std::uint32_t elapsedMs;
    std::int32_t current;
    std::int32_t next;
    float expectedPosition;
    float weight;
    bool playing;
};

TEST(AnimationClock, AdvancesAndWrapsThePlayRange)
{
    // Time runs at 30 frames a second, so 1000 ms gives frame 30. A loop wraps by last - first + 1
    // frames: 0..32 is 33 long and 33.4 becomes 0.4, 10..20 is 11 long and 21.5 becomes 10.5, and
    // 25.25 in 0..9 loses 10 twice to give 5.25. The weight is the fraction past the current
    // frame. A non-looping range that has run out stops with weight 1, fully on its last frame,
    // and is no longer playing.
    const ClockCase cases[] = {
        {"30 frames a second", 0, 100, true, 0, 1000, 30, 31, 30, 0, true},
        {"loop 0..32 past its end", 0, 32, true, 33.4f, 0, 0, 1, 0.4f, 0.4f, true},
        {"loop 10..20 past its end", 10, 20, true, 21.5f, 0, 10, 11, 10.5f, 0.5f, true},
        {"loop wraps more than once", 0, 9, true, 25.25f, 0, 5, 6, 5.25f, 0.25f, true},
        {"inside the range", 0, 32, true, 12.75f, 0, 12, 13, 12.75f, 0.75f, true},
        {"non-loop ends on its last frame", 0, 10, false, 0, 1000, 9, 10, 9, 1, false},
        {"non-loop one-frame range", 4, 4, false, 6.5f, 0, 4, 4, 4, 1, false},
        // A file can end its range on the lowest frame there is.
        {"non-loop range ending at the lowest frame", 0, kLowest, false, 0, 1000, 0, kLowest, 0, 1, false},
        {"non-loop one frame at the lowest", kLowest, kLowest, false, 0, 1000, kLowest, kLowest, -2147483648.0f, 1,
         false},
    };
    for (const ClockCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The skeleton is not handed this clock, so it has to exist before the animation starts
        // and outlast the update.
        TestKit::cFakeClock clock;
        cSkelAnimBone skeleton;
        ASSERT_TRUE(skeleton.Init(nullptr));
        skeleton.PlayRange(c.first, c.last);
        skeleton.SetLoop(c.loop);
        ASSERT_TRUE(skeleton.StartAnimation());
        // Zero means the case keeps the position that the start gave it.
        if (c.position != 0) {
            skeleton.Clock().framePosition = c.position;
        }
        clock.Advance(c.elapsedMs);
        ASSERT_TRUE(skeleton.UpdateAnimation(false));
        const SkeletonClock& s = skeleton.Clock();
        EXPECT_EQ(s.currentFrame, c.current);
        EXPECT_EQ(s.nextFrame, c.next);
        EXPECT_NEAR(s.framePosition, c.expectedPosition, 1e-4f);
        EXPECT_NEAR(s.blendWeight, c.weight, 1e-4f);
        EXPECT_EQ(skeleton.playing, c.playing);
        EXPECT_EQ(s.evaluatedNextFrame, c.next);
    }
}

TEST(AnimationClock, EndedRangeIgnoresUnforcedUpdates)
{
    TestKit::cFakeClock clock;
    cSkelAnimBone skeleton;
    // 2000 ms is 60 frames, far past the end at 10.
    ASSERT_NO_FATAL_FAILURE(ClockPlayFor(clock, skeleton, 10, 2000));
    ASSERT_FALSE(skeleton.playing);
    // A copy, not a reference, so the later comparison is against the state before the second
    // update.
    const SkeletonClock ended = skeleton.Clock();
    clock.Advance(500);
    ASSERT_TRUE(skeleton.UpdateAnimation(false));
    EXPECT_EQ(skeleton.Clock(), ended);
}

TEST(AnimationClock, ElapsedTimeKeepsMillisecondsFarFromTheClockStart)
{
    // The timer starts at 2^31, where a float steps by 256 ms; 10 ms must
    // still move the animation by 0.3 frames.
    TestKit::cFakeClock clock;
    cSkelAnimBone skeleton;
    // Turning the two clock readings into floats before subtracting would round both to 2^31 and
    // lose the 10 ms, so the position would stay 0.
    ASSERT_NO_FATAL_FAILURE(ClockPlayFor(clock, skeleton, 100, 10));
    EXPECT_NEAR(skeleton.Clock().framePosition, 0.3f, 1e-4f);
}

// A skeleton with one bone, "neck", under the "root" that is there after Init, playing 0 to 20.
// Each test gets a fresh one.
class AnimatedBone : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(skeleton.Init(nullptr));
        bone = skeleton.AddBone(u"neck", u"root", 10, 0, 0, 0);
        ASSERT_TRUE(bone);
        ASSERT_TRUE(skeleton.RelinkBones());
        skeleton.PlayRange(0, 20);
    }

    // Poses the skeleton at a fractional frame position.
    void PoseAt(float position)
    {
        ASSERT_TRUE(skeleton.StartAnimation());
        skeleton.Clock().framePosition = position;
        // No frame of the range is -1, so the frame of an earlier pose is not left in the clock
        // when one test poses several times.
        skeleton.Clock().currentFrame = -1;
        ASSERT_TRUE(skeleton.UpdateAnimation(true));
    }

    // Declared before the skeleton, so it is built first and destroyed last.
    TestKit::cFakeClock clock;
    cSkelAnimBone skeleton;
    SkelBone* bone = nullptr;
};

TEST_F(AnimatedBone, RotationFrom350To10DegreesTurnsThroughZero)
{
    // The keys are 340 degrees apart by plain subtraction but 20 by the short way. Position 4
    // gives -10 + 20 * 0.4 = -2; blending the raw values would give 180 at position 5 instead of
    // 0.
    bone->tracks.rotation = {{0, Degrees(350)}, {10, Degrees(10)}};
    const struct {
        float position;
        float degrees;
    } cases[] = {{0, -10}, {4, -2}, {5, 0}, {6.5f, 3}, {9, 8}, {12, 10}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.position);
        PoseAt(c.position);
        EXPECT_NEAR(AngleOf(bone->worldMatrix), Degrees(c.degrees), 1e-3f);
    }
}

TEST_F(AnimatedBone, PositionBlendsAndHoldsOutsideItsKeys)
{
    // Position 9 is 4/10 of the way from x 10 to 30, giving 18. In the looping case the range is
    // 21 frames long, so from the key at 15 to the one at 5 in the next pass is 11 frames;
    // position 17 is 2/11 along, giving 30 - 20 * 2/11.
    bone->tracks.position = {{5, 10, 0}, {15, 30, -20}};
    const struct {
        float position;
        bool loop;
        float x;
    } cases[] = {
        {0, false, 10}, // before the first key it holds
        {2, false, 10},
        {9, false, 18},
        {10, false, 20},             // halfway
        {17, false, 30},             // after the last key it holds
        {17, true, 30 - 40.0f / 11}, // looping blends from the last key back to the first
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.position);
        skeleton.SetLoop(c.loop);
        PoseAt(c.position);
        EXPECT_NEAR(bone->worldMatrix.m[3][0], c.x, 1e-3f);
    }
}

TEST_F(AnimatedBone, OneKeyHoldsEverywhereAndTrackYIsNotTurned)
{
    // World y comes out as the key's 5 less the bone's own 4: the bone's y is negated, the key's
    // is taken as it stands.
    bone->y = 4;
    bone->tracks.position = {{7, 3, 5}};
    for (float position : {0.0f, 7.0f, 19.5f}) {
        PoseAt(position);
        EXPECT_NEAR(bone->worldMatrix.m[3][0], 3, 1e-4f);
        EXPECT_NEAR(bone->worldMatrix.m[3][1], 5 - 4, 1e-4f);
    }
}

TEST_F(AnimatedBone, ColourImageAndVisibilityReachTheBox)
{
    bone->imageBox->AddFrame(u"a.lsf", 0);
    bone->imageBox->AddFrame(u"b.lsf", 0);
    // At position 4 each colour channel is 0.4 * 255 = 102, or 0x66, while alpha is FF in both
    // keys. Image and visibility are not blended: the key at frame 0 holds until frame 10 is
    // reached.
    bone->tracks.colour = {{0, 0xFF000000u}, {10, 0xFFFFFFFFu}};
    bone->tracks.image = {{0, 1}, {10, 5}};
    bone->tracks.visible = {{0, 1}, {10, 0}};
    bone->startFrameOffset = 0;
    PoseAt(4);
    EXPECT_EQ(bone->imageBox->GetColor(), 0xFF666666u);
    EXPECT_TRUE(bone->imageBox->IsVisible());
    EXPECT_EQ(bone->imageBox->GetCurrentFrameIndex(), 1u);
    PoseAt(10);
    EXPECT_EQ(bone->imageBox->GetColor(), 0xFFFFFFFFu);
    EXPECT_FALSE(bone->imageBox->IsVisible());
    // Frame 5 is past the box's three frames: nothing new is shown.
    EXPECT_EQ(bone->imageBox->GetCurrentFrameIndex(), 1u);
}

TEST_F(AnimatedBone, InsertingKeysAddsTheDefaultFirstKeyAndReplacesSameFrames)
{
    // The track was empty, so a white key at frame 0 goes in ahead of the one asked for. A second
    // key at frame 5 replaces the first, leaving the count at two.
    ASSERT_TRUE(skeleton.InsertColorKey(u"neck", {5, 0x80112233u}));
    ASSERT_EQ(bone->tracks.colour.size(), 2u);
    EXPECT_EQ(bone->tracks.colour[0], (ColorKey{0, 0xFFFFFFFFu}));
    EXPECT_EQ(bone->tracks.colour[1], (ColorKey{5, 0x80112233u}));
    ASSERT_TRUE(skeleton.InsertColorKey(u"neck", {5, 0x01020304u}));
    ASSERT_EQ(bone->tracks.colour.size(), 2u);
    EXPECT_EQ(bone->tracks.colour[1].colour, 0x01020304u);

    // Positions are rounded to whole numbers: 1.4 becomes 1 and 2.6 becomes 3. Index 0 is the
    // default key.
    ASSERT_TRUE(skeleton.InsertPositionKey(u"neck", {3, 1.4f, 2.6f}));
    ASSERT_TRUE(skeleton.InsertPositionKey(u"neck", {3, 1.4f, 2.6f}));
    EXPECT_EQ(bone->tracks.position[1], (PositionKey{3, 1, 3}));
    // Inserted as frame 2, then 1, yet frame 1 comes first after the default key: tracks stay
    // sorted by frame.
    ASSERT_TRUE(skeleton.InsertRotationKey(u"neck", {2, 1}));
    ASSERT_TRUE(skeleton.InsertRotationKey(u"neck", {1, 2}));
    EXPECT_EQ(bone->tracks.rotation[1].frame, 1);

    EXPECT_FALSE(skeleton.InsertColorKey(u"wing", {5, 0}));
    EXPECT_FALSE(skeleton.InsertColorKey(u"", {5, 0}));
}

TEST_F(AnimatedBone, InsertKeysChecksFrameAndAnimatingAndAddsFlips)
{
    BoneKeyEntry entry;
    entry.boneName = u"neck";
    entry.angle = 0.5f;
    entry.mask = 0x02 | 0x10 | kFlipY;
    bool flag = true;
    // Frames 21 and -1 lie just outside the range of 0 to 20.
    EXPECT_FALSE(skeleton.InsertKeys(21, {entry}, &flag));
    EXPECT_FALSE(skeleton.InsertKeys(-1, {entry}, &flag));
    ASSERT_TRUE(skeleton.InsertKeys(6, {entry}, &flag));
    EXPECT_FALSE(flag);
    // Two keys each: the default at frame 0 and the new one at 6. The mask selects the tracks, so
    // position stays empty.
    EXPECT_EQ(bone->tracks.rotation.size(), 2u);
    EXPECT_EQ(bone->tracks.colour.size(), 2u);
    EXPECT_TRUE(bone->tracks.position.empty());
    EXPECT_EQ(bone->flipFlags & kFlipY, kFlipY);
    entry.boneName = u"wing";
    EXPECT_FALSE(skeleton.InsertKeys(6, {entry}, &flag));
    // With animating off, even a known bone and a valid frame are refused.
    skeleton.SetAnimating(false);
    entry.boneName = u"neck";
    EXPECT_FALSE(skeleton.InsertKeys(6, {entry}, &flag));
}

TEST_F(AnimatedBone, LeadInHoldsTheFirstPoseFor14Frames)
{
    bone->tracks.rotation = {{0, 0.25f}, {10, 1}};
    bone->tracks.scale = {{4, 2, 2}};
    ASSERT_TRUE(skeleton.ShiftKeysForLeadIn());
    // Each key moves 14 frames later and a copy of the first key's value is put at frame 0, even
    // where the track began at frame 4. An empty track stays empty, and the range's end moves from
    // 20 to 34.
    EXPECT_EQ(bone->tracks.rotation, (std::vector<RotationKey>{{0, 0.25f}, {14, 0.25f}, {24, 1}}));
    EXPECT_EQ(bone->tracks.scale, (std::vector<ScaleKey>{{0, 2, 2}, {18, 2, 2}}));
    EXPECT_TRUE(bone->tracks.position.empty());
    EXPECT_EQ(skeleton.Clock().lastFrame, 34);
}

TEST_F(AnimatedBone, RemovingAndResettingKeys)
{
    bone->tracks.position = {{0, 1, 1}, {5, 2, 2}, {9, 3, 3}};
    bone->tracks.colour = {{0, 0}, {5, 1}};
    bone->imageBox->SetColor(0x12345678u);
    ASSERT_TRUE(skeleton.RemovePositionKeys(1, 5));
    EXPECT_EQ(bone->tracks.position.size(), 2u);
    ASSERT_TRUE(skeleton.ResetColors());
    EXPECT_TRUE(bone->tracks.colour.empty());
    EXPECT_EQ(bone->imageBox->GetColor(), 0xFFFFFFFFu);
    ASSERT_TRUE(skeleton.SetColorKeyAll({3, 0xFF00FF00u}));
    // The root never had a key of its own, so its two keys, the default and frame 3, show that the
    // call reaches every bone it should, not just "neck".
    EXPECT_EQ(skeleton.FindBone(u"root")->tracks.colour.size(), 2u);
}

} // namespace
} // namespace Lumra
