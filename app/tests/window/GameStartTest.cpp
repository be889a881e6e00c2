// The game as a player starts it: the built executable, run from its game
// directory on a real X display (Xvfb), reaches the start screen and, closed
// the way a window manager closes a window (WM_DELETE_WINDOW), exits with 0
// and no failure in its log; and when its display goes away it ends the
// same way. The player files the run makes are removed again, so the game
// directory stays as the build left it.
// Its log times the start from the game's own start, not the shell's.
#include <gtest/gtest.h>

#include "framework/Log.h"
#include "framework/LogFile.h"
#include "framework/LogWithoutLock.h"
#include "framework/SaveLock.h"
#include "platform/sdl/DisplayLoss.h"

#include <SDL.h>

// After GoogleTest: Xlib defines None as a macro.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <sqlite3.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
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
    // At display `number` when given (it writes the number once it listens);
    // no server when that one is taken.
    explicit cOwnXServer(int number = -1)
    {
        int fds[2];
        if (pipe(fds) != 0) {
            return;
        }
        m_pid = fork();
        if (m_pid == 0) {
            close(fds[0]);
            const std::string fd = std::to_string(fds[1]);
            const std::string display = ":" + std::to_string(number);
            if (number >= 0) {
                execlp("Xvfb", "Xvfb", display.c_str(), "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24",
                       "-nolisten", "tcp", static_cast<char*>(nullptr));
            } else {
                execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
                       static_cast<char*>(nullptr));
            }
            _exit(127);
        }
        close(fds[1]);
        std::string written;
        char c = 0;
        while (m_pid > 0 && read(fds[0], &c, 1) == 1 && c != '\n') {
            written += c;
        }
        close(fds[0]);
        if (!written.empty()) {
            m_display = ":" + written;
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

// An X server far above the numbers other servers take first: once it ends,
// no other server starts at its address while the game asks whether it went.
void GameStartServerFarUp(std::optional<cOwnXServer>& own)
{
    for (int number = 700; number < 740 && (!own.has_value() || own->Name().empty()); ++number) {
        own.emplace(number);
    }
}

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
        // In play: the window showed, not only the screen set up.
        const std::string log = ReadFile(logPath);
        started = log.find(kStartLine) != std::string::npos && GameStartFirstFrameMs(log) >= 0;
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

// From the moment the display or the window goes, the game has this long to
// end: a few seconds, with room for the sanitizer build on a busy machine.
constexpr std::chrono::seconds kGameStartEndLimit{10};

// The game started from `dir` on `display`, its standard error kept in a file.
class cGameStartRun {
public:
    cGameStartRun(const fs::path& dir, const std::string& display)
        : m_dir(dir), m_stderr(fs::temp_directory_path() / ("wyrm_start_" + std::to_string(getpid()) + ".txt"))
    {
        fs::remove(m_dir / "wyrmhollow.log");
        m_pid = fork();
        if (m_pid == 0) {
            // A group of its own: whatever it starts can be found by it.
            setpgid(0, 0);
            const int err = ::open(m_stderr.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            if (err < 0 || dup2(err, STDERR_FILENO) < 0 || chdir(m_dir.c_str()) != 0 ||
                setenv("DISPLAY", display.c_str(), 1) != 0) {
                _exit(126);
            }
            execl(WYRM_GAME_EXE, WYRM_GAME_EXE, static_cast<char*>(nullptr));
            _exit(127);
        }
        if (m_pid > 0) {
            // Set on both sides, so it holds before either goes on.
            setpgid(m_pid, m_pid);
            m_group = m_pid;
        }
        m_started = Clock::now();
    }
    ~cGameStartRun()
    {
        if (m_pid > 0) {
            int status = 0;
            kill(m_pid, SIGKILL);
            waitpid(m_pid, &status, 0);
        }
        if (m_group > 0) {
            // Whatever of it a failing test left.
            kill(-m_group, SIGKILL);
        }
        std::error_code ignored;
        fs::remove(m_stderr, ignored);
    }
    cGameStartRun(const cGameStartRun&) = delete;
    cGameStartRun& operator=(const cGameStartRun&) = delete;

    pid_t Pid() const { return m_pid; }
    // The game's process group (its number the game's).
    pid_t Group() const { return m_group; }
    Clock::time_point Started() const { return m_started; }
    // The log and standard error together.
    std::string Said() const { return ReadFile(m_dir / "wyrmhollow.log") + ReadFile(m_stderr); }
    // Waits (polling often: the moments are short) until the log holds
    // `line`; false when the game ended first or `timeout` passed.
    bool WaitForLine(const std::string& line, std::chrono::seconds timeout)
    {
        const auto deadline = Clock::now() + timeout;
        while (Clock::now() < deadline) {
            if (ReadFile(m_dir / "wyrmhollow.log").find(line) != std::string::npos) {
                return true;
            }
            int status = 0;
            if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
                m_pid = 0;
                m_status = status;
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }
    // Waits for the end; false (the game killed) when it outlives `timeout`.
    bool WaitForEnd(std::chrono::seconds timeout)
    {
        if (m_pid <= 0) {
            return true;
        }
        const auto deadline = Clock::now() + timeout;
        while (Clock::now() < deadline) {
            if (waitpid(m_pid, &m_status, WNOHANG) == m_pid) {
                m_pid = 0;
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }
    int EndStatus() const { return m_status; }

private:
    fs::path m_dir;
    fs::path m_stderr;
    pid_t m_pid = 0;
    pid_t m_group = 0;
    int m_status = 0;
    Clock::time_point m_started;
};

std::string GameStartHowItEnded(int status)
{
    if (WIFSIGNALED(status)) {
        return "signal " + std::to_string(WTERMSIG(status));
    }
    return "exit code " + std::to_string(WEXITSTATUS(status));
}

// When the display goes during a start: before the window (SDL cannot
// connect), while the window and its context are made, before the first
// frame shows (SDL would wait for ever for the window's mapping), and in
// play. The moments fall into different steps on different machines; the
// outcome holds at each: the game ends within seconds, by its own exit, and
// says the display went; a start that did not reach play exits non-zero
// and says why.
TEST_F(GameStart, EndsWithinSecondsWhereverItsDisplayGoesDuringTheStart)
{
    struct Moment {
        const char* name;
        int afterExecMs; // -1: right after the log's start line
    };
    const Moment moments[] = {
        {"at once", 0},   {"at 0.15 s", 150}, {"at 0.3 s", 300}, {"at 0.6 s", 600},
        {"at 1 s", 1000}, {"at 1.5 s", 1500}, {"at 2 s", 2000},  {"right after the start screen is up", -1}};
    for (const Moment& moment : moments) {
        SCOPED_TRACE(moment.name);
        cOwnXServer server;
        if (server.Name().empty()) {
            GTEST_SKIP() << "no Xvfb of the test's own";
        }
        cGameStartRun game(m_game, server.Name());
        ASSERT_GT(game.Pid(), 0);
        if (moment.afterExecMs >= 0) {
            std::this_thread::sleep_until(game.Started() + std::chrono::milliseconds(moment.afterExecMs));
        } else {
            ASSERT_TRUE(game.WaitForLine(kStartLine, kStartTimeout)) << game.Said();
        }
        server.End();
        const bool ended = game.WaitForEnd(kGameStartEndLimit);
        const std::string said = game.Said();
        ASSERT_TRUE(ended) << "still running " << kGameStartEndLimit.count() << " s after the display went:\n" << said;
        ASSERT_TRUE(WIFEXITED(game.EndStatus())) << GameStartHowItEnded(game.EndStatus()) << "\n" << said;
        const std::string display = "the display \"" + server.Name() + "\"";
        EXPECT_TRUE(said.find(display + " was lost") != std::string::npos ||
                    said.find(display + " cannot be reached") != std::string::npos)
            << said;
        const int code = WEXITSTATUS(game.EndStatus());
        if (said.find("first frame after ") == std::string::npos) {
            EXPECT_NE(code, 0) << "a start that never drew ended as a success:\n" << said;
        }
        if (code != 0) {
            EXPECT_FALSE(FailureLines(said).empty())
                << "a failed start that does not say why (" << GameStartHowItEnded(game.EndStatus()) << "):\n"
                << said;
        }
    }
}

// A display in front of a real one that passes each connection's setup and
// the server's first reply, then cuts it: the server gone while its client
// is still connecting, at the same step on any machine.
class cCutDisplay {
public:
    explicit cCutDisplay(const std::string& real) : m_real("/tmp/.X11-unix/X" + real.substr(1))
    {
        for (int number = 600; number < 700 && m_display.empty(); ++number) {
            const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            const std::string path = "/tmp/.X11-unix/X" + std::to_string(number);
            std::memcpy(address.sun_path + 1, path.c_str(), path.size());
            const auto size = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + path.size());
            if (fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&address), size) == 0 && ::listen(fd, 8) == 0) {
                m_listen = fd;
                m_display = ":" + std::to_string(number);
            } else if (fd >= 0) {
                ::close(fd);
            }
        }
        if (m_listen >= 0) {
            m_thread = std::thread([this] { Serve(); });
        }
    }
    ~cCutDisplay()
    {
        m_stop = true;
        if (m_thread.joinable()) {
            m_thread.join();
        }
        if (m_listen >= 0) {
            ::close(m_listen);
        }
    }
    cCutDisplay(const cCutDisplay&) = delete;
    cCutDisplay& operator=(const cCutDisplay&) = delete;

    // Empty when no address was free.
    const std::string& Name() const { return m_display; }

private:
    int ConnectToReal() const
    {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path, m_real.c_str(), m_real.size());
        if (fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
            ::close(fd);
            return -1;
        }
        return fd;
    }
    void Serve()
    {
        while (!m_stop) {
            pollfd waiting{m_listen, POLLIN, 0};
            if (::poll(&waiting, 1, 50) <= 0) {
                continue;
            }
            const int client = ::accept(m_listen, nullptr, nullptr);
            if (client < 0) {
                continue;
            }
            const int server = ConnectToReal();
            if (server >= 0) {
                Pass(client, server);
                ::close(server);
            }
            ::close(client);
        }
    }
    // Until the setup reply (8 bytes and its stated length) and one reply
    // of 32 bytes after it have gone to the client.
    void Pass(int client, int server)
    {
        std::vector<unsigned char> fromServer;
        std::size_t cutAt = 0;
        // The client's first byte names its byte order: 'l' or 'B'.
        unsigned char order = 0;
        while (!m_stop) {
            pollfd both[2] = {{client, POLLIN, 0}, {server, POLLIN, 0}};
            if (::poll(both, 2, 50) <= 0) {
                continue;
            }
            unsigned char buffer[4096];
            if ((both[0].revents & (POLLIN | POLLHUP)) != 0) {
                const ssize_t got = ::read(client, buffer, sizeof buffer);
                if (got <= 0 || ::write(server, buffer, std::size_t(got)) != got) {
                    return;
                }
                if (order == 0) {
                    order = buffer[0];
                }
            }
            if ((both[1].revents & (POLLIN | POLLHUP)) != 0) {
                const ssize_t got = ::read(server, buffer, sizeof buffer);
                if (got <= 0) {
                    return;
                }
                fromServer.insert(fromServer.end(), buffer, buffer + got);
                if (cutAt == 0 && fromServer.size() >= 8) {
                    const std::size_t words =
                        order == 'B' ? (fromServer[6] << 8) | fromServer[7] : fromServer[6] | (fromServer[7] << 8);
                    cutAt = 8 + 4 * words + 32;
                }
                const std::size_t before = fromServer.size() - std::size_t(got);
                const std::size_t pass = cutAt == 0
                                             ? std::size_t(got)
                                             : std::min<std::size_t>(std::size_t(got), cutAt - std::min(cutAt, before));
                if (pass > 0 && ::write(client, buffer, pass) != ssize_t(pass)) {
                    return;
                }
                if (cutAt != 0 && fromServer.size() >= cutAt) {
                    return;
                }
            }
        }
    }

    std::string m_real;
    std::string m_display;
    int m_listen = -1;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

// The display goes while the game is still connecting to it, before any
// window: a failed start that says so.
TEST_F(GameStart, SaysWhyWhenItsDisplayGoesWhileItConnects)
{
    cOwnXServer server;
    if (server.Name().empty()) {
        GTEST_SKIP() << "no Xvfb of the test's own";
    }
    cCutDisplay cut(server.Name());
    ASSERT_FALSE(cut.Name().empty()) << "no free display address";
    cGameStartRun game(m_game, cut.Name());
    ASSERT_GT(game.Pid(), 0);
    const bool ended = game.WaitForEnd(kStartTimeout);
    const std::string said = game.Said();
    ASSERT_TRUE(ended) << said;
    ASSERT_TRUE(WIFEXITED(game.EndStatus())) << GameStartHowItEnded(game.EndStatus()) << "\n" << said;
    EXPECT_NE(WEXITSTATUS(game.EndStatus()), 0) << said;
    const std::string display = "the display \"" + cut.Name() + "\"";
    EXPECT_TRUE(said.find(display + " was lost") != std::string::npos ||
                said.find(display + " cannot be reached") != std::string::npos)
        << said;
    EXPECT_FALSE(FailureLines(said).empty()) << "a failed start that does not say why:\n" << said;
}

// A game directory whose game database lost a column: the start stops after
// the window is made and says why in a message box.
void GameStartBreakGameDirectory(const fs::path& from, const fs::path& to)
{
    fs::remove_all(to);
    fs::create_directories(to / "DB");
    for (const char* db : {"brisale.db", "server.db", "user.init.db"}) {
        fs::copy_file(from / "DB" / db, to / "DB" / db);
    }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((to / "DB" / "brisale.db").c_str(), &db), SQLITE_OK);
    const int broke =
        sqlite3_exec(db, "alter table deck_info rename column size to deck_size;", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    ASSERT_EQ(broke, SQLITE_OK);
}

// The viewable top-level windows on the display (there is no window manager)
// but those of process `except` (its _NET_WM_PID).
std::vector<Window> GameStartShownWindows(Display* display, pid_t except = 0)
{
    const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", False);
    std::vector<Window> shown;
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int n = 0;
    if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &n) != 0) {
        for (unsigned int i = 0; i < n; ++i) {
            XWindowAttributes attributes{};
            if (XGetWindowAttributes(display, children[i], &attributes) != 0 && attributes.map_state == IsViewable &&
                (except == 0 || FindWindowOf(display, children[i], except, pidAtom) != children[i])) {
                shown.push_back(children[i]);
            }
        }
        if (children != nullptr) {
            XFree(children);
        }
    }
    return shown;
}

