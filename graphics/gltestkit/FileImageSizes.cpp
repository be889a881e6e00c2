/*
 * Answers size queries by reading a picture in full on the first request for its path and from a
 * map afterwards; a failed read is not stored, so it is tried again.
 */
#include "graphics/gltestkit/FileImageSizes.h"

#include "graphics/ImageFiles.h"

namespace Lumra::TestKit {

bool cFileImageSizes::GetImageSize(const std::u16string& path, int& width, int& height)
{
    auto it = m_sizes.find(path);
    if (it == m_sizes.end()) {
        ArgbImage image;
        if (!ReadImageFile(path, image)) {
            return false;
        }
        it = m_sizes.emplace(path, std::make_pair(int(image.width), int(image.height))).first;
    }
    width = it->second.first;
    height = it->second.second;
    return true;
}

} // namespace Lumra::TestKit
