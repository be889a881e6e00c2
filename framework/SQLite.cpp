/*
 * Runs one SQLite connection: opening and checking a file, preparing texts that may hold several
 * statements, nested transactions and read-only attachments. Query, Execute and Prepare share
 * PrepareFirst and PrepareNext, which walk a text by an offset; Query leaves a final row-giving
 * statement in m_current, from which StoreResult and FetchRow fill m_row. Begin, Commit and
 * Rollback bring m_savepoints in line with SQLite's own transaction state before they use either a
 * kept top-level statement or a numbered savepoint. Open and Close drop the statements the
 * connection itself holds before they let go of the handle.
 */
#include "framework/SQLite.h"

#include "framework/SQLFailureLog.h"
#include "framework/ShippedFiles.h"
#include "framework/StorageFault.h"
#include "framework/StringUtil.h"
#include "framework/Text.h"

#include <sqlite3.h>

#include <climits>
#include <cstdio>
#include <initializer_list>
#include <utility>

namespace Lumra {

namespace {

// `text` with each pair's first text replaced by its second, in order; the
// length of the result.
int Rewritten(std::string& out, std::string_view text,
              std::initializer_list<std::pair<std::string_view, std::string_view>> swaps)
{
    // The work is done on a copy and moved at the end, so out may be the very string that text
    // views.
    std::string copy(text);
    for (const auto& [from, to] : swaps) {
        ReplaceAll(copy, from, to);
    }
    out = std::move(copy);
    return static_cast<int>(out.size());
}

// A wide text put through one of the narrow rewrites.
template <typename Narrow> int ThroughUtf8(std::u16string& out, std::u16string_view text, Narrow&& narrow)
{
    if (text.empty()) {
        return 0;
    }
    std::string rewritten;
    narrow(rewritten, ToUtf8(text));
    out = FromUtf8(rewritten);
    // The narrow rewrite counts UTF-8 bytes, so the length is taken again here in UTF-16 units.
    return static_cast<int>(out.size());
}

// AttachReadOnly joins the name into SQL text unquoted, so only a plain ASCII identifier passes:
// user_2 does, while 2user, an empty name or one with a space or a quote does not.
bool IsSchemaName(std::string_view name)
{
    if (name.empty() || (name[0] >= '0' && name[0] <= '9')) {
        return false;
    }
    for (const char c : name) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
        if (!ok) {
            return false;
        }
    }
    return true;
}

// A file path as an SQLite URI: the characters that end or escape a path in a
// URI are percent-encoded.
std::string FileUri(const std::string& path)
{
    std::string uri = path.starts_with('/') ? "file://" : "file:";
    for (const char c : path) {
        // Where char is signed, UTF-8 bytes from 0x80 up are negative and would pass the <= 0x20
        // test below.
        const auto u = static_cast<unsigned char>(c);
        if (c == '%' || c == '?' || c == '#' || u <= 0x20 || u == 0x7F) {
            // Room for the percent sign, two hex digits and the terminator.
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", u);
            uri += hex;
        } else {
            uri += c;
        }
    }
    return uri;
}

} // namespace

cSQLite::~cSQLite()
{
    // Member destructors run only after this body, so the connection's own statements are
    // finalized here; the close below can then free the handle at once when no caller holds one.
    m_current.Finalize();
    FinalizeKept();
    // close_v2: statements the callers still hold keep the handle alive until
    // they are finalized, instead of leaking it.
    sqlite3_close_v2(m_db);
}

// The answer is false in every case, so a caller can return the call itself. SQLite's message is
// added only when the handle reports an error; otherwise the given text stands alone.
bool cSQLite::Fail(const char* what, std::string_view statement)
{
    m_error = what;
    if (m_db != nullptr && sqlite3_errcode(m_db) != SQLITE_OK) {
        NoteStorageFault(sqlite3_extended_errcode(m_db), sqlite3_db_readonly(m_db, "main") == 0);
        m_error += ": ";
        m_error += sqlite3_errmsg(m_db);
    }
    LogSQLFailure(m_error, statement);
    return false;
}

bool cSQLite::StepFailed()
{
    // The statement has logged its own failure.
    m_error = "step";
    if (m_db != nullptr && sqlite3_errcode(m_db) != SQLITE_OK) {
        m_error += ": ";
        m_error += sqlite3_errmsg(m_db);
    }
    return false;
}

