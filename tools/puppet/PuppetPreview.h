#pragma once

// Looking at puppets without a GPU: sprite files as the image source, and a
// small software rasteriser that draws a posed puppet's quads into a picture.

#include "graphics/Image.h"
#include "graphics/SkelBone.h"

#include <map>
#include <string>
#include <vector>

namespace Lumra {

// Loads each sprite file once; an image that does not read is refused.
class cSpriteFileImages final : public cImageSource {
public:
    bool GetImageSize(const std::u16string& path, int& width, int& height) override;
    const ArgbImage* Find(const std::u16string& path) const;
    // Every path asked for, loaded or not.
    const std::vector<std::u16string>& Requested() const { return m_requested; }

private:
    std::map<std::u16string, ArgbImage> m_images;
    std::vector<std::u16string> m_requested;
};

// Draws the quads in order over the canvas, with the puppet's origin (its
// ground point) at (originX, originY) of the canvas; y of the puppet grows
// upward. Nearest texel, colour multiplied, alpha blended.
void RasterisePuppet(const std::vector<PuppetQuad>& quads, const cSpriteFileImages& images, ArgbImage& canvas,
                     float originX, float originY);

} // namespace Lumra
