/*
 * Cuts UTF-16 paths in place and hashes them; the cutting functions share LastSeparator, so they
 * split a path at the same point.
 */
#include "framework/PathUtil.h"

namespace Lumra {

namespace {
// In "a\b/c.txt" the backslash wins, which leaves "b/c.txt" as the file name.
std::size_t LastSeparator(const std::u16string& path)
{
    const std::size_t back = path.rfind(u'\\');
    return back != std::u16string::npos ? back : path.rfind(u'/');
}
} // namespace

std::u16string* StripFileName(std::u16string& path)
{
    const std::size_t sep = LastSeparator(path);
    if (sep == std::u16string::npos) {
        path.clear();
        return nullptr;
    }
    path.erase(sep + 1);
    return &path;
}

void StripDirectory(std::u16string& path)
{
    const std::size_t sep = LastSeparator(path);
    if (sep != std::u16string::npos) {
        path.erase(0, sep + 1);
    }
}

void StripDirectoryAndExtension(std::u16string& path)
{
    StripDirectory(path);
    // The directory is gone by now, so a dot in a folder name does not count: "v1.2/readme" gives
    // "readme".
    const std::size_t dot = path.rfind(u'.');
    if (dot != std::u16string::npos) {
        path.erase(dot);
    }
}

std::uint32_t HashPath(const char16_t* units, std::size_t count)
{
    std::uint32_t h = 0;
    for (std::size_t i = 0; i < count; ++i) {
        // For "ab", h is 97, then 97 * 65599 + 98 = 6363201; the final fold gives 6363168.
        h = h * 65599u + units[i];
    }
    return h ^ (h >> 16);
}

} // namespace Lumra
