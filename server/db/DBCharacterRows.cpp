/*
 * Turns statement rows into values and records for costumes and skills. The row readers take the
 * row the statement stands on and do not step it; ReadFirstU32 does the stepping itself.
 */
#include "server/db/DBCharacterRows.h"

#include "framework/GameClock.h"
#include "gamedata/TickCount.h"
#include "server/db/DBAccess.h"
#include "server/db/DBRowColumns.h"
#include "server/db/DBRows.h"

namespace Lumra::DB::CharacterRows {

bool ReadFirstU32(cSQLStatement& st, std::uint32_t& value)
{
    value = 0;
    cSQLStatement::eStep step = st.Step();
    if (step == cSQLStatement::kRow) {
        value = ColU32(st, 0);
        // Rows after the first are dropped, but must be stepped through: only kDone at the end
        // makes the read a success.
        while ((step = st.Step()) == cSQLStatement::kRow) {
        }
    }
    return step == cSQLStatement::kDone;
}

std::uint32_t ClockBefore(std::int64_t elapsedSeconds)
{
    return elapsedSeconds <= 0 ? timeGetTime() : TickCountBefore(static_cast<std::uint64_t>(elapsedSeconds), true);
}

void ReadCostumeEquipRow(const cSQLStatement& st, std::span<CostumeSlot> slots)
{
    const std::uint32_t attribute = ColU32(st, 0);
    std::size_t entry = 0;
    for (std::size_t bit = 0; bit < slots.size(); ++bit) {
        // Attribute 6 has bits 1 and 2 set, so the row goes to slot 1.
        if (attribute & (1u << bit)) {
            entry = bit;
            break;
        }
    }
    // `slots` must hold at least one entry, since slot 0 is the fallback.
    CostumeSlot& slot = slots[entry];
    cRowColumns(st, 1)
        .Read(slot.item_id, slot.pc_slot_idx, slot.pc_inven_idx, slot.offset_x, slot.offset_y, slot.layer)
        .Flag(slot.is_equip);
}

DragonSkill ReadSkillRow(const cSQLStatement& st, std::uint32_t startClock)
{
    DragonSkill skill;
    skill.start_clock = startClock;
    // The level is kept as a signed number.
    cRowColumns(st)
        .Read(skill.skill_id)
        .Skip()
        .Flag(skill.is_learn)
        .Flag(skill.is_training)
        .Flag(skill.end_training)
        .ReadAs<std::int32_t>(skill.current_level);
    return skill;
}

} // namespace Lumra::DB::CharacterRows
