#pragma once

// The kinds of cells the event and stage scripts hold, checked at load so a
// damaged or cut file is named rather than read as zeros.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace Lumra {

// The most gold (or cash) one row of a script gives, a stage's gold step or an
// event's money row: more could not be summed into what a run gathers or a
// keeper holds. None is taken away.
inline constexpr std::int32_t kScriptGoldMax = 1000000;
// Whether `gold` is an amount a row may give.
constexpr bool IsScriptGold(std::int64_t gold)
{
    return gold >= 0 && gold <= kScriptGoldMax;
}

// The most of one item one row of a script gives or asks for, an event's
// reward or item condition or a stage's item box: a full stack of an item
// that stacks. A reward past what a bag can take is refused wherever it runs,
// and an event's reward every time the event comes to it. None is negative.
inline constexpr std::int32_t kScriptItemCountMax = 99;
// Whether `count` is a count of items a row may name.
constexpr bool IsScriptItemCount(std::int64_t count)
{
    return count >= 0 && count <= kScriptItemCountMax;
}

// A whole number of at most 32 bits: digits with an optional leading minus
// (spaces around it allowed). An empty cell is none.
bool IsScriptNumber(std::u16string_view cell);
// The same, and its value.
bool ReadScriptNumber(std::u16string_view cell, std::int64_t& number);
// Comma-separated whole numbers, every one there ("1,2" but not "1," or ",2");
// an empty cell is the empty list. Its count must divide by `group`.
bool IsScriptNumberList(std::u16string_view cell, std::size_t group = 1);

} // namespace Lumra
