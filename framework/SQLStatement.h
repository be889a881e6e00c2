#pragma once

#include <concepts>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace Lumra {

// One prepared statement of a cSQLite connection (see SQLite.h for how to use
// it). Move-only; finalized by its destructor. Parameters count from 1 (or are
// named "?1", ":name"), columns from 0.
class cSQLStatement {
public:
    enum eStep { kRow, kDone, kError };

    cSQLStatement() = default;
    ~cSQLStatement();
    cSQLStatement(cSQLStatement&& other) noexcept;
    cSQLStatement& operator=(cSQLStatement&& other) noexcept;
    cSQLStatement(const cSQLStatement&) = delete;
    cSQLStatement& operator=(const cSQLStatement&) = delete;

    bool IsValid() const { return m_stmt != nullptr; }

    // Every integer type binds as a 64-bit integer; an unsigned 64-bit value
    // keeps its bit pattern (read it back with strtoull or ColumnInt64).
    template <std::integral T> bool Bind(int index, T value)
    {
        return BindInt64(index, static_cast<std::int64_t>(value));
    }
    bool Bind(int index, double value);
    bool Bind(int index, std::string_view utf8);
    bool Bind(int index, const char* utf8) { return utf8 ? Bind(index, std::string_view(utf8)) : BindNull(index); }
    bool Bind(int index, const std::string& utf8) { return Bind(index, std::string_view(utf8)); }
    bool Bind(int index, std::u16string_view text);
    bool Bind(int index, const char16_t* text)
    {
        return text ? Bind(index, std::u16string_view(text)) : BindNull(index);
    }
    bool Bind(int index, const std::u16string& text) { return Bind(index, std::u16string_view(text)); }
    bool BindInt64(int index, std::int64_t value);
    bool BindNull(int index);
    // Index of a named parameter (":name", "@name", "?7"); 0 when absent.
    int ParameterIndex(const char* name) const;

    // kRow: a row is ready for the column reads; kDone: no more rows (or the
    // write finished); kError: the statement failed (the connection's
    // LastError says why).
    eStep Step();
    // Steps until done, discarding rows: true when the statement ran through.
    bool Run();
    // Back to before the first step, keeping the bindings.
    bool Reset();
    bool ClearBindings();
    // Finalizes now; false when the last step had failed.
    bool Finalize();

    int ColumnCount() const;
    const char* ColumnName(int column) const;
    // UTF-8 text of a column of the current row; null for NULL (and when there
    // is no such column). Valid until the next Step, Reset or Finalize.
    const char* ColumnText(int column) const;
    std::u16string ColumnTextW(int column) const;
    bool IsNull(int column) const;
    int ColumnInt(int column) const;
    std::int64_t ColumnInt64(int column) const;
    // True, with the value, when the column holds an integer (no text made).
    bool ColumnInteger(int column, std::int64_t& value) const;
    double ColumnDouble(int column) const;

    // Rows changed by the last finished change of this statement's connection.
    int Changes() const;
    // The statement's text as prepared.
    const char* Sql() const;

private:
    friend class cSQLite;
    cSQLStatement(sqlite3_stmt* stmt, sqlite3* db) : m_stmt(stmt), m_db(db) {}
    bool ColumnInRange(int column) const;

    sqlite3_stmt* m_stmt = nullptr;
    sqlite3* m_db = nullptr;
    bool m_hasRow = false;
};

} // namespace Lumra
