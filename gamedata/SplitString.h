#pragma once

#include <string>
#include <vector>

namespace Lumra {

// Cuts a text at every `separator`: "a,,b" gives "a", "" and "b"; a trailing
// separator adds no empty last piece and an empty text gives none. False (and
// `out` untouched) for a null text.
bool SplitString(const char16_t* text, char16_t separator, std::vector<std::u16string>& out);

} // namespace Lumra
