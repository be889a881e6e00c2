// The animation half of the skeleton: the clock, key lookup, interpolation
// and the operations that edit key tracks.
#include "graphics/SkelAnimBone.h"

#include "framework/GameClock.h"
#include "framework/Saturate.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace Lumra {
namespace {

// Length, in frames, of the stretch that the lead-in shift opens before the first key.
constexpr std::int32_t kLeadInFrames = 14;

// The two keys around a moment; t runs from 0 at `previous` to 1 at `next`.
struct KeyPair {
    std::size_t previous = 0;
    std::size_t next = 0;
    float t = 0;
};

template <class Key>
KeyPair FindKeyPair(const std::vector<Key>& keys, std::int32_t nextFrame, float weight, std::int32_t first,
                    std::int32_t last, bool loop)
{
    KeyPair pair;
    const std::size_t n = keys.size();
    std::size_t i = 0;
    while (i < n && keys[i].frame < nextFrame) {
        ++i;
    }
    if (i < n) {
        pair.next = i;
        // Before the first key, a looping track blends from its last key; otherwise both indices
        // name the first key and its value is held.
        pair.previous = i > 0 ? i - 1 : (loop ? n - 1 : 0);
    } else if (loop) {
        pair.next = 0;
        pair.previous = n - 1;
    } else {
        // Past the last key without a loop, the last value is held.
        pair.previous = pair.next = n - 1;
        pair.t = 0;
        return pair;
    }
    const float c = static_cast<float>(keys[pair.next].frame);
    const float d = static_cast<float>(keys[pair.previous].frame);
    const float N = static_cast<float>(nextFrame);
    const float F0 = static_cast<float>(first);
    const float F1 = static_cast<float>(last);
    if (d < c) {
        pair.t = (std::fabs(N - d) - (1 - weight)) / std::fabs(c - d);
    } else if (d == c) {
        pair.t = 0;
    } else {
        // Looping from the last key around to the first.
        const float h = std::fabs(F1 - d) + 1;
        const float l = N < d ? h + std::fabs(N - F0) : std::fabs(N - d);
        pair.t = (l - (1 - weight)) / (std::fabs(c - F0) + h);
    }
    return pair;
}

// Images and visibility cannot be blended. They keep the previous key's value until t all but
// reaches 1, with a tolerance for float rounding.
bool NearOne(float t)
{
    return std::fabs(1 - t) < 1e-5f;
}

template <class Key> void SortTrack(std::vector<Key>& track)
{
    std::stable_sort(track.begin(), track.end(), [](const Key& a, const Key& b) { return a.frame < b.frame; });
}

// Keeps the track sorted and holds one key per frame: a key on a frame already taken goes through
// `assign` instead of being added. A first key at frame 12 also gets a default key at 0, so the
// value moves from the default towards it.
template <class Key, class Assign> void InsertKey(std::vector<Key>& track, const Key& key, Assign assign)
{
    if (track.empty() && key.frame > 0) {
        track.push_back(Key{}); // the default pose at frame 0
    }
    for (Key& held : track) {
        if (held.frame == key.frame) {
            assign(held, key);
            SortTrack(track);
            return;
        }
    }
    track.push_back(key);
    SortTrack(track);
}

// Keys at 0 and 10 become 14 and 24, and a copy of the first is put at 0, so the opening value is
// held through the lead-in. An empty track stays empty and so keeps leaving the bone at its base
// values.
template <class Key> void ShiftTrackForLeadIn(std::vector<Key>& track)
{
    if (track.empty()) {
        return;
    }
    for (Key& key : track) {
        const std::int64_t frame = std::int64_t{key.frame} + kLeadInFrames;
        key.frame = static_cast<std::int32_t>(std::clamp<std::int64_t>(frame, 0, INT32_MAX));
    }
    Key first = track.front();
    first.frame = 0;
    track.push_back(first);
    SortTrack(track);
}

// Both ends are included. A track may end up empty, and EvaluateBone then skips it.
template <class Key> void RemoveKeys(std::vector<Key>& track, std::int32_t first, std::int32_t last)
{
    std::erase_if(track, [&](const Key& key) { return first <= key.frame && key.frame <= last; });
}

std::uint32_t BlendColour(std::uint32_t from, std::uint32_t to, float t)
{
    std::uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const float a = static_cast<float>((from >> shift) & 0xFF);
        const float b = static_cast<float>((to >> shift) & 0xFF);
        const float c = std::floor((b - a) * t + a + 0.5f);
        const auto channel = static_cast<std::uint32_t>(std::clamp(c, 0.0f, 255.0f));
        out |= channel << shift;
    }
    return out;
}

