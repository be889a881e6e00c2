#pragma once

#include "framework/SQLStatement.h"
#include "server/db/DBAccess.h"

#include <string>

namespace Lumra::DB::ItemDetail {

// Prepares a built statement and hands each row to `onRow`; true when the
// statement ran through. Every row is read before the next statement starts.
template <typename OnRow>
bool SelectRows(const std::u16string& sql, OnRow&& onRow)
{
    cSQLStatement st;
    if (!Prepare(sql, st)) {
        return false;
    }
    cSQLStatement::eStep step;
    while ((step = st.Step()) == cSQLStatement::kRow) {
        onRow(st);
    }
    return step == cSQLStatement::kDone;
}

// Formats and runs one change; `applied` tells whether it touched a row.
template <typename... Args>
bool Change(bool& applied, std::u16string_view format, const Args&... args)
{
    return ExecuteChange(applied, format, args...);
}

template <typename... Args>
bool Change(std::u16string_view format, const Args&... args)
{
    bool applied = false;
    return ExecuteChange(applied, format, args...);
}

} // namespace Lumra::DB::ItemDetail
