#include "app/Application.h"
#include "app/Startup.h"
#include "framework/FileUtil.h"
#include "framework/Log.h"
#include "framework/PcConfig.h"
#include "framework/SQLite.h"
#include "framework/SaveLock.h"
#include "framework/ShippedFiles.h"
#include "framework/Text.h"
#include "framework/UserDatabaseFile.h"
#include "framework/testkit/FileSystemFaults.h"
#include "framework/testkit/OddFiles.h"
#include "framework/SingleTone.h"
#include "gamedata/ConfigFile.h"
#include "gamedata/GameManager.h"
#include "platform/HeadlessWindow.h"
#include "platform/RecordingMessageBox.h"
#include "platform/RenderHook.h"
#include "server/db/DBAccess.h"
#include "sound/NullSoundDevice.h"

#include "GameDirFixture.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace Lumra {
namespace {

TEST(StartupArgumentsTest, OnlyCfgInAnyCaseOpensTheDialog)
{
    struct Case {
        std::vector<std::string> args;
        bool dialog;
    };
    const Case cases[] = {
        {{"./wyrmhollow"}, false},
        {{"./wyrmhollow", "cfg"}, true},
        {{"./wyrmhollow", "CFG"}, true},
        {{"./wyrmhollow", "cFg"}, true},
        {{"./wyrmhollow", "-cfg"}, false},
        {{"./wyrmhollow", "/cfg"}, false},
        {{"./wyrmhollow", "cfgx"}, false},
        {{"./wyrmhollow", "cf"}, false},
        {{"./wyrmhollow", "other", "Cfg"}, true},
        // The program's own path counts too.
        {{"cfg"}, true},
        {{}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ShowConfigRequested(c.args), c.dialog) << (c.args.size() > 1 ? c.args[1] : "");
    }
}

// A dialog that answers as scripted, choosing a windowed 1024 x 768 on Play.
class cScriptedDialog : public cConfigDialog {
public:
    bool Show(PcConfigData& config, std::uint8_t& language) override
    {
        ++shown;
        if (!play) {
            return false;
        }
        cConfigDialogModel model({{1024, 768}, {1280, 960}}, config, language);
        model.SelectMode(0);
        model.SetWindowed(true);
        model.SelectLanguage(1);
        return model.Play(config, language, kPcConfigPath);
    }
    bool play = false;
    int shown = 0;
};

class cStartupPlatform : public cPlatformFactory {
public:
    cAPI* CreateWindow(int) override
    {
        auto* w = new cHeadlessAPI;
        w->createResult = windowCreates;
        w->createFailure = windowFailure;
        w->CloseAfterPumps(2);
        return w;
    }
    cRenderHook* CreateRenderer(int kind, cAPI&) override
    {
        rendererKind = kind;
        return new cNullRenderHook;
    }
    cSoundDevice* CreateSoundDevice() override { return new cNullSoundDevice; }
    cSystemMessageBox* CreateMessageBox() override { return new cForwardingMessageBox(boxes); }
    cConfigDialog* CreateConfigDialog() override { return new cForwardingDialog(dialog); }
    bool DesktopSize(std::uint32_t& w, std::uint32_t& h) override
    {
        w = 1920;
        h = 1080;
        return true;
    }

    // The objects the entry deletes forward to ones the test keeps.
    class cForwardingDialog : public cConfigDialog {
    public:
        explicit cForwardingDialog(cScriptedDialog& to) : m_to(to) {}
        bool Show(PcConfigData& config, std::uint8_t& language) override { return m_to.Show(config, language); }

    private:
        cScriptedDialog& m_to;
    };

