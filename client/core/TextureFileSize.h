#pragma once

// The size of a picture file as the renderer loads it, for the image sources
// of the puppets the screens build.

#include "graphics/Renderer.h"
#include "graphics/Texture.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Lumra {

// False when the renderer cannot make a texture or the file does not load.
inline bool TextureFileSize(cRenderer* renderer, const std::u16string& path, int& width, int& height)
{
    cTexture* raw = nullptr;
    if (renderer == nullptr || !renderer->CreateTexture(&raw) || raw == nullptr) {
        return false;
    }
    std::unique_ptr<cTexture> texture(raw);
    std::uint32_t w = 0, h = 0;
    if (!texture->LoadFromFile(path) || !texture->GetSize(&w, &h)) {
        return false;
    }
    width = int(w);
    height = int(h);
    return true;
}

} // namespace Lumra
