#include "platform/sdl/DisplayLoss.h"

#include "framework/Log.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <atomic>
#include <string>
#include <unistd.h>

namespace Lumra {

namespace {

std::atomic<bool> g_lost{false};
std::atomic<Display*> g_watched{nullptr};

int OnConnectionLost(Display* display)
{
    if (display != g_watched.load()) {
        // Another connection (SDL's own, for a message box or its shutdown)
        // would end the process with exit(1) on return, running the static
        // destructors mid-frame. Ended here without them: as a clean end only
        // when the game's own display already went and it was ending anyway.
        GetLog()->Write(kLogWarn, u"cSdlAPI, a second connection to the display was lost");
        ::_exit(g_lost.load() ? 0 : 1);
    }
    if (!g_lost.exchange(true)) {
        const char* name = DisplayString(display);
        GetLog()->Write(kLogWarn, u"cSdlAPI, the display \"%s\" was lost: the game ends as when its window closes",
                        std::string(name != nullptr ? name : ""));
    }
    return 0;
}

// Xlib's default ends the process on any protocol error, and a server going
// away sends some (its windows go before the connection does): said in the
// log, the game goes on, and a lost connection then ends it in order.
int OnProtocolError(Display* display, XErrorEvent* error)
{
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

} // namespace

void WatchDisplayLoss(SDL_Window* window)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window == nullptr || SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11 ||
        info.info.x11.display == nullptr) {
        return;
    }
    g_watched = info.info.x11.display;
    XSetErrorHandler(&OnProtocolError);
    XSetIOErrorHandler(&OnConnectionLost);
    XSetIOErrorExitHandler(info.info.x11.display, &OnConnectionLostExit, nullptr);
}

bool DisplayLost()
{
    return g_lost.load();
}

} // namespace Lumra
