/*
 * Builds a bone's local matrix from its flips, angle, scale and position, and turns posed boxes
 * into the list of quads a renderer draws. The append functions take the world matrix from their
 * caller and copy it unchanged into each quad. AppendBoneQuads gets the picture from AppendBoxQuad
 * and then adds the text over the same box, so a picture precedes its text in the vector.
 */
#include "graphics/SkelBone.h"

#include <algorithm>
#include <numbers>

namespace Lumra {

cMatrix4 SkelBone::BuildRotation(int rendererKind) const
{
    const float pi = std::numbers::pi_v<float>;
    float pitch = (flipFlags & kFlipX) ? pi : 0.0f;
    float yaw = (flipFlags & kFlipY) ? pi : 0.0f;
    // A half turn ends in the same orientation either way; the sign only changes the tiny sine
    // that a rounded pi leaves behind.
    if (rendererKind != 0) {
        pitch = -pitch;
        yaw = -yaw;
    }
    return MatrixRotationYawPitchRoll(yaw, pitch, angle);
}

void SkelBone::BuildLocalMatrix(int rendererKind)
{
    localMatrix = MatrixScaling(scaleX, scaleY, 1.0f) * BuildRotation(rendererKind);
    // The translation row is set after the product, so neither scale nor rotation moves the bone's
    // position: x = 10, y = 5 gives 10, -5, 0.
    localMatrix.m[3][0] = x;
    localMatrix.m[3][1] = -y;
    localMatrix.m[3][2] = 0;
}

void ShowBoxFrame(cAnimationBox& box, std::size_t index)
{
    box.SetCurrentFrameIndex(index);
    box.SetVisible(true);
    box.SetPlaying(false);
    if (box.IsTemporary()) {
        box.SetVisible(false);
    }
}

bool AppendBoxQuad(const cAnimationBox& box, const cMatrix4& world, std::vector<PuppetQuad>& out)
{
    // Having nothing to draw counts as success, so AppendBoneQuads still goes on to its text
    // checks.
    if (!box.IsVisible()) {
        return true;
    }
    const AnimationFrame* frame = box.GetFrame(box.GetCurrentFrameIndex());
    if (!frame) {
        return true; // an empty box draws nothing
    }
    PuppetQuad quad;
    quad.image = frame->image;
    box.GetFrameVertices(quad.corners);
    quad.world = world;
    quad.colour = box.GetColor();
    quad.cullMode = frame->cullMode;
    quad.blendStyle = frame->blendStyle;
    quad.depth = box.GetDepth();
    out.push_back(std::move(quad));
    return true;
}

bool ColourKeysFade(const std::vector<ColorKey>& keys, std::uint32_t colour)
{
    // XOR followed by the shift leaves only the alpha difference: 0xFF102030 against 0x80102030
    // gives 0x7F, while a change of red, green or blue gives 0. With no keys the lambda never
    // runs, so front() is not touched.
    return std::any_of(keys.begin(), keys.end(),
                       [&](const ColorKey& key) { return (key.colour ^ keys.front().colour) >> 24 != 0; }) ||
           (!keys.empty() && (keys.front().colour ^ colour) >> 24 != 0);
}

bool AppendBoneQuads(const SkelBone& bone, const cMatrix4& world, std::vector<PuppetQuad>& out)
{
    if (!bone.imageBox) {
        return true;
    }
    const cAnimationBox& box = *bone.imageBox;
    const BoneText* text = bone.text.get();
    if (!(text && text->textOnly) && !AppendBoxQuad(box, world, out)) {
        return false;
    }
    // The text box belongs to the first frame, so it shows with that frame.
    if (!text || !text->font || !text->drawn || !box.IsVisible() || box.GetFrameCount() == 0 ||
        box.GetCurrentFrameIndex() != 0) {
        return true;
    }
    PuppetQuad quad;
    box.GetFrameVertices(quad.corners);
    quad.world = world;
    quad.colour = text->colour;
    quad.cullMode = box.GetFrame(0)->cullMode;
    quad.blendStyle = box.GetFrame(0)->blendStyle;
    quad.depth = box.GetDepth();
    quad.text = text->font.get();
    quad.textWidth = text->width;
    quad.textHeight = text->height;
    quad.textRevision = text->revision;
    quad.textEffect = text->effectStyle;
    quad.textEffectColour = text->effectColour;
    // Keeps the box's alpha and makes the rest white, so 0x80336699 becomes 0x80FFFFFF.
    quad.textTint = (box.GetColor() & 0xFF000000u) | 0xFFFFFFu;
    quad.textFading = ColourKeysFade(bone.tracks.colour, box.GetColor());
    out.push_back(std::move(quad));
    return true;
}

} // namespace Lumra
