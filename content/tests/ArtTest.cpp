#include "ContentDb.h"
#include "framework/Text.h"
#include "framework/testkit/TempDir.h"
#include "graphics/Atlas.h"
#include "graphics/PngFile.h"
#include "graphics/SpriteFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>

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

// Every item shows a 64 x 64 picture of its own that the build made; the pictures of
// kinds (item_icon_info), costumes and hairstyles exist too.
TEST(ArtTest, EveryItemHasItsOwnShippedIcon)
{
    cDb db(GameFile("DB/brisale.db"));
    ASSERT_TRUE(db.IsOpen());
    std::map<std::string, std::string> ownerOfFile;
    for (const auto& row :
         db.Query("select i.id, f.filename from item i left join item_icon_file f on f.item_id = i.id "
                  "order by i.id;")) {
        ASSERT_TRUE(row[0].has_value());
        ASSERT_TRUE(row[1].has_value()) << "item " << *row[0] << " has no icon of its own";
        SpriteImage icon;
        EXPECT_TRUE(ReadSpriteFile(GameFile(*row[1]), &icon)) << "item " << *row[0] << ": " << *row[1];
        EXPECT_EQ(icon.width, 64u) << *row[1];
        EXPECT_EQ(icon.height, 64u) << *row[1];
        const auto [it, added] = ownerOfFile.emplace(*row[1], *row[0]);
        EXPECT_TRUE(added) << "items " << it->second << " and " << *row[0] << " share " << *row[1];
    }
    EXPECT_FALSE(ownerOfFile.empty());
    EXPECT_TRUE(db.Query("select item_id from item_icon_file where item_id not in (select id from item);").empty());
    for (const char* sql : {"select filename from item_icon_info;", "select icon_file_name from costume_item;",
                            "select icon_name from hair_info;"}) {
        for (const auto& row : db.Query(sql)) {
            ASSERT_TRUE(row[0].has_value()) << sql;
            EXPECT_TRUE(fs::is_regular_file(GameFile(*row[0]))) << *row[0];
        }
    }
}

// Every skill shows a 64 x 64 picture the build made, not the missing-icon box.
TEST(ArtTest, EverySkillHasItsShippedIcon)
{
    cDb db(GameFile("DB/brisale.db"));
    ASSERT_TRUE(db.IsOpen());
    const auto rows = db.Query("select id, icon_path from skill_info_of_skill_db order by id;");
    ASSERT_FALSE(rows.empty());
    for (const auto& row : rows) {
        ASSERT_TRUE(row[1].has_value()) << "skill " << row[0].value_or("?");
        SpriteImage icon;
        EXPECT_TRUE(ReadSpriteFile(GameFile(*row[1]), &icon)) << "skill " << row[0].value_or("?") << ": " << *row[1];
        EXPECT_EQ(icon.width, 64u) << *row[1];
        EXPECT_EQ(icon.height, 64u) << *row[1];
    }
}

// Each item and skill picture drawn is named by a table or by the screens that
// show rewards, offers and empty slots, so none lies about unused.
TEST(ArtTest, EveryItemPictureIsNamed)
{
    cDb db(GameFile("DB/brisale.db"));
    ASSERT_TRUE(db.IsOpen());
    std::set<std::string> named = {"ResourceFiles/ItemIcon/empty.lsf", "ResourceFiles/ItemIcon/item_icon_xp.lsf",
                                   "ResourceFiles/ItemIcon/item_icon_cash.lsf",
                                   "ResourceFiles/ItemIcon/item_icon_egg.lsf",
                                   "ResourceFiles/ItemIcon/item_icon_habitat.lsf"};
    for (const auto& row : db.Query("select filename from item_icon_file union select filename from item_icon_info "
                                    "union select icon_path from skill_info_of_skill_db;")) {
        named.insert(row[0].value_or(""));
    }
    for (const char* dir : {"Icon", "Icon/Skill", "ItemIcon"}) {
        for (const auto& entry : fs::directory_iterator(SourceFile(std::string("art/") + dir))) {
            if (entry.path().extension() == ".svg") {
                const std::string file =
                    "ResourceFiles/" + std::string(dir) + "/" + entry.path().stem().string() + ".lsf";
                EXPECT_TRUE(named.count(file)) << file << " is drawn but nothing shows it";
            }
        }
    }
}

// Every skill effect the battle shows is shipped: its frame animation plays
// once and hides, each of its frames is a sprite the build made, its sound
// exists; and every effect picture drawn is a frame of one of them.
TEST(ArtTest, EverySkillEffectIsShippedWithItsFramesAndSound)
{
    cDb db(GameFile("DB/brisale.db"));
    ASSERT_TRUE(db.IsOpen());
    const auto rows = db.Query("select id, file_name, sound_name from skill_effect_info order by id;");
    ASSERT_FALSE(rows.empty());
    std::set<std::string> frames;
    for (const auto& row : rows) {
        SCOPED_TRACE("effect " + row[0].value_or("?"));
        ASSERT_TRUE(row[1].has_value() && row[2].has_value());
        EXPECT_TRUE(fs::is_regular_file(GameFile(*row[2]))) << *row[2];
        std::ifstream in(GameFile(*row[1]));
        ASSERT_TRUE(in) << *row[1] << " is not shipped";
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_NE(text.find("<Loop>false</Loop>"), std::string::npos) << *row[1];
        EXPECT_NE(text.find("<TemporarilyAnim>true</TemporarilyAnim>"), std::string::npos) << *row[1];
        std::size_t count = 0;
        for (std::size_t at = text.find("filename=\""); at != std::string::npos;
             at = text.find("filename=\"", at + 1)) {
            const std::size_t start = at + 10;
            const std::string frame = text.substr(start, text.find('"', start) - start);
            SpriteImage image;
            EXPECT_TRUE(ReadSpriteFile(GameFile(frame), &image)) << frame;
            frames.insert(frame);
            ++count;
        }
        EXPECT_GE(count, 2u) << *row[1];
    }
    for (const auto& entry : fs::directory_iterator(SourceFile("art/Effect"))) {
        const std::string file = "ResourceFiles/Effect/" + entry.path().stem().string() + ".lsf";
        EXPECT_TRUE(frames.count(file)) << file << " is drawn but no effect shows it";
    }
}

