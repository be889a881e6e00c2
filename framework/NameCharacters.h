#pragma once

#include <string_view>

namespace Lumra {

// Whether a character may stand in a name the game shows in its faces:
// letters, digits, signs, kana and kanji (those beyond the first plane too),
// not controls, invisible joiners and selectors, private-use marks, the
// replacement mark, a lone half of a surrogate pair or a picture character
// (an emoji) that no shipped face draws.
bool IsNameCharacter(char32_t code);

// Every character of `text` (surrogate pairs taken whole) is a name character.
bool IsNameText(std::u16string_view text);

} // namespace Lumra
