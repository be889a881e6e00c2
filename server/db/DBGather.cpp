/*
 * Keeps dragon outings in SQLite, from departure to the handing over of what they found. An outing
 * starts as a row of a state table, moves to the matching complete table under a new id when it
 * ends, has its items stored under that id, and is at last marked received. Gatherings are
 * numbered per assistant and free activities per dragon, and both kinds share the helpers for
 * counting, moving, reading and marking. The id handed out on completion ties the complete row to
 * its items, so completion comes before storing items, and storing them before the receipt.
 */
#include "server/db/DBGather.h"

#include "framework/GameClock.h"
#include "gamedata/TickCount.h"
#include "server/db/DBAccess.h"
#include "server/db/DBCare.h"
#include "server/db/DBConventions.h"
#include "server/db/DBRowHelpers.h"
#include "server/db/DBRows.h"

#include <algorithm>

namespace Lumra::DB {

using RowHelpers::Change;
using RowHelpers::ChangeRequired;
using RowHelpers::ForEachKeptRow;
using RowHelpers::KeptChange;
using RowHelpers::KeptChangeRequired;
using RowHelpers::KeptWith;
using RowHelpers::Select;

namespace {

// Item rows per insert statement: long lists go in several statements.
constexpr std::size_t kItemRowsPerInsert = 200;

// Marks the outing rows `find` selects (by rowid) received; true when at
// least one was. An update that finds its rows through the index of outings
// not yet received also changes that index, so SQLite would gather the rows
// in a temporary table first (its set-up and release cost more than the
// rest of the request): the rows are found first and changed by rowid.
bool MarkReceived(cSQLStatement* find, std::u16string_view markByRowid)
{
    // The rowids are copied out first, so the search has ended before the first update touches the
    // table it was reading.
    std::vector<std::int64_t> rows;
    if (!ForEachKeptRow(find, [&](const cSQLStatement& st) { rows.push_back(st.ColumnInt64(0)); })) {
        return false;
    }
    bool any = false;
    // A statement that fails ends the loop with false, while one that runs but changes no row only
    // leaves `any` as it was. The update repeats the receipt condition, so a row received in the
    // meantime is not counted as marked.
    for (const std::int64_t row : rows) {
        bool applied = false;
        if (!KeptChange(applied, markByRowid, row)) {
            return false;
        }
        any = any || applied;
    }
    // False covers both a failure and nothing left to receive; callers get no way to tell the two
    // apart.
    return any;
}

// The count `select` (taking the scope and the key of one assistant or
// dragon) reads as the first column of one row; -1 when the read failed.
std::int32_t GatherReadCount(std::u16string_view select, const std::u16string& scope, std::uint32_t key)
{
    // `select` must take the scope first and the key second, in the order they are passed here.
    std::u16string sql;
    if (!Format(sql, select, scope, key)) {
        return -1;
    }
    // A read that works but finds no completions gives 0, which is a valid first id; only the
    // negative value means failure.
    std::int32_t count = 0;
    return RowHelpers::ForEachRow(sql, [&](const cSQLStatement& st) { count = ColI32(st, 0); }) ? count : -1;
}

// Moves the finished state row of one assistant or dragon, `key`, to its
// complete table under the next complete id, `count` (the completions before
// it; negative when that read failed), and hands the id out. `insert` takes
// the id, the time, the scope and the key; `remove` the scope and the key.
bool GatherMoveToComplete(std::int32_t count, std::u16string_view insert, std::u16string_view remove,
                          const std::u16string& scope, std::uint32_t key, std::uint32_t* completeId)
{
    // The order matters: a failed count stops before it could be written as an id, and the insert
    // copies from the state row that the delete then removes. With ids 0, 1 and 2 completed the
    // count is 3, so the new row gets id 3. This holds only while complete rows stay in the table,
    // since deleting one would make the count repeat an id. No transaction is opened here;
    // treating both changes as one is up to the caller.
    if (count < 0 || !ChangeRequired(insert, count, kNowLocal, scope, key) || !ChangeRequired(remove, scope, key)) {
        return false;
    }
    // Written only after both changes succeeded, so on failure the caller's variable keeps its old
    // value. Null means the caller does not need the id.
    if (completeId != nullptr) {
        *completeId = static_cast<std::uint32_t>(count);
    }
    return true;
}

// "insert into <table> (<columns>) values(<fixed>, item, count), ..." in
// statements of at most kItemRowsPerInsert rows; `fixed` is the numbers before
// the item.
bool InsertItems(std::u16string_view table, std::u16string_view columns, std::u16string_view fixed,
                 const std::vector<ItemPair>& items)
{
    // With 450 items the loop runs for 0, 200 and 400 and writes 200, 200 and 50 rows. An empty
    // list skips the loop and counts as success.
    for (std::size_t first = 0; first < items.size(); first += kItemRowsPerInsert) {
        const std::size_t last = std::min(items.size(), first + kItemRowsPerInsert);
        std::u16string sql;
        if (!SafeFormat(sql, u"insert into %s (%s) values", table, columns)) {
            return false;
        }
        // The first row of each statement goes without a comma, hence the test against `first` and
        // not against 0. `columns` must list the fixed numbers' columns in the same order,
        // followed by the item id and the count.
        for (std::size_t i = first; i < last; ++i) {
            std::u16string row;
            if (!SafeFormat(row, u"%s(%s, %u, %u)", i == first ? u"" : u", ", fixed, items[i].item_id,
                            items[i].count)) {
                return false;
            }
            sql += row;
        }
        sql += u";";
        cSQLStatement st;
        bool applied = false;
        // A statement that runs but inserts nothing is a failure too. Statements before it have
        // already run, so storing the list as a whole takes a transaction held by the caller.
        if (!Prepare(sql, st) || !RunChange(st, applied) || !applied) {
            return false;
        }
    }
    return true;
}

// Renders the key columns as the text that InsertItems repeats in front of each item. Gatherings
// use all six numbers; free activities have no assistant, so their format takes five and `f` keeps
// its default.
std::u16string Numbers(std::u16string_view format, std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d,
                       std::uint32_t e, std::uint32_t f = 0)
{
    std::u16string text;
    SafeFormat(text, format, a, b, c, d, e, f);
    return text;
}

// Progress of a running task started at `startClock`, 0.0 .. 1.0.
float TaskProgress(std::uint32_t startClock, std::uint16_t periodMinutes)
{
    // A task without length counts as finished, which also keeps the division below away from
    // zero.
    if (periodMinutes == 0) {
        return 1.0f;
    }
    // The subtraction is unsigned, so a start just before the tick clock wraps to zero still gives
    // the right elapsed time. For a 30 minute task begun 900000 ms ago this is 900000 / 1800000 =
    // 0.5.
    const double done = static_cast<double>(timeGetTime() - startClock) / (periodMinutes * 60000.0);
    // A task past its period but not yet moved to the complete table would exceed 1.0, so it is
    // held there.
    return static_cast<float>(std::clamp(done, 0.0, 1.0));
}

// The outings of a kind (gathering or free activities) under way, then those
// completed and not yet received, from its `<kind>_state` and
// `<kind>_complete` tables. `who` names the columns before the region, which
// `readWho` reads into the state, answering how many it read.
template <typename State, typename ReadWho>
bool ReadOutings(std::u16string_view kind, std::u16string_view who, const std::u16string& scope, ReadWho readWho,
                 std::vector<State>& states)
{
    // Both reads append to this one list, running outings first. If the second read fails, the
    // running ones are still in it although the result is false.
    states.clear();
    const bool underWay = Select(u"select %s, region_id, %s, task_period from %s_state where %s;", who,
                                 ElapsedSecondsSince(u"start_time"), kind, scope)
                              .Each([&](const cSQLStatement& st) {
                                  State state;
                                  // The region follows the columns `readWho` consumed. A gathering
                                  // reads two, so region, elapsed seconds and period sit at 2, 3
                                  // and 4; a free activity reads one, so they sit at 1, 2 and 3.
                                  const int next = readWho(st, state);
                                  state.region_id = static_cast<std::uint16_t>(ColU32(st, next));
                                  // The row gives seconds elapsed since the start; they are turned
                                  // into a start on the tick clock, the form TaskProgress compares
                                  // with the current tick.
                                  state.start_clock = TickCountBefore(ColU32(st, next + 1), true);
                                  state.task_period = static_cast<std::uint16_t>(ColU32(st, next + 2));
                                  state.progress = TaskProgress(state.start_clock, state.task_period);
                                  // An outing here is not done even when its progress has reached
                                  // 1.0: it becomes done when its row is moved to the complete
                                  // table.
                                  state.is_done = 0;
                                  states.push_back(state);
                              });
    if (!underWay) {
        return false;
    }
    // Completed and not yet received: the last column is the task's length in seconds.
    const std::u16string ended = u"strftime('%s',datetime(end_time)) - strftime('%s',datetime(start_time))";
    // The complete table has no planned period to read, so the span between start and end stands
    // in for it at the same column position.
    return Select(u"select %s, region_id, %s, %s from %s_complete where %s and receipt_of_item = 0;", who,
                  ElapsedSecondsSince(u"start_time"), ended, kind, scope)
        .Each([&](const cSQLStatement& st) {
            State state;
            const int next = readWho(st, state);
            state.region_id = static_cast<std::uint16_t>(ColU32(st, next));
            state.start_clock = TickCountBefore(ColU32(st, next + 1), true);
            // Seconds become whole minutes and the rest is dropped: 1850 seconds give 30. This is
            // the time the outing really took, which may differ from the period planned at its
            // start.
            state.task_period = static_cast<std::uint16_t>(ColU32(st, next + 2) / 60);
            state.progress = 1.0f;
            state.is_done = 1;
            states.push_back(state);
        });
}

} // namespace

bool SetGather(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum, std::uint8_t assistantId,
               std::uint32_t dragonId, std::uint16_t taskPeriodMinutes, std::uint16_t regionId)
{
    // The new row and the wait states of those who leave belong together: a running outing whose
    // dragon still counts as free could be followed by a second one.
    cTransaction transaction;
    if (!transaction.IsActive()) {
        return false;
    }
    // The wait-state updates may match nothing: the caller has checked who is free.
    return KeptChangeRequired(
               u"insert into gather_state (user_id,pc_server_num,pc_char_slot_num,assistant_id,dragon_id,"
               u"region_id,start_time,task_period) values(?1,?2,?3,?4,?5,?6,datetime('now', "
               u"'localtime'),?7);",
               userId, serverNum, slotNum, assistantId, dragonId, regionId, taskPeriodMinutes) &&
           SetAssistantWaitState(userId, serverNum, slotNum, assistantId, false) &&
           SetDragonWaitState(userId, serverNum, slotNum, dragonId, false) && transaction.Commit();
}

bool GetGather(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum, std::vector<GatherState>& states)
{
    // The column list and the reader below must agree: the reader takes the columns by position
    // and returns how many there are, which tells ReadOutings where the region starts.
    return ReadOutings(
        u"gather", u"assistant_id, dragon_id", CharacterScope(userId, serverNum, slotNum),
        [](const cSQLStatement& st, GatherState& state) {
            state.assistant_id = static_cast<std::uint8_t>(ColU32(st, 0));
            state.dragon_id = ColU32(st, 1);
            return 2;
        },
        states);
}

std::int32_t GetGatherCompleteCount(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum,
                                    std::uint8_t assistantId)
{
    // Received gatherings are counted as well, because the count serves as the next id. Leaving
    // them out would give the new gathering an id already used.
    return GatherReadCount(u"select COUNT(id) from gather_complete where %s and assistant_id = %u;",
                           CharacterScope(userId, serverNum, slotNum), assistantId);
}

bool SetGatherComplete(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum, std::uint8_t assistantId,
                       std::uint32_t* completeId)
{
    // The insert copies the running row and adds the id, the end time and an open receipt. The
    // planned period is not carried over, which is why GetGather works out a completed outing's
    // length from its two times.
    return GatherMoveToComplete(
        GetGatherCompleteCount(userId, serverNum, slotNum, assistantId),
        u"insert into gather_complete (user_id,pc_server_num,pc_char_slot_num,assistant_id,dragon_id,region_id,id,"
        u"start_time,end_time,receipt_of_item,receipt_time) select user_id,pc_server_num,pc_char_slot_num,"
        u"assistant_id,dragon_id,region_id,%u,start_time,%s,0,null from gather_state where %s and assistant_id = %u;",
        u"delete from gather_state where %s and assistant_id = %u;", CharacterScope(userId, serverNum, slotNum),
        assistantId, completeId);
}

bool SetGatherItems(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum, std::uint8_t assistantId,
                    std::uint32_t dragonId, std::uint32_t completeId, const std::vector<ItemPair>& items)
{
    // `completeId` is the id SetGatherComplete handed out. GetGatherItems looks the rows up by the
    // same six keys, so the dragon given here must be the one asked for later.
    return InsertItems(
        u"gather_items",
        u"user_id,pc_server_num,pc_char_slot_num,assistant_id,dragon_id,gather_complete_id,item_id,item_cnt",
        Numbers(u"%u, %u, %u, %u, %u, %u", userId, serverNum, slotNum, assistantId, dragonId, completeId), items);
}

bool GetGatherItems(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum, std::uint8_t assistantId,
                    std::uint32_t dragonId, std::uint32_t completeId, std::vector<ItemPair>& items)
{
    // The list is emptied before the read, so a failure does not leave items of an earlier call in
    // it. A gathering that found nothing gives an empty list and true.
    items.clear();
    return ForEachKeptRow(KeptWith(u"select item_id, item_cnt from gather_items where user_id = ?1 and pc_server_num = "
                                   u"?2 and pc_char_slot_num = ?3 and assistant_id = ?4 and dragon_id = ?5 and "
                                   u"gather_complete_id = ?6;",
                                   userId, serverNum, slotNum, assistantId, dragonId, completeId),
                          [&](const cSQLStatement& st) {
                              items.push_back({ColU32(st, 0), ColU32(st, 1)});
                          });
}

bool CheckUnpaidItemsInGatherComplete(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum,
                                      std::uint8_t assistantId, std::uint32_t dragonId,
                                      std::vector<std::uint32_t>& completeIds, std::uint32_t* count)
{
    // These ids are what GetGatherItems and SetUnpaidStateToPaidStateInGatherComplete take to hand
    // out each open gathering.
    completeIds.clear();
    if (!ForEachKeptRow(KeptWith(u"select id from gather_complete where user_id = ?1 and pc_server_num = ?2 and "
                                 u"pc_char_slot_num = ?3 and assistant_id = ?4 and dragon_id = ?5 and "
                                 u"receipt_of_item = 0;",
                                 userId, serverNum, slotNum, assistantId, dragonId),
                        [&](const cSQLStatement& st) { completeIds.push_back(ColU32(st, 0)); })) {
        return false;
    }
    // Written after every read that worked, even as 0, but left alone when the read failed. A
    // caller that sets it beforehand to a value of its own can tell a failure from an empty list.
    if (count != nullptr) {
        *count = static_cast<std::uint32_t>(completeIds.size());
    }
    return !completeIds.empty();
}

bool SetUnpaidStateToPaidStateInGatherComplete(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum,
                                               std::uint8_t assistantId, std::uint32_t completeId)
{
    // The dragon is not part of the key: ids are numbered per assistant, so the character, the
    // assistant and the id already name the gathering.
    return MarkReceived(KeptWith(u"select rowid from gather_complete where user_id = ?1 and pc_server_num = ?2 and "
                                 u"pc_char_slot_num = ?3 and assistant_id = ?4 and id = ?5 and receipt_of_item = 0;",
                                 userId, serverNum, slotNum, assistantId, completeId),
                        u"update gather_complete set receipt_of_item = 1, receipt_time = datetime('now', 'localtime') "
                        u"where rowid = ?1 and receipt_of_item = 0;");
}

bool GetFreeActivities(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum,
                       std::vector<FreeActivitiesState>& states)
{
    // Only the dragon's id comes before the region here, so the reader returns 1.
    return ReadOutings(
        u"free_activities", u"dragon_id", CharacterScope(userId, serverNum, slotNum),
        [](const cSQLStatement& st, FreeActivitiesState& state) {
            state.dragon_id = ColU32(st, 0);
            return 1;
        },
        states);
}

bool SetFreeActivities(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum, std::uint32_t dragonId,
                       std::uint16_t taskPeriodMinutes, std::uint16_t regionId)
{
    // One transaction covers the new row and the dragon's wait state. No assistant takes part, so
    // there is a single wait state to change.
    cTransaction transaction;
    if (!transaction.IsActive()) {
        return false;
    }
    return KeptChangeRequired(u"insert into free_activities_state (user_id,pc_server_num,pc_char_slot_num,dragon_id,"
                              u"region_id,start_time,task_period) values(?1,?2,?3,?4,?5,datetime('now', "
                              u"'localtime'),?6);",
                              userId, serverNum, slotNum, dragonId, regionId, taskPeriodMinutes) &&
           SetDragonWaitState(userId, serverNum, slotNum, dragonId, false) && transaction.Commit();
}

std::int32_t GetFreeActivitiesCompleteCount(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum,
                                            std::uint32_t dragonId)
{
    // As with gatherings, received rows are included so that the count is the next free id, here
    // for one dragon.
    return GatherReadCount(u"select COUNT(id) from free_activities_complete where %s and dragon_id = %u;",
                           CharacterScope(userId, serverNum, slotNum), dragonId);
}

bool SetFreeActivitiesComplete(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum,
                               std::uint32_t dragonId, std::uint32_t* completeId)
{
    // The numbering is per dragon, so two dragons of a character may both have a completion with
    // id 0; the id means something only together with its dragon.
    return GatherMoveToComplete(
        GetFreeActivitiesCompleteCount(userId, serverNum, slotNum, dragonId),
        u"insert into free_activities_complete (user_id,pc_server_num,pc_char_slot_num,dragon_id,region_id,id,"
        u"start_time,end_time,receipt_of_item,receipt_time) select user_id,pc_server_num,pc_char_slot_num,dragon_id,"
        u"region_id,%u,start_time,%s,0,null from free_activities_state where %s and dragon_id = %u;",
        u"delete from free_activities_state where %s and dragon_id = %u", CharacterScope(userId, serverNum, slotNum),
        dragonId, completeId);
}

bool SetFreeActivitiesItems(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum,
                            std::uint32_t dragonId, std::uint32_t completeId, const std::vector<ItemPair>& items)
{
    // Five numbers precede each item, matching the five key columns before item_id.
    return InsertItems(u"free_activities_items",
                       u"user_id,pc_server_num,pc_char_slot_num,dragon_id,free_activities_complete_id,item_id,item_cnt",
                       Numbers(u"%u, %u, %u, %u, %u", userId, serverNum, slotNum, dragonId, completeId), items);
}

bool GetFreeActivitiesItems(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum,
                            std::uint32_t dragonId, std::uint32_t completeId, std::vector<ItemPair>& items)
{
    cSQLStatement* st = KeptWith(u"select item_id, item_cnt from free_activities_items where user_id = ?1 and "
                                 u"pc_server_num = ?2 and pc_char_slot_num = ?3 and dragon_id = ?4 and "
                                 u"free_activities_complete_id = ?5;",
                                 userId, serverNum, slotNum, dragonId, completeId);
    // A statement that could not be had is answered before the list is emptied, so in that case
    // the caller's old items remain, unlike in GetGatherItems.
    if (st == nullptr) {
        return false;
    }
    items.clear();
    return ForEachKeptRow(st, [&](const cSQLStatement& row) { items.push_back({ColU32(row, 0), ColU32(row, 1)}); });
}

bool CheckUnpaidItemsInFreeActivitiesComplete(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum,
                                              std::uint32_t dragonId, std::vector<std::uint32_t>& completeIds)
{
    cSQLStatement* st = KeptWith(u"select id from free_activities_complete where user_id = ?1 and pc_server_num = ?2 "
                                 u"and pc_char_slot_num = ?3 and dragon_id = ?4 and receipt_of_item = 0;",
                                 userId, serverNum, slotNum, dragonId);
    if (st == nullptr) {
        return false;
    }
    // An empty list with a true result means that nothing waits to be received; the gathering
    // counterpart answers false in that case.
    completeIds.clear();
    return ForEachKeptRow(st, [&](const cSQLStatement& row) { completeIds.push_back(ColU32(row, 0)); });
}

bool SetUnpaidStateToPaidStateInFreeActivitiesComplete(std::uint32_t userId, std::uint16_t serverNum,
                                                       std::uint16_t slotNum, std::uint32_t dragonId,
                                                       std::uint32_t completeId)
{
    // Dragon and id together pick out the completion. Searching only for open receipts makes a
    // second call find no row and return false, so a caller that hands out items only on true does
    // so once.
    return MarkReceived(
        KeptWith(u"select rowid from free_activities_complete where user_id = ?1 and pc_server_num = ?2 and "
                 u"pc_char_slot_num = ?3 and dragon_id = ?4 and id = ?5 and receipt_of_item = 0;",
                 userId, serverNum, slotNum, dragonId, completeId),
        u"update free_activities_complete set receipt_of_item = 1, receipt_time = datetime('now', 'localtime') "
        u"where rowid = ?1 and receipt_of_item = 0;");
}

} // namespace Lumra::DB
