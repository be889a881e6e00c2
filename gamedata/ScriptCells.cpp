/*
 * Parses script cells strictly: unlike a lenient reader it refuses a cell with any stray
 * character, and the list check applies the same number rule to each piece.
 */
#include "gamedata/ScriptCells.h"

#include <cstdint>

namespace Lumra {

bool ReadScriptNumber(std::u16string_view cell, std::int64_t& number)
{
    while (!cell.empty() && cell.front() == u' ') {
        cell.remove_prefix(1);
    }
    while (!cell.empty() && cell.back() == u' ') {
        cell.remove_suffix(1);
    }
    const bool negative = !cell.empty() && cell.front() == u'-';
    if (negative) {
        cell.remove_prefix(1);
    }
    // Ten digits are enough for 4294967295 and cannot overflow the 64-bit sum; leading zeros count
    // towards them.
    if (cell.empty() || cell.size() > 10) {
        return false;
    }
    std::uint64_t value = 0;
    for (char16_t c : cell) {
        if (c < u'0' || c > u'9') {
            return false;
        }
        value = value * 10 + std::uint64_t(c - u'0');
    }
    // Accepts -2147483648 up to 4294967295, the signed and unsigned 32-bit ranges together.
    if (negative ? value > 0x80000000ull : value > 0xFFFFFFFFull) {
        return false;
    }
    number = negative ? -static_cast<std::int64_t>(value) : static_cast<std::int64_t>(value);
    return true;
}

bool IsScriptNumber(std::u16string_view cell)
{
    std::int64_t number = 0;
    return ReadScriptNumber(cell, number);
}

bool IsScriptNumberList(std::u16string_view cell, std::size_t group)
{
    if (cell.empty()) {
        return true;
    }
    std::size_t count = 0;
    for (;;) {
        const std::size_t comma = cell.find(u',');
        if (!IsScriptNumber(cell.substr(0, comma))) {
            return false;
        }
        ++count;
        if (comma == std::u16string_view::npos) {
            break;
        }
        // After a trailing comma the rest is empty, and the next round refuses it as no number.
        cell.remove_prefix(comma + 1);
    }
    return group == 0 || count % group == 0;
}

} // namespace Lumra
