/*
 * Turns 64-bit decimal column text into a number, null as 0.
 */
#include "server/db/DBRows.h"

#include <cstdlib>

namespace Lumra::DB {

std::uint64_t ToU64(const char* text)
{
    return text != nullptr ? std::strtoull(text, nullptr, 10) : 0;
}

} // namespace Lumra::DB
