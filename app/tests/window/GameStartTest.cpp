// The game as a player starts it: the built executable, run from its game
// directory on a real X display (Xvfb), reaches the start screen and, closed
// the way a window manager closes a window (WM_DELETE_WINDOW), exits with 0
// and no failure in its log; and when its display goes away it ends the
// same way. The player files the run makes are removed again, so the game
// directory stays as the build left it.
// Its log times the start from the game's own start, not the shell's.
#include <gtest/gtest.h>

// After GoogleTest: Xlib defines None as a macro.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace Lumra {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The sanitizer build on a software renderer starts slowly on a busy machine.
constexpr std::chrono::seconds kStartTimeout{150};
constexpr std::chrono::seconds kExitTimeout{60};
constexpr const char* kStartLine = "progress: cGameStateManager, screen 0 is up";

std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> FailureLines(const std::string& log)
{
    std::vector<std::string> lines;
    std::istringstream in(log);
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("fail:", 0) == 0) {
            lines.push_back(line);
        }
    }
    return lines;
}

// The top-level window whose _NET_WM_PID is the process, searched from the root.
Window FindWindowOf(Display* display, Window from, pid_t pid, Atom pidAtom)
{
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, from, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after, &data) ==
            Success &&
        data != nullptr) {
        const bool match = format == 32 && count == 1 && static_cast<pid_t>(*reinterpret_cast<long*>(data)) == pid;
        XFree(data);
        if (match) {
            return from;
        }
    }
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int n = 0;
    Window found = 0;
    if (XQueryTree(display, from, &root, &parent, &children, &n) != 0) {
        for (unsigned int i = 0; i < n && found == 0; ++i) {
            found = FindWindowOf(display, children[i], pid, pidAtom);
        }
        if (children != nullptr) {
            XFree(children);
        }
    }
    return found;
}

// What a window manager sends when the player clicks the window's close box.
bool AskToClose(Display* display, Window window)
{
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    const bool sent = XSendEvent(display, window, False, NoEventMask, &event) != 0;
    XFlush(display);
    return sent;
}

// Waits for the child; false (and the child killed) when it outlives the timeout.
bool WaitForExit(pid_t pid, std::chrono::seconds timeout, int& status)
{
    const auto deadline = Clock::now() + timeout;
    while (Clock::now() < deadline) {
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    return false;
}

// The files a first start writes into the game directory.
const char* const kPlayerFiles[] = {"DB/user.db",      "DB/user.db-wal",      "DB/user.db-shm", "DB/config.eca",
                                    "DB/pcconfig.ecb", "DB/achievements.txt", "wyrmhollow.log", "DB/user.db-journal"};

class GameStart : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (std::getenv("DISPLAY") == nullptr) {
            GTEST_SKIP() << "no X display";
        }
        for (const char* name : kPlayerFiles) {
            if (!fs::exists(m_game / name)) {
                m_made.push_back(m_game / name);
            }
        }
        fs::remove(m_game / "wyrmhollow.log");
    }
    void TearDown() override
    {
        if (m_pid > 0) {
            int status = 0;
            kill(m_pid, SIGKILL);
            waitpid(m_pid, &status, 0);
        }
        std::error_code ignored;
        for (const fs::path& path : m_made) {
            fs::remove(path, ignored);
        }
    }

    const fs::path m_game{WYRM_GAME_DIR};
    std::vector<fs::path> m_made;
    pid_t m_pid = 0;
};

// The milliseconds of the log's "first frame after <ms> ms" line; -1 before it.
long long GameStartFirstFrameMs(const std::string& log)
{
    const std::string head = "first frame after ";
    const std::size_t at = log.find(head);
    if (at == std::string::npos || log.find(" ms", at) == std::string::npos) {
        return -1;
    }
    return std::atoll(log.c_str() + at + head.size());
}

