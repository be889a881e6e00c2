#include "framework/LogFile.h"

#include "framework/FileUtil.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Lumra {

namespace {
const char* LevelName(int level)
{
    switch (level) {
    case kLogFail:
        return "fail";
    case kLogWarn:
        return "warn";
    case kLogProgress:
        return "progress";
    case kLogTrace:
        return "trace";
    default:
        return "log";
    }
}
} // namespace

cLogFile::~cLogFile()
{
    if (m_file != nullptr) {
        std::fclose(m_file);
    }
}

bool cLogFile::Open(const std::string& path, std::string* why)
{
    if (m_file != nullptr) {
        std::fclose(m_file);
    }
    m_file = nullptr;
    std::string reason;
    // Without waiting: a FIFO or a device in the log's place would hold the
    // start for ever, and is no log. Never through a link, and never cut
    // before it is known to be the log alone: a link in its place leads to
    // another file (the save, a settings file), whose bytes it would empty.
    const int fd =
        ::open(path.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, kSettingsFileMode);
    struct stat status {};
    if (fd < 0) {
        const int error = errno;
        struct stat entry {};
        if (::lstat(path.c_str(), &entry) == 0 && S_ISLNK(entry.st_mode)) {
            reason = "it is a link to another file, which is left as it is";
        } else if (::stat(path.c_str(), &entry) == 0 && !S_ISREG(entry.st_mode)) {
            reason = WhyNotAFile(entry.st_mode);
        } else {
            reason = std::strerror(error);
        }
    } else if (::fstat(fd, &status) != 0) {
        reason = std::strerror(errno);
    } else if (!S_ISREG(status.st_mode)) {
        reason = WhyNotAFile(status.st_mode);
    } else if (status.st_nlink != 1) {
        reason = "it is one file under " + std::to_string(status.st_nlink) +
                 " names (a hard link), which may be another file of the game; it is left as it is";
    } else if (::ftruncate(fd, 0) != 0 || ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0 ||
               (m_file = ::fdopen(fd, "w")) == nullptr) {
        reason = std::strerror(errno);
    }
    if (m_file == nullptr) {
        if (fd >= 0) {
            ::close(fd);
        }
        if (why != nullptr) {
            *why = std::move(reason);
        }
    }
    return m_file != nullptr;
}

void cLogFile::Write(int level, const std::u16string& line)
{
    const std::string text = std::string(LevelName(level)) + ": " + ToUtf8(line) + "\n";
    if (m_file != nullptr) {
        std::fputs(text.c_str(), m_file);
        std::fflush(m_file);
    }
    // With no log file, the console is the only place left for every line.
    if (m_console != nullptr && (level == kLogFail || level == kLogWarn || m_file == nullptr)) {
        std::fputs(text.c_str(), m_console);
        std::fflush(m_console);
    }
}

cLog::Sink cLogFile::Sink()
{
    return [this](int level, const std::u16string& line) { Write(level, line); };
}

} // namespace Lumra