    cRecordingMessageBox boxes;
    cScriptedDialog dialog;
    bool windowCreates = true;
    std::string windowFailure;
    int rendererKind = -1;
};

std::string FileBytes(const std::string& path)
{
    std::unique_ptr<char[]> data;
    std::size_t size = 0;
    return LoadFileToMemory(path, data, &size) ? std::string(data.get(), size) : std::string();
}

// Runs its probe at the first frame, once the start is done and its workers
// (which read the game directory) are finished.
class cProbingWindow : public cHeadlessAPI {
public:
    explicit cProbingWindow(std::function<void()> probe) : m_probe(std::move(probe)) { CloseAfterPumps(2); }
    bool Pump() override
    {
        if (m_probe) {
            std::exchange(m_probe, nullptr)();
        }
        return cHeadlessAPI::Pump();
    }

private:
    std::function<void()> m_probe;
};

class StartupTest : public TestKit::GameDirFixture {
protected:
    void SetUp() override
    {
        GameDirFixture::SetUp();
        PcConfig() = PcConfigData();
    }
    void TearDown() override
    {
        PcConfig() = PcConfigData();
        GameDirFixture::TearDown();
    }
};

TEST_F(StartupTest, RunsUntilTheWindowClosesAndFillsFullScreenFromTheDesktop)
{
    cStartupPlatform platform;
    EXPECT_EQ(RunGame({"wyrmhollow"}, platform), 0);
    EXPECT_EQ(platform.dialog.shown, 0);
    EXPECT_TRUE(platform.boxes.ShownBoxes().empty());
    EXPECT_TRUE(std::filesystem::exists("DB/user.db"));
    // Full screen by default: the desktop's size in memory, the file keeps its own.
    EXPECT_EQ(PcConfig().width, 1920);
    EXPECT_EQ(PcConfig().height, 1080);
    PcConfigData file;
    ASSERT_TRUE(ReadPcConfig(file, kPcConfigPath));
    EXPECT_EQ(file.width, 1280);
    EXPECT_EQ(file.height, 960);
    EXPECT_EQ(platform.rendererKind, 0);
}

TEST_F(StartupTest, DialogExitWritesNothingAndEndsWithZero)
{
    cStartupPlatform platform;
    EXPECT_EQ(RunGame({"wyrmhollow", "Cfg"}, platform), 0);
    EXPECT_EQ(platform.dialog.shown, 1);
    EXPECT_EQ(platform.rendererKind, -1); // no application was made
    // The defaults written at start-up, untouched by the dialog.
    PcConfigData file;
    ASSERT_TRUE(ReadPcConfig(file, kPcConfigPath));
    const auto defaults = EncodePcConfig(PcConfigData());
    EXPECT_EQ(FileBytes("DB/pcconfig.ecb"), std::string(defaults.begin(), defaults.end()));
}

TEST_F(StartupTest, DialogPlayWritesTheSettingsAndRunsWindowed)
{
    cStartupPlatform platform;
    platform.dialog.play = true;
    EXPECT_EQ(RunGame({"wyrmhollow", "cfg"}, platform), 0);
    PcConfigData file;
    ASSERT_TRUE(ReadPcConfig(file, kPcConfigPath));
    EXPECT_EQ(file.width, 1024);
    EXPECT_EQ(file.height, 768);
    EXPECT_EQ(file.windowed, 1);
    // Windowed: the window keeps the chosen size.
    EXPECT_EQ(PcConfig().width, 1024);
    // The language persists in the settings file.
    std::uint8_t language = 0, music = 0, effects = 0;
    cGameManager* game = cSingleTone<cGameManager>::GetInstance();
    ASSERT_TRUE(game->LoadConfig(language, music, effects));
    EXPECT_EQ(language, 3);
}

TEST_F(StartupTest, CreationFailuresEndWithAMessageAndNonZero)
{
    {
        cStartupPlatform platform;
        platform.windowCreates = false;
        testing::internal::CaptureStderr();
        EXPECT_EQ(RunGame({"wyrmhollow"}, platform), kExitStartFailed);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find("the game window cannot be opened"), std::string::npos) << err;
        ASSERT_EQ(platform.boxes.ShownBoxes().size(), 1u);
        EXPECT_EQ(platform.boxes.ShownBoxes()[0].text,
                  u"Wyrmhollow could not start: the game window cannot be opened.");
    }
    {
        // No template to make the user database from.
        std::filesystem::remove("DB/user.init.db");
        std::filesystem::remove("DB/user.db");
        cStartupPlatform platform;
        testing::internal::CaptureStderr();
        EXPECT_EQ(RunGame({"wyrmhollow"}, platform), kExitStartFailed);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find("DB/user.db is missing"), std::string::npos) << err;
        EXPECT_EQ(platform.boxes.ShownBoxes().size(), 1u);
    }
}

// With no save yet and no room on the disk to make one, the start says the
// disk is full, as the game says it wherever a save does not fit.
TEST_F(StartupTest, NoRoomToMakeTheSaveSaysTheDiskIsFull)
{
    std::filesystem::remove("DB/user.db");
    struct Case {
        int error;
        bool full;
    };
    for (const Case c : {Case{ENOSPC, true}, Case{EIO, false}}) {
        cStartupPlatform platform;
        std::string err;
        {
            const TestKit::cTemporaryWriteFault fault("DB/user.db", c.error);
            testing::internal::CaptureStderr();
            EXPECT_EQ(RunGame({"wyrmhollow"}, platform), kExitStartFailed);
            err = testing::internal::GetCapturedStderr();
        }
        EXPECT_NE(err.find("DB/user.db is missing and cannot be made from DB/user.init.db"), std::string::npos) << err;
        ASSERT_EQ(platform.boxes.ShownBoxes().size(), 1u);
        const std::string box = ToUtf8(platform.boxes.ShownBoxes()[0].text);
        EXPECT_EQ(box.find("the disk is full. Free some space, then start the game again.") != std::string::npos,
                  c.full)
            << box;
        EXPECT_FALSE(std::filesystem::exists("DB/user.db"));
    }
}

// A window that knows why it did not open (no display answered) says so,
// display included, where the player and the log see it.
TEST_F(StartupTest, AWindowThatDoesNotOpenNamesItsDisplay)
{
    cStartupPlatform platform;
    platform.windowCreates = false;
    platform.windowFailure = "no window can be opened: the display \":9999\" cannot be reached";
    testing::internal::CaptureStderr();
    EXPECT_EQ(RunGame({"wyrmhollow"}, platform), kExitStartFailed);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("Wyrmhollow could not start: " + platform.windowFailure + "."), std::string::npos) << err;
    ASSERT_EQ(platform.boxes.ShownBoxes().size(), 1u);
    EXPECT_EQ(ToUtf8(platform.boxes.ShownBoxes()[0].text),
              "Wyrmhollow could not start: " + platform.windowFailure + ".");
}

// A template cut short is named and never becomes the save.
TEST_F(StartupTest, ATemplateCutShortIsNamedAndNotCopied)
{
    const std::string whole = FileBytes("DB/user.init.db");
    ASSERT_GT(whole.size(), 8192u);
    std::filesystem::remove("DB/user.init.db");
    std::ofstream("DB/user.init.db", std::ios::binary) << whole.substr(0, whole.size() / 2);
    cStartupPlatform platform;
    testing::internal::CaptureStderr();
    EXPECT_EQ(RunGame({"wyrmhollow"}, platform), kExitStartFailed);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("DB/user.init.db is cut short"), std::string::npos) << err;
    EXPECT_EQ(err.find("DB/user.db"), std::string::npos) << err;
    ASSERT_EQ(platform.boxes.ShownBoxes().size(), 1u);
    EXPECT_NE(ToUtf8(platform.boxes.ShownBoxes()[0].text).find("DB/user.init.db is cut short"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists("DB/user.db"));

    // Once the template is whole again the save is made from it.
    std::filesystem::remove("DB/user.init.db");
    std::ofstream("DB/user.init.db", std::ios::binary) << whole;
    cStartupPlatform again;
    EXPECT_EQ(RunGame({"wyrmhollow"}, again), 0);
    EXPECT_TRUE(std::filesystem::exists("DB/user.db"));
}

