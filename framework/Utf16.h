#pragma once

#include <cstddef>
#include <string_view>

namespace Lumra {

// The character at `i` of UTF-16 text and the units it takes: a surrogate
// pair is one character, two units; a lone surrogate is itself, one unit.
inline char32_t CharacterAt(std::u16string_view text, std::size_t i, std::size_t& units)
{
    const char32_t c = text[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
        units = 2;
        return 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
    }
    units = 1;
    return c;
}

// Where a cut of `text` after at most `units` units keeps every character
// whole: `units`, or one less where that would split a surrogate pair.
inline std::size_t WholeCharacterCut(std::u16string_view text, std::size_t units)
{
    if (units >= text.size()) {
        return text.size();
    }
    std::size_t taken = 1;
    if (units > 0) {
        CharacterAt(text, units - 1, taken);
    }
    return taken == 2 ? units - 1 : units;
}

} // namespace Lumra
