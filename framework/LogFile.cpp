#include "framework/LogFile.h"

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
    m_file = std::fopen(path.c_str(), "w");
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