// Settings and achievements whose writes were killed midway left their
// temporaries: the start removes them.
TEST_F(StartupTest, UnfinishedWritesOfEarlierRunsAreRemoved)
{
    const char* leftovers[] = {"DB/config.eca.tmp.4021.0", "DB/achievements.txt.tmp.77.12", "DB/pcconfig.ecb.tmp.9.1"};
    for (const char* name : leftovers) {
        std::ofstream(name, std::ios::binary) << "half";
    }
    cStartupPlatform platform;
    EXPECT_EQ(RunGame({"wyrmhollow"}, platform), 0);
    for (const char* name : leftovers) {
        EXPECT_FALSE(std::filesystem::exists(name)) << name;
    }
}

// A second copy of the game on the same save says the save is in use and
// stops before it opens the log or anything of the save.
TEST_F(StartupTest, ASecondCopyOnTheSameSaveStopsAndLeavesTheFirstOnesLog)
{
    cSaveLock first;
    std::string why;
    ASSERT_EQ(first.Take(kSaveLockFile, why), eSaveLock::Taken) << why;
    std::ofstream("wyrmhollow.log") << "the first copy's log\n";
    cStartupPlatform platform;
    testing::internal::CaptureStderr();
    EXPECT_EQ(RunGameInDirectory({"wyrmhollow"}, platform, "wyrmhollow.log"), kExitStartFailed);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("the save DB/user.db is in use by another copy of the game"), std::string::npos) << err;
    ASSERT_EQ(platform.boxes.ShownBoxes().size(), 1u);
    EXPECT_NE(ToUtf8(platform.boxes.ShownBoxes()[0].text).find("is in use by another copy of the game"),
              std::string::npos);
    EXPECT_EQ(FileBytes("wyrmhollow.log"), "the first copy's log\n");
    EXPECT_FALSE(std::filesystem::exists("DB/user.db"));
    EXPECT_FALSE(std::filesystem::exists("DB/config.eca"));
}

// The second copy's box speaks the language of the settings file, which it
// reads and leaves as it was.
TEST_F(StartupTest, ASecondCopySaysSoInTheSettingsLanguage)
{
    struct Case {
        std::uint8_t language; // the language table's id
        const char* said;      // a piece of the box's text
    };
    const Case cases[] = {{2, "already running on this save"}, {3, "すでにこのセーブデータで起動しています"}};
    cSaveLock first;
    std::string why;
    ASSERT_EQ(first.Take(kSaveLockFile, why), eSaveLock::Taken) << why;
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.language));
        ConfigRecord settings;
        settings.language = c.language;
        ASSERT_TRUE(WriteConfigFile(kConfigFilePath, settings));
        const std::string before = FileBytes(kConfigFilePath);
        cStartupPlatform platform;
        testing::internal::CaptureStderr();
        EXPECT_EQ(RunGameInDirectory({"wyrmhollow"}, platform, "wyrmhollow.log"), kExitStartFailed);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find("is in use by another copy of the game"), std::string::npos) << "the log's reason stays";
        ASSERT_EQ(platform.boxes.ShownBoxes().size(), 1u);
        const std::string box = ToUtf8(platform.boxes.ShownBoxes()[0].text);
        EXPECT_NE(box.find(c.said), std::string::npos) << box;
        EXPECT_EQ(FileBytes(kConfigFilePath), before);
        EXPECT_FALSE(std::filesystem::exists("DB/user.db"));
    }
}

// A lock file that cannot be held stops the start, naming the file and why,
// before the log or anything of the save is opened: unlocked, a second copy could play
// the same save.
TEST_F(StartupTest, ALockFileThatCannotBeHeldStopsTheStart)
{
    std::filesystem::create_directory(kSaveLockFile);
    cStartupPlatform platform;
    testing::internal::CaptureStderr();
    EXPECT_EQ(RunGameInDirectory({"wyrmhollow"}, platform, "wyrmhollow.log"), kExitStartFailed);
    const std::string err = testing::internal::GetCapturedStderr();
    const std::string said = "cannot be locked against a second copy of the game: DB/user.db.lock cannot be opened "
                             "(Is a directory)";
    EXPECT_NE(err.find(said), std::string::npos) << err;
    ASSERT_EQ(platform.boxes.ShownBoxes().size(), 1u);
    EXPECT_NE(ToUtf8(platform.boxes.ShownBoxes()[0].text).find(said), std::string::npos);
    // Another copy may be writing the log: it is not started afresh.
    EXPECT_FALSE(std::filesystem::exists("wyrmhollow.log"));
    EXPECT_FALSE(std::filesystem::exists("DB/user.db"));
    EXPECT_FALSE(std::filesystem::exists("DB/config.eca"));
}

