/*
 * Cuts a text into pieces by moving a view along it, copying each piece into `out`.
 */
#include "gamedata/SplitString.h"

#include <string_view>

namespace Lumra {

bool SplitString(const char16_t* text, char16_t separator, std::vector<std::u16string>& out)
{
    if (text == nullptr) {
        return false;
    }
    out.clear();
    std::u16string_view rest(text);
    for (std::size_t at; (at = rest.find(separator)) != std::u16string_view::npos;) {
        out.emplace_back(rest.substr(0, at));
        // Without the + 1 the same separator would be found again without end.
        rest.remove_prefix(at + 1);
    }
    if (!rest.empty()) {
        out.emplace_back(rest);
    }
    return true;
}

} // namespace Lumra
