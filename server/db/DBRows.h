#pragma once

#include "framework/SQLStatement.h"
#include "gamedata/ColumnParse.h"

#include <cstddef>
#include <cstdint>
#include <climits>

namespace Lumra::DB {

// Column texts of a row into values. A NULL column (null pointer) reads as 0,
// false or an empty text.

// Ids, counts, unsigned amounts, elapsed seconds: decimal; a negative text
// wraps, a value beyond 32 bits reads as the largest one.
inline std::uint32_t ToU32(const char* text)
{
    return ColumnU32(text);
}
// Signed amounts: decimal, held within the 32-bit range.
inline std::int32_t ToI32(const char* text)
{
    return ColumnI32(text);
}
// Flags: true when the number is not zero.
inline bool ToFlag(const char* text)
{
    return ColumnBool(text);
}
// 64-bit ids.
std::uint64_t ToU64(const char* text);
inline float ToFloat(const char* text)
{
    return ColumnF32(text);
}
// Texts into a fixed field of `capacity` units: cleared first, then cut to
// fit with its terminating zero (never in the middle of a surrogate pair).
inline void ToText(char16_t* field, std::size_t capacity, const char* text)
{
    ColumnToField(field, capacity, text);
}
template <std::size_t N> void ToText(char16_t (&field)[N], const char* text)
{
    ToText(field, N, text);
}

// The same on a column of a prepared statement's current row. An integer
// column is read as the integer, with the result its decimal text would give.
inline std::uint32_t ColU32(const cSQLStatement& st, int column)
{
    std::int64_t v = 0;
    if (st.ColumnInteger(column, v)) {
        return v < 0 ? static_cast<std::uint32_t>(v) : v > 0xFFFFFFFF ? 0xFFFFFFFFu : static_cast<std::uint32_t>(v);
    }
    return ToU32(st.ColumnText(column));
}
inline std::int32_t ColI32(const cSQLStatement& st, int column)
{
    std::int64_t v = 0;
    if (st.ColumnInteger(column, v)) {
        return v > INT32_MAX ? INT32_MAX : v < INT32_MIN ? INT32_MIN : static_cast<std::int32_t>(v);
    }
    return ToI32(st.ColumnText(column));
}
inline bool ColFlag(const cSQLStatement& st, int column)
{
    std::int64_t v = 0;
    if (st.ColumnInteger(column, v)) {
        return v != 0;
    }
    return ToFlag(st.ColumnText(column));
}
inline std::uint64_t ColU64(const cSQLStatement& st, int column)
{
    std::int64_t v = 0;
    if (st.ColumnInteger(column, v)) {
        return static_cast<std::uint64_t>(v);
    }
    return ToU64(st.ColumnText(column));
}
inline float ColFloat(const cSQLStatement& st, int column)
{
    return ToFloat(st.ColumnText(column));
}

} // namespace Lumra::DB
