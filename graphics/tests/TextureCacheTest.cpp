#include "framework/PathUtil.h"
#include "framework/SingleTone.h"
#include "graphics/ImageTexture.h"
#include "graphics/NullRenderer.h"
#include "graphics/TextureManager.h"

#include <gtest/gtest.h>

#include <memory>

namespace Lumra {
namespace {

cTextureManager& Cache()
{
    return *cSingleTone<cTextureManager>::GetInstance();
}

TEST(TextureCacheTest, RegisterReplacesAndResetsTheCount)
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
    EXPECT_EQ(Cache().FindEntry(HashPath(path))->count, 2);
    ASSERT_TRUE(Cache().Register(path, &second, 8, 8));
    const auto* entry = Cache().FindEntry(HashPath(path));
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->count, 1);
    EXPECT_EQ(entry->image, &second);
    EXPECT_TRUE(Cache().ReleaseTexture(&second));
    EXPECT_EQ(Cache().FindEntry(HashPath(path)), nullptr);
    EXPECT_FALSE(Cache().ReleaseTexture(&first));
    std::u16string empty;
    EXPECT_FALSE(Cache().FindCached(empty, &found, &width, &height));
}

} // namespace
} // namespace Lumra
