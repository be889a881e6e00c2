#pragma once

#include <cstdint>
#include <string>

namespace Lumra {

// Writes an 8-bit coverage buffer as a grey PNG, ink dark on white, for
// looking at what the rasteriser drew.
bool WriteCoveragePng(const std::string& path, const uint8_t* coverage, int32_t width, int32_t height);

} // namespace Lumra
