#include "framework/SaveLock.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Lumra {

namespace {

// Whether the lock file's folder refuses new files (a read-only folder or
// file system), as opposed to the lock file itself refusing this user.
bool FolderReadOnly(const std::string& lockPath, int openError)
{
    if (openError == EROFS) {
        return true;
    }
    if (openError != EACCES) {
        return false;
    }
    std::string folder = std::filesystem::path(lockPath).parent_path().string();
    if (folder.empty()) {
        folder = ".";
    }
    return ::access(folder.c_str(), W_OK) != 0;
}

} // namespace

cSaveLock::~cSaveLock()
{
    if (m_fd >= 0) {
        ::close(m_fd);
    }
}

eSaveLock cSaveLock::Take(const std::string& lockPath, std::string& why)
{
    if (m_fd >= 0) {
        return eSaveLock::Taken;
    }
    int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    int openError = errno;
    if (fd < 0 && FolderReadOnly(lockPath, openError)) {
        // A read-only folder can still hold a lock file from an earlier run.
        fd = ::open(lockPath.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        openError = errno;
        if (fd < 0 && openError == ENOENT) {
            why = lockPath + " cannot be made (the folder is read-only)";
            return eSaveLock::ReadOnly;
        }
    }
    if (fd < 0) {
        why = lockPath + " cannot be opened (" + std::strerror(openError) + ")";
        return eSaveLock::Unavailable;
    }
    // A folder opens read-only too, and locks, but holds no save's lock.
    if (struct stat info{}; ::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        why = lockPath + " cannot be opened (it is not a file)";
        return eSaveLock::Unavailable;
    }
    int locked = 0;
    do {
        locked = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (locked != 0 && errno == EINTR);
    if (locked != 0) {
        const int error = errno;
        ::close(fd);
        if (error == EWOULDBLOCK) {
            why = lockPath + " is held by another process";
            return eSaveLock::InUse;
        }
        why = lockPath + " cannot be locked (" + std::strerror(error) + ")";
        return eSaveLock::Unavailable;
    }
    m_fd = fd;
    return eSaveLock::Taken;
}

} // namespace Lumra
