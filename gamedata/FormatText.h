#pragma once

// Display texts carry letter placeholders ("%s", "%d", "%n" alike): each one
// takes the next value, printed in the value's own form.

#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

namespace Lumra {

// The wide text stream the text builders write into ("C" number forms).
class cTextStream {
public:
    const std::u16string& str() const { return m_text; }
    void str(std::u16string text) { m_text = std::move(text); }
    void Clear() { m_text.clear(); }

    void Put(char16_t unit) { m_text.push_back(unit); }
    void Put(std::u16string_view text) { m_text.append(text); }

private:
    std::u16string m_text;
};

namespace FormatDetail {
inline constexpr int kMaxValues = 10;

// One value's printed form.
std::u16string Print(std::u16string_view text);
std::u16string Print(const char16_t* text);
std::u16string Print(long long value);
std::u16string Print(unsigned long long value);
std::u16string Print(double value); // six significant digits, like a stream's default

template <typename T> std::u16string PrintValue(const T& value)
{
    if constexpr (std::is_convertible_v<const T&, const char16_t*>) {
        return Print(static_cast<const char16_t*>(value)); // a missing text (null) prints empty
    } else if constexpr (std::is_convertible_v<const T&, std::u16string_view>) {
        return Print(std::u16string_view(value));
    } else if constexpr (std::is_same_v<T, bool>) {
        return Print(static_cast<long long>(value));
    } else if constexpr (std::is_floating_point_v<T>) {
        return Print(static_cast<double>(value));
    } else if constexpr (std::is_signed_v<T>) {
        return Print(static_cast<long long>(value));
    } else {
        static_assert(std::is_unsigned_v<T>, "FormatText takes texts and numbers");
        return Print(static_cast<unsigned long long>(value));
    }
}

bool Format(cTextStream& stream, const char16_t* format, const std::u16string* values, int count);
} // namespace FormatDetail

// Fills the placeholders of `format` in order; values past the list print "0".
// False for a null format (stream untouched) and at an eleventh placeholder
// (the text so far stays). An empty format leaves the stream as it was.
template <typename... Values>
requires(sizeof...(Values) <= FormatDetail::kMaxValues) bool FormatText(cTextStream& stream, const char16_t* format,
                                                                        const Values&... values)
{
    const std::u16string printed[sizeof...(Values) + 1] = {FormatDetail::PrintValue(values)..., u""};
    return FormatDetail::Format(stream, format, printed, static_cast<int>(sizeof...(Values)));
}

} // namespace Lumra
