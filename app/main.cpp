#include "framework/GameClock.h"
#include "framework/GameRandom.h"

#include <cstdio>

// The window, renderer and screens are not built yet; until they are, the
// game says so plainly instead of pretending to start.
int main()
{
    Lumra::GameSrand(Lumra::timeGetTime());
    std::puts("Wyrmhollow: the game core builds, but there is no game window yet.\n"
              "Run ./tools/run_tests.sh to build and run the tests.");
    return 0;
}
