/*
 * Fills a format text from values that were turned into strings beforehand. The Print overloads do
 * that conversion, so Format only copies strings and the letter after a percent sign selects no
 * number form. Format clears the stream once it has a non-empty format.
 */
#include "gamedata/FormatText.h"

#include "framework/Text.h"

#include <charconv>

namespace Lumra::FormatDetail {

std::u16string Print(std::u16string_view text)
{
    return std::u16string(text);
}
std::u16string Print(const char16_t* text)
{
    return text ? std::u16string(text) : std::u16string();
}
std::u16string Print(long long value)
{
    return ToU16(value);
}
std::u16string Print(unsigned long long value)
{
    return ToU16(value);
}

std::u16string Print(double value)
{
    char buffer[64];
    // No terminator is written, so the length comes from result.ptr; 1234567.0 gives 1.23457e+06.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 6);
    return Widen(std::string_view(buffer, static_cast<std::size_t>(result.ptr - buffer)));
}

namespace {
bool IsAsciiLetter(char16_t c)
{
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}
} // namespace

bool Format(cTextStream& stream, const char16_t* format, const std::u16string* values, int count)
{
    if (!format) {
        return false;
    }
    if (*format == 0) {
        return true;
    }
    stream.Clear();
    int used = 0;
    for (const char16_t* p = format; *p; ++p) {
        // A percent sign that ends the text is copied as it is.
        if (*p != u'%' || p[1] == 0) {
            stream.Put(*p);
            continue;
        }
        const char16_t next = p[1];
        if (IsAsciiLetter(next)) {
            if (used == kMaxValues) {
                return false;
            }
            stream.Put(used < count ? std::u16string_view(values[used]) : std::u16string_view(u"0"));
            ++used;
            ++p;
        } else if (next == u'%') {
            stream.Put(u'%');
            ++p;
        } else {
            // Only the percent sign is consumed, so the next turn copies the character after it:
            // "5% off" stays whole.
            stream.Put(u'%');
        }
    }
    return true;
}

} // namespace Lumra::FormatDetail
