#include "platform/sdl/TerminationSignals.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <pthread.h>
#include <thread>
#include <unistd.h>

namespace Lumra {

namespace {

std::atomic<bool> g_requested{false};

// Long enough to release everything in order (the sanitizer build on a busy
// machine included), short enough for a session that is ending.
constexpr std::chrono::seconds kGrace{5};

void SayOnStderr(const char* text)
{
    // Not the log: the process may be destroying it meanwhile.
    const ssize_t written = ::write(STDERR_FILENO, text, std::strlen(text));
    static_cast<void>(written);
}

sigset_t TerminationSet()
{
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGHUP);
    return set;
}

void WaitForTermination(sigset_t set)
{
    int signal = 0;
    while (sigwait(&set, &signal) != 0) {
    }
    g_requested = true;
    SayOnStderr("Wyrmhollow: asked to end by a signal: the game ends as when its window closes.\n");
    // A second signal ends it at once.
    const timespec grace{static_cast<time_t>(kGrace.count()), 0};
    int again = 0;
    siginfo_t info{};
    again = sigtimedwait(&set, &info, &grace);
    if (again > 0) {
        signal = again;
    }
    SayOnStderr("Wyrmhollow: the game did not end in time after the signal: it ends now.\n");
    std::signal(signal, SIG_DFL);
    sigset_t one;
    sigemptyset(&one);
    sigaddset(&one, signal);
    pthread_sigmask(SIG_UNBLOCK, &one, nullptr);
    std::raise(signal);
    ::_exit(128 + signal);
}

} // namespace

void EndOnTerminationSignals()
{
    const sigset_t set = TerminationSet();
    // Blocked here, in every thread started later too: only the waiting
    // thread takes them.
    if (pthread_sigmask(SIG_BLOCK, &set, nullptr) != 0) {
        return;
    }
    std::thread(&WaitForTermination, set).detach();
}

bool TerminationRequested()
{
    return g_requested.load();
}

} // namespace Lumra
