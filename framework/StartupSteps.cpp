/*
 * Splits the time since process start into named steps, each with wall time, CPU time and minor
 * page faults. A mark subtracts the previous reading and then becomes the baseline for the next,
 * while a separate origin serves the running totals. The state is one function-local static
 * without a lock, so calls must not overlap across threads.
 */
#include "framework/StartupSteps.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

#include <sys/resource.h>
#include <unistd.h>

namespace Lumra {

namespace {

using Clock = std::chrono::steady_clock;

// The process's start: its own start time, so the loader's and the static
// constructors' time count too.
Clock::time_point ProcessStartedAt()
{
    // Without a usable stat file, started stays equal to sinceBoot and the result is simply now.
    // With sinceBoot 100.5, 10000 ticks and hz 100, started is 100.0 and the result lies 0.5 s
    // back.
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const double sinceBoot = double(now.tv_sec) + double(now.tv_nsec) / 1e9;
    double started = sinceBoot;
    if (std::FILE* stat = std::fopen("/proc/self/stat", "r")) {
        // Field 22 is the start time in clock ticks since boot.
        char buffer[1024] = {};
        const std::size_t read = std::fread(buffer, 1, sizeof buffer - 1, stat);
        std::fclose(stat);
        const std::string text(buffer, read);
        // The command name in field 2 may itself hold spaces and parentheses, so counting starts
        // after the last ')', at field 3.
        const std::size_t close = text.rfind(')');
        if (close != std::string::npos) {
            const char* p = text.c_str() + close + 2;
            for (int field = 3; field < 22 && *p != '\0'; ++p) {
                field += *p == ' ' ? 1 : 0;
            }
            const double ticks = std::strtod(p, nullptr);
            const long hz = sysconf(_SC_CLK_TCK);
            if (ticks > 0.0 && hz > 0) {
                started = ticks / double(hz);
            }
        }
    }
    return Clock::now() -
           std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(sinceBoot - started));
}

struct Usage {
    double cpuMs = 0.0;
    long pageFaults = 0;
};

Usage ProcessUsage()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto ms = [](const timeval& t) { return double(t.tv_sec) * 1e3 + double(t.tv_usec) / 1e3; };
    return {ms(usage.ru_utime) + ms(usage.ru_stime), usage.ru_minflt};
}

struct Steps {
    Clock::time_point last = ProcessStartedAt();
    Clock::time_point origin = last;
    // Both usages are zero until a restart, so the first step and the totals count from the
    // process's start.
    Usage lastUsage{};
    Usage originUsage{};
    std::vector<StartupStep> steps;
};

Steps& State()
{
    static Steps steps;
    return steps;
}

} // namespace

void MarkStartupStep(const char* name)
{
    Steps& state = State();
    const Clock::time_point now = Clock::now();
    const Usage usage = ProcessUsage();
    state.steps.push_back({name, std::chrono::duration<double, std::milli>(now - state.last).count(),
                           usage.cpuMs - state.lastUsage.cpuMs, usage.pageFaults - state.lastUsage.pageFaults});
    state.last = now;
    state.lastUsage = usage;
}

// The list itself lives until exit, but a later mark may reallocate it, so keep no element
// pointers across marks.
const std::vector<StartupStep>& StartupSteps()
{
    return State().steps;
}

void RestartStartupSteps()
{
    Steps& state = State();
    state.steps.clear();
    state.last = state.origin = Clock::now();
    state.lastUsage = state.originUsage = ProcessUsage();
}

double StartupElapsedMs()
{
    return std::chrono::duration<double, std::milli>(Clock::now() - State().origin).count();
}

double StartupCpuMs()
{
    return ProcessUsage().cpuMs - State().originUsage.cpuMs;
}

long StartupPageFaults()
{
    return ProcessUsage().pageFaults - State().originUsage.pageFaults;
}

} // namespace Lumra
