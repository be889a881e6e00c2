/*
 * Builds, poses, measures, loads and saves a skeleton of named bones. m_bones owns the bones,
 * while m_drawList holds plain pointers to them and to records added from outside, and lookups by
 * name search only the draw list. Parents are first recorded as names and become pointers through
 * SetParent or RelinkBones. Posing then starts at the parentless items and multiplies each local
 * matrix by its parent's world matrix. Evaluate chooses between that plain pose and
 * UpdateAnimation. After a load, RebuildDrawList belongs before RelinkBones, which walks the draw
 * list.
 */
#include "graphics/SkelAnimBone.h"

#include "framework/LoadFailure.h"
#include "framework/FileUtil.h"
#include "framework/Log.h"
#include "framework/Saturate.h"
#include "framework/Text.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace Lumra {
namespace {

constexpr std::uint32_t kBoneColour = 0x9EFFFFFFu;

bool IsAncestorOrSelf(const SkelBone* candidate, const SkelBone* of)
{
    // The walk ends at a parentless item, so it relies on the parent chain having no loop;
    // SetParent keeps that true by asking here before it links.
    for (const SkelBone* at = of; at; at = at->parent) {
        if (at == candidate) {
            return true;
        }
    }
    return false;
}

// The bone's own world matrix must be current before the call, since the whole subtree is derived
// from it.
void PoseSubtree(SkelBone& bone)
{
    for (SkelBone* child : bone.children) {
        child->worldMatrix = child->localMatrix * bone.worldMatrix;
        PoseSubtree(*child);
    }
}

} // namespace

cSkelAnimBone::~cSkelAnimBone()
{
    Clear();
}

bool cSkelAnimBone::Init(cImageSource* renderer)
{
    Clear();
    // Set before the root is added, because both the root's matrix and its image depend on the
    // renderer.
    m_renderer = renderer;
    const bool ok = AddRootBone(0, 0, 0, 1, 1, 0);
    m_clock.loop = 0;
    return ok;
}

bool cSkelAnimBone::ProcessInput(std::uint32_t elapsedMs)
{
    if (!m_active) {
        return true;
    }
    for (SkelBone* item : m_drawList) {
        if (item->imageBox && !item->imageBox->ProcessInput(elapsedMs)) {
            return false;
        }
    }
    if (m_animating) {
        // A paused animation keeps its last pose: nothing is recomputed, and that counts as
        // success.
        return playing ? UpdateAnimation(false) : true;
    }
    return UpdateWorldTransforms();
}

bool cSkelAnimBone::Render(std::vector<PuppetQuad>& out) const
{
    if (!m_showBones) {
        return true;
    }
    // Goes over the owned bones, not the draw list, so attached skin parts are not drawn here.
    for (const auto& bone : m_bones) {
        if (!AppendBoneQuads(*bone, bone->worldMatrix, out)) {
            return false;
        }
    }
    return true;
}

bool cSkelAnimBone::Clear()
{
    // The draw list goes first because it points into m_bones. The renderer and the clock are
    // kept.
    m_drawList.clear();
    m_bones.clear();
    return true;
}

bool cSkelAnimBone::FindBoneIndex(std::u16string_view name, std::size_t& index) const
{
    // With duplicate names the first in draw order wins; on a miss index is left as it was.
    for (std::size_t i = 0; i < m_drawList.size(); ++i) {
        if (m_drawList[i]->name == name) {
            index = i;
            return true;
        }
    }
    return false;
}

SkelBone* cSkelAnimBone::FindBone(std::u16string_view name) const
{
    std::size_t index = 0;
    return FindBoneIndex(name, index) ? m_drawList[index] : nullptr;
}

std::u16string cSkelAnimBone::GetRootBoneName() const
{
    // A bone fresh from AddBone has no parent either, so the answer depends on the root coming
    // first in m_bones, where Init puts it.
    for (const auto& bone : m_bones) {
        if (!bone->parent) {
            return bone->name;
        }
    }
    return {};
}

bool MakeStillBox(cImageSource* renderer, std::unique_ptr<cAnimationBox>& box)
{
    auto made = std::make_unique<cAnimationBox>();
    made->SetCenterOrigin(true);
    if (!made->Create(renderer, 1, 1)) {
        return false;
    }
    made->SetLoop(false);
    made->SetTemporary(false);
    made->SetPlaying(false);
    box = std::move(made);
    return true;
}

