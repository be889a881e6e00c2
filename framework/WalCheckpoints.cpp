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

// The first commit after a whole log was copied starts the log over: it
// writes a new log header and syncs it (a sync inside a player's request,
// the slowest commit of all). A write of one page with nothing changed does
// that here, at the quiet moment, instead.
void RestartLog(sqlite3* handle)
{
    sqlite3_stmt* read = nullptr;
    int version = 0;
    bool ok = sqlite3_prepare_v2(handle, "PRAGMA main.user_version", -1, &read, nullptr) == SQLITE_OK &&
              sqlite3_step(read) == SQLITE_ROW;
    if (ok) {
        version = sqlite3_column_int(read, 0);
    }
    sqlite3_finalize(read);
    const std::string same = "BEGIN IMMEDIATE; PRAGMA main.user_version = " + std::to_string(version) + "; COMMIT;";
    ok = ok && sqlite3_exec(handle, same.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
    if (!ok) {
        LogSQLFailure(std::string("log restart: ") + sqlite3_errmsg(handle), "user_version");
        if (sqlite3_get_autocommit(handle) == 0) {
            sqlite3_exec(handle, "ROLLBACK;", nullptr, nullptr, nullptr);
        }
    }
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
    int logged = 0;
    int copied = 0;
    const int rc = sqlite3_wal_checkpoint_v2(handle, "main", SQLITE_CHECKPOINT_PASSIVE, &logged, &copied);
    // Busy: another connection holds the log; the next commit asks again.
    if (rc == SQLITE_BUSY) {
        return true;
    }
    if (rc != SQLITE_OK) {
        LogSQLFailure(std::string("checkpoint: ") + sqlite3_errmsg(handle), "wal_checkpoint");
        return false;
    }
    if (logged > 0 && copied == logged) {
        // Only the next commit's speed depends on it: a failure is logged.
        RestartLog(handle);
    }
    return true;
}

} // namespace Lumra
