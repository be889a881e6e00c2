#include "ContentDb.h"
#include "framework/Text.h"
#include "framework/testkit/FakeClock.h"
#include "framework/testkit/TempDir.h"
#include "graphics/PngFile.h"
#include "graphics/SkelAnimSkin.h"
#include "tools/puppet/PuppetPreview.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace Lumra::ContentTest {
namespace {

namespace fs = std::filesystem;

// The animations each shipped puppet carries, in the order they are loaded:
// set n pairs with skeleton n.
const char* const kAnimations[] = {"idle", "walk", "hop", "flap", "roar", "unwell"};
// Idle and walk loop; the reactions play once.
constexpr std::size_t kLoopingAnimations = 2;

std::vector<fs::path> PuppetFolders()
{
    std::vector<fs::path> folders;
    for (const auto& entry : fs::directory_iterator(GameFile("ResourceFiles/Puppet"))) {
        if (entry.is_directory()) {
            folders.push_back(entry.path());
        }
    }
    std::sort(folders.begin(), folders.end());
    return folders;
}

// Loads a puppet as the game does, from the game directory.
bool LoadPuppet(const fs::path& folder, cSkelAnimSkin& skin)
{
    const std::string stem = fs::path(folder.filename()).string();
    std::string lower = stem;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    const std::string base = "ResourceFiles/Puppet/" + stem + "/" + lower;
    if (!skin.Load(FromUtf8(base + ".lskn"))) {
        ADD_FAILURE() << base << ".lskn";
        return false;
    }
    for (const char* animation : kAnimations) {
        const std::string pair = base + "_" + animation;
        if (!skin.LoadSkeleton(FromUtf8(pair + ".lskl")) || !skin.LoadAnimation(FromUtf8(pair + ".lska"))) {
            ADD_FAILURE() << pair;
            return false;
        }
    }
    return true;
}

TEST(PuppetContent, EveryPuppetLoadsWithEveryImageItNames)
{
    TestKit::cScopedCwd cwd(WYRM_GAME_DIR);
    TestKit::cFakeClock clock;
    const std::vector<fs::path> folders = PuppetFolders();
    ASSERT_FALSE(folders.empty());
    for (const fs::path& folder : folders) {
        SCOPED_TRACE(folder.string());
        cSpriteFileImages images;
        cSkelAnimSkin skin;
        ASSERT_TRUE(skin.Init(&images));
        ASSERT_TRUE(LoadPuppet(folder, skin));
        EXPECT_EQ(skin.SkeletonCount(), std::size(kAnimations));
        for (const auto& part : skin.Parts()) {
            // A part hangs on a bone of its skeleton, never on "root" by accident.
            ASSERT_NE(part->parent, nullptr) << ToUtf8(part->name);
            EXPECT_EQ(part->parent->name, part->parentName) << ToUtf8(part->name);
            // Parts whose look follows a gene hold one frame per look.
            EXPECT_GE(part->imageBox->GetFrameCount(), 1u) << ToUtf8(part->name);
        }
        for (const std::u16string& path : images.Requested()) {
            EXPECT_NE(images.Find(path), nullptr) << ToUtf8(path);
        }
        for (std::size_t set = 0; set < std::size(kAnimations); ++set) {
            EXPECT_TRUE(skin.ApplyAnimationSet(set));
            EXPECT_EQ(skin.MainSkeleton()->IsLoop(), set < kLoopingAnimations) << kAnimations[set];
        }
    }
}

// Pictures to look at: each puppet mid-walk and mid-idle, with its bones.
TEST(PuppetContent, ScreenshotsOfEachPuppetMidAnimation)
{
    TestKit::cScopedCwd cwd(WYRM_GAME_DIR);
    TestKit::cFakeClock clock;
    const fs::path out = fs::path(WYRM_GAME_DIR).parent_path() / "artefacts" / "puppets";
    fs::create_directories(out);
    for (const fs::path& folder : PuppetFolders()) {
        cSpriteFileImages images;
        cSkelAnimSkin skin;
        ASSERT_TRUE(skin.Init(&images));
        ASSERT_TRUE(LoadPuppet(folder, skin));
        for (std::size_t set = 0; set < std::size(kAnimations); ++set) {
            for (int step = 0; step < 3; ++step) {
                ASSERT_TRUE(skin.ApplyAnimationSet(set));
                skin.ShowParts();
                clock.Advance(180 + 90 * step);
                ASSERT_TRUE(skin.ProcessInput(0));
                std::vector<PuppetQuad> quads;
                ASSERT_TRUE(skin.Render(quads));
                EXPECT_EQ(quads.size(), skin.Parts().size());
                ArgbImage canvas;
                canvas.width = 280;
                canvas.height = 240;
                canvas.pixels.assign(std::size_t(canvas.width) * canvas.height, 0xFFF7EBD3u);
                RasterisePuppet(quads, images, canvas, 140, 215);
                // The puppet covers a fair part of the picture; an egg is smaller than a dragon.
                const auto covered = std::count_if(canvas.pixels.begin(), canvas.pixels.end(),
                                                   [](std::uint32_t p) { return p != 0xFFF7EBD3u; });
                EXPECT_GT(covered, folder.filename() == "Egg" ? 2000 : 6000);
                const std::string name =
                    folder.filename().string() + "_" + kAnimations[set] + "_" + std::to_string(step) + ".png";
                EXPECT_TRUE(WritePngFile((out / name).string(), canvas));
            }
        }
    }
}

} // namespace
} // namespace Lumra::ContentTest
