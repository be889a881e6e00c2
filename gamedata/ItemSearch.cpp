/*
 * Builds the bound parameter for a LIKE search, wrapping the escaped text in % so it matches
 * anywhere.
 */
#include "gamedata/ItemSearch.h"

namespace Lumra {

std::u16string ItemNameContainsPattern(std::u16string_view fragment)
{
    std::u16string pattern = u"%";
    for (char16_t c : fragment) {
        // The backslash must match the clause's escape character. 5%_a becomes %5\%\_a%; an empty
        // fragment becomes %%, which matches any text.
        if (c == u'%' || c == u'_' || c == u'\\') {
            pattern.push_back(u'\\');
        }
        pattern.push_back(c);
    }
    pattern.push_back(u'%');
    return pattern;
}

} // namespace Lumra
