/*
 * Draws a puppet as a list of textured quads, one draw call each, through a single small vertex
 * buffer rewritten every time. Draw saves the renderer's state, sets up a pixel-sized camera,
 * finds a texture for each quad and puts the state back. Pictures are loaded by path and texts are
 * composed from a font's coverage; both are cached until Clear. Texts are also moved onto whole
 * pixels, and a watcher, if there is one, is told where they landed.
 */
#include "graphics/PuppetDraw.h"

#include "graphics/DrawWatcher.h"
#include "graphics/Font.h"
#include "graphics/Renderer.h"
#include "graphics/SkelAnimSkin.h"
#include "framework/SingleTone.h"
#include "graphics/Texture.h"
#include "graphics/TextureManager.h"
#include "graphics/Vector3.h"
#include "graphics/VertexBuffer.h"

#include <cstdlib>

#include <algorithm>
#include <cmath>

namespace Lumra {
namespace {

// The same layout the UI boxes draw with: position, ARGB, one texture set.
struct PuppetVertex {
    float x, y, z;
    std::uint32_t colour;
    float u, v;
};
// The buffer is created and filled with this size as its stride, so padding would break the
// format: 12 bytes of position, 4 of colour and 8 of texture coordinates.
static_assert(sizeof(PuppetVertex) == 24);
constexpr std::uint32_t kPuppetVertexFormat = kFvfXyz | kFvfDiffuse | kFvfTex1;
// Corners come top-left, top-right, bottom-left, bottom-right.
constexpr std::uint16_t kQuadIndices[6] = {0, 1, 2, 2, 1, 3};
// Texture stage 0's alpha operation: the texture's alpha alone (the
// renderer's default), or times the vertex colour's.
constexpr std::uint32_t kStageAlphaOp = 4;
constexpr std::uint32_t kOpTexture = 2;
constexpr std::uint32_t kOpModulate = 4;

// Lays a colour over a pixel whose channels are not multiplied by alpha, so the sum is divided by
// the resulting alpha. White at alpha 128 over 0xFF000000 gives alpha 128 + 127 = 255 and channels
// 255 * 128 / 255 = 128, hence 0xFF808080.
std::uint32_t Over(std::uint32_t under, std::uint32_t rgb, std::uint32_t alpha)
{
    if (alpha == 0) {
        return under;
    }
    const std::uint32_t underAlpha = under >> 24;
    const std::uint32_t outAlpha = alpha + underAlpha * (255 - alpha) / 255;
    if (outAlpha == 0) {
        return 0;
    }
    std::uint32_t out = outAlpha << 24;
    for (int shift = 0; shift <= 16; shift += 8) {
        const std::uint32_t top = (rgb >> shift) & 0xFFu;
        const std::uint32_t bottom = (under >> shift) & 0xFFu;
        const std::uint32_t channel = (top * alpha + bottom * underAlpha * (255 - alpha) / 255) / outAlpha;
        // outAlpha is rounded down, so a quotient can pass 255 and would spill into the next
        // channel. With both channels 255 and both alphas 1, outAlpha is 1 and the quotient 509.
        out |= std::min<std::uint32_t>(channel, 255u) << shift;
    }
    return out;
}

// Renderer state that Draw reads before its changes and writes back after the last quad.
struct SavedState {
    int cull = 0;
    int blendPreset = 0;
    cMatrix4 world, view, projection;
    bool depthTest = false, depthWrite = false;
};

} // namespace

// The rim is the same for every font size.
std::int32_t BoneTextRim(std::int32_t)
{
    return 2;
}

void ComposeBoneText(const std::uint8_t* coverage, std::int32_t width, std::int32_t height, std::uint32_t colour,
                     int effect, std::uint32_t effectColour, std::vector<std::uint32_t>& out, std::int32_t rim)
{
    // A negative side counts as 0; cast directly, it would become a huge size.
    const std::size_t count = std::size_t(std::max(width, 0)) * std::size_t(std::max(height, 0));
    // Done before the coverage test, so without coverage the result is still a transparent picture
    // of the full size.
    out.assign(count, 0u);
    if (coverage == nullptr || count == 0) {
        return;
    }
    const auto at = [&](std::int32_t x, std::int32_t y) -> std::uint32_t {
        // Outside the text reads as no coverage, so the effects below can look past the edges.
        return x < 0 || y < 0 || x >= width || y >= height ? 0u : coverage[std::size_t(y) * width + x];
    };
    // Coverage times the colour's alpha, rounded to the nearest: 128 and 128 give (16384 + 127) /
    // 255 = 64.
    const auto scaled = [](std::uint32_t k, std::uint32_t argb) { return (k * (argb >> 24) + 127) / 255; };
    for (std::int32_t y = 0; y < height; ++y) {
        for (std::int32_t x = 0; x < width; ++x) {
            std::uint32_t pixel = 0;
            std::uint32_t under = 0;
            if (effect == 1) {
                // The pixels within `rim` steps, the text's own aside.
                for (std::int32_t dy = -rim; dy <= rim; ++dy) {
                    // Steps across and down add up, so the neighbourhood is a diamond: with rim 2
                    // the reach is 2, 1 and 0 for dy of 0, 1 and 2 either way, 12 neighbours in
                    // all.
                    const std::int32_t reach = rim - std::abs(dy);
                    for (std::int32_t dx = -reach; dx <= reach; ++dx) {
                        if (dx != 0 || dy != 0) {
                            // The strongest neighbour counts, not the sum, so crowded strokes do
                            // not darken the rim.
                            under = std::max(under, at(x + dx, y + dy));
                        }
                    }
                }
            } else if (effect == 2) {
                // Looking up and left puts the shadow one pixel down and right of the text.
                under = at(x - 1, y - 1);
            }
            // The effect goes down first so that the text covers it. Without an effect the
            // coverage is 0 and Over returns the pixel unchanged.
            pixel = Over(pixel, effectColour & 0x00FFFFFFu, scaled(under, effectColour));
            pixel = Over(pixel, colour & 0x00FFFFFFu, scaled(at(x, y), colour));
            out[std::size_t(y) * width + x] = pixel;
        }
    }
}

cPuppetDrawer::cPuppetDrawer(cRenderer* renderer) : m_renderer(renderer) {}

cPuppetDrawer::~cPuppetDrawer()
{
    Clear();
    // The renderer must still exist here, since memory buffers use it in their destructor. Buffers
    // that were never made are null, which delete accepts.
    delete m_vertices;
    delete m_indices;
}

void cPuppetDrawer::Clear()
{
    // This also forgets pictures that failed to load, so the next draw tries their files again.
    m_images.clear();
    m_texts.clear();
}

// The cache keeps ownership; the pointer goes stale at Clear or when the text's texture is made
// anew.
cTexture* cPuppetDrawer::FindTextTexture(const cFont* font) const
{
    const auto it = m_texts.find(font);
    return it == m_texts.end() ? nullptr : it->second.texture.get();
}

std::size_t cPuppetDrawer::ImageTextureCount() const
{
    // Failed loads stay in the map without a texture, so the map's size would count too many.
    return std::size_t(std::count_if(m_images.begin(), m_images.end(),
                                     [](const auto& entry) { return entry.second.texture != nullptr; }));
}

bool cPuppetDrawer::MakeQuadBuffers()
{
    if (m_vertices != nullptr && m_indices != nullptr) {
        return true;
    }
    // Rewritten for every quad: memory the renderer streams from.
    if (m_vertices == nullptr &&
        (!m_renderer->CreateVertexBuffer(&m_vertices, sizeof(PuppetVertex), 4, kPuppetVertexFormat, kBufferSystem) ||
         m_vertices == nullptr)) {
        // Null makes the next call try again.
        m_vertices = nullptr;
        return false;
    }
    if (!m_renderer->CreateIndexBuffer(&m_indices, 2, 6, kIndex16, kBufferSystem) || m_indices == nullptr ||
        !m_indices->Fill(kQuadIndices, 2, 6)) {
        // Drops an index buffer that could not be filled. The vertex buffer is kept, and the next
        // call goes on from there.
        delete m_indices;
        m_indices = nullptr;
        return false;
    }
    return true;
}

const cPuppetDrawer::ImageTexture* cPuppetDrawer::ImageFor(const std::u16string& path)
{
    const auto found = m_images.find(path);
    if (found != m_images.end()) {
        return found->second.texture ? &found->second : nullptr;
    }
    // The entry is made before loading, so a failure is remembered and a missing file is not
    // opened again for every frame.
    ImageTexture& entry = m_images[path];
    cTexture* raw = nullptr;
    if (!m_renderer->CreateTexture(&raw) || raw == nullptr) {
        return nullptr;
    }
    entry.texture.reset(raw);
    if (!entry.texture->LoadFromFile(path)) {
        entry.texture.reset();
        return nullptr;
    }
    cVector2 corners[4];
    // A picture packed into an atlas covers only part of its texture; opposite corners 0 and 3
    // give that rectangle.
    if (cSingleTone<cTextureManager>::GetInstance()->GetAtlasUV(path, corners, nullptr, nullptr)) {
        entry.packed = true;
        entry.left = corners[0].u;
        entry.top = corners[0].v;
        entry.right = corners[3].u;
        entry.bottom = corners[3].v;
    }
    return &entry;
}

cTexture* cPuppetDrawer::TextTextureFor(const PuppetQuad& quad)
{
    if (quad.text == nullptr || quad.textWidth <= 0 || quad.textHeight <= 0) {
        return nullptr;
    }
    TextTexture& entry = m_texts[quad.text];
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    // A texture of the right size can be refilled; another size needs a new one.
    const bool sized = entry.texture && entry.texture->GetSize(&width, &height) &&
                       width == std::uint32_t(quad.textWidth) && height == std::uint32_t(quad.textHeight);
    // Size and revision are all that is compared, so a new colour or effect shows only once
    // textRevision changes too.
    if (sized && entry.revision == quad.textRevision) {
        return entry.texture.get();
    }
    if (!sized) {
        cTexture* raw = nullptr;
        // The old texture goes before the new one is made, and a failure leaves none, so the next
        // draw tries again.
        entry.texture.reset();
        if (!m_renderer->CreateTexture(&raw) || raw == nullptr) {
            return nullptr;
        }
        entry.texture.reset(raw);
        if (!entry.texture->Create(std::uint32_t(quad.textWidth), std::uint32_t(quad.textHeight), kTextureManaged)) {
            entry.texture.reset();
            return nullptr;
        }
    }
    ComposeBoneText(quad.text->GetBuffer(), quad.textWidth, quad.textHeight, quad.colour, quad.textEffect,
                    quad.textEffectColour, entry.pixels, BoneTextRim(quad.text->GetFontSize()));
    if (!entry.texture->Fill(entry.pixels.data(), 4, std::uint32_t(entry.pixels.size()))) {
        // Without a texture the size test fails next time, so half-filled pixels are never taken
        // for finished ones.
        entry.texture.reset();
        return nullptr;
    }
    entry.revision = quad.textRevision;
    return entry.texture.get();
}

bool cPuppetDrawer::DrawQuad(const PuppetQuad& quad, cTexture* texture, const ImageTexture* image,
                             const cMatrix4& placement)
{
    PuppetVertex vertices[4];
    // A text's pixels carry its colour already; its part's alpha fades it.
    const std::uint32_t colour = quad.text != nullptr ? quad.textTint : quad.colour;
    for (int i = 0; i < 4; ++i) {
        float u = quad.corners[i].u;
        float v = quad.corners[i].v;
        if (image != nullptr && image->packed) {
            // Maps 0..1 into the atlas rectangle: left 0.25, right 0.5 and u 0.5 give 0.375.
            u = image->left + u * (image->right - image->left);
            v = image->top + v * (image->bottom - image->top);
        }
        vertices[i] = {quad.corners[i].x, quad.corners[i].y, 0.0f, colour, u, v};
    }
    // All quads share this buffer, so it must be filled right before the quad's own draw.
    if (!m_vertices->Fill(vertices, sizeof(PuppetVertex), 4)) {
        return false;
    }
    m_renderer->SetCullMode(quad.cullMode);
    m_renderer->SetBlendPreset(quad.blendStyle);
    // The quad's own transform applies first, then the puppet's placement.
    cMatrix4 world = quad.world * placement;
    if (quad.text != nullptr) {
        // Must come before SetWorldMatrix; WatchText below then reports the same moved matrix.
        SnapText(quad, world);
    }
    m_renderer->SetWorldMatrix(world);
    if (!texture->Bind() || !m_vertices->Bind() || !m_indices->Bind()) {
        return false;
    }
    m_renderer->DrawIndexed(kPrimTriangleList, 4, 2);
    m_vertices->Unbind();
    m_indices->Unbind();
    texture->Unbind();
    if (quad.text != nullptr && DrawWatcher() != nullptr) {
        WatchText(quad, world);
    }
    return true;
}

void cPuppetDrawer::SnapText(const PuppetQuad& quad, cMatrix4& world) const
{
    // A text drawn between pixels is sampled across them: its one-pixel rim
    // smears into its letters and into what lies around them. Moved the
    // fraction of a pixel to whole ones, it shows as composed. A scaled or
    // turned text is left where it is.
    cVector3 at[3];
    // Three corners are enough: 0 and 1 give the width, 0 and 2 the height.
    for (int i = 0; i < 3; ++i) {
        at[i] = cVector3(quad.corners[i].x, quad.corners[i].y, 0.0f).TransformCoord(world);
    }
    const auto near = [](float a, float b) { return std::fabs(a - b) < 0.01f; };
    const bool upright = near(world.m[0][3], 0.0f) && near(world.m[1][3], 0.0f) && near(world.m[3][3], 1.0f) &&
                         near(at[0].y, at[1].y) && near(at[0].x, at[2].x);
    // World y grows upward, so the height is top minus bottom.
    if (!upright || !near(at[1].x - at[0].x, float(quad.textWidth)) ||
        !near(at[0].y - at[2].y, float(quad.textHeight))) {
        return;
    }
    ViewportDesc viewport;
    m_renderer->GetViewport(&viewport);
    // Turns centred, y-up coordinates into pixels from the viewport's top left corner.
    const float left = float(viewport.width) / 2.0f + at[0].x;
    const float top = float(viewport.height) / 2.0f - at[0].y;
    // At a width of 800, x 10.3 is pixel 410.3 and moves by -0.3. The y shift is subtracted
    // because y runs the other way: at a height of 600, y 20.4 is pixel 279.6, which rounds to
    // 280, so y drops by 0.4 to 20.
    world.m[3][0] += std::round(left) - left;
    world.m[3][1] -= std::round(top) - top;
}

void cPuppetDrawer::WatchText(const PuppetQuad& quad, const cMatrix4& world)
{
    // Only an upright, unturned text maps its pixels onto the target's.
    cVector3 at[4];
    for (int i = 0; i < 4; ++i) {
        at[i] = cVector3(quad.corners[i].x, quad.corners[i].y, 0.0f).TransformCoord(world);
    }
    const auto near = [](float a, float b) { return std::fabs(a - b) < 0.01f; };
    // Besides being unturned, the text must not be mirrored and must show its whole texture.
    const bool upright = near(at[0].y, at[1].y) && near(at[2].y, at[3].y) && near(at[0].x, at[2].x) &&
                         near(at[1].x, at[3].x) && at[1].x > at[0].x && at[0].y > at[2].y &&
                         near(quad.corners[0].u, 0.0f) && near(quad.corners[0].v, 0.0f) &&
                         near(quad.corners[3].u, 1.0f) && near(quad.corners[3].v, 1.0f);
    const auto entry = m_texts.find(quad.text);
    if (!upright || entry == m_texts.end()) {
        return;
    }
    ViewportDesc viewport;
    m_renderer->GetViewport(&viewport);
    const float cx = float(viewport.width) / 2.0f;
    const float cy = float(viewport.height) / 2.0f;
    const auto whole = [](float v) { return std::fabs(v - std::round(v)) < 0.05f; };
    // True when a pixel of the text does not fall on exactly one of the target's, through a
    // fractional position or a changed size.
    const bool resampled = !whole(cx + at[0].x) || !whole(cy - at[0].y) ||
                           std::fabs(at[1].x - at[0].x - float(quad.textWidth)) > 0.05f ||
                           std::fabs(at[0].y - at[2].y - float(quad.textHeight)) > 0.05f;
    // The last column and row are inclusive, hence the -1: a text 20 wide at pixel 100 has its
    // right corner at 120 and ends at 119.
    DrawWatcher()->PuppetTextDrawn(*m_renderer, entry->second.pixels, quad.textWidth, quad.textHeight,
                                   std::int32_t(std::lround(cx + at[0].x)), std::int32_t(std::lround(cy - at[0].y)),
                                   std::int32_t(std::lround(cx + at[3].x)) - 1,
                                   std::int32_t(std::lround(cy - at[3].y)) - 1, quad.textEffect, quad.textEffectColour,
                                   quad.text->GetFontSize(), resampled, quad.textTint, quad.textFading);
}

bool cPuppetDrawer::Draw(const std::vector<PuppetQuad>& quads, const cMatrix4& placement)
{
    if (m_renderer == nullptr || !MakeQuadBuffers()) {
        return false;
    }
    cRenderer& r = *m_renderer;
    SavedState saved;
    // Has to be read before the first change below.
    saved.cull = r.GetCullMode();
    r.GetBlendPreset(&saved.blendPreset);
    r.GetWorldMatrix(&saved.world);
    r.GetViewMatrix(&saved.view);
    r.GetProjectionMatrix(&saved.projection);
    saved.depthTest = r.GetDepthTest();
    saved.depthWrite = r.GetDepthWrite();

    // The UI's camera: one unit a pixel, origin at the viewport's centre.
    ViewportDesc viewport;
    r.GetViewport(&viewport);
    cMatrix4 projection;
    // Half the viewport's width maps to 1: at 800 the scale is 0.0025, and 400 * 0.0025 = 1. The
    // lower bound of 1 avoids dividing by zero for an empty viewport.
    projection.m[0][0] = 2.0f / float(std::max<std::uint32_t>(viewport.width, 1));
    projection.m[1][1] = 2.0f / float(std::max<std::uint32_t>(viewport.height, 1));
    // With the next line, depth z becomes 0.001 * z - 0.001, so 1 maps to 0 and 1001 to 1.
    projection.m[2][2] = 0.001f;
    projection.m[3][2] = -0.001f;
    r.SetProjectionMatrix(projection);
    r.LookAt(cVector3(0.0f, 0.0f, -50.0f), cVector3(0.0f, 0.0f, 0.0f), cVector3(0.0f, 1.0f, 0.0f));
    r.SetLighting(false);
    r.EnableLight0(0, false);
    r.SetDepthTest(false);
    r.SetDepthWrite(false);
    r.SetAlphaBlend(true);
    // A part's colour keys fade it (a text popping out, a unit falling):
    // its vertex alpha weighs its texture's.
    r.SetTextureStageState(0, kStageAlphaOp, kOpModulate);
    const float offset = r.GetTexelOffset();
    // Shifts left and up, since y grows upward: an offset of 0.5 moves the picture half a unit
    // each way.
    const cMatrix4 place = placement * MatrixTranslation(-offset, offset, 0.0f);

    bool ok = true;
    // With the depth test off, list order decides what lies on top: later quads cover earlier
    // ones.
    for (const PuppetQuad& quad : quads) {
        const ImageTexture* image = quad.text != nullptr ? nullptr : ImageFor(quad.image);
        cTexture* texture = quad.text != nullptr ? TextTextureFor(quad) : image ? image->texture.get() : nullptr;
        if (texture == nullptr) {
            // A missing picture or empty text costs only its own quad; Draw can still succeed.
            continue;
        }
        if (!DrawQuad(quad, texture, image, place)) {
            ok = false;
            // Leaves the loop instead of returning, so the state below is still put back.
            break;
        }
    }

    r.SetTextureStageState(0, kStageAlphaOp, kOpTexture);
    r.SetCullMode(saved.cull);
    r.SetBlendPreset(saved.blendPreset);
    r.SetWorldMatrix(saved.world);
    r.SetViewMatrix(saved.view);
    r.SetProjectionMatrix(saved.projection);
    r.SetDepthTest(saved.depthTest);
    r.SetDepthWrite(saved.depthWrite);
    // Lighting and light 0 are not read beforehand; they end up on, whatever they were before.
    r.SetLighting(true);
    r.EnableLight0(0, true);
    return ok;
}

bool cSkelAnimSkin::Draw(cPuppetDrawer& drawer, const cMatrix4& placement) const
{
    std::vector<PuppetQuad> quads;
    // If Render fails, the drawer is not called and no renderer state is touched.
    return Render(quads) && drawer.Draw(quads, placement);
}

} // namespace Lumra
