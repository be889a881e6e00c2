#pragma once

#include "framework/GameDatabases.h"
#include "framework/SQLite.h"
#include "server/db/SafeFormat.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace Lumra {

class cSaveLock;

// Database functions of the server: free functions in DB::, answering true
// when every statement ran. They take the character key first and outputs
// last, clear their outputs before filling them, and leave transactions to
// their callers. Numbers and fixed fragments go into the statement text
// through SafeFormat; every text value is bound as a parameter.
namespace DB {

inline constexpr char kGameDBPath[] = "DB/brisale.db";
inline constexpr char kUserDBPath[] = "DB/user.db";
inline constexpr char kServerDBPath[] = "DB/server.db";
inline constexpr char kServerSchema[] = "servrd";

// Start-up order: the game database read-only, then the user database
// (write-ahead log) with the server tables attached. `why`, when given,
// names the file that failed and the reason. With `saveLock` (the game's,
// held until the databases close), every commit on the save first checks
// that the save is still this copy's alone (GuardSaveCommits).
bool OpenDatabases(std::string* why = nullptr, const cSaveLock* saveLock = nullptr);
void CloseDatabases();
// Copies the save's write-ahead log into it when enough has gathered: run
// when no request is waiting, so no reply waits for the copy.
bool CheckpointUserDBIfDue();

// The user database's lookup indexes, made where missing (one transaction);
// false when they could not be made.
bool EnsureUserIndexes();

// Attaches "DB/server.db" read-only to the user connection as "servrd"; its
// tables are then found without a schema prefix. Like the game database, it
// is read in exclusive locking mode: the connection keeps its read lock from
// the first read on, so another connection can read the file but not change it.
bool AttachServerDB();
// Detaches it (no statement may be part-way through reading it).
bool DetachServerDB();
// Gives back the static databases' locks (no statement may be part-way
// through reading them) so that another connection can change the files; the
// next read takes them again and reads the change.
bool LetGoOfStaticDatabases();

// version.info of the user database; 0 when the table has no row.
bool GetUserDBVersion(std::int32_t& version);
// Fails when no version row was changed.
bool SetUserDBVersion(std::int32_t version);

// Builds a statement from a format with numbers and fixed fragments; false
// when it cannot be built (never an empty statement that runs as a success).
template <typename... Args> bool Format(std::u16string& sql, std::u16string_view format, const Args&... args)
{
    return SafeFormat(sql, format, args...) && !sql.empty();
}

// Prepares one statement on the user connection.
bool Prepare(std::u16string_view sql, cSQLStatement& out);

// A statement run on most requests, prepared once on the user connection and
// kept until the databases close (or the connection is opened again): values
// are bound, never written into its text. Handed out reset with no values
// bound; null when it cannot be prepared. Step writes to their end.
cSQLStatement* Kept(std::u16string_view sql);
// Drops every kept statement (before the user connection closes).
void ForgetKeptStatements();

// Runs one statement on the user connection.
bool Execute(std::u16string_view sql);
// Runs a prepared change; `applied` tells whether it changed at least one row.
bool RunChange(cSQLStatement& statement, bool& applied);
// Formats, prepares and runs one change with no text values.
template <typename... Args> bool ExecuteChange(bool& applied, std::u16string_view format, const Args&... args)
{
    applied = false;
    std::u16string sql;
    cSQLStatement st;
    return Format(sql, format, args...) && Prepare(sql, st) && RunChange(st, applied);
}

} // namespace DB
} // namespace Lumra
