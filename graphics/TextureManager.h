#pragma once

#include "framework/Root.h"
#include "graphics/Atlas.h"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace Lumra {

class cTextureImage;

// The texture cache: one shared image per image file, with its size and a
// reference count. Atlas members resolve to their atlas's key, so they all
// share the atlas image.
class cTextureManager : public cRoot {
public:
    struct Entry {
        int count = 0;
        std::uint32_t width = 0;
        std::uint32_t height = 0;
        cTextureImage* image = nullptr;
    };

    ~cTextureManager() override;

    // path may be rewritten to the atlas image path of a packed sprite.
    bool FindCached(std::u16string& path, cTextureImage** image, std::uint32_t* width, std::uint32_t* height);
    // Replaces any entry under the key, count 1.
    bool Register(std::u16string_view path, cTextureImage* image, std::uint32_t width, std::uint32_t height);
    // True when this was the last reference: the entry is gone and the caller
    // deletes the image.
    bool ReleaseTexture(const cTextureImage* image);

    // The cache key of a path (an atlas member gets its atlas's key and, when
    // atlasPath is given, the atlas image path).
    std::uint32_t GetCacheKey(std::u16string_view path, std::u16string* atlasPath = nullptr) const
    {
        return m_atlases.GetCacheKey(path.data(), path.size(), atlasPath);
    }
    bool LoadAtlases(const std::vector<std::u16string>& paths) { return m_atlases.LoadAtlases(paths); }
    bool GetAtlasUV(std::u16string_view path, cVector2 (&corners)[4], std::uint32_t* width, std::uint32_t* height) const
    {
        return m_atlases.GetAtlasUV(path, corners, width, height);
    }
    cAtlasTable& Atlases() { return m_atlases; }

    const Entry* FindEntry(std::uint32_t key) const;
    std::size_t CachedCount() const { return m_cache.size(); }

private:
    std::map<std::uint32_t, Entry> m_cache;
    cAtlasTable m_atlases;
};

} // namespace Lumra
