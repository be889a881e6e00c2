#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

namespace Lumra {

namespace FormatDetail {

struct sArg {
    enum eKind { kSigned, kUnsigned, kChar8, kText, kNullText };
    eKind kind = kUnsigned;
    std::int64_t s = 0;
    std::uint64_t u = 0;
    std::u16string_view text;
};

template <typename T> inline constexpr bool kAlwaysFalse = false;

template <typename T> sArg MakeArg(const T& value)
{
    using V = std::remove_cvref_t<T>;
    if constexpr (std::is_same_v<V, bool>) {
        static_assert(kAlwaysFalse<V>, "write a flag as a number");
    } else if constexpr (std::is_same_v<V, char> || std::is_same_v<V, signed char>) {
        return {sArg::kChar8, static_cast<signed char>(value), 0, {}};
    } else if constexpr (std::is_integral_v<V> && std::is_signed_v<V>) {
        return {sArg::kSigned, static_cast<std::int64_t>(value), 0, {}};
    } else if constexpr (std::is_integral_v<V>) {
        // unsigned 8-bit values are numbers too, whatever the letter
        return {sArg::kUnsigned, 0, static_cast<std::uint64_t>(value), {}};
    } else if constexpr (std::is_pointer_v<V> || std::is_array_v<V>) {
        static_assert(std::is_same_v<std::remove_cv_t<std::remove_pointer_t<std::decay_t<V>>>, char16_t>,
                      "text values are UTF-16");
        const char16_t* text = value;
        if (text == nullptr) {
            return {sArg::kNullText, 0, 0, {}};
        }
        return {sArg::kText, 0, 0, std::u16string_view(text)};
    } else if constexpr (std::is_convertible_v<const V&, std::u16string_view>) {
        return {sArg::kText, 0, 0, std::u16string_view(value)};
    } else {
        static_assert(kAlwaysFalse<V>, "no floating-point or other values");
    }
}

// Fills the format into `out`; false on a 21st conversion, a null text, or
// when the rewritten format or the result does not fit `capacity` units with
// a terminating zero.
bool Fill(std::u16string& out, std::u16string_view format, const sArg* args, std::size_t count, std::size_t capacity);

} // namespace FormatDetail

inline constexpr std::size_t kMaxFormatValues = 20;

// Fills the %-conversions of a UTF-16 format in order, each value written by
// its type: integers in decimal ("C" form), a signed 8-bit value as a number
// under d or u and as a character under any other letter, texts as they stand.
// "%I64u" is one conversion; "%%" writes '%'; a '%' not followed by a letter
// stays as it is (so "%5d" is text and takes no value). Missing values write 0.
//
// The result with its zero must fit `capacity` units, and so must the format
// itself; otherwise, on a 21st conversion, or a null buffer, format or text,
// the call fails and leaves the buffer untouched. An empty result also leaves
// the buffer untouched (callers zero it first).
template <typename... Args>
bool SafeFormat(char16_t* out, std::uint32_t capacity, const char16_t* format, const Args&... args)
{
    static_assert(sizeof...(Args) <= kMaxFormatValues, "at most 20 values");
    if (out == nullptr || format == nullptr) {
        return false;
    }
    const FormatDetail::sArg values[sizeof...(Args) + 1] = {FormatDetail::MakeArg(args)..., {}};
    std::u16string text;
    const std::u16string_view fmt(format);
    if (fmt.empty()) {
        return true;
    }
    if (!FormatDetail::Fill(text, fmt, values, sizeof...(Args), capacity)) {
        return false;
    }
    if (!text.empty()) {
        text.copy(out, text.size());
        out[text.size()] = u'\0';
    }
    return true;
}

// The same rules with no capacity: the result replaces `out` (untouched on
// failure).
template <typename... Args> bool SafeFormat(std::u16string& out, std::u16string_view format, const Args&... args)
{
    static_assert(sizeof...(Args) <= kMaxFormatValues, "at most 20 values");
    const FormatDetail::sArg values[sizeof...(Args) + 1] = {FormatDetail::MakeArg(args)..., {}};
    std::u16string text;
    if (!FormatDetail::Fill(text, format, values, sizeof...(Args), std::u16string::npos)) {
        return false;
    }
    out = std::move(text);
    return true;
}

} // namespace Lumra
