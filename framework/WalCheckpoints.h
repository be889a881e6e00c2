#pragma once

#include "framework/SQLite.h"

namespace Lumra {

// Write-ahead log checkpoints at quiet moments. SQLite copies the log into
// the database inside the commit that grows it past its threshold (two syncs
// and every changed page): whoever waits for that commit waits for the copy.
//
// After DeferCheckpoints, a commit that grows the connection's log past
// `pages` only marks it due, and CheckpointIfDue copies it when called at a
// quiet moment. A log that reaches `hardPages` all the same is copied by its
// commit, as SQLite would, so it stays bounded. Set again after every Open.
void DeferCheckpoints(cSQLite& db, int pages, int hardPages);
// Copies the log into the database when it is due, and when it took the
// whole log starts the log over too (one page written), so the next request's
// commit does not sync a new log header. True when nothing was due, a
// transaction is open (it stays due) or the copy ran.
bool CheckpointIfDue(cSQLite& db);

} // namespace Lumra
