/*
 * Reads picture files into ARGB images and keeps a process-wide list of sprites decoded ahead of
 * use. One thread may fill the list while another takes from it, so a single mutex guards each
 * access. A picture is moved in and later moved out to its taker; what nobody takes stays until
 * the list is dropped.
 */
#include "graphics/ImageFiles.h"

#include "framework/LoadFailure.h"
#include "framework/Text.h"
#include "graphics/PngFile.h"
#include "graphics/SpriteFile.h"

#include <mutex>
#include <utility>
#include <vector>

namespace Lumra {

namespace {

struct PreloadedImages {
    std::mutex lock;
    std::vector<std::pair<std::u16string, ArgbImage>> images;
};

PreloadedImages& Preloaded()
{
    static PreloadedImages preloaded;
    return preloaded;
}

} // namespace

void PreloadImageFile(std::u16string_view path)
{
    if (!IsSpriteFile(path)) {
        return;
    }
    // The decode runs before the lock is taken, so a slow file does not hold up a thread asking
    // for another picture.
    ArgbImage image;
    {
        const cQuietLoadFailures quiet;
        if (!ReadImageFile(path, image)) {
            return;
        }
    }
    PreloadedImages& preloaded = Preloaded();
    const std::lock_guard<std::mutex> hold(preloaded.lock);
    preloaded.images.emplace_back(std::u16string(path), std::move(image));
}

bool TakePreloadedImage(std::u16string_view path, ArgbImage& image)
{
    PreloadedImages& preloaded = Preloaded();
    const std::lock_guard<std::mutex> hold(preloaded.lock);
    for (auto it = preloaded.images.begin(); it != preloaded.images.end(); ++it) {
        // Paths must match exactly; of two entries for one path the earlier is handed out first.
        if (it->first == path) {
            image = std::move(it->second);
            preloaded.images.erase(it);
            return true;
        }
    }
    return false;
}

void DropPreloadedImages()
{
    PreloadedImages& preloaded = Preloaded();
    const std::lock_guard<std::mutex> hold(preloaded.lock);
    preloaded.images.clear();
}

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
