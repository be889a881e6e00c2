#pragma once

// Parses of static-table column texts. Every value arrives as text (null for
// SQL NULL); a null or malformed number reads as 0.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Lumra {

// Decimal unsigned, as strtoul: leading blanks and sign allowed, "-1" wraps to
// 0xFFFFFFFF, values past 32 bits saturate.
std::uint32_t ColumnU32(const char* text);
// Decimal signed, as atoi, saturated to the 32-bit range.
std::int32_t ColumnI32(const char* text);
float ColumnF32(const char* text);
inline bool ColumnBool(const char* text)
{
    return ColumnI32(text) != 0;
}

// UTF-8 to UTF-16, cut to at most maxUnits units (never inside a surrogate pair).
std::u16string ColumnText(const char* text, std::size_t maxUnits);
// The same into a fixed field of `capacity` units, always terminated.
void ColumnToField(char16_t* field, std::size_t capacity, const char* text);

// Comma lists: an empty text is no element, a trailing empty element is
// dropped, an empty element elsewhere counts (and parses as 0).
std::vector<std::string_view> SplitColumnList(std::string_view text, char separator = ',');
std::vector<std::uint32_t> ColumnU32List(const char* text);
std::vector<std::int32_t> ColumnI32List(const char* text);

// A colour from its four byte columns: A<<24 | R<<16 | G<<8 | B.
std::uint32_t PackColour(const char* r, const char* g, const char* b, const char* a);

} // namespace Lumra
