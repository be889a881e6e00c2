#include "framework/LogFile.h"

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

bool cLogFile::Open(const std::string& path)
{
    if (m_file != nullptr) {
        std::fclose(m_file);
    }
    m_file = nullptr;
    // Without waiting: a FIFO or a device in the log's place would hold the
    // start for ever, and is no log.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0644);
    if (fd < 0) {
        return false;
    }
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) || ::ftruncate(fd, 0) != 0 ||
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
        ::close(fd);
        return false;
    }
    m_file = ::fdopen(fd, "w");
    if (m_file == nullptr) {
        ::close(fd);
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
    if (m_console != nullptr && (level == kLogFail || level == kLogWarn)) {
        std::fputs(text.c_str(), m_console);
        std::fflush(m_console);
    }
}

cLog::Sink cLogFile::Sink()
{
    return [this](int level, const std::u16string& line) { Write(level, line); };
}

} // namespace Lumra
