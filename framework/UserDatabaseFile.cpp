#include "framework/UserDatabaseFile.h"

#include "framework/FileUtil.h"

#include <cerrno>
#include <cstdio>
#include <sys/stat.h>

namespace Lumra {

namespace {

bool CopyFileContents(std::FILE* from, std::FILE* to)
{
    char block[64 * 1024];
    for (;;) {
        const std::size_t got = std::fread(block, 1, sizeof block, from);
        if (got > 0 && std::fwrite(block, 1, got, to) != got) {
            return false;
        }
        if (got < sizeof block) {
            return std::ferror(from) == 0 && std::feof(from) != 0;
        }
    }
}

} // namespace

bool EnsureUserDatabase(const std::string& userPath, const std::string& templatePath)
{
    if (std::FILE* existing = std::fopen(userPath.c_str(), "rb")) {
        std::fclose(existing);
        return true;
    }
    // Something is there that does not open (a link to a missing drive, no
    // permission): it is the player's, so it is not replaced by a fresh copy.
    struct stat entry {};
    if (errno != ENOENT || ::lstat(userPath.c_str(), &entry) == 0) {
        return false;
    }
    std::FILE* from = std::fopen(templatePath.c_str(), "rb");
    if (from == nullptr) {
        return false;
    }
    bool closed = false;
    const bool ok = WriteFileThroughTemporary(
        userPath,
        [&](std::FILE* to) {
            const bool copied = CopyFileContents(from, to);
            closed = true;
            return std::fclose(from) == 0 && copied;
        },
        false);
    if (!closed) {
        std::fclose(from);
    }
    return ok;
}

bool EnsureUserDatabase()
{
    return EnsureUserDatabase(kUserDBFile, kUserDBTemplateFile);
}

} // namespace Lumra
