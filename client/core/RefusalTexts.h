#pragma once

#include "gamedata/ReplyCodes.h"

#include <cstdint>
#include <span>

namespace Lumra {

// What the player reads when the server answers a request with `code`.
struct RefusalText {
    std::int64_t code;
    std::uint32_t textId;
};

// The refusals every screen words alike: a value the request may not carry,
// and a request that failed (the screen kit's shared texts 7 and 11).
inline constexpr RefusalText kCommonRefusals[] = {
    {eBRPE_INVALID_VALUE, 7},
    {eBRPE_PROCESS_ERROR, 11},
};

// The text `rows` give `code`; `otherwise` where none names it.
constexpr std::uint32_t TextOfCode(std::int64_t code, std::span<const RefusalText> rows, std::uint32_t otherwise = 0)
{
    for (const RefusalText& row : rows) {
        if (row.code == code) {
            return row.textId;
        }
    }
    return otherwise;
}

// The text of `code`: the screen's own rows first, then the common ones;
// `otherwise` where neither names the code.
constexpr std::uint32_t RefusalTextOf(std::int64_t code, std::span<const RefusalText> own = {},
                                      std::uint32_t otherwise = 0)
{
    return TextOfCode(code, own, TextOfCode(code, kCommonRefusals, otherwise));
}

} // namespace Lumra
