#pragma once

// The kinds of cells the event and stage scripts hold, checked at load so a
// damaged or cut file is named rather than read as zeros.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace Lumra {

// A whole number of at most 32 bits: digits with an optional leading minus
// (spaces around it allowed). An empty cell is none.
bool IsScriptNumber(std::u16string_view cell);
// The same, and its value.
bool ReadScriptNumber(std::u16string_view cell, std::int64_t& number);
// Comma-separated whole numbers, every one there ("1,2" but not "1," or ",2");
// an empty cell is the empty list. Its count must divide by `group`.
bool IsScriptNumberList(std::u16string_view cell, std::size_t group = 1);

} // namespace Lumra
