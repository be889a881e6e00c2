#include "framework/UserDatabaseFile.h"

#include <cstdio>
#include <unistd.h>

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
    std::FILE* from = std::fopen(templatePath.c_str(), "rb");
    if (from == nullptr) {
        return false;
    }
    const std::string temp = userPath + ".tmp";
    std::FILE* to = std::fopen(temp.c_str(), "wb");
    if (to == nullptr) {
        std::fclose(from);
        return false;
    }
    bool ok = CopyFileContents(from, to);
    ok = std::fclose(from) == 0 && ok;
    ok = std::fflush(to) == 0 && ok;
    ok = ::fsync(fileno(to)) == 0 && ok;
    ok = std::fclose(to) == 0 && ok;
    if (ok && std::rename(temp.c_str(), userPath.c_str()) == 0) {
        return true;
    }
    std::remove(temp.c_str());
    return false;
}

bool EnsureUserDatabase()
{
    return EnsureUserDatabase(kUserDBFile, kUserDBTemplateFile);
}

} // namespace Lumra
