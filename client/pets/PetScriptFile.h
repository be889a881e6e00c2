#pragma once

// The stored form of the pet model script, shared by the game and the
// content tool that writes it: u32 n (little-endian), then n bytes; the first
// n - 1, each XORed with kPetScriptKey, are the script text.

#include <cstdint>
#include <string>
#include <vector>

namespace Lumra {

constexpr std::uint8_t kPetScriptKey = 0xA7;

inline std::vector<std::uint8_t> ScramblePetScript(const std::string& text)
{
    // The last stored byte is not part of the text: a terminator.
    const std::uint32_t n = std::uint32_t(text.size() + 1);
    std::vector<std::uint8_t> file;
    file.reserve(4 + std::size_t(n));
    for (int i = 0; i < 4; ++i) {
        file.push_back(std::uint8_t(n >> (8 * i)));
    }
    for (char c : text) {
        file.push_back(std::uint8_t(std::uint8_t(c) ^ kPetScriptKey));
    }
    file.push_back(0);
    return file;
}

// False for a file shorter than its length field or than the length it names.
inline bool UnscramblePetScript(const std::vector<std::uint8_t>& file, std::string& text)
{
    if (file.size() < 4) {
        return false;
    }
    const std::uint32_t n = std::uint32_t(file[0]) | std::uint32_t(file[1]) << 8 | std::uint32_t(file[2]) << 16 |
                            std::uint32_t(file[3]) << 24;
    if (n > file.size() - 4) {
        return false;
    }
    text.clear();
    for (std::uint32_t i = 0; i + 1 < n; ++i) {
        text.push_back(char(file[4 + std::size_t(i)] ^ kPetScriptKey));
    }
    return true;
}

} // namespace Lumra
