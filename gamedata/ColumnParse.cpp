/*
 * Turns table column texts into numbers, UTF-16 strings, lists and packed colours. The parsers
 * report no errors: out-of-range numbers are clamped or wrapped, so a caller cannot tell a bad
 * text from a real value. The list functions split on commas and give each piece to the same
 * single-value parsers.
 */
#include "gamedata/ColumnParse.h"

#include "framework/PathUtil.h"
#include "framework/Text.h"
#include "framework/Utf16.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

namespace Lumra {

std::uint32_t ColumnU32(const char* text)
{
    if (!text) {
        return 0;
    }
    // strtoull leaves errno alone on success, so an old ERANGE would make a good number read as
    // 0xFFFFFFFF.
    errno = 0;
    const unsigned long long v = std::strtoull(text, nullptr, 10);
    if (errno == ERANGE || v > 0xFFFFFFFFull) {
        // "-1" and its kin wrap like a 32-bit strtoul; true overflow saturates.
        const char* p = text;
        while (*p == ' ' || (*p >= '\t' && *p <= '\r')) {
            ++p;
        }
        if (*p == '-' && errno != ERANGE) {
            return static_cast<std::uint32_t>(v);
        }
        return 0xFFFFFFFFu;
    }
    return static_cast<std::uint32_t>(v);
}

std::int32_t ColumnI32(const char* text)
{
    if (!text) {
        return 0;
    }
    // Past 64 bits strtoll itself stops at its own limits, so the clamps below still hold:
    // "3000000000" gives 2147483647.
    const long long v = std::strtoll(text, nullptr, 10);
    if (v > INT32_MAX) {
        return INT32_MAX;
    }
    if (v < INT32_MIN) {
        return INT32_MIN;
    }
    return static_cast<std::int32_t>(v);
}

float ColumnF32(const char* text)
{
    if (!text) {
        return 0.0f;
    }
    return static_cast<float>(std::strtod(text, nullptr));
}

std::u16string ColumnText(const char* text, std::size_t maxUnits)
{
    if (!text) {
        return {};
    }
    std::u16string wide = FromUtf8(text);
    wide.resize(WholeCharacterCut(wide, maxUnits));
    return wide;
}

void ColumnToField(char16_t* field, std::size_t capacity, const char* text)
{
    // With no room for a terminator, capacity - 1 would wrap to a huge limit.
    if (capacity == 0) {
        return;
    }
    CopyToField(field, capacity, ColumnText(text, capacity - 1));
}

// The pieces are views into `text`, which must outlive them. "1,,2," gives "1", "" and "2".
std::vector<std::string_view> SplitColumnList(std::string_view text, char separator)
{
    std::vector<std::string_view> out;
    while (!text.empty()) {
        const std::size_t at = text.find(separator);
        if (at == std::string_view::npos) {
            out.push_back(text);
            break;
        }
        out.push_back(text.substr(0, at));
        text.remove_prefix(at + 1);
    }
    return out;
}

namespace {
template <typename T, typename Parse> std::vector<T> ParseList(const char* text, Parse parse)
{
    std::vector<T> out;
    if (!text) {
        return out;
    }
    for (std::string_view piece : SplitColumnList(text)) {
        // A piece is not null-terminated, so the parser gets a terminated copy.
        out.push_back(parse(std::string(piece).c_str()));
    }
    return out;
}
} // namespace

std::vector<std::uint32_t> ColumnU32List(const char* text)
{
    return ParseList<std::uint32_t>(text, ColumnU32);
}
std::vector<std::int32_t> ColumnI32List(const char* text)
{
    return ParseList<std::int32_t>(text, ColumnI32);
}

std::uint32_t PackColour(const char* r, const char* g, const char* b, const char* a)
{
    // Keeps the low eight bits: "300" becomes 44, "-1" becomes 255.
    auto byte = [](const char* v) { return static_cast<std::uint8_t>(ColumnU32(v) & 0xFF); };
    return MakeColor(byte(r), byte(g), byte(b), byte(a));
}

} // namespace Lumra
