// The calls defined here stand in front of the C library's for the whole
// program that links this file: each answers with the fault in place, else
// passes the call on to the library's own.
#include "framework/testkit/FileSystemFaults.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <filesystem>
#include <mutex>

#include <dlfcn.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct FileSystemFaultsState {
    // The write fault: the folder (resolved), the file's name, the errno (0: none).
    std::string writeFolder;
    std::string writeName;
    int writeError = 0;
    bool folderLocksRefused = false;
    // The file whose locks are refused (resolved; empty: none) and the errno.
    std::string unlocked;
    int lockError = 0;
    // The folder below which nothing maps (resolved, with a trailing slash; empty: none).
    std::string unmapped;
};

std::mutex g_fileSystemFaultsMutex;
FileSystemFaultsState g_fileSystemFaults;
// Any fault in place: without one, every call passes straight on.
std::atomic<int> g_fileSystemFaultsInPlace{0};

// Reads or changes the faults in place, under the lock.
template <typename Use> auto WithFileSystemFaults(Use use)
{
    const std::lock_guard<std::mutex> lock(g_fileSystemFaultsMutex);
    return use(g_fileSystemFaults);
}

// Puts a fault in place (`in` true) or takes it away.
template <typename Change> void ChangeFileSystemFaults(bool in, Change change)
{
    WithFileSystemFaults(change);
    g_fileSystemFaultsInPlace += in ? 1 : -1;
}

// The name the open file `fd` has now, as the system resolves it.
std::string FileSystemFaultsPathOf(int fd)
{
    char target[PATH_MAX];
    const std::string link = "/proc/self/fd/" + std::to_string(fd);
    const ssize_t length = ::readlink(link.c_str(), target, sizeof target);
    return length > 0 ? std::string(target, static_cast<std::size_t>(length)) : std::string();
}

// `path` resolved as the system names files (links followed, from the
// current folder), though its last parts need not exist yet.
std::filesystem::path FileSystemFaultsResolved(const std::string& path)
{
    return std::filesystem::weakly_canonical(std::filesystem::absolute(path));
}

template <typename Call> Call FileSystemFaultsNext(const char* name)
{
    return reinterpret_cast<Call>(::dlsym(RTLD_NEXT, name));
}

} // namespace

extern "C" int fsync(int fd)
{
    if (g_fileSystemFaultsInPlace > 0) {
        const std::filesystem::path file(FileSystemFaultsPathOf(fd));
        const std::string name = file.filename().string();
        const int error = WithFileSystemFaults([&](const FileSystemFaultsState& faults) {
            const bool beside = faults.writeError != 0 && file.parent_path().string() == faults.writeFolder &&
                                name.size() > faults.writeName.size() &&
                                name.compare(0, faults.writeName.size(), faults.writeName) == 0;
            return beside ? faults.writeError : 0;
        });
        if (error != 0) {
            errno = error;
            return -1;
        }
    }
    using Call = int (*)(int);
    static const Call next = FileSystemFaultsNext<Call>("fsync");
    return next(fd);
}

extern "C" int flock(int fd, int operation) noexcept
{
    if (g_fileSystemFaultsInPlace > 0) {
        struct stat info {};
        const bool folder = ::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode);
        const std::string path = FileSystemFaultsPathOf(fd);
        const int error = WithFileSystemFaults([&](const FileSystemFaultsState& faults) {
            if (folder && faults.folderLocksRefused) {
                return ENOLCK;
            }
            return !faults.unlocked.empty() && path == faults.unlocked ? faults.lockError : 0;
        });
        if (error != 0) {
            errno = error;
            return -1;
        }
    }
    using Call = int (*)(int, int);
    static const Call next = FileSystemFaultsNext<Call>("flock");
    return next(fd, operation);
}

extern "C" void* mmap(void* address, std::size_t length, int protection, int flags, int fd, off_t offset) noexcept
{
    if (g_fileSystemFaultsInPlace > 0 && fd >= 0) {
        const std::string path = FileSystemFaultsPathOf(fd);
        if (WithFileSystemFaults([&path](const FileSystemFaultsState& faults) {
                return !faults.unmapped.empty() && path.compare(0, faults.unmapped.size(), faults.unmapped) == 0;
            })) {
            errno = ENODEV;
            return MAP_FAILED;
        }
    }
    using Call = void* (*)(void*, std::size_t, int, int, int, off_t);
    static const Call next = FileSystemFaultsNext<Call>("mmap");
    return next(address, length, protection, flags, fd, offset);
}

namespace Lumra::TestKit {

cTemporaryWriteFault::cTemporaryWriteFault(const std::string& path, int error)
{
    const std::filesystem::path resolved = FileSystemFaultsResolved(path);
    ChangeFileSystemFaults(true, [&](FileSystemFaultsState& faults) {
        faults.writeFolder = resolved.parent_path().string();
        faults.writeName = resolved.filename().string();
        faults.writeError = error;
    });
}

cTemporaryWriteFault::~cTemporaryWriteFault()
{
    ChangeFileSystemFaults(false, [](FileSystemFaultsState& faults) { faults.writeError = 0; });
}

cFolderLocksRefused::cFolderLocksRefused()
{
    ChangeFileSystemFaults(true, [](FileSystemFaultsState& faults) { faults.folderLocksRefused = true; });
}

cFolderLocksRefused::~cFolderLocksRefused()
{
    ChangeFileSystemFaults(false, [](FileSystemFaultsState& faults) { faults.folderLocksRefused = false; });
}

cFileLocksRefused::cFileLocksRefused(const std::string& path, int error)
{
    const std::string resolved = FileSystemFaultsResolved(path).string();
    ChangeFileSystemFaults(true, [&](FileSystemFaultsState& faults) {
        faults.unlocked = resolved;
        faults.lockError = error;
    });
}

cFileLocksRefused::~cFileLocksRefused()
{
    ChangeFileSystemFaults(false, [](FileSystemFaultsState& faults) { faults.unlocked.clear(); });
}

cMappingRefused::cMappingRefused(const std::string& folder)
{
    const std::string resolved = FileSystemFaultsResolved(folder).string() + "/";
    ChangeFileSystemFaults(true, [&](FileSystemFaultsState& faults) { faults.unmapped = resolved; });
}

cMappingRefused::~cMappingRefused()
{
    ChangeFileSystemFaults(false, [](FileSystemFaultsState& faults) { faults.unmapped.clear(); });
}

} // namespace Lumra::TestKit
