#include "gamedata/TickCount.h"

#include "framework/GameClock.h"

namespace Lumra {

std::uint32_t TickCountBefore(std::uint64_t amount, bool inSeconds)
{
    const std::uint64_t now = timeGetTime();
    if (inSeconds) {
        // Anything this large is already before the clock's zero.
        if (amount >= now / 1000 + 1) {
            return 0;
        }
        amount *= 1000;
    }
    return amount >= now ? 0 : static_cast<std::uint32_t>(now - amount);
}

} // namespace Lumra
