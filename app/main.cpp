#include "framework/GameClock.h"
#include "framework/GameDatabases.h"
#include "framework/GameRandom.h"
#include "framework/Log.h"
#include "framework/LogFile.h"
#include "framework/PcConfig.h"
#include "framework/SingleTone.h"
#include "framework/Text.h"
#include "framework/UserDatabaseFile.h"
#include "gamedata/GameManager.h"
#include "server/db/DBAccess.h"
#include "sound/openal/OpenAlSoundDevice.h"

#include <cstdio>
#include <memory>

using namespace Lumra;

namespace {
constexpr const char* kLogPath = "wyrmhollow.log";

int Fail(const char* step)
{
    GetLog()->Write(kLogFail, u"main, start-up stopped: %s", step);
    std::fprintf(stderr,
                 "Wyrmhollow could not start: %s.\n"
                 "The lines above and %s in the game directory say why.\n"
                 "Run it from its game directory (./tools/run_game.sh does).\n",
                 step, kLogPath);
    return 1;
}
} // namespace

// Runs the start-up that exists so far (settings, display settings, user
// database, static data) and stops there: the window, renderer and screens
// are not built yet, and the game says so plainly instead of pretending.
int main()
{
    // Every log line goes to the log file in the game directory; failures and
    // warnings to standard error as well.
    cLogFile logFile;
    const bool logOpen = logFile.Open(kLogPath);
    const cLogSinkScope logScope(logFile.Sink());
    if (!logOpen) {
        GetLog()->Write(kLogWarn, u"main, the log file %s cannot be written", kLogPath);
    }
    GameSrand(timeGetTime());
    cGameManager* game = cSingleTone<cGameManager>::GetInstance();
    std::uint8_t language = 0, music = 0, effects = 0;
    if (!game->LoadConfig(language, music, effects)) {
        return Fail("the settings file DB/config.eca cannot be read or written");
    }
    if (!ReadPcConfig()) {
        return Fail("the display settings DB/pcconfig.ecb cannot be read or written");
    }
    if (!EnsureUserDatabase()) {
        return Fail("DB/user.db is missing and cannot be made from DB/user.init.db");
    }
    if (!DB::OpenDatabases()) {
        return Fail("the game databases in DB/ do not open");
    }
    if (!game->Init()) {
        return Fail("the static game data does not load");
    }
    // OpenAL, or silent when no audio device opens.
    const std::unique_ptr<cSoundDevice> sound(OpenGameSoundDevice());
    std::printf("Wyrmhollow: game data loaded (%zu items, %zu monsters, %zu regions, %zu skills; texts in %s).\n",
                game->Items().size(), game->Monsters().size(), game->Regions().size(), game->Skills().size(),
                ToUtf8(game->StringTableName()).c_str());
    std::puts("The game window, renderer and screens are not built yet, so the game stops here.\n"
              "Run ./tools/run_tests.sh to build and run the tests.");
    DB::CloseDatabases();
    return 0;
}
