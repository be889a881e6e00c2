/*
 * Converts between UTF-16 and UTF-8, formats numbers as UTF-16 and handles fixed-size text fields.
 * Both conversions go one code point at a time and append through a helper that checks nothing
 * itself, so the loops must put U+FFFD in place of invalid values first. Numbers are written by
 * to_chars into a stack buffer and then widened.
 */
#include "framework/Text.h"

#include "framework/Utf16.h"

#include <charconv>
#include <cstring>

namespace Lumra {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

void AppendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        // U+20AC comes this way and gives E2 82 AC.
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

void AppendUtf16(std::u16string& out, char32_t c)
{
    if (c < 0x10000) {
        out.push_back(static_cast<char16_t>(c));
    } else {
        // U+1F600 leaves 0xF600, which splits into 0x3D and 0x200 and gives D83D DE00.
        c -= 0x10000;
        out.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
        out.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
    }
}

} // namespace

std::string ToUtf8(std::u16string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0, units = 1; i < text.size(); i += units) {
        const char32_t c = CharacterAt(text, i, units);
        // UTF-8 does not allow encoded surrogates, so a value still in that range is replaced.
        AppendUtf8(out, c >= 0xD800 && c <= 0xDFFF ? kReplacement : c);
    }
    return out;
}

std::u16string FromUtf8(std::string_view text)
{
    std::u16string out;
    // Enough for any input: no sequence gives more UTF-16 units than it has bytes.
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const auto b0 = static_cast<unsigned char>(text[i]);
        int extra = 0;
        char32_t c = 0;
        // The smallest value that needs this length; it rejects overlong forms such as C0 80,
        // which would decode to 0.
        char32_t minimum = 0;
        if (b0 < 0x80) {
            c = b0;
        } else if ((b0 & 0xE0) == 0xC0) {
            extra = 1;
            c = b0 & 0x1F;
            minimum = 0x80;
        } else if ((b0 & 0xF0) == 0xE0) {
            extra = 2;
            c = b0 & 0x0F;
            minimum = 0x800;
        } else if ((b0 & 0xF8) == 0xF0) {
            extra = 3;
            c = b0 & 0x07;
            minimum = 0x10000;
        } else {
            out.push_back(static_cast<char16_t>(kReplacement));
            ++i;
            continue;
        }
        // A bad or cut sequence becomes one replacement covering the lead byte and
        // the continuation bytes that did arrive.
        bool ok = true;
        // After the loop k is the number of bytes used, lead included. E2 82 41 stops at k = 2 and
        // gives one U+FFFD, and 41 is then read as 'A'.
        std::size_t k = 1;
        for (; k <= static_cast<std::size_t>(extra); ++k) {
            if (i + k >= text.size() || (static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            c = (c << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        }
        if (!ok || c < minimum || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
            out.push_back(static_cast<char16_t>(kReplacement));
            i += k;
            continue;
        }
        AppendUtf16(out, c);
        i += 1 + extra;
    }
    return out;
}

std::u16string Widen(std::string_view ascii)
{
    std::u16string out(ascii.size(), u'\0');
    for (std::size_t i = 0; i < ascii.size(); ++i) {
        // Through unsigned char, or a byte of 0x80 and up would be sign-extended where char is
        // signed.
        out[i] = static_cast<char16_t>(static_cast<unsigned char>(ascii[i]));
    }
    return out;
}

std::u16string ToU16(long long value)
{
    // The longest value takes 20 characters with its sign, so to_chars cannot run out of room.
    char buf[24];
    auto r = std::to_chars(buf, buf + sizeof buf, value);
    return Widen(std::string_view(buf, r.ptr - buf));
}

std::u16string ToU16(unsigned long long value)
{
    char buf[24];
    auto r = std::to_chars(buf, buf + sizeof buf, value);
    return Widen(std::string_view(buf, r.ptr - buf));
}

std::u16string ToU16(double value)
{
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, value);
    return Widen(std::string_view(buf, r.ptr - buf));
}

std::u16string ToU16Fixed(double value, int decimals)
{
    char buf[400];
    auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals);
    // The largest double has 309 digits before the point, so only a high decimals count can
    // overrun buf; the shortest form is returned then.
    if (r.ec != std::errc()) {
        return ToU16(value);
    }
    return Widen(std::string_view(buf, r.ptr - buf));
}

std::size_t U16Length(const char16_t* text, std::size_t capacity)
{
    std::size_t n = 0;
    // capacity is tested first, so a field without a terminator is not read past its end and gives
    // capacity.
    while (n < capacity && text[n] != 0) {
        ++n;
    }
    return n;
}

void CopyToField(char16_t* field, std::size_t capacity, std::u16string_view text)
{
    if (capacity == 0) {
        return;
    }
    // One unit is kept for the terminator: of 10 units, a capacity of 8 takes 7. The field is
    // cleared before the copy, so text must not lie inside it.
    const std::size_t n = text.size() < capacity - 1 ? text.size() : capacity - 1;
    std::memset(field, 0, capacity * sizeof(char16_t));
    std::memcpy(field, text.data(), n * sizeof(char16_t));
}

} // namespace Lumra
