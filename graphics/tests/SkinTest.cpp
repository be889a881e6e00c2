/*
 * Checks cSkelAnimSkin from naming and drawing its parts to posing them with skeletons and
 * animation sets. The Skin fixture builds a skin of three parts (wing, belly, shadow) that know
 * their bones by name only. SkinWithSkeletons then loads a standing and a walking skeleton, each
 * followed by its animation, so its tests start with skeleton 1 and set 1 in force. Skeleton and
 * animation files are built from structs by the writer functions and read back by the skin's
 * loaders. Animation entries follow the order in which the parts were added.
 */
#include "framework/Text.h"
#include "framework/testkit/FakeClock.h"
#include "framework/testkit/TempDir.h"
#include "graphics/SkelAnimSkin.h"

#include <gtest/gtest.h>

namespace Lumra {
namespace {

// Gives each path a 16 x 8 image, except that a path containing "missing" fails and leaves width
// and height untouched. The skin holds on to a pointer to this object, so a test can change cull
// after Init and have the skin see the new value.
class cSizedImages final : public cImageSource {
public:
    bool GetImageSize(const std::u16string& path, int& width, int& height) override
    {
        if (path.find(u"missing") != std::u16string::npos) {
            return false;
        }
        width = 16;
        height = 8;
        return true;
    }
    int GetCullMode() const override { return cull; }
    int cull = 3;
};

std::vector<std::u16string> Names(const std::vector<SkinPart*>& parts)
{
    std::vector<std::u16string> names;
    for (const SkinPart* part : parts) {
        names.push_back(part->name);
    }
    return names;
}

// A skeleton file: root -> body -> (wing, leg); the wing bone mirrored when
// asked.
std::string WriteSkeleton(const TestKit::cTempDir& dir, const std::string& name, float bodyX, std::uint8_t wingFlip,
                          std::uint8_t bodyFlip = 0)
{
    // The bones are linked by parent name. bodyX goes into the body's pose, so files written with
    // 0 and 40 put the belly 40 apart in world x.
    SkeletonFile file;
    file.clock.lastFrame = 20;
    file.bones.resize(4);
    file.bones[0].name = "root";
    file.bones[1] = {{bodyX, 0, 30, 0, 1, 1, 0}, bodyFlip, "body", "root", {}};
    file.bones[2] = {{5, -10, 20, 0.2f, 1, 1, 0}, wingFlip, "wingbone", "body", {}};
    file.bones[3] = {{0, 12, 10, 0, 1, 1, 0}, 0, "legbone", "body", {}};
    // Building the string from an iterator pair keeps zero bytes, where a plain character pointer
    // would stop at the first one.
    const std::vector<std::uint8_t> bytes = WriteSkeletonFile(file);
    return dir.Write(name, std::string(bytes.begin(), bytes.end()));
}

std::string WriteAnimation(const TestKit::cTempDir& dir, const std::string& name, const SkinAnimFile& file)
{
    const std::vector<std::uint8_t> bytes = WriteSkinAnimFile(file);
    return dir.Write(name, std::string(bytes.begin(), bytes.end()));
}

class Skin : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(skin.Init(&images));
        ASSERT_TRUE(skin.AddPart(u"parts/wing.png", 4, 2, nullptr));
        ASSERT_TRUE(skin.AddPart(u"parts/belly.png", 0, 0, nullptr));
        ASSERT_TRUE(skin.AddPart(u"parts/shadow.png", 0, 30, nullptr));
        // Only names are set here, as there is no bone to point at yet. Once a skeleton is loaded,
        // each part's parent points at the bone of that name.
        Part(u"wing").parentName = u"wingbone";
        Part(u"belly").parentName = u"body";
        Part(u"shadow").parentName = u"root";
    }

    // The name must belong to an existing part, since the result of FindPart is dereferenced.
    SkinPart& Part(std::u16string_view name) { return *skin.FindPart(name); }

    // Members are destroyed in reverse order, so the skin goes before the image source it points
    // to.
    TestKit::cFakeClock clock;
    TestKit::cTempDir dir;
    cSizedImages images;
    cSkelAnimSkin skin;
};

