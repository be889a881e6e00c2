/*
 * Carries one SQLite statement from binding through stepping to column reads, and turns SQLite's
 * result codes into bools, eStep values and neutral defaults. Step sets m_hasRow only on a row,
 * and the column value reads go through ColumnInRange, which tests that flag, so a read without a
 * current row yields null, zero or an empty text. m_stmt and m_db are set and cleared together;
 * m_db is the connection's handle, used here for error details and change counts and not closed.
 */
#include "framework/SQLStatement.h"

#include "framework/Log.h"
#include "framework/SQLFailureLog.h"
#include "framework/StorageFault.h"
#include "framework/Text.h"

#include <sqlite3.h>

#include <utility>

namespace Lumra {

void LogSQLFailure(std::string_view error, std::string_view statement)
{
    // Scripts can be long: the start of the text is enough to find it.
    constexpr std::size_t kShown = 400;
    // A script of 1000 bytes is logged as its first 400 and three dots; one of exactly 400 is
    // shown whole.
    std::string shown(statement.substr(0, kShown));
    if (statement.size() > kShown) {
        shown += "...";
    }
    GetLog()->Write(kLogFail, u"SQLite: %s [%s]", error, shown);
}

cSQLStatement::~cSQLStatement()
{
    Finalize();
}

// The source is left with null pointers and no row, so its destructor finalizes nothing and the
// handle keeps one owner.
cSQLStatement::cSQLStatement(cSQLStatement&& other) noexcept
    : m_stmt(std::exchange(other.m_stmt, nullptr)), m_db(std::exchange(other.m_db, nullptr)),
      m_hasRow(std::exchange(other.m_hasRow, false))
{
}

cSQLStatement& cSQLStatement::operator=(cSQLStatement&& other) noexcept
{
    // Without this test a self-assignment would finalize the handle and keep nothing.
    if (this != &other) {
        Finalize();
        m_stmt = std::exchange(other.m_stmt, nullptr);
        m_db = std::exchange(other.m_db, nullptr);
        m_hasRow = std::exchange(other.m_hasRow, false);
    }
    return *this;
}

bool cSQLStatement::Finalize()
{
    if (m_stmt == nullptr) {
        return true;
    }
    // sqlite3_finalize destroys the statement even when it returns the error of the last step, so
    // the members are cleared whatever rc says.
    const int rc = sqlite3_finalize(m_stmt);
    m_stmt = nullptr;
    m_db = nullptr;
    m_hasRow = false;
    return rc == SQLITE_OK;
}

bool cSQLStatement::Bind(int index, double value)
{
    return m_stmt != nullptr && sqlite3_bind_double(m_stmt, index, value) == SQLITE_OK;
}

bool cSQLStatement::Bind(int index, std::string_view utf8)
{
    if (m_stmt == nullptr) {
        return false;
    }
    // An empty view may carry a null pointer, which SQLite would bind as NULL.
    const char* data = utf8.data() != nullptr ? utf8.data() : "";
    // SQLITE_TRANSIENT makes SQLite copy the bytes before the call returns. The UTF-16 overload
    // relies on that, as its converted text is a temporary.
    return sqlite3_bind_text64(m_stmt, index, data, utf8.size(), SQLITE_TRANSIENT, SQLITE_UTF8) == SQLITE_OK;
}

bool cSQLStatement::Bind(int index, std::u16string_view text)
{
    return Bind(index, std::string_view(ToUtf8(text)));
}

bool cSQLStatement::BindInt64(int index, std::int64_t value)
{
    return m_stmt != nullptr && sqlite3_bind_int64(m_stmt, index, value) == SQLITE_OK;
}

bool cSQLStatement::BindNull(int index)
{
    return m_stmt != nullptr && sqlite3_bind_null(m_stmt, index) == SQLITE_OK;
}

int cSQLStatement::ParameterIndex(const char* name) const
{
    return m_stmt != nullptr && name != nullptr ? sqlite3_bind_parameter_index(m_stmt, name) : 0;
}

cSQLStatement::eStep cSQLStatement::Step()
{
    // Cleared before stepping, so that after kDone or kError the column reads fall back to their
    // defaults.
    m_hasRow = false;
    if (m_stmt == nullptr) {
        return kError;
    }
    switch (sqlite3_step(m_stmt)) {
    case SQLITE_ROW:
        m_hasRow = true;
        return kRow;
    case SQLITE_DONE:
        return kDone;
    default:
        NoteStorageFault(sqlite3_extended_errcode(m_db), sqlite3_stmt_readonly(m_stmt) == 0);
        LogSQLFailure(std::string("step: ") + sqlite3_errmsg(m_db), Sql() != nullptr ? Sql() : "");
        return kError;
    }
}

bool cSQLStatement::Run()
{
    eStep step;
    // The statement ends up finished but not reset: SQLite refuses new bindings until Reset is
    // called.
    while ((step = Step()) == kRow) {
    }
    return step == kDone;
}

bool cSQLStatement::Reset()
{
    m_hasRow = false;
    // sqlite3_reset repeats the error of a failed last step, so false here need not mean that the
    // reset itself failed.
    return m_stmt != nullptr && sqlite3_reset(m_stmt) == SQLITE_OK;
}

bool cSQLStatement::ClearBindings()
{
    return m_stmt != nullptr && sqlite3_clear_bindings(m_stmt) == SQLITE_OK;
}

int cSQLStatement::ColumnCount() const
{
    return m_stmt != nullptr ? sqlite3_column_count(m_stmt) : 0;
}

const char* cSQLStatement::ColumnName(int column) const
{
    return column >= 0 && column < ColumnCount() ? sqlite3_column_name(m_stmt, column) : nullptr;
}

bool cSQLStatement::ColumnInRange(int column) const
{
    return m_hasRow && column >= 0 && column < sqlite3_column_count(m_stmt);
}

const char* cSQLStatement::ColumnText(int column) const
{
    return ColumnInRange(column) ? reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, column)) : nullptr;
}

std::u16string cSQLStatement::ColumnTextW(int column) const
{
    const char* text = ColumnText(column);
    return text != nullptr ? FromUtf8(text) : std::u16string();
}

bool cSQLStatement::IsNull(int column) const
{
    return !ColumnInRange(column) || sqlite3_column_type(m_stmt, column) == SQLITE_NULL;
}

int cSQLStatement::ColumnInt(int column) const
{
    return ColumnInRange(column) ? sqlite3_column_int(m_stmt, column) : 0;
}

std::int64_t cSQLStatement::ColumnInt64(int column) const
{
    return ColumnInRange(column) ? sqlite3_column_int64(m_stmt, column) : 0;
}

bool cSQLStatement::ColumnInteger(int column, std::int64_t& value) const
{
    // The stored type decides, without conversion: a text '12' answers false here, while ColumnInt
    // would turn it into 12.
    if (!ColumnInRange(column) || sqlite3_column_type(m_stmt, column) != SQLITE_INTEGER) {
        return false;
    }
    value = sqlite3_column_int64(m_stmt, column);
    return true;
}

double cSQLStatement::ColumnDouble(int column) const
{
    return ColumnInRange(column) ? sqlite3_column_double(m_stmt, column) : 0.0;
}

int cSQLStatement::Changes() const
{
    return m_db != nullptr ? sqlite3_changes(m_db) : 0;
}

const char* cSQLStatement::Sql() const
{
    return m_stmt != nullptr ? sqlite3_sql(m_stmt) : nullptr;
}

} // namespace Lumra
