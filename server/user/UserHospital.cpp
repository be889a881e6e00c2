// Hospital stays of the assistant and the dragons.
#include "server/user/BrisaleUser.h"

#include "framework/GameClock.h"
#include "gamedata/GameManager.h"
#include "server/db/DBAccess.h"
#include "server/db/DBCare.h"
#include "server/db/DBConventions.h"
#include "server/db/DBDragons.h"
#include "server/db/DBRowHelpers.h"
#include "server/user/UserFail.h"

#include <algorithm>
#include <cmath>

namespace Lumra {

namespace {

// Bits of a dragon's health value that decide its extra care at discharge: 4 raises loyalty, 8
// lowers hunger, and a health of 12 gets both.
constexpr std::uint32_t kSickLoyaltyBit = 4;
constexpr std::uint32_t kSickHungerBit = 8;

} // namespace

// Admits the assistant if its health is not 0 and no stay is open, so this method never adds a
// second entry to m_assistantCures. The stay is stored as a row first and then added to the list,
// where UpdateCureState follows its progress.
bool cBrisaleUser::SetAssistantHospitalization()
{
    if (m_assistant.health == 0) {
        return UserFail(u"SetAssistantHospitalization", u"healthy");
    }
    if (!m_assistantCures.empty()) {
        return UserFail(u"SetAssistantHospitalization", u"already in hospital");
    }
    if (!DB::RowHelpers::KeptChange(u"insert into assistant_cure_state (user_id,pc_server_num,pc_char_slot_num,"
                                    u"assistant_id,start_time,is_full_recovery) values(?1,?2,?3,?4,datetime('now', "
                                    u"'localtime'),0);",
                                    m_userInfo.id, m_serverNum, m_slotNum, m_assistant.id)) {
        return UserFail(u"SetAssistantHospitalization", u"admit");
    }
    if (!DB::SetAssistantWaitState(m_userInfo.id, m_serverNum, m_slotNum, m_assistant.id, false)) {
        return UserFail(u"SetAssistantHospitalization", u"wait state");
    }
    m_assistant.is_wait_state = 0;
    CureState entry;
    entry.id = m_assistant.id;
    // Progress is measured on the timeGetTime counter and not on the stored start_time, so
    // duration has to be in the unit of that counter.
    entry.start_clock = timeGetTime();
    entry.duration = Game()->GetCureTime(m_assistant.health);
    m_assistantCures.push_back(entry);
    return true;
}

bool cBrisaleUser::SetDragonHospitalization(std::uint32_t dragonId)
{
    std::uint32_t health = 0;
    // This read refreshes the dragon's state first, so both the admission and the cure time rest
    // on its present health.
    if (!GetDragonHealth(dragonId, health)) {
        return UserFail(u"SetDragonHospitalization", u"health");
    }
    if (health == 0) {
        return UserFail(u"SetDragonHospitalization", u"healthy");
    }
    CureState stay;
    // Finding a cure state is the failure here: the dragon already has a stay.
    if (GetDragonCureState(dragonId, stay)) {
        return UserFail(u"SetDragonHospitalization", u"already in hospital");
    }
    if (!DB::RowHelpers::KeptChange(u"insert into dragon_cure_state (user_id,pc_server_num,pc_char_slot_num,"
                                    u"dragon_id,start_time,is_full_recovery) values(?1,?2,?3,?4,datetime('now', "
                                    u"'localtime'),0);",
                                    m_userInfo.id, m_serverNum, m_slotNum, dragonId)) {
        return UserFail(u"SetDragonHospitalization", u"admit");
    }
    if (!DB::SetDragonWaitState(m_userInfo.id, m_serverNum, m_slotNum, dragonId, false)) {
        return UserFail(u"SetDragonHospitalization", u"wait state");
    }
    // The base class version is named explicitly because the database row has just been written
    // above.
    cCommonUserData::SetDragonWaitState(dragonId, 0);
    CureState entry;
    entry.id = dragonId;
    entry.start_clock = timeGetTime();
    entry.duration = Game()->GetCureTime(health);
    m_dragonCures.push_back(entry);
    return true;
}

// Discharges the assistant once UpdateCureState has marked the stay as fully recovered. Hit points
// and mana are filled to their maximum and health returns to 0, which makes a later admission
// depend on falling ill again.
bool cBrisaleUser::SetAssistantLeaveTheHospital()
{
    if (m_assistantCures.empty()) {
        return UserFail(u"SetAssistantLeaveTheHospital", u"not in hospital");
    }
    if (m_assistantCures.front().is_full_recovery == 0) {
        return UserFail(u"SetAssistantLeaveTheHospital", u"not cured");
    }
    // The first argument selects whose stay ends: false for the assistant, true for a dragon.
    if (!DB::SetLeaveTheHospital(false, m_userInfo.id, m_serverNum, m_slotNum, m_assistant.id)) {
        return UserFail(u"SetAssistantLeaveTheHospital", u"leave");
    }
    if (!DB::SetAssistantWaitState(m_userInfo.id, m_serverNum, m_slotNum, m_assistant.id, true)) {
        return UserFail(u"SetAssistantLeaveTheHospital", u"wait state");
    }
    // The refilled values are prepared in a copy, so a failed write leaves the assistant's status
    // untouched.
    AssistantStatus status = m_assistant.status;
    status.current_hp = status.max_hp;
    status.current_mp = status.max_mp;
    if (!DB::SetAssistantStatus(m_userInfo.id, m_serverNum, m_slotNum, m_assistant.id, status)) {
        return UserFail(u"SetAssistantLeaveTheHospital", u"status");
    }
    // Memory follows only once every write has gone through.
    m_assistant.is_wait_state = 1;
    m_assistant.status = status;
    m_assistantCures.erase(m_assistantCures.begin());
    m_assistant.health = 0;
    return true;
}

// Discharges a dragon whose stay is marked as fully recovered, and gives it care that depends on
// what it was ill with. The health value is read before anything is changed, because its bits
// choose that care and it is reset to 0 at the end.
bool cBrisaleUser::SetDragonLeaveTheHospital(std::uint32_t dragonId)
{
    if (m_dragonCures.empty()) {
        return UserFail(u"SetDragonLeaveTheHospital", u"none in hospital");
    }
    std::size_t i = 0;
    while (i < m_dragonCures.size()) {
        if (m_dragonCures[i].id != dragonId) {
            ++i;
            continue;
        }
        if (m_dragonCures[i].is_full_recovery == 0) {
            return UserFail(u"SetDragonLeaveTheHospital", u"not cured");
        }
        // The health read brings every dragon's state up to date, so the
        // record read after it is current.
        std::uint32_t health = 0;
        NurturingElements care;
        std::uint32_t level = 0;
        DragonStatus status;
        if (!GetDragonHealth(dragonId, health) || !cCommonUserData::GetDragonNurturingElements(dragonId, care) ||
            !GetDragonLevel(dragonId, level) || !GetDragonStatus(dragonId, status)) {
            return UserFail(u"SetDragonLeaveTheHospital", u"read");
        }
        if (!DB::SetLeaveTheHospital(true, m_userInfo.id, m_serverNum, m_slotNum, dragonId) ||
            !DB::SetDragonWaitState(m_userInfo.id, m_serverNum, m_slotNum, dragonId, true)) {
            return UserFail(u"SetDragonLeaveTheHospital", u"leave");
        }
        status.current_hp = status.max_hp;
        status.current_mp = status.max_mp;
        const int bound = level == 0 ? 0 : 1;
        care.stress = 0;
        care.cleanliness = Game()->GetCleanlinessBound(bound);
        // With health 12 and a loyalty bound of 100, loyalty 50 rises to 62 and hunger 60 falls to
        // 0, as 60 - 70 is cut off at 0. Stress and cleanliness are reset whatever the illness
        // was.
        if ((health & kSickLoyaltyBit) != 0) {
            care.loyalty = static_cast<std::int16_t>(std::min<int>(care.loyalty + 12, Game()->GetLoyaltyBound(bound)));
        }
        if ((health & kSickHungerBit) != 0) {
            care.hunger = static_cast<std::int16_t>(std::max(care.hunger - 70, 0));
        }
        // The refilled hit points and mana are stored in the same write as the care values.
        if (!DB::UpdateDragonNurturingElements(m_userInfo.id, m_serverNum, m_slotNum, dragonId, care, status.current_hp,
                                               status.current_mp)) {
            return UserFail(u"SetDragonLeaveTheHospital", u"care");
        }
        cCommonUserData::SetDragonWaitState(dragonId, 1);
        SetDragonStatus(dragonId, status);
        SetDragonNurturingElements(dragonId, care);
        // The index is not advanced after the erase, since the next entry has moved into this
        // place. The scan then runs on to the end of the list.
        m_dragonCures.erase(m_dragonCures.begin() + static_cast<std::ptrdiff_t>(i));
        SetDragonHealth(dragonId, 0);
    }
    return true;
}

// Advances all open stays and marks the finished ones. It only sets is_full_recovery, which both
// discharge methods require; the entries stay in their lists until discharge.
bool cBrisaleUser::UpdateCureState()
{
    struct List {
        std::vector<CureState>* cures;
        const char16_t* table;
        const char16_t* idColumn;
    };
    // Table and column names cannot be bound as SQL parameters, so they are fixed literals here,
    // paired with the list they belong to.
    const List lists[] = {{&m_assistantCures, u"assistant_cure_state", u"assistant_id"},
                          {&m_dragonCures, u"dragon_cure_state", u"dragon_id"}};
    for (const List& list : lists) {
        for (CureState& entry : *list.cures) {
            if (entry.is_full_recovery != 0) {
                continue;
            }
            // A stay without duration is finished at once, which also avoids dividing by zero.
            if (entry.duration == 0) {
                entry.progress = 1.0f;
            } else {
                // Unsigned subtraction stays right when the counter wraps: a start of 4294967290
                // and a reading of 10 give 16.
                const std::uint32_t elapsed = timeGetTime() - entry.start_clock;
                entry.progress =
                    std::clamp(static_cast<float>(elapsed) / static_cast<float>(entry.duration), 0.0f, 1.0f);
            }
            // For a duration of 60000, 45000 elapsed gives 0.75 and the stay goes on. The
            // tolerance avoids an exact float comparison, so a long stay may end slightly early:
            // 999995 of 1000000 already counts as done.
            if (std::fabs(1.0f - entry.progress) >= 0.00001f) {
                continue;
            }
            // The stored row is marked first; a failed write is tried again next time.
            bool applied = false;
            if (!DB::ExecuteChange(applied,
                                   u"update %s set is_full_recovery = 1 where user_id = %u and pc_server_num = %u and "
                                   u"pc_char_slot_num = %u and %s = %u;",
                                   list.table, m_userInfo.id, static_cast<std::uint32_t>(m_serverNum),
                                   static_cast<std::uint32_t>(m_slotNum), list.idColumn, entry.id)) {
                // Leaves the whole pass, so the entries after this one also wait for the next
                // call.
                return UserFail(u"UpdateCureState", u"write");
            }
            entry.is_full_recovery = 1;
        }
    }
    return true;
}

} // namespace Lumra
