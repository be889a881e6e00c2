#pragma once

#include "framework/SQLStatement.h"
#include "server/db/DBAccess.h"

#include <string_view>

namespace Lumra::DB::DragonDetail {

// Runs a select on the user connection, handing each row to `onRow`; true
// when every row was read through to the end.
template <typename OnRow>
bool ReadRows(std::u16string_view sql, OnRow&& onRow)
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

// Formats and runs one change that must hit at least one row.
template <typename... Args>
bool ChangeRequired(std::u16string_view format, const Args&... args)
{
    bool applied = false;
    return ExecuteChange(applied, format, args...) && applied;
}

} // namespace Lumra::DB::DragonDetail
