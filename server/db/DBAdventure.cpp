/*
 * Keeps a character's adventure runs in SQL tables: one row per entered stage with its progress,
 * one earnings row per character, and the pick-ups drawn at each step. AddAdventureMode creates
 * the stage row that the later updates need. SetStartAdventureStage then opens a run and empties
 * the earnings and that stage's pick-ups, SetNextAdventureStage moves it on, and clearing or
 * resetting it returns the row to idle. Functions return false when a statement fails and hand
 * answers back through reference parameters, so test the result before using the answer. No
 * transaction is opened here, although several functions run more than one statement.
 */
#include "server/db/DBAdventure.h"

#include "server/db/DBAccess.h"
#include "server/db/DBClock.h"
#include "server/db/DBConventions.h"
#include "server/db/DBRowColumns.h"
#include "server/db/DBRowHelpers.h"
#include "server/db/DBRows.h"

#include <string>
#include <string_view>

namespace Lumra::DB {

using RowHelpers::ForEachKeptRow;
using RowHelpers::ForEachRow;
using RowHelpers::KeptWith;
using RowHelpers::Select;

namespace {

// Written to the state column, so changing a number changes the meaning of stored rows. The state
// is separate from is_in_progress: a failed run has state 2 but keeps is_in_progress = 1 until it
// is reset, cleared or restarted.
constexpr std::int32_t kStateIdle = 0;
constexpr std::int32_t kStateRunning = 1;
constexpr std::int32_t kStateFailed = 2;

// Extends the character's condition to one stage, for a where clause. For region 2 and stage 5 the
// text ends in "and region_id = 2 and adventure_stage_info_id = 5". It only suits tables that have
// both of those columns; the acquisition list is addressed by character alone.
std::u16string StageScope(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum, std::uint16_t regionId,
                          std::uint16_t stageId)
{
    std::u16string scope;
    SafeFormat(scope, u"%s and region_id = %u and adventure_stage_info_id = %u",
               CharacterScope(userId, serverNum, slotNum), regionId, stageId);
    return scope;
}

// Formats and runs a select of one value per row.
template <typename F, typename... Args> bool ReadValue(F&& onRow, std::u16string_view format, const Args&... args)
{
    return Select(format, args...).Each(onRow);
}

// The player's row for one stage, read by one kept statement: is_in_progress,
// step, last_clear_step, clear_count. No row when the stage was never entered.
template <typename OnRow>
bool ReadStageRow(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum, std::uint16_t regionId,
                  std::uint16_t stageId, OnRow&& onRow)
{
    // The callbacks of the callers read columns by position: 0 is_in_progress, 1 step, 2
    // last_clear_step, 3 clear_count. Reordering the select means changing each of those callbacks
    // too. With no row the callback does not run, so an output keeps whatever it held before the
    // call.
    return ForEachKeptRow(KeptWith(u"select is_in_progress, step, last_clear_step, clear_count from "
                                   u"user_adventure_stage_info where user_id = ?1 and pc_server_num = ?2 and "
                                   u"pc_char_slot_num = ?3 and region_id = ?4 and adventure_stage_info_id = ?5;",
                                   userId, serverNum, slotNum, regionId, stageId),
                          onRow);
}

} // namespace

// The mere presence of a row is the answer, and its columns are ignored. A failed read also leaves
// exists false, so only a true return makes "not entered" trustworthy.
bool CheckAdventureMode(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum, std::uint16_t regionId,
                        std::uint16_t stageId, bool& exists)
{
    exists = false;
    return ReadStageRow(userId, serverNum, slotNum, regionId, stageId, [&](const cSQLStatement&) { exists = true; });
}

// Can be repeated without harm: a stage that already has a row is left untouched, which preserves
// its clear count and a run in progress. A new row starts enabled but idle, with step and
// last_clear_step at -1 and no clears.
bool AddAdventureMode(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum, std::uint16_t regionId,
                      std::uint16_t stageId)
{
    bool exists = false;
    // A failed read must stop here. Taken as "no row", it would lead to an insert for a stage that
    // may already have one.
    if (!CheckAdventureMode(userId, serverNum, slotNum, regionId, stageId, exists)) {
        return false;
    }
    if (exists) {
        return true;
    }
    // Kept, its values bound: a clear that opens the next stage adds it.
    cSQLStatement* st = RowHelpers::KeptWith(
        u"insert into user_adventure_stage_info (user_id,pc_server_num,pc_char_slot_num,region_id,"
        u"adventure_stage_info_id,enable_stage,clear_count,is_in_progress,step,last_updated,last_clear_time,"
        u"join_a_friend,friend_user_id,friend_pc_server_num,friend_pc_char_slot_num,friend_dragon_id,"
        u"friend_current_hp,friend_max_hp,friend_current_mp,friend_max_mp,friend_striking_power,"
        u"friend_defensive_power,friend_agility,frined_deck_index,state,last_clear_step) "
        u"values(?1,?2,?3,?4,?5,1,0,0,-1,datetime(?6, ?7, 'localtime'),null,0,null,null,null,null,null,null,null,"
        u"null,null,null,null,null,?8,-1);",
        userId, serverNum, slotNum, regionId, stageId);
    bool applied = false;
    // The stage key fills ?1 to ?5, the current time takes ?6 and ?7, and the state is therefore
    // bound as ?8. The bindings must all be in place before the statement runs.
    return st != nullptr && BindSqlNow(*st, 6) && st->Bind(8, kStateIdle) && RunChange(*st, applied) && applied;
}

// Having no run in progress is a successful read with found false and both ids 0. The select has
// no ordering, so if several stages were marked in progress, which one comes back is not defined.
bool GetAdventureStageInProgress(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum, bool& found,
                                 std::uint16_t& regionId, std::uint16_t& stageId)
{
    found = false;
    regionId = 0;
    stageId = 0;
    return ReadValue(
        [&](const cSQLStatement& st) {
            found = true;
            regionId = static_cast<std::uint16_t>(ColU32(st, 0));
            stageId = static_cast<std::uint16_t>(ColU32(st, 1));
        },
        u"select region_id, adventure_stage_info_id from user_adventure_stage_info where %s and is_in_progress = 1 "
        u"limit 1",
        CharacterScope(userId, serverNum, slotNum));
}

// Writes inProgress only when the stage has a row. Set it to false before the call if a stage that
// was never entered should count as not in progress.
bool AdventureStageIsInProgress(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum,
                                std::uint16_t regionId, std::uint16_t stageId, bool& inProgress)
{
    return ReadStageRow(userId, serverNum, slotNum, regionId, stageId,
                        [&](const cSQLStatement& st) { inProgress = ColFlag(st, 0); });
}

// Opens a run on an existing stage row, with or without a borrowed friend dragon. The friend's
// status is copied into the row, so later changes during the run go to that copy through
// SetAdventureFriendStatus and not to the dragon passed in.
bool SetStartAdventureStage(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum,
                            std::uint16_t regionId, std::uint16_t stageId, bool withFriend, std::uint32_t friendUserId,
                            std::uint16_t friendServerNum, std::uint16_t friendSlotNum, std::uint32_t friendDragonId,
                            std::uint8_t friendDeckIndex, const DragonInfo* friendDragon)
{
    // The friend branch dereferences the dragon, so a missing one is refused before anything is
    // written.
    if (withFriend && friendDragon == nullptr) {
        return false;
    }
    const std::u16string scope = StageScope(userId, serverNum, slotNum, regionId, stageId);
    bool applied = false;
    bool ran = false;
    if (withFriend) {
        // max_hp and max_mp are each passed twice below, for the current and the maximum column.
        // The friend thus enters at full strength whatever its current values are: with 40 of 100
        // hp it starts the run at 100 of 100.
        const DragonStatus& s = friendDragon->status;
        ran = ExecuteChange(
            applied,
            u"update user_adventure_stage_info set is_in_progress = 1, step = -1, last_clear_step = -1, "
            u"last_updated = %s, join_a_friend = 1, friend_user_id = %u, friend_pc_server_num = %u, "
            u"friend_pc_char_slot_num = %u, friend_dragon_id = %u, friend_current_hp = %d, friend_max_hp = %d, "
            u"friend_current_mp = %d, friend_max_mp = %d, friend_striking_power = %u, friend_defensive_power = %u, "
            u"friend_agility = %u, frined_deck_index = %u, state = %d where %s;",
            SqlNowLocal(), friendUserId, friendServerNum, friendSlotNum, friendDragonId, s.max_hp, s.max_hp, s.max_mp,
            s.max_mp, s.striking_power, s.defensive_power, s.agility, static_cast<std::uint32_t>(friendDeckIndex),
            kStateRunning, scope);
    } else {
        ran = ExecuteChange(applied,
                            u"update user_adventure_stage_info set is_in_progress = 1, step = -1, "
                            u"last_clear_step = -1, last_updated = %s, %s, state = %d where %s;",
                            SqlNowLocal(), kStageFriendCleared, kStateRunning, scope);
    }
    bool forgotten = false;
    // The earnings and old pick-ups are dropped only after the stage row was really changed, so
    // starting a stage without a row leaves them alone. The earnings belong to the character as a
    // whole, the pick-ups to this stage. The flag of the delete is not tested because a first run
    // has no pick-ups to remove.
    return ran && applied && ResetAdventureStageAcquisitionList(userId, serverNum, slotNum) &&
           ExecuteChange(forgotten, u"delete from user_adventure_stage_pick_up_item_info where %s;", scope);
}

// Both assignments read the row as it was before the update, so last_clear_step receives the old
// step. A fresh run at step -1 becomes step 0 with last_clear_step -1; the next call gives step 1
// with last_clear_step 0. The call fails when the stage has no row.
bool SetNextAdventureStage(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum, std::uint16_t regionId,
                           std::uint16_t stageId)
{
    // Every step of a run moves on: kept, its values bound.
    cSQLStatement* st = KeptWith(u"update user_adventure_stage_info set last_clear_step = step, step = step + 1, "
                                 u"last_updated = datetime(?6, ?7, 'localtime') where user_id = ?1 and pc_server_num "
                                 u"= ?2 and pc_char_slot_num = ?3 and region_id = ?4 and adventure_stage_info_id = ?5;",
                                 userId, serverNum, slotNum, regionId, stageId);
    bool applied = false;
    return st != nullptr && BindSqlNow(*st, 6) && RunChange(*st, applied) && applied;
}

// Stores how the friend stands, current values included, so that the run can go on from there. The
// join_a_friend condition keeps friend values out of a run started without one; such a call
// changes nothing and is not reported through the applied flag.
bool SetAdventureFriendStatus(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum,
                              std::uint16_t regionId, std::uint16_t stageId, const DragonStatus& c)
{
    bool applied = false;
    return ExecuteChange(applied,
                         u"update user_adventure_stage_info set friend_current_hp = %d, friend_max_hp = %d, "
                         u"friend_current_mp = %d, friend_max_mp = %d, friend_striking_power = %u, "
                         u"friend_defensive_power = %u, friend_agility = %u, last_updated = %s "
                         u"where %s and join_a_friend = 1;",
                         c.current_hp, c.max_hp, c.current_mp, c.max_mp, c.striking_power, c.defensive_power, c.agility,
                         SqlNowLocal(), StageScope(userId, serverNum, slotNum, regionId, stageId));
}

// Ends the run, stamps the clear time and returns the row to idle. The character's earnings are
// emptied as well, so read them with GetAdventureStageAcquisitionList before this call. With
// countClear false the time is still stamped but clear_count stays as it was.
bool SetClearAdventureStage(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum,
                            std::uint16_t regionId, std::uint16_t stageId, bool countClear)
{
    // Kept in two shapes (the clear counted or not): ?1-?5 the stage, ?6/?7 now.
    const auto text = [](bool counted) {
        std::u16string sql;
        SafeFormat(sql,
                   u"update user_adventure_stage_info set is_in_progress = 0, step = -1, last_clear_step = -1, %s "
                   u"last_updated = datetime(?6, ?7, 'localtime'), last_clear_time = datetime(?6, ?7, 'localtime'), "
                   u"%s, state = %d where user_id = ?1 and pc_server_num = ?2 and pc_char_slot_num = ?3 and "
                   u"region_id = ?4 and adventure_stage_info_id = ?5;",
                   counted ? u"clear_count = clear_count + 1," : u"", kStageFriendCleared, kStateIdle);
        return sql;
    };
    // Each text is formatted once, on first use, and then reused. The state and the optional
    // clear_count part are written into the text itself, which is why two texts exist, while the
    // stage key and time are bound at each call.
    static const std::u16string counted = text(true);
    static const std::u16string uncounted = text(false);
    cSQLStatement* st = KeptWith(countClear ? counted : uncounted, userId, serverNum, slotNum, regionId, stageId);
    bool applied = false;
    return st != nullptr && BindSqlNow(*st, 6) && RunChange(*st, applied) && applied &&
           ResetAdventureStageAcquisitionList(userId, serverNum, slotNum);
}

// Marks the failure only. is_in_progress, step, the friend's values and the earnings stay, so that
// RestartAdventureStage can resume the run at the same step, and CheckFailedAdventureStage can
// find it.
bool SetFailedAdventureStage(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum,
                             std::uint16_t regionId, std::uint16_t stageId)
{
    bool applied = false;
    return ExecuteChange(applied, u"update user_adventure_stage_info set last_updated = %s, state = %d where %s;",
                         SqlNowLocal(), kStateFailed, StageScope(userId, serverNum, slotNum, regionId, stageId));
}

// Resumes a failed run where it stopped, with the friend's hp and mp refilled from the stored
// maximums. The state condition limits it to failed runs, so a running or idle stage is not
// refilled. The return value does not tell whether a row matched, because applied is not tested.
bool RestartAdventureStage(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum, std::uint16_t regionId,
                           std::uint16_t stageId)
{
    bool applied = false;
    return ExecuteChange(applied,
                         u"update user_adventure_stage_info set last_updated = %s, state = %d, "
                         u"friend_current_hp = friend_max_hp, friend_current_mp = friend_max_mp "
                         u"where %s and state = %d;",
                         SqlNowLocal(), kStateRunning, StageScope(userId, serverNum, slotNum, regionId, stageId),
                         kStateFailed);
}

// Abandons one stage's run without touching clear_count or last_clear_time. The earnings are
// emptied even if the stage row did not match, since only the success of the statement is tested.
bool SetResetAdventureStage(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum,
                            std::uint16_t regionId, std::uint16_t stageId)
{
    bool applied = false;
    return ExecuteChange(applied,
                         u"update user_adventure_stage_info set is_in_progress = 0, step = -1, last_clear_step = -1, "
                         u"last_updated = %s, %s, state = %d where %s;",
                         SqlNowLocal(), kStageFriendCleared, kStateIdle,
                         StageScope(userId, serverNum, slotNum, regionId, stageId)) &&
           ResetAdventureStageAcquisitionList(userId, serverNum, slotNum);
}

// Abandons whatever the character has in progress, running or failed, and empties the earnings.
// Stages that are not in progress are left out by the condition, and last_updated is not changed.
bool SetResetAdventureStageAll(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum)
{
    bool applied = false;
    return ExecuteChange(applied,
                         u"update user_adventure_stage_info set is_in_progress = 0, step = -1, last_clear_step = -1, "
                         u"%s, state = %d where %s and is_in_progress = 1;",
                         kStageFriendCleared, kStateIdle, CharacterScope(userId, serverNum, slotNum)) &&
           ResetAdventureStageAcquisitionList(userId, serverNum, slotNum);
}

// A count gives one row even when nothing matches, so a successful read sets any to true or false.
// Both conditions are needed: the run must still be in progress and marked failed.
bool CheckFailedAdventureStage(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum, bool& any)
{
    return ReadValue([&](const cSQLStatement& st) { any = ColU32(st, 0) != 0; },
                     u"select COUNT(is_in_progress) from user_adventure_stage_info where %s and is_in_progress = 1 "
                     u"and state = %d;",
                     CharacterScope(userId, serverNum, slotNum), kStateFailed);
}

// Despite the name, this changes data: failed runs of the character go back to idle. A run in
// progress with state 1 is left alone and can continue. The earnings are not emptied here;
// SetStartAdventureStage does that before the next run.
bool CheckAdventureStageAll(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum)
{
    bool any = false;
    if (!CheckFailedAdventureStage(userId, serverNum, slotNum, any)) {
        return false;
    }
    if (!any) {
        return true;
    }
    bool applied = false;
    return ExecuteChange(applied,
                         u"update user_adventure_stage_info set is_in_progress = 0, step = -1, last_clear_step = -1, "
                         u"%s, state = %d where %s and is_in_progress = 1 and state = %d;",
                         kStageFriendCleared, kStateIdle, CharacterScope(userId, serverNum, slotNum), kStateFailed);
}

// Writes step only when the stage has a row, so give it a starting value before the call. A stored
// step of -1 means that the run has not moved to its first step, or that no run is open.
bool GetAdventureStageStep(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum, std::uint16_t regionId,
                           std::uint16_t stageId, std::int32_t& step)
{
    return ReadStageRow(userId, serverNum, slotNum, regionId, stageId,
                        [&](const cSQLStatement& st) { step = ColI32(st, 1); });
}

// Marks the current step as cleared without moving on. At step 3 with last_clear_step 2, both
// become 3; SetNextAdventureStage would instead give step 4 with last_clear_step 3.
bool SetAdventureStageLastClearStep(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum,
                                    std::uint16_t regionId, std::uint16_t stageId)
{
    return RowHelpers::KeptChange(u"update user_adventure_stage_info set last_clear_step = step where user_id = ?1 and "
                                  u"pc_server_num = ?2 and pc_char_slot_num = ?3 and region_id = ?4 and "
                                  u"adventure_stage_info_id = ?5;",
                                  userId, serverNum, slotNum, regionId, stageId);
}

// Gives -1 both for a stage without a row and for one with no cleared step, so the two cannot be
// told apart by this value.
bool GetAdventureStageLastClearStep(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum,
                                    std::uint16_t regionId, std::uint16_t stageId, std::int32_t& lastClearStep)
{
    lastClearStep = -1;
    return ReadStageRow(userId, serverNum, slotNum, regionId, stageId,
                        [&](const cSQLStatement& st) { lastClearStep = ColI32(st, 2); });
}

// Leaves clearCount as the caller set it when the stage was never entered; start it at 0 to read
// that case as no clears.
bool GetAdventureStageClearCount(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum,
                                 std::uint16_t regionId, std::uint16_t stageId, std::uint32_t& clearCount)
{
    return ReadStageRow(userId, serverNum, slotNum, regionId, stageId,
                        [&](const cSQLStatement& st) { clearCount = ColU32(st, 3); });
}

// Adds to the character's running totals, so passing the full total again would count it twice.
// The stored item text only grows: an item earned twice appears twice, and
// GetAdventureStageAcquisitionList joins the entries when reading.
bool AddAdventureStageAcquisitionList(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum,
                                      std::uint32_t exp, std::int32_t gold, std::int32_t cash,
                                      const std::vector<ItemPair>& items)
{
    // ",id,count" per pair, appended to what the run earned before.
    std::u16string itemText;
    std::u16string piece;
    for (const ItemPair& pair : items) {
        // Pairs {5, 2} and {7, 1} give ",5,2,7,1". The comma in front of each id lets the text be
        // joined to an empty or a filled column without a check. With no items the text stays
        // empty and the column keeps its content.
        SafeFormat(piece, u",%u,%u", pair.item_id, pair.count);
        itemText += piece;
    }
    return RowHelpers::KeptChangeRequired(u"update user_adventure_stage_acquisition_list set exp = exp + ?2, gold = "
                                          u"gold + ?3, cash = cash + ?4, item = item||?1 where user_id = ?5 and "
                                          u"pc_server_num = ?6 and pc_char_slot_num = ?7;",
                                          itemText, exp, gold, cash, userId, serverNum, slotNum);
}

// Turns the stored text back into pairs, one per item id, in the order in which the ids first
// appear. Without a row the totals are 0 and the list is empty.
bool GetAdventureStageAcquisitionList(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum,
                                      std::uint32_t& exp, std::int32_t& gold, std::int32_t& cash,
                                      std::vector<ItemPair>& items)
{
    exp = 0;
    gold = 0;
    cash = 0;
    items.clear();
    return ForEachKeptRow(
        KeptWith(u"select exp, gold, cash, item from user_adventure_stage_acquisition_list where user_id = ?1 and "
                 u"pc_server_num = ?2 and pc_char_slot_num = ?3;",
                 userId, serverNum, slotNum),
        [&](const cSQLStatement& st) {
            cRowColumns(st).Read(exp, gold, cash);
            items.clear();
            const char* text = st.ColumnText(3);
            const std::string_view item = text != nullptr ? text : "";
            // Values after the leading comma, two by two; an odd value at the
            // end is dropped.
            std::vector<std::uint32_t> values;
            std::size_t start = 0;
            bool first = true;
            // Runs one position past the end so that the last value, which has no comma after it,
            // is also taken. In ",5,2" the comma at 0 closes the empty first piece, the one at 2
            // closes "5", and the end at 4 closes "2".
            for (std::size_t i = 0; i <= item.size(); ++i) {
                if (i < item.size() && item[i] != ',') {
                    continue;
                }
                // At the end of the text a piece counts only if it has characters, so an empty
                // text or a trailing comma adds no value.
                if (i < item.size() || start < item.size()) {
                    if (!first) {
                        // The copy into a std::string supplies the terminating zero that a piece
                        // cut out of the view does not have.
                        values.push_back(ToU32(std::string(item.substr(start, i - start)).c_str()));
                    }
                    first = false;
                }
                start = i + 1;
            }
            for (std::size_t v = 0; v + 1 < values.size(); v += 2) {
                const ItemPair pair{values[v], values[v + 1]};
                bool merged = false;
                // Adds repeated ids together: ",5,2,7,1,5,3" yields {5, 5} and {7, 1}. The linear
                // search keeps the first-seen order.
                for (ItemPair& kept : items) {
                    if (kept.item_id == pair.item_id) {
                        kept.count += pair.count;
                        merged = true;
                        break;
                    }
                }
                if (!merged) {
                    items.push_back(pair);
                }
            }
        });
}

// Called when a run starts, is cleared or is reset. The item column is set to an empty text and
// not to null, because in SQL joining a text to null gives null and later earnings would be lost.
// Success does not depend on applied.
bool ResetAdventureStageAcquisitionList(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum)
{
    cSQLStatement* st = KeptWith(u"update user_adventure_stage_acquisition_list set exp = 0, gold = 0, cash = 0, "
                                 u"item = '' where user_id = ?1 and pc_server_num = ?2 and pc_char_slot_num = ?3;",
                                 userId, serverNum, slotNum);
    bool applied = false;
    return st != nullptr && RunChange(*st, applied);
}

// Records what the box of one step gave, one row per pair. It stops at the first insert that
// fails, and rows inserted before that are not removed here, so undoing them is left to the
// caller.
bool AddAdventureStagePickUpItems(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum,
                                  std::uint16_t regionId, std::uint16_t stageId, std::int32_t step,
                                  const std::vector<ItemPair>& drawn)
{
    std::vector<ItemPair> rows = drawn;
    if (rows.empty()) {
        // A box that gave nothing still needs a row, since IsAdventureStageItemBoxOpened counts
        // rows. The pair {0, 0} marks it as opened, so code reading this table must not take item
        // 0 for a real pick-up.
        rows.push_back({0, 0});
    }
    const std::u16string now = SqlNowLocal();
    for (const ItemPair& pair : rows) {
        bool applied = false;
        if (!ExecuteChange(applied,
                           u"insert into user_adventure_stage_pick_up_item_info (user_id, pc_server_num, "
                           u"pc_char_slot_num, region_id, adventure_stage_info_id, step, item_id, item_cnt, "
                           u"pick_up_time) values (%u, %u, %u, %u, %u, %d, %u, %u, %s);",
                           userId, serverNum, slotNum, regionId, stageId, step, pair.item_id, pair.count, now) ||
            !applied) {
            return false;
        }
    }
    return true;
}

// One row for the step is enough, including the {0, 0} row of an empty box. Clearing or resetting
// the stage keeps these rows; the next SetStartAdventureStage deletes them, and the boxes then
// count as unopened again.
bool IsAdventureStageItemBoxOpened(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum,
                                   std::uint16_t regionId, std::uint16_t stageId, std::int32_t step, bool& opened)
{
    opened = false;
    return ReadValue([&](const cSQLStatement& st) { opened = ColU32(st, 0) != 0; },
                     u"select count(*) from user_adventure_stage_pick_up_item_info where %s and step = %d;",
                     StageScope(userId, serverNum, slotNum, regionId, stageId), step);
}

} // namespace Lumra::DB