// The one copy on a save holds it while it runs, and lets go at the end.
TEST_F(StartupTest, TheOneCopyOnASaveHoldsItWhileItRuns)
{
    class cLockProbe : public cStartupPlatform {
    public:
        cAPI* CreateWindow(int kind) override
        {
            cSaveLock other;
            std::string why;
            heldWhileRunning = other.Take(kSaveLockFile, why) == eSaveLock::InUse;
            return cStartupPlatform::CreateWindow(kind);
        }
        bool heldWhileRunning = false;
    };
    cLockProbe platform;
    EXPECT_EQ(RunGameInDirectory({"wyrmhollow"}, platform, "wyrmhollow.log"), 0);
    EXPECT_TRUE(platform.heldWhileRunning);
    EXPECT_TRUE(std::filesystem::exists("DB/user.db"));
    EXPECT_TRUE(std::filesystem::exists("wyrmhollow.log"));
    cSaveLock next;
    std::string why;
    EXPECT_EQ(next.Take(kSaveLockFile, why), eSaveLock::Taken) << why;
}

// The lock file deleted while the game runs: a second copy started then still
// finds the save in use, and the first copy goes on writing it.
TEST_F(StartupTest, ALockFileDeletedWhileTheGameRunsStillKeepsASecondCopyOut)
{
    class cDeletingProbe : public cStartupPlatform {
    public:
        cAPI* CreateWindow(int) override
        {
            return new cProbingWindow([this] {
                std::filesystem::remove(kSaveLockFile);
                cSaveLock second;
                std::string why;
                secondKeptOut = second.Take(kSaveLockFile, why) == eSaveLock::InUse;
                // A write of nothing still commits, past the save's guard.
                firstStillWrites = GetUserDB()->Execute("UPDATE pc_info SET char_name = char_name WHERE 0;");
            });
        }
        bool secondKeptOut = false;
        bool firstStillWrites = false;
    };
    cDeletingProbe platform;
    EXPECT_EQ(RunGameInDirectory({"wyrmhollow"}, platform, "wyrmhollow.log"), 0);
    EXPECT_TRUE(platform.secondKeptOut);
    EXPECT_TRUE(platform.firstStillWrites);
}

// A file system that locks no file (NFS without its lock service) leaves the
// save itself unheld, whether the start found it or made it: the game plays
// on, held by its folder and lock file alone, and its log says once that the
// save is not locked and why.
TEST_F(StartupTest, ASaveItsFileSystemCannotLockIsPlayedAndSaidInTheLog)
{
    namespace fs = std::filesystem;
    // The first start makes the save, the second finds it.
    const struct {
        int error;
        const char* said;
    } cases[] = {{ENOLCK, "(No locks available)"}, {EINVAL, "(Invalid argument)"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(fs::exists(kUserDBFile) ? "the save there before " : "the save made by this run ") +
                     c.said);
        fs::remove("wyrmhollow.log");
        const TestKit::cFileLocksRefused refused(kUserDBFile, c.error);
        cStartupPlatform platform;
        testing::internal::CaptureStderr();
        EXPECT_EQ(RunGameInDirectory({"wyrmhollow"}, platform, "wyrmhollow.log"), 0);
        testing::internal::GetCapturedStderr();
        TestKit::ResetSingletons();
        EXPECT_TRUE(platform.boxes.ShownBoxes().empty());
        const std::string log = FileBytes("wyrmhollow.log");
        const std::string said =
            std::string("warn: main, the save is not locked against a second copy: DB/user.db cannot be locked ") +
            c.said;
        const std::size_t at = log.find(said);
        EXPECT_NE(at, std::string::npos) << log;
        EXPECT_EQ(log.find(said, at + 1), std::string::npos) << "said once\n" << log;
    }
}

// A FIFO, an endless device, a socket or a folder in place of a settings
// file, the save, its template or the save's write-ahead log or index never
// holds the start: the game goes on or stops, and the log names the file.
TEST_F(StartupTest, ASettingsFileThatIsNoFileNeverHoldsTheStartAndIsNamed)
{
    namespace fs = std::filesystem;
    const char* files[] = {"DB/config.eca",   "DB/pcconfig.ecb", "DB/user.db",
                           "DB/user.init.db", "DB/user.db-wal",  "DB/user.db-shm"};
    for (const char* file : files) {
        for (const TestKit::eOddFile kind : TestKit::kOddFiles) {
            SCOPED_TRACE(std::string(file) + " as " + TestKit::OddFileName(kind));
            const std::string kept = fs::is_regular_file(file) ? FileBytes(file) : std::string();
            fs::remove("wyrmhollow.log");
            if (std::string(file) == "DB/user.init.db") {
                fs::remove("DB/user.db"); // read only to make the save
            }
            TestKit::PlaceOddFile(file, kind);
            cStartupPlatform platform;
            testing::internal::CaptureStderr();
            EXPECT_TRUE(TestKit::ReturnsWithoutWaiting(
                [&] { RunGameInDirectory({"wyrmhollow"}, platform, "wyrmhollow.log"); }, {file}));
            const std::string err = testing::internal::GetCapturedStderr();
            EXPECT_NE(FileBytes("wyrmhollow.log").find(std::string("file ") + file + " is refused: it is a"),
                      std::string::npos)
                << err;
            // The save and its template are named to the player as well.
            if (std::string(file).find("user") != std::string::npos) {
                ASSERT_EQ(platform.boxes.ShownBoxes().size(), 1u);
                EXPECT_NE(ToUtf8(platform.boxes.ShownBoxes()[0].text).find(file), std::string::npos)
                    << ToUtf8(platform.boxes.ShownBoxes()[0].text);
            }
            fs::remove(file);
            if (!kept.empty()) {
                std::ofstream(file, std::ios::binary) << kept;
            }
            TestKit::ResetSingletons();
        }
    }
}

