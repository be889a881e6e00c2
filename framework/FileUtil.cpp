#include "framework/FileUtil.h"

#include "framework/Log.h"
#include "framework/ShippedFiles.h"
#include "framework/Text.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace Lumra {

const char* WhyNotAFile(mode_t mode)
{
    if (S_ISFIFO(mode)) {
        return "it is a FIFO, not a file";
    }
    if (S_ISDIR(mode)) {
        return "it is a folder, not a file";
    }
    if (S_ISCHR(mode) || S_ISBLK(mode)) {
        return "it is a device, not a file";
    }
    if (S_ISSOCK(mode)) {
        return "it is a socket, not a file";
    }
    return "it is not a regular file";
}

namespace {

int Refuse(int fd, const std::string& path, std::string reason, std::string& why)
{
    if (fd >= 0) {
        ::close(fd);
    }
    GetLog()->Write(kLogFail, u"file %s is refused: %s", path, reason);
    why = std::move(reason);
    return -1;
}

} // namespace

int OpenRegularFile(const std::string& path, std::uint64_t maxBytes, std::uint64_t& size, std::string& why)
{
    // Without O_NONBLOCK a FIFO would hold the open until a writer came; the
    // kind is then judged on what was opened, never on a name looked at before.
    int fd = -1;
    do {
        fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        const int error = errno;
        // A socket (or a device without its driver) does not open at all; it
        // is named for what it is, not for the error of its open.
        if (struct stat entry{}; error != ENOENT && ::stat(path.c_str(), &entry) == 0 && !S_ISREG(entry.st_mode)) {
            return Refuse(-1, path, WhyNotAFile(entry.st_mode), why);
        }
        why = std::strerror(error);
        return -1;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        const int error = errno;
        ::close(fd);
        why = std::strerror(error);
        return -1;
    }
    if (!S_ISREG(info.st_mode)) {
        return Refuse(fd, path, WhyNotAFile(info.st_mode), why);
    }
    // A shipped file of another size than the listed one is refused before a
    // byte of it is read (the list reports it).
    if (!CheckShippedSize(path, static_cast<std::uint64_t>(std::max<off_t>(info.st_size, 0)), why)) {
        ::close(fd);
        return -1;
    }
    if (info.st_size < 0 || static_cast<std::uint64_t>(info.st_size) > maxBytes) {
        return Refuse(fd, path,
                      "it holds " + std::to_string(info.st_size) + " bytes, more than the " + std::to_string(maxBytes) +
                          " such a file may hold",
                      why);
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags == -1 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == -1) {
        const int error = errno;
        ::close(fd);
        why = std::strerror(error);
        return -1;
    }
    size = static_cast<std::uint64_t>(info.st_size);
    return fd;
}

namespace {

// Reads `size` bytes (the size the file had when opened) into `data`.
bool ReadExactly(int fd, char* data, std::size_t size)
{
    std::size_t done = 0;
    while (done < size) {
        const ssize_t got = ::read(fd, data + done, size - done);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            if (got == 0) {
                errno = EIO;
            }
            return false;
        }
        done += static_cast<std::size_t>(got);
    }
    return true;
}

} // namespace

bool ReadRegularFile(const std::string& path, std::string& out, std::uint64_t maxBytes, std::string* why)
{
    std::string reason;
    std::uint64_t size = 0;
    const int fd = OpenRegularFile(path, maxBytes, size, reason);
    if (fd < 0) {
        if (why != nullptr) {
            *why = std::move(reason);
        }
        return false;
    }
    std::string data(static_cast<std::size_t>(size), '\0');
    const bool ok = ReadExactly(fd, data.data(), data.size());
    const int error = errno;
    ::close(fd);
    if (!ok) {
        if (why != nullptr) {
            *why = error == EIO ? "it was cut short while read" : std::strerror(error);
        }
        return false;
    }
    out = std::move(data);
    return true;
}

bool LoadFileToMemory(const std::string& path, std::unique_ptr<char[]>& buffer, std::size_t* length,
                      std::uint64_t maxBytes)
{
    std::string why;
    std::uint64_t size = 0;
    const int fd = OpenRegularFile(path, maxBytes, size, why);
    if (fd < 0) {
        return false;
    }
    std::unique_ptr<char[]> data(new char[static_cast<std::size_t>(size) + 1]);
    data[static_cast<std::size_t>(size)] = '\0';
    const bool ok = ReadExactly(fd, data.get(), static_cast<std::size_t>(size));
    ::close(fd);
    // A shipped file must be the one the content build made.
    if (!ok || !CheckShippedBytes(path, data.get(), static_cast<std::size_t>(size))) {
        return false;
    }
    buffer = std::move(data);
    if (length != nullptr) {
        *length = static_cast<std::size_t>(size);
    }
    return true;
}

