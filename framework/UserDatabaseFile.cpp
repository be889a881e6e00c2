#include "framework/UserDatabaseFile.h"

#include "framework/FileUtil.h"
#include "framework/SQLite.h"
#include "framework/ShippedFiles.h"
#include "framework/Text.h"

#include <cerrno>
#include <cstdio>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <fcntl.h>
#include <sys/stat.h>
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

// A database file opened for reading: never waiting on a FIFO in its place.
// Null, with `why` naming the file, when it is no regular file or does not
// open.
std::FILE* OpenDatabaseFile(const std::string& path, std::string& why)
{
    std::uint64_t size = 0;
    std::string reason;
    const int fd = OpenRegularFile(path, UINT64_MAX, size, reason);
    std::FILE* file = fd >= 0 ? ::fdopen(fd, "rb") : nullptr;
    if (file == nullptr) {
        if (fd >= 0) {
            reason = std::strerror(errno);
            ::close(fd);
        }
        why = path + " cannot be read (" + reason + ")";
    }
    return file;
}

std::uint32_t BigEndian(const unsigned char* bytes, int count)
{
    std::uint32_t value = 0;
    for (int i = 0; i < count; ++i) {
        value = value << 8 | bytes[i];
    }
    return value;
}

} // namespace

bool CheckDatabaseLength(const std::string& path, std::string& why)
{
    std::FILE* file = OpenDatabaseFile(path, why);
    if (file == nullptr) {
        return false;
    }
    unsigned char head[100] = {};
    const std::size_t got = std::fread(head, 1, sizeof head, file);
    const bool sized = got == sizeof head && std::fseek(file, 0, SEEK_END) == 0;
    const long length = sized ? std::ftell(file) : -1;
    std::fclose(file);
    if (!sized || length < 0 || std::memcmp(head, "SQLite format 3", 16) != 0) {
        return true; // CheckDatabaseFile's to judge
    }
    // The header's page size (1 means 65536) and page count, the count only
    // where the header says it is current (its change counter matches).
    std::uint32_t pageSize = BigEndian(head + 16, 2);
    pageSize = pageSize == 1 ? 65536 : pageSize;
    const std::uint32_t pages = BigEndian(head + 28, 4);
    const bool countCurrent = BigEndian(head + 24, 4) == BigEndian(head + 92, 4);
    if (pageSize < 512 || (pageSize & (pageSize - 1)) != 0 || !countCurrent || pages == 0) {
        return true;
    }
    const std::uint64_t expected = std::uint64_t{pageSize} * pages;
    if (static_cast<std::uint64_t>(length) < expected) {
        why = path + " is cut short (damaged: " + std::to_string(length) + " of its " + std::to_string(expected) +
              " bytes); it is left as it is";
        return false;
    }
    return true;
}

bool EnsureUserDatabase(const std::string& userPath, const std::string& templatePath, bool* full)
{
    if (full != nullptr) {
        *full = false;
    }
    // Whatever opens is the save, to be judged where it is opened; a FIFO
    // opens here without waiting for a writer.
    if (const int existing = ::open(userPath.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC); existing >= 0) {
        ::close(existing);
        return true;
    }
    // Something is there that does not open (a link to a missing drive, no
    // permission): it is the player's, so it is not replaced by a fresh copy.
    struct stat entry {};
    if (errno != ENOENT || ::lstat(userPath.c_str(), &entry) == 0) {
        return false;
    }
    // A template cut short would become a save that never opens.
    if (std::string why; !CheckDatabaseLength(templatePath, why)) {
        return false;
    }
    std::string why;
    std::FILE* from = OpenDatabaseFile(templatePath, why);
    if (from == nullptr) {
        return false;
    }
    // Copied from the very descriptor found whole: a damaged template put in
    // its place since it was checked is never copied.
    if (!CheckShippedDescriptor(templatePath, ::fileno(from), why)) {
        std::fclose(from);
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
    const int error = errno;
    if (!closed) {
        std::fclose(from);
    }
    if (!ok && full != nullptr) {
        *full = error == ENOSPC || error == EDQUOT;
    }
    return ok;
}

bool CheckDatabaseFile(const std::string& path, std::string& why)
{
    static constexpr char kHeader[] = "SQLite format 3";
    std::FILE* file = OpenDatabaseFile(path, why);
    if (file == nullptr) {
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

bool CheckDatabaseInside(const std::string& path, std::string& why)
{
    // Read-only: the check writes nothing into what it may find damaged.
    cSQLite db;
    cSQLStatement check;
    std::string finding;
    if (db.Open(path, cSQL::kReadOnly) && db.Prepare("PRAGMA quick_check(1)", check)) {
        const cSQLStatement::eStep step = check.Step();
        const char* text = step == cSQLStatement::kRow ? check.ColumnText(0) : nullptr;
        if (text != nullptr && std::string_view(text) == "ok") {
            return true;
        }
        // "*** in database main ***\nPage 4: btreeInitPage() returns error code 11": its first finding.
        finding = text != nullptr ? text : "";
        if (const std::size_t header = finding.rfind("***\n"); header != std::string::npos) {
            finding.erase(0, header + 4);
        }
        finding = finding.substr(0, finding.find('\n'));
    }
    if (!ShippedDamage(FromUtf8(path)).empty()) {
        why = db.LastError(); // a shipped file, named as the list names it
        return false;
    }
    // SQLite's own words, without the step of ours that met them.
    std::string reason = !finding.empty() ? finding : db.LastError();
    for (const std::string& step : {"open " + path + ": ", std::string("prepare: "), std::string("step: ")}) {
        if (reason.starts_with(step)) {
            reason.erase(0, step.size());
        }
    }
    why = path + (!finding.empty() || db.FoundDamaged() ? " is damaged inside (" : " cannot be checked (") + reason +
          "); it is left as it is";
    return false;
}

bool CheckUserDatabaseFiles(const std::string& userPath, const std::string& templatePath, std::string& why)
{
    // SQLite opens the save's write-ahead log and its index beside it, and
    // would fail every step on a FIFO or a device there without naming it.
    for (const char* beside : {"-wal", "-shm"}) {
        const std::string path = userPath + beside;
        std::uint64_t size = 0;
        std::string reason;
        const int fd = OpenRegularFile(path, UINT64_MAX, size, reason);
        if (fd >= 0) {
            ::close(fd);
        } else if (struct stat entry{}; ::stat(path.c_str(), &entry) == 0 && !S_ISREG(entry.st_mode)) {
            why = path + " cannot be read (" + reason + ")";
            return false;
        }
    }
    const bool fromTemplate = !PathEntryExists(userPath);
    const std::string& path = fromTemplate ? templatePath : userPath;
    // Nothing there at all is EnsureUserDatabase's to report. The save itself
    // is not measured: with its write-ahead log beside it, its header may
    // count pages the log still holds.
    return !PathEntryExists(path) ||
           (CheckDatabaseFile(path, why) && (!fromTemplate || CheckDatabaseLength(path, why)) &&
            CheckDatabaseInside(path, why));
}

bool CheckUserDatabaseFiles(std::string& why)
{
    return CheckUserDatabaseFiles(kUserDBFile, kUserDBTemplateFile, why);
}

bool EnsureUserDatabase(bool* full)
{
    return EnsureUserDatabase(kUserDBFile, kUserDBTemplateFile, full);
}

} // namespace Lumra
