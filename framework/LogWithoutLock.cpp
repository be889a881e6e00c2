/*
 * Writes ready-made lines straight to descriptors. SayUnlockedLinesIn publishes its own duplicate
 * of the log's descriptor through an atomic, which SayWithoutLock loads for each line.
 */
#include "framework/LogWithoutLock.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace Lumra {

namespace {

std::atomic<int> g_logCopy{-1};

void WriteWhole(int fd, const char* text, std::size_t length)
{
    while (length > 0) {
        const ssize_t written = ::write(fd, text, length);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        // Any error but an interruption ends the attempt, and the rest of the line is dropped.
        if (written <= 0) {
            return;
        }
        text += written;
        length -= static_cast<std::size_t>(written);
    }
}

} // namespace

void SayUnlockedLinesIn(int fd)
{
    const int copy = fd >= 0 ? ::fcntl(fd, F_DUPFD_CLOEXEC, 0) : -1;
    // Swapped before the old copy is closed, so a later load does not get the closed one.
    const int previous = g_logCopy.exchange(copy);
    if (previous >= 0) {
        ::close(previous);
    }
}

void SayWithoutLock(const char* line)
{
    const std::size_t length = std::strlen(line);
    // errno is the interrupted code's.
    const int saved = errno;
    WriteWhole(STDERR_FILENO, line, length);
    if (const int log = g_logCopy.load(); log >= 0) {
        WriteWhole(log, line, length);
    }
    errno = saved;
}

} // namespace Lumra
