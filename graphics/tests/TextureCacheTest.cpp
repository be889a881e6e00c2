/*
 * Loads small images written to a temporary directory through textures made by a null renderer,
 * then looks into the shared texture manager to see how often each image is counted. Each load of
 * a path adds one to the count of its cache entry, each release takes one away, and the entry goes
 * with the last. Textures that build or change their own pixels own their image and stand outside
 * that count. Since the manager is a singleton, its state passes from test to test, so entries and
 * atlases must be gone again when a test ends.
 */
#include "framework/PathUtil.h"
#include "framework/SingleTone.h"
#include "framework/Text.h"
#include "framework/testkit/TempDir.h"
#include "graphics/ImageTexture.h"
#include "graphics/NullRenderer.h"
#include "graphics/PngFile.h"
#include "graphics/SpriteFile.h"
#include "graphics/TextureManager.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <memory>
#include <string>

namespace Lumra {
namespace {

cTextureManager& Cache()
{
    return *cSingleTone<cTextureManager>::GetInstance();
}

ArgbImage Filled(std::uint32_t width, std::uint32_t height, std::uint32_t argb)
{
    ArgbImage image;
    image.width = width;
    image.height = height;
    // Widening the width first makes the product a size_t, so it does not wrap at 32 bits where
    // size_t is wider.
    image.pixels.assign(std::size_t(width) * height, argb);
    return image;
}

class TextureCacheTest : public ::testing::Test {
protected:
    // The renderer hands back a raw base pointer, which the unique_ptr then owns. The downcast is
    // unchecked and holds only while this renderer creates cImageTexture objects.
    std::unique_ptr<cImageTexture> NewTexture()
    {
        cTexture* texture = nullptr;
        EXPECT_TRUE(m_renderer.CreateTexture(&texture));
        return std::unique_ptr<cImageTexture>(static_cast<cImageTexture*>(texture));
    }
    // Two textures of one file, each loaded from it.
    std::array<std::unique_ptr<cImageTexture>, 2> LoadedTwice(const std::u16string& path)
    {
        std::array<std::unique_ptr<cImageTexture>, 2> textures{NewTexture(), NewTexture()};
        for (const auto& texture : textures) {
            // A fatal ASSERT needs a function that returns void, so a failed load is only recorded
            // here and the test goes on with both textures.
            EXPECT_TRUE(texture->LoadFromFile(path));
        }
        return textures;
    }
    // The texture's size as "8x4"; "none" while it holds no image.
    static std::string SizeOf(cTexture& texture)
    {
        std::uint32_t width = 0;
        std::uint32_t height = 0;
        if (!texture.GetSize(&width, &height)) {
            return "none";
        }
        return std::to_string(width) + "x" + std::to_string(height);
    }
    std::u16string Sprite(const std::string& name, const ArgbImage& image)
    {
        // A name may carry a folder, as "ui/sheet.lsf" does, and that folder must exist before the
        // file can be written.
        std::filesystem::create_directories(std::filesystem::path(m_dir.File(name)).parent_path());
        EXPECT_TRUE(WriteSpriteFile(m_dir.File(name), image, SpriteDepth::Argb32, true));
        return FromUtf8(m_dir.File(name));
    }
    // Looks up by GetCacheKey and not by the plain path hash, so the path of an atlas member
    // yields the count of its atlas image. A path without an entry counts as 0.
    int Count(std::u16string_view path) const
    {
        const auto* entry = Cache().FindEntry(Cache().GetCacheKey(path));
        return entry == nullptr ? 0 : entry->count;
    }
    // Reads without the copy a texture lock makes of a shared image.
    static std::uint32_t FirstPixel(cTexture& texture)
    {
        cTextureImage* image = static_cast<cImageTexture&>(texture).GetImage();
        std::uint32_t* bits = nullptr;
        if (image == nullptr || !image->Lock(&bits, nullptr, cTextureImage::kLockRead)) {
            ADD_FAILURE() << "no image";
            return 0;
        }
        // The value is copied out before Unlock, because the pointer is meant for use only while
        // the image is locked.
        const std::uint32_t value = bits[0];
        image->Unlock();
        return value;
    }

