#pragma once

#include "framework/Root.h"
#include "graphics/SkelAnimBone.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Lumra {

class cPuppetDrawer;

// One entry per part: the six key tracks that part takes when the set is
// applied.
using AnimationSet = std::vector<BoneTracks>;

// The visible body of a puppet: image parts hung on the bones of one of
// several loaded skeletons; applying animation set n poses the parts with
// skeleton n.
class cSkelAnimSkin : public cRoot {
public:
    cSkelAnimSkin() = default;
    cSkelAnimSkin(const cSkelAnimSkin&) = delete;
    cSkelAnimSkin& operator=(const cSkelAnimSkin&) = delete;
    ~cSkelAnimSkin() override;

    bool Init(cImageSource* renderer);
    bool ProcessInput(std::uint32_t elapsedMs = 0);
    // Queues every part in draw order, then the main skeleton's bone images.
    bool Render(std::vector<PuppetQuad>& out) const;
    // The same quads drawn at once through the renderer behind the drawer.
    bool Draw(cPuppetDrawer& drawer, const cMatrix4& placement) const;
    bool Clear();
    bool Load(const std::u16string& path);
    bool Save(const std::u16string& path);
    bool LoadAnimation(const std::u16string& path);
    bool SaveAnimation(const std::u16string& path);
    bool LoadSkeleton(const std::u16string& path);
    bool SaveSkeleton(const std::u16string& path);
    void SetVisible(bool visible) { m_visible = visible; }
    bool IsVisible() const { return m_visible; }
    void SetActive(bool active) { m_active = active; }
    bool IsActive() const { return m_active; }

    // The same from memory; `folder` is where the part images are (with its
    // trailing separator).
    bool LoadFromMemory(std::span<const std::uint8_t> bytes, const std::u16string& folder);
    bool LoadAnimationFromMemory(std::span<const std::uint8_t> bytes);
    SkinFile ToFile();
    SkinAnimFile ToAnimationFile() const;

    bool CreateSkeleton();
    bool DeleteSkeletons();
    bool ApplyAnimationSet(std::size_t n);
    bool ShiftAnimationSetForLeadIn(std::size_t n);
    bool AddPart(const std::u16string& imagePath, float x, float y, std::u16string* name);
    bool SetPartsDepth(std::int32_t depth);
    bool ShiftPartsDepth(std::int32_t delta);
    void ShowParts();
    bool SetPartStartFrame(std::u16string_view name, std::int32_t frame);
    bool SetBonePosition(float x, float y, std::u16string_view name);
    // The box the posed parts cover, in the coordinates SetBonePosition
    // takes (from the screen's centre, y down); false when nothing shows.
    bool GetExtent(float& left, float& top, float& right, float& bottom) const;
    bool SetRootScale(float scaleX, float scaleY);
    bool SetBoneFlip(std::u16string_view name, std::uint8_t flags);
    bool SetAnimating(bool animating, bool resetImages);
    bool UpdatePose(bool force);
    std::size_t GetMainSkeletonIndex() const { return m_main ? m_mainIndex : 0; }
    bool SetBlendStyle(int style);
    bool ResetShadowBlend();
    bool SetBoneImageSize(std::u16string_view name, int width, int height);

    // The main skeleton's text operations; false, or 0, without one.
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
    void SetBoneTextEffect(std::u16string_view name, int style, std::uint32_t colour);
    bool SetBoneTextOnly(std::u16string_view name, bool textOnly);
    bool ApplyPartFlips();
    bool MakeUniquePartName(std::u16string& name) const;
    void SortParts();

    const std::vector<std::unique_ptr<SkinPart>>& Parts() const { return m_parts; }
    const std::vector<SkinPart*>& DrawList() const { return m_drawList; }
    const std::vector<AnimationSet>& AnimationSets() const { return m_sets; }
    std::size_t SkeletonCount() const { return m_skeletons.size(); }
    cSkelAnimBone* MainSkeleton() const { return m_main; }
    SkinPart* FindPart(std::u16string_view name) const;

private:
    bool MakePartBox(SkinPart& part);
    int RendererKind() const { return m_renderer ? m_renderer->GetRendererKind() : 0; }
    bool AttachPartsTo(cSkelAnimBone& skeleton);

    cImageSource* m_renderer = nullptr;
    std::vector<std::unique_ptr<SkinPart>> m_parts;
    std::vector<SkinPart*> m_drawList;
    std::vector<AnimationSet> m_sets;
    std::vector<std::unique_ptr<cSkelAnimBone>> m_skeletons;
    cSkelAnimBone* m_main = nullptr;
    std::size_t m_mainIndex = 0;
    bool m_visible = true;
    bool m_active = true;
};

} // namespace Lumra
