#include "app/GamePlatform.h"
#include "app/Startup.h"
#include "framework/StartupSteps.h"
#include "platform/sdl/SdlVideo.h"
#include "platform/sdl/TerminationSignals.h"

#include <csignal>
#include <string>
#include <vector>

using namespace Lumra;

int main(int argc, char** argv)
{
    // The start-up clock counts from here: the process may have been a shell
    // (./tools/run_game.sh builds the game, then execs it) long before.
    RestartStartupSteps();
    // Before any thread starts: a SIGTERM ends the game in order, or, should
    // it be stuck, a few seconds later in any case.
    EndOnTerminationSignals();
    // A write to a display that has gone away would end the process by
    // SIGPIPE before Xlib can report the loss; ignored, the write fails and
    // the game ends in order as when its window closes.
    std::signal(SIGPIPE, SIG_IGN);
    const std::vector<std::string> args(argv, argv + argc);
    int code = 0;
    {
        cGamePlatformFactory platform;
        code = RunGameInDirectory(args, platform, "wyrmhollow.log");
    }
    SdlShutdown();
    return code;
}