TEST_F(Skin, AddedPartsAreNamedAfterTheirImagesAndMadeUnique)
{
    std::u16string name;
    // The name wing is already taken, so this part becomes Skin0, and the part without a path gets
    // the next number, Skin1. A refused image adds no part, as the list of five names at the end
    // shows.
    ASSERT_TRUE(skin.AddPart(u"other/wing.png", 0, 0, &name));
    EXPECT_EQ(name, u"Skin0");
    ASSERT_TRUE(skin.AddPart(u"", 0, 0, &name));
    EXPECT_EQ(name, u"Skin1");
    EXPECT_FALSE(skin.AddPart(u"parts/missing.png", 0, 0, &name));
    EXPECT_EQ(Names(skin.DrawList()), (std::vector<std::u16string>{u"wing", u"belly", u"shadow", u"Skin0", u"Skin1"}));
}

TEST_F(Skin, DepthOrdersDrawingAndShiftingKeepsTheOrder)
{
    // Smaller depths come first in the draw list. The wing keeps the depth it was added with,
    // which must be 1000, as it reads 1010 after the shift by 10. So 10, 500 and 1000 give shadow,
    // belly, wing.
    Part(u"shadow").depth = 10;
    Part(u"belly").depth = 500;
    ASSERT_TRUE(skin.ShiftPartsDepth(0));
    const std::vector<std::u16string> order{u"shadow", u"belly", u"wing"};
    EXPECT_EQ(Names(skin.DrawList()), order);
    ASSERT_TRUE(skin.ShiftPartsDepth(10));
    EXPECT_EQ(Names(skin.DrawList()), order);
    EXPECT_EQ(Part(u"wing").imageBox->GetDepth(), 1010);
    // With equal depths the list falls back to the order in which the parts were added.
    ASSERT_TRUE(skin.SetPartsDepth(3));
    EXPECT_EQ(Names(skin.DrawList()), (std::vector<std::u16string>{u"wing", u"belly", u"shadow"}));
}

TEST_F(Skin, ShadowKeepsItsNormalBlend)
{
    // The order of the two calls matters: style 20 goes on first, then the reset puts shadow at 0
    // and leaves the other parts at 20.
    ASSERT_TRUE(skin.SetBlendStyle(20));
    ASSERT_TRUE(skin.ResetShadowBlend());
    for (const auto& part : skin.Parts()) {
        EXPECT_EQ(part->imageBox->GetFrame(0)->blendStyle, part->name == u"shadow" ? 0 : 20) << ToUtf8(part->name);
    }
}

TEST_F(Skin, WithoutSkeletonPartsDrawAtTheirBaseMatrix)
{
    Part(u"belly").baseMatrix = MatrixTranslation(7, 8, 0);
    std::vector<PuppetQuad> quads;
    ASSERT_TRUE(skin.Render(quads));
    ASSERT_EQ(quads.size(), 3u);
    EXPECT_EQ(quads[1].world, MatrixTranslation(7, 8, 0));
    EXPECT_EQ(quads[1].image, u"parts/belly.png");
    // The 16 x 8 image is centred on the part's origin, so corner 0 lies at -16 / 2 = -8 and 8 / 2
    // = 4. Corners stay in the part's own space, and the move by 7, 8 shows in world alone.
    EXPECT_FLOAT_EQ(quads[1].corners[0].x, -8);
    EXPECT_FLOAT_EQ(quads[1].corners[0].y, 4);
    skin.SetVisible(false);
    quads.clear();
    ASSERT_TRUE(skin.Render(quads));
    EXPECT_TRUE(quads.empty());
}

TEST_F(Skin, SkinFileRoundTripsAndDamagedFilesChangeNothing)
{
    // These settings give the round trip something to lose: a field dropped by Save or Load would
    // make the two ToFile results differ. The reserved value has to come through as well.
    ASSERT_TRUE(skin.SetPartStartFrame(u"belly", 0));
    Part(u"wing").flipFlags = kFlipY;
    Part(u"wing").reserved = 77;
    Part(u"belly").baseMatrix = MatrixTranslation(1, 2, 3);
    const std::u16string path = FromUtf8(dir.File("dragon.lskn"));
    ASSERT_TRUE(skin.Save(path));
    // An image of this name beside the skin file is the one the loaded wing must use. An empty
    // file will do, because sizes come from the image source.
    dir.Write("wing.png", "");

    cSkelAnimSkin loaded;
    ASSERT_TRUE(loaded.Init(&images));
    ASSERT_TRUE(loaded.Load(path));
    EXPECT_EQ(loaded.ToFile(), skin.ToFile());
    EXPECT_EQ(loaded.FindPart(u"wing")->imageBox->GetFrame(0)->image, FromUtf8(dir.File("wing.png")));

    const std::vector<std::uint8_t> bytes = WriteSkinFile(skin.ToFile());
    const SkinFile before = loaded.ToFile();
    // Each proper prefix, from no bytes to one short of the whole, must be refused with the skin
    // still equal to its earlier state. A loader that changed parts while it was still reading
    // would fail here.
    for (std::size_t size = 0; size < bytes.size(); ++size) {
        SCOPED_TRACE(size);
        EXPECT_FALSE(loaded.LoadFromMemory(std::span(bytes).first(size), u""));
        EXPECT_EQ(loaded.ToFile(), before);
    }
    std::vector<std::uint8_t> overcount = bytes;
    overcount[14] = 0x40;
    EXPECT_FALSE(loaded.LoadFromMemory(overcount, u""));
    EXPECT_EQ(loaded.Parts().size(), 3u);
}

