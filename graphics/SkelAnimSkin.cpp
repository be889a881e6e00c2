/*
 * Loads, edits, saves and draws a puppet's image parts, which hang on the bones of one main
 * skeleton picked from a list. m_parts and m_skeletons own their objects; m_drawList, m_main and
 * the parent and child links are plain pointers into them, so code that changes either list must
 * mend these too. Parts are loaded first, because loading them discards the skeletons and
 * animation sets. Skeletons and sets are then added in matching order, since set n plays on
 * skeleton n. Applying a set copies its tracks into the parts, links them to that skeleton,
 * restarts its clock and works out the cull modes.
 */
#include "graphics/SkelAnimSkin.h"

#include "framework/LoadFailure.h"
#include "framework/FileUtil.h"
#include "framework/Log.h"
#include "framework/PathUtil.h"
#include "framework/Text.h"
#include "graphics/Vector3.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <limits>

namespace Lumra {
namespace {

// Returns `bytes` on success and null on failure, so callers can test it like a bool. The failure
// is reported here, which is why callers just return false.
std::vector<std::uint8_t>* ReadWholeFile(const std::u16string& path, std::vector<std::uint8_t>& bytes)
{
    std::unique_ptr<char[]> buffer;
    std::size_t length = 0;
    if (path.empty() || !LoadFileToMemory(path, buffer, &length)) {
        ReportLoadFailure(u"cSkelAnimSkin", path, u"the file is missing or cannot be read");
        return nullptr;
    }
    bytes.assign(buffer.get(), buffer.get() + length);
    return &bytes;
}

bool WriteWholeFile(const std::u16string& path, const std::vector<std::uint8_t>& bytes)
{
    return !path.empty() && WriteFileAtomically(ToUtf8(path), bytes.data(), bytes.size());
}

// Takes the mode from frame 0, or from the renderer when the box has no frame. 3 becomes 2 and
// anything else becomes 3, so from 2 or 3 a second toggle undoes the first.
void ToggleCull(cAnimationBox& box, int rendererCull)
{
    const AnimationFrame* first = box.GetFrame(0);
    const int current = first ? first->cullMode : rendererCull;
    box.SetCullMode(current == 3 ? 2 : 3);
}

} // namespace

cSkelAnimSkin::~cSkelAnimSkin()
{
    Clear();
}

// Keeps the pointer without owning it. Part boxes and skeletons receive it when they are created,
// so call this before loading anything.
bool cSkelAnimSkin::Init(cImageSource* renderer)
{
    m_renderer = renderer;
    return true;
}

// An inactive skin counts as success. Without a main skeleton the time goes straight to the part
// boxes, and the first one that fails keeps it from the rest.
bool cSkelAnimSkin::ProcessInput(std::uint32_t elapsedMs)
{
    if (!m_active) {
        return true;
    }
    if (!m_main) {
        for (const auto& part : m_parts) {
            if (part->imageBox && !part->imageBox->ProcessInput(elapsedMs)) {
                return false;
            }
        }
        return true;
    }
    return m_main->ProcessInput(elapsedMs);
}

// Appends to `out`, so a failure halfway leaves the earlier parts' quads there. A hidden skin
// succeeds and adds nothing.
bool cSkelAnimSkin::Render(std::vector<PuppetQuad>& out) const
{
    if (!m_visible) {
        return true;
    }
    for (const SkinPart* part : m_drawList) {
        if (!AppendBoneQuads(*part, m_main ? part->worldMatrix : part->baseMatrix, out)) {
            return false;
        }
    }
    return m_main ? m_main->Render(out) : true;
}

bool cSkelAnimSkin::Clear()
{
    // Skeletons hold pointers to the parts; they go first.
    DeleteSkeletons();
    m_main = nullptr;
    // The draw list points into m_parts, so it is emptied before the parts are freed.
    m_drawList.clear();
    m_parts.clear();
    m_sets.clear();
    return true;
}

// The new skeleton becomes the main one at once, but the parts hang on it only after
// AttachPartsTo. m_main stays valid when the vector grows, because the vector moves the owning
// pointers and not the skeletons.
bool cSkelAnimSkin::CreateSkeleton()
{
    auto skeleton = std::make_unique<cSkelAnimBone>();
    if (!skeleton->Init(m_renderer)) {
        return false;
    }
    m_main = skeleton.get();
    m_mainIndex = m_skeletons.size();
    m_skeletons.push_back(std::move(skeleton));
    return true;
}

// Parts and animation sets survive this. With m_main null, Render places the parts by baseMatrix
// again.
bool cSkelAnimSkin::DeleteSkeletons()
{
    // Parts hang on the skeletons' bones; they must not keep pointing there.
    for (const auto& part : m_parts) {
        part->parent = nullptr;
        part->children.clear();
    }
    m_skeletons.clear();
    m_main = nullptr;
    m_mainIndex = 0;
    return true;
}

// The first match in load order wins; names read from a skin file are not checked for duplicates.
SkinPart* cSkelAnimSkin::FindPart(std::u16string_view name) const
{
    for (const auto& part : m_parts) {
        if (part->name == name) {
            return part.get();
        }
    }
    return nullptr;
}

bool cSkelAnimSkin::MakePartBox(SkinPart& part)
{
    return MakeStillBox(m_renderer, part.imageBox);
}

// The bytes are parsed before anything is dropped, so malformed data leaves the current skin as it
// was. If a box or image fails later, the old skin is gone and the parts read so far remain.
bool cSkelAnimSkin::LoadFromMemory(std::span<const std::uint8_t> bytes, const std::u16string& folder)
{
    SkinFile file;
    if (!ReadSkinFile(bytes, file)) {
        return false;
    }
    DeleteSkeletons();
    Clear();
    bool ok = true;
    for (const SkinPartRecord& record : file.parts) {
        auto part = std::make_unique<SkinPart>(FromUtf8(record.name));
        // Copies just the fields both types inherit from BonePlacement; the others are copied one
        // by one below. BuildLocalMatrix has to wait for them.
        static_cast<BonePlacement&>(*part) = record;
        part->reserved = record.reserved;
        part->reservedByte = record.reservedByte;
        part->flipFlags = record.flipFlags;
        part->depth = record.depth;
        std::copy(record.baseMatrix, record.baseMatrix + 16, part->baseMatrix.Data());
        part->parentName = FromUtf8(record.parentName);
        part->BuildLocalMatrix(RendererKind());
        if (!MakePartBox(*part)) {
            ok = false;
            break;
        }
        part->imageBox->SetDepth(part->depth);
        SkinPart* raw = part.get();
        m_parts.push_back(std::move(part));
        for (const std::string& image : record.images) {
            // An empty image name adds no frame, so the images after it take lower frame indices
            // than their places in the record.
            if (!image.empty() && !raw->imageBox->AddFrame(folder + FromUtf8(image), 0)) {
                ok = false;
                break;
            }
        }
        if (!ok) {
            break;
        }
    }
    // Also runs after a failure, so that the draw list matches whatever is in m_parts.
    SortParts();
    return ok;
}

bool cSkelAnimSkin::Load(const std::u16string& path)
{
    std::vector<std::uint8_t> bytes;
    if (!ReadWholeFile(path, bytes)) {
        return false;
    }
    std::u16string folder = path;
    // Image names in a skin file are relative to the file's own folder, so the path without its
    // file name goes in front of each.
    StripFileName(folder);
    if (!LoadFromMemory(bytes, folder)) {
        ReportLoadFailure(u"cSkelAnimSkin::Load", path, u"not a skin file, or a part of it does not load");
        return false;
    }
    return true;
}

// Not const, because the main skeleton's world matrices are refreshed first; the parts' current
// places are then written as their base matrices.
SkinFile cSkelAnimSkin::ToFile()
{
    if (m_main) {
        m_main->UpdateWorldTransforms();
    }
    SkinFile file;
    for (const auto& part : m_parts) {
        SkinPartRecord record;
        static_cast<BonePlacement&>(record) = *part;
        record.reserved = part->reserved;
        record.reservedByte = part->reservedByte;
        record.flipFlags = part->flipFlags;
        record.depth = part->depth;
        // Without a skeleton no world matrix was ever computed; the placement
        // the part was loaded with is what it still has.
        const cMatrix4& placement = m_main ? part->worldMatrix : part->baseMatrix;
        std::copy(placement.Data(), placement.Data() + 16, record.baseMatrix);
        record.name = ToUtf8(part->name);
        record.parentName = ToUtf8(part->parentName);
        if (part->imageBox) {
            for (std::size_t i = 0; i < part->imageBox->GetFrameCount(); ++i) {
                std::u16string image = part->imageBox->GetFrame(i)->image;
                // Works on a copy of the frame's path. The folder is dropped because
                // LoadFromMemory puts the skin's folder back in front.
                StripDirectory(image);
                record.images.push_back(ToUtf8(image));
            }
        }
        file.parts.push_back(std::move(record));
    }
    return file;
}

bool cSkelAnimSkin::Save(const std::u16string& path)
{
    return WriteWholeFile(path, WriteSkinFile(ToFile()));
}

bool cSkelAnimSkin::LoadAnimationFromMemory(std::span<const std::uint8_t> bytes)
{
    SkinAnimFile file;
    if (!ReadSkinAnimFile(bytes, file)) {
        return false;
    }
    // Entries pair with parts by index: a set that leaves parts without an
    // entry is refused before it joins the sets.
    if (file.entries.size() < m_parts.size()) {
        return false;
    }
    AnimationSet& set = m_sets.emplace_back();
    set.resize(file.entries.size());
    for (std::size_t i = 0; i < file.entries.size(); ++i) {
        const SkinAnimEntry& entry = file.entries[i];
        if (i < m_parts.size()) {
            const SkinPart& part = *m_parts[i];
            // An empty name in the file matches any part. Entries beyond the last part are stored
            // without a check.
            if ((!entry.partName.empty() && FromUtf8(entry.partName) != part.name) ||
                (!entry.parentName.empty() && FromUtf8(entry.parentName) != part.parentName)) {
                return false; // the set stays in the list, not applied
            }
        }
        set[i] = entry.tracks;
    }
    // The result is ignored on purpose of order: animation may be loaded before its skeleton. The
    // call then returns false, but the parts have already taken the new tracks.
    ApplyAnimationSet(m_sets.size() - 1);
    SortParts();
    return true;
}

bool cSkelAnimSkin::LoadAnimation(const std::u16string& path)
{
    std::vector<std::uint8_t> bytes;
    if (!ReadWholeFile(path, bytes)) {
        return false;
    }
    if (!LoadAnimationFromMemory(bytes)) {
        ReportLoadFailure(u"cSkelAnimSkin::LoadAnimation", path, u"not a skin animation file for this skin");
        return false;
    }
    return true;
}

// Writes the tracks the parts hold now, not a stored set. Entries follow the order of m_parts,
// since loading pairs them by index.
SkinAnimFile cSkelAnimSkin::ToAnimationFile() const
{
    SkinAnimFile file;
    for (const auto& part : m_parts) {
        file.entries.push_back({ToUtf8(part->name), ToUtf8(part->parentName), part->tracks});
    }
    return file;
}

bool cSkelAnimSkin::SaveAnimation(const std::u16string& path)
{
    if (!WriteWholeFile(path, WriteSkinAnimFile(ToAnimationFile()))) {
        return false;
    }
    // Poses the main skeleton again after a successful write; the outcome does not change the
    // return value.
    if (m_main) {
        m_main->Evaluate(false);
    }
    return true;
}

bool cSkelAnimSkin::AttachPartsTo(cSkelAnimBone& skeleton)
{
    // A part hangs on one skeleton at a time: the others let go of it, so
    // posing them never moves the parts.
    for (const auto& other : m_skeletons) {
        for (const auto& bone : other->Bones()) {
            // Compares addresses only, so links between ordinary bones stay. The target skeleton
            // is stripped as well, which keeps a part from being listed twice when it is attached
            // again.
            std::erase_if(bone->children, [this](const SkelBone* child) {
                return std::any_of(m_parts.begin(), m_parts.end(),
                                   [child](const auto& part) { return part.get() == child; });
            });
        }
    }
    // The parts join the rebuilt draw list before RelinkBones runs, so that the relinking finds
    // them there.
    skeleton.RebuildDrawList();
    for (const auto& part : m_parts) {
        skeleton.AddToDrawList(part.get());
    }
    return skeleton.RelinkBones();
}

// The steps run left to right and stop at the first failure; the new skeleton then stays in the
// list as the main one. Flips come last because they follow the parent links made by attaching.
bool cSkelAnimSkin::LoadSkeleton(const std::u16string& path)
{
    return CreateSkeleton() && m_main->Load(path) && AttachPartsTo(*m_main) && ApplyPartFlips();
}

bool cSkelAnimSkin::SaveSkeleton(const std::u16string& path)
{
    return m_main && m_main->Save(path);
}

// The two halves are independent. If n has no set, the parts keep their tracks and only change
// skeleton; if n has no skeleton, they take the tracks but the result is false.
bool cSkelAnimSkin::ApplyAnimationSet(std::size_t n)
{
    if (n < m_sets.size()) {
        const AnimationSet& set = m_sets[n];
        // A set can be too short when AddPart ran after it was loaded. It is refused before any
        // part is touched.
        if (set.size() < m_parts.size()) {
            return false;
        }
        for (std::size_t i = 0; i < m_parts.size(); ++i) {
            SkinPart& part = *m_parts[i];
            part.tracks = set[i];
            if (part.imageBox && part.imageBox->GetFrameCount() > 0 && part.startFrameOffset >= 0 &&
                static_cast<std::size_t>(part.startFrameOffset) < part.imageBox->GetFrameCount()) {
                ShowBoxFrame(*part.imageBox, static_cast<std::size_t>(part.startFrameOffset));
            }
            part.BuildLocalMatrix(RendererKind());
        }
    }
    if (n >= m_skeletons.size()) {
        return false;
    }
    m_main = m_skeletons[n].get();
    m_mainIndex = n;
    // Attaching precedes StartAnimation, which poses what is in the skeleton's draw list.
    if (!AttachPartsTo(*m_main)) {
        return false;
    }
    m_main->StartAnimation();
    if (!ApplyPartFlips()) {
        return false;
    }
    return m_main->Evaluate(false);
}

// Changes the stored set only. The parts hold copies of the tracks, so they see the shift once the
// set is applied again.
bool cSkelAnimSkin::ShiftAnimationSetForLeadIn(std::size_t n)
{
    if (n >= m_sets.size()) {
        return false;
    }
    for (BoneTracks& tracks : m_sets[n]) {
        ShiftTracksForLeadIn(tracks);
    }
    return true;
}

// Keeps a name that is free and not empty. Otherwise the whole name is replaced by the first free
// "Skin" number: with Skin0 and Skin2 in use, the result is Skin1.
bool cSkelAnimSkin::MakeUniquePartName(std::u16string& name) const
{
    if (!name.empty() && !FindPart(name)) {
        return true;
    }
    for (std::int32_t n = 0; n < INT32_MAX; ++n) {
        std::u16string candidate = u"Skin" + ToU16(n);
        if (!FindPart(candidate)) {
            name = std::move(candidate);
            return true;
        }
    }
    name.clear();
    return false;
}

// The part joins m_parts only once its image is loaded and its name settled, so a failure leaves
// the skin unchanged.
bool cSkelAnimSkin::AddPart(const std::u16string& imagePath, float x, float y, std::u16string* name)
{
    auto part = std::make_unique<SkinPart>();
    if (!MakePartBox(*part) || !part->imageBox->AddFrame(imagePath, 0)) {
        return false;
    }
    part->imageBox->SetDepth(part->depth);
    part->x = x;
    part->y = y;
    std::u16string partName = imagePath;
    StripDirectoryAndExtension(partName);
    if (!MakeUniquePartName(partName)) {
        return false;
    }
    part->name = partName;
    SkinPart* raw = part.get();
    m_parts.push_back(std::move(part));
    if (m_main) {
        m_main->AddToDrawList(raw);
        m_main->LinkToParent(u"root", raw);
    }
    if (name) {
        *name = partName;
    }
    raw->BuildLocalMatrix(RendererKind());
    // Gives the part a usable world matrix until the next pose computes one that includes its
    // parent.
    raw->worldMatrix = raw->localMatrix;
    SortParts();
    return true;
}

// Lower depths are drawn first. The sort is stable, so parts of equal depth keep the order of
// m_parts. Call it after any change to the parts or their depths.
void cSkelAnimSkin::SortParts()
{
    m_drawList.clear();
    for (const auto& part : m_parts) {
        m_drawList.push_back(part.get());
    }
    std::stable_sort(m_drawList.begin(), m_drawList.end(),
                     [](const SkinPart* a, const SkinPart* b) { return a->depth < b->depth; });
}

// With all depths equal, the draw order falls back to the order of m_parts.
bool cSkelAnimSkin::SetPartsDepth(std::int32_t depth)
{
    for (const auto& part : m_parts) {
        part->depth = depth;
        if (part->imageBox) {
            part->imageBox->SetDepth(depth);
        }
    }
    SortParts();
    return true;
}

bool cSkelAnimSkin::ShiftPartsDepth(std::int32_t delta)
{
    for (const auto& part : m_parts) {
        // Added in 64 bits and clamped, so a large shift cannot wrap: 2147483640 + 100 becomes
        // 2147483647. Parts that reach the limit lose their difference in depth.
        const std::int64_t depth = std::int64_t{part->depth} + delta;
        part->depth = static_cast<std::int32_t>(std::clamp<std::int64_t>(depth, INT32_MIN, INT32_MAX));
        if (part->imageBox) {
            part->imageBox->SetDepth(part->depth);
        }
    }
    SortParts();
    return true;
}

void cSkelAnimSkin::ShowParts()
{
    for (const auto& part : m_parts) {
        if (part->imageBox) {
            part->imageBox->SetVisible(true);
        }
    }
    if (m_main) {
        m_main->SetShowBones(false);
    }
}

// An unknown part name is not an error, but a frame the box does not have is. The offset is kept
// because EvaluateBone adds it to the index in each image key.
bool cSkelAnimSkin::SetPartStartFrame(std::u16string_view name, std::int32_t frame)
{
    SkinPart* part = FindPart(name);
    if (!part) {
        return true;
    }
    if (!part->imageBox || frame < 0 || static_cast<std::size_t>(frame) >= part->imageBox->GetFrameCount()) {
        return false;
    }
    ShowBoxFrame(*part->imageBox, static_cast<std::size_t>(frame));
    part->startFrameOffset = frame;
    return true;
}

// Moves the bone in every skeleton, so the position holds when another set is applied. The main
// skeleton comes last; a skeleton without the bone ends the call, with earlier ones already moved.
bool cSkelAnimSkin::SetBonePosition(float x, float y, std::u16string_view name)
{
    if (!m_main) {
        return false;
    }
    const auto place = [&](cSkelAnimBone& skeleton) {
        SkelBone* bone = skeleton.FindBone(name);
        if (!bone) {
            return false;
        }
        bone->x = x;
        bone->y = y;
        bone->BuildLocalMatrix(RendererKind());
        skeleton.Evaluate(true);
        return true;
    };
    for (const auto& skeleton : m_skeletons) {
        if (skeleton.get() != m_main && !place(*skeleton)) {
            return false;
        }
    }
    return place(*m_main);
}

bool cSkelAnimSkin::GetExtent(float& left, float& top, float& right, float& bottom) const
{
    std::vector<PuppetQuad> quads;
    if (!Render(quads) || quads.empty()) {
        return false;
    }
    // Starting from the opposite extremes lets the first corner set all four sides.
    left = top = std::numeric_limits<float>::max();
    right = bottom = std::numeric_limits<float>::lowest();
    for (const PuppetQuad& quad : quads) {
        for (const BoxVertex& corner : quad.corners) {
            const cVector3 at = cVector3{corner.x, corner.y, 0.0f}.TransformCoord(quad.world);
            // The world's y grows upward.
            left = std::min(left, at.x);
            right = std::max(right, at.x);
            // Negating y swaps the ends: corners from -20 to 30 in the world give a top of -30 and
            // a bottom of 20.
            top = std::min(top, -at.y);
            bottom = std::max(bottom, -at.y);
        }
    }
    return right > left && bottom > top;
}

// Unlike SetBonePosition, this does not pose the skeletons; the scale shows when they are next
// evaluated.
bool cSkelAnimSkin::SetRootScale(float scaleX, float scaleY)
{
    if (!m_main) {
        return false;
    }
    const auto scale = [&](cSkelAnimBone& skeleton) {
        SkelBone* bone = skeleton.FindBone(u"root");
        if (!bone) {
            return false;
        }
        bone->scaleX = scaleX;
        bone->scaleY = scaleY;
        bone->BuildLocalMatrix(RendererKind());
        return true;
    };
    for (const auto& skeleton : m_skeletons) {
        if (skeleton.get() != m_main && !scale(*skeleton)) {
            return false;
        }
    }
    return scale(*m_main);
}

// Replaces the bone's flags rather than toggling them, in each skeleton. The cull modes are then
// worked out afresh, since a flipped bone affects every part below it.
bool cSkelAnimSkin::SetBoneFlip(std::u16string_view name, std::uint8_t flags)
{
    if (!m_main) {
        return false;
    }
    for (const auto& skeleton : m_skeletons) {
        SkelBone* bone = skeleton->FindBone(name);
        if (!bone) {
            return false;
        }
        bone->flipFlags = flags;
        bone->BuildLocalMatrix(RendererKind());
    }
    return ApplyPartFlips();
}

// Bone images are reset only when stopping, never when starting.
bool cSkelAnimSkin::SetAnimating(bool animating, bool resetImages)
{
    for (const auto& skeleton : m_skeletons) {
        skeleton->SetAnimating(animating);
        if (resetImages && !animating && !skeleton->ResetBoneImages(false)) {
            return false;
        }
    }
    return true;
}

// A skeleton that is not animating still gets its world matrices refreshed, so edits to its bones
// show.
bool cSkelAnimSkin::UpdatePose(bool force)
{
    if (!m_main) {
        return false;
    }
    return m_main->IsAnimating() ? m_main->UpdateAnimation(force) : m_main->UpdateWorldTransforms();
}

bool cSkelAnimSkin::SetBlendStyle(int style)
{
    for (const auto& part : m_parts) {
        if (part->imageBox && !part->imageBox->SetBlendStyle(style)) {
            return false;
        }
    }
    return true;
}

// Only the first part of that name with a box is reset. Having none is a success.
bool cSkelAnimSkin::ResetShadowBlend()
{
    for (const auto& part : m_parts) {
        if (part->name == u"shadow" && part->imageBox) {
            return part->imageBox->SetBlendStyle(0);
        }
    }
    return true;
}

bool cSkelAnimSkin::SetBoneImageSize(std::u16string_view name, int width, int height)
{
    SkelBone* bone = m_main ? m_main->FindBone(name) : nullptr;
    return bone && bone->imageBox && bone->imageBox->SetFrameSize(0, width, height);
}

// Mirroring one axis reverses the winding of a quad, so each flip between the part and its topmost
// parent swaps the culled side, and pairs cancel out. A part with kFlipX under a bone with both
// flags toggles three times: 3, 2, 3, 2.
bool cSkelAnimSkin::ApplyPartFlips()
{
    const int rendererCull = m_renderer ? m_renderer->GetCullMode() : 3;
    for (const auto& part : m_parts) {
        if (!part->imageBox) {
            continue;
        }
        cAnimationBox& box = *part->imageBox;
        // Starting again from the renderer's mode makes repeated calls give the same result
        // instead of piling up toggles.
        box.SetCullMode(rendererCull);
        for (const SkelBone* link = part.get(); link; link = link->parent) {
            if (link->flipFlags & kFlipX) {
                ToggleCull(box, rendererCull);
            }
            if (link->flipFlags & kFlipY) {
                ToggleCull(box, rendererCull);
            }
        }
    }
    return true;
}

} // namespace Lumra