bool cSkelAnimBone::MakeBoneImage(SkelBone& bone)
{
    return MakeStillBox(m_renderer, bone.imageBox) && AttachBoneImage(bone);
}

bool cSkelAnimBone::AttachBoneImage(SkelBone& bone)
{
    // A bone of practically no length gets the short image, and SizeBoneImage leaves that image at
    // its own size.
    const bool shortBone = std::fabs(bone.length) < 1e-5f;
    if (!bone.imageBox->SetImage(shortBone ? shortBoneImage : longBoneImage)) {
        return false;
    }
    bone.imageBox->SetColor(kBoneColour);
    SizeBoneImage(bone);
    return true;
}

void cSkelAnimBone::SizeBoneImage(SkelBone& bone)
{
    if (std::fabs(bone.length) < 1e-5f) {
        return;
    }
    cAnimationBox& box = *bone.imageBox;
    // Rounds halves up and keeps at least one pixel: a length of 12.5 gives 13, while 0.3 rounds
    // to 0 and becomes 1.
    const int height = std::max(1, SaturateToInt32(std::floor(double(bone.length) + 0.5)));
    box.SetFrameSize(0, box.GetFrameWidth(), height);
    // Half of the frame's height, so the frame must be resized first.
    box.SetPivot(0, box.GetFrameHeight() / 2);
}

bool cSkelAnimBone::AddRootBone(float length, float x, float y, float scaleX, float scaleY, float angle)
{
    auto bone = std::make_unique<SkelBone>(u"root");
    bone->length = length;
    bone->x = x;
    bone->y = y;
    bone->scaleX = scaleX;
    bone->scaleY = scaleY;
    bone->angle = angle;
    bone->BuildLocalMatrix(RendererKind());
    if (!MakeBoneImage(*bone)) {
        return false;
    }
    // The raw pointer is taken before the move empties bone. It stays valid as m_bones grows,
    // because only the unique_ptr moves, not the bone.
    m_drawList.push_back(bone.get());
    m_bones.push_back(std::move(bone));
    return true;
}

SkelBone* cSkelAnimBone::AddBone(std::u16string name, std::u16string parentName, float length, float x, float y,
                                 float angle)
{
    auto bone = std::make_unique<SkelBone>(std::move(name));
    // Only the name is recorded; the bone stays parentless until SetParent or RelinkBones links
    // it.
    bone->parentName = std::move(parentName);
    bone->length = length;
    bone->x = x;
    bone->y = y;
    bone->angle = angle;
    bone->BuildLocalMatrix(RendererKind());
    if (!MakeBoneImage(*bone)) {
        return nullptr;
    }
    SkelBone* raw = bone.get();
    m_drawList.push_back(raw);
    m_bones.push_back(std::move(bone));
    return raw;
}

bool cSkelAnimBone::AddToDrawList(SkelBone* record)
{
    if (!record) {
        return false;
    }
    // The record is not owned, so it must outlive its place in the list or be dropped by
    // RebuildDrawList or Clear.
    m_drawList.push_back(record);
    return true;
}

bool cSkelAnimBone::RebuildDrawList()
{
    // Attached parts drop out here, since only owned bones are put back; parent and child links
    // are not touched.
    m_drawList.clear();
    for (const auto& bone : m_bones) {
        m_drawList.push_back(bone.get());
    }
    return true;
}

bool cSkelAnimBone::RelinkBones()
{
    // All links are cut before any is made, so SetParent sees parentless items and keeps their
    // stored placement instead of recomputing it against an old parent.
    for (SkelBone* item : m_drawList) {
        item->parent = nullptr;
        item->children.clear();
    }
    for (SkelBone* item : m_drawList) {
        if (item->parentName.empty()) {
            continue;
        }
        const std::u16string parentName = item->parentName;
        // An item whose parent is missing or refused hangs under "root" instead, and SetParent
        // then stores "root" as its parent name.
        if (!SetParent(parentName, item->name) && !SetParent(u"root", item->name)) {
            return false;
        }
    }
    return true;
}