bool IsPlainMoment(std::string_view text)
{
    // The size is tested first because the fixed indexes here and in the digit loop, up to 18,
    // rely on it.
    if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != ' ' || text[13] != ':' ||
        text[16] != ':') {
        return false;
    }
    int field[6] = {};
    constexpr int kStart[6] = {0, 5, 8, 11, 14, 17};
    constexpr int kWidth[6] = {4, 2, 2, 2, 2, 2};
    for (int f = 0; f < 6; ++f) {
        for (int i = kStart[f]; i < kStart[f] + kWidth[f]; ++i) {
            if (text[i] < '0' || text[i] > '9') {
                return false;
            }
            field[f] = field[f] * 10 + (text[i] - '0');
        }
    }
    const int year = field[0];
    const int month = field[1];
    // 2024 and 2000 are leap years, 1900 is not: it divides by 100, and 1900 % 400 is 300.
    const bool leap = year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
    constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) {
        return false;
    }
    const int days = kDays[month - 1] + (month == 2 && leap ? 1 : 0);
    // Hour 24 and a leap second such as 23:59:60 are refused. A day is held against its own month,
    // so 2023-02-29 fails and 2024-02-29 passes.
    return field[2] >= 1 && field[2] <= days && field[3] <= 23 && field[4] <= 59 && field[5] <= 59;
}

namespace {

// Open registers this with exactly one argument, so values[0] exists and the count goes unused.
void PlainMomentFunction(sqlite3_context* context, int, sqlite3_value** values)
{
    bool plain = false;
    if (sqlite3_value_type(values[0]) == SQLITE_TEXT) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(values[0]));
        plain = text != nullptr &&
                IsPlainMoment(std::string_view(text, static_cast<std::size_t>(sqlite3_value_bytes(values[0]))));
    }
    sqlite3_result_int(context, plain ? 1 : 0);
}

} // namespace

