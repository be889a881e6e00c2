#pragma once

#include <string>

namespace Lumra {

// The lock file beside the save: held for the whole run by the one copy of
// the game that plays the save.
inline constexpr char kSaveLockFile[] = "DB/user.db.lock";

enum class eSaveLock {
    Taken,       // this copy holds the save
    InUse,       // another copy holds it
    ReadOnly,    // the folder cannot be written and holds no lock file: nothing is held, and the save says
                 // it is read-only where it is written
    Unavailable, // the lock file cannot be opened or locked otherwise (a folder or a link in its place, another
                 // user's file, a file system without locks): nothing is held
};

// A lock the system holds for the process (flock on the lock file), so a
// copy that is killed leaves nothing held, and a second copy of the game on
// the same save is told the save is in use before it touches anything.
class cSaveLock {
public:
    cSaveLock() = default;
    ~cSaveLock();
    cSaveLock(const cSaveLock&) = delete;
    cSaveLock& operator=(const cSaveLock&) = delete;

    // Takes the lock without waiting; `why` says what stood in the way.
    eSaveLock Take(const std::string& lockPath, std::string& why);
    bool Held() const { return m_fd >= 0; }

private:
    int m_fd = -1;
};

} // namespace Lumra