TEST_F(GameStart, ReachesTheStartScreenAndClosesLikeAWindowManagerAsks)
{
    const auto forked = Clock::now();
    m_pid = fork();
    ASSERT_GE(m_pid, 0);
    if (m_pid == 0) {
        // As ./tools/run_game.sh starts it: from the game directory, by a
        // shell that works (builds) a while before it execs the game.
        if (chdir(WYRM_GAME_DIR) != 0) {
            _exit(126);
        }
        execl("/bin/sh", "sh", "-c", "sleep 2; exec \"$0\"", WYRM_GAME_EXE, static_cast<char*>(nullptr));
        _exit(127);
    }

    const fs::path logPath = m_game / "wyrmhollow.log";
    const auto startDeadline = Clock::now() + kStartTimeout;
    bool started = false;
    int status = 0;
    long long firstFrameMs = -1;
    while (!started && Clock::now() < startDeadline) {
        const std::string log = ReadFile(logPath);
        firstFrameMs = GameStartFirstFrameMs(log);
        started = log.find(kStartLine) != std::string::npos && firstFrameMs >= 0;
        if (!started && waitpid(m_pid, &status, WNOHANG) == m_pid) {
            m_pid = 0;
            FAIL() << "the game ended before its start screen (status " << status << "); log:\n" << ReadFile(logPath);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    ASSERT_TRUE(started) << "no start screen in " << kStartTimeout.count() << " s; log:\n" << ReadFile(logPath);
    // The start-up clock counts the game's own start, not the shell's two
    // seconds before the exec.
    const long long sinceExecMs =
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - forked).count() - 2000;
    EXPECT_LE(firstFrameMs, sinceExecMs) << ReadFile(logPath);

    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", False);
    const Window window = FindWindowOf(display, DefaultRootWindow(display), m_pid, pidAtom);
    EXPECT_NE(window, 0u) << "the game's window was not found";
    const bool asked = window != 0 && AskToClose(display, window);
    XCloseDisplay(display);
    ASSERT_TRUE(asked);

    const bool exited = WaitForExit(m_pid, kExitTimeout, status);
    m_pid = 0;
    ASSERT_TRUE(exited) << "the game did not close within " << kExitTimeout.count() << " s";
    ASSERT_TRUE(WIFEXITED(status)) << "the game ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    const std::string log = ReadFile(logPath);
    EXPECT_EQ(WEXITSTATUS(status), 0) << log;
    const std::vector<std::string> failures = FailureLines(log);
    EXPECT_TRUE(failures.empty()) << failures.size() << " failure lines; log:\n" << log;
}

// An X server of the test's own (Xvfb picks a free display number and
// writes it to the pipe), so the test can end it under the game.
class cOwnXServer {
public:
    cOwnXServer()
    {
        int fds[2];
        if (pipe(fds) != 0) {
            return;
        }
        m_pid = fork();
        if (m_pid == 0) {
            close(fds[0]);
            const std::string fd = std::to_string(fds[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
                   static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        std::string number;
        char c = 0;
        while (m_pid > 0 && read(fds[0], &c, 1) == 1 && c != '\n') {
            number += c;
        }
        close(fds[0]);
        if (!number.empty()) {
            m_display = ":" + number;
        }
    }
    ~cOwnXServer() { End(); }
    cOwnXServer(const cOwnXServer&) = delete;
    cOwnXServer& operator=(const cOwnXServer&) = delete;

    // Empty when no server started.
    const std::string& Name() const { return m_display; }
    // As a server goes when its session ends.
    void End()
    {
        if (m_pid > 0) {
            int status = 0;
            kill(m_pid, SIGTERM);
            waitpid(m_pid, &status, 0);
            m_pid = 0;
        }
    }

private:
    pid_t m_pid = 0;
    std::string m_display;
};

// The display going away under the running game ends it as a closed window
// does: the log says the display was lost, everything is released in order,
// and the exit code is a close's, with no crash on the way out.
TEST_F(GameStart, EndsAsAClosedWindowWhenItsDisplayGoesAway)
{
    cOwnXServer server;
    if (server.Name().empty()) {
        GTEST_SKIP() << "no Xvfb of the test's own";
    }
    m_pid = fork();
    ASSERT_GE(m_pid, 0);
    if (m_pid == 0) {
        if (chdir(WYRM_GAME_DIR) != 0 || setenv("DISPLAY", server.Name().c_str(), 1) != 0) {
            _exit(126);
        }
        execl(WYRM_GAME_EXE, WYRM_GAME_EXE, static_cast<char*>(nullptr));
        _exit(127);
    }

    const fs::path logPath = m_game / "wyrmhollow.log";
    const auto startDeadline = Clock::now() + kStartTimeout;
    bool started = false;
    int status = 0;
    while (!started && Clock::now() < startDeadline) {
        started = ReadFile(logPath).find(kStartLine) != std::string::npos;
        if (!started && waitpid(m_pid, &status, WNOHANG) == m_pid) {
            m_pid = 0;
            FAIL() << "the game ended before its start screen (status " << status << "); log:\n" << ReadFile(logPath);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    ASSERT_TRUE(started) << "no start screen in " << kStartTimeout.count() << " s; log:\n" << ReadFile(logPath);
    // A write to the lost display's socket raises SIGPIPE; which comes first,
    // that write or the read that sees the loss, is a race. Sent here, so the
    // race's worse side is run every time.
    ASSERT_EQ(kill(m_pid, SIGPIPE), 0);
    // A few frames on, so the loss finds the game inside one.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    server.End();

    const bool exited = WaitForExit(m_pid, kExitTimeout, status);
    m_pid = 0;
    const std::string log = ReadFile(logPath);
    ASSERT_TRUE(exited) << "the game did not end within " << kExitTimeout.count() << " s; log:\n" << log;
    ASSERT_TRUE(WIFEXITED(status)) << "the game ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0)
                                   << "; log:\n"
                                   << log;
    EXPECT_EQ(WEXITSTATUS(status), 0) << log;
    EXPECT_NE(log.find("warn: cSdlAPI, the display \"" + server.Name() + "\" was lost"), std::string::npos) << log;
    const std::vector<std::string> failures = FailureLines(log);
    EXPECT_TRUE(failures.empty()) << failures.size() << " failure lines; log:\n" << log;
}

} // namespace
} // namespace Lumra
