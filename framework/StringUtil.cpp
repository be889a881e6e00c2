/*
 * Replaces text in place and groups digits for display. Both grouping styles share one helper that
 * works from the last character, in groups of three for thousands and of one for dotted digits.
 * The Format functions feed it freshly converted numbers.
 */
#include "framework/StringUtil.h"

#include "framework/Text.h"

namespace Lumra {

void ReplaceAll(std::u16string& text, std::u16string_view search, std::u16string_view replacement)
{
    if (search.empty()) {
        return;
    }
    std::size_t pos = 0;
    while ((pos = text.find(search, pos)) != std::u16string::npos) {
        text.replace(pos, search.size(), replacement);
        // Skipping what was inserted keeps "a" -> "aa" from matching its own output forever.
        pos += replacement.size();
    }
}

bool ReplaceAll(std::string& text, std::string_view search, std::string_view replacement)
{
    if (search.empty() || replacement.empty() || text.find(search) == std::string::npos ||
        replacement.find(search) != std::string_view::npos) {
        return false;
    }
    std::size_t pos;
    // Each search starts over, so a match formed by a replacement is found too: "ab" -> "b" turns
    // "aab" into "ab" and then "b".
    while ((pos = text.find(search)) != std::string::npos) {
        text.replace(pos, search.size(), replacement);
    }
    return true;
}

namespace {

// Puts `mark` before every `group` characters counted from the end, never at
// the front nor before a comma already there.
void InsertFromTheEnd(std::u16string& text, std::size_t group, char16_t mark)
{
    std::u16string out;
    const std::size_t n = text.size();
    for (std::size_t i = 0; i < n; ++i) {
        const char16_t c = text[n - 1 - i];
        out.insert(out.begin(), c);
        // The last test keeps the mark off the front: "123" stays as it is, while "1234" gets a
        // mark at i = 2.
        if (i % group == group - 1 && c != u',' && i + 1 < n) {
            out.insert(out.begin(), mark);
        }
    }
    text = std::move(out);
}

} // namespace

void InsertThousandsSeparators(std::u16string& text)
{
    InsertFromTheEnd(text, 3, u',');
}

void InsertDotsBetweenDigits(std::u16string& text)
{
    InsertFromTheEnd(text, 1, u'.');
}

std::u16string FormatThousands(long long value)
{
    // The sign is kept out, or -123 would become "-,123". Negating as unsigned also gives the
    // right magnitude for the smallest long long, whose positive does not fit the signed type.
    std::u16string digits =
        ToU16(value < 0 ? -static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value));
    InsertThousandsSeparators(digits);
    return value < 0 ? u"-" + digits : digits;
}

std::u16string FormatDottedDigits(long long value)
{
    std::u16string digits = ToU16(value);
    InsertDotsBetweenDigits(digits);
    return digits;
}

} // namespace Lumra
