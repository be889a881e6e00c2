#include "platform/sdl/DisplayLoss.h"

#include "framework/Log.h"
#include "framework/LogWithoutLock.h"
#include "platform/sdl/BoxProcess.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xproto.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <string_view>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace Lumra {

namespace {

std::atomic<bool> g_lost{false};
std::atomic<bool> g_windowGone{false};
std::atomic<Display*> g_watched{nullptr};
std::atomic<unsigned long> g_watchedWindow{0};
// Set once the game's window showed: a loss after that is the end of play.
std::atomic<bool> g_shown{false};
// Inside an SDL call that waits for the server's word on the window's mapping
// (showing, destroying): a loss there would never hand control back.
std::atomic<bool> g_inWaitingCall{false};

class cWaitingCall {
public:
    cWaitingCall() { g_inWaitingCall = true; }
    ~cWaitingCall() { g_inWaitingCall = false; }
    cWaitingCall(const cWaitingCall&) = delete;
    cWaitingCall& operator=(const cWaitingCall&) = delete;
};

void LogLoss(Display* display)
{
    const char* name = display != nullptr ? DisplayString(display) : nullptr;
    GetLog()->Write(kLogWarn, u"cSdlAPI, the display \"%s\" was lost: the game ends as when its window closes",
                    std::string(name != nullptr ? name : ""));
}

// The display's local socket ("/tmp/.X11-unix/X0" for ":0"); empty for a
// display elsewhere.
std::string LocalSocketOf(const char* display)
{
    std::string name = display != nullptr ? display : "";
    if (name.rfind("unix:", 0) == 0) {
        name.erase(0, 4);
    }
    if (name.empty() || name[0] != ':') {
        return {};
    }
    const std::size_t digits = name.find_first_not_of("0123456789", 1);
    const std::string number = name.substr(1, digits == std::string::npos ? std::string::npos : digits - 1);
    return number.empty() ? std::string() : "/tmp/.X11-unix/X" + number;
}

// Whether a server still listens on a display's socket `socketPath` (the
// abstract one Xvfb and Xorg open on Linux, then the file). Only calls safe
// in a signal handler.
bool DisplayListens(const char* socketPath)
{
    for (int abstract = 1; abstract >= 0; --abstract) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const std::size_t length = std::strlen(socketPath);
        std::memcpy(address.sun_path + abstract, socketPath, length);
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        if (fd < 0) {
            return true;
        }
        const socklen_t size = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + abstract + length);
        const bool answered = ::connect(fd, reinterpret_cast<sockaddr*>(&address), size) == 0;
        ::close(fd);
        if (answered) {
            return true;
        }
    }
    return false;
}

// Whether the display at `socketPath` went away: a server that is going may
// still take connections for a while on a busy machine, so it is given
// that long to stop. Only calls safe in a signal handler.
bool DisplayGone(const char* socketPath)
{
    for (int attempt = 0; attempt < 150; ++attempt) {
        if (!DisplayListens(socketPath)) {
            return true;
        }
        const timespec pause{0, 20 * 1000 * 1000};
        nanosleep(&pause, nullptr);
    }
    return false;
}

// In a message box's own process (SDL's fork) a failure of its display ends
// it at once, writing nothing: the game says what happened once the box
// returns. Left to Xlib it would wait for ever for a window that is gone.
[[noreturn]] void EndBoxOnConnectionLost(Display* display)
{
    const std::string path = LocalSocketOf(DisplayString(display));
    EndBoxProcess(!path.empty() && path.size() < sizeof(sockaddr_un::sun_path) && DisplayGone(path.c_str())
                      ? eBoxEnd::DisplayLost
                      : eBoxEnd::ConnectionLost);
}

void LogFailedStart(const char* name, std::u16string_view when)
{
    GetLog()->Write(kLogFail, u"cSdlAPI, the display \"%s\" was lost%s: the start failed",
                    std::string(name != nullptr ? name : ""), std::u16string(when));
}

