/*
 * Keeps two per-character records: the pet types a character has owned, and its place in the
 * attendance reward cycle. Adding a pet type looks it up first and inserts only when it is absent.
 * The attendance side only reads: it counts the reward days, works out from pc_info which day is
 * due and whether it can be claimed, and parses a day's reward text. All day arithmetic is done by
 * SQLite in local time, with the day turning at 04:00.
 */
#include "server/db/DBPetBook.h"

#include "framework/Text.h"
#include "gamedata/SplitString.h"
#include "server/db/DBAccess.h"
#include "server/db/DBClock.h"
#include "server/db/DBRows.h"
#include "server/db/DBRowHelpers.h"

namespace Lumra::DB {

namespace {

// The longest reward text a day may hold, in UTF-16 units.
constexpr std::size_t kRewardTextCapacity = 1024;

// Reads the single value of a count query.
bool PetBookReadCount(const std::u16string& sql, std::uint32_t& count)
{
    // Reset first, so a failed query leaves 0 and not an older count.
    count = 0;
    return RowHelpers::ForEachRow(sql, [&](const cSQLStatement& st) { count = ColU32(st, 0); });
}

} // namespace

bool CheckPetBook(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum, std::uint16_t petType,
                  bool& found)
{
    found = false;
    std::uint32_t count = 0;
    cSQLStatement* st = Kept(u"select COUNT(pet_type) from user_pet_book where user_id = ?1 and pc_server_num = ?2 and "
                             u"pc_char_slot_num = ?3 and pet_type = ?4;");
    if (st == nullptr || !st->Bind(1, userId) || !st->Bind(2, serverNum) || !st->Bind(3, slotNum) ||
        !st->Bind(4, petType) ||
        !RowHelpers::ForEachKeptRow(st, [&](const cSQLStatement& row) { count = ColU32(row, 0); })) {
        return false;
    }
    // Set only after the query ran to its end; on failure `found` stays false, so callers must
    // check the return value before trusting it.
    found = count != 0;
    return true;
}

bool AddPetBook(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum, std::uint16_t petType)
{
    bool found = false;
    if (!CheckPetBook(userId, serverNum, slotNum, petType, found)) {
        return false;
    }
    // A type already recorded counts as success; without this exit a second row would make
    // GetBookInfoReq list the type twice.
    if (found) {
        return true;
    }
    return RowHelpers::ChangeRequired(
        u"insert into user_pet_book (user_id,pc_server_num,pc_char_slot_num,pet_type) values(%u,%u,%u,%u);", userId,
        serverNum, slotNum, petType);
}

// The select has no order, so callers can't rely on the sequence of the types. After a failure the
// list may be partly filled.
bool GetBookInfoReq(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum,
                    std::vector<std::uint16_t>& petTypes)
{
    petTypes.clear();
    return RowHelpers::Select(u"select pet_type from user_pet_book where user_id = %u and pc_server_num = %u and "
                              u"pc_char_slot_num = %u;",
                              userId, serverNum, slotNum)
        .Each([&](const cSQLStatement& st) { petTypes.push_back(static_cast<std::uint16_t>(ColU32(st, 0))); });
}

bool GetCompOfEveryDayCount(std::uint32_t& count)
{
    return PetBookReadCount(u"select COUNT(day) from comp_of_every_day;", count);
}

// `info` is emptied before the query, so neither a failure nor an unknown day leaves an earlier
// day's rewards in it.
bool GetCompOfEveryDay(std::uint8_t day, CompOfEveryDayInfo& info)
{
    info = {};
    std::u16string sql;
    cSQLStatement st;
    if (!Format(sql, u"select day, info from comp_of_every_day where day = %u;", day) || !Prepare(sql, st)) {
        return false;
    }
    if (st.Step() != cSQLStatement::kRow) {
        return false;
    }
    info.day = static_cast<std::uint8_t>(ColU32(st, 0));
    const char* rawText = st.ColumnText(1);
    std::u16string text = FromUtf8(rawText != nullptr ? rawText : "");
    // 1023 units still fit. A longer text is dropped whole, since cutting it could leave half a
    // number that reads as another value.
    if (text.size() >= kRewardTextCapacity) {
        text.clear(); // too long to hold: no rewards
    }
    std::vector<std::u16string> pieces;
    SplitString(text.c_str(), u',', pieces);
    // Only whole groups of kind, first value, second value count; a dangling
    // rest of one or two pieces is ignored.
    info.rewards.resize(pieces.size() / 3);
    // The text "1,500,2,0,1,300,7" has seven pieces, so 7 / 3 = 2 rewards: 2 of item 500, then 300
    // of money type 1. The last 7 is ignored.
    for (std::size_t i = 0; i < info.rewards.size(); ++i) {
        CompOfEveryDayReward& reward = info.rewards[i];
        reward.kind = static_cast<std::uint8_t>(ToI32(ToUtf8(pieces[i * 3]).c_str()));
        reward.first_value = ToU32(ToUtf8(pieces[i * 3 + 1]).c_str());
        reward.second_value = ToU32(ToUtf8(pieces[i * 3 + 2]).c_str());
    }
    // Only the first row counts; the rest of the result is dropped.
    return st.Finalize();
}

// A character without a pc_info row is no error: the result is true with claimable false and
// elapsedMs unwritten.
bool CheckCompOfEveryDay(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum, bool& claimable,
                         std::uint8_t& day, std::uint32_t& elapsedMs)
{
    claimable = false;
    day = 0;
    std::uint32_t count = 0;
    if (!GetCompOfEveryDayCount(count)) {
        return false;
    }
    const std::u16string now = SqlNowLocal();
    // Now and the 04:00 marks are turned into seconds the same way, so the local offset cancels
    // out. 100800 seconds are 28 hours: a claim on Monday at 23:00 counts from Monday's midnight
    // and reopens after Tuesday 04:00.
    const std::u16string nowSeconds = u"strftime('%s'," + now + u")";
    // 04:00 of the calendar day after the last claim.
    const std::u16string nextClaim = u"strftime('%s',datetime(date(connect_hours), '+100800 Second'))";
    // 04:00 that began the current game day (yesterday's before 04:00).
    const std::u16string dayStart =
        u"strftime('%s',datetime(" + now + u", '-14400 Second', 'start of day', '+14400 Second'))";
    std::u16string sql;
    cSQLStatement st;
    // strftime gives text, so the casts make the comparison numeric. The doubled percent sign is
    // Format's escape for the modulo operator.
    if (!Format(sql,
                u"select (cast(%s as integer) < cast(%s as integer)), (attendance %% %u), (%s - %s) from pc_info "
                u"where user_id = %u and server_num = %u and char_slot_num = %u;",
                nextClaim, nowSeconds, count, nowSeconds, dayStart, userId, serverNum, slotNum) ||
        !Prepare(sql, st)) {
        return false;
    }
    cSQLStatement::eStep step = st.Step();
    if (step == cSQLStatement::kRow) {
        // With no reward days there is nothing to claim.
        claimable = count != 0 && ColFlag(st, 0);
        // The remainder runs from 0 to count - 1, so the reward rows need days numbered from 0.
        // With 28 days, an attendance of 30 gives day 2.
        day = static_cast<std::uint8_t>(ColU32(st, 1));
        // At 02:30 the game day began at 04:00 yesterday, so 81000 seconds give 81000000 ms. A
        // full day stays below 86400000, well within 32 bits.
        elapsedMs = ColU32(st, 2) * 1000u;
        step = st.Step();
    }
    return step == cSQLStatement::kDone;
}

} // namespace Lumra::DB
