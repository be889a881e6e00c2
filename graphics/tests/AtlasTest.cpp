/*
 * Tests reading atlas descriptions from XML, looking up packed pictures and writing descriptions
 * back. Each test writes its files into a temporary directory, because names in a description are
 * resolved against the directory that holds it; lookups therefore use full paths built from the
 * same directory. Loading fills a record, the table keeps one record per description, and a lookup
 * goes from a picture's path to its atlas, giving texture corners or a cache key.
 */
#include "graphics/Atlas.h"

#include "LogCapture.h"
#include "framework/PathUtil.h"
#include "framework/Text.h"
#include "framework/testkit/TempDir.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Lumra {
namespace {

// The button is listed twice with different sizes, so a lookup shows which entry is used; the icon
// has a non-zero rotation and an offset in both directions.
constexpr const char* kUiAtlas = R"(<?xml version="1.0"?>
<Atlas filename="ui_atlas.lsf" width="256" height="128">
  <Info org_filename="button.lsf" rotate="0" x="0" y="0" org_width="64" org_height="32" atlas_width="64" atlas_height="32"/>
  <Info org_filename="icon.lsf" rotate="1" x="64" y="32" org_width="32" org_height="32" atlas_width="32" atlas_height="32"/>
  <Info org_filename="button.lsf" rotate="0" x="128" y="0" org_width="8" org_height="8" atlas_width="8" atlas_height="8"/>
</Atlas>
)";

std::u16string Wide(const std::string& s)
{
    return FromUtf8(s);
}

TEST(AtlasTest, LoadAtlasJoinsNamesToTheDescriptionsDirectory)
{
    TestKit::cTempDir dir;
    const std::u16string path = Wide(dir.Write("UI/ui_atlas.xml", kUiAtlas));
    AtlasInfo atlas;
    // Entries left from earlier use have to be replaced, not added to: three remain, not seven.
    atlas.entries.resize(4);
    ASSERT_TRUE(LoadAtlas(path, atlas));
    const std::u16string directory = Wide(dir.File("UI/"));
    EXPECT_EQ(atlas.filename, directory + u"ui_atlas.lsf");
    // The key is the hash of the joined path, not of the bare name in the XML.
    EXPECT_EQ(atlas.key, HashPath(atlas.filename));
    EXPECT_EQ(atlas.width, 256u);
    EXPECT_EQ(atlas.height, 128u);
    ASSERT_EQ(atlas.entries.size(), 3u);
    const AtlasEntry& icon = atlas.entries[1];
    EXPECT_EQ(icon.name, directory + u"icon.lsf");
    EXPECT_EQ(icon.key, HashPath(icon.name));
    EXPECT_EQ(icon.rotate, 1);
    EXPECT_EQ(icon.x, 64);
    EXPECT_EQ(icon.y, 32);
    EXPECT_EQ(icon.org_width, 32u);
    EXPECT_EQ(icon.atlas_height, 32u);

    EXPECT_FALSE(LoadAtlas(Wide(dir.File("UI/missing.xml")), atlas));
}