int OnConnectionLost(Display* display)
{
    if (InBoxProcess()) {
        EndBoxOnConnectionLost(display);
    }
    if (display == nullptr || display != g_watched.load()) {
        // SDL's connection before the window is watched, or a message box's
        // own: on return Xlib would end the process with exit(1) and run the
        // static destructors under a half-made window. Ended here without
        // them: cleanly only when the game was in play and was ending anyway.
        const bool ending = g_lost.load() && g_shown.load();
        if (!ending) {
            g_lost = true;
            LogFailedStart(display != nullptr ? DisplayString(display) : nullptr, u"");
        }
        ::_exit(ending ? 0 : 1);
    }
    if (g_inWaitingCall.load()) {
        // SDL reads the window's state from the lost connection (garbage) and
        // may wait for its mapping for ever: ended here, as at the end of
        // play once the window showed, else as a failed start.
        const bool shown = g_shown.load();
        if (g_lost.exchange(true)) {
            ::_exit(shown ? 0 : 1);
        }
        if (shown) {
            LogLoss(display);
        } else {
            LogFailedStart(DisplayString(display), u" while the game window was shown");
        }
        ::_exit(shown ? 0 : 1);
    }
    if (!g_lost.exchange(true)) {
        LogLoss(display);
    }
    return 0;
}

// Xlib's default ends the process on any protocol error, and a server going
// away sends some (its windows go before the connection does): said in the
// log, the game goes on, and a lost connection then ends it in order.
int OnProtocolError(Display* display, XErrorEvent* error)
{
    if (InBoxProcess()) {
        // The box's window is its process's only one.
        if (error->error_code == BadWindow || error->error_code == BadDrawable) {
            EndBoxProcess(eBoxEnd::WindowGone);
        }
        return 0;
    }
    const bool ofWindow = error->resourceid != 0 && error->resourceid == g_watchedWindow.load() &&
                          (error->error_code == BadWindow || error->error_code == BadDrawable);
    if (ofWindow) {
        // Destroyed by another program (not closed through its title bar):
        // said once, and every frame's refusals after it are not.
        if (!g_windowGone.exchange(true)) {
            GetLog()->Write(kLogWarn,
                            u"cSdlAPI, the game window was destroyed by another program: the game ends as when its "
                            u"window closes");
        }
        if (g_inWaitingCall.load() && error->request_code == X_GetWindowAttributes) {
            // SDL asks whether the window is mapped, reads garbage for the
            // answer, and would wait for ever for a window that is gone.
            ::_exit(g_shown.load() ? 0 : 1);
        }
        return 0;
    }
    char text[160] = {};
    XGetErrorText(display, error->error_code, text, sizeof text);
    GetLog()->Write(kLogWarn, u"cSdlAPI, the display refused request %d.%d: %s", int(error->request_code),
                    int(error->minor_code), std::string(text));
    return 0;
}

void OnConnectionLostExit(Display* display, void*)
{
    // Xlib took the display's lock for whoever would exit here; the game goes
    // on to release its window on this thread.
    XUnlockDisplay(display);
}

bool X11Window(SDL_Window* window, Display*& display, Window& xwindow)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window == nullptr || SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11 ||
        info.info.x11.display == nullptr) {
        return false;
    }
    display = info.info.x11.display;
    xwindow = info.info.x11.window;
    return true;
}

struct sigaction g_previousSegv;
struct sigaction g_previousBus;
char g_socketPath[sizeof(sockaddr_un::sun_path)] = {};
// The fault handler's one line, made when the guard is set up: in the handler
// no allocation, lock or stdio is safe (the fault may be inside malloc).
char g_faultLine[256] = {};

void OnFaultWhileMaking(int signal, siginfo_t*, void*)
{
    // A fault of the game's own is reported that much later.
    if (DisplayGone(g_socketPath)) {
        g_lost = true;
        SayWithoutLock(g_faultLine);
        ::_exit(1);
    }
    // A fault of its own: on return it happens again, handled as without
    // the guard.
    sigaction(signal, signal == SIGSEGV ? &g_previousSegv : &g_previousBus, nullptr);
}

} // namespace

