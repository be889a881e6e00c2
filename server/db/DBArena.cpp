/*
 * Finds arena opponents and rankings, lists the time windows of a character's regions, and stores
 * points and fights. GetMatchCharacters and GetRankingList first collect their rows, finalize the
 * select, and then let ReadNames query the name of each record by the keys just filled in. A
 * failed lookup therefore makes the call false although the output already holds rows.
 * SetArenaPoint and SetArenaInfo are independent writes: neither calls the other, so a caller that
 * wants both the points and the fight record must make both calls.
 */
#include "server/db/DBArena.h"

#include "server/db/DBAccess.h"
#include "server/db/DBClock.h"
#include "server/db/DBConventions.h"
#include "server/db/DBRowColumns.h"
#include "server/db/DBRowHelpers.h"
#include "server/db/DBRows.h"

#include <algorithm>
#include <limits>

namespace Lumra::DB {

namespace {

// The character name of pc_info, at most 16 units, into a record; empty when
// the character has no row. Not GetPCIDName: that one cuts names to 15 units.
bool ReadName(MatchCharacterInfo& record)
{
    std::u16string sql;
    cSQLStatement st;
    if (!Format(sql, u"select char_name from pc_info where user_id = %u and server_num = %u and char_slot_num = %u;",
                record.user_id, record.server_num, record.char_slot_num) ||
        !Prepare(sql, st)) {
        return false;
    }
    const auto step = st.Step();
    // An error is told apart from a missing row here, since a character without a row is a valid
    // result with an empty name.
    if (step == cSQLStatement::kError) {
        return false;
    }
    // Clears the whole array, so a shorter name leaves no units of an earlier one behind.
    std::fill(std::begin(record.char_name), std::end(record.char_name), u'\0');
    if (step == cSQLStatement::kRow) {
        ToText(record.char_name, 17, st.ColumnText(0));
    }
    return st.Finalize();
}

// Stops at the first failure, leaving the records after it without a looked-up name.
bool ReadNames(std::vector<MatchCharacterInfo>& records)
{
    for (auto& record : records) {
        if (!ReadName(record)) {
            return false;
        }
    }
    return true;
}

// Seconds of a window into milliseconds: a negative or missing value is 0, a
// window beyond the 32-bit millisecond range reads as the longest one.
std::uint32_t WindowMs(const cSQLStatement& st, int column)
{
    if (st.IsNull(column)) {
        return 0;
    }
    const std::int64_t seconds = st.ColumnInt64(column);
    if (seconds <= 0) {
        return 0;
    }
    constexpr std::int64_t kMax = std::numeric_limits<std::uint32_t>::max();
    // 4294967 seconds is the last value whose milliseconds fit 32 bits; from 4294968 on, the cast
    // would wrap to a short window.
    return seconds > kMax / 1000 ? static_cast<std::uint32_t>(kMax) : static_cast<std::uint32_t>(seconds * 1000);
}

} // namespace

bool CheckEntityID(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum, bool isAssistant,
                   std::uint32_t id)
{
    std::u16string sql;
    cSQLStatement st;
    // In SQLite a unary plus keeps a condition from being served by an index. For dragon_info the
    // user and slot conditions thus only filter rows, while the server and id conditions can still
    // drive the lookup.
    if (!Format(sql,
                u"select COUNT(id) from %s where %suser_id = %u and pc_server_num = %u and %spc_char_slot_num = %u "
                u"and id = %u;",
                isAssistant ? u"assistant_info" : u"dragon_info", isAssistant ? u"" : u"+", userId, serverNum,
                isAssistant ? u"" : u"+", slotNum, id) ||
        !Prepare(sql, st)) {
        return false;
    }
    std::int32_t count = 0;
    if (!RowHelpers::ForEachKeptRow(&st, [&](const cSQLStatement& row) { count = ColI32(row, 0); })) {
        return false;
    }
    // A failed query also returns false, so the caller cannot tell it from an entity the character
    // does not own.
    return count == 1;
}

bool GetMatchCharacters(std::uint32_t userId, std::uint16_t serverNum, std::uint32_t minLevel, std::uint32_t maxLevel,
                        std::vector<MatchCharacterInfo>& out, std::optional<NamedCharacter> named)
{
    out.clear();
    std::u16string filter = u" ";
    // The name only narrows the search: level range, deck and own-account conditions still apply,
    // so a named character can yield an empty list.
    if (named && !Format(filter, u"and (user_id = %u and pc_server_num = %u and pc_char_slot_num = %u)", named->user_id,
                         serverNum, named->char_slot_num)) {
        return false;
    }
    std::u16string sql;
    cSQLStatement st;
    // The join gives one row for each dragon in deck 0, and the inner distinct folds them back
    // into one per assistant, so a fuller deck does not raise the odds of being drawn. Shuffling
    // and the limit come after that. The exclusion needs both user and server to match, so the
    // same user id on another server can appear.
    if (!Format(sql,
                u"select find.user_id, find.pc_server_num, find.pc_char_slot_num, find.id, find.level, "
                u"find.arena_point from (select distinct user_id, pc_server_num, pc_char_slot_num, id, level, "
                u"arena_point from assistant_info natural join user_deck_info where pet_id is not null and deck_id = "
                u"%u and "
                u"level >= %u and level <= %u %s and (not (user_id = %u and pc_server_num = %u))) as find "
                u"ORDER BY %s LIMIT %u;",
                0u, minLevel, maxLevel, filter, userId, serverNum, u"random()", 10u) ||
        !Prepare(sql, st)) {
        return false;
    }
    const bool read = RowHelpers::ForEachKeptRow(&st, [&](const cSQLStatement& row) {
        MatchCharacterInfo& r = out.emplace_back();
        cRowColumns(row).Read(r.user_id, r.server_num, r.char_slot_num, r.assistant_id, r.level, r.arena_point);
    });
    st.Finalize();
    return read && ReadNames(out);
}

bool GetRankingList(std::uint32_t condition, std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum,
                    std::vector<MatchCharacterInfo>& out, bool& conditionInvalid)
{
    out.clear();
    conditionInvalid = false;
    std::u16string filter = u" ";
    // Either bit alone is enough to restrict the list.
    if ((condition & kRankingOwnRow) != 0 &&
        !Format(filter, u" where user_id = %u and pc_server_num = %u and pc_char_slot_num = %u ", userId, serverNum,
                slotNum)) {
        return false;
    }
    std::u16string sql;
    cSQLStatement st;
    // The rank is one more than the number of assistants with strictly more points: 90, 80, 80, 70
    // gives 1, 2, 2, 4. That subquery ignores the filter and so ranks against the whole table even
    // for a single character. The limit counts rows, so it can cut through a group of equal
    // points.
    if (!Format(sql,
                u"select (select COUNT(*) + 1 from (assistant_info as t) where t.arena_point > user.arena_point) as "
                u"renk, user.user_id, user.pc_server_num, user.pc_char_slot_num, user.id, user.level, "
                u"user.arena_point from assistant_info as user %s ORDER BY arena_point DESC LIMIT %u;",
                filter, 50u) ||
        !Prepare(sql, st)) {
        return false;
    }
    const bool read = RowHelpers::ForEachKeptRow(&st, [&](const cSQLStatement& row) {
        MatchCharacterInfo& r = out.emplace_back();
        cRowColumns(row).Read(r.rank, r.user_id, r.server_num, r.char_slot_num, r.assistant_id, r.level, r.arena_point);
    });
    st.Finalize();
    return read && ReadNames(out);
}

bool LoadUserLocalList(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum,
                       std::vector<RegionTimeInfo>& out)
{
    out.clear();
    const std::u16string now = SqlNowArgs();
    const std::u16string nowLocal = SqlNowLocal();
    // The distinct in the select below covers the whole row, not just the region. Stages of a
    // region with equal windows collapse into one entry, while a region with an open stage and a
    // day-limited one gives two.
    const std::u16string nowSeconds = SqlNowLocalSeconds();
    // Built by concatenation: the strftime patterns hold '%' of their own.
    std::u16string sql = u"select distinct(user_adventure_stage_info.region_id), "
                         u"strftime('%s',datetime(adventure_stage_info.fall_back_time)) - " +
                         nowSeconds +
                         u", adventure_stage_info.dayofweek, "
                         u"strftime('%s',datetime(datetime(date(date(" +
                         nowLocal + u")), '+86399 Second'))) - " + nowSeconds +
                         u", adventure_stage_info.month, "
                         u"strftime('%s',datetime(datetime(date(" +
                         now + u",'start of month','+1 month','-1 day'), '+86399 Second'))) - " + nowSeconds +
                         u", adventure_stage_info.week, "
                         u"strftime('%s',datetime(" +
                         now + u",'localtime','start of day','weekday 6','+1 day','-1 second')) - " + nowSeconds +
                         u" from user_adventure_stage_info natural join adventure_stage_info where ";
    std::u16string key;
    if (!Format(key,
                u"user_id = %u and pc_server_num = %u and pc_char_slot_num = %u and adventure_stage_info.id = "
                u"user_adventure_stage_info.adventure_stage_info_id ",
                userId, serverNum, slotNum)) {
        return false;
    }
    sql += key;
    // A null limit lets the stage through, and a stage with several limits must meet them all. The
    // added 1 and 0 also turn strftime's text into numbers: Sunday's '0' becomes 1, May's '05'
    // becomes 5.
    sql += u"and ((adventure_stage_info.fall_back_time is null) or (adventure_stage_info.fall_back_time >= " +
           nowLocal + u")) ";
    sql += u"and ((adventure_stage_info.dayofweek is null) or (adventure_stage_info.dayofweek = (strftime('%w', " +
           now + u") + 1))) ";
    sql += u"and ((adventure_stage_info.month is null) or (adventure_stage_info.month = (strftime('%m', " + now +
           u") + 0))) ";
    sql += u"and ((adventure_stage_info.week is null) or (adventure_stage_info.week = (strftime('%W', " + now +
           u") + 1)));";
    cSQLStatement st;
    if (!Prepare(sql, st)) {
        return false;
    }
    return RowHelpers::ForEachKeptRow(&st, [&](const cSQLStatement& row) {
        RegionTimeInfo& r = out.emplace_back();
        r.region_id = static_cast<std::uint16_t>(ColU32(row, 0));
        r.remaining_ms = WindowMs(row, 1);
        // A narrower rule overrides: day, then month, then week.
        for (int column : {2, 4, 6}) {
            // The rule column is tested because the seconds beside it are computed for every row.
            // For a stage limited to today, at 22:00:00 local time, column 3 holds 7199 and the
            // entry gets 7199000 ms.
            if (!row.IsNull(column)) {
                r.remaining_ms = WindowMs(row, column + 1);
            }
        }
    });
}

bool SetArenaPoint(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum, std::uint32_t assistantId,
                   std::int32_t points)
{
    // The pieces join into "arena_point = arena_point + n", so the database adds to the current
    // value without a separate read. A negative n lowers the points.
    return RowHelpers::ChangeRequired(u"update %s set arena_point %s %d where user_id = %u and pc_server_num = %u and "
                                      u"pc_char_slot_num = %u and id = %u;",
                                      u"assistant_info", u"= arena_point + ", points, userId, serverNum, slotNum,
                                      assistantId);
}

std::u16string MakeArenaTeamText(const std::vector<ArenaFighter>& fighters)
{
    std::u16string text;
    for (const auto& fighter : fighters) {
        std::u16string part;
        SafeFormat(part, u"%u,%u,", fighter.kind, fighter.id);
        text += part;
    }
    // The guard is needed because pop_back on an empty string is undefined; no fighters gives an
    // empty text. Fighters {1, 12} and {0, 345} give "1,12,0,345".
    if (!text.empty()) {
        text.pop_back();
    }
    return text;
}

bool SetArenaInfo(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum, std::u16string_view team,
                  std::int32_t points, std::uint32_t rivalUserId, std::uint16_t rivalServerNum,
                  std::uint16_t rivalSlotNum, std::u16string_view rivalTeam)
{
    // The team texts are bound in list order, team to ?1 and rivalTeam to ?2, so quotes in them
    // cannot break the statement. The time is inserted as an SQL expression and must stay unquoted
    // to be evaluated.
    return RowHelpers::TextsChangeRequired(
        {team, rivalTeam},
        u"insert into arena_info (id,user_id,pc_server_num,pc_char_slot_num,team,point,uc_user_id,"
        u"uc_pc_server_num,uc_pc_char_slot_num,uc_team,fight_time) "
        u"values(null, %u,%u,%u,?1,%d,%u,%u,%u,?2,%s);",
        userId, serverNum, slotNum, points, rivalUserId, rivalServerNum, rivalSlotNum, SqlNowLocal());
}

} // namespace Lumra::DB
