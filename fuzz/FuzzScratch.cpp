/*
 * Keeps the folder's path in one static string; while it is empty, no folder has been made.
 */
#include "FuzzScratch.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace {

std::string& ScratchPath()
{
    static std::string path;
    return path;
}

void RemoveScratch()
{
    std::error_code ignored;
    std::filesystem::remove_all(ScratchPath(), ignored);
}

} // namespace

std::string FuzzScratchDir()
{
    std::string& path = ScratchPath();
    if (path.empty()) {
        std::string pattern = (std::filesystem::temp_directory_path() / "wyrm-fuzz-XXXXXX").string();
        // mkdtemp fills in the X's in place, so `pattern` then holds the real name.
        if (mkdtemp(pattern.data()) == nullptr) {
            std::perror("mkdtemp");
            std::abort();
        }
        path = pattern;
        // Registered after the static string was built, so the handler runs before that string is
        // destroyed.
        std::atexit(RemoveScratch);
    }
    return path;
}
