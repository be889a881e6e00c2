#pragma once

// The three puppet file formats as plain data: skeleton with animation
// (".lskl"), skin (".lskn") and skin animation. One reader and one writer per
// format over bytes; a reader checks the whole file before it hands anything
// back, so a short or damaged file never half-loads.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace Lumra {

struct PositionKey {
    std::int32_t frame = 0;
    float x = 0;
    float y = 0;
    bool operator==(const PositionKey&) const = default;
};
struct ScaleKey {
    std::int32_t frame = 0;
    float scaleX = 1;
    float scaleY = 1;
    bool operator==(const ScaleKey&) const = default;
};
struct RotationKey {
    std::int32_t frame = 0;
    float angle = 0;
    bool operator==(const RotationKey&) const = default;
};
struct ImageKey {
    std::int32_t frame = 0;
    std::uint32_t index = 0;
    bool operator==(const ImageKey&) const = default;
};
struct ColorKey {
    std::int32_t frame = 0;
    std::uint32_t colour = 0xFFFFFFFFu;
    bool operator==(const ColorKey&) const = default;
};
struct VisibleKey {
    std::int32_t frame = 0;
    std::uint8_t visible = 1;
    bool operator==(const VisibleKey&) const = default;
};

// The six key tracks of one bone or part, each sorted by frame.
struct BoneTracks {
    std::vector<PositionKey> position;
    std::vector<ScaleKey> scale;
    std::vector<RotationKey> rotation;
    std::vector<ImageKey> image;
    std::vector<ColorKey> colour;
    std::vector<VisibleKey> visible;
    bool operator==(const BoneTracks&) const = default;
};

// Where a bone or part sits on its parent, and its image: what the skeleton
// and skin files both record first, and a live bone keeps.
struct BonePlacement {
    float x = 0;
    float y = 0;
    float length = 0;
    float angle = 0;
    float scaleX = 1;
    float scaleY = 1;
    std::int32_t imageIndex = 0;
    bool operator==(const BonePlacement&) const = default;
};

// Texts in the files are 8-bit; we keep them as UTF-8 bytes.
struct SkeletonBoneRecord : BonePlacement {
    std::uint8_t flipFlags = 0;
    std::string name;
    std::string parentName;
    BoneTracks tracks;
    bool operator==(const SkeletonBoneRecord&) const = default;
};

struct SkeletonClock {
    std::int32_t firstFrame = 0;
    std::int32_t lastFrame = 32;
    std::int32_t frameRate = 30;
    std::int32_t clockDivisor = 160;
    std::int32_t currentFrame = 0;
    std::int32_t nextFrame = 0;
    float framePosition = 0;
    float timeNow = 0;
    float timeLastUpdate = 0;
    float startTime = 0;
    std::int32_t evaluatedCurrentFrame = 0;
    std::int32_t evaluatedNextFrame = 0;
    float blendWeight = 0;
    std::uint8_t loop = 1;
    bool operator==(const SkeletonClock&) const = default;
};

struct SkeletonFile {
    SkeletonClock clock;
    std::vector<SkeletonBoneRecord> bones;
    bool operator==(const SkeletonFile&) const = default;
};

struct SkinPartRecord : BonePlacement {
    std::uint32_t reserved = 0;
    std::uint8_t reservedByte = 0;
    std::uint8_t flipFlags = 0;
    std::int32_t depth = 1000;
    float baseMatrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    std::string name;
    std::string parentName;
    std::vector<std::string> images;
    bool operator==(const SkinPartRecord&) const = default;
};

struct SkinFile {
    std::vector<SkinPartRecord> parts;
    bool operator==(const SkinFile&) const = default;
};

struct SkinAnimEntry {
    std::string partName;
    std::string parentName;
    BoneTracks tracks;
    bool operator==(const SkinAnimEntry&) const = default;
};

struct SkinAnimFile {
    std::vector<SkinAnimEntry> entries;
    bool operator==(const SkinAnimFile&) const = default;
};

inline constexpr char kSkeletonMagic[12] = "LUSKLANV100";
inline constexpr char kSkinMagic[11] = "LUSKINV100";
inline constexpr char kSkinAnimMagic[12] = "LUSKNANV100";

// True when the bytes begin with the format's magic and its zero byte.
bool HasSkeletonMagic(std::span<const std::uint8_t> bytes);
bool HasSkinMagic(std::span<const std::uint8_t> bytes);
bool HasSkinAnimMagic(std::span<const std::uint8_t> bytes);

// False (out untouched) for a wrong magic, a file that ends early, or a count
// that runs past the end. Bytes after the last record are ignored.
bool ReadSkeletonFile(std::span<const std::uint8_t> bytes, SkeletonFile& out);
bool ReadSkinFile(std::span<const std::uint8_t> bytes, SkinFile& out);
bool ReadSkinAnimFile(std::span<const std::uint8_t> bytes, SkinAnimFile& out);

std::vector<std::uint8_t> WriteSkeletonFile(const SkeletonFile& file);
std::vector<std::uint8_t> WriteSkinFile(const SkinFile& file);
std::vector<std::uint8_t> WriteSkinAnimFile(const SkinAnimFile& file);

} // namespace Lumra
