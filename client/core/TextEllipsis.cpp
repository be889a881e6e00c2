#include "client/core/TextEllipsis.h"

#include "ui/TextFit.h"

namespace Lumra {

namespace {

bool IsNameSeparator(char16_t c)
{
    return c == u' ' || c == u'\u3000' || c == u'\u30FB' || c == u'\u00B7' || c == u'\uFF65';
}

} // namespace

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

void EllipsizeTextToPlate(cStaticText& box, std::u16string& text, std::int32_t plateWidth, std::int32_t plateHeight)
{
    if (TextFitsPlate(box, text, plateWidth, plateHeight, 1)) {
        return;
    }
    std::u16string stem = text;
    constexpr std::u16string_view kDots = u"...";
    if (stem.size() >= kDots.size() && std::u16string_view(stem).substr(stem.size() - kDots.size()) == kDots) {
        stem.erase(stem.size() - kDots.size());
    }
    for (std::size_t length = stem.size(); length-- > 0;) {
        std::u16string shorter = stem;
        EllipsizeText(shorter, length);
        shorter.erase(shorter.size() - kDots.size());
        // A cut right after a word's end leaves no space or name dot before "...".
        while (!shorter.empty() && IsNameSeparator(shorter.back())) {
            shorter.pop_back();
        }
        shorter += kDots;
        if (TextFitsPlate(box, shorter, plateWidth, plateHeight, 1)) {
            text = std::move(shorter);
            return;
        }
    }
    text = kDots;
}

} // namespace Lumra
