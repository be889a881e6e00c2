#pragma once

// The player's settings file: language, two volumes and an optional saved
// login. Layout, little-endian: language, music volume, effect volume, saved
// flag (one byte each); when saved: account length (u32) and its units,
// password length (u32) and its units, both scrambled.
//
// The password is never kept: it is written with length 0 so the layout stays
// readable by every version, and a password found in an older file is skipped.

#include <cstdint>
#include <string>
#include <vector>

namespace Lumra {

struct ConfigRecord {
    std::uint8_t language = 0;
    std::uint8_t music_volume = 0;
    std::uint8_t effect_volume = 0;
    std::uint8_t saved = 0;
    std::u16string account;
    std::u16string password; // always empty when read
};

inline constexpr char kConfigFilePath[] = "DB/config.eca";
inline constexpr std::size_t kConfigMaxAccountUnits = 64;
inline constexpr std::size_t kConfigMaxPasswordUnits = 32;

// Parses a whole file. A short file leaves the missing leading bytes 0; a saved
// login whose lengths exceed the field limits or the rest of the file reads as
// no saved login.
ConfigRecord ParseConfigBytes(const std::uint8_t* data, std::size_t size);
// The file's bytes for a record: the login part only when the saved flag is set.
std::vector<std::uint8_t> BuildConfigBytes(const ConfigRecord& record);

// File helpers: read whole (false when it does not open) and replace atomically.
bool ReadConfigFile(const std::string& path, ConfigRecord& out);
bool WriteConfigFile(const std::string& path, const ConfigRecord& record);

} // namespace Lumra
