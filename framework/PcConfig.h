#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace Lumra {

// Display settings, the in-memory form of "DB/pcconfig.ecb": 24 bytes,
// little-endian, no header. In full-screen mode the start-up code replaces
// width and height in memory by the desktop size (the file keeps its own).
struct PcConfigData {
    std::int32_t width = 1280;
    std::int32_t height = 960;
    std::int32_t rendererKind = 0; // 0: the GL renderer, anything else: null renderer
    std::uint8_t windowed = 0;
    std::uint8_t verticalSync = 1;
    std::uint8_t reserved0[2] = {0, 0}; // kept as read
    std::int32_t reserved1 = 0;
    std::int32_t reserved2 = 0;
};

inline constexpr std::size_t kPcConfigSize = 24;
inline constexpr char kPcConfigPath[] = "DB/pcconfig.ecb";

// The process-wide settings.
PcConfigData& PcConfig();

std::array<std::uint8_t, kPcConfigSize> EncodePcConfig(const PcConfigData& config);
// Fills the fields the bytes hold whole, in file order; a short record keeps
// the remaining fields as they were.
void DecodePcConfig(const std::uint8_t* bytes, std::size_t size, PcConfigData& config);

// Reads the file into `config`, first writing the defaults when it does not
// open. False when it cannot be written or read.
bool ReadPcConfig(PcConfigData& config, const std::string& path);
// Writes a temporary file and renames it into place.
bool WritePcConfig(const PcConfigData& config, const std::string& path);

// The same on PcConfig() and "DB/pcconfig.ecb" (relative to the game directory).
bool ReadPcConfig();
bool WritePcConfig();

} // namespace Lumra
