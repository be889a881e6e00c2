/*
 * Runs the sprite and atlas command-line tools inside the test process and checks their exit
 * codes, their messages and the files they write. Generated pictures go out as PNG, pass through a
 * tool and are read back with the graphics library, so the comparison is made on pixels and not on
 * file bytes. In these tests exit code 2 stands for a wrong command line and 1 for a file or
 * picture the tool could not handle. Each test works in a temporary folder of its own.
 */
#include "tools/sprite/SpriteTools.h"

#include "framework/FileUtil.h"
#include "framework/Text.h"
#include "framework/testkit/TempDir.h"
#include "graphics/Atlas.h"
#include "graphics/PngFile.h"
#include "graphics/SpriteFile.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

using namespace Lumra;
using namespace Lumra::Tools;

namespace {

// Builds a repeatable picture: every seventh pixel, beginning with the first, is fully zero and
// the others are opaque with scattered colours. The unsigned product simply wraps, and another
// seed gives other colours, so two pictures in one test can't be mistaken for each other.
ArgbImage Picture(std::uint32_t w, std::uint32_t h, std::uint32_t seed)
{
    ArgbImage image;
    image.width = w;
    image.height = h;
    for (std::uint32_t i = 0; i < w * h; ++i) {
        const std::uint32_t v = (i + seed) * 2654435761u;
        image.pixels.push_back(i % 7 == 0 ? 0u : (0xFF000000u | (v & 0xFFFFFFu)));
    }
    return image;
}

// What one run left behind: its exit code and the text of its two streams. The streams are new for
// each run, so a message found here can't come from an earlier one.
struct ToolRun {
    int code;
    std::string out;
    std::string err;
};

ToolRun Sprite(std::vector<std::string> args)
{
    std::ostringstream out;
    std::ostringstream err;
    const int code = RunSpriteTool(args, out, err);
    return {code, out.str(), err.str()};
}

ToolRun Atlas(std::vector<std::string> args)
{
    std::ostringstream out;
    std::ostringstream err;
    const int code = RunAtlasTool(args, out, err);
    return {code, out.str(), err.str()};
}

TEST(SpriteToolTest, PacksBothDepthsCompressedOrRawAndUnpacksToTheSamePng)
{
    TestKit::cTempDir dir;
    const ArgbImage image = Picture(31, 9, 1);
    ASSERT_TRUE(WritePngFile(dir.File("in.png"), image));
    const struct {
        std::vector<std::string> flags;
        // The payload sizes follow from the picture: 31 x 9 is 279 pixels, which makes 1116 bytes
        // at four bytes each and 558 at two. The compressed cases name no size, because it depends
        // on how well the pixels pack.
        const char* check;
    } cases[] = {
        {{}, "31 x 9, 32-bit, compressed"},
        {{"--raw"}, "31 x 9, 32-bit, raw, 1116 payload bytes"},
        {{"--16"}, "31 x 9, 16-bit, compressed"},
        {{"--16", "--raw"}, "31 x 9, 16-bit, raw, 558 payload bytes"},
    };
    for (const auto& c : cases) {
        // The flags go between the command and the paths. Each case writes the same a.lsf and
        // out.png again, so check and unpack see the result of the current case.
        std::vector<std::string> args{"pack"};
        args.insert(args.end(), c.flags.begin(), c.flags.end());
        args.push_back(dir.File("in.png"));
        args.push_back(dir.File("a.lsf"));
        ASSERT_EQ(Sprite(args).code, 0);
        const ToolRun check = Sprite({"check", dir.File("a.lsf")});
        EXPECT_EQ(check.code, 0) << check.err;
        EXPECT_NE(check.out.find(c.check), std::string::npos) << check.out;
        ASSERT_EQ(Sprite({"unpack", dir.File("a.lsf"), dir.File("out.png")}).code, 0);
        ArgbImage back;
        ASSERT_TRUE(ReadPngFile(dir.File("out.png"), back));
        // Looking at the first flag is enough because the table puts --16 in front wherever it is
        // used; the test for an empty list must come first, or flags[0] would read past its end.
        if (c.flags.empty() || c.flags[0] != "--16") {
            EXPECT_EQ(back.pixels, image.pixels);
        } else {
            for (std::size_t i = 0; i < image.pixels.size(); ++i) {
                // Sixteen bits can't hold the full colour, so the expected pixel is the source
                // pixel sent through the same narrowing and widening.
                ASSERT_EQ(back.pixels[i], WidenArgb1555(NarrowToArgb1555(image.pixels[i])));
            }
        }
    }
}

TEST(SpriteToolTest, CheckNamesTheFaultOfADamagedFileAndUsageErrorsSayHow)
{
    TestKit::cTempDir dir;
    ASSERT_TRUE(WriteSpriteFile(dir.File("good.lsf"), Picture(4, 4, 2), SpriteDepth::Argb32, true));
    std::ifstream in(dir.File("good.lsf"), std::ios::binary);
    // The extra parentheses around the first iterator are needed: without them the line would
    // declare a function instead of reading the file.
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Flips a single bit and leaves the length alone, so the damage shows only through the
    // checksum and not as a short file.
    bytes[30] = static_cast<char>(bytes[30] ^ 0x40);
    dir.Write("bad.lsf", bytes);

    // One run takes both files: the good one is described on the output stream, the bad one is
    // named on the error stream, and a single bad file is enough for exit code 1.
    const ToolRun run = Sprite({"check", dir.File("good.lsf"), dir.File("bad.lsf")});
    EXPECT_EQ(run.code, 1);
    EXPECT_NE(run.out.find("good.lsf: 4 x 4"), std::string::npos);
    EXPECT_NE(run.err.find("bad.lsf does not load: CRC"), std::string::npos) << run.err;

    EXPECT_EQ(Sprite({}).code, 2);
    EXPECT_EQ(Sprite({"pack", "only-one"}).code, 2);
    EXPECT_EQ(Sprite({"pack", "--17", "a", "b"}).code, 2);
    EXPECT_EQ(Sprite({"unpack", dir.File("missing.lsf"), dir.File("x.png")}).code, 1);
    // The input exists but is a sprite, not a PNG, so this is a failure while working (1) and not
    // a usage error (2).
    const ToolRun notPng = Sprite({"pack", dir.File("good.lsf"), dir.File("x.lsf")});
    EXPECT_EQ(notPng.code, 1);
    EXPECT_FALSE(notPng.err.empty());
}

TEST(SpriteToolTest, PacksEveryPairOfOneRunAndStopsAtTheFirstPictureItCannotRead)
{
    TestKit::cTempDir dir;
    const ArgbImage first = Picture(5, 3, 5);
    const ArgbImage second = Picture(2, 7, 6);
    ASSERT_TRUE(WritePngFile(dir.File("first.png"), first));
    ASSERT_TRUE(WritePngFile(dir.File("second.png"), second));
    const ToolRun both =
        Sprite({"pack", dir.File("first.png"), dir.File("first.lsf"), dir.File("second.png"), dir.File("second.lsf")});
    ASSERT_EQ(both.code, 0) << both.err;
    // The pairs hold pointers, so the pictures are not copied for the loop.
    for (const auto& [name, image] : {std::pair{"first", &first}, std::pair{"second", &second}}) {
        SpriteImage sprite;
        ASSERT_TRUE(ReadSpriteFile(dir.File(std::string(name) + ".lsf"), &sprite)) << name;
        EXPECT_EQ(sprite.TakeImage().pixels, image->pixels) << name;
    }

    // Paths are taken two by two as input and output; three of them leave an input without an
    // output, which is a usage error.
    EXPECT_EQ(Sprite({"pack", dir.File("first.png"), dir.File("a.lsf"), dir.File("second.png")}).code, 2);
    const ToolRun missing =
        Sprite({"pack", dir.File("missing.png"), dir.File("b.lsf"), dir.File("first.png"), dir.File("c.lsf")});
    EXPECT_EQ(missing.code, 1);
    EXPECT_FALSE(missing.err.empty());
    // The second pair was valid, so its missing output shows that the run ended at the first
    // unreadable picture.
    EXPECT_FALSE(PathEntryExists(dir.File("c.lsf")));
}

// Packs two pictures into one sheet, then looks one of them up through the atlas table and
// compares it with its source pixel by pixel. This ties the description, the sheet and the
// optional PNG copy together.
TEST(SpriteToolTest, AtlasToolWritesASheetTheGameResolvesMembersIn)
{
    TestKit::cTempDir dir;
    const ArgbImage yes = Picture(40, 20, 3);
    const ArgbImage no = Picture(30, 20, 4);
    ASSERT_TRUE(WritePngFile(dir.File("yes.png"), yes));
    ASSERT_TRUE(WritePngFile(dir.File("no.png"), no));
    std::filesystem::create_directories(dir.Path() / "Game/Common");
    const std::string description = dir.File("Game/Common/ui_atlas.xml");
    // Each picture is given as its source path, an equals sign and the name it is to be found
    // under. The sheet is given by its bare name.
    const ToolRun run =
        Atlas({"--png", dir.File("sheet.png"), description, "ui_atlas.lsf",
               dir.File("yes.png") + "=popup_yes_btn_v2.lsf", dir.File("no.png") + "=popup_no_btn_v2.lsf"});
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_NE(run.out.find("2 sprites"), std::string::npos);

    cAtlasTable table;
    ASSERT_TRUE(table.LoadAtlases({FromUtf8(description)}));
    const AtlasInfo& atlas = table.Atlases()[0];
    // The sheet was named without a folder, and the table finds it beside the description. The
    // member lookup below uses the same folder.
    EXPECT_EQ(atlas.filename, FromUtf8(dir.File("Game/Common/ui_atlas.lsf")));
    SpriteImage sheet;
    ASSERT_TRUE(ReadSpriteFile(atlas.filename, &sheet));
    EXPECT_EQ(sheet.width, atlas.width);

    cVector2 corners[4];
    std::uint32_t w = 0;
    std::uint32_t h = 0;
    ASSERT_TRUE(table.GetAtlasUV(FromUtf8(dir.File("Game/Common/popup_no_btn_v2.lsf")), corners, &w, &h));
    EXPECT_EQ(w, 30u);
    EXPECT_EQ(h, 20u);
    // Texture coordinates are fractions of the sheet, so multiplying by its size gives the pixel
    // where the member starts; u = 0.5 on a sheet 64 wide would be column 32.
    const auto x = static_cast<std::uint32_t>(corners[0].u * sheet.width);
    const auto y = static_cast<std::uint32_t>(corners[0].v * sheet.height);
    for (std::uint32_t row = 0; row < h; ++row) {
        for (std::uint32_t col = 0; col < w; ++col) {
            ASSERT_EQ(sheet.pixels[(y + row) * sheet.width + x + col], no.At(col, row));
        }
    }
    ArgbImage png;
    ASSERT_TRUE(ReadPngFile(dir.File("sheet.png"), png));
    EXPECT_EQ(png.pixels, sheet.pixels);

    EXPECT_EQ(Atlas({description, "ui_atlas.lsf"}).code, 2);
    EXPECT_EQ(Atlas({description, "ui_atlas.lsf", dir.File("yes.png")}).code, 2);
    // The picture is 40 wide and the side may be 32 at most, so the arguments are well formed but
    // the packing fails: 1, not 2.
    const ToolRun tooBig = Atlas({"--max-side", "32", description, "ui_atlas.lsf", dir.File("yes.png") + "=a.lsf"});
    EXPECT_EQ(tooBig.code, 1);
    EXPECT_NE(tooBig.err.find("do not fit"), std::string::npos);
}

} // namespace
