#include "framework/Log.h"
#include "framework/LogFile.h"
#include "framework/testkit/TempDir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

using namespace Lumra;

TEST(Log, SilentByDefaultAndFormatsForASink)
{
    cWin32Log log;
    EXPECT_EQ(log.GetLevel(), -1);
    EXPECT_TRUE(log.Write(kLogFail, u"cX::Y, nothing (%s)", u"z"));

    std::u16string line;
    log.SetSink([&](int, const std::u16string& l) { line = l; });
    log.Write(kLogFail, u"cX::Y, failed (%s) [socket : %d, user id : %u] 100%% %I64u %5.2f", "DB::Get", -3, 7u,
              18446744073709551615ull, 1.5);
    EXPECT_EQ(line, u"cX::Y, failed (DB::Get) [socket : -3, user id : 7] 100% 18446744073709551615 1.5");
    log.Write(kLogFail, u"missing %d and %s", 1);
    EXPECT_EQ(line, u"missing 1 and %s");
}

TEST(Log, SetLevelLeavesTheProcessLocaleAlone)
{
    const std::string before = std::setlocale(LC_ALL, nullptr);
    GetLog()->SetLevel(-1);
    EXPECT_EQ(before, std::setlocale(LC_ALL, nullptr));
    EXPECT_TRUE(GetLog()->SetDirectory("ignored"));
}

namespace {
std::string ReadAll(std::FILE* file)
{
    std::rewind(file);
    std::string text;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, file) != nullptr) {
        text += buffer;
    }
    return text;
}
} // namespace

TEST(Log, FileGetsEveryLineAndConsoleOnlyFailuresAndWarnings)
{
    TestKit::cTempDir dir;
    std::FILE* console = std::tmpfile();
    ASSERT_NE(console, nullptr);
    {
        cLogFile file(console);
        ASSERT_TRUE(file.Open(dir.File("game.log")));
        const cLogSinkScope scope(file.Sink());
        GetLog()->Write(kLogProgress, u"loaded %d tables", 30);
        GetLog()->Write(kLogFail, u"table %s cannot be loaded", "deck_info");
        GetLog()->Write(kLogWarn, u"\u30C9\u30E9\u30B4\u30F3 %u", 2u);
    }
    // The scope took its sink away again.
    GetLog()->Write(kLogFail, u"after the scope");

    std::FILE* written = std::fopen(dir.File("game.log").c_str(), "r");
    ASSERT_NE(written, nullptr);
    EXPECT_EQ(ReadAll(written), "progress: loaded 30 tables\n"
                                "fail: table deck_info cannot be loaded\n"
                                "warn: \xE3\x83\x89\xE3\x83\xA9\xE3\x82\xB4\xE3\x83\xB3 2\n");
    std::fclose(written);
    EXPECT_EQ(ReadAll(console), "fail: table deck_info cannot be loaded\n"
                                "warn: \xE3\x83\x89\xE3\x83\xA9\xE3\x82\xB4\xE3\x83\xB3 2\n");
    std::fclose(console);

    cLogFile unwritable(nullptr);
    EXPECT_FALSE(unwritable.Open(dir.File("no/such/dir/game.log")));
    unwritable.Write(kLogFail, u"goes nowhere, and that is no crash");
}

// What stands in the log's place but is no file is refused at once (a FIFO
// would hold the start until something read it); the console still says.
TEST(Log, WhatIsNoFileInTheLogsPlaceIsRefusedAtOnce)
{
    TestKit::cTempDir dir;
    const std::string fifo = dir.File("fifo.log");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // A reader waiting on it, so a plain open would succeed and write there.
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    std::FILE* console = std::tmpfile();
    ASSERT_NE(console, nullptr);
    for (const std::string& path : {fifo, dir.File("fifo_unread.log"), dir.Path().string()}) {
        SCOPED_TRACE(path);
        if (path == dir.File("fifo_unread.log")) {
            ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
        }
        cLogFile file(console);
        EXPECT_FALSE(file.Open(path));
        file.Write(kLogFail, u"said on the console");
    }
    ::close(reader);
    EXPECT_EQ(ReadAll(console), "fail: said on the console\nfail: said on the console\nfail: said on the console\n");
    std::fclose(console);

    // A log left from the last run is started afresh.
    const std::string old = dir.File("old.log");
    std::FILE* before = std::fopen(old.c_str(), "w");
    ASSERT_NE(before, nullptr);
    std::fputs("a longer line from the last run\n", before);
    std::fclose(before);
    {
        cLogFile file(nullptr);
        ASSERT_TRUE(file.Open(old));
        file.Write(kLogProgress, u"new");
    }
    std::FILE* after = std::fopen(old.c_str(), "r");
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(ReadAll(after), "progress: new\n");
    std::fclose(after);
}

// A link in the log's place leading nowhere yet makes no file where it leads
// (the table of links to the game's files runs on a whole start); with no
// log file the console gets every line, progress too.
TEST(Log, ADanglingLinkInTheLogsPlaceMakesNoFileAndTheConsoleGetsEveryLine)
{
    namespace fs = std::filesystem;
    TestKit::cTempDir game;
    TestKit::cTempDir outside;
    const fs::path target = outside.Path() / "made/through/a/link.log";
    fs::create_directories(target.parent_path());
    const std::string log = game.File("wyrmhollow.log");
    fs::create_symlink(target, log);
    std::FILE* console = std::tmpfile();
    ASSERT_NE(console, nullptr);
    {
        cLogFile file(console);
        std::string why;
        EXPECT_FALSE(file.Open(log, &why));
        EXPECT_EQ(why, "it is a link to another file, which is left as it is");
        EXPECT_EQ(file.Descriptor(), -1);
        file.Write(kLogProgress, u"the start goes on");
        file.Write(kLogWarn, u"and says so");
    }
    EXPECT_FALSE(fs::exists(target));
    EXPECT_TRUE(fs::is_symlink(log));
    EXPECT_EQ(ReadAll(console), "progress: the start goes on\nwarn: and says so\n");
    std::fclose(console);
}
