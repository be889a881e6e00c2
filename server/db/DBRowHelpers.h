#pragma once

#include "framework/SQLStatement.h"
#include "framework/Text.h"
#include "server/db/DBAccess.h"
#include "server/db/DBRows.h"

#include <initializer_list>
#include <string>
#include <string_view>

// Small statement helpers the database families share.
namespace Lumra::DB::RowHelpers {

// Prepares a built select and hands each row to `onRow`; true when it ran to
// its end. Every row is read before the next statement starts.
template <typename OnRow> bool ForEachRow(std::u16string_view sql, OnRow&& onRow)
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

// A select built from `format` and `args`, its rows read with Each:
//   return Select(u"select id from t where %s;", scope).Each([&](const cSQLStatement& st) { ... });
class Select {
public:
    template <typename... Args>
    explicit Select(std::u16string_view format, const Args&... args) : m_formatted(Format(m_sql, format, args...))
    {
    }

    // Hands each row to `onRow`; true when the select was built and ran to
    // its end.
    template <typename OnRow> bool Each(OnRow&& onRow) const { return m_formatted && ForEachRow(m_sql, onRow); }

    // The same, but a select that finds no row is false too: for a read whose
    // answer must exist.
    template <typename OnRow> bool Found(OnRow&& onRow) const
    {
        bool found = false;
        return Each([&](const cSQLStatement& st) {
                   onRow(st);
                   found = true;
               }) &&
               found;
    }

private:
    std::u16string m_sql;
    bool m_formatted = false;
};

// The same for a kept statement with its values bound (null when it could not
// be prepared).
template <typename OnRow> bool ForEachKeptRow(cSQLStatement* st, OnRow&& onRow)
{
    if (st == nullptr) {
        return false;
    }
    cSQLStatement::eStep step;
    while ((step = st->Step()) == cSQLStatement::kRow) {
        onRow(*st);
    }
    return step == cSQLStatement::kDone;
}

// A kept statement with `values` bound to ?1, ?2, ... in order; null when it
// could not be prepared or a value not bound.
template <typename... Values> cSQLStatement* KeptWith(std::u16string_view sql, const Values&... values)
{
    cSQLStatement* st = Kept(sql);
    int index = 0;
    if (st == nullptr || !(st->Bind(++index, values) && ...)) {
        return nullptr;
    }
    return st;
}

// The id after the largest a bound "select MAX(id) ..." finds, 0 on an empty
// table. A MAX that gives no row is a failed read, never a first id.
template <typename Id> bool NextIdAfterMax(cSQLStatement* st, Id& id)
{
    id = 0;
    if (st == nullptr || st->Step() != cSQLStatement::kRow) {
        return false;
    }
    if (!st->IsNull(0)) {
        if constexpr (sizeof(Id) > sizeof(std::uint32_t)) {
            id = Id(ColU64(*st, 0) + 1);
        } else {
            id = Id(ColU32(*st, 0) + 1);
        }
    }
    return st->Step() == cSQLStatement::kDone;
}

// One kept change with `values` bound to ?1, ?2, ...; `applied` tells
// whether it touched a row.
template <typename... Values> bool KeptChange(bool& applied, std::u16string_view sql, const Values&... values)
{
    applied = false;
    cSQLStatement* st = KeptWith(sql, values...);
    return st != nullptr && RunChange(*st, applied);
}

// One kept change that may match no row.
template <typename... Values> bool KeptChange(std::u16string_view sql, const Values&... values)
{
    bool applied = false;
    return KeptChange(applied, sql, values...);
}

// One kept change that must touch at least one row.
template <typename... Values> bool KeptChangeRequired(std::u16string_view sql, const Values&... values)
{
    bool applied = false;
    return KeptChange(applied, sql, values...) && applied;
}

// One change built from `format` and `args` with the player's `texts` bound
// to ?1, ?2, ... (never written into the statement); it must touch a row.
template <typename... Args>
bool TextsChangeRequired(std::initializer_list<std::u16string_view> texts, std::u16string_view format,
                         const Args&... args)
{
    std::u16string sql;
    cSQLStatement st;
    if (!Format(sql, format, args...) || !Prepare(sql, st)) {
        return false;
    }
    int index = 0;
    for (const std::u16string_view text : texts) {
        if (!st.Bind(++index, text)) {
            return false;
        }
    }
    bool applied = false;
    return RunChange(st, applied) && applied;
}

// "?first,?first+1,..." for `count` values: a statement over a list of
// values is kept once for each length of the list, its values bound.
inline std::u16string NumberedParameters(int first, int count)
{
    std::u16string text;
    for (int i = 0; i < count; ++i) {
        if (i > 0) {
            text += u',';
        }
        text += u'?';
        text += ToU16(first + i);
    }
    return text;
}

// Formats and prepares one statement.
template <typename... Args> bool PrepareStatement(cSQLStatement& st, std::u16string_view format, const Args&... args)
{
    std::u16string sql;
    return Format(sql, format, args...) && Prepare(sql, st);
}

// Formats and runs one change; `applied` tells whether it touched a row.
template <typename... Args> bool Change(bool& applied, std::u16string_view format, const Args&... args)
{
    return ExecuteChange(applied, format, args...);
}

// One change that may match no row.
template <typename... Args> bool Change(std::u16string_view format, const Args&... args)
{
    bool applied = false;
    return ExecuteChange(applied, format, args...);
}

// One change that must touch at least one row.
template <typename... Args> bool ChangeRequired(std::u16string_view format, const Args&... args)
{
    bool applied = false;
    return ExecuteChange(applied, format, args...) && applied;
}

} // namespace Lumra::DB::RowHelpers
