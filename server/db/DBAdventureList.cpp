/*
 * Reads a region's adventure stages for a character, counts stages for the progress rate and
 * decides whether a run may start. StageSelect picks one of two kept selects with a common column
 * list and binds the character, region and now; the public reads step it, and FillEntry copies the
 * columns by position while RemainingWindow turns columns 19..25 into one time left. The column
 * order and those readers must therefore change together. IsReadyToAdventureStage goes another
 * way: it asks GetAdventureStageLimits which windows exist, then has the database test one of
 * them.
 */
#include "server/db/DBAdventureList.h"

#include "framework/Text.h"
#include "server/db/DBAccess.h"
#include "server/db/DBClock.h"
#include "server/db/DBConventions.h"
#include "server/db/DBRowColumns.h"
#include "server/db/DBRows.h"

#include <cstdlib>
#include <limits>

namespace Lumra::DB {

namespace {

constexpr int kRemainingColumn = 19;

// The stage read of the list and of one entry, kept prepared: ?1..?3 the
// character, ?4 the region, ?5/?6 now (see BindSqlNow), ?7 the stage of the
// one-entry read. Columns 19..25 give the seconds left in each window.
#define WYRM_STAGE_NOW_LOCAL u"datetime(?5,?6,'localtime')"
// strftime('%s') reads this local datetime as if it were UTC. The other side of each subtraction
// is a local datetime read the same way, so the shift cancels and wall-clock seconds remain.
#define WYRM_STAGE_NOW_SECONDS u"strftime('%s'," WYRM_STAGE_NOW_LOCAL u")"
// The week ends on Saturday at 23:59:59: from a Wednesday, 'weekday 6' moves to Saturday 00:00,
// '+1 day' to Sunday 00:00 and '-1 second' back. On a Saturday 'weekday 6' stays put. The seconds
// for day, month and week are computed even for a stage without that rule, so the rule column
// before them has to be checked.
constexpr std::u16string_view kStageSelect =
    u"select adventure_stage_info_id, enable_stage, clear_count, script_name, step, last_clear_step, "
    u"join_a_friend, friend_user_id, friend_pc_server_num, friend_pc_char_slot_num, friend_dragon_id, "
    u"friend_current_hp, friend_max_hp, friend_current_mp, friend_max_mp, friend_striking_power, "
    u"friend_defensive_power, friend_agility, frined_deck_index, "
    u"strftime('%s',datetime(fall_back_time)) - " WYRM_STAGE_NOW_SECONDS u", dayofweek, "
    u"strftime('%s',datetime(date(" WYRM_STAGE_NOW_LOCAL u"), '+86399 Second')) - " WYRM_STAGE_NOW_SECONDS u", "
    // The month is the UTC date's; its end is taken as a local moment.
    u"month, strftime('%s',datetime(date(?5,?6,'start of month','+1 month','-1 day'), '+86399 Second')) "
    u"- " WYRM_STAGE_NOW_SECONDS u", "
    u"week, "
    u"strftime('%s',"
    u"datetime"
    u"(" WYRM_STAGE_NOW_LOCAL u",'start of day','weekday 6','+1 day','-1 second')) - " WYRM_STAGE_NOW_SECONDS u" "
    u"from user_adventure_stage_info natural join adventure_stage_info "
    u"where user_id = ?1 and pc_server_num = ?2 and pc_char_slot_num = ?3 and region_id = ?4 "
    u"and adventure_stage_info.id = user_adventure_stage_info.adventure_stage_info_id ";
// Only the stages available now.
constexpr std::u16string_view kAvailableNow = u"and ((adventure_stage_info.fall_back_time is null) or "
                                              u"(adventure_stage_info.fall_back_time >= " WYRM_STAGE_NOW_LOCAL u")) "
                                              u"and ((adventure_stage_info.dayofweek is null) or "
                                              u"(adventure_stage_info.dayofweek = (strftime('%w',?5,?6) + 1))) "
                                              u"and ((adventure_stage_info.month is null) or "
                                              u"(adventure_stage_info.month = (strftime('%m',?5,?6) + 0))) "
                                              u"and ((adventure_stage_info.week is null) or "
                                              u"(adventure_stage_info.week = (strftime('%W',?5,?6) + 1)));";
constexpr std::u16string_view kOneStage = u"and user_adventure_stage_info.adventure_stage_info_id = ?7;";
#undef WYRM_STAGE_NOW_SECONDS
#undef WYRM_STAGE_NOW_LOCAL

// Null when the statement is unavailable or a bind fails. ?7 occurs only in the one-stage text and
// is left to the caller, who must bind it before stepping.
cSQLStatement* StageSelect(bool oneStage, std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum,
                           std::uint16_t regionId)
{
    static const std::u16string all = std::u16string(kStageSelect) + std::u16string(kAvailableNow);
    static const std::u16string one = std::u16string(kStageSelect) + std::u16string(kOneStage);
    cSQLStatement* st = Kept(oneStage ? one : all);
    if (st == nullptr || !st->Bind(1, userId) || !st->Bind(2, serverNum) || !st->Bind(3, slotNum) ||
        !st->Bind(4, regionId) || !BindSqlNow(*st, 5)) {
        return nullptr;
    }
    return st;
}

// Milliseconds of a count of seconds; nothing left for a moment passed, and
// the most a 32-bit count holds for one far away.
std::uint32_t Milliseconds(const char* seconds)
{
    const long long value = seconds != nullptr ? std::strtoll(seconds, nullptr, 10) : 0;
    if (value <= 0) {
        return 0;
    }
    // The limit is 4294967 seconds, which gives 4294967000 ms and still fits; 4294968 would pass
    // 4294967295 and wrap to a short time, so it saturates instead.
    constexpr long long kMaxSeconds = std::numeric_limits<std::uint32_t>::max() / 1000;
    if (value > kMaxSeconds) {
        return std::numeric_limits<std::uint32_t>::max();
    }
    return static_cast<std::uint32_t>(value * 1000);
}

// Time left in the stage's window (columns 19..25); a later window overrides
// an earlier one.
std::uint32_t RemainingWindow(const cSQLStatement& st)
{
    std::uint32_t remaining = Milliseconds(st.ColumnText(kRemainingColumn));
    // Visits the rule columns 20 (day), 22 (month) and 24 (week), each followed by its seconds. A
    // stage with both a day and a month rule first takes column 21, then replaces it with column
    // 23. With no rule set, the fall-back time stands, and a null one gives 0.
    for (int column = kRemainingColumn + 1; column <= kRemainingColumn + 5; column += 2) {
        if (!st.IsNull(column)) {
            remaining = Milliseconds(st.ColumnText(column + 1));
        }
    }
    return remaining;
}

// Without a joined friend the friend fields are not written, so a reused entry keeps its old ones.
// Leaving those columns unread is harmless to the time left, which is read by absolute column
// number.
void FillEntry(const cSQLStatement& st, AdventureStageEntry& entry)
{
    // The script name (column 3) is not part of the entry.
    cRowColumns columns(st);
    columns.Read(entry.stage_id, entry.enabled, entry.clear_count).Skip();
    columns.Read(entry.step, entry.last_clear_step, entry.friend_joined);
    if (entry.friend_joined) {
        columns.Read(entry.friend_user_id, entry.friend_server_num, entry.friend_slot_num, entry.friend_dragon_id)
            .Read(entry.friend_current_hp, entry.friend_max_hp, entry.friend_current_mp, entry.friend_max_mp)
            .Read(entry.friend_striking_power, entry.friend_defensive_power, entry.friend_agility,
                  entry.friend_deck_index);
    }
    entry.remaining_ms = RemainingWindow(st);
}

std::u16string ScriptName(const cSQLStatement& st)
{
    const char* text = st.ColumnText(3);
    return text != nullptr ? FromUtf8(text) : std::u16string();
}

// The first column of a one-value kept select, reset after its row (a kept
// read left on a row would hold its snapshot open).
bool ReadKeptCount(cSQLStatement& st, std::uint32_t& count)
{
    // COUNT gives a row even when nothing matches, so a missing row means the read failed, not
    // that the count is zero.
    count = 0;
    if (st.Step() != cSQLStatement::kRow) {
        return false;
    }
    count = ColU32(st, 0);
    st.Reset();
    return true;
}

} // namespace

// Entry and script name are appended together, a null name as an empty string, so equal indexes
// belong to the same stage. When a step fails midway the result is false and both vectors hold the
// rows read so far.
bool GetAdventureStageInfoAll(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum,
                              std::uint16_t regionId, std::vector<AdventureStageEntry>& entries,
                              std::vector<std::u16string>& scriptNames)
{
    entries.clear();
    scriptNames.clear();
    cSQLStatement* st = StageSelect(false, userId, serverNum, slotNum, regionId);
    if (st == nullptr) {
        return false;
    }
    cSQLStatement::eStep step;
    while ((step = st->Step()) == cSQLStatement::kRow) {
        entries.emplace_back();
        FillEntry(*st, entries.back());
        scriptNames.push_back(ScriptName(*st));
    }
    return step == cSQLStatement::kDone;
}

bool GetAdventureStageInfo(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum, std::uint16_t regionId,
                           std::uint16_t stageId, AdventureStageEntry& entry, std::u16string& scriptName)
{
    cSQLStatement* st = StageSelect(true, userId, serverNum, slotNum, regionId);
    if (st == nullptr || !st->Bind(7, stageId)) {
        return false;
    }
    // A failed step and a stage that is not open look alike to the caller; in both cases entry and
    // scriptName are untouched.
    if (st->Step() != cSQLStatement::kRow) {
        st->Reset();
        return false;
    }
    FillEntry(*st, entry);
    scriptName = ScriptName(*st);
    // A kept read left on a row would hold its snapshot open.
    st->Reset();
    return true;
}

bool GetAdventrueCnt(std::uint32_t& count)
{
    cSQLStatement* st = Kept(u"select COUNT(region_id) from adventure_stage_info where region_id < ?1;");
    return st != nullptr && st->Bind(1, kFirstSpecialRegion) && ReadKeptCount(*st, count);
}

// Counts rows, not clears: a stage cleared five times adds one. A character without cleared stages
// gets 0 and true.
bool GetAdventrueCnt(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum, std::uint32_t& count)
{
    cSQLStatement* st = Kept(u"select COUNT(region_id) from user_adventure_stage_info where user_id = ?1 and "
                             u"pc_server_num = ?2 and pc_char_slot_num = ?3 and region_id < ?4 and clear_count > 0;");
    return st != nullptr && st->Bind(1, userId) && st->Bind(2, serverNum) && st->Bind(3, slotNum) &&
           st->Bind(4, kFirstSpecialRegion) && ReadKeptCount(*st, count);
}

// Looks only at whether each limit is null, not at its value. The flags are cleared first, so they
// are all false after a failure too.
bool GetAdventureStageLimits(std::uint16_t regionId, std::uint16_t stageId, bool& hasFallBackTime, bool& hasDayOfWeek,
                             bool& hasMonth, bool& hasWeek)
{
    hasFallBackTime = hasDayOfWeek = hasMonth = hasWeek = false;
    std::u16string sql;
    cSQLStatement st;
    if (!Format(sql,
                u"select fall_back_time, dayofweek, month, week from adventure_stage_info where region_id = %u "
                u"and id = %u;",
                regionId, stageId) ||
        !Prepare(sql, st) || st.Step() != cSQLStatement::kRow) {
        return false;
    }
    hasFallBackTime = !st.IsNull(0);
    hasDayOfWeek = !st.IsNull(1);
    hasMonth = !st.IsNull(2);
    hasWeek = !st.IsNull(3);
    return true;
}

bool IsReadyToAdventureStage(std::uint16_t regionId, std::uint16_t stageId, bool& ready)
{
    ready = false;
    bool fallBack = false;
    bool dayOfWeek = false;
    bool month = false;
    bool week = false;
    // A false return means the stage is missing or a query failed; a closed window is reported as
    // true with `ready` false.
    if (!GetAdventureStageLimits(regionId, stageId, fallBack, dayOfWeek, month, week)) {
        return false;
    }
    if (!fallBack && !dayOfWeek && !month && !week) {
        ready = true;
        return true;
    }
    const std::u16string nowUtc = SqlNowArgs();
    std::u16string test;
    bool built = false;
    // Percent signs are doubled because this text passes through SafeFormat; the finished test is
    // later inserted as an argument. With a fall-back time of 12:00:00 a run may start up to and
    // including 12:01:00, but not at 12:01:01.
    if (fallBack) {
        // Compared as numbers: strftime gives text, which would always sort
        // above a number. A minute's grace for a run selected just before.
        built = SafeFormat(test,
                           u"(cast(strftime('%%s',datetime(fall_back_time)) as integer) + %u) >= "
                           u"cast(strftime('%%s',%s) as integer)",
                           60u, SqlNowLocal());
    } else if (dayOfWeek) {
        // '%w' counts from 0 for Sunday, so the stored day runs from 1 (Sunday) to 7 (Saturday).
        built = SafeFormat(test, u"dayofweek = (strftime('%%w',%s) + 1)", nowUtc);
    } else if (month) {
        // Adding 0 turns the text '05' into the number 5, which the stored month can equal.
        built = SafeFormat(test, u"month = (strftime('%%m',%s) + 0)", nowUtc);
    } else {
        // '%W' starts at 00 for the days before the year's first Monday, so the stored week starts
        // at 1.
        built = SafeFormat(test, u"week = (strftime('%%W',%s) + 1)", nowUtc);
    }
    std::u16string sql;
    cSQLStatement st;
    if (!built ||
        !Format(sql, u"select %s from adventure_stage_info where region_id = %u and id = %u;", test, regionId,
                stageId) ||
        !Prepare(sql, st) || st.Step() != cSQLStatement::kRow) {
        return false;
    }
    ready = ColI32(st, 0) != 0;
    return true;
}

} // namespace Lumra::DB
