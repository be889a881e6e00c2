/*
 * Puts things other than regular files at a path and measures how a call copes with them.
 * PlaceOddFile clears the path and makes the entry, or throws. ReturnsWithoutWaiting then runs a
 * call under a watchdog thread that frees it from a FIFO, and the difference between two
 * BytesReadSoFar results tells how much was read in between.
 */
#include "framework/testkit/OddFiles.h"

#include <chrono>
#include <condition_variable>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <stdexcept>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace Lumra::TestKit {

const char* OddFileName(eOddFile kind)
{
    switch (kind) {
    case eOddFile::Fifo:
        return "a FIFO";
    case eOddFile::DevZeroLink:
        return "a link to /dev/zero";
    case eOddFile::Folder:
        return "a folder";
    case eOddFile::Socket:
        return "a socket";
    case eOddFile::SocketLink:
        return "a link to a socket";
    }
    return "?";
}

namespace {

// A socket bound at `path`, left there once closed.
bool PlaceOddFileSocket(const std::string& path)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // Leaves room for the closing zero, which the zeroed address supplies: with a 108-byte
    // sun_path, 107 characters fit and 108 are refused.
    if (path.size() >= sizeof address.sun_path) {
        return false;
    }
    path.copy(address.sun_path, path.size());
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        return false;
    }
    const bool bound = ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return bound;
}

} // namespace

void PlaceOddFile(const std::string& path, eOddFile kind)
{
    namespace fs = std::filesystem;
    const fs::path where(path);
    if (where.has_parent_path()) {
        fs::create_directories(where.parent_path());
    }
    // Deletes a folder with all it holds, but a link only as itself. mkfifo, symlink and bind all
    // fail on a name that exists.
    fs::remove_all(where);
    bool made = false;
    switch (kind) {
    case eOddFile::Fifo:
        made = ::mkfifo(path.c_str(), 0644) == 0;
        break;
    case eOddFile::DevZeroLink:
        made = ::symlink("/dev/zero", path.c_str()) == 0;
        break;
    case eOddFile::Folder:
        made = fs::create_directory(where);
        break;
    case eOddFile::Socket:
        made = PlaceOddFileSocket(path);
        break;
    case eOddFile::SocketLink:
        // The neighbour from an earlier call would make bind fail.
        fs::remove_all(path + ".socket");
        // The link names its neighbour, wherever the path is taken from.
        made = PlaceOddFileSocket(path + ".socket") &&
               ::symlink((where.filename().string() + ".socket").c_str(), path.c_str()) == 0;
        break;
    }
    if (!made) {
        throw std::runtime_error("cannot place " + std::string(OddFileName(kind)) + " at " + path);
    }
}

// Scans the "name: number" pairs for rchar, the running total of bytes the whole process got from
// read calls; 0 when it cannot be found.
std::uint64_t BytesReadSoFar()
{
    std::ifstream io("/proc/self/io");
    std::string key;
    std::uint64_t value = 0;
    while (io >> key >> value) {
        if (key == "rchar:") {
            return value;
        }
    }
    return 0;
}

bool ReturnsWithoutWaiting(const std::function<void()>& call, const std::vector<std::string>& fifos)
{
    std::mutex mutex;
    std::condition_variable changed;
    bool done = false;
    bool released = false;
    // Far beyond any open or read of a file; only a reader that waits on a
    // FIFO ever meets it.
    constexpr auto kGrace = std::chrono::seconds(30);
    std::thread watchdog([&] {
        std::unique_lock lock(mutex);
        // Testing done under the lock also covers a call that finished before this wait began.
        if (changed.wait_for(lock, kGrace, [&] { return done; })) {
            return;
        }
        released = true;
        // Released for as long as the call goes on: a reader that tries again
        // meets the FIFO again.
        while (!done) {
            // Unlocked while opening, so the calling thread can set done meanwhile.
            lock.unlock();
            for (const std::string& fifo : fifos) {
                // A reader blocked in open is let through by this writer, and closing it gives the
                // reader end of file. With no reader, O_NONBLOCK makes the open fail instead of
                // hanging the watchdog.
                const int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                if (fd >= 0) {
                    ::close(fd);
                }
            }
            lock.lock();
            changed.wait_for(lock, std::chrono::milliseconds(50), [&] { return done; });
        }
    });
    call();
    {
        const std::lock_guard lock(mutex);
        done = true;
    }
    changed.notify_all();
    watchdog.join();
    // Read without the lock, since join has ended the only thread that writes it.
    return !released;
}

} // namespace Lumra::TestKit
