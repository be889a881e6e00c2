#pragma once

#include <string>

namespace Lumra::TestKit {

// What some file systems refuse, stood in for while one of these is alive.
// The game's code runs as it ships: the system calls it makes (fsync, flock,
// mmap) are answered here as such a file system answers them, and passed on
// otherwise. Linked only into the test programs that use them
// (wyrm_file_system_faults).

// One of each kind at a time, held where it is made.
class cFileSystemFault {
public:
    cFileSystemFault(const cFileSystemFault&) = delete;
    cFileSystemFault& operator=(const cFileSystemFault&) = delete;

protected:
    cFileSystemFault() = default;
    ~cFileSystemFault() = default;
};

// A disk that is full (ENOSPC) or fails otherwise when the temporary written
// beside `path` (a file in its folder whose name begins with its name) is
// synced; `path` as the game names it, from the current folder.
class cTemporaryWriteFault : cFileSystemFault {
public:
    cTemporaryWriteFault(const std::string& path, int error);
    ~cTemporaryWriteFault();
};

// A file system that locks no folder (some network file systems): flock on a
// folder fails with ENOLCK. Files still lock.
class cFolderLocksRefused : cFileSystemFault {
public:
    cFolderLocksRefused();
    ~cFolderLocksRefused();
};

// A file system that locks no file (NFS without its lock service): flock on
// the file at `path` fails with `error` (ENOLCK, EINVAL).
class cFileLocksRefused : cFileSystemFault {
public:
    cFileLocksRefused(const std::string& path, int error);
    ~cFileLocksRefused();
};

// A file system mounted at `folder` that maps no file (network and FUSE
// mounts): mmap of a file below it fails with ENODEV.
class cMappingRefused : cFileSystemFault {
public:
    explicit cMappingRefused(const std::string& folder);
    ~cMappingRefused();
};

} // namespace Lumra::TestKit
