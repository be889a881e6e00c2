#pragma once

// Where the start of the game goes: each step's wall time, from the step
// before it (the first from the process's start), kept for the log and the
// start-up benchmark.

#include <string>
#include <vector>

namespace Lumra {

struct StartupStep {
    std::string name;
    double ms = 0.0;
};

// Ends the step in progress under this name.
void MarkStartupStep(const char* name);
const std::vector<StartupStep>& StartupSteps();
// The next mark measures from now (a second start in one process).
void RestartStartupSteps();
// Milliseconds from the process's start (or the last restart) to now.
double StartupElapsedMs();

} // namespace Lumra
