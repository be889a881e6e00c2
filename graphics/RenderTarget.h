#pragma once

#include "framework/Root.h"

#include <cstdint>

namespace Lumra {

class cTexture;

// A colour surface (with an optional depth surface) that drawing can go to.
// Row 0 is the top row in every target, as the game's code expects.
class cRenderTarget : public cRoot {
public:
    // Directs drawing here and makes this the renderer's current target.
    virtual bool Bind() = 0;
    virtual bool Release() = 0;
    virtual bool GetSize(std::uint32_t* width, std::uint32_t* height) = 0;
    // Copies the rectangle (cut at both edges) into the texture's same
    // coordinates, alpha set to 255.
    virtual bool CopyToTexture(cTexture* texture, int x, int y, std::uint32_t width, std::uint32_t height) = 0;
};

} // namespace Lumra
