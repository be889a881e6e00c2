#include "client/core/TextEllipsis.h"

namespace Lumra {

void EllipsizeText(std::u16string& text, std::size_t length)
{
    if (text.size() <= length) {
        return;
    }
    std::size_t cut = length;
    // A lone high surrogate at the end would show as a broken glyph.
    if (cut > 0 && text[cut - 1] >= 0xD800 && text[cut - 1] <= 0xDBFF) {
        --cut;
    }
    text.erase(cut);
    text += u"...";
}

} // namespace Lumra
