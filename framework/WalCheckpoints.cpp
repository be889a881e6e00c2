#include "framework/WalCheckpoints.h"

#include "framework/SQLFailureLog.h"

#include <sqlite3.h>

#include <string>
#include <unordered_map>

namespace Lumra {

namespace {

struct Deferred {
    int pages = 0;
    int hardPages = 0;
    bool due = false;
};

// Per connection; a handle opened again at the same address starts over in
// DeferCheckpoints.
std::unordered_map<const sqlite3*, Deferred>& DeferredByHandle()
{
    static std::unordered_map<const sqlite3*, Deferred> table;
    return table;
}

int OnWalCommit(void* context, sqlite3* db, const char* schema, int pages)
{
    auto* deferred = static_cast<Deferred*>(context);
    if (pages >= deferred->hardPages) {
        // Never quiet long enough: copied now rather than grow on.
        sqlite3_wal_checkpoint_v2(db, schema, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
        deferred->due = false;
    } else if (pages >= deferred->pages) {
        deferred->due = true;
    }
    return SQLITE_OK;
}

} // namespace

void DeferCheckpoints(cSQLite& db, int pages, int hardPages)
{
    sqlite3* handle = db.Handle();
    if (handle == nullptr) {
        return;
    }
    Deferred& deferred = DeferredByHandle()[handle];
    deferred = Deferred{pages, hardPages, false};
    // Replaces SQLite's own checkpoint after commits.
    sqlite3_wal_hook(handle, &OnWalCommit, &deferred);
}

bool CheckpointIfDue(cSQLite& db)
{
    sqlite3* handle = db.Handle();
    if (handle == nullptr) {
        return true;
    }
    const auto found = DeferredByHandle().find(handle);
    if (found == DeferredByHandle().end() || !found->second.due || sqlite3_get_autocommit(handle) == 0) {
        return true;
    }
    found->second.due = false;
    const int rc = sqlite3_wal_checkpoint_v2(handle, "main", SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    // Busy: another connection holds the log; the next commit asks again.
    if (rc == SQLITE_OK || rc == SQLITE_BUSY) {
        return true;
    }
    LogSQLFailure(std::string("checkpoint: ") + sqlite3_errmsg(handle), "wal_checkpoint");
    return false;
}

} // namespace Lumra
