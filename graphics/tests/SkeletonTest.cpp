/*
 * Tests the bone skeleton: building and linking it, saving and loading, reparenting, flips, and
 * measuring its height. Bones name their parents, and RelinkBones turns those names into pointers,
 * so the tests relink after adding bones and before they rely on parents or world matrices.
 * UpdateWorldTransforms then computes the matrices that the pose checks read. Saved state is
 * compared through ToFile, which gives the whole skeleton as one comparable value. Animation is
 * switched off where a static pose is measured.
 */
#include "framework/FileUtil.h"
#include "framework/Text.h"
#include "framework/testkit/FakeClock.h"
#include "framework/testkit/TempDir.h"
#include "graphics/SkelAnimBone.h"
#include "graphics/tests/MatrixNear.h"
#include "graphics/tests/OneSizeImages.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

namespace Lumra {
namespace {

constexpr float kSkeletonPi = std::numbers::pi_v<float>;

void ExpectMatrixNear(const cMatrix4& a, const cMatrix4& b, float tolerance = 1e-4f)
{
    TestKit::ExpectMatrixNear(a, b, tolerance);
}

// root -> body -> neck -> head, and a tail under root; animation off so the
// static pose is what is measured.
void BuildDragonBones(cSkelAnimBone& skeleton)
{
    // A failed ASSERT here leaves only this helper, not the test that called it.
    ASSERT_TRUE(skeleton.Init(nullptr));
    // After the two names come length, x, y and angle. File y points down, so -5 puts the body 5
    // above the root.
    ASSERT_TRUE(skeleton.AddBone(u"body", u"root", 40, 10, -5, 0.3f));
    ASSERT_TRUE(skeleton.AddBone(u"neck", u"body", 20, 30, -12, 0.5f));
    ASSERT_TRUE(skeleton.AddBone(u"head", u"neck", 0, 18, -4, -0.4f));
    ASSERT_TRUE(skeleton.AddBone(u"tail", u"root", 25, -35, 6, -0.2f));
    ASSERT_TRUE(skeleton.RelinkBones());
    skeleton.SetAnimating(false);
    // Fills the world matrices now, since the reparenting test reads one straight away.
    ASSERT_TRUE(skeleton.UpdateWorldTransforms());
}

TEST(Skeleton, FreshSkeletonHoldsOnlyTheShortRootBone)
{
    cSkelAnimBone skeleton;
    ASSERT_TRUE(skeleton.Init(nullptr));
    ASSERT_EQ(skeleton.Bones().size(), 1u);
    EXPECT_EQ(skeleton.GetRootBoneName(), u"root");
    ASSERT_NE(skeleton.Bones()[0]->imageBox, nullptr);
    // The root bone gets its image name even without an image source.
    EXPECT_EQ(skeleton.Bones()[0]->imageBox->GetFrame(0)->image, u"img/bone0.lsf");
    EXPECT_FALSE(skeleton.IsLoop());
}

TEST(Skeleton, SaveThenLoadRestoresBonesTracksAndClock)
{
    TestKit::cFakeClock clock;
    TestKit::cTempDir dir;
    cSkelAnimBone saved;
    BuildDragonBones(saved);
    saved.PlayRange(3, 47);
    saved.Clock().clockDivisor = 80;
    saved.Clock().frameRate = 24;
    saved.SetLoop(true);
    ASSERT_TRUE(saved.AddBoneFlip(u"tail", kFlipY));
    ASSERT_TRUE(saved.InsertRotationKey(u"neck", {10, 0.7f}));
    ASSERT_TRUE(saved.InsertPositionKey(u"head", {4, 2.5f, -3}));
    ASSERT_TRUE(saved.InsertColorKey(u"body", {6, 0x80FF0000u}));
    ASSERT_TRUE(saved.InsertVisibleKey(u"tail", {2, 0}));
    ASSERT_TRUE(saved.InsertImageKey(u"head", {8, 3}));
    ASSERT_TRUE(saved.InsertScaleKey(u"body", {9, 1.5f, 0.5f}));
    const std::u16string path = FromUtf8(dir.File("dragon.lskl"));
    ASSERT_TRUE(saved.Save(path));

    cSkelAnimBone loaded;
    ASSERT_TRUE(loaded.Init(nullptr));
    ASSERT_TRUE(loaded.Load(path));
    const SkeletonFile before = saved.ToFile();
    const SkeletonFile after = loaded.ToFile();
    // Compares whole bone records, so all the key tracks inserted above are covered without
    // listing them.
    EXPECT_EQ(after.bones, before.bones);
    EXPECT_EQ(after.clock.firstFrame, 3);
    EXPECT_EQ(after.clock.lastFrame, 47);
    EXPECT_EQ(after.clock.clockDivisor, 80);
    EXPECT_EQ(after.clock.frameRate, 24);
    EXPECT_EQ(after.clock.loop, 1);
    // Bones keep the order they were added in: root 0, body 1, neck 2, head 3, tail 4.
    EXPECT_EQ(loaded.Bones()[4]->flipFlags, kFlipY);
    // Loading neither fills the draw list nor links.
    EXPECT_TRUE(loaded.DrawList().empty());
    EXPECT_EQ(loaded.Bones()[1]->parent, nullptr);

    // Every clock field survives the file itself, as written.
    SkeletonFile reread;
    // Goes through the writer and reader alone, without a skeleton, so nothing that loading does
    // to the clock can hide a field lost in the format.
    ASSERT_TRUE(ReadSkeletonFile(WriteSkeletonFile(before), reread));
    EXPECT_EQ(reread, before);
}

TEST(Skeleton, AttachedPartsAreNotSaved)
{
    TestKit::cFakeClock clock;
    cSkelAnimBone skeleton;
    BuildDragonBones(skeleton);
    SkinPart part(u"wing");
    ASSERT_TRUE(skeleton.AddToDrawList(&part));
    // The root and the four dragon bones; the wing is on the draw list but is not a bone.
    EXPECT_EQ(skeleton.ToFile().bones.size(), 5u);
    EXPECT_FALSE(skeleton.AddToDrawList(nullptr));
}

TEST(Skeleton, OrphanBonesAreRelinkedUnderRoot)
{
    cSkelAnimBone skeleton;
    ASSERT_TRUE(skeleton.Init(nullptr));
    SkelBone* body = skeleton.AddBone(u"body", u"root", 40, 0, 0, 0);
    // The wing names a parent that does not exist and the claw names itself. Neither can be linked
    // as written, and both must end up under root.
    SkelBone* lost = skeleton.AddBone(u"wing", u"no such bone", 10, 5, 5, 0);
    SkelBone* self = skeleton.AddBone(u"claw", u"claw", 5, 1, 1, 0);
    ASSERT_TRUE(body && lost && self);
    ASSERT_TRUE(skeleton.RelinkBones());
    SkelBone* root = skeleton.FindBone(u"root");
    EXPECT_EQ(lost->parent, root);
    // The stored name is corrected along with the pointer, so the two agree.
    EXPECT_EQ(lost->parentName, u"root");
    EXPECT_EQ(self->parent, root);
    EXPECT_EQ(body->parent, root);
    EXPECT_EQ(root->children.size(), 3u);
    EXPECT_EQ(skeleton.GetRootBoneName(), u"root");
}

TEST(Skeleton, ParentLoopsAreRefused)
{
    cSkelAnimBone skeleton;
    ASSERT_TRUE(skeleton.Init(nullptr));
    ASSERT_TRUE(skeleton.AddBone(u"a", u"b", 1, 0, 0, 0));
    ASSERT_TRUE(skeleton.AddBone(u"b", u"a", 1, 0, 0, 0));
    ASSERT_TRUE(skeleton.RelinkBones());
    // a went under b; b under a would close a loop, so b falls back to root.
    EXPECT_EQ(skeleton.FindBone(u"a")->parent, skeleton.FindBone(u"b"));
    EXPECT_EQ(skeleton.FindBone(u"b")->parent, skeleton.FindBone(u"root"));
    // The new parent is the first argument. Since a hangs under b and b under root, putting root
    // under a would close a ring.
    EXPECT_FALSE(skeleton.SetParent(u"a", u"root"));
}

TEST(Skeleton, ReparentingKeepsWorldPositionAndRotation)
{
    cSkelAnimBone skeleton;
    BuildDragonBones(skeleton);
    SkelBone* head = skeleton.FindBone(u"head");
    // Copied by value, because the update below recomputes the bone's own matrix.
    const cMatrix4 before = head->worldMatrix;
    ASSERT_TRUE(skeleton.SetParent(u"tail", u"head"));
    EXPECT_EQ(head->parent, skeleton.FindBone(u"tail"));
    EXPECT_EQ(head->parentName, u"tail");
    ASSERT_EQ(skeleton.FindBone(u"neck")->children.size(), 0u);
    // Recomputes the head from its local values under the tail. The result matches only if
    // SetParent rewrote those values for the new parent.
    ASSERT_TRUE(skeleton.UpdateWorldTransforms());
    ExpectMatrixNear(head->worldMatrix, before);
}

TEST(Skeleton, FlipsMirrorAndBothTogetherEqualAHalfTurn)
{
    struct Case {
        std::uint8_t flags;
        float angle;
        cMatrix4 expected;
    };
    // Each flip negates z as well as one other axis, so it is a half turn about the remaining
    // axis. Multiplying the two gives (-1, -1, 1), which is a half turn about z, as the combined
    // cases expect.
    cMatrix4 mirrorX = MatrixScaling(-1, 1, -1);
    cMatrix4 mirrorY = MatrixScaling(1, -1, -1);
    // The last case shows the order: the bone's angle is applied first, then the flip.
    const Case cases[] = {
        {kFlipY, 0, mirrorX},
        {kFlipX, 0, mirrorY},
        {kFlipX | kFlipY, 0, MatrixRotationZ(kSkeletonPi)},
        {kFlipX | kFlipY, 0.6f, MatrixRotationZ(0.6f + kSkeletonPi)},
        {kFlipY, 0.6f, MatrixRotationZ(0.6f) * mirrorX},
    };
    for (const Case& c : cases) {
        SkelBone bone(u"b");
        bone.flipFlags = c.flags;
        bone.angle = c.angle;
        SCOPED_TRACE(int(c.flags));
        ExpectMatrixNear(bone.BuildRotation(0), c.expected);
    }
}

TEST(Skeleton, LocalMatrixTurnsFileYUpward)
{
    SkelBone bone(u"b");
    bone.x = 12;
    bone.y = 7;
    bone.scaleX = 2;
    bone.BuildLocalMatrix(0);
    // The scale of 2 does not touch the bone's own offset: x stays 12 and only y changes sign.
    EXPECT_FLOAT_EQ(bone.localMatrix.m[3][0], 12);
    EXPECT_FLOAT_EQ(bone.localMatrix.m[3][1], -7);
    EXPECT_FLOAT_EQ(bone.localMatrix.m[0][0], 2);
}

TEST(Skeleton, TruncatedOrOvercountedFilesAreRefusedBeforeAnythingChanges)
{
    TestKit::cFakeClock clock;
    cSkelAnimBone source;
    BuildDragonBones(source);
    ASSERT_TRUE(source.InsertRotationKey(u"neck", {10, 0.7f}));
    ASSERT_TRUE(source.InsertPositionKey(u"head", {4, 2.5f, -3}));
    const std::vector<std::uint8_t> bytes = WriteSkeletonFile(source.ToFile());

    cSkelAnimBone target;
    BuildDragonBones(target);
    // Gives the target a range of its own, so a refused load that still changed the clock would
    // show in the comparison.
    target.PlayRange(5, 9);
    const SkeletonFile untouched = target.ToFile();
    // Checks the draw list separately, because the saved form does not include it.
    const auto expectRefused = [&](std::span<const std::uint8_t> damaged) {
        EXPECT_FALSE(target.LoadFromMemory(damaged));
        EXPECT_EQ(target.ToFile(), untouched);
        EXPECT_EQ(target.DrawList().size(), 5u);
    };
    // Tries every possible cut, from an empty file to one that lacks only its last byte. The trace
    // reports the length that failed.
    for (std::size_t size = 0; size < bytes.size(); ++size) {
        SCOPED_TRACE(size);
        expectRefused(std::span(bytes).first(size));
    }
    std::vector<std::uint8_t> overcount = bytes;
    // The count now claims more bones than the remaining bytes can hold, and must be refused
    // before any bone is replaced.
    overcount[65] = 0xFF; // bone count
    expectRefused(overcount);
    std::vector<std::uint8_t> badMagic = bytes;
    badMagic[11] = '!';
    expectRefused(badMagic);
    std::vector<std::uint8_t> otherVersion = bytes;
    otherVersion[10] = '1';
    expectRefused(otherVersion);

    // The same target takes the undamaged bytes, so the refusals above came from the damage and
    // not from the target's state.
    EXPECT_TRUE(target.LoadFromMemory(bytes));
    EXPECT_EQ(target.ToFile().bones, source.ToFile().bones);
}

TEST(Skeleton, MissingFileOrPathIsRefused)
{
    cSkelAnimBone skeleton;
    ASSERT_TRUE(skeleton.Init(nullptr));
    EXPECT_FALSE(skeleton.Load(u""));
    EXPECT_FALSE(skeleton.Load(u"/nonexistent/dragon.lskl"));
    EXPECT_FALSE(skeleton.Save(u""));
    // The root bone from Init is still there after the failed calls.
    EXPECT_EQ(skeleton.Bones().size(), 1u);
}

TEST(Skeleton, HeightSpansTheVisibleImages)
{
    // Every image is 10 wide and 20 high, whatever its name.
    TestKit::cOneSizeImages images(10, 20);
    cSkelAnimBone skeleton;
    ASSERT_TRUE(skeleton.Init(&images));
    skeleton.SetAnimating(false);
    // A root image 20 high centred on the origin: only the half above the
    // root's ground line counts.
    EXPECT_EQ(skeleton.MeasureHeight(), 10);
    ASSERT_TRUE(skeleton.AddBone(u"crest", u"root", 0, 0, -25, 0));
    ASSERT_TRUE(skeleton.RelinkBones());
    // The crest's centre is 25 above the root and its image reaches 10 further: 25 + 10 = 35.
    EXPECT_EQ(skeleton.MeasureHeight(), 35);
    skeleton.FindBone(u"root")->imageBox->SetVisible(false);
    skeleton.FindBone(u"crest")->imageBox->SetVisible(false);
    // With no visible image left the height is zero, not a leftover of the last measurement.
    EXPECT_EQ(skeleton.MeasureHeight(), 0);
}

// Puppet files can hold any float: lengths and positions beyond int, infinite
// or NaN size and measure without an undefined cast.
TEST(Skeleton, HugeAndNaNNumbersSizeAndMeasureWithinInt)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // The first four cases strain the length, which sizes the bone's image; the other three strain
    // the position, which feeds the height.
    const struct {
        float length, x, y;
    } cases[] = {{3e38f, 0, 0},  {-3e38f, 0, 0}, {nan, 0, 0},  {inf, 0, 0},
                 {40, 0, 3e38f}, {40, nan, nan}, {40, 0, -inf}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.length << " at " << c.x << ", " << c.y);
        TestKit::cOneSizeImages images(10, 20);
        cSkelAnimBone skeleton;
        ASSERT_TRUE(skeleton.Init(&images));
        skeleton.SetAnimating(false);
        SkelBone* bone = skeleton.AddBone(u"wing", u"root", c.length, c.x, c.y, 0);
        ASSERT_NE(bone, nullptr);
        ASSERT_TRUE(skeleton.RelinkBones());
        // The result is not checked, as only the measurements after it matter for these numbers.
        skeleton.UpdateWorldTransforms();
        const int height = skeleton.MeasureHeight();
        EXPECT_GE(height, 0);
        // Even a negative or NaN length must leave the image at least one pixel high.
        EXPECT_GE(bone->imageBox->GetFrameHeight(), 1);
    }
}

} // namespace
} // namespace Lumra
