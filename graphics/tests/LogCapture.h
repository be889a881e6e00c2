/*
 * Installs a sink that turns each log line into UTF-8 and stores it; destruction sets the sink to
 * null instead of putting an earlier one back, so captures must follow one another, not overlap.
 */
#pragma once

#include "framework/Log.h"
#include "framework/Text.h"

#include <string>
#include <vector>

namespace Lumra {

// Collects the game log's lines while alive.
class cLogCapture {
public:
    cLogCapture()
    {
        GetLog()->SetSink([this](int, const std::u16string& line) { lines.push_back(ToUtf8(line)); });
    }
    ~cLogCapture() { GetLog()->SetSink(nullptr); }
    // The sink holds this object's address.
    cLogCapture(const cLogCapture&) = delete;
    cLogCapture& operator=(const cLogCapture&) = delete;

    bool Contains(const std::string& text) const
    {
        for (const std::string& line : lines) {
            if (line.find(text) != std::string::npos) {
                return true;
            }
        }
        return false;
    }
    std::vector<std::string> lines;
};

} // namespace Lumra
