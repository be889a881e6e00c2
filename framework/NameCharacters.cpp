#include "framework/NameCharacters.h"

#include "framework/Utf16.h"

namespace Lumra {

bool IsNameCharacter(char32_t c)
{
    if (c < 0x20 || (c >= 0x7F && c <= 0x9F)) {
        return false; // controls
    }
    if (c >= 0xD800 && c <= 0xDFFF) {
        return false; // half of a pair
    }
    if ((c >= 0x200B && c <= 0x200F) || (c >= 0x2028 && c <= 0x202E) || (c >= 0x2060 && c <= 0x206F) ||
        (c >= 0xFE00 && c <= 0xFE0F) || c == 0xFEFF || (c >= 0xFFF0 && c <= 0xFFFF)) {
        return false; // invisible joiners, marks and selectors, specials and the replacement mark
    }
    if ((c >= 0xE000 && c <= 0xF8FF) || (c >= 0xFDD0 && c <= 0xFDEF)) {
        return false; // private use, non-characters
    }
    if (c >= 0x10000) {
        // Beyond the first plane the faces draw only the rarer kanji; the
        // picture characters (emoji) live there too.
        return c >= 0x20000 && c <= 0x3FFFF && (c & 0xFFFF) < 0xFFFE;
    }
    return true;
}

bool IsNameText(std::u16string_view text)
{
    for (std::size_t i = 0, units = 1; i < text.size(); i += units) {
        if (!IsNameCharacter(CharacterAt(text, i, units))) {
            return false;
        }
    }
    return true;
}

} // namespace Lumra
