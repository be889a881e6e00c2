#pragma once

#include "framework/Root.h"

#include <cstdint>
#include <string_view>

namespace Lumra {

class cRenderTarget;

// Texture types of Create.
enum eTextureType : int {
    kTextureManaged = 0,
    kTextureRenderTarget = 1,     // in the format of the current target
    kTextureRenderTargetArgb = 2, // 32-bit ARGB
    kTextureSystemMemory = 3,
};

// A texture of the renderer: owns its image, or shares the one the texture
// cache holds for an image file. Pixels are 32-bit 0xAARRGGBB, row 0 on top.
class cTexture : public cRoot {
public:
    virtual bool Create(std::uint32_t width, std::uint32_t height, int type) = 0;
    // Copies size x count bytes to the start of level 0 (copying a shared
    // image first).
    virtual bool Fill(const void* data, std::uint32_t size, std::uint32_t count) = 0;
    virtual bool MakeUnique() = 0;
    virtual bool CreateRenderTarget(cRenderTarget** out) = 0;
    // Pixels of the first image where their alpha is not 0, else the second's.
    virtual bool LoadFromTwoFiles(std::u16string_view path1, std::u16string_view path2) = 0;
    virtual bool LoadFromFile(std::u16string_view path) = 0;
    virtual bool Bind() = 0;
    virtual bool Unbind() = 0;
    virtual bool Release() = 0;
    // Level 0 for writing; pitch in bytes per row.
    virtual bool Lock(void** bits, std::uint32_t* pitch) = 0;
    virtual bool Unlock() = 0;
    virtual bool SetStage(std::uint32_t stage) = 0;
    virtual std::uint32_t GetStage() = 0;
    virtual bool GetSize(std::uint32_t* width, std::uint32_t* height) = 0;
    // A new owned copy; null when this one is empty.
    virtual cTexture* Clone() = 0;
    // Copies the current render target into level 0; the rectangle is ignored.
    virtual bool CopyFromRenderTarget(int x, int y, int width, int height) = 0;
    virtual bool SaveToFile(std::u16string_view path) = 0;
};

} // namespace Lumra
