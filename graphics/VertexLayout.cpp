/*
 * Works out where each component of a flexible vertex format lies and moves vertices from one
 * format to another. A format is split into six component slots in a fixed order; summing their
 * sizes gives the vertex size, and walking two such lists side by side gives the offsets for a
 * relayout.
 */
#include "graphics/VertexLayout.h"

#include "graphics/VertexBuffer.h"

#include <algorithm>
#include <cstring>

namespace Lumra {

namespace {

// The position types beyond kFvfXyz and kFvfXyzRhw: xyz with one to five
// blend weights, and xyzw; the mask picks the type out of a format.
enum ePositionType : std::uint32_t {
    kPositionBlend1 = 0x006,
    kPositionBlend2 = 0x008,
    kPositionBlend3 = 0x00A,
    kPositionBlend4 = 0x00C,
    kPositionBlend5 = 0x00E,
    kPositionXyzw = 0x4002,
    // Position types share bits, as 0x4002 contains kFvfXyz, so the masked value has to be
    // compared whole and not bit by bit.
    kPositionMask = 0x400E,
};

std::uint32_t PositionSize(std::uint32_t format)
{
    switch (format & kPositionMask) {
    case kFvfXyz:
        return 12;
    case kFvfXyzRhw:
        return 16;
    // Each blend weight adds a 4-byte float to the 12 bytes of xyz.
    case kPositionBlend1:
        return 16;
    case kPositionBlend2:
        return 20;
    case kPositionBlend3:
        return 24;
    case kPositionBlend4:
        return 28;
    case kPositionBlend5:
        return 32;
    case kPositionXyzw:
        return 16;
    default:
        return 0;
    }
}

// The components in their fixed order; the position is one component whose
// identity is its type value.
struct Component {
    std::uint32_t size;
    std::uint32_t identity;
};

constexpr int kComponents = 6;

// An absent component keeps its slot with size 0, so the same index means the same component in
// any two formats.
void Components(std::uint32_t format, Component out[kComponents])
{
    out[0] = {PositionSize(format), format & kPositionMask};
    out[1] = {(format & kFvfNormal) ? 12u : 0u, kFvfNormal};
    out[2] = {(format & kFvfPointSize) ? 4u : 0u, kFvfPointSize};
    out[3] = {(format & kFvfDiffuse) ? 4u : 0u, kFvfDiffuse};
    out[4] = {(format & kFvfSpecular) ? 4u : 0u, kFvfSpecular};
    // The identity is the same whatever the number of sets, which lets texture blocks of different
    // sizes match.
    out[5] = {TexCoordBlockSize(format), 0xF00};
}

} // namespace

std::uint32_t TexCoordBlockSize(std::uint32_t format)
{
    // Each set has a two-bit size code from bit 16 up, so 8 sets use up the 32 bits; a ninth would
    // shift too far.
    const std::uint32_t sets = std::min<std::uint32_t>((format & 0xF00) >> 8, 8);
    std::uint32_t size = 0;
    for (std::uint32_t i = 0; i < sets; ++i) {
        // The codes 0 to 3 mean two, three, four and one floats.
        static constexpr std::uint32_t kSetSize[4] = {8, 12, 16, 4};
        size += kSetSize[(format >> (16 + 2 * i)) & 3];
    }
    return size;
}

// For example 0x142, xyz with diffuse and one plain texture set, gives 12 + 4 + 8 = 24.
std::uint32_t VertexFormatSize(std::uint32_t format)
{
    Component parts[kComponents];
    Components(format, parts);
    std::uint32_t size = 0;
    for (const Component& part : parts) {
        size += part.size;
    }
    return size;
}

std::vector<std::uint8_t> RelayoutVertices(std::span<const std::uint8_t> data, std::uint32_t count,
                                           std::uint32_t oldStride, std::uint32_t oldFormat, std::uint32_t newStride,
                                           std::uint32_t newFormat)
{
    std::vector<std::uint8_t> out(std::size_t(count) * newStride, 0);
    Component oldParts[kComponents];
    Component newParts[kComponents];
    Components(oldFormat, oldParts);
    Components(newFormat, newParts);
    for (std::uint32_t v = 0; v < count; ++v) {
        const std::size_t oldBase = std::size_t(v) * oldStride;
        if (oldBase + oldStride > data.size()) {
            break; // the rest stays zero
        }
        const std::uint8_t* src = data.data() + oldBase;
        std::uint8_t* dst = out.data() + std::size_t(v) * newStride;
        std::uint32_t read = 0;
        std::uint32_t written = 0;
        for (int c = 0; c < kComponents; ++c) {
            const Component& from = oldParts[c];
            const Component& to = newParts[c];
            // Positions match only when their types are equal; xyz does not carry over into
            // xyzrhw, which stays zero.
            if (to.size > 0 && from.size > 0 && from.identity == to.identity) {
                std::uint32_t n = std::min(from.size, to.size);
                // A stride may be shorter than its format's size; both limits keep the copy inside
                // its own vertex.
                n = std::min(n, oldStride > read ? oldStride - read : 0);
                n = std::min(n, newStride > written ? newStride - written : 0);
                std::memcpy(dst + written, src + read, n);
            }
            // Both offsets advance even when nothing was copied. Dropping the normal from xyz,
            // normal, diffuse reads diffuse at 24 and writes it at 12.
            read += from.size;
            written += to.size;
        }
    }
    return out;
}

std::uint32_t IndexAt(const std::uint8_t* indices, std::uint32_t indexSize, std::uint32_t i)
{
    // Any size other than 4 is read as 2 bytes; memcpy spares the byte pointer from having to be
    // aligned.
    if (indexSize == 4) {
        std::uint32_t index = 0;
        std::memcpy(&index, indices + std::size_t(i) * 4, 4);
        return index;
    }
    std::uint16_t small = 0;
    std::memcpy(&small, indices + std::size_t(i) * 2, 2);
    return small;
}

} // namespace Lumra
