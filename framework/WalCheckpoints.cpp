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

// After a copy that took the whole log, the next write starts the log over
// and first syncs its new header to the disk (milliseconds on a busy disk).
// Writing one page now (the schema's user version, rewritten unchanged)
// starts it over at this quiet moment instead of inside the next request.
void StartLogOver(sqlite3* db)
{
    sqlite3_stmt* read = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA main.user_version;", -1, &read, nullptr) != SQLITE_OK ||
        sqlite3_step(read) != SQLITE_ROW) {
        sqlite3_finalize(read);
        return;
    }
    const std::string rewrite =
        "BEGIN IMMEDIATE; PRAGMA main.user_version = " + std::to_string(sqlite3_column_int(read, 0)) + "; COMMIT;";
    sqlite3_finalize(read);
    if (sqlite3_exec(db, rewrite.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
        // Busy with another writer, or failed: the next commit starts it over.
        if (sqlite3_get_autocommit(db) == 0) {
            sqlite3_exec(db, "ROLLBACK;", nullptr, nullptr, nullptr);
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
    if (rc == SQLITE_OK && logged > 0 && copied == logged) {
        StartLogOver(handle);
    }
    // Busy: another connection holds the log; the next commit asks again.
    if (rc == SQLITE_OK || rc == SQLITE_BUSY) {
        return true;
    }
    LogSQLFailure(std::string("checkpoint: ") + sqlite3_errmsg(handle), "wal_checkpoint");
    return false;
}

} // namespace Lumra
