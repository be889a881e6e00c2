/*
 * Reads the cultivation plots of a character and works out how far each has grown. A query returns
 * the seconds since update_time beside the stored columns, FillPlot splits the row into the plot
 * and those seconds, and ApplyGrowth then compares them with the delay of the plot's definition.
 * Growth is worked out anew on each read rather than written back, so setting update_time to the
 * present is enough to start it over.
 */
#include "server/db/DBCultivation.h"

#include "gamedata/ColumnParse.h"
#include "gamedata/TickCount.h"
#include "server/db/DBAccess.h"
#include "server/db/DBClock.h"
#include "server/db/DBConventions.h"
#include "server/db/DBRowColumns.h"
#include "server/db/DBRowHelpers.h"
#include "server/db/DBRows.h"

namespace Lumra::DB {

namespace {

// Seconds since a plot's growth began; a moment in the future (the clock was
// set back) counts as just begun.
std::uint64_t ElapsedSeconds(const cSQLStatement& st, int column)
{
    const std::int64_t seconds = st.ColumnInt64(column);
    return seconds > 0 ? static_cast<std::uint64_t>(seconds) : 0;
}

// Leaves grown and growth_clock for ApplyGrowth. Column 3 is the time difference that PlotSelect
// puts after the three stored columns, so the two must change together.
void FillPlot(const cSQLStatement& st, CultivationState& plot, std::uint64_t& seconds)
{
    cRowColumns(st).Read(plot.id, plot.cultivation_list_id, plot.level);
    seconds = ElapsedSeconds(st, 3);
}

// Growth state against the plot's definition. Kept in 64 bits: a plot left
// for weeks stays grown.
bool ApplyGrowth(CultivationState& plot, std::uint64_t seconds)
{
    CultivationInfo info;
    if (!GetCultivationInfo(plot.cultivation_list_id, info)) {
        return false;
    }
    // The delay is compared in milliseconds and must be exceeded: with a delay of 60000, 60
    // seconds leave grown at 0 and 61 make it 1.
    const std::uint64_t elapsedMs = seconds * 1000;
    plot.grown = elapsedMs > info.delay ? 1 : 0;
    plot.growth_clock = TickCountBefore(seconds, true);
    return true;
}

// Ends in an open where clause; the caller must add the character's scope and the semicolon.
std::u16string PlotSelect()
{
    return u"select id, cultivation_list_id, level, " + SqlNowLocalSeconds() +
           u" - strftime('%s',datetime(update_time)) from user_cultivation_list where ";
}

} // namespace

bool GetCultivationInfo(std::uint32_t definitionId, CultivationInfo& info)
{
    std::u16string sql;
    cSQLStatement st;
    if (!Format(sql,
                u"select id, item_id, upgrade_gold, complete_gold, delay, info from cultivation_list where id = %u;",
                definitionId) ||
        !Prepare(sql, st)) {
        return false;
    }
    return RowHelpers::ForEachKeptRow(&st, [&](cSQLStatement& row) {
        cRowColumns(row).Read(info.id, info.item_id, info.upgrade_gold, info.complete_gold, info.delay);
        for (std::uint32_t value : ColumnU32List(row.ColumnText(5))) {
            info.info.push_back(value);
        }
    });
}

bool GetAllUserCultivationList(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum,
                               std::vector<CultivationState>& out)
{
    out.clear();
    // Runs parallel to out: entry i belongs to plot i. Growth follows in a second pass with one
    // definition lookup per plot; if a lookup fails, that plot and the ones after it are left
    // without growth.
    std::vector<std::uint64_t> seconds;
    if (!RowHelpers::ForEachRow(PlotSelect() + CharacterScope(userId, serverNum, slotNum) + u";",
                                [&](cSQLStatement& st) { FillPlot(st, out.emplace_back(), seconds.emplace_back()); })) {
        return false;
    }
    for (std::size_t i = 0; i < out.size(); ++i) {
        if (!ApplyGrowth(out[i], seconds[i])) {
            return false;
        }
    }
    return true;
}

bool GetUserCultivationList(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum, std::uint32_t plotId,
                            CultivationState& out)
{
    out = CultivationState{};
    std::u16string where;
    if (!Format(where, u" and id = %u;", plotId)) {
        return false;
    }
    const std::u16string sql = PlotSelect() + CharacterScope(userId, serverNum, slotNum) + where;
    cSQLStatement st;
    if (!Prepare(sql, st)) {
        return false;
    }
    std::uint64_t seconds = 0;
    switch (st.Step()) {
    case cSQLStatement::kRow:
        FillPlot(st, out, seconds);
        break;
    case cSQLStatement::kDone:
        break;
    default:
        return false;
    }
    if (!st.Finalize()) {
        return false;
    }
    return ApplyGrowth(out, seconds);
}

// The database adds the one itself, so no earlier read is needed. No highest level is tested here,
// and update_time stays as it was.
bool UpgradeUserCultivationList(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum,
                                std::uint32_t plotId)
{
    return RowHelpers::ChangeRequired(
        u"update user_cultivation_list set level = level + 1 where user_id = %u and pc_server_num = "
        u"%u and pc_char_slot_num = %u and id = %u;",
        userId, serverNum, slotNum, plotId);
}

// This is the moment PlotSelect subtracts from now, so a read right afterwards finds about 0
// seconds elapsed.
bool UpdateUserCultivationTime(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum,
                               std::uint32_t plotId)
{
    return RowHelpers::ChangeRequired(
        u"update user_cultivation_list set update_time = %s where user_id = %u and pc_server_num = "
        u"%u and pc_char_slot_num = %u and id = %u;",
        SqlNowLocal(), userId, serverNum, slotNum, plotId);
}

} // namespace Lumra::DB
