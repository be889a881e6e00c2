#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

namespace Lumra {

// The game's wide text is UTF-16 (char16_t); UTF-8 appears only at boundaries
// (SQLite, file paths, XML, Lua). Malformed input becomes U+FFFD, never a cut.
std::string ToUtf8(std::u16string_view text);
std::u16string FromUtf8(std::string_view text);

// Widens plain ASCII text (numbers, fixed fragments) unit by unit.
std::u16string Widen(std::string_view ascii);

// Numbers as plain text in the "C" form: no grouping, '.' as decimal point.
std::u16string ToU16(long long value);
std::u16string ToU16(unsigned long long value);
template <typename T>
requires std::is_integral_v<T> &&(!std::is_same_v<T, long long>)&&(!std::is_same_v<T, unsigned long long>)std::u16string
    ToU16(T value)
{
    if constexpr (std::is_signed_v<T>) {
        return ToU16(static_cast<long long>(value));
    } else {
        return ToU16(static_cast<unsigned long long>(value));
    }
}
// Shortest form that reads back to the same value ("1.5", "0.1", "3").
std::u16string ToU16(double value);
// Fixed number of decimals ("%.2f").
std::u16string ToU16Fixed(double value, int decimals);

// Length of a zero-terminated UTF-16 text, stopping at `capacity` units.
std::size_t U16Length(const char16_t* text, std::size_t capacity);

// Copies text into a fixed field of `capacity` units, cut to fit and always
// terminated; the rest of the field is zeroed.
void CopyToField(char16_t* field, std::size_t capacity, std::u16string_view text);

} // namespace Lumra