TEST(AtlasTest, BadAttributesGiveZeroForThatFieldAloneAndBrokenXmlStillLoads)
{
    TestKit::cTempDir dir;
    // Covers a rotation that is out of range, a y that is no number, attributes left out and a
    // closing tag cut short. A negative x is valid and is kept.
    const std::u16string path = Wide(dir.Write("a.xml", R"(<Atlas filename="a.lsf" height="64">
  <Info org_filename="x.lsf" rotate="70000" x="-5" y="seven" org_width="10" org_height="12" atlas_width="10" atlas_height="12"/>
  <Info org_filename="y.lsf" x="1" y="2" org_width="3" org_height="4"/>
</Atl)"));
    // Has to exist before the load, whose messages it collects.
    cLogCapture log;
    AtlasInfo atlas;
    ASSERT_TRUE(LoadAtlas(path, atlas));
    EXPECT_EQ(atlas.width, 0u);
    EXPECT_EQ(atlas.height, 64u);
    ASSERT_EQ(atlas.entries.size(), 2u);
    EXPECT_EQ(atlas.entries[0].rotate, 0);
    EXPECT_EQ(atlas.entries[0].x, -5);
    EXPECT_EQ(atlas.entries[0].y, 0);
    EXPECT_EQ(atlas.entries[0].org_width, 10u);
    EXPECT_EQ(atlas.entries[0].org_height, 12u);
    EXPECT_EQ(atlas.entries[1].org_height, 4u);
    EXPECT_EQ(atlas.entries[1].atlas_width, 0u);
    EXPECT_TRUE(log.Contains("width"));
    EXPECT_TRUE(log.Contains("seven"));
}

TEST(AtlasTest, AtlasUvAndCacheKeyResolveMembersToTheirAtlas)
{
    TestKit::cTempDir dir;
    const std::string first = dir.Write("UI/ui_atlas.xml", kUiAtlas);
    // This atlas also lists the icon of the first one, by a relative path and as 1x1; the 32x32
    // expected below shows that the first atlas answers.
    const std::string second = dir.Write("Icons/icons.xml", R"(<Atlas filename="icons.lsf" width="0" height="64">
  <Info org_filename="gem.lsf" rotate="0" x="0" y="0" org_width="16" org_height="16" atlas_width="16" atlas_height="16"/>
  <Info org_filename="../UI/icon.lsf" rotate="0" x="0" y="0" org_width="1" org_height="1" atlas_width="1" atlas_height="1"/>
</Atlas>)");
    cAtlasTable table;
    ASSERT_TRUE(table.LoadAtlases({Wide(first), Wide(second)}));
    ASSERT_EQ(table.Atlases().size(), 2u);

    cVector2 corners[4];
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    const std::u16string icon = Wide(dir.File("UI/icon.lsf"));
    ASSERT_TRUE(table.GetAtlasUV(icon, corners, &width, &height));
    EXPECT_EQ(width, 32u);
    EXPECT_EQ(height, 32u);
    // Corners run top left, top right, bottom left, bottom right, as fractions of the atlas:
    // 64/256 and 32/128 are both 0.25, (64 + 32)/256 is 0.375 and (32 + 32)/128 is 0.5. The icon's
    // rotation does not reorder them.
    EXPECT_EQ(corners[0], (cVector2{0.25f, 0.25f}));
    EXPECT_EQ(corners[1], (cVector2{0.375f, 0.25f}));
    EXPECT_EQ(corners[2], (cVector2{0.25f, 0.5f}));
    EXPECT_EQ(corners[3], (cVector2{0.375f, 0.5f}));

    // The first of two entries with one name wins.
    ASSERT_TRUE(table.GetAtlasUV(Wide(dir.File("UI/button.lsf")), corners, &width, &height));
    EXPECT_EQ(width, 64u);
    EXPECT_EQ(corners[3], (cVector2{0.25f, 0.25f}));

    // Not packed: false, outputs untouched.
    width = 99;
    EXPECT_FALSE(table.GetAtlasUV(u"ResourceFiles/loose.lsf", corners, &width, &height));
    EXPECT_EQ(width, 99u);

    // Atlas width 0: corners not finite, lookup still true.
    ASSERT_TRUE(table.GetAtlasUV(Wide(dir.File("Icons/gem.lsf")), corners, &width, &height));
    // The right edge is 16 divided by a width of 0.
    EXPECT_FALSE(std::isfinite(corners[1].u));

    const std::u16string& atlasImage = table.Atlases()[0].filename;
    std::u16string out = u"unchanged";
    // A packed picture takes the key and path of its atlas image, so pictures of one atlas share a
    // cache entry. A loose one is hashed by its own path and leaves the output string alone.
    EXPECT_EQ(table.GetCacheKey(icon.data(), icon.size(), &out), HashPath(atlasImage));
    EXPECT_EQ(out, atlasImage);
    const std::u16string loose = u"ResourceFiles/loose.lsf";
    out = u"unchanged";
    EXPECT_EQ(table.GetCacheKey(loose.data(), loose.size(), &out), HashPath(loose));
    EXPECT_EQ(out, u"unchanged");
}

TEST(AtlasTest, LoadAtlasesStopsAtTheFirstFailureKeepingItsRecord)
{
    TestKit::cTempDir dir;
    const std::string good = dir.Write("a.xml", kUiAtlas);
    cAtlasTable table;
    EXPECT_FALSE(table.LoadAtlases({Wide(good), Wide(dir.File("gone.xml")), Wide(good)}));
    // The good atlas and the record of the missing one; the third path is never loaded.
    EXPECT_EQ(table.Atlases().size(), 2u);
}

TEST(AtlasTest, WrittenDescriptionReadsBackEqual)
{
    AtlasInfo atlas;
    atlas.filename = u"Game/UI/sheet.lsf";
    atlas.width = 512;
    atlas.height = 256;
    atlas.entries.push_back({10, 20, 30, 40, 30, 40, u"Game/UI/a.lsf", 0, 0});
    atlas.entries.push_back({-1, 2, 3, 4, 3, 4, u"Game/UI/sub/b.lsf", 0, 2});
    TestKit::cTempDir dir;
    // The base directory is taken off the names on writing, since loading puts the description's
    // own directory in front; left on, Game/UI/ would appear twice. Subdirectories below it, such
    // as sub/, are kept.
    const std::string path = dir.Write("Game/UI/sheet.xml", AtlasToXml(atlas, u"Game/UI/"));
    AtlasInfo read;
    ASSERT_TRUE(LoadAtlas(Wide(path), read));
    const std::u16string base = Wide(dir.File("Game/UI/"));
    EXPECT_EQ(read.filename, base + u"sheet.lsf");
    ASSERT_EQ(read.entries.size(), 2u);
    EXPECT_EQ(read.entries[1].name, base + u"sub/b.lsf");
    EXPECT_EQ(read.entries[1].x, -1);
    EXPECT_EQ(read.entries[1].rotate, 2);
    EXPECT_EQ(read.entries[0].org_height, 40u);
}

} // namespace
} // namespace Lumra
