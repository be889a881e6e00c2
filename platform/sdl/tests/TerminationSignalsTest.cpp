#include "framework/LogWithoutLock.h"
#include "framework/testkit/TempDir.h"
#include "platform/sdl/TerminationSignals.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace Lumra {
namespace {

using TerminationSignalsTestClock = std::chrono::steady_clock;

std::string TerminationSignalsTestRead(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A game stuck in a call that never returns, its log at `logPath`; the
// signals' thread is up once the pipe's byte arrives.
pid_t TerminationSignalsTestStuckGame(const std::string& logPath, int& ready)
{
    int fds[2];
    if (pipe(fds) != 0) {
        return -1;
    }
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        // Said in the log file; standard error is the test's.
        const int quiet = ::open("/dev/null", O_WRONLY);
        if (quiet < 0 || dup2(quiet, STDERR_FILENO) < 0) {
            _exit(3);
        }
        EndOnTerminationSignals();
        SayUnlockedLinesIn(::open(logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600));
        const char c = 1;
        if (write(fds[1], &c, 1) != 1) {
            _exit(2);
        }
        for (;;) {
            pause();
        }
    }
    close(fds[1]);
    ready = fds[0];
    return pid;
}

// A signal asks the game to end; the game that does not end in the grace
// time, or gets a second signal meanwhile, is ended by the signal. Each
// step is said in the log file, not on standard error alone.
TEST(TerminationSignalsTest, AStuckGameEndsByTheSignalAfterTheGraceOrAtTheSecond)
{
    struct Row {
        const char* name;
        int first;
        int second; // 0: none, the grace runs out
        const char* said;
    };
    const Row rows[] = {
        {"one SIGTERM", SIGTERM, 0,
         "fail: main, the game did not end within 5 s of the signal: it ends now (SIGTERM)\n"},
        {"two SIGTERMs", SIGTERM, SIGTERM, "fail: main, asked again to end by a signal: the game ends now (SIGTERM)\n"},
        {"SIGINT, then SIGHUP", SIGINT, SIGHUP,
         "fail: main, asked again to end by a signal: the game ends now (SIGHUP)\n"},
    };
    const TestKit::cTempDir dir;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string logPath = dir.File("wyrmhollow.log");
        int ready = -1;
        const pid_t pid = TerminationSignalsTestStuckGame(logPath, ready);
        ASSERT_GT(pid, 0);
        char c = 0;
        const bool up = read(ready, &c, 1) == 1;
        close(ready);
        ASSERT_TRUE(up);
        ASSERT_EQ(kill(pid, row.first), 0);
        const std::string asked =
            std::string("warn: main, asked to end by a signal: the game ends as when its window ") + "closes (SIG" +
            sigabbrev_np(row.first) + ")\n";
        if (row.second != 0) {
            // Sent once the first is taken, within its grace.
            const auto until = TerminationSignalsTestClock::now() + std::chrono::seconds(30);
            while (TerminationSignalsTestRead(logPath).find(asked) == std::string::npos &&
                   TerminationSignalsTestClock::now() < until) {
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
            ASSERT_EQ(kill(pid, row.second), 0);
        }
        int status = 0;
        const auto until = TerminationSignalsTestClock::now() + std::chrono::seconds(60);
        pid_t done = 0;
        while ((done = waitpid(pid, &status, WNOHANG)) == 0 && TerminationSignalsTestClock::now() < until) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        if (done != pid) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            FAIL() << "still running a minute after the signal";
        }
        const int by = row.second != 0 ? row.second : row.first;
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == by) << status;
        const std::string log = TerminationSignalsTestRead(logPath);
        EXPECT_EQ(log, asked + row.said);
    }
}

} // namespace
} // namespace Lumra