    // Textures are locals of the test bodies, so they are destroyed before the renderer that made
    // them.
    cNullRenderer m_renderer;
    TestKit::cTempDir m_dir;
};

// Destroying a texture must release its share: the count goes from 2 to 1 while the image stays
// readable through the other texture, and the entry disappears with the second.
TEST_F(TextureCacheTest, SamePathTwiceSharesOneImageUntilTheLastRelease)
{
    const std::u16string path = Sprite("dragon.lsf", Filled(8, 4, 0xFF336699u));
    auto [first, second] = LoadedTwice(path);
    EXPECT_FALSE(first->IsOwned());
    EXPECT_EQ(first->GetImage(), second->GetImage());
    EXPECT_EQ(Count(path), 2);
    EXPECT_EQ(SizeOf(*second), "8x4");

    first.reset();
    EXPECT_EQ(Count(path), 1);
    EXPECT_EQ(FirstPixel(*second), 0xFF336699u); // still alive
    second.reset();
    EXPECT_EQ(Cache().FindEntry(HashPath(path)), nullptr);
}

TEST_F(TextureCacheTest, LastReleaseRemovesTheEntry)
{
    const std::u16string path = Sprite("egg.lsf", Filled(2, 2, 0xFF000000u));
    auto [a, b] = LoadedTwice(path);
    // Here the textures stay alive and give up their image by an explicit call, so the count must
    // follow Release itself and not just destruction.
    EXPECT_TRUE(a->Release());
    EXPECT_EQ(Count(path), 1);
    EXPECT_TRUE(b->Release());
    EXPECT_EQ(Count(path), 0);
    EXPECT_TRUE(b->Release()); // empty: nothing to do
    EXPECT_EQ(SizeOf(*b), "none");
}

// Neither button.lsf nor icon.lsf is ever written to disk, so both loads can succeed only by way
// of the atlas table. The description names its sheet by bare file name, and both files sit in the
// same ui folder.
TEST_F(TextureCacheTest, AtlasMembersShareTheAtlasImageReadOnce)
{
    ArgbImage sheet = Filled(64, 32, 0xFF0000FFu);
    sheet.At(16, 0) = 0xFFFF0000u;
    const std::u16string atlasImage = Sprite("ui/sheet.lsf", sheet);
    const std::string xml = R"(<Atlas filename="sheet.lsf" width="64" height="32">
  <Info org_filename="button.lsf" rotate="0" x="0" y="0" org_width="16" org_height="8" atlas_width="16" atlas_height="8"/>
  <Info org_filename="icon.lsf" rotate="0" x="16" y="0" org_width="8" org_height="8" atlas_width="8" atlas_height="8"/>
</Atlas>)";
    const std::u16string description = FromUtf8(m_dir.Write("ui/sheet.xml", xml));
    ASSERT_TRUE(Cache().LoadAtlases({description}));
    const std::u16string button = FromUtf8(m_dir.File("ui/button.lsf"));
    const std::u16string icon = FromUtf8(m_dir.File("ui/icon.lsf"));

    auto first = NewTexture();
    ASSERT_TRUE(first->LoadFromFile(button));
    // The atlas image is never read again: the second member comes from the cache.
    std::filesystem::remove(ToUtf8(atlasImage));
    auto second = NewTexture();
    ASSERT_TRUE(second->LoadFromFile(icon));
    EXPECT_EQ(first->GetImage(), second->GetImage());
    EXPECT_EQ(Count(atlasImage), 2);
    EXPECT_EQ(Count(button), 2); // the member's key is the atlas's