bool cSkelAnimBone::SetParent(std::u16string_view parentName, std::u16string_view childName)
{
    SkelBone* parent = FindBone(parentName);
    SkelBone* child = FindBone(childName);
    if (!parent || !child || parent == child) {
        return false;
    }
    // A bone under its own descendant would make a loop no pose could walk.
    if (IsAncestorOrSelf(child, parent)) {
        return false;
    }
    // Moving from one parent to another keeps the child where it stands in the world. As world =
    // local * parent world, the new local is the child's world times the inverse of the new
    // parent's. With plain offsets, a child at x 30 under a parent at x 10 gets x 20. A first link
    // skips this and takes the stored placement as relative to the parent.
    if (child->parent) {
        // Brings both world matrices to the same pose before they are compared.
        Evaluate(false);
        cMatrix4 inverse;
        parent->worldMatrix.Inverse(inverse);
        const cMatrix4 relative = child->worldMatrix * inverse;
        cVector3 scale;
        cVector3 angles;
        cVector3 translation;
        relative.Decompose(scale, angles, translation, RendererKind());
        child->x = translation.x;
        // The stored y runs opposite to the matrix: a translation of -15 becomes y 15.
        child->y = -translation.y;
        child->angle = angles.z;
        child->BuildLocalMatrix(RendererKind());
        auto& siblings = child->parent->children;
        // Must happen before child->parent changes, or the old parent would go on posing the
        // child.
        siblings.erase(std::remove(siblings.begin(), siblings.end(), child), siblings.end());
    }
    child->parent = parent;
    child->parentName = parent->name;
    if (std::find(parent->children.begin(), parent->children.end(), child) == parent->children.end()) {
        parent->children.push_back(child);
    }
    return true;
}

bool cSkelAnimBone::LinkToParent(std::u16string_view parentName, SkelBone* record)
{
    if (!record || parentName.empty()) {
        return false;
    }
    return SetParent(parentName, record->name);
}

bool cSkelAnimBone::UpdateWorldTransforms()
{
    for (SkelBone* item : m_drawList) {
        // Only parentless items start a walk; the others are reached through children, so draw
        // order does not affect the pose.
        if (!item->parent) {
            item->worldMatrix = item->localMatrix;
            PoseSubtree(*item);
        }
    }
    return true;
}

bool cSkelAnimBone::Evaluate(bool force)
{
    // force matters only while animating; the plain pose is always recomputed.
    return m_animating ? UpdateAnimation(force) : UpdateWorldTransforms();
}

bool cSkelAnimBone::AddBoneFlip(std::u16string_view name, std::uint8_t bits)
{
    SkelBone* bone = FindBone(name);
    if (!bone) {
        return false;
    }
    // Bits are only added: 0x40 followed by 0x80 leaves 0xC0. The local matrix is rebuilt at once,
    // but world matrices follow at the next pose.
    bone->flipFlags = static_cast<std::uint8_t>(bone->flipFlags | bits);
    bone->BuildLocalMatrix(RendererKind());
    return true;
}

bool cSkelAnimBone::SetBoneImageFrame(std::u16string_view name, std::size_t frame)
{
    SkelBone* bone = FindBone(name);
    if (!bone || !bone->imageBox) {
        return false;
    }
    // Added as signed 64-bit so that a sum below zero is caught rather than wrapping. Frame 5 with
    // offset 2 gives 7, which a box of 7 frames refuses because its last is 6. The bone's
    // imageIndex is unchanged, so ResetBoneImages can undo the choice.
    const std::int64_t index = static_cast<std::int64_t>(frame) + bone->startFrameOffset;
    if (index < 0 || static_cast<std::uint64_t>(index) >= bone->imageBox->GetFrameCount()) {
        return false;
    }
    ShowBoxFrame(*bone->imageBox, static_cast<std::size_t>(index));
    return true;
}

bool cSkelAnimBone::ResetBoneImages(bool skip)
{
    if (skip) {
        return true;
    }
    for (SkelBone* item : m_drawList) {
        if (!item->imageBox) {
            continue;
        }
        const std::int64_t index = static_cast<std::int64_t>(item->imageIndex) + item->startFrameOffset;
        if (index < 0 || static_cast<std::uint64_t>(index) >= item->imageBox->GetFrameCount()) {
            // Stops at the first bad index; items earlier in the list have already been switched.
            return false;
        }
        ShowBoxFrame(*item->imageBox, static_cast<std::size_t>(index));
    }
    return true;
}