TEST_F(StartupTest, ANonsenseWindowSizeIsRefused)
{
    PcConfigData config;
    config.windowed = 1;
    config.width = -5;
    ASSERT_TRUE(WritePcConfig(config, kPcConfigPath));
    cStartupPlatform platform;
    testing::internal::CaptureStderr();
    EXPECT_EQ(RunGame({"wyrmhollow"}, platform), kExitStartFailed);
    testing::internal::GetCapturedStderr();
}

} // namespace
} // namespace Lumra

namespace Lumra {
namespace {

// The start reads the list of shipped files first: without it, or with it
// damaged, nothing could tell a damaged file from a whole one, so the start
// stops, naming the list, before anything is read.
TEST_F(StartupTest, AMissingOrDamagedShippedListStopsTheStartNamingIt)
{
    const std::string list = FileBytes(kShippedListFile);
    ASSERT_GT(list.size(), 1000u);
    std::string flipped = list;
    flipped[list.size() / 2] = static_cast<char>(flipped[list.size() / 2] ^ 0x01);
    const struct {
        const char* damage;
        const char* bytes; // null: no list at all
        std::size_t size;
        const char* said;
    } cases[] = {
        {"missing", nullptr, 0, "is missing"},
        {"cut in half", list.data(), list.size() / 2, "is cut short or not a list"},
        {"a byte changed", flipped.data(), flipped.size(), "is damaged"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.damage);
        std::filesystem::remove(kShippedListFile);
        if (c.bytes != nullptr) {
            std::ofstream(kShippedListFile, std::ios::binary) << std::string_view(c.bytes, c.size);
        }
        cStartupPlatform platform;
        testing::internal::CaptureStderr();
        EXPECT_EQ(RunGame({"wyrmhollow"}, platform), kExitStartFailed);
        const std::string err = testing::internal::GetCapturedStderr();
        const std::string said = std::string("the list of shipped files ") + kShippedListFile + " " + c.said;
        EXPECT_NE(err.find(said), std::string::npos) << err;
        ASSERT_EQ(platform.boxes.ShownBoxes().size(), 1u);
        EXPECT_NE(ToUtf8(platform.boxes.ShownBoxes()[0].text).find(said), std::string::npos);
        EXPECT_FALSE(std::filesystem::exists("DB/user.db")) << "nothing was read or made";
    }
}

// The shipped databases, which SQLite opens, are checked whole as the game
// starts: one damaged anywhere, even where no query of the start reads, is
// named before it is opened.
TEST_F(StartupTest, ADamagedShippedDatabaseStopsTheStartNamingIt)
{
    const struct {
        const char* file;
        bool cut; // else one byte changed near its end
        const char* said;
    } cases[] = {
        {"DB/brisale.db", false, "DB/brisale.db is damaged: its bytes differ from the shipped ones"},
        {"DB/server.db", true, "DB/server.db is cut short: "},
        {"DB/user.init.db", false, "DB/user.init.db is damaged: its bytes differ from the shipped ones"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string whole = FileBytes(c.file);
        std::string damaged = c.cut ? whole.substr(0, whole.size() / 2) : whole;
        if (!c.cut) {
            damaged[whole.size() - 100] = static_cast<char>(damaged[whole.size() - 100] ^ 0x20);
        }
        std::filesystem::remove(c.file);
        std::ofstream(c.file, std::ios::binary) << damaged;
        cStartupPlatform platform;
        testing::internal::CaptureStderr();
        EXPECT_EQ(RunGame({"wyrmhollow"}, platform), kExitStartFailed);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find(std::string("Wyrmhollow could not start: ") + c.said), std::string::npos) << err;
        ASSERT_EQ(platform.boxes.ShownBoxes().size(), 1u);
        EXPECT_NE(ToUtf8(platform.boxes.ShownBoxes()[0].text).find(c.said), std::string::npos);
        std::filesystem::remove(c.file);
        std::ofstream(c.file, std::ios::binary) << whole;
    }
}

} // namespace
} // namespace Lumra

