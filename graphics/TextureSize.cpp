/*
 * Finds an image file's pixel size by loading it into a temporary texture and asking that for its
 * dimensions.
 */
#include "graphics/TextureSize.h"

#include "graphics/Renderer.h"
#include "graphics/Texture.h"

#include <cstdint>
#include <memory>

namespace Lumra {

bool TextureImageSize(cRenderer* renderer, const std::u16string& path, int& width, int& height)
{
    cTexture* texture = nullptr;
    if (renderer == nullptr || !renderer->CreateTexture(&texture) || texture == nullptr) {
        return false;
    }
    std::unique_ptr<cTexture> owned(texture);
    // Read into locals first, so width and height keep the caller's values on failure.
    std::uint32_t w = 0, h = 0;
    if (!texture->LoadFromFile(path) || !texture->GetSize(&w, &h)) {
        return false;
    }
    width = int(w);
    height = int(h);
    return true;
}

} // namespace Lumra
