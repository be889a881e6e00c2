#include "app/GamePlatform.h"
#include "app/Startup.h"
#include "platform/sdl/SdlVideo.h"

#include <string>
#include <vector>

using namespace Lumra;

int main(int argc, char** argv)
{
    const std::vector<std::string> args(argv, argv + argc);
    int code = 0;
    {
        cGamePlatformFactory platform;
        code = RunGameInDirectory(args, platform, "wyrmhollow.log");
    }
    SdlShutdown();
    return code;
}