namespace Lumra {
namespace {

// A link in the log's place leads to another file (the save, a settings
// file, the list of shipped files, a file outside the game folder): the
// start writes nothing through it, that file keeps its bytes, standard error
// says why, and the game starts and plays without a log file, its lines on
// standard error instead.
TEST_F(StartupTest, ALogLinkedToAnotherFileLeavesItAsItIsAndTheGameStillStarts)
{
    namespace fs = std::filesystem;
    cStartupPlatform first;
    ASSERT_EQ(RunGame({"wyrmhollow"}, first), 0); // the save to link to
    TestKit::ResetSingletons();
    TestKit::cTempDir outside;
    const std::string targets[] = {kUserDBFile, kConfigFilePath, kShippedListFile,
                                   outside.Write("notes.txt", "the player's own notes\n")};
    const struct {
        const char* kind;
        void (*link)(const fs::path& target, const fs::path& log);
        const char* said;
    } links[] = {
        {"symbolic", [](const fs::path& t, const fs::path& l) { fs::create_symlink(fs::absolute(t), l); },
         "(it is a link to another file, which is left as it is)"},
        {"hard", [](const fs::path& t, const fs::path& l) { fs::create_hard_link(t, l); },
         "(it is one file under 2 names (a hard link), which may be another file of the game; it is left as it is)"},
    };
    // A line of progress written while the game starts, as the screens write theirs.
    class cProgressPlatform : public cStartupPlatform {
    public:
        bool DesktopSize(std::uint32_t& w, std::uint32_t& h) override
        {
            GetLog()->Write(kLogProgress, u"the desktop is measured");
            return cStartupPlatform::DesktopSize(w, h);
        }
    };
    for (const auto& link : links) {
        for (const std::string& target : targets) {
            SCOPED_TRACE(std::string(link.kind) + " link to " + target);
            fs::remove("wyrmhollow.log");
            link.link(target, "wyrmhollow.log");
            const std::string before = FileBytes(target);
            ASSERT_FALSE(before.empty());
            cProgressPlatform platform;
            testing::internal::CaptureStderr();
            EXPECT_EQ(RunGameInDirectory({"wyrmhollow"}, platform, "wyrmhollow.log"), 0);
            const std::string err = testing::internal::GetCapturedStderr();
            TestKit::ResetSingletons();
            EXPECT_EQ(FileBytes(target), before);
            EXPECT_TRUE(platform.boxes.ShownBoxes().empty());
            EXPECT_NE(err.find(std::string("warn: main, the log file wyrmhollow.log is not written ") + link.said +
                               "; its lines go to standard error instead\n"),
                      std::string::npos)
                << err;
            // Progress lines too, which a log file would have held alone.
            EXPECT_NE(err.find("progress: the desktop is measured\n"), std::string::npos) << err;
        }
    }
    // The link gone, the log is the game's own file again, and holds them.
    fs::remove("wyrmhollow.log");
    cProgressPlatform platform;
    testing::internal::CaptureStderr();
    EXPECT_EQ(RunGameInDirectory({"wyrmhollow"}, platform, "wyrmhollow.log"), 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr().find("progress: "), std::string::npos);
    EXPECT_NE(FileBytes("wyrmhollow.log").find("progress: the desktop is measured\n"), std::string::npos);
}

// A save damaged inside, one byte of a b-tree page changed (a table's page,
// an index's, the first page's header), is refused as the start checks it,
// before anything opens it for writing: the start names it, and the save
// keeps its bytes.
TEST_F(StartupTest, ASaveDamagedInsideIsRefusedNamedAndLeftAsItIs)
{
    cStartupPlatform first;
    ASSERT_EQ(RunGame({"wyrmhollow"}, first), 0); // the save made from the template
    TestKit::ResetSingletons();
    const std::string whole = FileBytes(kUserDBFile);
    // The page size and where a table and an index begin, from the save itself.
    const std::size_t pageSize = (std::size_t(std::uint8_t(whole[16])) << 8) | std::uint8_t(whole[17]);
    const auto rootPage = [](const char* name) {
        cSQLite db;
        cSQLStatement st;
        if (!db.Open(kUserDBFile, cSQL::kReadOnly) ||
            !db.Prepare("select rootpage from sqlite_schema where name = ?1", st) || !st.Bind(1, std::string(name)) ||
            st.Step() != cSQLStatement::kRow) {
            return std::size_t{0};
        }
        return static_cast<std::size_t>(st.ColumnInt(0));
    };
    const std::size_t table = rootPage("pc_info");
    const std::size_t index = rootPage("sqlite_autoindex_user_info_1");
    ASSERT_GT(table, 1u);
    ASSERT_GT(index, 1u);
    const struct {
        const char* where;
        std::size_t offset;  // the page's type, the first byte of its b-tree header
        std::string finding; // what SQLite's check finds, as the box says it
    } damages[] = {
        {"a table's page", (table - 1) * pageSize, "(Page " + std::to_string(table) + ": "},
        {"an index's page", (index - 1) * pageSize, "(Page " + std::to_string(index) + ": "},
        // The schema itself cannot be read.
        {"the first page's b-tree header", 100, "(database disk image is malformed)"},
    };
    for (const auto& d : damages) {
        SCOPED_TRACE(d.where);
        std::string damaged = whole;
        damaged[d.offset] = static_cast<char>(damaged[d.offset] ^ 0x01);
        {
            std::ofstream out(kUserDBFile, std::ios::binary | std::ios::trunc);
            out << damaged;
        }
        cStartupPlatform platform;
        testing::internal::CaptureStderr();
        EXPECT_EQ(RunGame({"wyrmhollow"}, platform), kExitStartFailed);
        const std::string err = testing::internal::GetCapturedStderr();
        TestKit::ResetSingletons();
        ASSERT_EQ(platform.boxes.ShownBoxes().size(), 1u) << err;
        const std::string box = ToUtf8(platform.boxes.ShownBoxes()[0].text);
        EXPECT_TRUE(box.starts_with("Wyrmhollow could not start: DB/user.db is damaged inside " + d.finding)) << box;
        EXPECT_TRUE(box.ends_with("); it is left as it is.")) << box;
        EXPECT_NE(err.find(box.substr(box.find(':') + 2)), std::string::npos) << err;
        EXPECT_EQ(FileBytes(kUserDBFile), damaged);
    }
    // Whole again, it plays.
    {
        std::ofstream out(kUserDBFile, std::ios::binary | std::ios::trunc);
        out << whole;
    }
    cStartupPlatform again;
    EXPECT_EQ(RunGame({"wyrmhollow"}, again), 0);
}

// A shipped database replaced by a damaged copy of its size after the start
// checked it whole, and before SQLite opens it, is named, not used: what
// SQLite opened is checked again where it opened it.
TEST_F(StartupTest, ADatabaseReplacedAfterItsCheckIsNamedNotUsed)
{
    namespace fs = std::filesystem;
    // Replaces the file once the start has checked the databases and made
    // the save, before the application opens them.
    class cReplacingPlatform : public cStartupPlatform {
    public:
        bool DesktopSize(std::uint32_t& w, std::uint32_t& h) override
        {
            std::string bytes = FileBytes(file);
            bytes[bytes.size() - 100] = static_cast<char>(bytes[bytes.size() - 100] ^ 0x20);
            std::ofstream("replacement", std::ios::binary) << bytes;
            fs::rename("replacement", file);
            return cStartupPlatform::DesktopSize(w, h);
        }
        std::string file;
    };
    for (const char* file : {"DB/brisale.db", "DB/server.db"}) {
        SCOPED_TRACE(file);
        const std::string whole = FileBytes(file);
        cReplacingPlatform platform;
        platform.file = file;
        testing::internal::CaptureStderr();
        EXPECT_EQ(RunGame({"wyrmhollow"}, platform), kExitStartFailed);
        const std::string err = testing::internal::GetCapturedStderr();
        TestKit::ResetSingletons();
        const std::string said =
            std::string("Wyrmhollow could not start: ") + file + " is damaged: its bytes differ from the shipped ones.";
        EXPECT_NE(err.find(said), std::string::npos) << err;
        ASSERT_EQ(platform.boxes.ShownBoxes().size(), 1u);
        EXPECT_EQ(ToUtf8(platform.boxes.ShownBoxes()[0].text), said);
        fs::remove(file);
        std::ofstream(file, std::ios::binary) << whole;
    }
}

} // namespace
} // namespace Lumra

