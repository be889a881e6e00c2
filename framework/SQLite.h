#pragma once

#include "framework/Root.h"
#include "framework/SQLStatement.h"

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct sqlite3;

namespace Lumra {

// One SQLite connection, used by one thread at a time.
//
//   cSQLite db;
//   db.Open("DB/user.db", cSQL::kReadWrite);   // kReadOnly for static data
//   db.UseWriteAheadLog();                     // the user database only
//
// Statements with outside values (names, texts) are always prepared and bound:
//   cSQLStatement st;
//   if (!db.Prepare("update pc_info set name = ?1 where user_id = ?2", st)) ...
//   st.Bind(1, name); st.Bind(2, userId);
//   if (!st.Run() || db.Changes() != 1) ...
// and rows are read with
//   while (st.Step() == cSQLStatement::kRow) { st.ColumnText(0); st.ColumnInt(1); }
//   (then check that the last Step was kDone, not kError).
//
// Statements made of numbers and fixed fragments may also go through the
// connection's single current statement:
//   Query/QueryW(text) -> StoreResult -> FetchRow until null -> FreeResult
// A text holding one statement with result columns becomes the current result
// (whatever its first word: "select", "with", "(select", "pragma"); any other
// text runs every statement it holds. An empty text is a failure.
//
// Transactions: Begin, then Commit or Rollback. A Begin while a transaction
// is open nests as a savepoint: its Commit keeps the inner work inside the
// outer transaction, its Rollback undoes only the inner work. Every failure
// answers false; LastError() tells why.
class cSQL : public cRoot {
public:
    enum eOpenMode {
        kReadWrite,       // the file must exist
        kReadOnly,        // static data: the file must exist, nothing is written
        kReadWriteCreate, // a missing file is created empty (tools and tests)
    };
    using Row = const char* const*;

    virtual bool Open(const std::string& path, eOpenMode mode) = 0;
    virtual bool Close() = 0;
    virtual bool QueryW(std::u16string_view statement) = 0;
    virtual bool Query(std::string_view statement) = 0;
    virtual bool StoreResult() = 0;
    virtual Row FetchRow() = 0;
    virtual bool FreeResult() = 0;
    // A statement prepared on its first use and kept by the connection until
    // it closes, for a text run again and again with bound values: handed
    // out reset with its bindings cleared; null when it does not prepare.
    // The caller resets it once read, so it holds no read lock.
    virtual cSQLStatement* Kept(std::string_view statement) = 0;
    virtual bool Begin() = 0;
    virtual bool Rollback() = 0;
    virtual bool Commit() = 0;
    virtual bool Vacuum() = 0;
    // Backslash escapes of line feed, carriage return and 0x1A (quotes stay as
    // they are). Kept for the rules that refuse a text that escaping would
    // change; never used to put a text into SQL. Without an open connection the
    // result is 0 and out is untouched.
    virtual int EscapeW(std::u16string& out, std::u16string_view text) = 0;
    virtual int Escape(std::string& out, std::string_view text) = 0;
    virtual int UnescapeW(std::u16string& out, std::u16string_view text) = 0;
    virtual int Unescape(std::string& out, std::string_view text) = 0;
};

// A moment text as SQLite's datetime() writes it, "YYYY-MM-DD HH:MM:SS", of
// a real date and time: it orders as text in time order, and date arithmetic
// on it gives what arithmetic on its time gives. Every connection has it as
// the SQL function plain_moment(x) (1 or 0; 0 for anything but a text).
bool IsPlainMoment(std::string_view text);

class cSQLite : public cSQL {
public:
    cSQLite() = default;
    ~cSQLite() override;
    cSQLite(const cSQLite&) = delete;
    cSQLite& operator=(const cSQLite&) = delete;

    // Closes a connection that is already open first; a failed open leaves
    // no handle behind.
    bool Open(const std::string& path, eOpenMode mode) override;
    // True when nothing is open. False (connection kept) while prepared
    // statements of this connection are still alive.
    bool Close() override;
    bool IsOpen() const { return m_db != nullptr; }

    bool QueryW(std::u16string_view statement) override;
    bool Query(std::string_view statement) override;
    bool StoreResult() override;
    Row FetchRow() override;
    bool FreeResult() override;
    cSQLStatement* Kept(std::string_view statement) override;

    bool Begin() override;
    // Always runs: a pending current statement is dropped whatever its state.
    bool Rollback() override;
    bool Commit() override;
    bool Vacuum() override;

    int EscapeW(std::u16string& out, std::u16string_view text) override;
    int Escape(std::string& out, std::string_view text) override;
    int UnescapeW(std::u16string& out, std::u16string_view text) override;
    int Unescape(std::string& out, std::string_view text) override;

    // Prepares exactly one statement; a text holding none, or more than one,
    // fails.
    bool Prepare(std::string_view statement, cSQLStatement& out);
    bool PrepareW(std::u16string_view statement, cSQLStatement& out);
    // Runs every statement of the text to its end, discarding rows (scripts,
    // pragmas). Leaves the current statement alone.
    bool Execute(std::string_view statements);

    // journal_mode=WAL with synchronous=NORMAL.
    bool UseWriteAheadLog();
    // Attaches a database file read-only under a schema name (letters, digits
    // and '_'). A missing file is an error.
    bool AttachReadOnly(const std::string& path, std::string_view schema);

    // Rows changed by the last finished insert, update or delete.
    int Changes() const;
    std::int64_t LastInsertRowId() const;
    // Why the last operation of the connection or of one of its statements failed.
    std::string LastError() const;
    // Whether that failure was SQLite finding the file damaged (malformed, or
    // no database at all).
    bool FoundDamaged() const;

    sqlite3* Handle() const { return m_db; }

private:
    // Records and logs a failure; the statement text goes into the log line.
    bool Fail(const char* what, std::string_view statement = {});
    // A statement's step failed (the statement logged it).
    bool StepFailed();
    // Forgets savepoints of a transaction that has ended; true while nested.
    bool SyncDepth();
    std::string SavepointName() const;
    bool FinalizeCurrent();
    // Runs a transaction statement kept prepared on the connection (every
    // request begins and commits one).
    bool RunKept(cSQLStatement& kept, const char* statement);
    void FinalizeKept();
    // Prepares the next statement of `text` from `offset`; a null result with
    // true means only white space or comments were left.
    bool PrepareNext(std::string_view text, std::size_t& offset, cSQLStatement& out);
    // Prepares the first statement of `text`, `offset` set past it; refused
    // without an open database, for a text with a zero byte or with no
    // statement at all.
    bool PrepareFirst(std::string_view text, std::size_t& offset, cSQLStatement& out);
    // A listed shipped file (see ShippedFiles.h) as SQLite holds it open for
    // `schema`, checked whole; false, with the finding said, when it is not.
    bool CheckShippedAsOpened(const std::string& path, const char* schema, std::string& said);

    std::vector<const char*> m_row;
    int m_columnCount = 0;
    int m_savepoints = 0; // open nested transactions
    sqlite3* m_db = nullptr;
    cSQLStatement m_current;
    cSQLStatement m_begin;
    cSQLStatement m_commit;
    cSQLStatement m_rollback;
    // Looked up by the caller's text without copying it into a key.
    struct TextHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const noexcept { return std::hash<std::string_view>{}(text); }
    };
    std::unordered_map<std::string, cSQLStatement, TextHash, std::equal_to<>> m_kept;
    std::string m_error;
    // SQLite's code for a failed open, whose connection is gone (0: none).
    int m_errorCode = 0;
};

} // namespace Lumra