bool LoadFileToMemory(std::u16string_view path, std::unique_ptr<char[]>& buffer, std::size_t* length,
                      std::uint64_t maxBytes)
{
    return LoadFileToMemory(ToUtf8(path), buffer, length, maxBytes);
}

bool PathEntryExists(const std::string& path)
{
    struct stat entry {};
    return ::lstat(path.c_str(), &entry) == 0 || errno != ENOENT;
}

bool WriteFileAtomically(const std::string& path, const void* data, std::size_t size, unsigned mode)
{
    return WriteFileThroughTemporary(
        path, [&](std::FILE* f) { return size == 0 || std::fwrite(data, 1, size, f) == size; }, true, mode);
}

namespace {

constexpr char kTemporaryMark[] = ".tmp.";

// "<pid>.<counter>", both decimal.
bool IsTemporarySuffix(std::string_view suffix)
{
    const std::size_t dot = suffix.find('.');
    const auto digits = [](std::string_view part) {
        return !part.empty() && part.size() <= 20 &&
               std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    return dot != std::string_view::npos && digits(suffix.substr(0, dot)) && digits(suffix.substr(dot + 1));
}

// A new temporary beside `path`: created exclusively (an entry of that name,
// a link included, is never opened), so nothing placed there beforehand is
// written through. Empty name and null file when none can be made.
std::FILE* CreateTemporary(const std::string& path, unsigned mode, std::string& name)
{
    static unsigned counter = 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = path + kTemporaryMark + std::to_string(::getpid()) + "." + std::to_string(counter++);
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode_t(mode));
        if (fd >= 0) {
            std::FILE* file = ::fdopen(fd, "wb");
            if (file == nullptr) {
                ::close(fd);
                std::remove(name.c_str());
                break;
            }
            return file;
        }
        if (errno != EEXIST) {
            break;
        }
    }
    name.clear();
    return nullptr;
}

} // namespace

bool WriteFileThroughTemporary(const std::string& path, const std::function<bool(std::FILE* file)>& write, bool replace,
                               unsigned mode)
{
    std::string temp;
    std::FILE* f = CreateTemporary(path, mode, temp);
    if (f == nullptr) {
        return false;
    }
    // The first step's error is the one to tell (a full disk shows at any of them).
    int error = 0;
    const auto step = [&error](bool done) {
        if (!done && error == 0) {
            error = errno != 0 ? errno : EIO;
        }
        return done;
    };
    errno = 0;
    bool ok = step(write(f));
    ok = step(std::fflush(f) == 0) && ok;
    ok = step(::fsync(fileno(f)) == 0) && ok;
    ok = step(std::fclose(f) == 0) && ok;
    if (ok) {
        if (replace) {
            ok = std::rename(temp.c_str(), path.c_str()) == 0;
        } else {
            // A hard link never replaces an entry; the temporary name goes after.
            // Where the file system has no hard links, rename once the name is
            // seen to be free.
            ok = ::link(temp.c_str(), path.c_str()) == 0;
            struct stat entry {};
            if (!ok && errno != EEXIST && ::lstat(path.c_str(), &entry) != 0 && errno == ENOENT) {
                ok = std::rename(temp.c_str(), path.c_str()) == 0;
            }
        }
    }
    if (!ok && error == 0) {
        error = errno != 0 ? errno : EIO;
    }
    std::remove(temp.c_str());
    errno = error;
    return ok;
}

std::size_t RemoveStaleTemporaries(const std::string& path)
{
    namespace fs = std::filesystem;
    const fs::path file(path);
    const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    const std::string prefix = file.filename().string() + kTemporaryMark;
    std::size_t removed = 0;
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0 ||
            !IsTemporarySuffix(std::string_view(name).substr(prefix.size()))) {
            continue;
        }
        // Never through a link, never a folder: only what the writer made.
        std::error_code statusError;
        if (!it->is_regular_file(statusError) || it->is_symlink(statusError)) {
            continue;
        }
        std::error_code removeError;
        if (fs::remove(it->path(), removeError)) {
            ++removed;
        }
    }
    return removed;
}

} // namespace Lumra
