#pragma once

// Reading a select through a connection's current statement.

#include "framework/SQLite.h"

#include <string_view>

namespace Lumra {

// Runs a select and hands each row to `fill` with a fresh record at the end of
// the table. A statement the connection refuses leaves the table untouched; an
// error while stepping keeps the rows read so far and answers false.
template <typename Table, typename Fill> bool LoadRows(cSQL& db, std::u16string_view sql, Table& table, Fill fill)
{
    if (!db.QueryW(sql) || !db.StoreResult()) {
        return false;
    }
    table.clear();
    while (cSQL::Row row = db.FetchRow()) {
        table.emplace_back();
        fill(table.back(), row);
    }
    return db.FreeResult();
}

// Hands each row to `each`; true when the result set finished cleanly.
template <typename Each> bool ForEachRow(cSQL& db, std::u16string_view sql, Each each)
{
    if (!db.QueryW(sql) || !db.StoreResult()) {
        return false;
    }
    while (cSQL::Row row = db.FetchRow()) {
        each(row);
    }
    return db.FreeResult();
}

} // namespace Lumra
