#include "framework/SaveLock.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace Lumra {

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
    if (fd < 0 && (errno == EACCES || errno == EROFS)) {
        // A read-only folder can still hold a lock file from an earlier run.
        fd = ::open(lockPath.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    }
    if (fd < 0) {
        why = lockPath + " cannot be opened (" + std::strerror(errno) + ")";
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
