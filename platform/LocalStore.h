#pragma once

#include "platform/Store.h"

#include <map>
#include <set>
#include <string>

namespace Lumra {

// The store platform kept on this machine: unlocked achievements and
// statistics in a small text file ("achievement NAME" and "stat NAME VALUE"
// lines). Init reads the file, so the statistics count as received at start;
// StoreStats writes it (to a temporary file renamed into place) only when
// something changed since the last write.
class cLocalStore : public cStore {
public:
    explicit cLocalStore(std::string path) : m_path(std::move(path)) {}

    // True also for a file that does not exist yet; a line it cannot read is
    // skipped.
    bool Init() override;
    void RunCallbacks() override {}
    void Shutdown() override { m_running = false; }
    bool GetAchievement(std::string_view name, bool& achieved) override;
    bool SetAchievement(std::string_view name) override;
    bool GetStat(std::string_view name, std::int32_t& value) override;
    bool SetStat(std::string_view name, std::int32_t value) override;
    bool StoreStats() override;

    const std::string& Path() const { return m_path; }
    // How many times the file was written.
    int Writes() const { return m_writes; }

private:
    std::string m_path;
    std::set<std::string, std::less<>> m_achieved;
    std::map<std::string, std::int32_t, std::less<>> m_stats;
    bool m_running = false;
    bool m_dirty = false;
    int m_writes = 0;
};

// The file beside the user database.
inline constexpr char kLocalStoreFile[] = "DB/achievements.txt";

} // namespace Lumra
