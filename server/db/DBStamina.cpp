/*
 * Brings an assistant's stamina up to date with the time that has passed, in the caller's
 * AssistantInfo and in its assistant_info row. The row keeps a wall-clock moment, while
 * stamina_clock keeps the same moment on the timeGetTime scale; UpdateStamina converts one into
 * the other, adds a point for each full interval and writes both back. SetStamina stores a given
 * value directly.
 */
#include "server/db/DBAssistant.h"

#include "framework/GameClock.h"
#include "server/db/DBAccess.h"
#include "server/db/DBConventions.h"
#include "server/db/DBRowHelpers.h"
#include "server/db/DBRows.h"

namespace Lumra::DB {

bool UpdateStamina(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum, AssistantInfo& assistant)
{
    // Taken as signed 16-bit values, so a field holding 0xFFFF counts as -1 and gains points from
    // there.
    const auto current = static_cast<std::int16_t>(assistant.current_stamina);
    const auto maximum = static_cast<std::int16_t>(assistant.max_stamina);
    if (current == maximum) {
        return true; // full: no query at all
    }
    std::u16string sql;
    cSQLStatement st;
    if (!Format(sql, u"select %s from assistant_info where %s and id = %u;",
                ElapsedSecondsSince(u"update_stamina_time"), CharacterScope(userId, serverNum, slotNum),
                assistant.id) ||
        !Prepare(sql, st)) {
        return false;
    }
    cSQLStatement::eStep step = st.Step();
    if (step == cSQLStatement::kRow) {
        // A stored moment after now (the clock was set back) counts as now.
        // Milliseconds in 64 bits: weeks-old moments must not wrap to a few.
        const std::int64_t seconds = st.ColumnInt64(0);
        const std::int64_t elapsed = seconds > 0 ? seconds * 1000 : 0;
        const std::int64_t now = timeGetTime();
        // A moment before the start of the millisecond clock is held at 0 instead of wrapping to a
        // huge value.
        assistant.stamina_clock = now > elapsed ? static_cast<std::uint32_t>(now - elapsed) : 0;
        while ((step = st.Step()) == cSQLStatement::kRow) {
        }
    }
    // A missing row also ends in kDone; stamina_clock then keeps the value the caller brought.
    if (step != cSQLStatement::kDone) {
        return false;
    }
    // Ends the read before the update of the same table below.
    st.Finalize();

    std::uint32_t now = timeGetTime();
    const std::uint32_t passed = now > assistant.stamina_clock ? now - assistant.stamina_clock : 0;
    const std::uint32_t intervals = passed / kStaminaIntervalMs;
    // The rest is carried over, so partial progress is not lost. If the interval were 60000 ms,
    // 150000 ms would give 2 points and a rest of 30000, and both clocks would be set 30 seconds
    // back.
    const std::uint32_t rest = passed % kStaminaIntervalMs;
    if (intervals == 0) {
        return true;
    }
    // Summed in 64 bits, so a very large number of intervals cannot overflow before the cut to the
    // maximum.
    const std::int64_t raised = static_cast<std::int64_t>(current) + intervals;
    assistant.current_stamina = static_cast<std::uint16_t>(raised > maximum ? maximum : raised);
    now = timeGetTime();
    assistant.stamina_clock = now > rest ? now - rest : 0;
    // The stored time has whole seconds, so the rest is rounded to the nearest: 1499 ms gives 1,
    // 1500 ms gives 2.
    return RowHelpers::ChangeRequired(u"update assistant_info set current_stamina = %d, update_stamina_time = "
                                      u"datetime(datetime('now', 'localtime'), '-%u Second') where %s and id = %u;",
                                      static_cast<std::int16_t>(assistant.current_stamina), (rest + 500) / 1000,
                                      CharacterScope(userId, serverNum, slotNum),
                                      assistant.id); // a write that found no assistant row is a failure
}

bool SetStamina(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum, std::uint8_t assistantId,
                std::int16_t stamina, bool restart)
{
    // Without `restart` the stored moment stays, and time already gathered towards the next point
    // still counts.
    return RowHelpers::ChangeRequired(u"update assistant_info set current_stamina = %d %s where %s and id = %u;",
                                      stamina, restart ? u", update_stamina_time = datetime('now', 'localtime')" : u" ",
                                      CharacterScope(userId, serverNum, slotNum),
                                      static_cast<std::uint32_t>(assistantId));
}

} // namespace Lumra::DB
