/*
 * Cuts or breaks names and labels that are too wide for their place. FitLabelToPlate tries the
 * mildest remedy first: a slightly smaller font on one line, then two lines, then one line down to
 * the smallest font, and last EllipsizeTextToPlate, which shortens through EllipsizeText. The box
 * carries the font size between these steps, so each fit test measures at the size the step before
 * it left.
 */
#include "client/core/TextEllipsis.h"

#include "framework/Utf16.h"
#include "ui/StaticText.h"
#include "ui/TextFit.h"

#include <algorithm>

namespace Lumra {

namespace {

bool IsNameSeparator(char16_t c)
{
    return c == u' ' || c == u'\u3000' || c == u'\u30FB' || c == u'\u00B7' || c == u'\uFF65';
}

std::size_t Distance(std::size_t a, std::size_t b)
{
    return a > b ? a - b : b - a;
}

} // namespace

std::pair<std::u16string, std::u16string> NameInTwoLines(std::u16string_view text)
{
    const std::size_t middle = text.size() / 2;
    std::size_t best = std::u16string::npos;
    // The first and last units are skipped so that neither line comes out empty. On a tie the
    // earlier break stays: "Anna Maria Lee" has its middle at 7 and spaces at 4 and 10, which
    // gives "Anna" and "Maria Lee".
    for (std::size_t i = 1; i + 1 < text.size(); ++i) {
        if (IsNameSeparator(text[i]) &&
            (best == std::u16string::npos || Distance(i, middle) < Distance(best, middle))) {
            best = i;
        }
    }
    if (best == std::u16string::npos) {
        // A surrogate pair stays on one line.
        const std::size_t cut = WholeCharacterCut(text, middle);
        return {std::u16string(text.substr(0, cut)), std::u16string(text.substr(cut))};
    }
    const bool dot = text[best] != u' ' && text[best] != u'\u3000';
    return {std::u16string(text.substr(0, dot ? best + 1 : best)), std::u16string(text.substr(best + 1))};
}

void EllipsizeText(std::u16string& text, std::size_t length)
{
    if (text.size() <= length) {
        return;
    }
    // Half a surrogate pair at the end would show as a broken glyph.
    text.erase(WholeCharacterCut(text, length));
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
    // Starts one unit short of the stem, because the whole stem with "..." is either the text that
    // just failed or a longer one. Each cut is thus shorter than the stem, so EllipsizeText does
    // add the "..." that is removed below.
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

void FitLabelToPlate(cStaticText& box, std::u16string& text, std::int32_t fromSize, std::int32_t plateWidth,
                     std::int32_t plateHeight)
{
    // A size of 16 gives a floor of 12, unless kMinLabelFontSize is higher; two lines are tried
    // before going below it.
    const std::int32_t oneLineFloor = std::max(kMinLabelFontSize, fromSize * 3 / 4);
    FitTextToPlate(box, text, fromSize, plateWidth, plateHeight, oneLineFloor, 1);
    if (TextFitsPlate(box, text, plateWidth, plateHeight, 1)) {
        return;
    }
    // The space nearest the middle splits the label in two lines.
    std::size_t best = std::u16string::npos;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (IsNameSeparator(text[i]) && text[i] != u'\u30FB' &&
            (best == std::u16string::npos || Distance(i, text.size() / 2) < Distance(best, text.size() / 2))) {
            best = i;
        }
    }
    if (best != std::u16string::npos) {
        // Worked on a copy, so the label still has its separator if two lines do not fit either.
        std::u16string twoLines = text;
        twoLines[best] = u'\n';
        FitTextToPlate(box, twoLines, fromSize, plateWidth, plateHeight, kMinLabelFontSize, 2);
        if (TextFitsPlate(box, twoLines, plateWidth, plateHeight, 2)) {
            text = std::move(twoLines);
            return;
        }
    }
    // The two-line attempt may have left its own size on the box, so the search starts from
    // fromSize again.
    FitTextToPlate(box, text, fromSize, plateWidth, plateHeight, kMinLabelFontSize, 1);
    EllipsizeTextToPlate(box, text, plateWidth, plateHeight);
}

} // namespace Lumra
