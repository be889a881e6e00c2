#include "server/db/DBCharacterRows.h"

#include "framework/GameClock.h"
#include "gamedata/TickCount.h"
#include "server/db/DBAccess.h"
#include "server/db/DBRows.h"

namespace Lumra::DB::CharacterRows {

bool ReadFirstU32(cSQLStatement& st, std::uint32_t& value)
{
    value = 0;
    cSQLStatement::eStep step = st.Step();
    if (step == cSQLStatement::kRow) {
        value = ColU32(st, 0);
        while ((step = st.Step()) == cSQLStatement::kRow) {
        }
    }
    return step == cSQLStatement::kDone;
}

bool ReadInventory(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum, std::vector<InvenSlot>& out)
{
    std::u16string sql;
    cSQLStatement st;
    if (!Format(sql,
                u"select id, current_lev, count, dyeing_color, slot_idx, inven_idx from item_slot where user_id = %u "
                u"and pc_server_num = %u and pc_char_slot_num = %u;",
                userId, serverNum, slotNum) ||
        !Prepare(sql, st)) {
        return false;
    }
    out.clear();
    cSQLStatement::eStep step;
    while ((step = st.Step()) == cSQLStatement::kRow) {
        InvenSlot slot;
        slot.item_id = ColU32(st, 0);
        slot.current_lev = static_cast<std::uint16_t>(ColU32(st, 1));
        slot.count = static_cast<std::uint16_t>(ColU32(st, 2));
        slot.dyeing_color = ColU32(st, 3);
        slot.slot_idx = ColU32(st, 4);
        slot.inven_idx = ColU32(st, 5);
        bool merged = false;
        for (InvenSlot& held : out) {
            if (held.slot_idx == slot.slot_idx && held.inven_idx == slot.inven_idx) {
                held.count = static_cast<std::uint16_t>(held.count + slot.count);
                merged = true;
                break;
            }
        }
        if (!merged) {
            out.push_back(slot);
        }
    }
    return step == cSQLStatement::kDone;
}

std::uint32_t ClockBefore(std::int64_t elapsedSeconds)
{
    return elapsedSeconds <= 0 ? timeGetTime() : TickCountBefore(static_cast<std::uint64_t>(elapsedSeconds), true);
}

} // namespace Lumra::DB::CharacterRows
