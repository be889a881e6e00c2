/*
 * Turns the three puppet formats into bytes and back. Each reader tests its magic, steps over it
 * and fills a local object, which is moved to the caller only once the records have been read, so
 * a failure leaves the caller's copy alone. Each writer emits the fields in the order its reader
 * takes them, so a change on one side needs the same change on the other. Texts and key tracks,
 * both stored as a 32-bit count and then the data, go through helpers shared by the formats.
 */
#include "graphics/PuppetFiles.h"

#include "framework/ByteStream.h"

#include <cstring>

namespace Lumra {
namespace {

// The size is tested first so that memcmp stays inside a short input: against a 12-byte magic, 11
// bytes give false without a compare.
bool HasMagic(std::span<const std::uint8_t> bytes, const char* magic, std::size_t size)
{
    return bytes.size() >= size && std::memcmp(bytes.data(), magic, size) == 0;
}

// The bytes are copied straight out of the remaining input, so the count has to be checked against
// it first. Pad then moves the reader past them.
bool ReadText(cByteReader& in, std::string& text)
{
    const std::uint32_t count = in.Get<std::uint32_t>();
    if (!in.Ok() || !in.Count(count, 1)) {
        return false;
    }
    text.assign(reinterpret_cast<const char*>(in.Rest().data()), count);
    in.Pad(count);
    return in.Ok();
}

// The count is in bytes, not characters, and no zero byte follows the text; ReadText relies on
// both.
void WriteText(cByteWriter& out, const std::string& text)
{
    out.Put(static_cast<std::uint32_t>(text.size())).Bytes(text.data(), text.size());
}

// Reads a count and its records; the count is checked against what remains
// before anything is allocated.
template <class Key, class ReadOne>
bool ReadTrack(cByteReader& in, std::size_t recordSize, std::vector<Key>& track, ReadOne readOne)
{
    const std::uint32_t count = in.Get<std::uint32_t>();
    if (!in.Ok() || !in.Count(count, recordSize)) {
        return false;
    }
    track.resize(count);
    for (Key& key : track) {
        readOne(key);
    }
    // The fields of a record are read without a test of their own, so this one answers for the
    // whole track.
    return in.Ok();
}

// The sizes are bytes in the file, not sizeof the key: a position takes 4 + 4 + 4 = 12, a visible
// key 4 + 1 + 3 of padding = 8. The order must match WriteTracks, and && stops at the first track
// that fails.
bool ReadTracks(cByteReader& in, BoneTracks& t)
{
    return ReadTrack(in, 12, t.position, [&](PositionKey& k) { in.Field(k.frame).Field(k.x).Field(k.y); }) &&
           ReadTrack(in, 12, t.scale, [&](ScaleKey& k) { in.Field(k.frame).Field(k.scaleX).Field(k.scaleY); }) &&
           ReadTrack(in, 8, t.rotation, [&](RotationKey& k) { in.Field(k.frame).Field(k.angle); }) &&
           ReadTrack(in, 8, t.image, [&](ImageKey& k) { in.Field(k.frame).Field(k.index); }) &&
           ReadTrack(in, 8, t.colour, [&](ColorKey& k) { in.Field(k.frame).Field(k.colour); }) &&
           ReadTrack(in, 8, t.visible, [&](VisibleKey& k) { in.Field(k.frame).Field(k.visible).Pad(3); });
}

// A track's count is written even when the track is empty, so empty tracks take 6 x 4 = 24 bytes,
// the figure the minimum sizes below build on.
void WriteTracks(cByteWriter& out, const BoneTracks& t)
{
    out.Put(static_cast<std::uint32_t>(t.position.size()));
    for (const PositionKey& k : t.position) {
        out.Field(k.frame).Field(k.x).Field(k.y);
    }
    out.Put(static_cast<std::uint32_t>(t.scale.size()));
    for (const ScaleKey& k : t.scale) {
        out.Field(k.frame).Field(k.scaleX).Field(k.scaleY);
    }
    out.Put(static_cast<std::uint32_t>(t.rotation.size()));
    for (const RotationKey& k : t.rotation) {
        out.Field(k.frame).Field(k.angle);
    }
    out.Put(static_cast<std::uint32_t>(t.image.size()));
    for (const ImageKey& k : t.image) {
        out.Field(k.frame).Field(k.index);
    }
    out.Put(static_cast<std::uint32_t>(t.colour.size()));
    for (const ColorKey& k : t.colour) {
        out.Field(k.frame).Field(k.colour);
    }
    out.Put(static_cast<std::uint32_t>(t.visible.size()));
    for (const VisibleKey& k : t.visible) {
        // Three filler bytes bring the 5 bytes of data up to the 8 that ReadTracks expects.
        out.Field(k.frame).Field(k.visible).Pad(3);
    }
}

// The smallest a bone, part or entry can be: its fixed fields, empty texts
// and empty tracks. Counts of records are checked against it first.
constexpr std::size_t kMinBoneRecord = 29 + 4 + 4 + 6 * 4;
// 38 is the placement's 28 plus 4 + 1 + 1 + 4 for the fields up to the depth, and 64 the sixteen
// floats of the matrix. The three fours are the two names' counts and the image count. The bone's
// 29 is the same 28 and its flip byte.
constexpr std::size_t kMinPartRecord = 38 + 64 + 4 + 4 + 4;
// This comes to 32, so a count of 4 with 100 bytes left is refused, as it would need at least 128.
// A new fixed field must be added here too.
constexpr std::size_t kMinAnimEntry = 4 + 4 + 6 * 4;

// The placement in file order, for the reader and the writer alike.
template <class IO, class P> IO& PlacementFields(IO& io, P& p)
{
    // P is const for a writer and mutable for a reader. Returning io lets the caller chain the
    // fields that differ between bone and part.
    return io.Field(p.x).Field(p.y).Field(p.length).Field(p.angle).Field(p.scaleX).Field(p.scaleY).Field(p.imageIndex);
}

} // namespace

bool HasSkeletonMagic(std::span<const std::uint8_t> bytes)
{
    return HasMagic(bytes, kSkeletonMagic, sizeof kSkeletonMagic);
}
bool HasSkinMagic(std::span<const std::uint8_t> bytes)
{
    return HasMagic(bytes, kSkinMagic, sizeof kSkinMagic);
}
bool HasSkinAnimMagic(std::span<const std::uint8_t> bytes)
{
    return HasMagic(bytes, kSkinAnimMagic, sizeof kSkinAnimMagic);
}

bool ReadSkeletonFile(std::span<const std::uint8_t> bytes, SkeletonFile& out)
{
    if (!HasSkeletonMagic(bytes)) {
        return false;
    }
    cByteReader in(bytes);
    in.Pad(sizeof kSkeletonMagic);
    SkeletonFile file;
    SkeletonClock& c = file.clock;
    in.Field(c.firstFrame).Field(c.lastFrame).Field(c.frameRate).Field(c.clockDivisor);
    in.Field(c.currentFrame).Field(c.nextFrame).Field(c.framePosition).Field(c.timeNow);
    in.Field(c.timeLastUpdate).Field(c.startTime).Field(c.evaluatedCurrentFrame).Field(c.evaluatedNextFrame);
    in.Field(c.blendWeight).Field(c.loop);
    const std::uint32_t count = in.Get<std::uint32_t>();
    // The clock's fourteen fields are read untested above, so this Ok covers them as well as the
    // count.
    if (!in.Ok() || !in.Count(count, kMinBoneRecord)) {
        return false;
    }
    file.bones.resize(count);
    for (SkeletonBoneRecord& b : file.bones) {
        PlacementFields(in, b).Field(b.flipFlags);
        // A file that ends inside the placement is caught here, because ReadText tests the reader
        // before it uses its count.
        if (!ReadText(in, b.name) || !ReadText(in, b.parentName) || !ReadTracks(in, b.tracks)) {
            return false;
        }
    }
    out = std::move(file);
    return true;
}

std::vector<std::uint8_t> WriteSkeletonFile(const SkeletonFile& file)
{
    std::vector<std::uint8_t> bytes;
    cByteWriter out(bytes);
    const SkeletonClock& c = file.clock;
    // sizeof includes the literal's zero byte, the same length the reader compares and skips.
    out.Bytes(kSkeletonMagic, sizeof kSkeletonMagic);
    out.Field(c.firstFrame).Field(c.lastFrame).Field(c.frameRate).Field(c.clockDivisor);
    out.Field(c.currentFrame).Field(c.nextFrame).Field(c.framePosition).Field(c.timeNow);
    out.Field(c.timeLastUpdate).Field(c.startTime).Field(c.evaluatedCurrentFrame).Field(c.evaluatedNextFrame);
    out.Field(c.blendWeight).Field(c.loop);
    out.Put(static_cast<std::uint32_t>(file.bones.size()));
    for (const SkeletonBoneRecord& b : file.bones) {
        PlacementFields(out, b).Field(b.flipFlags);
        WriteText(out, b.name);
        WriteText(out, b.parentName);
        WriteTracks(out, b.tracks);
    }
    return bytes;
}

bool ReadSkinFile(std::span<const std::uint8_t> bytes, SkinFile& out)
{
    if (!HasSkinMagic(bytes)) {
        return false;
    }
    cByteReader in(bytes);
    in.Pad(sizeof kSkinMagic);
    SkinFile file;
    const std::uint32_t count = in.Get<std::uint32_t>();
    if (!in.Ok() || !in.Count(count, kMinPartRecord)) {
        return false;
    }
    file.parts.resize(count);
    for (SkinPartRecord& p : file.parts) {
        // The reserved values are kept rather than skipped, so that reading and then writing a
        // skin carries them through.
        PlacementFields(in, p).Field(p.reserved).Field(p.reservedByte).Field(p.flipFlags).Field(p.depth);
        for (float& v : p.baseMatrix) {
            in.Field(v);
        }
        if (!ReadText(in, p.name) || !ReadText(in, p.parentName)) {
            return false;
        }
        const std::uint32_t images = in.Get<std::uint32_t>();
        // 4 is the smallest an image name can be, the count of an empty text. Testing it before
        // the resize keeps a damaged count from causing a huge allocation.
        if (!in.Ok() || !in.Count(images, 4)) {
            return false;
        }
        p.images.resize(images);
        for (std::string& image : p.images) {
            if (!ReadText(in, image)) {
                return false;
            }
        }
    }
    if (!in.Ok()) {
        return false;
    }
    out = std::move(file);
    return true;
}

std::vector<std::uint8_t> WriteSkinFile(const SkinFile& file)
{
    std::vector<std::uint8_t> bytes;
    cByteWriter out(bytes);
    out.Bytes(kSkinMagic, sizeof kSkinMagic);
    out.Put(static_cast<std::uint32_t>(file.parts.size()));
    for (const SkinPartRecord& p : file.parts) {
        PlacementFields(out, p).Field(p.reserved).Field(p.reservedByte).Field(p.flipFlags).Field(p.depth);
        for (float v : p.baseMatrix) {
            out.Field(v);
        }
        WriteText(out, p.name);
        WriteText(out, p.parentName);
        // Written even for a part without images, since the reader takes a count for each part.
        out.Put(static_cast<std::uint32_t>(p.images.size()));
        for (const std::string& image : p.images) {
            WriteText(out, image);
        }
    }
    return bytes;
}

bool ReadSkinAnimFile(std::span<const std::uint8_t> bytes, SkinAnimFile& out)
{
    if (!HasSkinAnimMagic(bytes)) {
        return false;
    }
    cByteReader in(bytes);
    in.Pad(sizeof kSkinAnimMagic);
    SkinAnimFile file;
    const std::uint32_t count = in.Get<std::uint32_t>();
    if (!in.Ok() || !in.Count(count, kMinAnimEntry)) {
        return false;
    }
    file.entries.resize(count);
    for (SkinAnimEntry& e : file.entries) {
        if (!ReadText(in, e.partName) || !ReadText(in, e.parentName) || !ReadTracks(in, e.tracks)) {
            return false;
        }
    }
    // No last Ok is needed: each entry ends with the test inside ReadTracks, and with no entries
    // the test beside the count was the last read.
    out = std::move(file);
    return true;
}

// Without entries the result is 16 bytes: the 12-byte magic and a zero count.
std::vector<std::uint8_t> WriteSkinAnimFile(const SkinAnimFile& file)
{
    std::vector<std::uint8_t> bytes;
    cByteWriter out(bytes);
    out.Bytes(kSkinAnimMagic, sizeof kSkinAnimMagic);
    out.Put(static_cast<std::uint32_t>(file.entries.size()));
    for (const SkinAnimEntry& e : file.entries) {
        WriteText(out, e.partName);
        WriteText(out, e.parentName);
        WriteTracks(out, e.tracks);
    }
    return bytes;
}

} // namespace Lumra
