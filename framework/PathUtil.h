#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace Lumra {

// Keeps the directory with its trailing separator. The last backslash wins;
// a slash is looked for only when there is no backslash. Without a separator
// the path becomes empty and the result is null.
std::u16string* StripFileName(std::u16string& path);
// Keeps the file name (same separator rule); unchanged without a separator.
void StripDirectory(std::u16string& path);
// StripDirectory, then drops everything from the last '.' on.
void StripDirectoryAndExtension(std::u16string& path);

// 0xAARRGGBB.
constexpr std::uint32_t MakeColor(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a)
{
    return (std::uint32_t(a) << 24) | (std::uint32_t(r) << 16) | (std::uint32_t(g) << 8) | b;
}

// Cache key of a path: h = h * 65599 + unit, then h ^ (h >> 16).
std::uint32_t HashPath(const char16_t* units, std::size_t count);
inline std::uint32_t HashPath(std::u16string_view path)
{
    return HashPath(path.data(), path.size());
}

} // namespace Lumra
