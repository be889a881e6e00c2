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
    // The process's CPU time (every thread) and the pages it touched for the
    // first time: on a loaded machine these say more than the wall time.
    double cpuMs = 0.0;
    long pageFaults = 0;
};

// Ends the step in progress under this name.
void MarkStartupStep(const char* name);
const std::vector<StartupStep>& StartupSteps();
// The next mark measures from now (a second start in one process).
void RestartStartupSteps();
// Milliseconds from the process's start (or the last restart) to now.
double StartupElapsedMs();
// The process's CPU milliseconds and minor page faults since the last restart.
double StartupCpuMs();
long StartupPageFaults();

} // namespace Lumra
