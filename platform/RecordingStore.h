#pragma once

#include "platform/Store.h"

#include <map>
#include <set>
#include <string>
#include <vector>

namespace Lumra {

// A store in memory that records each call ("SetAchievement NAME", "StoreStats").
// Changes become visible to the Get calls at once; StoreStats counts as kept.
class cRecordingStore : public cStore {
public:
    bool Init() override;
    void RunCallbacks() override { ++m_callbackRuns; }
    void Shutdown() override;
    bool GetAchievement(std::string_view name, bool& achieved) override;
    bool SetAchievement(std::string_view name) override;
    bool GetStat(std::string_view name, std::int32_t& value) override;
    bool SetStat(std::string_view name, std::int32_t value) override;
    bool StoreStats() override;

    const std::vector<std::string>& Calls() const { return m_calls; }
    int CallbackRuns() const { return m_callbackRuns; }

private:
    std::set<std::string, std::less<>> m_achieved;
    std::map<std::string, std::int32_t, std::less<>> m_stats;
    std::vector<std::string> m_calls;
    int m_callbackRuns = 0;
    bool m_running = false;
};

} // namespace Lumra
