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

// What every screen says when the server refused a request (a value it may
// not carry) and when a request failed.
inline constexpr int kTextRefused = 7;
inline constexpr int kTextFailed = 11;

inline constexpr RefusalText kCommonRefusals[] = {
    {eBRPE_INVALID_VALUE, kTextRefused},
    {eBRPE_PROCESS_ERROR, kTextFailed},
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
