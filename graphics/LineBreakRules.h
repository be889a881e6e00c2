#pragma once

// Where a wrapped line may break in Japanese (and mixed) text: a closing
// mark never begins a line and an opening mark never ends one.

namespace Lumra {

// False for closing brackets, commas and stops, small kana, the long vowel
// mark and the iteration marks: each belongs with the character before it.
bool MayStartLine(long code);
// False for opening brackets: each belongs with the character after it.
bool MayEndLine(long code);

} // namespace Lumra