// The frame before the last; a file may end its range on the lowest frame.
std::int32_t FrameBefore(std::int32_t frame)
{
    return SaturateToInt32(std::int64_t{frame} - 1);
}

} // namespace

// Advances the clock by the real time since the last call, picks the frame pair and weight, and
// poses the bones if something changed. `force` runs it while stopped and poses regardless.
bool cSkelAnimBone::UpdateAnimation(bool force)
{
    if (!force && !playing) {
        return true;
    }
    const std::uint32_t tick = timeGetTime();
    // The first call counts no time. Unsigned subtraction stays right when timeGetTime wraps
    // around to 0.
    const std::uint32_t elapsed = m_ticking ? tick - m_lastTick : 0;
    m_ticking = true;
    m_lastTick = tick;
    SkeletonClock& c = m_clock;
    const float now = static_cast<float>(tick);
    c.timeNow = now;
    // A divisor of 0 would make every frame infinite; treat it as the default.
    const float divisor = c.clockDivisor != 0 ? static_cast<float>(c.clockDivisor) : 160.0f;
    // With the default divisor of 160, one millisecond is 0.03 frames, so 100 ms move the position
    // by 3 frames.
    c.framePosition += static_cast<float>(elapsed) * 4.8f / divisor;

    const float truncated = std::trunc(c.framePosition);
    // Converting a float outside the int range is undefined, so such a position, or a NaN, counts
    // as frame 0. The limit is the largest float below 2^31.
    const std::int32_t whole = std::fabs(truncated) < 2147483520.0f ? static_cast<std::int32_t>(truncated) : 0;
    const std::int32_t m = std::max(whole, 0);
    float fraction = c.framePosition - static_cast<float>(whole);
    if (c.currentFrame < m) {
        if (std::int64_t{m} + 1 <= c.lastFrame) {
            c.currentFrame = m;
            c.nextFrame = m + 1;
        } else if (c.loop) {
            const std::int64_t span = std::int64_t{c.lastFrame} - c.firstFrame + 1;
            // Wraps the position into the range and keeps its fraction. With frames 0 to 19, a
            // position of 20.4 becomes 0.4, with current frame 0 and next frame 1. At frame 19 the
            // next frame is 0, which blends the end into the start.
            if (span > 0) {
                const std::int64_t current = c.firstFrame + (std::int64_t{m} - c.firstFrame) % span;
                c.currentFrame = static_cast<std::int32_t>(current);
                c.nextFrame = static_cast<std::int32_t>(c.firstFrame + (current - c.firstFrame + 1) % span);
                c.framePosition = c.framePosition - static_cast<float>(m) + static_cast<float>(c.currentFrame);
            }
        } else {
            // The end of a run without a loop: the last two frames with a weight of 1 put the pose
            // exactly on lastFrame.
            playing = false;
            c.currentFrame = std::max(c.firstFrame, FrameBefore(c.lastFrame));
            c.nextFrame = c.lastFrame;
            c.framePosition = static_cast<float>(c.currentFrame);
            fraction = 1;
        }
    }
    // A step of whole frames leaves the weight where it was, yet the pose
    // moved: a changed frame pair also re-evaluates.
    const bool frameMoved = c.evaluatedCurrentFrame != c.currentFrame || c.evaluatedNextFrame != c.nextFrame;
    c.evaluatedCurrentFrame = c.currentFrame;
    c.evaluatedNextFrame = c.nextFrame;
    c.timeLastUpdate = now;
    const float previousWeight = c.blendWeight;
    c.blendWeight = std::clamp(fraction, 0.0f, 1.0f);
    if (force || frameMoved || std::fabs(fraction - previousWeight) >= 1e-5f) {
        for (SkelBone* item : m_drawList) {
            // Only bones without a parent start an evaluation; the recursion reaches the others,
            // so each is posed after its parent.
            if (!item->parent) {
                EvaluateSubtree(*item);
            }
        }
    }
    return true;
}

