/*
 * Keeps a fixed table of achievements in step with the store platform. The constructor fills in
 * the constant names, then asks the store once; only if it answers are the achieved flags read and
 * m_statsReceived raised. Unlock depends on that flag and refuses until a successful statistics
 * result has come in. Entries keep pointers to the constant API names, while display names are
 * copied into each entry's own buffer.
 */
#include "client/core/AchievementsForSteam.h"

#include "platform/Store.h"

#include <algorithm>
#include <cstring>

namespace Lumra {

namespace {

struct Initial {
    const char* apiName;
    const char* name;
};

// The position here becomes the entry's id, so a row put in the middle renumbers those after it;
// Guri is 0 and the closing one 25.
constexpr Initial kInitial[cAchievementsForSteam::kCount] = {
    {"ACHIEVEMENT_1_0_GURI", "Guri"},
    {"ACHIEVEMENT_1_1_IMP", "Imp"},
    {"ACHIEVEMENT_1_2_FAIRY", "Fairy"},
    {"ACHIEVEMENT_1_3_MINOTAUR", "Minotaur"},
    {"ACHIEVEMENT_1_4_FOX", "Fox"},
    {"ACHIEVEMENT_1_5_HARPY", "Harpy"},
    {"ACHIEVEMENT_1_6_MERMAID", "Mermaid"},
    {"ACHIEVEMENT_1_7_PANDA", "Panda"},
    {"ACHIEVEMENT_1_8_SUCCUBUS", "Succubus"},
    {"ACHIEVEMENT_1_9_UNICORN", "Unicorn"},
    {"ACHIEVEMENT_1_10_CLUCKY", "Clucky"},
    {"ACHIEVEMENT_1_11_GOBLIN", "Goblin"},
    {"ACHIEVEMENT_1_12_HAMSTER", "Hamster"},
    {"ACHIEVEMENT_1_13_CENTAUR", "Centaur"},
    {"ACHIEVEMENT_1_14_LAMIA", "Lamia"},
    {"ACHIEVEMENT_1_15_PIXIE", "Pixie"},
    {"ACHIEVEMENT_1_16_NINE_TAILS", "Nine-tails"},
    {"ACHIEVEMENT_1_17_SHEEP", "Sheep"},
    {"ACHIEVEMENT_1_18_TROLL", "Troll"},
    {"ACHIEVEMENT_1_19_ZOMBIE", "Zombie"},
    {"ACHIEVEMENT_1_20_DEATHKNIGHT", "Deathknight"},
    {"ACHIEVEMENT_1_21_INCUBUS", "Incubus"},
    {"ACHIEVEMENT_1_22_NINJA_CAT", "Ninja Cat"},
    {"ACHIEVEMENT_1_23_NEREID", "Nereid"},
    {"ACHIEVEMENT_1_24_SNAIL_MAIDEN", "Snail Maiden"},
    {"ACHIEVEMENT_1_25_THANK_YOU_FOR_PLAYING", "Thank You for Playing!"},
};

// Cut to the field with its terminating zero.
template <std::size_t N> void CopyText(char (&field)[N], const char* text)
{
    // One place stays free for the zero: a text of 200 bytes in a field of 128 keeps 127, while
    // "Guri" copies 4.
    const std::size_t length = std::min(std::strlen(text), N - 1);
    std::memcpy(field, text, length);
    field[length] = '\0';
}

} // namespace

cAchievementsForSteam::cAchievementsForSteam(cStore* store, std::uint32_t appId)
    : m_store(store), m_gameId(std::uint64_t(appId))
{
    for (std::size_t i = 0; i < kCount; ++i) {
        AchievementEntry& entry = m_table[i];
        entry.id = std::int32_t(i);
        entry.apiName = kInitial[i].apiName;
        CopyText(entry.name, kInitial[i].name);
    }
    RequestCurrentStats();
}

cAchievementsForSteam::~cAchievementsForSteam() = default;

void cAchievementsForSteam::RequestCurrentStats()
{
    // The value is dropped: the first entry is asked only to learn whether the store answers, and
    // the whole table is read right after.
    bool achieved = false;
    // A store that answers is running; the local one has its statistics as
    // soon as it started, so they arrive at once.
    if (m_store == nullptr || !m_store->GetAchievement(m_table[0].apiName, achieved)) {
        return;
    }
    OnUserStatsReceived(m_gameId, kResultOK);
}

void cAchievementsForSteam::OnUserStatsReceived(std::uint64_t gameId, std::int32_t result)
{
    if (gameId != m_gameId || result != kResultOK || m_store == nullptr) {
        return;
    }
    m_statsReceived = true;
    for (AchievementEntry& entry : m_table) {
        bool achieved = false;
        // The result is not checked; a read that sets nothing leaves false, because the flag
        // starts afresh for each entry.
        m_store->GetAchievement(entry.apiName, achieved);
        entry.achieved = achieved;
    }
}

bool cAchievementsForSteam::Unlock(std::string_view apiName)
{
    if (!m_statsReceived || m_store == nullptr) {
        return false;
    }
    const bool set = m_store->SetAchievement(apiName);
    // Storing is tried even when the set failed, and the table follows the set alone, so false can
    // come back with the entry already marked achieved.
    const bool stored = m_store->StoreStats();
    if (set) {
        for (AchievementEntry& entry : m_table) {
            if (apiName == entry.apiName) {
                entry.achieved = true;
            }
        }
    }
    return set && stored;
}

const AchievementEntry* cAchievementsForSteam::Find(std::string_view apiName) const
{
    const auto it = std::find_if(m_table.begin(), m_table.end(),
                                 [&](const AchievementEntry& entry) { return apiName == entry.apiName; });
    return it != m_table.end() ? &*it : nullptr;
}

} // namespace Lumra