cDisplayGoneGuard::cDisplayGoneGuard()
{
    const char* display = std::getenv("DISPLAY");
    const std::string path = LocalSocketOf(display);
    const char* driver = SDL_GetCurrentVideoDriver();
    if (path.empty() || path.size() >= sizeof g_socketPath || driver == nullptr || std::strcmp(driver, "x11") != 0) {
        return;
    }
    std::memcpy(g_socketPath, path.c_str(), path.size() + 1);
    // As LogFailedStart says it, in the log file's own form.
    std::snprintf(g_faultLine, sizeof g_faultLine,
                  "fail: cSdlAPI, the display \"%.64s\" was lost while the game window was made: the start failed\n",
                  display);
    struct sigaction action {};
    action.sa_sigaction = &OnFaultWhileMaking;
    action.sa_flags = SA_SIGINFO;
    sigemptyset(&action.sa_mask);
    m_active = sigaction(SIGSEGV, &action, &g_previousSegv) == 0;
    m_active = sigaction(SIGBUS, &action, &g_previousBus) == 0 && m_active;
}

cDisplayGoneGuard::~cDisplayGoneGuard()
{
    if (m_active) {
        sigaction(SIGSEGV, &g_previousSegv, nullptr);
        sigaction(SIGBUS, &g_previousBus, nullptr);
    }
}

void HandleDisplayFailures()
{
    XSetErrorHandler(&OnProtocolError);
    XSetIOErrorHandler(&OnConnectionLost);
}

void WatchDisplayLoss(SDL_Window* window)
{
    Display* display = nullptr;
    Window xwindow = 0;
    if (!X11Window(window, display, xwindow)) {
        // Released: a later connection at the same address is not the game's.
        g_watched = nullptr;
        g_watchedWindow = 0;
        return;
    }
    g_watched = display;
    g_watchedWindow = xwindow;
    // SDL puts its own in place while it connects.
    HandleDisplayFailures();
    XSetIOErrorExitHandler(display, &OnConnectionLostExit, nullptr);
}

void NoteDisplayLostUnderBox()
{
    if (!g_lost.exchange(true)) {
        LogFailedStart(std::getenv("DISPLAY"), u" while a message box showed");
    }
}

bool DisplayLost()
{
    return g_lost.load() || g_windowGone.load();
}

bool ShowWithoutWaiting(SDL_Window* window)
{
    Display* display = nullptr;
    Window xwindow = 0;
    if (!X11Window(window, display, xwindow)) {
        SDL_ShowWindow(window);
        return true;
    }
    // SDL maps the window and then waits for the server's word that it is
    // mapped, for ever if the display goes or the window is destroyed
    // meanwhile. A window already mapped it only shows.
    constexpr auto kLimit = std::chrono::seconds(3);
    const auto deadline = std::chrono::steady_clock::now() + kLimit;
    if (!DisplayLost()) {
        XMapRaised(display, xwindow);
    }
    bool mapped = false;
    while (!DisplayLost() && !mapped && std::chrono::steady_clock::now() < deadline) {
        XWindowAttributes attributes{};
        // A window manager maps it when it has framed it.
        mapped = XGetWindowAttributes(display, xwindow, &attributes) != 0 && attributes.map_state != IsUnmapped;
        if (!mapped) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    if (DisplayLost()) {
        return false;
    }
    if (!mapped) {
        GetLog()->Write(kLogWarn, u"cSdlAPI, the display did not show the game window within %d s",
                        int(kLimit.count()));
        return false;
    }
    {
        const cWaitingCall waiting;
        SDL_ShowWindow(window);
    }
    g_shown = true;
    return true;
}

void DestroyWithoutWaiting(SDL_Window* window)
{
    // With the display or the window gone SDL would wait for ever for the
    // window's unmapping: the process's end lets go of it.
    if (window == nullptr || DisplayLost()) {
        return;
    }
    {
        const cWaitingCall waiting;
        SDL_DestroyWindow(window);
    }
    // Its number may come back for another window.
    g_watchedWindow = 0;
}

} // namespace Lumra
