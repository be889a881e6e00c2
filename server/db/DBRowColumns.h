#pragma once

#include "framework/SQLStatement.h"
#include "server/db/DBRows.h"

#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace Lumra::DB {

// Reads a row's columns in order, each into its field by the field's type:
// unsigned numbers through ColU32 (64-bit ones through ColU64), signed ones
// through ColI32, a narrower field cut from that; bools as flags, floats
// through ColFloat, fixed texts through ToText. A number field that holds a
// flag, or one stored with the other sign, is named at its column:
//   cRowColumns(st).Read(h.habitat_id, h.id).Flag(h.is_open).ReadAs<std::int32_t>(h.kind);
class cRowColumns {
public:
    explicit cRowColumns(const cSQLStatement& st, int first = 0) : m_st(st), m_next(first) {}

    template <typename... Fields> cRowColumns& Read(Fields&... fields)
    {
        (ReadOne(fields), ...);
        return *this;
    }

    // The next column read as a `Source` and cut to the field's type.
    template <typename Source, typename Field> cRowColumns& ReadAs(Field& field)
    {
        field = static_cast<Field>(Number<Source>());
        return *this;
    }

    // The next column as a flag: 1 for any non-zero number, else 0.
    template <typename Field> cRowColumns& Flag(Field& field)
    {
        field = static_cast<Field>(ColFlag(m_st, m_next++) ? 1 : 0);
        return *this;
    }

    // A text cut to `capacity` units of its field.
    cRowColumns& Text(char16_t* field, std::size_t capacity)
    {
        ToText(field, capacity, m_st.ColumnText(m_next++));
        return *this;
    }

    // Passes over columns read another way.
    cRowColumns& Skip(int count = 1)
    {
        m_next += count;
        return *this;
    }

    // The column the next read takes.
    int Next() const { return m_next; }

private:
    template <typename Source> Source Number()
    {
        const int column = m_next++;
        if constexpr (std::is_same_v<Source, std::uint64_t>) {
            return ColU64(m_st, column);
        } else if constexpr (std::is_same_v<Source, std::uint32_t>) {
            return ColU32(m_st, column);
        } else {
            static_assert(std::is_same_v<Source, std::int32_t>, "a column is read as uint64, uint32 or int32");
            return ColI32(m_st, column);
        }
    }

    template <typename Field> void ReadOne(Field& field)
    {
        if constexpr (std::is_same_v<Field, bool>) {
            field = ColFlag(m_st, m_next++);
        } else if constexpr (std::is_same_v<Field, float>) {
            field = ColFloat(m_st, m_next++);
        } else if constexpr (std::is_integral_v<Field> && sizeof(Field) > sizeof(std::uint32_t)) {
            static_assert(std::is_unsigned_v<Field>, "64-bit columns are unsigned ids");
            field = Number<std::uint64_t>();
        } else if constexpr (std::is_integral_v<Field>) {
            field =
                static_cast<Field>(Number<std::conditional_t<std::is_signed_v<Field>, std::int32_t, std::uint32_t>>());
        } else {
            static_assert(std::is_array_v<Field> && std::is_same_v<std::remove_extent_t<Field>, char16_t>,
                          "a column is read into a number, a flag or a fixed text");
            ToText(field, m_st.ColumnText(m_next++));
        }
    }

    const cSQLStatement& m_st;
    int m_next;
};

} // namespace Lumra::DB
