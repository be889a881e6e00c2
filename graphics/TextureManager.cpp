/*
 * Keeps shared images under a 32-bit key made from their path and counts the references to each. A
 * FindCached hit takes a reference, Register starts an entry with one, and ReleaseTexture gives
 * one back by image pointer. The images themselves are not deleted here.
 */
#include "graphics/TextureManager.h"

#include "graphics/TextureImage.h"

namespace Lumra {

cTextureManager::~cTextureManager()
{
    // Textures still alive at exit keep pointers to these images; the cache
    // never frees what its sharers own.
    m_cache.clear();
}

bool cTextureManager::FindCached(std::u16string& path, cTextureImage** image, std::uint32_t* width,
                                 std::uint32_t* height)
{
    if (path.empty()) {
        return false;
    }
    // A packed sprite's path becomes its atlas image's path, found or not.
    const std::uint32_t key = GetCacheKey(path, &path);
    auto it = m_cache.find(key);
    if (it == m_cache.end()) {
        return false;
    }
    if (image != nullptr) {
        *image = it->second.image;
    }
    if (width != nullptr) {
        *width = it->second.width;
    }
    if (height != nullptr) {
        *height = it->second.height;
    }
    // A hit makes the caller one more sharer, to be matched by one ReleaseTexture; FindEntry takes
    // no reference.
    ++it->second.count;
    return true;
}

bool cTextureManager::Register(std::u16string_view path, cTextureImage* image, std::uint32_t width,
                               std::uint32_t height)
{
    if (path.empty() || width == 0 || height == 0) {
        return false;
    }
    m_cache[GetCacheKey(path)] = Entry{1, width, height, image};
    return true;
}

bool cTextureManager::ReleaseTexture(const cTextureImage* image)
{
    // Entries are keyed by path, so finding one by its image means walking the map.
    for (auto it = m_cache.begin(); it != m_cache.end(); ++it) {
        if (it->second.image != image) {
            continue;
        }
        // The test sees the count before the decrement: 2 drops to 1 and returns false, 1 erases
        // the entry.
        if (it->second.count-- == 1) {
            m_cache.erase(it);
            return true;
        }
        return false;
    }
    return false;
}

const cTextureManager::Entry* cTextureManager::FindEntry(std::uint32_t key) const
{
    auto it = m_cache.find(key);
    return it == m_cache.end() ? nullptr : &it->second;
}

} // namespace Lumra
