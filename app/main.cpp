#include "app/GamePlatform.h"
#include "app/Startup.h"
#include "framework/Log.h"
#include "framework/LogFile.h"
#include "platform/sdl/SdlVideo.h"

#include <string>
#include <vector>

using namespace Lumra;

int main(int argc, char** argv)
{
    // Every log line goes to the log file in the game directory; failures and
    // warnings to standard error as well.
    cLogFile logFile;
    const bool logOpen = logFile.Open("wyrmhollow.log");
    const cLogSinkScope logScope(logFile.Sink());
    if (!logOpen) {
        GetLog()->Write(kLogWarn, u"main, the log file wyrmhollow.log cannot be written");
    }
    const std::vector<std::string> args(argv, argv + argc);
    int code = 0;
    {
        cGamePlatformFactory platform;
        code = RunGame(args, platform);
    }
    SdlShutdown();
    return code;
}
