#include "framework/GameClock.h"

#include <chrono>

namespace Lumra {

namespace {

using Steady = std::chrono::steady_clock;

const Steady::time_point& ProcessStart()
{
    static const Steady::time_point start = Steady::now();
    return start;
}

// Touch the start time while static initialisation runs, so "process start"
// means start, not first call.
const bool kStartTaken = (ProcessStart(), true);

cClockSource* g_source = nullptr;

} // namespace

std::uint32_t timeGetTime()
{
    if (g_source != nullptr) {
        return g_source->Now();
    }
    const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(Steady::now() - ProcessStart()).count();
    return static_cast<std::uint32_t>(kGameClockStart + static_cast<std::uint64_t>(elapsed));
}

void SetClockSource(cClockSource* source)
{
    (void)kStartTaken;
    g_source = source;
}

} // namespace Lumra
