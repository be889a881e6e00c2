#include "app/Startup.h"

#include "framework/StartupSteps.h"

#include "app/TestApp.h"
#include "framework/FileUtil.h"
#include "framework/Log.h"
#include "framework/LogFile.h"
#include "framework/LogWithoutLock.h"
#include "framework/PcConfig.h"
#include "framework/SaveLock.h"
#include "framework/ShippedFiles.h"
#include "framework/SingleTone.h"
#include "framework/SQLite.h"
#include "framework/SQLStatement.h"
#include "framework/Text.h"
#include "framework/UserDatabaseFile.h"
#include "gamedata/GameManager.h"
#include "gamedata/ConfigFile.h"
#include "platform/ConfigDialogModel.h"
#include "platform/LocalStore.h"
#include "platform/MessageBox.h"
#include "platform/PlatformFactory.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>

namespace Lumra {

namespace {

// The box says `said` where it is given (the player's own language),
// otherwise the English reason; the log and standard error keep the reason.
// `saveLock` is the start's own lock on the save, when it holds one.
int Fail(cPlatformFactory& platform, cSaveLock* saveLock, const std::string& why, const std::u16string& said = {})
{
    GetLog()->Write(kLogFail, u"main, start-up stopped: %s", why);
    std::fprintf(stderr,
                 "Wyrmhollow could not start: %s.\n"
                 "The lines above and wyrmhollow.log in the game directory say more.\n"
                 "Run it from its game directory (./tools/run_game.sh does).\n",
                 why.c_str());
    // A failed start writes nothing more to the save: let go of it before the
    // box, which may stay up (or its process outlive the game) a long time.
    if (saveLock != nullptr) {
        saveLock->Release();
    }
    const std::unique_ptr<cSystemMessageBox> box(platform.CreateMessageBox());
    if (box != nullptr) {
        box->Show(!said.empty() ? said : FromUtf8("Wyrmhollow could not start: " + why + "."), u"Wyrmhollow", kMBOk);
    }
    return kExitStartFailed;
}

// A text of the game's tables in the language the settings file names, read
// without writing anything (a second copy must leave the first one's files
// alone); empty when either cannot be read.
std::u16string TextInSettingsLanguage(std::uint32_t id)
{
    ConfigRecord settings;
    cSQLite db;
    if (!ReadConfigFile(kConfigFilePath, settings) || !OpenGameDatabaseAtStart(db)) {
        return {};
    }
    auto first = [](cSQLStatement* st, auto key) {
        std::string text;
        if (st != nullptr && st->Bind(1, key) && st->Step() == cSQLStatement::kRow && st->ColumnText(0) != nullptr) {
            text = st->ColumnText(0);
        }
        return text;
    };
    const std::string table =
        first(db.Kept("select table_name from language where id = ?1;"), static_cast<std::int32_t>(settings.language));
    // Only a plain name may stand in the statement.
    const bool plain = !table.empty() && std::all_of(table.begin(), table.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    });
    if (!plain) {
        return {};
    }
    return FromUtf8(first(db.Kept("select string from " + table + " where id = ?1;"), static_cast<std::int32_t>(id)));
}

constexpr std::uint32_t kTextSecondCopy = 1587;

std::string SaveInUse(const std::string& held)
{
    return std::string("the save ") + kUserDBFile + " is in use by another copy of the game; close that one first (" +
           held + ")";
}

void SayTheSaveIsNotLocked(const std::string& why)
{
    GetLog()->Write(kLogWarn, u"main, the save is not locked against a second copy: %s", why);
}

bool EqualsIgnoringCase(const std::string& text, const char* word)
{
    std::size_t i = 0;
    for (; i < text.size() && word[i] != '\0'; ++i) {
        const char c = text[i] >= 'A' && text[i] <= 'Z' ? static_cast<char>(text[i] - 'A' + 'a') : text[i];
        if (c != word[i]) {
            return false;
        }
    }
    return i == text.size() && word[i] == '\0';
}

} // namespace

bool OpenGameDatabaseAtStart(cSQLite& db)
{
    // SQLite would wait on a FIFO in the database's place: it is opened only
    // once the list of shipped files finds it whole.
    constexpr char kGameDatabase[] = "DB/brisale.db";
    std::string why;
    return LoadShippedList(why) && CheckShippedFile(kGameDatabase, &why) && db.Open(kGameDatabase, cSQL::kReadOnly);
}

bool ShowConfigRequested(const std::vector<std::string>& args)
{
    for (const std::string& arg : args) {
        if (EqualsIgnoringCase(arg, "cfg")) {
            return true;
        }
    }
    return false;
}

bool CheckShippedContent(std::string& why)
{
    if (!LoadShippedList(why)) {
        return false;
    }
    // The databases, which SQLite opens, are checked here whole; every other
    // shipped file as it is read.
    for (const char* database : {"DB/brisale.db", "DB/server.db", "DB/user.init.db"}) {
        if (!CheckShippedFileSaying(database, why)) {
            return false;
        }
    }
    return true;
}

