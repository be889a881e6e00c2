#pragma once

#include "graphics/Matrix4.h"
#include "graphics/SkelBone.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Lumra {

class cRenderer;
class cTexture;
class cVertexBuffer;
class cIndexBuffer;

// Draws posed puppets through the renderer: each part's frame with its image
// file as the texture, each bone text with its coverage turned into a texture
// of the text's colour. Quads are placed by their item's world matrix, then
// by the caller's placement, in a centred, y-up space of viewport pixels.
class cPuppetDrawer {
public:
    explicit cPuppetDrawer(cRenderer* renderer);
    ~cPuppetDrawer();
    cPuppetDrawer(const cPuppetDrawer&) = delete;
    cPuppetDrawer& operator=(const cPuppetDrawer&) = delete;

    // Draws the quads in order; the renderer's state is put back afterwards.
    // A quad whose image does not load is left out; false when the renderer
    // refuses a buffer or texture.
    bool Draw(const std::vector<PuppetQuad>& quads, const cMatrix4& placement = cMatrix4());
    // Drops every texture made so far (images are read again on next use).
    void Clear();

    // The texture of a text quad as last drawn; null before its first draw.
    cTexture* FindTextTexture(const cFont* font) const;
    // Image files loaded as textures so far.
    std::size_t ImageTextureCount() const;

private:
    struct ImageTexture {
        std::unique_ptr<cTexture> texture;
        // A sprite packed into an atlas shows only its own rectangle.
        bool packed = false;
        float left = 0, top = 0, right = 1, bottom = 1;
    };
    struct TextTexture {
        std::unique_ptr<cTexture> texture;
        std::uint32_t revision = 0;
        std::vector<std::uint32_t> pixels;
    };

    bool MakeQuadBuffers();
    const ImageTexture* ImageFor(const std::u16string& path);
    cTexture* TextTextureFor(const PuppetQuad& quad);
    bool DrawQuad(const PuppetQuad& quad, cTexture* texture, const ImageTexture* image, const cMatrix4& placement);
    // Tells a watching test where a text quad landed.
    void WatchText(const PuppetQuad& quad, const cMatrix4& world);
    // Moves an upright, unscaled text's placement onto whole pixels.
    void SnapText(const PuppetQuad& quad, cMatrix4& world) const;

    cRenderer* m_renderer;
    cVertexBuffer* m_vertices = nullptr;
    cIndexBuffer* m_indices = nullptr;
    // Null for an image that did not load: it is not tried every frame.
    std::map<std::u16string, ImageTexture> m_images;
    std::map<const cFont*, TextTexture> m_texts;
};

// The coverage of a bone text as ARGB pixels: the effect colour under the
// text first (1 an outline `rim` pixels around it, 2 a shadow one pixel down
// and right), then the text colour, alpha from coverage x the colour's alpha.
void ComposeBoneText(const std::uint8_t* coverage, std::int32_t width, std::int32_t height, std::uint32_t colour,
                     int effect, std::uint32_t effectColour, std::vector<std::uint32_t>& out, std::int32_t rim = 1);

// The outline's width for a text of `fontSize` pixels: two pixels, a ground
// of its own that a quip or a battle line reads on over any field, and one
// that still shows whole once a large text (a battle's pop) is stretched.
std::int32_t BoneTextRim(std::int32_t fontSize);

} // namespace Lumra
