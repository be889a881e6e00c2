#pragma once

#include <cstdint>

namespace Lumra {

// The game's millisecond clock: unsigned 32-bit, 2^31 at process start, so any
// moment up to about 24 days back is representable. Elapsed-time arithmetic
// is done in 64 bits before narrowing.
std::uint32_t timeGetTime();

// A replacement clock (tests). Null restores the real clock.
class cClockSource {
public:
    virtual ~cClockSource() = default;
    virtual std::uint32_t Now() = 0;
};
void SetClockSource(cClockSource* source);

constexpr std::uint32_t kGameClockStart = 0x80000000u;

} // namespace Lumra