// Lays the pictures out ten to a row at their drawn size on paper and writes
// the sheet to the screens folder, for looking at.
void WriteArtContactSheet(const std::vector<std::string>& files, const std::string& name)
{
    constexpr std::uint32_t kColumns = 10;
    constexpr std::uint32_t kCell = 124; // fits the hairstyle buttons (120 x 150) on a row of their own height
    std::vector<ArgbImage> images;
    for (const std::string& file : files) {
        SpriteImage sprite;
        ASSERT_TRUE(ReadSpriteFile(GameFile(file), &sprite)) << file;
        images.push_back(sprite.TakeImage());
    }
    std::vector<std::uint32_t> rowHeights;
    for (std::size_t i = 0; i < images.size(); i += kColumns) {
        std::uint32_t h = 0;
        for (std::size_t j = i; j < std::min(images.size(), i + kColumns); ++j) {
            h = std::max(h, images[j].height);
        }
        rowHeights.push_back(h + 8);
    }
    ArgbImage sheet;
    sheet.width = kColumns * kCell;
    for (std::uint32_t h : rowHeights) {
        sheet.height += h;
    }
    sheet.pixels.assign(std::size_t(sheet.width) * sheet.height, 0xFFF7EBD3u); // the palette's paper
    std::uint32_t top = 0;
    for (std::size_t i = 0; i < images.size(); ++i) {
        const ArgbImage& image = images[i];
        const std::uint32_t x0 = std::uint32_t(i % kColumns) * kCell + (kCell - std::min(image.width, kCell)) / 2;
        for (std::uint32_t y = 0; y < image.height; ++y) {
            for (std::uint32_t x = 0; x < image.width && x0 + x < sheet.width; ++x) {
                const std::uint32_t src = image.At(x, y);
                const std::uint32_t a = src >> 24;
                std::uint32_t& dst = sheet.At(x0 + x, top + 4 + y);
                std::uint32_t out = 0xFF000000u;
                for (int shift = 0; shift < 24; shift += 8) {
                    const std::uint32_t s = (src >> shift) & 0xFF;
                    const std::uint32_t d = (dst >> shift) & 0xFF;
                    out |= ((s * a + d * (255 - a)) / 255) << shift;
                }
                dst = out;
            }
        }
        if (i % kColumns == kColumns - 1 || i + 1 == images.size()) {
            top += rowHeights[i / kColumns];
        }
    }
    const std::string dir = std::string(WYRM_GAME_DIR) + "/../screens";
    fs::create_directories(dir);
    EXPECT_TRUE(WritePngFile(dir + "/" + name, sheet));
}

// The cottage stands its berry plot left of its herb plot; the tutorial's
// picture of the plots shows them the same way round: the berries' rose
// lies in its left half only.
TEST(ArtTest, TheCottageTutorialShowsTheBerriesLeftAndTheHerbsRight)
{
    SpriteImage sprite;
    ASSERT_TRUE(ReadSpriteFile(GameFile("ResourceFiles/Tutorial/house_plots.lsf"), &sprite));
    const ArgbImage image = sprite.TakeImage();
    std::size_t left = 0;
    std::size_t right = 0;
    for (std::uint32_t y = 0; y < image.height; ++y) {
        for (std::uint32_t x = 0; x < image.width; ++x) {
            if ((image.At(x, y) & 0xFFFFFFu) == 0xE67A9Eu) { // .rose
                ++(x < image.width / 2 ? left : right);
            }
        }
    }
    EXPECT_GT(left, 100u);
    EXPECT_EQ(right, 0u);
}

// A contact sheet of every item's icon in item order, then the kinds' icons
// and the hairstyle buttons, at their drawn size, for looking at.
TEST(ArtTest, ItemIconContactSheet)
{
    cDb db(GameFile("DB/brisale.db"));
    ASSERT_TRUE(db.IsOpen());
    std::vector<std::string> files;
    for (const char* sql : {"select f.filename from item i join item_icon_file f on f.item_id = i.id order by i.id;",
                            "select filename from item_icon_info;", "select icon_name from hair_info;"}) {
        for (const auto& row : db.Query(sql)) {
            files.push_back(row[0].value_or(""));
        }
    }
    WriteArtContactSheet(files, "item_icons.png");
}

// A contact sheet of the skills' icons in skill order, for looking at.
TEST(ArtTest, SkillIconContactSheet)
{
    cDb db(GameFile("DB/brisale.db"));
    ASSERT_TRUE(db.IsOpen());
    std::vector<std::string> files;
    for (const auto& row : db.Query("select icon_path from skill_info_of_skill_db order by id;")) {
        files.push_back(row[0].value_or(""));
    }
    ASSERT_FALSE(files.empty());
    WriteArtContactSheet(files, "skill_icons.png");
}

} // namespace
} // namespace Lumra::ContentTest
