#pragma once

namespace Lumra {

// SDL shows an X11 message box from a fork of the game's process. Left to
// itself that fork outlives a game that is ended meanwhile, keeping the box
// on screen and whatever the game held, and waits for ever once another
// program destroys its window. While a watch lives around the box, its
// process:
// - dies with the game, however the game ends;
// - is ended when a signal asks the game to end, and the game goes on to
//   end in order;
// - ends at once on SIGTERM, SIGINT or SIGHUP sent to itself (a task
//   manager's "End process" on the box), the watch saying which;
// - ends at once, writing nothing, when its window is destroyed or its
//   connection to the display goes (see DisplayLoss.h); the watch then says
//   which, and the game says it.

enum class eBoxEnd {
    None,           // answered, or shown in the game's own process
    WindowGone,     // another program destroyed the box's window
    ConnectionLost, // the display closed the box's connection (a program ended it)
    DisplayLost,    // the display's server went away
    Ended,          // a signal asked the game to end
    Signalled,      // a signal sent to the box's own process ended it
};

class cBoxProcessWatch {
public:
    cBoxProcessWatch();
    ~cBoxProcessWatch();
    cBoxProcessWatch(const cBoxProcessWatch&) = delete;
    cBoxProcessWatch& operator=(const cBoxProcessWatch&) = delete;

    // How the box's process ended, once the box returned.
    eBoxEnd End() const;
    // The signal that ended it, when End() is Signalled.
    int Signal() const;
};

// Whether this process is a box's, forked under a watch.
bool InBoxProcess();
// Ends the box's process with `why` for the game to read. Safe in Xlib's
// handlers and in a signal handler.
[[noreturn]] void EndBoxProcess(eBoxEnd why);

} // namespace Lumra
