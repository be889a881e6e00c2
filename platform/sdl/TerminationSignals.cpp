/*
 * Blocks three signals and takes them with sigwait on a detached thread, so the response is
 * ordinary code rather than a signal handler. The first signal sets a flag for the game to poll
 * and calls the hook, if one is set; that thread then stays on to end the process if the game does
 * not. The two atomics carry the request and the hook between the threads.
 */
#include "platform/sdl/TerminationSignals.h"

#include "framework/LogWithoutLock.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <pthread.h>
#include <thread>
#include <unistd.h>

namespace Lumra {

namespace {

std::atomic<bool> g_requested{false};
std::atomic<void (*)()> g_onRequest{nullptr};

// Long enough to release everything in order (the sanitizer build on a busy
// machine included), short enough for a session that is ending.
constexpr std::chrono::seconds kGrace{5};

// Not through the log: the game may be tearing it down meanwhile.
void Say(const char* level, const char* text, int signal)
{
    char line[200];
    std::snprintf(line, sizeof line, "%s: main, %s (%s)\n", level, text, TerminationSignalName(signal));
    SayWithoutLock(line);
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
    // Set before the hook is read: a caller that stores its hook and then still finds
    // TerminationRequested false is sure to be called.
    g_requested = true;
    Say("warn", "asked to end by a signal: the game ends as when its window closes", signal);
    if (void (*call)() = g_onRequest.load(); call != nullptr) {
        call();
    }
    const timespec grace{static_cast<time_t>(kGrace.count()), 0};
    siginfo_t info{};
    int again = -1;
    // A timeout also gives -1, but with EAGAIN, so only an interrupted wait starts over, with the
    // full grace.
    do {
        again = sigtimedwait(&set, &info, &grace);
    } while (again < 0 && errno == EINTR);
    if (again > 0) {
        signal = again;
        Say("fail", "asked again to end by a signal: the game ends now", signal);
    } else {
        char text[100];
        std::snprintf(text, sizeof text, "the game did not end within %d s of the signal: it ends now",
                      static_cast<int>(kGrace.count()));
        Say("fail", text, signal);
    }
    // The default action must be back before the unblocking, and raise aims at this thread, so
    // unblocking here is enough. Should raise return, the exit status still tells the signal: 128
    // + 15 = 143 for SIGTERM.
    std::signal(signal, SIG_DFL);
    sigset_t one;
    sigemptyset(&one);
    sigaddset(&one, signal);
    pthread_sigmask(SIG_UNBLOCK, &one, nullptr);
    std::raise(signal);
    ::_exit(128 + signal);
}

} // namespace

const char* TerminationSignalName(int signal)
{
    switch (signal) {
    case SIGTERM:
        return "SIGTERM";
    case SIGINT:
        return "SIGINT";
    case SIGHUP:
        return "SIGHUP";
    default:
        return "a signal";
    }
}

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

void EndOnTerminationSignalsInFork(void (*end)(int signal))
{
    const sigset_t set = TerminationSet();
    struct sigaction action {};
    action.sa_handler = end;
    // Holds back other signals while `end` runs.
    sigfillset(&action.sa_mask);
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        sigaction(signal, &action, nullptr);
    }
    // Last, so that a signal already pending finds `end` in place.
    pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
}

bool TerminationRequested()
{
    return g_requested.load();
}

void CallOnTerminationRequest(void (*call)())
{
    g_onRequest = call;
}

} // namespace Lumra