// Whether a window of any client is mapped on the display (the box: there
// is no window manager).
bool GameStartAWindowShows(const std::string& name)
{
    Display* display = XOpenDisplay(name.c_str());
    if (display == nullptr) {
        return false;
    }
    const bool shows = !GameStartShownWindows(display).empty();
    XCloseDisplay(display);
    return shows;
}

TEST_F(GameStart, AFailedStartWhoseBoxLosesItsDisplayStillExitsAsAFailure)
{
    std::optional<cOwnXServer> own;
    GameStartServerFarUp(own);
    if (own->Name().empty()) {
        GTEST_SKIP() << "no Xvfb of the test's own";
    }
    cOwnXServer& server = *own;
    const fs::path dir = fs::temp_directory_path() / ("wyrm_broken_start_" + std::to_string(getpid()));
    GameStartBreakGameDirectory(m_game, dir);
    {
        cGameStartRun game(dir, server.Name());
        ASSERT_GT(game.Pid(), 0);
        ASSERT_TRUE(game.WaitForLine("start-up stopped", kStartTimeout)) << game.Said();
        const auto deadline = Clock::now() + kStartTimeout;
        while (!GameStartAWindowShows(server.Name()) && Clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        ASSERT_TRUE(GameStartAWindowShows(server.Name())) << "no message box; " << game.Said();
        server.End();
        const bool ended = game.WaitForEnd(kGameStartEndLimit);
        const std::string said = game.Said();
        ASSERT_TRUE(ended) << said;
        ASSERT_TRUE(WIFEXITED(game.EndStatus())) << GameStartHowItEnded(game.EndStatus()) << "\n" << said;
        EXPECT_EQ(WEXITSTATUS(game.EndStatus()), 1) << said;
        EXPECT_NE(said.find("the display \"" + server.Name() + "\" was lost"), std::string::npos) << said;
    }
    std::error_code ignored;
    fs::remove_all(dir, ignored);
}

// Another X client destroys the game's window (as xdotool windowclose does),
// rather than asking it to close: the game ends as when its window closes,
// within seconds, saying so once rather than at every frame.
TEST_F(GameStart, EndsAsAClosedWindowWhenAnotherProgramDestroysItsWindow)
{
    cOwnXServer server;
    if (server.Name().empty()) {
        GTEST_SKIP() << "no Xvfb of the test's own";
    }
    cGameStartRun game(m_game, server.Name());
    ASSERT_GT(game.Pid(), 0);
    ASSERT_TRUE(game.WaitForLine("first frame after ", kStartTimeout)) << game.Said();
    Display* display = XOpenDisplay(server.Name().c_str());
    ASSERT_NE(display, nullptr);
    const Window window =
        FindWindowOf(display, DefaultRootWindow(display), game.Pid(), XInternAtom(display, "_NET_WM_PID", False));
    if (window != 0) {
        XDestroyWindow(display, window);
        XSync(display, False);
    }
    XCloseDisplay(display);
    ASSERT_NE(window, 0u) << "the game's window was not found";

    const bool ended = game.WaitForEnd(kGameStartEndLimit);
    const std::string said = game.Said();
    ASSERT_TRUE(ended) << "still running " << kGameStartEndLimit.count() << " s after its window went";
    ASSERT_TRUE(WIFEXITED(game.EndStatus())) << GameStartHowItEnded(game.EndStatus()) << "\n" << said;
    EXPECT_EQ(WEXITSTATUS(game.EndStatus()), 0) << said;
    EXPECT_NE(said.find("the game window was destroyed by another program"), std::string::npos) << said;
    std::size_t refusals = 0;
    for (std::size_t at = said.find("refused request"); at != std::string::npos;
         at = said.find("refused request", at + 1)) {
        ++refusals;
    }
    EXPECT_LT(refusals, 10u) << said.substr(0, 4000);
}

// SIGTERM ends the game within seconds whatever it is doing: in order once
// in play, and during the start too.
TEST_F(GameStart, EndsWithinSecondsOfSigterm)
{
    struct Moment {
        const char* name;
        const char* waitFor; // null: at 0.3 s
    };
    const Moment moments[] = {{"at 0.3 s", nullptr}, {"in play", "first frame after "}};
    for (const Moment& moment : moments) {
        SCOPED_TRACE(moment.name);
        cOwnXServer server;
        if (server.Name().empty()) {
            GTEST_SKIP() << "no Xvfb of the test's own";
        }
        cGameStartRun game(m_game, server.Name());
        ASSERT_GT(game.Pid(), 0);
        if (moment.waitFor == nullptr) {
            std::this_thread::sleep_until(game.Started() + std::chrono::milliseconds(300));
        } else {
            ASSERT_TRUE(game.WaitForLine(moment.waitFor, kStartTimeout)) << game.Said();
        }
        ASSERT_EQ(kill(game.Pid(), SIGTERM), 0);
        const bool ended = game.WaitForEnd(kGameStartEndLimit);
        const std::string said = game.Said();
        ASSERT_TRUE(ended) << "still running " << kGameStartEndLimit.count() << " s after SIGTERM:\n" << said;
        if (moment.waitFor != nullptr) {
            ASSERT_TRUE(WIFEXITED(game.EndStatus())) << GameStartHowItEnded(game.EndStatus()) << "\n" << said;
            EXPECT_EQ(WEXITSTATUS(game.EndStatus()), 0) << said;
            EXPECT_TRUE(FailureLines(said).empty()) << said;
        }
    }
}

// A copy of the game directory whose start screen's logo is empty: the
// start fails once the window is made, and says so in a message box.
void GameStartEmptyTheLogo(const fs::path& from, const fs::path& to)
{
    fs::remove_all(to);
    fs::copy(from, to, fs::copy_options::recursive);
    for (const char* name : kPlayerFiles) {
        fs::remove(to / name);
    }
    std::ofstream(to / "ResourceFiles/Common/logo1_1.lsf", std::ios::binary | std::ios::trunc);
}

// Waits until no process of the group is left, reaping those handed to this
// process as it waits; false when one outlives `timeout`.
bool GameStartGroupEnds(pid_t group, std::chrono::seconds timeout)
{
    const auto deadline = Clock::now() + timeout;
    while (true) {
        int status = 0;
        while (waitpid(-group, &status, WNOHANG) > 0) {
        }
        if (kill(-group, 0) != 0 && errno == ESRCH) {
            return true;
        }
        if (Clock::now() >= deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

// The processes whose parent is `parent` (a box's: SDL's fork of the game).
std::vector<pid_t> GameStartChildrenOf(pid_t parent)
{
    std::vector<pid_t> children;
    std::error_code error;
    for (fs::directory_iterator entry("/proc", error), end; !error && entry != end; entry.increment(error)) {
        const std::string name = entry->path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos) {
            continue;
        }
        // "pid (name) state ppid ...": the name may hold anything but the last ')'.
        const std::string stat = ReadFile(entry->path() / "stat");
        const std::size_t close = stat.rfind(')');
        std::istringstream rest(close != std::string::npos ? stat.substr(close + 1) : std::string());
        char state = 0;
        pid_t ppid = 0;
        if (rest >> state >> ppid && ppid == parent) {
            children.push_back(static_cast<pid_t>(std::stol(name)));
        }
    }
    return children;
}

// A failed start's box goes with the game, however either is ended: a
// signal to the game or to the box's own process (a task manager's "End
// process" on it), or another program destroying the box's window or
// ending its connection (as xdotool windowclose and xkill do). The game ends
// within seconds with the failed start's status, no process of its group is
// left (SDL shows the box from a process of its own), and the save is free
// for the next start.
TEST_F(GameStart, AFailedStartsBoxGoesWithTheGameWhateverEndsIt)
{
    enum class How { Signal, SignalTheBox, DestroyWindow, KillClient };
    struct Ending {
        const char* name;
        How how;
        int signal;
        const char* said;
    };
    const Ending endings[] = {
        {"SIGTERM", How::Signal, SIGTERM,
         "asked to end by a signal: the game ends as when its window closes (SIGTERM)"},
        {"SIGINT", How::Signal, SIGINT, "asked to end by a signal: the game ends as when its window closes (SIGINT)"},
        {"SIGHUP", How::Signal, SIGHUP, "asked to end by a signal: the game ends as when its window closes (SIGHUP)"},
        {"SIGTERM to the box's process", How::SignalTheBox, SIGTERM,
         "the message box's process was ended by a signal (SIGTERM)"},
        {"the box's window destroyed", How::DestroyWindow, 0, "the message box was destroyed by another program"},
        {"the box's window killed", How::KillClient, 0, "the display closed the message box's connection"},
    };
    // Orphans of the game's group come here, so none is left to the system.
    ASSERT_EQ(prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
    cOwnXServer server;
    if (server.Name().empty()) {
        GTEST_SKIP() << "no Xvfb of the test's own";
    }
    const fs::path dir = fs::temp_directory_path() / ("wyrm_box_start_" + std::to_string(getpid()));
    GameStartEmptyTheLogo(m_game, dir);
    Display* display = XOpenDisplay(server.Name().c_str());
    ASSERT_NE(display, nullptr);
    for (const Ending& ending : endings) {
        SCOPED_TRACE(ending.name);
        cGameStartRun game(dir, server.Name());
        ASSERT_GT(game.Pid(), 0);
        const pid_t group = game.Group();
        ASSERT_TRUE(game.WaitForLine("start-up stopped", kStartTimeout)) << game.Said();
        EXPECT_NE(game.Said().find("logo1_1.lsf"), std::string::npos) << game.Said();
        std::vector<Window> shown;
        const auto deadline = Clock::now() + kStartTimeout;
        while ((shown = GameStartShownWindows(display, game.Pid())).empty() && Clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        ASSERT_EQ(shown.size(), 1u) << "no message box on the display; " << game.Said();
        switch (ending.how) {
        case How::Signal:
            ASSERT_EQ(kill(game.Pid(), ending.signal), 0);
            break;
        case How::SignalTheBox: {
            const std::vector<pid_t> box = GameStartChildrenOf(game.Pid());
            ASSERT_EQ(box.size(), 1u) << "the box's process";
            ASSERT_EQ(kill(box.front(), ending.signal), 0);
            break;
        }
        case How::DestroyWindow:
            XDestroyWindow(display, shown.front());
            break;
        case How::KillClient:
            XKillClient(display, shown.front());
            break;
        }
        XSync(display, False);
        const bool ended = game.WaitForEnd(kGameStartEndLimit);
        const std::string said = game.Said();
        ASSERT_TRUE(ended) << "still running " << kGameStartEndLimit.count() << " s later:\n" << said;
        EXPECT_TRUE(WIFEXITED(game.EndStatus()) && WEXITSTATUS(game.EndStatus()) == 1)
            << GameStartHowItEnded(game.EndStatus()) << "\n"
            << said;
        EXPECT_TRUE(GameStartGroupEnds(group, kGameStartEndLimit)) << "a process of the game's group outlived it";
        EXPECT_NE(said.find(ending.said), std::string::npos) << said;
        EXPECT_TRUE(GameStartShownWindows(display).empty()) << "the box stayed on the display";
        cSaveLock next;
        std::string why;
        EXPECT_EQ(next.Take((dir / kSaveLockFile).string(), why), eSaveLock::Taken) << why;
    }
    XCloseDisplay(display);
    std::error_code ignored;
    fs::remove_all(dir, ignored);
}

// A fault while the game window is made, with the display gone, is said
// from the fault's handler by a line made beforehand alone: with another
// thread inside the log (as a fault inside the allocator or the log would
// leave it), the process still ends at once as a failed start.
TEST_F(GameStart, AFaultWhileTheWindowIsMadeIsSaidWithoutTheLog)
{
    std::optional<cOwnXServer> own;
    GameStartServerFarUp(own);
    if (own->Name().empty()) {
        GTEST_SKIP() << "no Xvfb of the test's own";
    }
    cOwnXServer& server = *own;
    const fs::path logPath = fs::temp_directory_path() / ("wyrm_fault_" + std::to_string(getpid()) + ".log");
    int ready[2], go[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(go), 0);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        close(ready[0]);
        close(go[1]);
        setenv("DISPLAY", server.Name().c_str(), 1);
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            _exit(3);
        }
        SayUnlockedLinesIn(::open(logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600));
        static std::atomic<bool> inside{false};
        const cLogSinkScope held([](int, const std::u16string&) {
            inside = true;
            for (;;) {
                pause();
            }
        });
        std::thread([] { GetLog()->Write(kLogProgress, u"a line that never ends"); }).detach();
        while (!inside) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        const cDisplayGoneGuard guard;
        char c = 1;
        if (write(ready[1], &c, 1) != 1 || read(go[0], &c, 1) != 1) {
            _exit(4);
        }
        raise(SIGSEGV);
        _exit(5);
    }
    close(ready[1]);
    close(go[0]);
    char c = 0;
    const bool madeReady = read(ready[0], &c, 1) == 1;
    close(ready[0]);
    if (madeReady) {
        server.End();
    }
    const bool went = write(go[1], &c, 1) == 1;
    close(go[1]);
    int status = 0;
    const bool ended = WaitForExit(pid, std::chrono::seconds(kGameStartEndLimit), status);
    const std::string log = ReadFile(logPath);
    fs::remove(logPath);
    ASSERT_TRUE(madeReady && went) << GameStartHowItEnded(status);
    ASSERT_TRUE(ended) << "still running " << kGameStartEndLimit.count() << " s after the fault; log:\n" << log;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << GameStartHowItEnded(status);
    EXPECT_NE(log.find("fail: cSdlAPI, the display \"" + server.Name() +
                       "\" was lost while the game window was made: the start failed\n"),
              std::string::npos)
        << log;
}

} // namespace
} // namespace Lumra
