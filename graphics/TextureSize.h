#pragma once

#include <string>

namespace Lumra {

class cRenderer;

// The size of the image file at path, read through a texture of the
// renderer that is freed again. False without renderer or image.
bool TextureImageSize(cRenderer* renderer, const std::u16string& path, int& width, int& height);

} // namespace Lumra
