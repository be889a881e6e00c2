#pragma once

#include <cstddef>
#include <string>

namespace Lumra {

// Shortens a name to `length` UTF-16 units followed by "..."; a name that fits
// is left as it is. A surrogate pair is never split: the cut moves before it.
void EllipsizeText(std::u16string& text, std::size_t length);

} // namespace Lumra
