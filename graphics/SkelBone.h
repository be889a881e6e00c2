#pragma once

#include "graphics/BoneText.h"
#include "graphics/Matrix4.h"
#include "graphics/PuppetFiles.h"
#include "graphics/AnimationBox.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Lumra {

// Flip flags of a bone: turned by pi about x, and mirrored about y.
inline constexpr std::uint8_t kFlipX = 0x40;
inline constexpr std::uint8_t kFlipY = 0x80;

// One bone of a skeleton; also the first half of a skin part.
struct SkelBone : BonePlacement {
    SkelBone() = default;
    explicit SkelBone(std::u16string boneName) : name(std::move(boneName)) {}
    SkelBone(const SkelBone&) = delete;
    SkelBone& operator=(const SkelBone&) = delete;
    virtual ~SkelBone() = default;

    std::uint32_t reserved = 0;
    std::int32_t startFrameOffset = 0;
    std::uint8_t reservedByte = 0;
    std::uint8_t flipFlags = 0;
    cMatrix4 localMatrix;
    SkelBone* parent = nullptr;
    std::u16string parentName;
    std::u16string name;
    std::vector<SkelBone*> children;
    std::unique_ptr<cAnimationBox> imageBox;
    // Made by the first text operation on the bone.
    std::unique_ptr<BoneText> text;
    cMatrix4 worldMatrix = ZeroMatrix();
    BoneTracks tracks;

    // Roll by the angle, pitch by pi for 0x40 and yaw by pi for 0x80; a null
    // renderer (kind not 0) turns the flips the other way.
    cMatrix4 BuildRotation(int rendererKind) const;
    // Scale, then rotation, then the translation (x, -y): bone space has y
    // upward, files and the screen downward.
    void BuildLocalMatrix(int rendererKind);

    static cMatrix4 ZeroMatrix()
    {
        cMatrix4 zero;
        zero.m[0][0] = zero.m[1][1] = zero.m[2][2] = zero.m[3][3] = 0;
        return zero;
    }
};

struct SkinPart : SkelBone {
    using SkelBone::SkelBone;
    std::int32_t depth = 1000;
    cMatrix4 baseMatrix;
};

// Show a frame of a box: current frame, visible, its own playing stopped, and
// hidden again when the box is a temporary one.
void ShowBoxFrame(cAnimationBox& box, std::size_t index);

// One textured quad of a posed puppet, for the renderer to draw: the frame's
// corners in the item's space and the item's world matrix.
struct PuppetQuad {
    std::u16string image;
    BoxVertex corners[4];
    cMatrix4 world;
    std::uint32_t colour = 0xFFFFFFFFu;
    int cullMode = 3;
    int blendStyle = 0;
    int depth = 0;
    // Set for a text quad: its coverage buffer spans the corners, row 0 at
    // the top; `colour` is the text colour.
    const cFont* text = nullptr;
    std::int32_t textWidth = 0;
    std::int32_t textHeight = 0;
    std::uint32_t textRevision = 0;
    int textEffect = 0;
    std::uint32_t textEffectColour = 0;
    // What a text is drawn in over its own colours: its part's alpha, as
    // the part's colour keys fade it; and whether those keys change the
    // alpha (a text on its way out, not one meant faint).
    std::uint32_t textTint = 0xFFFFFFFFu;
    bool textFading = false;
};

// Whether colour keys change the alpha of a part whose colour is now
// `colour`: keys of different alphas, or one it has left.
bool ColourKeysFade(const std::vector<ColorKey>& keys, std::uint32_t colour);

// Appends the box's current frame, when visible, with the world matrix.
bool AppendBoxQuad(const cAnimationBox& box, const cMatrix4& world, std::vector<PuppetQuad>& out);
// The bone's box quad (unless its text is text-only), then its text quad.
bool AppendBoneQuads(const SkelBone& bone, const cMatrix4& world, std::vector<PuppetQuad>& out);

} // namespace Lumra
