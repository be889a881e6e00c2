#pragma once

#include "graphics/Image.h"

#include <string_view>

namespace Lumra {

// An image file as textures load it: a sprite file by its extension, PNG
// otherwise.
bool ReadImageFile(std::u16string_view path, ArgbImage& image);

} // namespace Lumra
