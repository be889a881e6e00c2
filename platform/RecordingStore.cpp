/*
 * Logs the calls that start, stop, change or save the store, and keeps the values in memory for
 * the getters. The running flag set by Init and cleared by Shutdown decides whether calls succeed.
 */
#include "platform/RecordingStore.h"

namespace Lumra {

bool cRecordingStore::Init()
{
    m_calls.push_back("Init");
    m_running = true;
    return true;
}

void cRecordingStore::Shutdown()
{
    m_calls.push_back("Shutdown");
    // The values stay, so a later Init finds them again.
    m_running = false;
}

bool cRecordingStore::GetAchievement(std::string_view name, bool& achieved)
{
    // Filled in even when the store is not running and the call answers false.
    achieved = m_achieved.contains(name);
    return m_running;
}

bool cRecordingStore::SetAchievement(std::string_view name)
{
    // Logged before the running check, so refused calls appear in the list too.
    m_calls.push_back("SetAchievement " + std::string(name));
    if (!m_running) {
        return false;
    }
    m_achieved.emplace(name);
    return true;
}

bool cRecordingStore::GetStat(std::string_view name, std::int32_t& value)
{
    const auto it = m_stats.find(name);
    if (!m_running || it == m_stats.end()) {
        return false;
    }
    value = it->second;
    return true;
}

bool cRecordingStore::SetStat(std::string_view name, std::int32_t value)
{
    m_calls.push_back("SetStat " + std::string(name) + " " + std::to_string(value));
    if (!m_running) {
        return false;
    }
    m_stats[std::string(name)] = value;
    return true;
}

bool cRecordingStore::StoreStats()
{
    m_calls.push_back("StoreStats");
    return m_running;
}

} // namespace Lumra
