/*
 * Checks the puppet text tools from two sides: the text-to-binary compiler with its reverse dump,
 * and the command line built on them. Three sample texts, one for each kind of file, are compiled
 * in memory and then either sent round the loop text, bytes, text, bytes or read back through the
 * graphics readers and compared field by field. Wrong input is tested for the message it gives,
 * and the command line for its exit codes and for the files it writes to a temporary folder.
 */
#include "framework/testkit/TempDir.h"
#include "graphics/PuppetFiles.h"
#include "tools/puppet/PuppetText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <sstream>

namespace Lumra {
namespace {

// The text begins right after the opening parenthesis, so that the kind word stands on the first
// line; a line break there would leave that line empty. The tests index the bones in this order,
// from root at 0 to the escaped name at 3.
constexpr std::string_view kSkeleton = R"(skeleton
# a small dragon
clock first=0 last=31 loop=1 divisor=160
bone name=root
bone name=body parent=root y=-40 length=30 deg=90
  rotation frame=0 deg=350
  rotation frame=16 deg=10
  position frame=8 x=0.5 y=-2.25
bone name=neck parent=body x=28 length=18 deg=-30 sx=1.25 flip=128
  scale frame=0 x=1 y=1
  image frame=4 index=2
  colour frame=0 argb=ff804020
  visible frame=30 on=0
bone name=odd%20name parent=neck
)";

// The first part has no matrix and the second gives all sixteen numbers, so both the default and
// the explicit matrix are covered.
constexpr std::string_view kSkin = R"(skin
part name=wing parent=neck x=3 y=-4 deg=12 depth=900 flip=64
  file wing.png
  file wing_up.png
part name=shadow parent=root depth=10
  matrix 1 0 0 0 0 1 0 0 0 0 1 0 5 -6 0 1
  file shadow.png
)";

constexpr std::string_view kSkinAnim = R"(skinanim
entry part=wing parent=neck
  rotation frame=0 angle=0.1
  rotation frame=10 angle=-0.1
entry part=shadow
  scale frame=0 x=1 y=1
  scale frame=16 x=1.1 y=0.9
)";

// Compiles a text that is meant to be valid. A failure is recorded with the compiler's message but
// does not stop the calling test, which goes on with whatever bytes were produced.
std::vector<std::uint8_t> Compile(std::string_view text)
{
    std::vector<std::uint8_t> bytes;
    std::string error;
    EXPECT_TRUE(CompilePuppetText(text, bytes, error)) << error;
    return bytes;
}

TEST(PuppetText, CompileDumpCompileIsByteIdentical)
{
    for (std::string_view source : {kSkeleton, kSkin, kSkinAnim}) {
        const std::vector<std::uint8_t> first = Compile(source);
        std::string dumped;
        std::string error;
        ASSERT_TRUE(DumpPuppetBinary(first, dumped, error)) << error;
        // The source text itself is never compared with the dump: it holds a comment and may be
        // laid out differently. What has to match is the bytes compiled from each of the two.
        const std::vector<std::uint8_t> second = Compile(dumped);
        EXPECT_EQ(second, first) << dumped;
        std::string again;
        ASSERT_TRUE(DumpPuppetBinary(second, again, error));
        // Dumping the second binary has to give the same text again, so a dumped file no longer
        // changes however often it goes round.
        EXPECT_EQ(again, dumped);
    }
}

