#include "graphics/ImageFiles.h"

#include "framework/Text.h"
#include "graphics/PngFile.h"
#include "graphics/SpriteFile.h"

namespace Lumra {

bool ReadImageFile(std::u16string_view path, ArgbImage& image)
{
    if (IsSpriteFile(path)) {
        SpriteImage sprite;
        if (!ReadSpriteFile(path, &sprite)) {
            return false;
        }
        image = sprite.TakeImage();
        return true;
    }
    return ReadPngFile(ToUtf8(path), image);
}

} // namespace Lumra
