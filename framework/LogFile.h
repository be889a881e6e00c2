#pragma once

#include "framework/Log.h"

#include <cstdio>
#include <string>

namespace Lumra {

// Where the game's log lines go: every line into a log file (started afresh
// each run, flushed line by line so a crash keeps what led to it), and
// failures and warnings to the console as well.
class cLogFile {
public:
    explicit cLogFile(std::FILE* console = stderr) : m_console(console) {}
    ~cLogFile();
    cLogFile(const cLogFile&) = delete;
    cLogFile& operator=(const cLogFile&) = delete;

    // False when the file cannot be written; the console still gets its lines.
    bool Open(const std::string& path);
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
