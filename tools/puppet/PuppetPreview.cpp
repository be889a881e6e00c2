/*
 * Loads sprite images on request and draws textured quads into a picture in memory. GetImageSize
 * fills the image cache and Find just looks things up in it, so an image has to be requested
 * before RasterisePuppet can draw it. The rasteriser walks the canvas pixels around each quad,
 * maps each one back to a texel and passes it to Blend.
 */
#include "tools/puppet/PuppetPreview.h"

#include "graphics/SpriteFile.h"

#include <algorithm>
#include <cmath>

namespace Lumra {
namespace {

std::uint32_t Channel(std::uint32_t colour, int shift)
{
    return (colour >> shift) & 0xFF;
}

// Tints the source, then lays it over the target with truncating integer arithmetic. With alpha
// 128, a channel of 255 over 0 gives 128. An opaque target stays opaque: 128 + 255 * 127 / 255 =
// 255.
void Blend(std::uint32_t& target, std::uint32_t source, std::uint32_t tint)
{
    const std::uint32_t a = Channel(source, 24) * Channel(tint, 24) / 255;
    if (a == 0) {
        return;
    }
    std::uint32_t out = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        const std::uint32_t s = Channel(source, shift) * Channel(tint, shift) / 255;
        const std::uint32_t d = Channel(target, shift);
        out |= ((s * a + d * (255 - a)) / 255) << shift;
    }
    const std::uint32_t da = Channel(target, 24);
    out |= (a + da * (255 - a) / 255) << 24;
    target = out;
}

} // namespace

// Failed reads are not cached, so a later request tries the file again. Width and height are left
// alone on failure.
bool cSpriteFileImages::GetImageSize(const std::u16string& path, int& width, int& height)
{
    m_requested.push_back(path);
    auto it = m_images.find(path);
    if (it == m_images.end()) {
        SpriteImage sprite;
        if (!ReadSpriteFile(std::u16string_view(path), &sprite)) {
            return false;
        }
        it = m_images.emplace(path, sprite.TakeImage()).first;
    }
    width = static_cast<int>(it->second.width);
    height = static_cast<int>(it->second.height);
    return true;
}

// The pointer refers to an element of the map and stays valid while further images are added.
const ArgbImage* cSpriteFileImages::Find(const std::u16string& path) const
{
    const auto it = m_images.find(path);
    return it == m_images.end() ? nullptr : &it->second;
}

void RasterisePuppet(const std::vector<PuppetQuad>& quads, const cSpriteFileImages& images, ArgbImage& canvas,
                     float originX, float originY)
{
    for (const PuppetQuad& quad : quads) {
        const ArgbImage* image = images.Find(quad.image);
        if (!image || image->width == 0 || image->height == 0) {
            continue;
        }
        const cMatrix4& w = quad.world;
        const float a = w.m[0][0], b = w.m[0][1], c = w.m[1][0], d = w.m[1][1];
        const float det = a * d - b * c;
        // A quad flattened to a line, such as one scaled by 0 on one axis, can't be inverted
        // below.
        if (std::fabs(det) < 1e-8f) {
            continue;
        }
        // Canvas bounds of the transformed corners.
        float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
        for (const BoxVertex& v : quad.corners) {
            const float X = originX + v.x * a + v.y * c + w.m[3][0];
            const float Y = originY - (v.x * b + v.y * d + w.m[3][1]);
            minX = std::min(minX, X);
            maxX = std::max(maxX, X);
            minY = std::min(minY, Y);
            maxY = std::max(maxY, Y);
        }
        // The ranges are half open and clipped to the canvas: bounds 3.2 to 7.5 give pixels 3 to
        // 7.
        const int x0 = std::max(0, static_cast<int>(std::floor(minX)));
        const int y0 = std::max(0, static_cast<int>(std::floor(minY)));
        const int x1 = std::min(static_cast<int>(canvas.width), static_cast<int>(std::ceil(maxX)));
        const int y1 = std::min(static_cast<int>(canvas.height), static_cast<int>(std::ceil(maxY)));
        // The untransformed corners give the texture frame: corner 0 the left and top, corner 1
        // the right, corner 2 the bottom.
        const float left = quad.corners[0].x;
        const float top = quad.corners[0].y;
        const float width = quad.corners[1].x - left;
        const float height = top - quad.corners[2].y;
        for (int py = y0; py < y1; ++py) {
            for (int px = x0; px < x1; ++px) {
                // Samples at the pixel centre. With origin 100 and offset 10, pixel 110 gives
                // 110.5 - 100 - 10 = 0.5.
                const float X = px + 0.5f - originX - w.m[3][0];
                const float Y = originY - (py + 0.5f) - w.m[3][1];
                // [x y] x [[a b] [c d]] = [X Y]
                const float x = (X * d - Y * c) / det;
                const float y = (Y * a - X * b) / det;
                const float u = (x - left) / width;
                const float v = (top - y) / height;
                if (u < 0 || u >= 1 || v < 0 || v >= 1) {
                    continue;
                }
                // Float rounding can lift u * width to the full width even though u is below 1, so
                // the index is capped.
                const auto tx = std::min(image->width - 1, static_cast<std::uint32_t>(u * image->width));
                const auto ty = std::min(image->height - 1, static_cast<std::uint32_t>(v * image->height));
                Blend(canvas.At(static_cast<std::uint32_t>(px), static_cast<std::uint32_t>(py)), image->At(tx, ty),
                      quad.colour);
            }
        }
    }
}

} // namespace Lumra