class SkinWithSkeletons : public Skin {
protected:
    // The parts must exist before any animation is loaded, because entries are matched against
    // them. Loading the second skeleton makes it the main one, so the order stand, then walk
    // decides what the tests start from.
    void SetUp() override
    {
        Skin::SetUp();
        ASSERT_TRUE(skin.LoadSkeleton(FromUtf8(WriteSkeleton(dir, "stand.lskl", 0, 0))));
        SkinAnimFile stand;
        // One entry for each of the three parts. An entry with empty names fits whichever part
        // stands at its position, which the walk file relies on throughout.
        stand.entries.resize(3);
        stand.entries[0] = {"wing", "wingbone", {}};
        stand.entries[0].tracks.rotation = {{0, 0.5f}};
        ASSERT_TRUE(skin.LoadAnimation(FromUtf8(WriteAnimation(dir, "stand.lskn_anim", stand))));

        ASSERT_TRUE(skin.LoadSkeleton(FromUtf8(WriteSkeleton(dir, "walk.lskl", 40, kFlipY))));
        SkinAnimFile walk;
        walk.entries.resize(3);
        // Two keys against the single one in stand let a test tell which set the wing is playing.
        walk.entries[0].tracks.rotation = {{0, -0.5f}, {10, 0.5f}};
        ASSERT_TRUE(skin.LoadAnimation(FromUtf8(WriteAnimation(dir, "walk.lskn_anim", walk))));
    }
};

TEST_F(SkinWithSkeletons, ApplyingASetSwitchesSkeletonAndTracks)
{
    EXPECT_EQ(skin.GetMainSkeletonIndex(), 1u);
    EXPECT_EQ(skin.SkeletonCount(), 2u);
    EXPECT_EQ(Part(u"wing").tracks.rotation.size(), 2u);
    EXPECT_EQ(Part(u"belly").parent, skin.MainSkeleton()->FindBone(u"body"));
    // Copied as a number because applying the other set rewrites the matrix. The walking body
    // stands at 40 and the standing one at 0, hence the difference of 40 below.
    const float walkingBodyX = Part(u"belly").worldMatrix.m[3][0];

    ASSERT_TRUE(skin.ApplyAnimationSet(0));
    EXPECT_EQ(skin.GetMainSkeletonIndex(), 0u);
    EXPECT_EQ(Part(u"wing").tracks, skin.AnimationSets()[0][0]);
    EXPECT_EQ(Part(u"wing").parent, skin.MainSkeleton()->FindBone(u"wingbone"));
    EXPECT_NEAR(walkingBodyX - Part(u"belly").worldMatrix.m[3][0], 40, 1e-3f);
    EXPECT_FALSE(skin.ApplyAnimationSet(5));
}

// Each mirrored bone above a part swaps cull modes 2 and 3, so two of them cancel out. At first
// the wing has one mirrored bone and goes from 3 to 2, while the belly has none. Flipping the body
// gives the wing two, back to 3, and the belly one, so 2.
TEST_F(SkinWithSkeletons, MirroredAncestorsFlipTheCullMode)
{
    // Walking skeleton: the wing bone is mirrored once.
    EXPECT_EQ(Part(u"wing").imageBox->GetFrame(0)->cullMode, 2);
    EXPECT_EQ(Part(u"belly").imageBox->GetFrame(0)->cullMode, 3);
    ASSERT_TRUE(skin.SetBoneFlip(u"body", kFlipY));
    EXPECT_EQ(Part(u"wing").imageBox->GetFrame(0)->cullMode, 3);
    EXPECT_EQ(Part(u"belly").imageBox->GetFrame(0)->cullMode, 2);
    // cull is a plain field, so changing it tells the skin nothing; ApplyPartFlips makes it read
    // the value again. The shadow has no mirrored bone and takes the 2 unchanged.
    images.cull = 2;
    ASSERT_TRUE(skin.ApplyPartFlips());
    EXPECT_EQ(Part(u"shadow").imageBox->GetFrame(0)->cullMode, 2);
}

