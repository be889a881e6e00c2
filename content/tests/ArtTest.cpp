#include "ContentDb.h"
#include "framework/Text.h"
#include "framework/testkit/TempDir.h"
#include "graphics/Atlas.h"
#include "graphics/SpriteFile.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace Lumra::ContentTest {
namespace {

namespace fs = std::filesystem;

// Every sprite file the build made reads whole: header, CRC and stream hold.
TEST(ArtTest, EveryBuiltSpriteFileReads)
{
    const fs::path root = GameFile("ResourceFiles");
    std::size_t count = 0;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (entry.path().extension() != ".lsf") {
            continue;
        }
        SpriteImage image;
        EXPECT_TRUE(ReadSpriteFile(entry.path().string(), &image)) << entry.path();
        EXPECT_GT(image.width, 0u);
        ++count;
    }
    EXPECT_GT(count, 0u);
}

// The files the screens name come from art sources with exactly those names.
TEST(ArtTest, NamedScreenImagesExist)
{
    for (const char* name :
         {"ResourceFiles/BG/bg00002.lsf", "ResourceFiles/BG/orvenna_logo.lsf", "ResourceFiles/System/login_wnd.lsf",
          "ResourceFiles/System/login_login_btn.lsf", "ResourceFiles/System/icon.lsf"}) {
        EXPECT_TRUE(fs::is_regular_file(GameFile(name))) << name;
    }
}

// Each atlas the game data lists loads, in the game directory as the game
// loads it; its sheet reads, and every member lies inside the sheet.
TEST(ArtTest, EveryListedAtlasLoadsAndItsMembersLieInItsSheet)
{
    cDb db(GameFile("DB/brisale.db"));
    ASSERT_TRUE(db.IsOpen());
    std::vector<std::u16string> paths;
    for (const auto& row : db.Query("select filename from atlas_info;")) {
        ASSERT_TRUE(row[0].has_value());
        paths.push_back(FromUtf8(*row[0]));
    }
    ASSERT_FALSE(paths.empty());
    TestKit::cScopedCwd cwd(WYRM_GAME_DIR);
    cAtlasTable table;
    ASSERT_TRUE(table.LoadAtlases(paths));
    for (const AtlasInfo& atlas : table.Atlases()) {
        SpriteImage sheet;
        ASSERT_TRUE(ReadSpriteFile(atlas.filename, &sheet)) << ToUtf8(atlas.filename);
        EXPECT_EQ(sheet.width, atlas.width);
        EXPECT_EQ(sheet.height, atlas.height);
        EXPECT_FALSE(atlas.entries.empty());
        for (const AtlasEntry& e : atlas.entries) {
            EXPECT_GE(e.x, 0);
            EXPECT_GE(e.y, 0);
            EXPECT_LE(e.x + e.org_width, atlas.width) << ToUtf8(e.name);
            EXPECT_LE(e.y + e.org_height, atlas.height) << ToUtf8(e.name);
            cVector2 corners[4];
            EXPECT_TRUE(table.GetAtlasUV(e.name, corners, nullptr, nullptr));
        }
    }
    cVector2 corners[4];
    EXPECT_TRUE(table.GetAtlasUV(u"ResourceFiles/Common/popup_yes_btn_v2.lsf", corners, nullptr, nullptr));
}

} // namespace
} // namespace Lumra::ContentTest