// Rewinds to firstFrame and poses the bones at once. It never turns `playing` on, and while that
// is false, unforced updates do nothing.
bool cSkelAnimBone::StartAnimation()
{
    SkeletonClock& c = m_clock;
    const std::int64_t span = std::int64_t{c.lastFrame} - c.firstFrame + 1;
    c.blendWeight = 0;
    c.currentFrame = c.firstFrame;
    // The modulo keeps the next frame in range: a range of one frame gives 1 % 1 = 0, so the next
    // frame is the first one again.
    c.nextFrame = static_cast<std::int32_t>(c.firstFrame + (span > 0 ? 1 % span : 0));
    c.evaluatedCurrentFrame = c.currentFrame;
    c.framePosition = static_cast<float>(c.currentFrame);
    c.evaluatedNextFrame = c.nextFrame;
    if (c.currentFrame == c.lastFrame && !c.loop) {
        c.currentFrame = std::max(c.firstFrame, FrameBefore(c.lastFrame));
        c.evaluatedNextFrame = c.lastFrame;
        c.blendWeight = 1;
    }
    const std::uint32_t tick = timeGetTime();
    // Resetting the tick keeps the time since the last update from counting in the forced update
    // below.
    m_lastTick = tick;
    m_ticking = true;
    c.timeNow = c.timeLastUpdate = c.startTime = static_cast<float>(tick);
    return UpdateAnimation(true);
}

// Builds the bone's matrix from its base values and its tracks, relative to its parent. It lands
// in worldMatrix, which is a true world matrix only after EvaluateSubtree has multiplied in the
// parent. Empty tracks contribute nothing.
void cSkelAnimBone::EvaluateBone(SkelBone& bone) const
{
    const SkeletonClock& c = m_clock;
    const std::int32_t N = c.evaluatedNextFrame;
    const float w = c.blendWeight;
    const bool loop = c.loop != 0;
    const BoneTracks& tracks = bone.tracks;

    cMatrix4 m = MatrixScaling(bone.scaleX, bone.scaleY, 1);
    if (!tracks.scale.empty()) {
        const KeyPair k = FindKeyPair(tracks.scale, N, w, c.firstFrame, c.lastFrame, loop);
        const ScaleKey& p = tracks.scale[k.previous];
        const ScaleKey& i = tracks.scale[k.next];
        const float sx = (i.scaleX - p.scaleX) * k.t + p.scaleX;
        const float sy = (i.scaleY - p.scaleY) * k.t + p.scaleY;
        // The track scales the base instead of replacing it: a base of 2 with a blended key of 1.5
        // gives 3.
        m.m[0][0] = sx * bone.scaleX;
        m.m[1][1] = bone.scaleY * sy;
    }
    cMatrix4 trackRotation;
    if (!tracks.rotation.empty()) {
        const KeyPair k = FindKeyPair(tracks.rotation, N, w, c.firstFrame, c.lastFrame, loop);
        const cQuaternion from = QuaternionRotationZ(tracks.rotation[k.previous].angle);
        const cQuaternion to = QuaternionRotationZ(tracks.rotation[k.next].angle);
        cQuaternion blended;
        QuaternionSlerp(from, k.t, &blended, to);
        trackRotation.SetFromQuaternion(blended);
    }
    float trackX = 0;
    float trackY = 0;
    if (!tracks.position.empty()) {
        const KeyPair k = FindKeyPair(tracks.position, N, w, c.firstFrame, c.lastFrame, loop);
        const PositionKey& p = tracks.position[k.previous];
        const PositionKey& i = tracks.position[k.next];
        trackX = (i.x - p.x) * k.t + p.x;
        trackY = (i.y - p.y) * k.t + p.y;
    }
    // Image, colour and visibility tracks act on the box, so a bone without one ignores them.
    if (cAnimationBox* box = bone.imageBox.get()) {
        if (!tracks.image.empty()) {
            const KeyPair k = FindKeyPair(tracks.image, N, w, c.firstFrame, c.lastFrame, loop);
            const std::uint32_t value = tracks.image[NearOne(k.t) ? k.next : k.previous].index;
            if (value != box->GetCurrentFrameIndex()) {
                // The sum is taken in 64 bits because the index is unsigned and the offset may be
                // negative. A result outside the box leaves the shown frame alone.
                const std::int64_t shown = std::int64_t{value} + bone.startFrameOffset;
                if (shown >= 0 && static_cast<std::uint64_t>(shown) < box->GetFrameCount()) {
                    ShowBoxFrame(*box, static_cast<std::size_t>(shown));
                }
            }
        }
        if (!tracks.colour.empty()) {
            const KeyPair k = FindKeyPair(tracks.colour, N, w, c.firstFrame, c.lastFrame, loop);
            const std::uint32_t colour =
                BlendColour(tracks.colour[k.previous].colour, tracks.colour[k.next].colour, k.t);
            if (colour != box->GetColor()) {
                box->SetColor(colour);
            }
        }
        if (!tracks.visible.empty()) {
            const KeyPair k = FindKeyPair(tracks.visible, N, w, c.firstFrame, c.lastFrame, loop);
            const bool visible = tracks.visible[NearOne(k.t) ? k.next : k.previous].visible != 0;
            if (visible != box->IsVisible()) {
                box->SetVisible(visible);
            }
        }
    }
    // With row vectors the leftmost matrix acts first: scale, then the base rotation, then the
    // track's. The translation is added afterwards, so the bone's own scale and rotation do not
    // affect it.
    m = m * bone.BuildRotation(RendererKind());
    if (!tracks.rotation.empty()) {
        m = m * trackRotation;
    }
    m.m[3][0] += bone.x;
    // The base y grows downward and the world's upward, so a y of 30 moves the bone to -30.
    m.m[3][1] -= bone.y;
    if (!tracks.position.empty()) {
        // The track's y is added as it stands, unlike the base y.
        m.m[3][0] += trackX;
        m.m[3][1] += trackY;
    }
    bone.worldMatrix = m;
}

