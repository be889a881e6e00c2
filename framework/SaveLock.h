#pragma once

#include <string>

struct sqlite3;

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
                 // user's file, a file system without locks): nothing is held; from HoldSave, the save file
                 // cannot be locked
};

// A lock the system holds for the process (flock on the lock file, on the
// folder that holds it and on the save file itself), so a copy that is killed
// leaves nothing held, and a second copy of the game on the same save is told
// the save is in use before it touches anything, even one that reaches the
// save through other names (its files linked into a folder made afresh).
// The folder cannot be deleted under a running copy as the lock file can;
// where it cannot be locked (some network file systems) the lock file alone
// stands, and the save is then written only while the lock file's name still
// names the file held.
class cSaveLock {
public:
    cSaveLock() = default;
    ~cSaveLock();
    cSaveLock(const cSaveLock&) = delete;
    cSaveLock& operator=(const cSaveLock&) = delete;

    // Takes the lock without waiting; `why` says what stood in the way.
    eSaveLock Take(const std::string& lockPath, std::string& why);
    // Holds the save file itself (whatever names it). Taken also when there
    // is no save yet (hold it once it is made), or it is no file or does not
    // open (judged where it is opened); InUse when another copy holds it;
    // Unavailable, `why` saying so, when its file system locks no file (NFS
    // without its lock service): it is played unheld, the folder and the
    // lock file standing alone.
    eSaveLock HoldSave(const std::string& savePath, std::string& why);
    bool Held() const { return m_fd >= 0; }
    // Lets go of everything held (a failed start, before its box).
    void Release();
    // Still this copy's alone: the folder is held, or the lock file's name
    // still names the file held (not deleted and made afresh by another copy).
    bool StillSole() const;
    const std::string& Path() const { return m_path; }

private:
    int m_fd = -1;
    int m_folderFd = -1; // the lock file's folder, when it could be locked
    int m_saveFd = -1;   // the save, once held
    std::string m_path;
};

// Every commit on `db` (the save) is first checked with lock.StillSole(): a
// save that another copy may be playing is not written, the commit fails and
// the failure is logged, naming the lock file, and noted as a save that
// cannot be written. `lock` outlives the connection.
void GuardSaveCommits(sqlite3* db, const cSaveLock& lock);

} // namespace Lumra