namespace Lumra {
namespace {

// The save's template that is no database stops the start in one sentence
// saying the real reason: what stands in its place, or the size that differs
// from the shipped one.
TEST_F(StartupTest, ATemplateThatIsNoDatabaseIsNamedForWhatItIs)
{
    namespace fs = std::filesystem;
    const std::string shipped = std::to_string(fs::file_size(kUserDBTemplateFile));
    const std::string whole = FileBytes(kUserDBTemplateFile);
    const struct {
        const char* what;
        void (*place)();
        std::string said;
    } cases[] = {
        {"a FIFO", [] { TestKit::PlaceOddFile(kUserDBTemplateFile, TestKit::eOddFile::Fifo); },
         "DB/user.init.db cannot be read (it is a FIFO, not a file)"},
        {"a socket", [] { TestKit::PlaceOddFile(kUserDBTemplateFile, TestKit::eOddFile::Socket); },
         "DB/user.init.db cannot be read (it is a socket, not a file)"},
        {"a link to a socket", [] { TestKit::PlaceOddFile(kUserDBTemplateFile, TestKit::eOddFile::SocketLink); },
         "DB/user.init.db cannot be read (it is a socket, not a file)"},
        {"a link to a device", [] { TestKit::PlaceOddFile(kUserDBTemplateFile, TestKit::eOddFile::DevZeroLink); },
         "DB/user.init.db cannot be read (it is a device, not a file)"},
        {"2 GiB", [] { fs::resize_file(kUserDBTemplateFile, std::uintmax_t{2} << 30); },
         "DB/user.init.db is damaged: 2147483648 bytes where " + shipped + " were shipped"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.place();
        cStartupPlatform platform;
        testing::internal::CaptureStderr();
        int code = 0;
        EXPECT_TRUE(
            TestKit::ReturnsWithoutWaiting([&] { code = RunGame({"wyrmhollow"}, platform); }, {kUserDBTemplateFile}));
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(code, kExitStartFailed);
        EXPECT_NE(err.find("Wyrmhollow could not start: " + c.said + ".\n"), std::string::npos) << err;
        ASSERT_EQ(platform.boxes.ShownBoxes().size(), 1u);
        EXPECT_EQ(ToUtf8(platform.boxes.ShownBoxes()[0].text), "Wyrmhollow could not start: " + c.said + ".");
        EXPECT_FALSE(fs::exists(kUserDBFile));
        fs::remove(kUserDBTemplateFile);
        std::ofstream(kUserDBTemplateFile, std::ios::binary) << whole;
        TestKit::ResetSingletons();
    }
}

// A second copy says so in the settings language only from a text database
// found whole: one that is no file, or damaged, is never opened (SQLite would
// wait on a FIFO), and the box says it in English.
TEST_F(StartupTest, ASecondCopyOpensTheTextDatabaseOnlyOnceFoundWhole)
{
    namespace fs = std::filesystem;
    ConfigRecord settings;
    settings.language = 3;
    ASSERT_TRUE(WriteConfigFile(kConfigFilePath, settings));
    const std::string whole = FileBytes("DB/brisale.db");
    cSaveLock first;
    std::string why;
    ASSERT_EQ(first.Take(kSaveLockFile, why), eSaveLock::Taken) << why;
    const struct {
        const char* what;
        void (*place)(const std::string& whole);
    } cases[] = {
        {"a FIFO", [](const std::string&) { TestKit::PlaceOddFile("DB/brisale.db", TestKit::eOddFile::Fifo); }},
        {"a socket", [](const std::string&) { TestKit::PlaceOddFile("DB/brisale.db", TestKit::eOddFile::Socket); }},
        {"cut short",
         [](const std::string& bytes) {
             fs::remove("DB/brisale.db");
             std::ofstream("DB/brisale.db", std::ios::binary) << bytes.substr(0, bytes.size() / 2);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.place(whole);
        cStartupPlatform platform;
        testing::internal::CaptureStderr();
        int code = 0;
        EXPECT_TRUE(TestKit::ReturnsWithoutWaiting(
            [&] { code = RunGameInDirectory({"wyrmhollow"}, platform, "wyrmhollow.log"); }, {"DB/brisale.db"}));
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(code, kExitStartFailed);
        ASSERT_EQ(platform.boxes.ShownBoxes().size(), 1u);
        EXPECT_TRUE(ToUtf8(platform.boxes.ShownBoxes()[0].text)
                        .starts_with("Wyrmhollow could not start: the save DB/user.db is in use by another copy"))
            << ToUtf8(platform.boxes.ShownBoxes()[0].text);
        fs::remove("DB/brisale.db");
        std::ofstream("DB/brisale.db", std::ios::binary) << whole;
    }
    // Whole, it speaks the settings language.
    cStartupPlatform platform;
    testing::internal::CaptureStderr();
    EXPECT_EQ(RunGameInDirectory({"wyrmhollow"}, platform, "wyrmhollow.log"), kExitStartFailed);
    testing::internal::GetCapturedStderr();
    ASSERT_EQ(platform.boxes.ShownBoxes().size(), 1u);
    EXPECT_NE(ToUtf8(platform.boxes.ShownBoxes()[0].text).find("すでにこのセーブデータで起動しています"),
              std::string::npos);
}

// Every file of the running copy's DB folder but its lock file linked into a
// folder made afresh under the same name, or into another game directory: a
// second copy started there finds a free folder and lock file but the same
// save, and says the save is in use and stops, leaving the first one's log;
// the first plays on. Whether the running copy made the save or found it.
TEST_F(StartupTest, ASecondCopyOnTheSameSaveThroughOtherNamesStops)
{
    namespace fs = std::filesystem;
    // Links every entry of `from` but the lock file into `to`.
    const auto linkSave = [](const fs::path& from, const fs::path& to) {
        fs::create_directories(to);
        for (const fs::directory_entry& entry : fs::directory_iterator(from)) {
            if (entry.path().filename() != "user.db.lock") {
                fs::create_hard_link(entry.path(), to / entry.path().filename());
            }
        }
    };
    class cLinkingProbe : public cStartupPlatform {
    public:
        cAPI* CreateWindow(int) override
        {
            return new cProbingWindow([this] { Probe(); });
        }
        void Probe()
        {
            TestKit::cTempDir other;
            const fs::path game = elsewhere ? other.Path() : fs::current_path();
            if (elsewhere) {
                fs::copy_file(kShippedListFile, game / kShippedListFile);
                fs::create_directory_symlink(fs::canonical("ResourceFiles"), game / "ResourceFiles");
                link("DB", game / "DB");
            } else {
                fs::rename("DB", "DB.old");
                link("DB.old", "DB");
            }
            GetLog()->Write(kLogProgress, u"the first copy plays");
            const std::string logBefore = FileBytes("wyrmhollow.log");
            {
                const TestKit::cScopedCwd there(game);
                // Only a start that would stop is run here, inside the first.
                cSaveLock probe;
                std::string why;
                keptOut = probe.Take(kSaveLockFile, why) == eSaveLock::Taken &&
                          probe.HoldSave(kUserDBFile, why) == eSaveLock::InUse;
            }
            if (keptOut) {
                const TestKit::cScopedCwd there(game);
                testing::internal::CaptureStderr();
                secondCode = RunGameInDirectory({"wyrmhollow"}, second, "wyrmhollow.log");
                secondErr = testing::internal::GetCapturedStderr();
                secondLogMade = elsewhere && fs::exists("wyrmhollow.log");
            }
            // The second let go of its own lock only: the first still holds its save.
            {
                cSaveLock probe;
                std::string why;
                firstStillHolds = probe.HoldSave(kUserDBFile, why) == eSaveLock::InUse;
            }
            // The second's start read its own list of shipped files; the first
            // checks with its own again.
            std::string why;
            EXPECT_TRUE(LoadShippedList(why)) << why;
            // (The second's own lines go to the one log of this process.)
            firstLogKept = !logBefore.empty() && FileBytes("wyrmhollow.log").starts_with(logBefore);
        }
        std::function<void(const fs::path&, const fs::path&)> link;
        bool elsewhere = false;
        bool keptOut = false;
        cStartupPlatform second;
        int secondCode = 0;
        std::string secondErr;
        bool secondLogMade = false;
        bool firstLogKept = false;
        bool firstStillHolds = false;
    };
    for (const bool elsewhere : {false, true}) {
        for (const bool savedBefore : {false, true}) {
            SCOPED_TRACE(std::string(elsewhere ? "another game directory" : "a DB folder made afresh") +
                         (savedBefore ? ", the save there before" : ", the save made by this run"));
            fs::remove_all("DB.old");
            for (const char* made : {"DB/user.db", "DB/user.db-wal", "DB/user.db-shm", "DB/user.db.lock"}) {
                fs::remove(made);
            }
            if (savedBefore) {
                cStartupPlatform earlier;
                ASSERT_EQ(RunGame({"wyrmhollow"}, earlier), 0);
                TestKit::ResetSingletons();
                ASSERT_TRUE(fs::exists(kUserDBFile));
            }
            cLinkingProbe platform;
            platform.link = linkSave;
            platform.elsewhere = elsewhere;
            EXPECT_EQ(RunGameInDirectory({"wyrmhollow"}, platform, "wyrmhollow.log"), 0);
            TestKit::ResetSingletons();
            EXPECT_TRUE(platform.keptOut);
            EXPECT_EQ(platform.secondCode, kExitStartFailed);
            EXPECT_NE(platform.secondErr.find("the save DB/user.db is in use by another copy of the game"),
                      std::string::npos)
                << platform.secondErr;
            EXPECT_EQ(platform.second.boxes.ShownBoxes().size(), 1u);
            EXPECT_FALSE(platform.secondLogMade);
            EXPECT_TRUE(platform.firstLogKept);
            EXPECT_TRUE(platform.firstStillHolds) << "the second's failed start let go of the first's save";
            if (!elsewhere) {
                // The folder made afresh is the game's folder from now on.
                fs::remove_all("DB.old");
            }
        }
    }
}

} // namespace
} // namespace Lumra