// The parent's world matrix must be final before its children are visited, because each child
// multiplies by it. The links must form a tree, as a cycle would recurse without end.
void cSkelAnimBone::EvaluateSubtree(SkelBone& bone) const
{
    EvaluateBone(bone);
    if (bone.parent) {
        bone.worldMatrix = bone.worldMatrix * bone.parent->worldMatrix;
    }
    for (SkelBone* child : bone.children) {
        EvaluateSubtree(*child);
    }
}

// Like the other single-key inserts below, this fails only if the name is empty or no bone has it.
// The pose is not refreshed here; the key counts from the next evaluation.
bool cSkelAnimBone::InsertPositionKey(std::u16string_view name, const PositionKey& key)
{
    SkelBone* bone = name.empty() ? nullptr : FindBone(name);
    if (!bone) {
        return false;
    }
    InsertKey(bone->tracks.position, key, [](PositionKey& held, const PositionKey& k) {
        held.x = std::floor(k.x + 0.5f);
        held.y = std::floor(k.y + 0.5f);
    });
    return true;
}

bool cSkelAnimBone::InsertScaleKey(std::u16string_view name, const ScaleKey& key)
{
    SkelBone* bone = name.empty() ? nullptr : FindBone(name);
    if (!bone) {
        return false;
    }
    InsertKey(bone->tracks.scale, key, [](ScaleKey& held, const ScaleKey& k) {
        held.scaleX = k.scaleX;
        held.scaleY = k.scaleY;
    });
    return true;
}

bool cSkelAnimBone::InsertRotationKey(std::u16string_view name, const RotationKey& key)
{
    SkelBone* bone = name.empty() ? nullptr : FindBone(name);
    if (!bone) {
        return false;
    }
    InsertKey(bone->tracks.rotation, key, [](RotationKey& held, const RotationKey& k) { held.angle = k.angle; });
    return true;
}

bool cSkelAnimBone::InsertImageKey(std::u16string_view name, const ImageKey& key)
{
    SkelBone* bone = name.empty() ? nullptr : FindBone(name);
    if (!bone) {
        return false;
    }
    InsertKey(bone->tracks.image, key, [](ImageKey& held, const ImageKey& k) { held.index = k.index; });
    return true;
}

bool cSkelAnimBone::InsertColorKey(std::u16string_view name, const ColorKey& key)
{
    SkelBone* bone = name.empty() ? nullptr : FindBone(name);
    if (!bone) {
        return false;
    }
    InsertKey(bone->tracks.colour, key, [](ColorKey& held, const ColorKey& k) { held.colour = k.colour; });
    return true;
}

bool cSkelAnimBone::InsertVisibleKey(std::u16string_view name, const VisibleKey& key)
{
    SkelBone* bone = name.empty() ? nullptr : FindBone(name);
    if (!bone) {
        return false;
    }
    InsertKey(bone->tracks.visible, key, [](VisibleKey& held, const VisibleKey& k) { held.visible = k.visible; });
    return true;
}

