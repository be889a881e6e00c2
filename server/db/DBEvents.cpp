/*
 * Keeps a character's event progress as SQL rows: a running event lives in user_current_event, and
 * finishing it moves the row to user_complete_event. AddEvent numbers a new run from the count of
 * finished ones, the setters then change the running row in place, and SetUserCompleteEvent copies
 * that row before it deletes it. Single numbers are read through EventNumber, which turns a
 * missing row and a failed read alike into 0, while the writes answer false when they matched no
 * row. Some functions run two statements in turn and open no transaction themselves, so a caller
 * that needs both or neither has to hold one.
 */
#include "server/db/DBEvents.h"

#include "gamedata/TickCount.h"
#include "server/db/DBAccess.h"
#include "server/db/DBConventions.h"
#include "server/db/DBRowColumns.h"
#include "server/db/DBRowHelpers.h"
#include "server/db/DBRows.h"

#include <algorithm>
#include <iterator>
#include <limits>

namespace Lumra::DB {

namespace {

// Scope of one event of one character.
std::u16string EventScope(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum, std::uint32_t eventId)
{
    // The result is a bare condition without "where" or a closing semicolon, since each caller's
    // format supplies those. The tail begins with " and " because it continues the character's
    // condition.
    std::u16string scope = CharacterScope(userId, serverNum, slotNum);
    std::u16string tail;
    SafeFormat(tail, u" and event_id = %u", eventId);
    return scope + tail;
}

// The first column of the first row of a select on one event's row (`format`
// takes the event's scope); 0 when no row came or the statement failed.
std::uint32_t EventNumber(std::u16string_view format, std::uint32_t userId, std::uint16_t serverNum,
                          std::uint16_t slotNum, std::uint32_t eventId)
{
    std::uint32_t value = 0;
    bool found = false;
    std::u16string sql;
    // Only column 0 of the first row is kept; later rows are stepped over.
    const bool read = Format(sql, format, EventScope(userId, serverNum, slotNum, eventId)) &&
                      RowHelpers::ForEachRow(sql, [&](const cSQLStatement& st) {
                          if (!found) {
                              value = ColU32(st, 0);
                              found = true;
                          }
                      });
    // A failure after a row was read still gives 0, so callers cannot tell a stored 0, a missing
    // row and an error apart.
    return read ? value : 0;
}

// One change on the running row of an event; fails when no row matched.
template <typename... Args> bool ChangeRunningEvent(std::u16string_view format, const Args&... args)
{
    return RowHelpers::ChangeRequired(format, args...);
}

} // namespace

bool GetUserCurrentEvent(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum,
                         std::vector<CurrentEventState>& events)
{
    std::u16string sql;
    cSQLStatement st;
    if (!Format(sql, u"select event_id, event_pc, condition_pc, value_param, %s from user_current_event where %s;",
                ElapsedSecondsSince(u"time_param"), CharacterScope(userId, serverNum, slotNum)) ||
        !Prepare(sql, st)) {
        return false;
    }
    // Cleared only once the statement is ready: a failure above leaves the caller's list as it
    // was, while one during the reading below can leave it partly filled.
    events.clear();
    return RowHelpers::ForEachKeptRow(&st, [&](cSQLStatement& row) {
        CurrentEventState event;
        cRowColumns(row).Read(event.event_id, event.event_pc, event.condition_pc, event.value);
        // No timed condition yet: the condition counts from now; so does a
        // stamp ahead of the clock.
        const std::int64_t seconds = std::max<std::int64_t>(row.IsNull(4) ? 0 : row.ColumnInt64(4), 0);
        // The cast relies on the clamp above: a stamp 5 seconds ahead gives -5, which would turn
        // into an age of about 1.8e19 seconds as an unsigned number.
        event.condition_clock = TickCountBefore(static_cast<std::uint64_t>(seconds), true);
        events.push_back(event);
    });
}

bool AddEvent(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum, std::uint32_t eventId)
{
    // Finished rows number the new run, so an event finished twice gets number 3. The new row's
    // time_param is NULL, which the readers take as no timed condition yet.
    const std::uint32_t finished = GetUserCompleteEventCount(userId, serverNum, slotNum, eventId);
    return RowHelpers::ChangeRequired(
        u"insert into user_current_event (user_id,pc_server_num,pc_char_slot_num,event_id,"
        u"number,start_time,event_pc,condition_pc,time_param,value_param) values(%u,%u,%u,%u,%u,%s,1,1,null,0);",
        userId, serverNum, slotNum, eventId, finished + 1, kNowLocal);
}

bool IsUserCurrentEvent(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum, std::uint32_t eventId)
{
    // A COUNT select yields a row even when nothing matches, so here 0 means no running row or a
    // failed read.
    return EventNumber(u"select COUNT(event_id) from user_current_event where %s;", userId, serverNum, slotNum,
                       eventId) != 0;
}

bool SetUserCurrentEventPC(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum, std::uint32_t eventId,
                           std::uint32_t eventPc)
{
    return ChangeRunningEvent(u"update user_current_event set event_pc = %u where %s;", eventPc,
                              EventScope(userId, serverNum, slotNum, eventId));
}

std::uint32_t GetUserCurrentEventPC(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum,
                                    std::uint32_t eventId)
{
    return EventNumber(u"select event_pc from user_current_event where %s;", userId, serverNum, slotNum, eventId);
}

bool SetUserCurrentEventConditionPC(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum,
                                    std::uint32_t eventId, std::uint32_t conditionPc, std::uint32_t conditionKind)
{
    const std::u16string scope = EventScope(userId, serverNum, slotNum, eventId);
    // This update also proves that the event is running, so the stamp below is reached only for an
    // existing row.
    if (!ChangeRunningEvent(u"update user_current_event set condition_pc = %u where %s;", conditionPc, scope)) {
        return false;
    }
    // Kinds 3 and 4 restart the condition's clock, even when the same condition is set again; kind
    // 5, for example, changes condition_pc alone.
    if (std::find(std::begin(kTimedConditionKinds), std::end(kTimedConditionKinds), conditionKind) ==
        std::end(kTimedConditionKinds)) {
        // Other kinds keep the stamp of an earlier timed condition.
        return true;
    }
    return ChangeRunningEvent(u"update user_current_event set time_param = %s where %s;", kNowLocal, scope);
}

bool GetTimeEventParamOfUserCurrentEvent(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum,
                                         std::uint32_t eventId, std::uint32_t& elapsedMs)
{
    elapsedMs = 0;
    bool found = false;
    const bool read =
        RowHelpers::Select(u"select %s from user_current_event where %s;", ElapsedSecondsSince(u"time_param"),
                           EventScope(userId, serverNum, slotNum, eventId))
            .Each([&](const cSQLStatement& st) {
                // A NULL time_param counts as 0 seconds; a stamp ahead of the clock
                // as 0; a very long wait stays the longest one rather than wrapping.
                const std::int64_t seconds = std::max<std::int64_t>(st.ColumnInt64(0), 0);
                constexpr std::int64_t kMaxMs = std::numeric_limits<std::uint32_t>::max();
                // Seconds are capped before the multiplication so that the product cannot overflow
                // 64 bits. The greatest result is 4294967295 ms: 4294967 seconds give 4294967000
                // and fit, while 4294968 or more give the maximum.
                elapsedMs = static_cast<std::uint32_t>(
                    std::min(seconds, kMaxMs / 1000 + 1) * 1000 > kMaxMs ? kMaxMs : seconds * 1000);
                found = true;
            });
    if (!read) {
        elapsedMs = 0;
        return false;
    }
    // Without a row the callback never ran, so the answer is false and elapsedMs is still the 0
    // set at the top.
    return found;
}

// Both statements number their placeholders alike, so one argument list serves either. With 7
// stored and a value of 3, `add` leaves 10 and a replacement leaves 3. The addition happens inside
// the database, so no earlier read of the value is needed.
bool SetValueParamOfUsrCurrentEvent(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum,
                                    std::uint32_t eventId, std::uint32_t value, bool add)
{
    // Counted on every battle and quest step: kept, its values bound.
    return RowHelpers::KeptChangeRequired(
        add ? u"update user_current_event set value_param = value_param + ?1 where user_id = ?2 and "
              u"pc_server_num = ?3 and pc_char_slot_num = ?4 and event_id = ?5;"
            : u"update user_current_event set value_param = ?1 where user_id = ?2 and pc_server_num = ?3 and "
              u"pc_char_slot_num = ?4 and event_id = ?5;",
        value, userId, serverNum, slotNum, eventId);
}

std::uint32_t GetUserCompleteEventCount(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum,
                                        std::uint32_t eventId)
{
    return EventNumber(u"select COUNT(number) from user_complete_event where %s;", userId, serverNum, slotNum, eventId);
}

bool SetUserCompleteEvent(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum, std::uint32_t eventId)
{
    // The copy has to come before the delete, because its select reads the running row. Run number
    // and start time are carried over from there, and only the end time is new.
    const std::u16string scope = EventScope(userId, serverNum, slotNum, eventId);
    // Nothing to finish when the event is not running.
    if (!ChangeRunningEvent(u"insert into user_complete_event (user_id,pc_server_num,pc_char_slot_num,event_id,number,"
                            u"start_time,end_time) select user_id,pc_server_num,pc_char_slot_num,event_id,number,"
                            u"start_time, %s from user_current_event where %s;",
                            kNowLocal, scope)) {
        return false;
    }
    // From here on the event counts as finished: GetUserCompleteEventCount is one higher, and a
    // later AddEvent takes the next number.
    return ChangeRunningEvent(u"delete from user_current_event where %s;", scope);
}

} // namespace Lumra::DB
