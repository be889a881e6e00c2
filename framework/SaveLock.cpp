#include "framework/SaveLock.h"

#include "framework/Log.h"
#include "framework/StorageFault.h"

#include <sqlite3.h>

#include <atomic>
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

int LockNow(int fd)
{
    int locked = 0;
    do {
        locked = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (locked != 0 && errno == EINTR);
    return locked;
}

} // namespace

cSaveLock::~cSaveLock()
{
    Release();
}

void cSaveLock::Release()
{
    for (int* fd : {&m_saveFd, &m_folderFd, &m_fd}) {
        if (*fd >= 0) {
            ::close(*fd);
            *fd = -1;
        }
    }
    m_path.clear();
}

eSaveLock cSaveLock::Take(const std::string& lockPath, std::string& why)
{
    if (m_fd >= 0) {
        return eSaveLock::Taken;
    }
    // The folder first: a copy holding it plays the save whatever became of
    // its lock file, and a second copy stops here without making one afresh.
    std::string folder = std::filesystem::path(lockPath).parent_path().string();
    if (folder.empty()) {
        folder = ".";
    }
    int folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd >= 0 && LockNow(folderFd) != 0) {
        const int error = errno;
        ::close(folderFd);
        folderFd = -1;
        if (error == EWOULDBLOCK) {
            why = lockPath + " is held by another process (its folder is locked)";
            return eSaveLock::InUse;
        }
        // A file system that locks no folder: the lock file stands alone.
    }
    const auto giveUp = [&folderFd](eSaveLock result) {
        if (folderFd >= 0) {
            ::close(folderFd);
        }
        return result;
    };
    int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    int openError = errno;
    if (fd < 0 && FolderReadOnly(lockPath, openError)) {
        // A read-only folder can still hold a lock file from an earlier run
        // (opened without waiting, should a FIFO stand in its place).
        fd = ::open(lockPath.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        openError = errno;
        if (fd < 0 && openError == ENOENT) {
            why = lockPath + " cannot be made (the folder is read-only)";
            return giveUp(eSaveLock::ReadOnly);
        }
    }
    if (fd < 0) {
        why = lockPath + " cannot be opened (" + std::strerror(openError) + ")";
        return giveUp(eSaveLock::Unavailable);
    }
    // A folder opens read-only too, and locks, but holds no save's lock.
    if (struct stat info{}; ::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        why = lockPath + " cannot be opened (it is not a file)";
        return giveUp(eSaveLock::Unavailable);
    }
    if (LockNow(fd) != 0) {
        const int error = errno;
        ::close(fd);
        if (error == EWOULDBLOCK) {
            why = lockPath + " is held by another process";
            return giveUp(eSaveLock::InUse);
        }
        why = lockPath + " cannot be locked (" + std::strerror(error) + ")";
        return giveUp(eSaveLock::Unavailable);
    }
    m_fd = fd;
    m_folderFd = folderFd;
    m_path = lockPath;
    return eSaveLock::Taken;
}

eSaveLock cSaveLock::HoldSave(const std::string& savePath, std::string& why)
{
    if (m_saveFd >= 0) {
        return eSaveLock::Taken;
    }
    // Opened as the start opens the save to judge it: never waiting on a FIFO.
    int fd = -1;
    do {
        fd = ::open(savePath.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        return eSaveLock::Taken;
    }
    if (struct stat info{}; ::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return eSaveLock::Taken;
    }
    if (LockNow(fd) != 0) {
        const int error = errno;
        ::close(fd);
        if (error == EWOULDBLOCK) {
            why = savePath + " is held by another process (the save file itself is locked)";
            return eSaveLock::InUse;
        }
        why = savePath + " cannot be locked (" + std::strerror(error) +
              "): a second copy of the game that reaches it through other names is not kept out";
        return eSaveLock::Unavailable;
    }
    m_saveFd = fd; // held to the end of the run
    return eSaveLock::Taken;
}

bool cSaveLock::StillSole() const
{
    if (m_fd < 0 || m_folderFd >= 0) {
        return true;
    }
    struct stat held {};
    struct stat named {};
    return ::fstat(m_fd, &held) == 0 && ::lstat(m_path.c_str(), &named) == 0 && held.st_dev == named.st_dev &&
           held.st_ino == named.st_ino;
}

namespace {

int RefuseCommitOfAnotherCopysSave(void* lock)
{
    const auto* held = static_cast<const cSaveLock*>(lock);
    if (held->StillSole()) {
        return 0;
    }
    static std::atomic<bool> told{false};
    if (!told.exchange(true)) {
        GetLog()->Write(kLogFail,
                        u"the save is no longer written: its lock file %s was deleted or replaced, and another copy "
                        u"of the game may be playing it",
                        held->Path());
    }
    NoteStorageFault(SQLITE_READONLY, true);
    return 1; // the commit becomes a rollback
}

} // namespace

void GuardSaveCommits(sqlite3* db, const cSaveLock& lock)
{
    // The hook only reads the lock.
    sqlite3_commit_hook(db, &RefuseCommitOfAnotherCopysSave, const_cast<cSaveLock*>(&lock));
}

} // namespace Lumra