    cVector2 corners[4];
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    // The corners are fractions of the 64 x 32 sheet. The icon starts at x 16 and is 8 wide and 8
    // high, so it runs from u 16/64 = 0.25 to 24/64 = 0.375 and ends at v 8/32 = 0.25. Corner 0 is
    // the top left and corner 3 the bottom right. The returned width is the member's own 8, unlike
    // the texture's GetSize below.
    ASSERT_TRUE(Cache().GetAtlasUV(icon, corners, &width, &height));
    EXPECT_EQ(width, 8u);
    EXPECT_FLOAT_EQ(corners[0].u, 0.25f);
    EXPECT_FLOAT_EQ(corners[3].u, 0.375f);
    EXPECT_FLOAT_EQ(corners[3].v, 0.25f);
    ASSERT_TRUE(Cache().GetAtlasUV(button, corners, &width, &height));
    EXPECT_FLOAT_EQ(corners[3].u, 0.25f);
    ASSERT_TRUE(first->GetSize(&width, &height));
    EXPECT_EQ(width, 64u); // the texture is the whole sheet
    // The atlas table belongs to the singleton, so it is emptied here to keep these members from
    // being found by later tests.
    Cache().Atlases().Atlases().clear();
}

TEST_F(TextureCacheTest, LockOnASharedTextureCopiesItFirst)
{
    const std::u16string path = Sprite("shared.lsf", Filled(4, 4, 0xFF112233u));
    auto [writer, other] = LoadedTwice(path);
    void* bits = nullptr;
    std::uint32_t pitch = 0;
    // The lock is the moment of separation. Before it both textures count on one entry; after it
    // the writer has a private image and the entry's count of 1 stands for the other texture
    // alone. Without the copy, the write below would show up in both.
    ASSERT_TRUE(writer->Lock(&bits, &pitch));
    // Four pixels of four bytes each make a row of 16 bytes.
    EXPECT_EQ(pitch, 16u);
    static_cast<std::uint32_t*>(bits)[0] = 0xFFFFFFFFu;
    writer->Unlock();
    EXPECT_TRUE(writer->IsOwned());
    EXPECT_NE(writer->GetImage(), other->GetImage());
    EXPECT_EQ(FirstPixel(*other), 0xFF112233u);
    EXPECT_EQ(FirstPixel(*writer), 0xFFFFFFFFu);
    EXPECT_EQ(Count(path), 1);
}

// The last two arguments of Fill are the bytes per pixel and the number of pixels. A 2 x 1 texture
// holds two, so four are refused outright instead of being cut short, and two are accepted.
TEST_F(TextureCacheTest, FillCopiesWhatFitsAndRefusesMore)
{
    auto texture = NewTexture();
    const std::uint32_t pixels[4] = {1, 2, 3, 4};
    EXPECT_FALSE(texture->Fill(pixels, 4, 1)); // empty
    ASSERT_TRUE(texture->Create(2, 1, kTextureManaged));
    EXPECT_FALSE(texture->Fill(pixels, 4, 4)); // larger than the level
    ASSERT_TRUE(texture->Fill(pixels, 4, 2));
    // Clone returns a raw pointer that the caller must delete, hence the unique_ptr.
    std::unique_ptr<cTexture> clone(texture->Clone());
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(FirstPixel(*clone), 1u);
    EXPECT_FALSE(texture->Create(2, 2, 4)); // no such type
}

TEST_F(TextureCacheTest, TwoFilesTakeTheSecondWhereTheFirstIsTransparent)
{
    ArgbImage top = Filled(2, 1, 0xFF00FF00u);
    // The choice between the files must go by alpha alone: this pixel still has red in it, yet the
    // second file's pixel has to win. That one arrives unblended, with its own alpha of 0x80.
    top.pixels[1] = 0x00FF0000u; // colour bits but alpha 0
    const std::u16string first = Sprite("top.lsf", top);
    const std::u16string second = Sprite("bottom.lsf", Filled(2, 1, 0x80123456u));
    auto texture = NewTexture();
    ASSERT_TRUE(texture->LoadFromTwoFiles(first, second));
    EXPECT_TRUE(texture->IsOwned());
    EXPECT_EQ(Count(first), 0); // not cached
    void* bits = nullptr;
    ASSERT_TRUE(texture->Lock(&bits, nullptr));
    EXPECT_EQ(static_cast<std::uint32_t*>(bits)[0], 0xFF00FF00u);
    EXPECT_EQ(static_cast<std::uint32_t*>(bits)[1], 0x80123456u);
    texture->Unlock();

    const std::u16string tall = Sprite("tall.lsf", Filled(64, 64, 0xFF000000u));
    const std::u16string wide = Sprite("wide.lsf", Filled(64, 32, 0xFF000000u));
    // The widths agree at 64 but the heights are 64 and 32, so one matching side is not enough.
    EXPECT_FALSE(texture->LoadFromTwoFiles(tall, wide));
    const std::u16string png = FromUtf8(m_dir.File("plain.png"));
    // The PNG has the same 64 x 64 size as the tall sprite, so the refusal can only come from the
    // file type.
    ASSERT_TRUE(WritePngFile(ToUtf8(png), Filled(64, 64, 0xFF000000u)));
    EXPECT_FALSE(texture->LoadFromTwoFiles(tall, png)); // both must be sprite files
}

TEST_F(TextureCacheTest, PngFilesLoadThroughTheSameCache)
{
    const std::u16string png = FromUtf8(m_dir.File("photo.png"));
    ASSERT_TRUE(WritePngFile(ToUtf8(png), Filled(3, 5, 0xFF445566u)));
    auto texture = NewTexture();
    ASSERT_TRUE(texture->LoadFromFile(png));
    EXPECT_EQ(Count(png), 1);
    EXPECT_EQ(FirstPixel(*texture), 0xFF445566u);
}

TEST_F(TextureCacheTest, FailedLoadLeavesTheTextureEmpty)
{
    auto texture = NewTexture();
    // The texture gets an image first, so that the failing loads have something to drop; the size
    // check below shows that the old image does not survive them.
    ASSERT_TRUE(texture->Create(4, 4, kTextureManaged));
    EXPECT_FALSE(texture->LoadFromFile(FromUtf8(m_dir.File("missing.lsf"))));
    // This file exists but holds 100 bytes that are no sprite, a different failure from the
    // missing file above.
    std::string damaged(100, 'x');
    EXPECT_FALSE(texture->LoadFromFile(FromUtf8(m_dir.Write("damaged.lsf", damaged))));
    EXPECT_EQ(SizeOf(*texture), "none");
    EXPECT_FALSE(texture->LoadFromFile(u""));
}

TEST_F(TextureCacheTest, SavedPngReadsBackEqual)
{
    auto texture = NewTexture();
    ASSERT_TRUE(texture->Create(3, 2, kTextureManaged));
    // Full, partial and zero alpha are mixed so that the exact comparison would reveal a changed
    // alpha or colours multiplied by it: 0x80FF0000 would then come back with a red of about 0x80.
    const std::uint32_t pixels[6] = {0xFF000000u, 0x80FF0000u, 0xFF00FF00u, 0x400000FFu, 0xFFFFFFFFu, 0x00000000u};
    ASSERT_TRUE(texture->Fill(pixels, 4, 6));
    const std::string path = m_dir.File("saved.png");
    ASSERT_TRUE(texture->SaveToFile(FromUtf8(path)));
    ArgbImage back;
    ASSERT_TRUE(ReadPngFile(path, back));
    EXPECT_EQ(back.width, 3u);
    EXPECT_EQ(back.height, 2u);
    EXPECT_EQ(back.pixels, std::vector<std::uint32_t>(pixels, pixels + 6));
    EXPECT_FALSE(texture->SaveToFile(u""));
}

// Drives the manager directly, with no file behind the path. Register starts an entry at 1 and
// FindCached adds a user, making 2. Registering the path again swaps the image and starts over at
// 1, so a single release removes the entry. The images live on this test's stack, so no entry may
// point to them once it ends.
TEST(TextureCacheRegisterTest, RegisterReplacesAndResetsTheCount)
{
    cMemoryTextureImage first(4, 4);
    cMemoryTextureImage second(8, 8);
    const std::u16string path = u"cache_test/replace.png";
    EXPECT_FALSE(Cache().Register(u"", &first, 4, 4));
    EXPECT_FALSE(Cache().Register(path, &first, 0, 4));
    ASSERT_TRUE(Cache().Register(path, &first, 4, 4));
    std::u16string lookup = path;
    cTextureImage* found = nullptr;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    ASSERT_TRUE(Cache().FindCached(lookup, &found, &width, &height));
    EXPECT_EQ(found, &first);
    EXPECT_EQ(Cache().FindEntry(HashPath(path))->count, 2);
    ASSERT_TRUE(Cache().Register(path, &second, 8, 8));
    const auto* entry = Cache().FindEntry(HashPath(path));
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->count, 1);
    EXPECT_EQ(entry->image, &second);
    EXPECT_TRUE(Cache().ReleaseTexture(&second));
    EXPECT_EQ(Cache().FindEntry(HashPath(path)), nullptr);
    // The replaced image no longer belongs to an entry, so there is nothing to release and the
    // call reports false.
    EXPECT_FALSE(Cache().ReleaseTexture(&first));
    std::u16string empty;
    EXPECT_FALSE(Cache().FindCached(empty, &found, &width, &height));
}

} // namespace
} // namespace Lumra