bool cSQLite::Open(const std::string& path, eOpenMode mode)
{
    m_error.clear();
    m_errorCode = 0;
    // Everything tied to an earlier connection goes before the new open, so a failure further down
    // leaves the object closed with m_db null.
    m_current.Finalize();
    FinalizeKept();
    m_columnCount = 0;
    m_savepoints = 0;
    m_row.clear();
    sqlite3_close_v2(m_db);
    m_db = nullptr;

    // A connection is used by one thread at a time (the start opens the
    // databases on a worker it joins before anything reads them): no lock
    // around every step, bind and column read.
    int flags = SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX;
    switch (mode) {
    case kReadOnly:
        flags |= SQLITE_OPEN_READONLY;
        break;
    case kReadWrite:
        flags |= SQLITE_OPEN_READWRITE;
        break;
    case kReadWriteCreate:
        flags |= SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
        break;
    }
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(path.c_str(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        // SQLite can hand back a handle even when the open fails. It holds the message and must
        // still be closed, so code and message are saved first; FoundDamaged later reads the code
        // from m_errorCode.
        m_errorCode = rc;
        m_error = "open " + path + ": " + (db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
        LogSQLFailure(m_error, path);
        sqlite3_close_v2(db);
        return false;
    }
    m_db = db;
    // Being deterministic allows the function in index expressions; being innocuous allows it in
    // views and triggers whatever the trusted_schema setting.
    sqlite3_create_function_v2(m_db, "plain_moment", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS, nullptr,
                               &PlainMomentFunction, nullptr, nullptr, nullptr);
    // SQLite reads the file lazily; read its header now so that a file that
    // is no database fails here rather than at the first statement.
    cSQLStatement probe;
    if (!Prepare("PRAGMA schema_version", probe) || probe.Step() != cSQLStatement::kRow) {
        // Prepare leaves its reason in m_error, but a failing Step does not, so the handle is
        // asked then. Reason and code must both be taken before the handle is closed.
        const std::string reason = m_error.empty() ? sqlite3_errmsg(m_db) : m_error;
        m_errorCode = sqlite3_errcode(m_db);
        probe.Finalize();
        sqlite3_close_v2(m_db);
        m_db = nullptr;
        m_error = "open " + path + ": " + reason;
        LogSQLFailure(m_error, path);
        return false;
    }
    probe.Finalize();
    // m_errorCode stays 0 on this path, so FoundDamaged answers false: the finding is the check's
    // and not SQLite's.
    if (std::string said; !CheckShippedAsOpened(path, "main", said)) {
        sqlite3_close_v2(m_db);
        m_db = nullptr;
        m_error = std::move(said);
        return false;
    }
    return true;
}

bool cSQLite::CheckShippedAsOpened(const std::string& path, const char* schema, std::string& said)
{
    // The path was checked (or is listed) before; what SQLite opened may have
    // been put in its place since. The bytes are read through SQLite's own
    // handle, so they are those of the file it reads.
    sqlite3_file* file = nullptr;
    sqlite3_int64 size = -1;
    if (sqlite3_file_control(m_db, schema, SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK || file == nullptr ||
        file->pMethods == nullptr || file->pMethods->xFileSize(file, &size) != SQLITE_OK) {
        // A handle or size that could not be had is passed on as nullopt, so the check can tell it
        // from an empty file.
        size = -1;
    }
    return CheckShippedHeldFile(
        path, size >= 0 ? std::optional<std::uint64_t>(static_cast<std::uint64_t>(size)) : std::nullopt,
        [file](std::uint64_t offset, void* into, std::size_t count) {
            // xRead reports a short read as an error, so asking for bytes beyond the end of the
            // file counts as a failed read.
            return file->pMethods->xRead(file, into, static_cast<int>(count), static_cast<sqlite3_int64>(offset)) ==
                   SQLITE_OK;
        },
        said);
}

bool cSQLite::Close()
{
    m_error.clear();
    m_errorCode = 0;
    // The pending statement is dropped whatever its last step reported: that
    // is no failure of closing.
    m_current.Finalize();
    FinalizeKept();
    m_columnCount = 0;
    m_row.clear();
    if (m_db == nullptr) {
        return true;
    }
    // Plain sqlite3_close refuses while statements held by callers are alive, unlike the close_v2
    // used elsewhere. m_db is then kept, and Close can be called again once they are finalized.
    if (sqlite3_close(m_db) != SQLITE_OK) {
        return Fail("close (prepared statements still alive)");
    }
    m_db = nullptr;
    return true;
}

bool cSQLite::FinalizeCurrent()
{
    // Zeroed first, so FetchRow answers null from here on, whatever finalizing reports.
    m_columnCount = 0;
    if (!m_current.IsValid()) {
        return true;
    }
    // The error of an earlier failed step surfaces here and stops Query, RunKept or FreeResult
    // once. The statement is gone by then, so a second call succeeds.
    if (!m_current.Finalize()) {
        return Fail("previous statement had failed");
    }
    return true;
}

bool cSQLite::PrepareNext(std::string_view text, std::size_t& offset, cSQLStatement& out)
{
    while (offset < text.size()) {
        const char* start = text.data() + offset;
        const std::size_t left = text.size() - offset;
        // sqlite3_prepare_v2 takes the length as an int, so a longer text would be cut or turn
        // negative in the cast.
        if (left > static_cast<std::size_t>(INT_MAX)) {
            return Fail("statement text too long");
        }
        sqlite3_stmt* stmt = nullptr;
        const char* tail = nullptr;
        if (sqlite3_prepare_v2(m_db, start, static_cast<int>(left), &stmt, &tail) != SQLITE_OK) {
            return Fail("prepare", std::string_view(start, left));
        }
        // The tail points just past the statement that was read: for "BEGIN;COMMIT" the first call
        // uses 6 bytes, and the next one starts at offset 6.
        const std::size_t used = tail != nullptr ? static_cast<std::size_t>(tail - start) : left;
        offset += used;
        if (stmt != nullptr) {
            // The move assignment finalizes the statement that out held before, which is how
            // Execute drops each one it has run.
            out = cSQLStatement(stmt, m_db);
            return true;
        }
        // Without progress the loop would prepare the same spot forever.
        if (used == 0) {
            break;
        }
    }
    out = cSQLStatement();
    return true;
}

bool cSQLite::PrepareFirst(std::string_view text, std::size_t& offset, cSQLStatement& out)
{
    if (m_db == nullptr) {
        return Fail("no open database");
    }
    // SQLite stops reading at a zero byte, so whatever follows it would be left out without an
    // error.
    if (text.find('\0') != std::string_view::npos) {
        return Fail("statement text holds a zero byte");
    }
    offset = 0;
    if (!PrepareNext(text, offset, out)) {
        return false;
    }
    if (!out.IsValid()) {
        // A statement that could not be built reaches here as an empty text.
        return Fail("no statement in the text");
    }
    return true;
}

bool cSQLite::Prepare(std::string_view statement, cSQLStatement& out)
{
    m_error.clear();
    std::size_t offset = 0;
    cSQLStatement first;
    if (!PrepareFirst(statement, offset, first)) {
        return false;
    }
    cSQLStatement rest;
    // A trailing semicolon or comment is accepted, since rest then stays invalid. A second
    // statement is refused, and so is a remainder that does not prepare, with the same message.
    if (!PrepareNext(statement, offset, rest) || rest.IsValid()) {
        m_error = "more than one statement in the text";
        LogSQLFailure(m_error, statement);
        return false;
    }
    // out is touched only here, so after a failure it still holds its former statement.
    out = std::move(first);
    return true;
}

bool cSQLite::PrepareW(std::u16string_view statement, cSQLStatement& out)
{
    return Prepare(ToUtf8(statement), out);
}

bool cSQLite::Execute(std::string_view statements)
{
    m_error.clear();
    std::size_t offset = 0;
    cSQLStatement st;
    if (!PrepareFirst(statements, offset, st)) {
        return false;
    }
    while (st.IsValid()) {
        if (!st.Run()) {
            return StepFailed();
        }
        // Each statement is prepared only after the one before it has run, so a script can create
        // a table and then use it. A failure midway does not by itself undo the statements before
        // it.
        if (!PrepareNext(statements, offset, st)) {
            return false;
        }
    }
    return true;
}

bool cSQLite::Query(std::string_view statement)
{
    m_error.clear();
    if (!FinalizeCurrent()) {
        return false;
    }
    std::size_t offset = 0;
    cSQLStatement st;
    if (!PrepareFirst(statement, offset, st)) {
        return false;
    }
    while (st.IsValid()) {
        if (st.ColumnCount() > 0) {
            // Looking ahead tells whether st is the last statement. If so, it is kept unstepped
            // for FetchRow; if not, it is run and its rows dropped. For "select 1; select 2" the
            // first is run out and the second becomes current.
            cSQLStatement next;
            if (!PrepareNext(statement, offset, next)) {
                return false;
            }
            if (!next.IsValid()) {
                m_current = std::move(st);
                return true;
            }
            if (!st.Run()) {
                return StepFailed();
            }
            st = std::move(next);
            continue;
        }
        if (!st.Run()) {
            return StepFailed();
        }
        if (!PrepareNext(statement, offset, st)) {
            return false;
        }
    }
    return true;
}

bool cSQLite::QueryW(std::u16string_view statement)
{
    return Query(ToUtf8(statement));
}

bool cSQLite::StoreResult()
{
    // Until this has run after a Query the count is 0 and FetchRow answers null. m_row gets its
    // size here, so that FetchRow can fill it by index.
    m_columnCount = m_current.ColumnCount();
    m_row.assign(static_cast<std::size_t>(m_columnCount), nullptr);
    return true;
}

cSQL::Row cSQLite::FetchRow()
{
    if (m_columnCount <= 0) {
        return nullptr;
    }
    // Null stands for the end of the rows and for a failed step alike. FreeResult tells them
    // apart: it answers false after a failure.
    if (m_current.Step() != cSQLStatement::kRow) {
        // SQLite would start a finished statement over on the next step.
        m_columnCount = 0;
        return nullptr;
    }
    for (int i = 0; i < m_columnCount; ++i) {
        // These pointers belong to SQLite and hold only until the next step, so a caller copies
        // what it needs before fetching again. A NULL column gives a null pointer.
        m_row[static_cast<std::size_t>(i)] = m_current.ColumnText(i);
    }
    return m_row.data();
}

bool cSQLite::FreeResult()
{
    return FinalizeCurrent();
}

cSQLStatement* cSQLite::Kept(std::string_view statement)
{
    auto it = m_kept.find(statement);
    if (it == m_kept.end()) {
        cSQLStatement st;
        if (!Prepare(statement, st)) {
            return nullptr;
        }
        // An unordered_map does not move its elements when it grows, so pointers handed out
        // earlier hold until FinalizeKept clears the map.
        it = m_kept.emplace(std::string(statement), std::move(st)).first;
    }
    cSQLStatement& st = it->second;
    st.Reset(); // reports the last run's failure again, which was seen then
    st.ClearBindings();
    // The same text gives the same statement, so a second call with it ends a read still going on
    // through the first pointer.
    return &st;
}

bool cSQLite::SyncDepth()
{
    // SQLite ends a transaction by itself on some errors; savepoints die with it.
    if (m_db == nullptr || sqlite3_get_autocommit(m_db) != 0) {
        m_savepoints = 0;
    }
    return m_savepoints > 0;
}

std::string cSQLite::SavepointName() const
{
    // The name follows the current depth, so Begin counts up before asking for it, and Commit and
    // Rollback count down only afterwards. Begin, Begin, Commit, Commit runs BEGIN, SAVEPOINT
    // wyrm_nest_1, RELEASE wyrm_nest_1, COMMIT.
    return "wyrm_nest_" + std::to_string(m_savepoints);
}

bool cSQLite::RunKept(cSQLStatement& kept, const char* statement)
{
    m_error.clear();
    if (!FinalizeCurrent()) {
        return false;
    }
    if (m_db == nullptr) {
        return Fail("no open database");
    }
    if (!kept.IsValid()) {
        std::size_t offset = 0;
        if (!PrepareNext(statement, offset, kept)) {
            return false;
        }
        if (!kept.IsValid()) {
            return Fail("no statement in the text");
        }
    }
    const bool ran = kept.Run();
    const bool failed = !ran && StepFailed();
    // Reset makes the statement ready for its next run. Its result only repeats a failure that
    // StepFailed has already recorded, so it is ignored.
    kept.Reset();
    return ran && !failed;
}

void cSQLite::FinalizeKept()
{
    // Pointers handed out by Kept end here. Close needs this step, as sqlite3_close refuses while
    // one of these statements is alive.
    m_kept.clear();
    m_begin.Finalize();
    m_commit.Finalize();
    m_rollback.Finalize();
}

bool cSQLite::Begin()
{
    SyncDepth();
    if (m_db == nullptr) {
        return Query("BEGIN");
    }
    // Non-zero means autocommit is on, that is, no transaction is open.
    if (sqlite3_get_autocommit(m_db) != 0) {
        return RunKept(m_begin, "BEGIN");
    }
    // A transaction is already open (its owner is a caller further up): this
    // one nests inside it as a savepoint.
    ++m_savepoints;
    if (!Query("SAVEPOINT " + SavepointName())) {
        // A savepoint that was not made must not be counted, or the next Commit would release a
        // name that does not exist.
        --m_savepoints;
        return false;
    }
    return true;
}

bool cSQLite::Rollback()
{
    // A failed statement left pending must not keep the transaction open.
    m_current.Finalize();
    m_columnCount = 0;
    if (!SyncDepth()) {
        return m_db == nullptr ? Query("ROLLBACK") : RunKept(m_rollback, "ROLLBACK");
    }
    // Undoes only the inner work; the outer transaction stays open.
    const std::string name = SavepointName();
    // ROLLBACK TO undoes the work but leaves the savepoint in place, so RELEASE has to follow to
    // remove it.
    const bool undone = Query("ROLLBACK TO " + name);
    const bool released = Query("RELEASE " + name);
    --m_savepoints;
    return undone && released;
}

bool cSQLite::Commit()
{
    // If SQLite has already ended the transaction, the depth is 0 and COMMIT itself fails for want
    // of one, so the caller learns that the work was not kept.
    if (!SyncDepth()) {
        return m_db == nullptr ? Query("COMMIT") : RunKept(m_commit, "COMMIT");
    }
    // The level stays counted when the release fails, so that a Rollback can still undo it.
    if (!Query("RELEASE " + SavepointName())) {
        return false;
    }
    --m_savepoints;
    return true;
}

bool cSQLite::Vacuum()
{
    // SQLite refuses VACUUM inside an open transaction, and Query then answers false.
    return Query("VACUUM");
}

int cSQLite::Escape(std::string& out, std::string_view text)
{
    if (text.empty() || m_db == nullptr) {
        return 0;
    }
    // Each replaced byte becomes two, so a result longer than the text shows that something was
    // escaped: a, line feed, b is 3 bytes and gives 4.
    return Rewritten(out, text, {{"\n", "\\n"}, {"\r", "\\r"}, {"\x1A", "\\Z"}});
}

int cSQLite::Unescape(std::string& out, std::string_view text)
{
    if (text.empty() || m_db == nullptr) {
        return 0;
    }
    return Rewritten(out, text,
                     {{"\\n", "\n"}, {"\\r", "\r"}, {"\\\"", "\""}, {"\\'", "'"}, {"\\Z", "\x1A"}, {"\\\\", "\\"}});
}

int cSQLite::EscapeW(std::u16string& out, std::u16string_view text)
{
    return ThroughUtf8(out, text, [this](std::string& o, std::string_view t) { return Escape(o, t); });
}

int cSQLite::UnescapeW(std::u16string& out, std::u16string_view text)
{
    return ThroughUtf8(out, text, [this](std::string& o, std::string_view t) { return Unescape(o, t); });
}

bool cSQLite::UseWriteAheadLog()
{
    cSQLStatement mode;
    if (!Prepare("PRAGMA journal_mode=WAL", mode)) {
        return false;
    }
    if (mode.Step() != cSQLStatement::kRow) {
        return Fail("journal_mode");
    }
    const char* answer = mode.ColumnText(0);
    if (answer == nullptr || std::string_view(answer) != "wal") {
        m_error = std::string("journal mode stayed ") + (answer ? answer : "unknown");
        LogSQLFailure(m_error, "PRAGMA journal_mode=WAL");
        return false;
    }
    mode.Finalize();
    return Execute("PRAGMA synchronous=NORMAL");
}

bool cSQLite::AttachReadOnly(const std::string& path, std::string_view schema)
{
    m_error.clear();
    if (!IsSchemaName(schema)) {
        m_error = "bad schema name";
        LogSQLFailure(m_error, schema);
        return false;
    }
    cSQLStatement attach;
    if (!Prepare("ATTACH DATABASE ?1 AS " + std::string(schema), attach)) {
        return false;
    }
    // mode=ro takes effect because Open set SQLITE_OPEN_URI. The path is bound as a value, so it
    // needs no SQL quoting.
    attach.Bind(1, FileUri(path) + "?mode=ro");
    if (!attach.Run()) {
        return Fail("attach");
    }
    attach.Finalize();
    // Read the attached schema now: a file that is no database fails here.
    cSQLStatement probe;
    if (!Prepare("select count(*) from " + std::string(schema) + ".sqlite_schema", probe) ||
        probe.Step() != cSQLStatement::kRow) {
        const std::string reason = m_error.empty() ? sqlite3_errmsg(m_db) : m_error;
        // SQLite refuses to detach a database that a statement is still reading, so the probe is
        // finalized first.
        probe.Finalize();
        Execute("DETACH DATABASE " + std::string(schema));
        // Execute clears m_error, so the reason was saved before the detach and is put in place
        // after it.
        m_error = "attach " + path + ": " + reason;
        LogSQLFailure(m_error, path);
        return false;
    }
    probe.Finalize();
    if (std::string said; !CheckShippedAsOpened(path, std::string(schema).c_str(), said)) {
        Execute("DETACH DATABASE " + std::string(schema));
        m_error = std::move(said);
        return false;
    }
    return true;
}

bool cSQLite::FoundDamaged() const
{
    // After a failed Open the handle is gone and the saved code counts. Otherwise the handle's
    // latest code is read, so ask before another call on the connection replaces it.
    const int code = m_db != nullptr && m_errorCode == 0 ? sqlite3_errcode(m_db) : m_errorCode;
    // The low byte of an extended code is its primary code: SQLITE_CORRUPT_VTAB is 267, and 267 &
    // 0xff is 11, SQLITE_CORRUPT.
    return (code & 0xff) == SQLITE_CORRUPT || (code & 0xff) == SQLITE_NOTADB;
}

std::string cSQLite::LastError() const
{
    // A recorded reason wins. Statements stepped by the caller do not write m_error, so their
    // failures are read from the handle.
    if (!m_error.empty() || m_db == nullptr || sqlite3_errcode(m_db) == SQLITE_OK) {
        return m_error;
    }
    return sqlite3_errmsg(m_db);
}

int cSQLite::Changes() const
{
    // A select leaves the earlier count standing, so read this right after the change it is about.
    return m_db != nullptr ? sqlite3_changes(m_db) : 0;
}

std::int64_t cSQLite::LastInsertRowId() const
{
    // 0 also stands for a connection that has not inserted a row yet.
    return m_db != nullptr ? sqlite3_last_insert_rowid(m_db) : 0;
}

} // namespace Lumra