TEST_F(SkinWithSkeletons, ShortOrMismatchedSetsAreNotApplied)
{
    // Two entries for three parts: the set is dropped and the count stays at 2. The renamed file
    // has the right count and is stored, but its second entry says tail where the part is belly,
    // so the wing keeps its two walk keys.
    SkinAnimFile shortSet;
    shortSet.entries.resize(2);
    EXPECT_FALSE(skin.LoadAnimation(FromUtf8(WriteAnimation(dir, "short", shortSet))));
    EXPECT_EQ(skin.AnimationSets().size(), 2u);

    SkinAnimFile renamed;
    renamed.entries.resize(3);
    renamed.entries[1].partName = "tail";
    EXPECT_FALSE(skin.LoadAnimation(FromUtf8(WriteAnimation(dir, "renamed", renamed))));
    EXPECT_EQ(skin.AnimationSets().size(), 3u); // kept, never applied
    EXPECT_EQ(Part(u"wing").tracks.rotation.size(), 2u);

    SkinAnimFile good;
    good.entries.resize(3);
    good.entries[2].tracks.position = {{0, 1, 2}, {5, 3, 4}};
    const std::vector<std::uint8_t> bytes = WriteSkinAnimFile(good);
    // No cut-off file may add a set, so the count is still 3 before the whole file raises it to 4.
    for (std::size_t size = 0; size < bytes.size(); ++size) {
        EXPECT_FALSE(skin.LoadAnimationFromMemory(std::span(bytes).first(size)));
    }
    EXPECT_EQ(skin.AnimationSets().size(), 3u);
    EXPECT_TRUE(skin.LoadAnimationFromMemory(bytes));
    EXPECT_EQ(skin.AnimationSets().size(), 4u);
}

TEST_F(SkinWithSkeletons, AnimationSaveWritesTheCurrentTracks)
{
    const std::u16string path = FromUtf8(dir.File("saved.anim"));
    ASSERT_TRUE(skin.SaveAnimation(path));
    // This skin repeats the part names, order and parents of the first, so the saved entries fit.
    // Loading hands the tracks to the parts even without a skeleton.
    cSkelAnimSkin other;
    ASSERT_TRUE(other.Init(&images));
    ASSERT_TRUE(other.AddPart(u"wing.png", 0, 0, nullptr));
    ASSERT_TRUE(other.AddPart(u"belly.png", 0, 0, nullptr));
    ASSERT_TRUE(other.AddPart(u"shadow.png", 0, 0, nullptr));
    other.FindPart(u"wing")->parentName = u"wingbone";
    other.FindPart(u"belly")->parentName = u"body";
    other.FindPart(u"shadow")->parentName = u"root";
    ASSERT_TRUE(other.LoadAnimation(path));
    EXPECT_EQ(other.FindPart(u"wing")->tracks, Part(u"wing").tracks);
    EXPECT_FALSE(other.ApplyAnimationSet(0)); // no skeleton to pose them
}

TEST_F(SkinWithSkeletons, AnimationMovesThePartsWithTheClock)
{
    // Settles the pose first, so that the change seen later comes from the passing time. The walk
    // turns the wing from -0.5 at frame 0 to 0.5 at frame 10.
    ASSERT_TRUE(skin.UpdatePose(true));
    const cMatrix4 start = Part(u"wing").worldMatrix;
    clock.Advance(100);
    ASSERT_TRUE(skin.ProcessInput(100));
    EXPECT_NE(Part(u"wing").worldMatrix, start);
    std::vector<PuppetQuad> quads;
    skin.ShowParts();
    ASSERT_TRUE(skin.Render(quads));
    EXPECT_EQ(quads.size(), 3u); // bones hidden by ShowParts
    EXPECT_EQ(quads[0].world, Part(u"wing").worldMatrix);
}

TEST_F(SkinWithSkeletons, DeletingSkeletonsLeavesNoDanglingParents)
{
    // Parts point straight at bones owned by the skeletons, so deleting these has to clear the
    // pointers too. ApplyPartFlips still succeeds when there is no parent to climb to.
    ASSERT_TRUE(skin.DeleteSkeletons());
    EXPECT_EQ(Part(u"wing").parent, nullptr);
    EXPECT_TRUE(skin.ApplyPartFlips());
    EXPECT_FALSE(skin.ApplyAnimationSet(0));
}

} // namespace
} // namespace Lumra
