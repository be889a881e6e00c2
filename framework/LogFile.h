#pragma once

#include "framework/Log.h"

#include <cstdio>
#include <string>

namespace Lumra {

// Where the game's log lines go: every line into a log file (started afresh
// each run, flushed line by line so a crash keeps what led to it), and
// failures and warnings to the console as well; every line to the console
// while no log file is open.
class cLogFile {
public:
    explicit cLogFile(std::FILE* console = stderr) : m_console(console) {}
    ~cLogFile();
    cLogFile(const cLogFile&) = delete;
    cLogFile& operator=(const cLogFile&) = delete;

    // False, with why, when the file cannot be written or is not the log
    // alone: a link (symbolic or hard) in its place is never written through
    // nor cut. The console then gets every line.
    bool Open(const std::string& path, std::string* why = nullptr);
    void Write(int level, const std::u16string& line);
    // A sink for cLog that writes here; this object must outlive its use.
    cLog::Sink Sink();
    // The open file's descriptor; -1 when none is open.
    int Descriptor() const { return m_file != nullptr ? fileno(m_file) : -1; }

private:
    std::FILE* m_file = nullptr;
    std::FILE* m_console;
};

// Sets a sink on the game's log for a scope and takes it away again, so no
// line reaches a sink that is gone.
class cLogSinkScope {
public:
    explicit cLogSinkScope(cLog::Sink sink) { GetLog()->SetSink(std::move(sink)); }
    ~cLogSinkScope() { GetLog()->SetSink(nullptr); }
    cLogSinkScope(const cLogSinkScope&) = delete;
    cLogSinkScope& operator=(const cLogSinkScope&) = delete;
};

} // namespace Lumra
