#include "platform/sdl/BoxProcess.h"

#include "platform/sdl/TerminationSignals.h"

#include <atomic>
#include <csignal>
#include <mutex>
#include <new>
#include <pthread.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <unistd.h>

namespace Lumra {

namespace {

// Shared between the game and the box's process (a fork sees the game's
// memory only as it was).
struct BoxPage {
    std::atomic<pid_t> pid;
    std::atomic<int> end;
    std::atomic<int> signal; // the one that ended the box's process
    std::atomic<bool> ending;
};
static_assert(std::atomic<pid_t>::is_always_lock_free && std::atomic<int>::is_always_lock_free &&
              std::atomic<bool>::is_always_lock_free);

std::atomic<BoxPage*> g_page{nullptr};
std::atomic<bool> g_watching{false};
pthread_t g_watchingThread{};
pid_t g_game = 0;
// Set in the box's process only.
std::atomic<bool> g_inBox{false};

void EndTheBox()
{
    BoxPage* page = g_page.load();
    if (page == nullptr) {
        return;
    }
    // Either the box's process sees this before it goes on, or its number is
    // there to end it by.
    page->ending = true;
    if (const pid_t pid = page->pid.load(); pid > 0) {
        ::kill(pid, SIGKILL);
    }
}

// The box's process's handler of the signals that ask it to end.
void EndBoxOnSignal(int signal)
{
    if (BoxPage* page = g_page.load(); page != nullptr) {
        page->signal = signal;
    }
    EndBoxProcess(eBoxEnd::Signalled);
}

void AfterForkInChild()
{
    // Only the fork the watching thread makes (the child's one thread is a
    // copy of the forking one) is the box's.
    BoxPage* page = g_page.load();
    if (!g_watching.load() || page == nullptr || !pthread_equal(pthread_self(), g_watchingThread)) {
        return;
    }
    g_inBox = true;
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    page->pid = ::getpid();
    // The game's waiting thread is not here to take them.
    EndOnTerminationSignalsInFork(&EndBoxOnSignal);
    // The game went, or was asked to end, before the line above.
    if (::getppid() != g_game || page->ending.load()) {
        EndBoxProcess(eBoxEnd::Ended);
    }
}

BoxPage* MapPage()
{
    void* memory = ::mmap(nullptr, sizeof(BoxPage), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED) {
        return nullptr;
    }
    return new (memory) BoxPage{};
}

} // namespace

cBoxProcessWatch::cBoxProcessWatch()
{
    static std::once_flag once;
    std::call_once(once, [] {
        // Kept to the process's end: a fork may still read it.
        g_page = MapPage();
        pthread_atfork(nullptr, nullptr, &AfterForkInChild);
        CallOnTerminationRequest(&EndTheBox);
    });
    BoxPage* page = g_page.load();
    if (page != nullptr) {
        page->pid = 0;
        page->end = static_cast<int>(eBoxEnd::None);
        page->signal = 0;
        page->ending = false;
    }
    g_game = ::getpid();
    g_watchingThread = pthread_self();
    g_watching = true;
    // After the line above: a request the hook saw first is kept.
    if (page != nullptr && TerminationRequested()) {
        page->ending = true;
    }
}

cBoxProcessWatch::~cBoxProcessWatch()
{
    g_watching = false;
    if (BoxPage* page = g_page.load(); page != nullptr) {
        page->pid = 0;
    }
}

eBoxEnd cBoxProcessWatch::End() const
{
    BoxPage* page = g_page.load();
    if (page == nullptr) {
        return eBoxEnd::None;
    }
    if (page->ending.load()) {
        return eBoxEnd::Ended;
    }
    return static_cast<eBoxEnd>(page->end.load());
}

int cBoxProcessWatch::Signal() const
{
    const BoxPage* page = g_page.load();
    return page != nullptr ? page->signal.load() : 0;
}

bool InBoxProcess()
{
    return g_inBox.load();
}

void EndBoxProcess(eBoxEnd why)
{
    if (BoxPage* page = g_page.load(); page != nullptr) {
        page->end = static_cast<int>(why);
    }
    ::_exit(1);
}

} // namespace Lumra
