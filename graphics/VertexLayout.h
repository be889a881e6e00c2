#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace Lumra {

// Bytes of one vertex of a flexible vertex format: position (by its type
// value), normal, point size, diffuse, specular and the texture sets.
std::uint32_t VertexFormatSize(std::uint32_t format);
// Bytes of the whole texture-coordinate block of a format.
std::uint32_t TexCoordBlockSize(std::uint32_t format);

// Rewrites count vertices from one layout into another: every component of
// the new format starts zeroed and takes the old vertex's bytes when the old
// format has the same component (any old texture block counts as the same,
// copied from its start as far as it fits). Components only the old format
// has are skipped, so the ones after them still line up.
std::vector<std::uint8_t> RelayoutVertices(std::span<const std::uint8_t> data, std::uint32_t count,
                                           std::uint32_t oldStride, std::uint32_t oldFormat, std::uint32_t newStride,
                                           std::uint32_t newFormat);

// The i-th entry of an index array of 4-byte (indexSize 4) or 2-byte indices.
std::uint32_t IndexAt(const std::uint8_t* indices, std::uint32_t indexSize, std::uint32_t i);

} // namespace Lumra
