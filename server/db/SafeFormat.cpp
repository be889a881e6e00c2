/*
 * Expands a UTF-16 format with values already tagged by type, which the SafeFormat templates pass
 * in. Fill scans the format once and hands each conversion to Write; inserted texts are not
 * scanned again, so a '%' inside a value stays text.
 */
#include "server/db/SafeFormat.h"

#include "framework/StringUtil.h"
#include "framework/Text.h"

namespace Lumra::FormatDetail {

namespace {

bool IsLetter(char16_t c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

bool Write(std::u16string& out, const sArg& arg, char16_t letter)
{
    // The value's kind decides the output; the letter matters only for kChar8.
    switch (arg.kind) {
    case sArg::kSigned:
        out += ToU16(static_cast<long long>(arg.s));
        return true;
    case sArg::kUnsigned:
        out += ToU16(static_cast<unsigned long long>(arg.u));
        return true;
    case sArg::kChar8:
        if (letter == u'd' || letter == u'u') {
            out += ToU16(static_cast<long long>(arg.s));
        } else {
            // The byte as a character (bytes above 0x7F as Latin-1).
            out += static_cast<char16_t>(static_cast<unsigned char>(arg.s));
        }
        return true;
    case sArg::kText:
        out += arg.text;
        return true;
    case sArg::kNullText:
        return false;
    }
    return false;
}

} // namespace

bool Fill(std::u16string& out, std::u16string_view format, const sArg* args, std::size_t count, std::size_t capacity)
{
    // Works on a copy because "%I64u" is rewritten; left alone, its 'I' would pass as the
    // conversion letter and "64u" would remain as text.
    std::u16string fmt(format);
    // A 64-bit conversion becomes an ordinary one-letter conversion.
    ReplaceAll(fmt, u"%I64u", u"%a");
    // Equal is already too long, as the terminating zero needs a unit: a capacity of 8 holds 7.
    if (capacity != std::u16string::npos && fmt.size() >= capacity) {
        return false;
    }
    std::u16string text;
    std::size_t used = 0;
    for (std::size_t i = 0; i < fmt.size();) {
        const char16_t c = fmt[i];
        if (c != u'%' || i + 1 == fmt.size()) {
            text += c;
            ++i;
            continue;
        }
        const char16_t next = fmt[i + 1];
        if (IsLetter(next)) {
            // `used` also counts conversions without a value, so the limit holds for those written
            // as 0 too.
            if (used == kMaxFormatValues) {
                return false;
            }
            if (used < count) {
                if (!Write(text, args[used], next)) {
                    return false;
                }
            } else {
                text += u'0';
            }
            ++used;
            i += 2;
        } else if (next == u'%') {
            text += u'%';
            i += 2;
        } else {
            // Not a conversion: the '%' stays and the next character is text.
            text += u'%';
            ++i;
        }
    }
    if (capacity != std::u16string::npos && text.size() >= capacity) {
        return false;
    }
    // Reached only after every check, so a failure leaves `out` as it was.
    out = std::move(text);
    return true;
}

} // namespace Lumra::FormatDetail
