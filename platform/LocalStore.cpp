/*
 * Keeps achievements and statistics in memory between a load in Init and a save in StoreStats. The
 * setters change the memory and mark it dirty only on a real change, and StoreStats rewrites the
 * whole file from it. Calls other than Init fail while the store is not running.
 */
#include "platform/LocalStore.h"

#include "framework/FileUtil.h"

#include <charconv>
#include <sstream>

namespace Lumra {

namespace {

// Names are the platform's API names: printable ASCII without blanks.
bool IsName(std::string_view name)
{
    if (name.empty() || name.size() > 128) {
        return false;
    }
    for (char c : name) {
        // A blank or line break in a name would split its line into other fields on the next load.
        // Bytes above 127 fail one of the two tests whether char is signed or not.
        if (c <= ' ' || c > '~') {
            return false;
        }
    }
    return true;
}

} // namespace

bool cLocalStore::Init()
{
    // A repeated Init starts over from the file, so changes not yet stored are lost.
    m_achieved.clear();
    m_stats.clear();
    m_dirty = false;
    // A missing or refused file is a first run: nothing achieved yet.
    std::string bytes;
    if (!ReadRegularFile(m_path, bytes, kMaxTextFileBytes)) {
        bytes.clear();
    }
    std::istringstream in(bytes);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string kind, name, value;
        // Fields the line lacks stay empty; an empty name then fails IsName, which also skips
        // blank lines.
        fields >> kind >> name >> value;
        if (!IsName(name)) {
            continue;
        }
        if (kind == "achievement" && value.empty()) {
            m_achieved.insert(name);
        } else if (kind == "stat") {
            std::int32_t number = 0;
            // The whole field must be a number in range: "12x" parses as 12 but stops before the
            // end, so the line is skipped, as is an empty value.
            const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
            if (error == std::errc() && end == value.data() + value.size()) {
                m_stats[name] = number;
            }
        }
    }
    m_running = true;
    return true;
}

bool cLocalStore::GetAchievement(std::string_view name, bool& achieved)
{
    // A stopped store reports false for both the flag and the call; an unknown name on a running
    // one is a successful "not achieved".
    achieved = m_running && m_achieved.contains(name);
    return m_running;
}

bool cLocalStore::SetAchievement(std::string_view name)
{
    if (!m_running || !IsName(name)) {
        return false;
    }
    if (m_achieved.emplace(name).second) {
        m_dirty = true;
    }
    return true;
}

bool cLocalStore::GetStat(std::string_view name, std::int32_t& value)
{
    const auto it = m_stats.find(name);
    if (!m_running || it == m_stats.end()) {
        // value is left untouched on failure.
        return false;
    }
    value = it->second;
    return true;
}

bool cLocalStore::SetStat(std::string_view name, std::int32_t value)
{
    if (!m_running || !IsName(name)) {
        return false;
    }
    const auto it = m_stats.find(name);
    // A first value of 0 still counts as a change, because the statistic did not exist before.
    if (it == m_stats.end() || it->second != value) {
        m_stats[std::string(name)] = value;
        m_dirty = true;
    }
    return true;
}

bool cLocalStore::StoreStats()
{
    if (!m_running) {
        return false;
    }
    if (!m_dirty) {
        return true;
    }
    std::string text;
    for (const std::string& name : m_achieved) {
        text += "achievement " + name + "\n";
    }
    for (const auto& [name, value] : m_stats) {
        text += "stat " + name + " " + std::to_string(value) + "\n";
    }
    // On failure m_dirty stays set, so the next StoreStats tries again.
    if (!WriteFileAtomically(m_path, text.data(), text.size(), kSaveFileMode)) {
        return false;
    }
    m_dirty = false;
    ++m_writes;
    return true;
}

} // namespace Lumra
