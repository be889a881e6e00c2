#pragma once

#include <string>
#include <vector>

namespace Lumra {

class cGameClient;
class cPlatformFactory;
class cSaveLock;
class cSQLite;

// Whether the command line asks for the configuration dialog: any argument,
// the program's own path included, that is "cfg" in any mix of case.
bool ShowConfigRequested(const std::vector<std::string>& args);

// The start's first step, in the game directory: loads the list of shipped
// files (every listed file is checked against it as it is read from then on)
// and checks the shipped databases whole. False, with why naming the file,
// when the list is missing or damaged or a database differs from it.
bool CheckShippedContent(std::string& why);

// Opens the game database read-only for what the start reads before the game
// data opens it (the dialog's faces, a failed start's words); false unless
// the list of shipped files finds it whole.
bool OpenGameDatabaseAtStart(cSQLite& db);

// The whole process after the log is set up: settings, display settings,
// user database, the configuration dialog when asked, the window size, then
// the application until its window closes. The exit code: 0 after a normal
// close or "Exit" in the dialog; 1 when the game cannot start, after saying
// why on standard error, in the log and in a message box. `saveLock`, the
// lock the game in its directory took (none in tests), holds the save once
// made, guards the save's commits, and is let go of before a failed start's
// box.
int RunGame(const std::vector<std::string>& args, cPlatformFactory& platform, cGameClient* client = nullptr,
            cSaveLock* saveLock = nullptr);

// The game in its game directory: the save's lock first (a second copy of
// the game on the same save stops there, saying the save is in use, before it
// touches the first one's log), then the log file, then RunGame.
int RunGameInDirectory(const std::vector<std::string>& args, cPlatformFactory& platform, const std::string& logPath);

inline constexpr int kExitStartFailed = 1;

} // namespace Lumra
