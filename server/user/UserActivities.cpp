/*
 * Keeps a user's stamina, item making and trips in step between memory and the database. Stamina
 * changes first refresh the current value, then write the database, and touch memory only after
 * the write succeeded. Item making follows the same order, with completion worked out from a start
 * clock and a duration. The gathering and free activity functions only search or shorten lists in
 * memory.
 */
#include "server/user/BrisaleUser.h"

#include "framework/GameClock.h"
#include "framework/SQLite.h"
#include "framework/GameDatabases.h"
#include "gamedata/GameManager.h"
#include "server/db/DBAccess.h"
#include "server/db/DBRowHelpers.h"
#include "server/db/DBAssistant.h"
#include "server/db/DBConventions.h"
#include "server/db/DBItemMaking.h"
#include "server/user/UserFail.h"

#include <algorithm>
#include <cmath>

namespace Lumra {

namespace {

// Elapsed share of a duration, 0..1; a zero duration is already complete.
float Progress(std::uint32_t start, std::uint32_t duration)
{
    if (duration == 0) {
        return 1.0f;
    }
    // Unsigned subtraction stays right when the 32-bit millisecond clock wraps: a start 100 before
    // the wrap and a present value of 50 give 150.
    const std::uint32_t elapsed = timeGetTime() - start;
    // An elapsed 150 of 600 gives 0.25, and 900 of 600 is held at 1.
    return std::clamp(static_cast<float>(elapsed) / static_cast<float>(duration), 0.0f, 1.0f);
}

bool IsComplete(float progress)
{
    // Compares with a small tolerance because the share is a rounded float quotient.
    return std::fabs(1.0f - progress) < 0.00001f;
}

} // namespace

// ---- Stamina.

bool cBrisaleUser::UpdateStamina()
{
    if (!DB::UpdateStamina(m_userInfo.id, m_serverNum, m_slotNum, m_assistant)) {
        return UserFail(u"UpdateStamina");
    }
    return true;
}

// Spends stamina only when the refreshed value covers the amount. Negative amounts are refused,
// since subtracting one would add stamina.
bool cBrisaleUser::UseStamina(std::int16_t amount)
{
    if (amount < 0) {
        return UserFail(u"UseStamina", u"negative");
    }
    if (!UpdateStamina()) {
        return false;
    }
    if (m_assistant.current_stamina < amount) {
        return UserFail(u"UseStamina", u"too little");
    }
    // Taken before the subtraction, because the clock restarts only when spending starts from a
    // full bar. At 100 of 100 a use of 10 restarts it; at 40 of 100 the running clock is kept, so
    // time already waited is not lost.
    const bool atMaximum = m_assistant.current_stamina >= m_assistant.max_stamina;
    const auto left = static_cast<std::int16_t>(m_assistant.current_stamina - amount);
    if (!DB::SetStamina(m_userInfo.id, m_serverNum, m_slotNum, m_assistant.id, left, atMaximum)) {
        return UserFail(u"UseStamina", u"write");
    }
    m_assistant.current_stamina = static_cast<std::uint16_t>(left);
    if (atMaximum) {
        m_assistant.stamina_clock = timeGetTime();
    }
    return true;
}

// Adds stamina up to the maximum: 95 plus 20 with a maximum of 100 gives 100. Unlike UseStamina,
// it restarts the clock on each successful call.
bool cBrisaleUser::AddStamina(std::int16_t amount)
{
    if (amount < 0) {
        return UserFail(u"AddStamina", u"negative");
    }
    if (!UpdateStamina()) {
        return false;
    }
    const auto value =
        static_cast<std::int16_t>(std::min<int>(m_assistant.current_stamina + amount, m_assistant.max_stamina));
    if (!DB::SetStamina(m_userInfo.id, m_serverNum, m_slotNum, m_assistant.id, value, true)) {
        return UserFail(u"AddStamina", u"write");
    }
    m_assistant.current_stamina = static_cast<std::uint16_t>(value);
    m_assistant.stamina_clock = timeGetTime();
    return true;
}

bool cBrisaleUser::StaminaRecovery()
{
    if (!UpdateStamina()) {
        return false;
    }
    bool applied = false;
    // The %s slot receives a piece of SQL that also stamps the update time, so both columns change
    // in one statement. A statement that ran without being applied counts as a failure too, and
    // memory then stays unchanged.
    if (!DB::ExecuteChange(applied,
                           u"update assistant_info set current_stamina = %d %s where user_id = %u and "
                           u"pc_server_num = %u and pc_char_slot_num = %u and id = %u;",
                           static_cast<std::int32_t>(m_assistant.max_stamina),
                           u", update_stamina_time = datetime('now', 'localtime')", m_userInfo.id, m_serverNum,
                           m_slotNum, m_assistant.id) ||
        !applied) {
        return UserFail(u"StaminaRecovery", u"write");
    }
    m_assistant.current_stamina = m_assistant.max_stamina;
    m_assistant.stamina_clock = timeGetTime();
    return true;
}

// ---- Item making.

bool cBrisaleUser::FindItemMakingState(std::uint32_t localId, std::uint32_t makingId, int& index) const
{
    // Both ids must match. `index` is written only on success and holds only until m_making
    // changes, as DeleteItemMakingProgress shifts later entries.
    for (std::size_t i = 0; i < m_making.size(); ++i) {
        if (m_making[i].local_id == localId && m_making[i].making_id == makingId) {
            index = static_cast<int>(i);
            return true;
        }
    }
    return false;
}

bool cBrisaleUser::DeleteItemMakingProgress(int index)
{
    if (index < 0 || static_cast<std::size_t>(index) >= m_making.size()) {
        return UserFail(u"DeleteItemMakingProgress", u"index");
    }
    // This is a reference into m_making, so the entry may be erased only after the delete
    // statement has used its ids.
    const ItemMakingState& entry = m_making[static_cast<std::size_t>(index)];
    if (!DB::RowHelpers::KeptChange(u"delete from making_item_state where user_id = ?1 and pc_server_num = ?2 and "
                                    u"pc_char_slot_num = ?3 and making_id = ?4 and item_id = ?5 and local_id = ?6;",
                                    m_userInfo.id, m_serverNum, m_slotNum, entry.making_id, entry.item_id,
                                    entry.local_id)) {
        return UserFail(u"DeleteItemMakingProgress", u"write");
    }
    m_making.erase(m_making.begin() + index);
    return true;
}

// Works in two passes: it collects the entries that have just finished, stores them in one call,
// and only then marks them complete in memory. If the store fails, is_complete stays 0 and the
// next call tries them again.
bool cBrisaleUser::UpdateRequestItem()
{
    std::vector<ItemMakingState> complete;
    for (ItemMakingState& entry : m_making) {
        if (entry.is_complete != 0) {
            continue;
        }
        // An item with a making time of 0 gets progress 1 and finishes on the first call.
        entry.progress = Progress(entry.start_clock, Game()->GetMakingTime(entry.item_id));
        if (IsComplete(entry.progress)) {
            complete.push_back(entry);
        }
    }
    if (complete.empty()) {
        return true;
    }
    if (!DB::SetMakingItemComplete(m_userInfo.id, m_serverNum, m_slotNum, complete)) {
        return UserFail(u"UpdateRequestItem", u"write");
    }
    for (ItemMakingState& entry : m_making) {
        for (const ItemMakingState& done : complete) {
            // `complete` holds copies, so the originals are found again by making and local id.
            if (entry.making_id == done.making_id && entry.local_id == done.local_id) {
                entry.is_complete = 1;
            }
        }
    }
    return true;
}

// ---- Gathering and free activities (lookups).

namespace {

// Erases the trip `match` finds once it is done; no such trip is nothing to
// do, one still under way is refused.
template <typename Trip, typename Match>
bool EraseDoneTrip(std::vector<Trip>& trips, Match&& match, const char16_t* operation)
{
    const auto it = std::find_if(trips.begin(), trips.end(), match);
    if (it == trips.end()) {
        return true;
    }
    if (it->is_done == 0) {
        return UserFail(operation, u"not done");
    }
    trips.erase(it);
    return true;
}

// Whether the trip `match` finds is there and done.
template <typename Trip, typename Match> bool IsTripDone(const std::vector<Trip>& trips, Match&& match)
{
    const auto it = std::find_if(trips.begin(), trips.end(), match);
    return it != trips.end() && it->is_done != 0;
}

} // namespace

bool cBrisaleUser::EraseGatherState(std::uint8_t assistantId, std::uint32_t dragonId)
{
    return EraseDoneTrip(
        m_gathers, [&](const GatherState& g) { return g.assistant_id == assistantId && g.dragon_id == dragonId; },
        u"EraseGatherState");
}

// False means either no such trip or one still under way. EraseGatherState tells these apart: it
// succeeds for a missing trip and fails for an unfinished one.
bool cBrisaleUser::FindGatherState(std::uint8_t assistantId, std::uint32_t dragonId) const
{
    return IsTripDone(m_gathers,
                      [&](const GatherState& g) { return g.assistant_id == assistantId && g.dragon_id == dragonId; });
}

// The dragon id alone identifies a free activity, while a gathering trip also needs the assistant.
bool cBrisaleUser::EraseFreeActivitiesState(std::uint32_t dragonId)
{
    return EraseDoneTrip(
        m_freeActivities, [&](const FreeActivitiesState& f) { return f.dragon_id == dragonId; },
        u"EraseFreeActivitiesState");
}

bool cBrisaleUser::FindFreeActivitiesState(std::uint32_t dragonId) const
{
    return IsTripDone(m_freeActivities, [&](const FreeActivitiesState& f) { return f.dragon_id == dragonId; });
}

// Does not look at is_done, so it also answers for a trip under way. When no trip matches,
// taskPeriod keeps the caller's value.
bool cBrisaleUser::GetFreeActivitiesStateTaskPeriod(std::uint32_t dragonId, std::uint16_t& taskPeriod) const
{
    for (const FreeActivitiesState& f : m_freeActivities) {
        if (f.dragon_id == dragonId) {
            taskPeriod = f.task_period;
            return true;
        }
    }
    return false;
}

// Follows the same rules as the task period lookup: finished or not, the first trip of the dragon
// counts, and regionId is left alone on false.
bool cBrisaleUser::GetFreeActivitiesStateRegionID(std::uint32_t dragonId, std::uint16_t& regionId) const
{
    for (const FreeActivitiesState& f : m_freeActivities) {
        if (f.dragon_id == dragonId) {
            regionId = f.region_id;
            return true;
        }
    }
    return false;
}

} // namespace Lumra