// Poses the skeleton afresh, then takes the highest first-corner y and the lowest last-corner y
// over the visible boxes, in whole world units.
int cSkelAnimBone::MeasureHeight()
{
    Evaluate(true);
    std::int64_t top = std::numeric_limits<std::int32_t>::min();
    std::int64_t bottom = std::numeric_limits<std::int32_t>::max();
    bool measured = false;
    for (SkelBone* item : m_drawList) {
        BoxVertex quad[4];
        if (!item->imageBox || !item->imageBox->IsVisible() || !item->imageBox->GetFrameVertices(quad)) {
            continue;
        }
        const cMatrix4& w = item->worldMatrix;
        // Only the y of the transformed corner is needed: x and y times the matrix's second
        // column, plus the translation in row 3.
        const float firstY = quad[0].x * w.m[0][1] + quad[0].y * w.m[1][1] + w.m[3][1];
        const float lastY = quad[3].x * w.m[0][1] + quad[3].y * w.m[1][1] + w.m[3][1];
        top = std::max<std::int64_t>(top, SaturateToInt32(std::floor(double(firstY) + 0.5)));
        bottom = std::min<std::int64_t>(bottom, SaturateToInt32(std::floor(double(lastY) + 0.5)));
        measured = true;
    }
    // Nothing visible has no height (the sentinels would overflow).
    if (!measured) {
        return 0;
    }
    std::int64_t rootHeight = 0;
    if (SkelBone* root = FindBone(GetRootBoneName()); root && Evaluate(false)) {
        rootHeight = SaturateToInt32(std::floor(-double(root->worldMatrix.m[3][1]) + 0.5));
    }
    // What hangs below the root is not counted. With the root at 0, top 90 and bottom -10 give 90
    // - 10 + 10 = 90; with bottom 5 nothing is taken off and the result is 85.
    const std::int64_t height = top - std::max<std::int64_t>(rootHeight - bottom, 0) - bottom;
    return static_cast<int>(std::min<std::int64_t>(std::llabs(height), std::numeric_limits<int>::max()));
}

SkeletonFile cSkelAnimBone::ToFile() const
{
    SkeletonFile file;
    file.clock = m_clock;
    // Writes owned bones only, so attached skin parts never reach the file.
    for (const auto& bone : m_bones) {
        SkeletonBoneRecord record;
        static_cast<BonePlacement&>(record) = *bone;
        record.flipFlags = bone->flipFlags;
        record.name = ToUtf8(bone->name);
        record.parentName = ToUtf8(bone->parentName);
        record.tracks = bone->tracks;
        file.bones.push_back(std::move(record));
    }
    return file;
}

bool cSkelAnimBone::LoadFromMemory(std::span<const std::uint8_t> bytes)
{
    SkeletonFile file;
    // Parsed into a local first, so bytes that do not parse leave the current skeleton alone.
    if (!ReadSkeletonFile(bytes, file)) {
        return false;
    }
    Clear();
    m_clock = file.clock;
    for (SkeletonBoneRecord& record : file.bones) {
        auto bone = std::make_unique<SkelBone>(FromUtf8(record.name));
        static_cast<BonePlacement&>(*bone) = record;
        bone->flipFlags = record.flipFlags;
        bone->parentName = FromUtf8(record.parentName);
        bone->tracks = std::move(record.tracks);
        // Built after placement and flip flags are in, as the matrix has to be rebuilt whenever
        // either changes.
        bone->BuildLocalMatrix(RendererKind());
        if (!MakeBoneImage(*bone)) {
            return false;
        }
        // Fills only the owning list; RebuildDrawList and then RelinkBones turn the stored parent
        // names into a tree.
        m_bones.push_back(std::move(bone));
    }
    return Evaluate(false);
}

bool cSkelAnimBone::Load(const std::u16string& path)
{
    if (path.empty()) {
        // An empty path fails quietly; the failures below are reported.
        return false;
    }
    std::unique_ptr<char[]> buffer;
    std::size_t length = 0;
    if (!LoadFileToMemory(path, buffer, &length)) {
        ReportLoadFailure(u"cSkelAnimBone::Load", path, u"the file is missing or cannot be read");
        return false;
    }
    if (!LoadFromMemory({reinterpret_cast<const std::uint8_t*>(buffer.get()), length})) {
        ReportLoadFailure(u"cSkelAnimBone::Load", path, u"not a skeleton file (damaged or cut short)");
        return false;
    }
    return true;
}

bool cSkelAnimBone::Save(const std::u16string& path)
{
    if (path.empty()) {
        return false;
    }
    const std::vector<std::uint8_t> bytes = WriteSkeletonFile(ToFile());
    return WriteFileAtomically(ToUtf8(path), bytes.data(), bytes.size());
}

} // namespace Lumra
