#pragma once

#include <cstdint>

namespace Lumra {

// The game-clock value `amount` ago (seconds when `inSeconds`, else
// milliseconds), or 0 when that lies at or before the clock's zero. Computed
// in 64 bits, so an elapsed time beyond the 32-bit millisecond range also
// gives 0 instead of a wrapped moment.
std::uint32_t TickCountBefore(std::uint64_t amount, bool inSeconds);

} // namespace Lumra
