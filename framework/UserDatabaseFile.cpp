#include "framework/UserDatabaseFile.h"

#include "framework/FileUtil.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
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
        false, kSaveFileMode);
    if (!closed) {
        std::fclose(from);
    }
    return ok;
}

bool CheckDatabaseFile(const std::string& path, std::string& why)
{
    static constexpr char kHeader[] = "SQLite format 3";
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        why = path + " cannot be read (" + std::strerror(errno) + ")";
        return false;
    }
    char head[sizeof kHeader] = {};
    const std::size_t got = std::fread(head, 1, sizeof head, file);
    std::fclose(file);
    if (got == 0) {
        why = path + " is empty (damaged); it is left as it is";
        return false;
    }
    if (got < sizeof head || std::memcmp(head, kHeader, sizeof kHeader) != 0) {
        why = path + " is not a database (damaged); it is left as it is";
        return false;
    }
    return true;
}

bool CheckUserDatabaseFiles(const std::string& userPath, const std::string& templatePath, std::string& why)
{
    const std::string& path = PathEntryExists(userPath) ? userPath : templatePath;
    // Nothing there at all is EnsureUserDatabase's to report.
    return !PathEntryExists(path) || CheckDatabaseFile(path, why);
}

bool CheckUserDatabaseFiles(std::string& why)
{
    return CheckUserDatabaseFiles(kUserDBFile, kUserDBTemplateFile, why);
}

bool EnsureUserDatabase()
{
    return EnsureUserDatabase(kUserDBFile, kUserDBTemplateFile);
}

} // namespace Lumra