// Inserts keys for several bones on one frame, which must lie between 0 and lastFrame while the
// skeleton is animating. Entries without a bone name are skipped. A failure stops the loop, and
// keys already inserted stay.
bool cSkelAnimBone::InsertKeys(std::int32_t frame, const std::vector<BoneKeyEntry>& entries, bool* flag)
{
    if (!m_animating || frame < 0 || frame > m_clock.lastFrame) {
        return false;
    }
    if (flag) {
        *flag = false;
    }
    for (const BoneKeyEntry& e : entries) {
        if (e.boneName.empty()) {
            continue;
        }
        // Each mask bit selects one track, so 0x05 inserts a position key and a scale key and
        // leaves the other tracks alone.
        if ((e.mask & 0x02) && !InsertRotationKey(e.boneName, {frame, e.angle})) {
            return false;
        }
        if ((e.mask & 0x01) && !InsertPositionKey(e.boneName, {frame, e.x, e.y})) {
            return false;
        }
        if ((e.mask & 0x04) && !InsertScaleKey(e.boneName, {frame, e.scaleX, e.scaleY})) {
            return false;
        }
        if ((e.mask & 0x08) && !InsertImageKey(e.boneName, {frame, e.imageIndex})) {
            return false;
        }
        if ((e.mask & 0x10) && !InsertColorKey(e.boneName, {frame, e.colour})) {
            return false;
        }
        if ((e.mask & 0x20) && !InsertVisibleKey(e.boneName, {frame, e.visible})) {
            return false;
        }
        if (!AddBoneFlip(e.boneName, e.mask)) {
            return false;
        }
    }
    return true;
}

// Reaches all that is in the draw list, including skin parts attached to this skeleton. An empty
// track given a key after frame 0 also gets the default colour at 0 and blends from there.
bool cSkelAnimBone::SetColorKeyAll(const ColorKey& key)
{
    for (SkelBone* item : m_drawList) {
        InsertKey(item->tracks.colour, key, [](ColorKey& held, const ColorKey& k) { held.colour = k.colour; });
    }
    return true;
}

// Removes keys from `first` to `last` inclusive, over the whole draw list; a reversed range
// removes nothing.
bool cSkelAnimBone::RemovePositionKeys(std::int32_t first, std::int32_t last)
{
    for (SkelBone* item : m_drawList) {
        RemoveKeys(item->tracks.position, first, last);
    }
    return true;
}

bool cSkelAnimBone::RemoveColorKeys(std::int32_t first, std::int32_t last)
{
    for (SkelBone* item : m_drawList) {
        RemoveKeys(item->tracks.colour, first, last);
    }
    return true;
}

bool cSkelAnimBone::ResetColors()
{
    for (SkelBone* item : m_drawList) {
        item->tracks.colour.clear();
        item->BuildLocalMatrix(RendererKind());
        if (item->imageBox) {
            // With its colour track empty, EvaluateBone no longer sets the box's colour, so the
            // last blended one would stay without this reset to the neutral value.
            item->imageBox->SetColor(0xFFFFFFFFu);
        }
    }
    return true;
}

// The six tracks move together so that keys set for the same frame stay on the same frame. Skin
// animation sets use this too, for tracks that belong to no bone yet.
void ShiftTracksForLeadIn(BoneTracks& tracks)
{
    ShiftTrackForLeadIn(tracks.position);
    ShiftTrackForLeadIn(tracks.scale);
    ShiftTrackForLeadIn(tracks.rotation);
    ShiftTrackForLeadIn(tracks.image);
    ShiftTrackForLeadIn(tracks.colour);
    ShiftTrackForLeadIn(tracks.visible);
}

// The range grows with the keys, or the final 14 frames would be cut off: a lastFrame of 30
// becomes 44. firstFrame stays, so the lead-in plays too. Each call adds another lead-in.
bool cSkelAnimBone::ShiftKeysForLeadIn()
{
    for (SkelBone* item : m_drawList) {
        ShiftTracksForLeadIn(item->tracks);
    }
    m_clock.lastFrame =
        static_cast<std::int32_t>(std::min<std::int64_t>(std::int64_t{m_clock.lastFrame} + kLeadInFrames, INT32_MAX));
    return true;
}

} // namespace Lumra
