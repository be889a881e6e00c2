#pragma once

#include "framework/Root.h"
#include "graphics/SkelBone.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Lumra {

// One entry of a key list inserted at one frame. Mask bits: 0x01 position,
// 0x02 rotation, 0x04 scale, 0x08 image frame, 0x10 colour, 0x20 visibility;
// 0x40 and 0x80 are flip flags.
struct BoneKeyEntry {
    float x = 0;
    float y = 0;
    float angle = 0;
    float scaleX = 1;
    float scaleY = 1;
    std::uint32_t imageIndex = 0;
    std::uint32_t colour = 0xFFFFFFFFu;
    std::uint8_t visible = 1;
    std::uint8_t mask = 0;
    std::u16string boneName;
};

// Every track that has keys moves 14 frames later and gains a copy of its
// first key at frame 0, so an animation opens by holding its first pose.
void ShiftTracksForLeadIn(BoneTracks& tracks);

// Makes `box` a centred one-pixel box that neither plays nor loops nor
// deletes itself: the image of a bone or part, changed only by its
// skeleton. False, and `box` as it was, when it cannot be made.
bool MakeStillBox(cImageSource* renderer, std::unique_ptr<cAnimationBox>& box);

// A skeleton: its own bones (a tree under "root"), a draw list that also holds
// the parts of a skin once they are attached, and the animation clock.
class cSkelAnimBone : public cRoot {
public:
    cSkelAnimBone() = default;
    cSkelAnimBone(const cSkelAnimBone&) = delete;
    cSkelAnimBone& operator=(const cSkelAnimBone&) = delete;
    ~cSkelAnimBone() override;

    bool Init(cImageSource* renderer);
    // Advances the boxes and the animation by the game clock.
    bool ProcessInput(std::uint32_t elapsedMs = 0);
    // Queues the debug bone images when bones are shown.
    bool Render(std::vector<PuppetQuad>& out) const;
    bool Clear();
    bool Load(const std::u16string& path);
    bool Save(const std::u16string& path);
    // The file's content from memory; refused whole before anything changes.
    bool LoadFromMemory(std::span<const std::uint8_t> bytes);
    SkeletonFile ToFile() const;

    void SetShowBones(bool show) { m_showBones = show; }
    bool IsShowBones() const { return m_showBones; }
    void SetActive(bool active) { m_active = active; }
    bool IsActive() const { return m_active; }

    bool FindBoneIndex(std::u16string_view name, std::size_t& index) const;
    SkelBone* FindBone(std::u16string_view name) const;
    std::u16string GetRootBoneName() const;
    bool AddRootBone(float length, float x, float y, float scaleX, float scaleY, float angle);
    // Appends a new own bone (no parent yet); null on an image failure.
    SkelBone* AddBone(std::u16string name, std::u16string parentName, float length, float x, float y, float angle);
    bool AddToDrawList(SkelBone* record);
    bool RebuildDrawList();
    bool RelinkBones();
    bool SetParent(std::u16string_view parentName, std::u16string_view childName);
    bool LinkToParent(std::u16string_view parentName, SkelBone* record);
    bool UpdateWorldTransforms();
    bool Evaluate(bool force);
    bool AddBoneFlip(std::u16string_view name, std::uint8_t bits);
    bool SetBoneImageFrame(std::u16string_view name, std::size_t frame);
    bool ResetBoneImages(bool skip);
    int MeasureHeight();

    // Text of the named item's first frame; false, or 0, when the item is
    // missing, has no box or no frame, or (drawing, measuring) no font yet.
    bool SetBoneFont(std::u16string_view name, const std::string& fontPath, std::int32_t size);
    bool DrawBoneText(std::u16string_view name, std::int32_t x, std::int32_t y, std::u16string_view text,
                      std::uint32_t colour, bool replace);
    bool DrawBoneTextA(std::u16string_view name, std::int32_t x, std::int32_t y, std::string_view text,
                       std::uint32_t colour, bool replace);
    bool ClearBoneText(std::u16string_view name);
    std::int32_t MeasureBoneTextA(std::u16string_view name, std::string_view text);
    std::int32_t MeasureBoneText(std::u16string_view name, std::u16string_view text);
    std::int32_t GetBoneLineHeight(std::u16string_view name);
    bool SetBoneFontSize(std::u16string_view name, std::int32_t size);
    std::int32_t GetBoneFontSize(std::u16string_view name);
    // The named item's text record, made when missing; null as above.
    BoneText* FindBoneText(std::u16string_view name) const;

    // Animation.
    bool UpdateAnimation(bool force);
    bool StartAnimation();
    bool InsertKeys(std::int32_t frame, const std::vector<BoneKeyEntry>& entries, bool* flag);
    bool InsertPositionKey(std::u16string_view name, const PositionKey& key);
    bool InsertScaleKey(std::u16string_view name, const ScaleKey& key);
    bool InsertRotationKey(std::u16string_view name, const RotationKey& key);
    bool InsertImageKey(std::u16string_view name, const ImageKey& key);
    bool InsertColorKey(std::u16string_view name, const ColorKey& key);
    bool InsertVisibleKey(std::u16string_view name, const VisibleKey& key);
    bool SetColorKeyAll(const ColorKey& key);
    bool RemovePositionKeys(std::int32_t first, std::int32_t last);
    bool RemoveColorKeys(std::int32_t first, std::int32_t last);
    bool ResetColors();
    bool ShiftKeysForLeadIn();
    void EvaluateBone(SkelBone& bone) const;
    void EvaluateSubtree(SkelBone& bone) const;

    void PlayRange(std::int32_t first, std::int32_t last)
    {
        m_clock.firstFrame = first;
        m_clock.lastFrame = last;
    }
    // The clock fields as the file keeps them.
    SkeletonClock& Clock() { return m_clock; }
    const SkeletonClock& Clock() const { return m_clock; }
    void SetLoop(bool loop) { m_clock.loop = loop ? 1 : 0; }
    bool IsLoop() const { return m_clock.loop != 0; }
    void SetAnimating(bool animating) { m_animating = animating; }
    bool IsAnimating() const { return m_animating; }
    // Public on purpose: an owner replaying a finished range sets it again.
    bool playing = true;

    const std::vector<std::unique_ptr<SkelBone>>& Bones() const { return m_bones; }
    const std::vector<SkelBone*>& DrawList() const { return m_drawList; }
    cImageSource* Renderer() const { return m_renderer; }
    int RendererKind() const { return m_renderer ? m_renderer->GetRendererKind() : 0; }

    std::u16string shortBoneImage = u"img/bone0.lsf";
    std::u16string longBoneImage = u"img/bone6.lsf";

private:
    bool MakeBoneImage(SkelBone& bone);
    bool AttachBoneImage(SkelBone& bone);
    void SizeBoneImage(SkelBone& bone);

    cImageSource* m_renderer = nullptr;
    // The clock's last reading as the unsigned timer: elapsed time is taken
    // from it, since a float of the timer loses whole frames of precision.
    std::uint32_t m_lastTick = 0;
    bool m_ticking = false;
    std::vector<std::unique_ptr<SkelBone>> m_bones;
    std::vector<SkelBone*> m_drawList;
    SkeletonClock m_clock;
    bool m_animating = true;
    bool m_showBones = true;
    bool m_active = true;
};

} // namespace Lumra
