#pragma once

#include "graphics/Image.h"

#include <string_view>

namespace Lumra {

// An image file as textures load it: a sprite file by its extension, PNG
// otherwise.
bool ReadImageFile(std::u16string_view path, ArgbImage& image);

// Decodes a sprite file now, on the caller's thread (a worker while the
// window is made), and keeps it for the next texture load of that path, which
// then reads nothing. Quiet: a file that does not decode is left to that load,
// which reads and reports it as ever. Other pictures are read where used.
void PreloadImageFile(std::u16string_view path);
// The preloaded picture of that path, handed over once; false when there is none.
bool TakePreloadedImage(std::u16string_view path, ArgbImage& image);
// Forgets preloaded pictures nothing took.
void DropPreloadedImages();

} // namespace Lumra
