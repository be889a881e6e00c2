// Conditions of server events: whether a SetCondition row is met, and the
// progress values the database keeps for them.

#include "server/user/ServerEvent.h"

#include "framework/Log.h"
#include "framework/SingleTone.h"
#include "gamedata/AdventureStageEntry.h"
#include "gamedata/GameManager.h"
#include "gamedata/OnDemandRecords.h"
#include "server/db/DBAdventure.h"
#include "server/db/DBAdventureList.h"
#include "server/db/DBDragons.h"
#include "server/db/DBEvents.h"
#include "server/user/EventCharacter.h"

namespace Lumra {

// The column count is checked first because the kind sits in column 2, so a table with only two
// columns has none to read. The callers compare the result with the kind they handle, and -1 lets
// them pass over the event without treating it as an error.
std::int32_t cServerEvent::ConditionKind() const
{
    if (!IsRowOfType(m_conditionPC, kActionSetCondition) || m_table.GetColumnCount() <= 2) {
        return -1;
    }
    return m_table.GetNumber(m_conditionPC, 2);
}

// Writes the database first and changes memory only when that succeeded, so a failed write leaves
// m_valueParam as it was. With `add` the value is an increment: 3 in memory and a value of 2 give
// 5. Without it the value replaces the old one.
bool cServerEvent::StoreValueParam(std::uint32_t value, bool add)
{
    if (!DB::SetValueParamOfUsrCurrentEvent(AccountID(), ServerNum(), SlotNum(), m_eventID, value, add)) {
        return false;
    }
    m_valueParam = add ? m_valueParam + value : value;
    return true;
}

// Subject 0 asks about the assistant's own skill, any other subject about the character's dragons.
// For dragons it counts those that learned the skill at `level` or higher: with number 2, level 3
// and three learned entries at levels 3, 5 and 1 the count is 2 and the group is met.
bool cServerEvent::IsSkillGroupMet(std::uint32_t subject, std::uint32_t number, std::uint32_t skillId,
                                   std::uint32_t level)
{
    auto learned = [&](const DragonSkill& s) { return s.is_learn != 0 && s.current_level >= level; };
    cCommonUserData& data = m_user->GetUserData();
    if (subject == 0) {
        DragonSkill skill;
        // There is one assistant to look at, so a required number above 1 cannot be met here.
        return number <= 1 && data.GetAssistantSkill(skillId, skill) && learned(skill);
    }
    if (data.GetDragonCount() < number) {
        return false;
    }
    std::uint32_t count = 0;
    for (std::size_t i = 0; i < data.GetDragonCount(); ++i) {
        std::uint32_t dragonId = 0;
        DragonInfo dragon;
        if (!data.GetDragonID(static_cast<int>(i), dragonId) || !data.GetDragonInfo(dragonId, dragon)) {
            return false;
        }
        const DragonSkill* entry = nullptr;
        for (const DragonSkill& s : dragon.skills) {
            if (s.skill_id == skillId) {
                entry = &s;
                break;
            }
        }
        // A dragon without an entry for the skill fails the whole group, even when enough other
        // dragons qualify. An entry that exists but is not learned merely adds nothing to the
        // count.
        if (!entry) {
            return false;
        }
        count += learned(*entry) ? 1 : 0;
    }
    return count >= number;
}

// Reads the cells from column 3 on as groups of equal size and requires each group to be met,
// stopping at the first that is not. Event, stage, time, item and skill progress is judged from
// different sources: the memory value, the database or the user data, depending on the kind.
cServerEvent::eCondition cServerEvent::EvaluateCondition()
{
    // Without a column 3 the row can name no requirement, so there is nothing left to meet.
    if (m_table.GetColumnCount() < 4) {
        return eCondition::kMet;
    }
    const std::uint32_t row = m_conditionPC;
    const std::int32_t kind = m_table.GetNumber(row, 2);
    const std::vector<std::uint32_t> cells = ReadCells(row, 3);
    // Events and times take one cell per group, skills four, the rest two. An item row with cells
    // 101, 5, 102, 3 therefore asks for 5 of item 101 and 3 of item 102.
    const std::size_t group = kind == kConditionEvents || kind == kConditionTime ? 1
                              : kind == kConditionSkillLevels                    ? 4
                                                                                 : 2;
    // This must come before the loop: a row with no cells skips the loop and counts as met, which
    // must not happen for an unknown kind or without a user.
    if (kind < kConditionItems || kind > kConditionSkillLevels || !m_user) {
        return eCondition::kNotMet;
    }
    for (std::size_t i = 0; i < cells.size(); i += group) {
        // Tested before the length check, so a lone 0 at the end of an item row is reported as a
        // fault and not as a group cut short.
        if (kind == kConditionItems && cells[i] == 0) {
            return eCondition::kFault;
        }
        if (i + group > cells.size()) {
            return eCondition::kNotMet; // a group cut short by the end of the row
        }
        const std::uint32_t a = cells[i];
        bool met = false;
        switch (kind) {
        case kConditionItems: {
            std::uint32_t total = 0;
            met = m_user->GetUserData().GetItemTotalCnt(a, total) && total >= cells[i + 1];
            break;
        }
        case kConditionMonsters:
            met = m_valueParam >= cells[i + 1];
            break;
        case kConditionEvents:
            // Groups have one cell here, so i is the position of the event id and also its bit, as
            // UpdateValueParam sets it. A value of 5 (binary 101) meets the first and third ids
            // but not the second. The limit of 32 keeps the shift inside the width of the value.
            met = i < 32 && (m_valueParam >> i & 1u) != 0;
            break;
        case kConditionTime: {
            std::uint32_t elapsed = 0;
            met = DB::GetTimeEventParamOfUserCurrentEvent(AccountID(), ServerNum(), SlotNum(), m_eventID, elapsed) &&
                  elapsed >= a;
            break;
        }
        case kConditionStages: {
            AdventureStageEntry entry;
            std::u16string script;
            // Asks the database directly instead of using m_valueParam, and the stage must be both
            // enabled and cleared at least once.
            met = DB::GetAdventureStageInfo(AccountID(), ServerNum(), SlotNum(), static_cast<std::uint16_t>(a),
                                            static_cast<std::uint16_t>(cells[i + 1]), entry, script) &&
                  entry.enabled && entry.clear_count > 0;
            break;
        }
        case kConditionSkillLevels:
            met = IsSkillGroupMet(a, cells[i + 1], cells[i + 2], cells[i + 3]);
            break;
        }
        if (!met) {
            return eCondition::kNotMet;
        }
    }
    return eCondition::kMet;
}

// Returns false only when a store fails; a finished event or a kind without database progress is a
// success with nothing done. Only event conditions can set `changed`, stage conditions leave it
// false.
bool cServerEvent::UpdateValueParam(bool& changed, std::uint32_t& bits)
{
    changed = false;
    bits = 0;
    // A finished event's row has moved to the completed runs.
    if (m_finished) {
        return true;
    }
    const std::int32_t kind = ConditionKind();
    if (kind == kConditionEvents) {
        const std::vector<std::uint32_t> ids = ReadCells(m_conditionPC, 3);
        for (std::size_t j = 0; j < ids.size() && j < 32; ++j) {
            if (DB::GetUserCompleteEventCount(AccountID(), ServerNum(), SlotNum(), ids[j]) > 0) {
                bits |= 1u << j;
            }
        }
        // With no listed event completed, the stored value stays untouched and no change is
        // reported.
        if (bits == 0) {
            return true;
        }
        if (!StoreValueParam(bits, false)) {
            return false;
        }
        changed = true;
        return true;
    }
    if (kind == kConditionStages) {
        std::uint32_t clears = 0;
        if (!DB::GetAdventureStageClearCount(
                AccountID(), ServerNum(), SlotNum(), static_cast<std::uint16_t>(m_table.GetNumberU(m_conditionPC, 3)),
                static_cast<std::uint16_t>(m_table.GetNumberU(m_conditionPC, 4)), clears)) {
            // A failed lookup counts as no clears, so 0 is stored and the update goes on.
            clears = 0;
        }
        return StoreValueParam(clears > 0 ? 1 : 0, false);
    }
    return true;
}

// An event waiting for another stage, or for something else entirely, is not an error, so the
// manager can offer a clear to its whole list.
bool cServerEvent::UpdateAdventureInfo(std::uint16_t regionId, std::uint16_t stageId)
{
    if (m_finished || ConditionKind() != kConditionStages ||
        static_cast<std::uint16_t>(m_table.GetNumberU(m_conditionPC, 3)) != regionId ||
        static_cast<std::uint16_t>(m_table.GetNumberU(m_conditionPC, 4)) != stageId) {
        return true;
    }
    return StoreValueParam(1, false);
}

bool cServerEvent::UpdateBattleInfo(const std::vector<BattleMonsterEntry>& entries)
{
    if (m_finished || ConditionKind() != kConditionMonsters) {
        return true;
    }
    const std::uint16_t wanted = static_cast<std::uint16_t>(m_table.GetNumberU(m_conditionPC, 3));
    cGameManager* game = cSingleTone<cGameManager>::GetInstance();
    std::uint32_t count = 0;
    for (const BattleMonsterEntry& entry : entries) {
        // Entries without the monster flag are skipped before the lookup, which would otherwise
        // fail the update for an id that is no monster.
        if ((entry.flags & kBattleMonster) == 0) {
            continue;
        }
        std::uint32_t referencePet = 0;
        std::uint16_t type = 0;
        if (!game->GetMonsterReferPetID(entry.id, referencePet) || !DB::GetReferencePetType(referencePet, type)) {
            GetLog()->Write(kLogFail, u"cServerEvent::UpdateBattleInfo() - monster lookup failed [monster : %u]",
                            entry.id);
            // The count is stored only after the loop, so leaving here has changed neither the
            // database nor memory.
            return false;
        }
        count += type == wanted ? 1 : 0;
    }
    // The count is added to earlier battles, and a battle without a wanted monster writes nothing.
    return count == 0 || StoreValueParam(count, true);
}

void cServerEvent::WakeIfConditionMet()
{
    // The cheap tests come first because EvaluateCondition may query the database. An event
    // already running is left alone.
    if (m_finished || m_running || GetEventKind() != kEventCompulsory ||
        !IsRowOfType(m_eventPC, kActionCheckCondition) || EvaluateCondition() != eCondition::kMet) {
        return;
    }
    m_running = true;
    m_autoUpdate = true;
}

void cServerEvent::RestIfNotMet()
{
    const std::int32_t kind = GetEventKind();
    // Only kNotMet puts the event to rest. A fault leaves the running flag as it is, just as a met
    // condition does.
    if ((kind == kEventQuest || kind == kEventTalk) && IsRowOfType(m_eventPC, kActionCheckCondition) &&
        EvaluateCondition() == eCondition::kNotMet) {
        m_running = false;
    }
}

} // namespace Lumra