int RunGame(const std::vector<std::string>& args, cPlatformFactory& platform, cGameClient* client, cSaveLock* saveLock)
{
    const bool showConfig = ShowConfigRequested(args);
    if (std::string why; !CheckShippedContent(why)) {
        return Fail(platform, saveLock, why);
    }
    MarkStartupStep("shipped files check");
    // Writes killed midway left their temporaries; nothing else writes here now.
    for (const char* written : {kConfigFilePath, kPcConfigPath, kLocalStoreFile, kUserDBFile}) {
        if (const std::size_t removed = RemoveStaleTemporaries(written); removed > 0) {
            GetLog()->Write(kLogProgress, u"main, %u unfinished copies of %s removed", unsigned(removed), written);
        }
    }
    cGameManager* game = cSingleTone<cGameManager>::GetInstance();
    std::uint8_t language = 0, music = 0, effects = 0;
    if (!game->LoadConfig(language, music, effects)) {
        return Fail(platform, saveLock, "the settings file DB/config.eca cannot be read or written");
    }
    if (!ReadPcConfig()) {
        return Fail(platform, saveLock, "the display settings DB/pcconfig.ecb cannot be read or written");
    }
    // A damaged save stops the start before anything opens (and so writes) it.
    if (std::string damaged; !CheckUserDatabaseFiles(damaged)) {
        return Fail(platform, saveLock, damaged);
    }
    if (bool full = false; !EnsureUserDatabase(&full)) {
        // Replaced by a damaged one since the check above.
        if (const std::u16string damage = ShippedDamage(FromUtf8(kUserDBTemplateFile)); !damage.empty()) {
            return Fail(platform, saveLock, std::string(kUserDBTemplateFile) + " is " + ToUtf8(damage));
        }
        return Fail(platform, saveLock,
                    std::string("DB/user.db is missing and cannot be made from DB/user.init.db") +
                        (full ? ": the disk is full. Free some space, then start the game again" : ""));
    }
    // The save as it is now, made or found: another copy may play it through
    // other names.
    if (std::string held; saveLock != nullptr) {
        const eSaveLock save = saveLock->HoldSave(kUserDBFile, held);
        if (save == eSaveLock::InUse) {
            return Fail(platform, saveLock, SaveInUse(held));
        }
        if (save == eSaveLock::Unavailable) {
            SayTheSaveIsNotLocked(held);
        }
    }
    MarkStartupStep("settings and save check");
    if (showConfig) {
        const std::unique_ptr<cConfigDialog> dialog(platform.CreateConfigDialog());
        if (dialog == nullptr || !dialog->Show(PcConfig(), language)) {
            return 0;
        }
        if (!game->SaveConfig(language, music, effects)) {
            GetLog()->Write(kLogWarn, u"main, the chosen language cannot be saved to DB/config.eca");
        }
    }

    PcConfigData& config = PcConfig();
    std::uint32_t width = static_cast<std::uint32_t>(config.width);
    std::uint32_t height = static_cast<std::uint32_t>(config.height);
    if (config.windowed != 1) {
        // Full screen covers the desktop; the file keeps its own size.
        std::uint32_t desktopWidth = 0, desktopHeight = 0;
        if (platform.DesktopSize(desktopWidth, desktopHeight) && desktopWidth > 0 && desktopHeight > 0) {
            width = desktopWidth;
            height = desktopHeight;
            config.width = static_cast<std::int32_t>(width);
            config.height = static_cast<std::int32_t>(height);
        }
    }
    if (config.width <= 0 || config.height <= 0) {
        return Fail(platform, saveLock, "the window size in DB/pcconfig.ecb is not a size (run with the argument cfg)");
    }

    // The failure is said once the application let go of everything it
    // held: the box stands alone, and nothing writes the save after it.
    int code = 0;
    std::optional<std::string> failure;
    {
        cTestApp app(platform, client);
        app.GuardSaveWith(saveLock);
        if (!app.Create(config.rendererKind, width, height)) {
            failure = app.CreateFailure();
        } else {
            code = app.Run();
            if (!app.StartFailure().empty()) {
                failure = app.StartFailure();
            }
        }
    }
    if (failure.has_value()) {
        return Fail(platform, saveLock, *failure);
    }
    return code;
}

int RunGameInDirectory(const std::vector<std::string>& args, cPlatformFactory& platform, const std::string& logPath)
{
    // Before the log is opened: a second copy must not start the first one's
    // log afresh.
    cSaveLock lock;
    std::string lockProblem;
    eSaveLock locked = lock.Take(kSaveLockFile, lockProblem);
    if (locked == eSaveLock::Taken || locked == eSaveLock::ReadOnly) {
        // The save itself: another copy may play it through other names. (One
        // that cannot be held is said in the log, once it is open.)
        if (std::string held; lock.HoldSave(kUserDBFile, held) == eSaveLock::InUse) {
            locked = eSaveLock::InUse;
            lockProblem = held;
        }
    }
    if (locked == eSaveLock::InUse) {
        return Fail(platform, &lock, SaveInUse(lockProblem), TextInSettingsLanguage(kTextSecondCopy));
    }
    if (locked == eSaveLock::Unavailable) {
        // Unlocked, a second copy could play the same save and start this one's log afresh.
        return Fail(platform, &lock,
                    std::string("the save ") + kUserDBFile +
                        " cannot be locked against a second copy of the game: " + lockProblem);
    }
    // Every log line goes to the log file in the game directory; failures and
    // warnings to standard error as well.
    cLogFile logFile;
    std::string logRefused;
    const bool logOpen = logFile.Open(logPath, &logRefused);
    const cLogSinkScope logScope(logFile.Sink());
    if (!logOpen) {
        // The game plays on without it: a log is no reason to stop a start.
        GetLog()->Write(kLogWarn, u"main, the log file %s is not written (%s); its lines go to standard error instead",
                        logPath, logRefused);
    }
    // An end by a signal is said in it too.
    SayUnlockedLinesIn(logFile.Descriptor());
    if (locked == eSaveLock::ReadOnly) {
        // A read-only game directory is said as such where the save is written.
        SayTheSaveIsNotLocked(lockProblem);
    }
    return RunGame(args, platform, nullptr, &lock);
}

} // namespace Lumra
