#pragma once

#include <string>
#include <string_view>

namespace Lumra {

// Replaces every occurrence, continuing after each inserted replacement, so a
// replacement may contain the search text. An empty search text changes nothing.
void ReplaceAll(std::u16string& text, std::u16string_view search, std::u16string_view replacement);

// Narrow form: false (and no change) when either text is empty, the search text
// is absent, or the replacement contains the search text; otherwise replaces
// from the start until no occurrence remains.
bool ReplaceAll(std::string& text, std::string_view search, std::string_view replacement);

// "1234567" -> "1,234,567"; an existing ',' gets no second one.
void InsertThousandsSeparators(std::u16string& text);
// "103" -> "1.0.3" (version display); no dot in front of a ','.
void InsertDotsBetweenDigits(std::u16string& text);

// Display forms of whole numbers, grouped without touching any locale.
std::u16string FormatThousands(long long value);
std::u16string FormatDottedDigits(long long value);

} // namespace Lumra
