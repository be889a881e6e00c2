#pragma once

#include <cstdint>
#include <span>

namespace Lumra {

// A code the server may answer a request with, and the text a screen shows
// for it.
struct ReplyText {
    std::uint32_t code;
    int text;
};

// The text `table` gives for `code`, or 0 where it gives none.
inline int TextOfReply(std::span<const ReplyText> table, std::uint32_t code)
{
    for (const ReplyText& entry : table) {
        if (entry.code == code) {
            return entry.text;
        }
    }
    return 0;
}

} // namespace Lumra
