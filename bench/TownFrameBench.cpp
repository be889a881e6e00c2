// One whole frame in the town on the null renderer, as the game runs it: the
// town under the manager's button bar and main menu bar, reached through the
// lobby and the assistant menu, with the server half's turn in every frame.
// The GL renderer's variant is in gl/GlTownFrameBench.cpp.

#include "NullTownRoad.h"

#include <benchmark/benchmark.h>

using namespace Lumra;
using namespace Lumra::Bench;

static void BM_TownFrame(benchmark::State& state)
{
    cNullTownRoad town;
    if (!town.Open(state)) {
        return;
    }
    cTownRoad& road = town.road;
    for (auto _ : state) {
        if (!road.AppFrame()) {
            state.SkipWithError("a town frame failed");
            break;
        }
    }
    state.counters["in_town"] = road.InTown() ? 1 : 0;
}
BENCHMARK(BM_TownFrame)->Unit(benchmark::kMicrosecond);

// Resident memory after 1,000 town frames, and what those frames added.
static void BM_TownResidentAfter1000Frames(benchmark::State& state)
{
    cNullTownRoad town;
    if (!town.Open(state)) {
        return;
    }
    cTownRoad& road = town.road;
    std::size_t before = 0, after = 0;
    for (auto _ : state) {
        before = ResidentBytes();
        for (int i = 0; i < 1000; ++i) {
            road.AppFrame();
        }
        after = ResidentBytes();
    }
    state.counters["in_town"] = road.InTown() ? 1 : 0;
    state.counters["rss_MiB"] = double(after) / (1024.0 * 1024.0);
    state.counters["growth_KiB"] = (double(after) - double(before)) / 1024.0;
}
BENCHMARK(BM_TownResidentAfter1000Frames)->Iterations(1)->Unit(benchmark::kMillisecond);
