#pragma once

// The town road on the null renderer at the game's screen size, with four
// dragons on the square: what the null-renderer town benchmarks start from.

#include "TownRoad.h"
#include "graphics/NullRenderer.h"

#include <benchmark/benchmark.h>

namespace Lumra::Bench {

class cNullTownRoad {
public:
    // The road only keeps the renderer, so it may be started afterwards.
    cNullTownRoad() { renderer.Initialize(1280, 960); }

    // False, with the reason given to the state, when the town is not reached.
    bool Open(benchmark::State& state)
    {
        if (!road.Open()) {
            state.SkipWithError(road.Error().c_str());
            return false;
        }
        return true;
    }

    cNullRenderer renderer;
    cTownRoad road{renderer, 4};
};

} // namespace Lumra::Bench
