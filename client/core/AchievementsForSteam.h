#pragma once

#include "framework/Root.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace Lumra {

class cStore;

// One achievement as the table keeps it.
struct AchievementEntry {
    std::int32_t id = 0;
    const char* apiName = nullptr;
    char name[128] = {};
    char description[256] = {};
    bool achieved = false;
    std::int32_t icon = 0;
};

// The game's 26 achievements on the store platform: the table is filled when
// the player's statistics arrive, and an achievement is unlocked by its API
// name (a pet's species in the new-pet presentation, the last one at the
// credits). Made first by the application and deleted last.
class cAchievementsForSteam : public cRoot {
public:
    static constexpr std::size_t kCount = 26;
    // Statistics results: only success fills the table.
    static constexpr std::int32_t kResultOK = 1;

    // `store` null: no platform, nothing is asked and nothing unlocks.
    explicit cAchievementsForSteam(cStore* store, std::uint32_t appId = 0);
    ~cAchievementsForSteam() override;

    virtual bool Init() { return true; }
    virtual bool Update() { return true; }
    virtual bool Release() { return true; }

    // The platform's statistics arrived: ignored unless they are this game's
    // and the result is success; then every entry is read again.
    void OnUserStatsReceived(std::uint64_t gameId, std::int32_t result);
    // Sets the achievement and stores the statistics. Callers check
    // IsStatsReceived first; before the statistics nothing is sent.
    bool Unlock(std::string_view apiName);

    bool IsStatsReceived() const { return m_statsReceived; }
    std::uint64_t GameId() const { return m_gameId; }
    const std::array<AchievementEntry, kCount>& Entries() const { return m_table; }
    // The entry of an API name, or null.
    const AchievementEntry* Find(std::string_view apiName) const;

    // The credits' achievement.
    static constexpr char kThankYouForPlaying[] = "ACHIEVEMENT_1_25_THANK_YOU_FOR_PLAYING";

private:
    void RequestCurrentStats();

    cStore* m_store = nullptr;
    std::uint64_t m_gameId = 0;
    std::array<AchievementEntry, kCount> m_table{};
    bool m_statsReceived = false;
};

} // namespace Lumra