TEST(PuppetText, CompiledFilesHoldWhatTheTextSays)
{
    SkeletonFile skeleton;
    ASSERT_TRUE(ReadSkeletonFile(Compile(kSkeleton), skeleton));
    ASSERT_EQ(skeleton.bones.size(), 4u);
    EXPECT_EQ(skeleton.clock.lastFrame, 31);
    EXPECT_EQ(skeleton.bones[1].parentName, "root");
    // The text gives degrees and the file holds radians: acos(-1) is pi, so deg=90 is expected as
    // about 1.5708.
    EXPECT_NEAR(skeleton.bones[1].angle, std::acos(-1.0f) / 2, 1e-6f);
    // The 350 degrees stay 350 in radians, about 6.109, and are not turned into -10.
    EXPECT_NEAR(skeleton.bones[1].tracks.rotation[0].angle, 350 * std::acos(-1.0f) / 180, 1e-5f);
    EXPECT_EQ(skeleton.bones[2].tracks.colour[0].colour, 0xFF804020u);
    EXPECT_EQ(skeleton.bones[2].flipFlags, 0x80);
    EXPECT_EQ(skeleton.bones[2].tracks.visible[0].visible, 0);
    // The name is written odd%20name in the text, since a space would end the field; the compiled
    // file holds the real space.
    EXPECT_EQ(skeleton.bones[3].name, "odd name");

    SkinFile skin;
    ASSERT_TRUE(ReadSkinFile(Compile(kSkin), skin));
    ASSERT_EQ(skin.parts.size(), 2u);
    EXPECT_EQ(skin.parts[0].images, (std::vector<std::string>{"wing.png", "wing_up.png"}));
    EXPECT_EQ(skin.parts[0].baseMatrix[0], 1);
    // Index 12 is the thirteenth number of the matrix line, the 5 in front of -6.
    EXPECT_EQ(skin.parts[1].baseMatrix[12], 5);

    SkinAnimFile anim;
    ASSERT_TRUE(ReadSkinAnimFile(Compile(kSkinAnim), anim));
    EXPECT_EQ(anim.entries[1].partName, "shadow");
    EXPECT_EQ(anim.entries[1].tracks.scale.size(), 2u);
}

TEST(PuppetText, MistakesAreReportedWithTheirLine)
{
    const struct {
        std::string_view text;
        std::string_view message;
    } cases[] = {
        {"", "first line"},
        {"puppet\n", "unknown kind"},
        {"skeleton\nbone name=a colour=red\n", "line 2: unknown field 'colour'"},
        {"skeleton\nbone name=a\n  rotation frame=x\n", "line 3: bad value for 'frame'"},
        {"skeleton\nbone name=a flip=300\n", "line 2: bad value for 'flip'"},
        {"skin\nfile a.png\n", "line 2: expected 'part'"},
        {"skin\npart name=a\n  matrix 1 2 3\n", "line 3: a matrix is 16 numbers"},
        {"skinanim\nbone name=a\n", "line 2: expected 'entry'"},
        {"skeleton\nbone name=a%2\n", "line 2: bad value for 'name'"},
    };
    for (const auto& c : cases) {
        std::vector<std::uint8_t> bytes;
        std::string error;
        EXPECT_FALSE(CompilePuppetText(c.text, bytes, error)) << c.text;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
    std::string text;
    std::string error;
    const std::vector<std::uint8_t> junk{1, 2, 3};
    EXPECT_FALSE(DumpPuppetBinary(junk, text, error));
    // A valid file that lost its last three bytes must be refused too, not dumped as far as it
    // goes.
    std::vector<std::uint8_t> truncated = Compile(kSkeleton);
    truncated.resize(truncated.size() - 3);
    EXPECT_FALSE(DumpPuppetBinary(truncated, text, error));
}

// Compiles, dumps and compiles again through files, then compares the two binaries. A missing
// argument gives exit code 2, an input file that does not exist gives 1.
TEST(PuppetText, CommandLineCompilesAndDumps)
{
    TestKit::cTempDir dir;
    const std::string source = dir.Write("dragon.skel.txt", std::string(kSkeleton));
    std::ostringstream out;
    std::ostringstream err;
    ASSERT_EQ(RunPuppetTool({"compile", source, dir.File("dragon.lskl")}, out, err), 0) << err.str();
    ASSERT_EQ(RunPuppetTool({"dump", dir.File("dragon.lskl"), dir.File("back.txt")}, out, err), 0) << err.str();
    ASSERT_EQ(RunPuppetTool({"compile", dir.File("back.txt"), dir.File("again.lskl")}, out, err), 0);
    const auto read = [](const std::string& path) {
        // Binary mode keeps the bytes as they are; in text mode some platforms translate line
        // ends, and the comparison would no longer be of the real files.
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    EXPECT_EQ(read(dir.File("again.lskl")), read(dir.File("dragon.lskl")));
    EXPECT_EQ(RunPuppetTool({"compile"}, out, err), 2);
    EXPECT_EQ(RunPuppetTool({"dump", dir.File("missing"), dir.File("x")}, out, err), 1);
}

} // namespace
} // namespace Lumra
