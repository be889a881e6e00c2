#pragma once

#include "framework/Root.h"

#include <cstdint>
#include <memory>

namespace Lumra {

// One image on the device (or in memory): level 0 of a texture, 32-bit ARGB.
// The texture cache shares these between textures.
class cTextureImage : public cRoot {
public:
    enum eLock : int { kLockRead, kLockWrite, kLockReadWrite };

    cTextureImage(std::uint32_t width, std::uint32_t height) : m_width(width), m_height(height) {}
    std::uint32_t Width() const { return m_width; }
    std::uint32_t Height() const { return m_height; }

    // Rows of width values, row 0 on top; pitch in bytes.
    virtual bool Lock(std::uint32_t** bits, std::uint32_t* pitch, eLock mode) = 0;
    virtual bool Unlock() = 0;
    // Every pixel at once from rows of width values, row 0 on top. Images
    // that keep their pixels elsewhere (GL) take them without a staging copy.
    virtual bool Write(const std::uint32_t* pixels);

protected:
    std::uint32_t m_width;
    std::uint32_t m_height;
};

// An image kept in memory: the null renderer's textures and staging copies.
class cMemoryTextureImage : public cTextureImage {
public:
    cMemoryTextureImage(std::uint32_t width, std::uint32_t height)
        : cTextureImage(width, height), m_pixels(new std::uint32_t[std::size_t(width) * height]())
    {
    }
    bool Lock(std::uint32_t** bits, std::uint32_t* pitch, eLock) override
    {
        *bits = m_pixels.get();
        if (pitch != nullptr) {
            *pitch = m_width * 4;
        }
        return true;
    }
    bool Unlock() override { return true; }

private:
    // Zeroed in one memset: a fill loop over every pixel of every picture a
    // test loads costs a sanitised, unoptimised build dearly.
    std::unique_ptr<std::uint32_t[]> m_pixels;
};

} // namespace Lumra
