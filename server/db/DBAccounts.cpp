/*
 * Keeps accounts in user_info and reads or updates the character rows of pc_info, through
 * statements on the user connection. Names, passwords and introductions are bound as parameters,
 * while numbers and column names are formatted into the text. An account is stored with a
 * libsodium hash of its password, which the password check later verifies against. Most readers
 * step a select until it reports its end, so an error after the first row still fails the call,
 * and a missing row is usually a success with empty output.
 */
#include "server/db/DBAccounts.h"

#include "framework/Text.h"
#include "server/db/DBAccess.h"
#include "server/db/DBConventions.h"
#include "server/db/DBInventory.h"
#include "server/db/DBRowColumns.h"
#include "server/db/DBRowHelpers.h"
#include "server/db/DBRows.h"
#include "server/db/DBCharacterRows.h"

#include <sodium.h>

#include <string>

namespace Lumra::DB {

using namespace CharacterRows;

namespace {

// Used only when a new hash is made. A stored hash carries its own cost, so changing this leaves
// existing passwords valid.
PasswordHashCost g_hashCost = DefaultPasswordHashCost();

bool SodiumReady()
{
    // sodium_init answers 0 the first time, 1 when already initialised and -1 on failure. The
    // static keeps that one answer, so a failure is not retried while the process runs.
    static const bool ready = sodium_init() >= 0;
    return ready;
}

// Reads a count or a MAX from a one-column select with a bound text.
bool QueryCountByText(const char16_t* head, std::uint16_t serverNum, bool withServer, std::u16string_view text,
                      std::uint32_t& count)
{
    count = 0;
    std::u16string sql;
    cSQLStatement st;
    // Without a server the head has no number to fill in and serverNum is ignored. Either way the
    // text must be the statement's ?1.
    const bool built = withServer ? Format(sql, head, serverNum) : Format(sql, head);
    if (!built || !Prepare(sql, st) || !st.Bind(1, text)) {
        return false;
    }
    return ReadFirstU32(st, count);
}

} // namespace

PasswordHashCost DefaultPasswordHashCost()
{
    return {crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE};
}

PasswordHashCost MinimumPasswordHashCost()
{
    // The lowest cost libsodium accepts. Hashes made with it verify like those of a higher cost.
    return {crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN};
}

void SetPasswordHashCost(const PasswordHashCost& cost)
{
    // Taken unchecked: limits outside libsodium's range show up later, as a failed hash in
    // CreateUserID.
    g_hashCost = cost;
}

bool CheckUserID(std::u16string_view loginName, bool& exists)
{
    exists = false;
    std::uint32_t count = 0;
    if (!QueryCountByText(u"select COUNT(user_id) from user_info where user_id = ?1;", 0, false, loginName, count)) {
        return false;
    }
    exists = count != 0;
    return true;
}

bool GetNextUserID(std::uint32_t& id)
{
    id = 0;
    std::uint64_t next = 0;
    // The id is worked out in 64 bits and refused when it does not fit: 4294967296 would otherwise
    // be cut to 0.
    if (!NextId(u"user_info", u"id", u"", next) || next > UINT32_MAX) {
        return false;
    }
    id = static_cast<std::uint32_t>(next);
    return true;
}

bool CreateUserID(std::u16string_view loginName, std::u16string_view password)
{
    // Lengths are counted in UTF-16 units before conversion, and a text of exactly the limit is
    // refused too. The name is not looked up here: whether it is taken is CheckUserID's answer.
    if (loginName.empty() || loginName.size() >= kLoginNameUnits || password.empty() ||
        password.size() >= kPasswordUnits || !SodiumReady()) {
        return false;
    }
    // CheckUserPassword must convert the same way, since the hash is over these UTF-8 bytes.
    const std::string plain = ToUtf8(password);
    char hash[crypto_pwhash_STRBYTES] = {};
    // Writes a zero-terminated text holding the algorithm, cost, random salt and hash, so no salt
    // is stored beside it. It fails when the memory asked for cannot be had.
    if (crypto_pwhash_str(hash, plain.data(), plain.size(), g_hashCost.opslimit, g_hashCost.memlimit) != 0) {
        return false;
    }
    std::uint32_t id = 0;
    // Taken after the slow hash, which keeps the time between choosing the id and inserting it
    // short.
    if (!GetNextUserID(id)) {
        return false;
    }
    std::u16string sql;
    cSQLStatement st;
    bool applied = false;
    return Format(sql, u"insert into user_info (id,user_id,user_passwd,cash) values(%u,?1,?2,%d);", id, 0) &&
           Prepare(sql, st) && st.Bind(1, loginName) && st.Bind(2, std::string_view(hash)) && RunChange(st, applied) &&
           applied;
}

bool GetUserIDList(std::vector<std::u16string>& out)
{
    out.clear();
    return RowHelpers::ForEachRow(u"select user_id from user_info", [&](cSQLStatement& st) {
        char16_t name[kLoginListUnits] = {};
        ToText(name, st.ColumnText(0));
        out.emplace_back(name);
    });
}

// An unknown name also answers true, with the output at its defaults; false means that the
// statement failed.
bool GetUserInfo(std::u16string_view loginName, UserInfo& out)
{
    out = UserInfo{};
    cSQLStatement st;
    if (!Prepare(u"select id,user_id,cash from user_info where user_id = ?1;", st) || !st.Bind(1, loginName)) {
        return false;
    }
    cSQLStatement::eStep step = st.Step();
    if (step == cSQLStatement::kRow) {
        cRowColumns(st).Read(out.id).Text(out.login_name, kLoginNameUnits).Read(out.cash);
        // The first row is the one used. Stepping on is still needed: after one row the step is
        // kRow, and only reaching kDone makes the result true.
        while ((step = st.Step()) == cSQLStatement::kRow) {
        }
    }
    return step == cSQLStatement::kDone;
}

// The return value tells whether the check could be made, and `matches` holds its verdict. An
// unknown name or a password that is too long gives true with `matches` false.
bool CheckUserPassword(std::u16string_view loginName, std::u16string_view password, bool& matches)
{
    matches = false;
    if (!SodiumReady()) {
        return false;
    }
    cSQLStatement st;
    if (!Prepare(u"select user_passwd from user_info where user_id = ?1;", st) || !st.Bind(1, loginName)) {
        return false;
    }
    std::string stored;
    bool found = false;
    cSQLStatement::eStep step = st.Step();
    if (step == cSQLStatement::kRow) {
        found = true;
        const char* text = st.ColumnText(0);
        stored = text != nullptr ? text : "";
        while ((step = st.Step()) == cSQLStatement::kRow) {
        }
    }
    if (step != cSQLStatement::kDone) {
        return false;
    }
    // The password limit is the one CreateUserID applies. The stored text must leave room for its
    // zero within crypto_pwhash_STRBYTES, the size libsodium gives such a text.
    if (found && password.size() < kPasswordUnits && !stored.empty() && stored.size() < crypto_pwhash_STRBYTES) {
        const std::string plain = ToUtf8(password);
        // Salt and cost are read from the stored text, not from g_hashCost; 0 means a match.
        matches = crypto_pwhash_str_verify(stored.c_str(), plain.data(), plain.size()) == 0;
    }
    return true;
}

bool CheckPCSlotName(std::uint16_t serverNum, std::u16string_view charName, bool& exists)
{
    std::uint32_t count = 0;
    if (!QueryCountByText(u"select COUNT(char_name) from pc_info where server_num = %u and char_name = ?1;", serverNum,
                          true, charName, count)) {
        return false;
    }
    exists = count != 0;
    return true;
}

// False covers both an empty slot and a failed query, so it cannot be taken as proof that the slot
// is free.
bool CheckPCSlot(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum)
{
    std::u16string sql;
    cSQLStatement st;
    std::uint32_t count = 0;
    return Format(sql,
                  u"select COUNT(char_slot_num) from pc_info where user_id = %u and server_num = %u and "
                  u"char_slot_num = %u;",
                  userId, serverNum, slotNum) &&
           Prepare(sql, st) && ReadFirstU32(st, count) && count == 1;
}

// Unlike CheckPCSlotName, this folds a failed query into false, and it wants exactly one character
// of that name on the server.
bool CheckPCName(std::uint16_t serverNum, std::u16string_view charName)
{
    std::uint32_t count = 0;
    return QueryCountByText(u"select COUNT(char_slot_num) from pc_info where server_num = %u and char_name = ?1;",
                            serverNum, true, charName, count) &&
           count == 1;
}

bool GetPCSlotList(std::uint32_t userId, std::uint16_t serverNum, std::vector<PCSlotEntry>& out)
{
    out.clear();
    // The select names no order, so callers should go by char_slot_num and not by position in the
    // list.
    return RowHelpers::Select(u"select char_slot_num, char_name from pc_info where user_id = %u and server_num = %u;",
                              userId, serverNum)
        .Each([&](cSQLStatement& st) {
            PCSlotEntry entry;
            entry.char_slot_num = ColU32(st, 0);
            ToText(entry.char_name, st.ColumnText(1));
            out.push_back(entry);
        });
}

namespace {

// The first row's text of a character column, cut to `units` with its zero.
bool ReadPcText(const char16_t* column, std::size_t units, std::uint32_t userId, std::uint16_t serverNum,
                std::uint16_t slotNum, std::u16string& out)
{
    out.clear();
    std::u16string sql;
    cSQLStatement st;
    // A column name cannot be a bound parameter, so it is formatted in: pass only fixed names, as
    // both callers do.
    if (!Format(sql, u"select %s from pc_info where user_id = %u and server_num = %u and char_slot_num = %u;", column,
                userId, serverNum, slotNum) ||
        !Prepare(sql, st)) {
        return false;
    }
    cSQLStatement::eStep step = st.Step();
    if (step == cSQLStatement::kRow) {
        std::u16string field(units, u'\0');
        ToText(field.data(), units, st.ColumnText(0));
        // Copies up to the first zero, dropping the unused rest of the field. Without a row the
        // output stays empty and the call still succeeds.
        out.assign(field.c_str());
        while ((step = st.Step()) == cSQLStatement::kRow) {
        }
    }
    return step == cSQLStatement::kDone;
}

} // namespace

bool GetPCIDName(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum, std::u16string& out)
{
    return ReadPcText(u"char_name", kCharNameUnits, userId, serverNum, slotNum, out);
}

bool GetPCID(std::uint16_t serverNum, std::u16string_view charName, std::uint32_t& userId, std::uint16_t& slotNum,
             bool& found)
{
    std::u16string sql;
    cSQLStatement st;
    if (!Format(sql, u"select user_id, char_slot_num from pc_info where server_num = %u and char_name = ?1;",
                serverNum) ||
        !Prepare(sql, st) || !st.Bind(1, charName)) {
        return false;
    }
    found = false;
    cSQLStatement::eStep step = st.Step();
    // userId and slotNum are written only when there is a row, so they mean something only when
    // `found` is true.
    if (step == cSQLStatement::kRow) {
        userId = ColU32(st, 0);
        slotNum = static_cast<std::uint16_t>(ColU32(st, 1));
        found = true;
        while ((step = st.Step()) == cSQLStatement::kRow) {
        }
    }
    return step == cSQLStatement::kDone;
}

bool SetSelfIntroduction(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum, std::u16string_view text)
{
    // Refused rather than shortened: GetSelfIntroduction reads back into a field of this many
    // units, closing zero included, and would cut a longer text.
    if (text.size() >= kIntroductionUnits) {
        return false;
    }
    return RowHelpers::TextsChangeRequired({text},
                                           u"update pc_info set self_introduction = ?1 where user_id = %u and "
                                           u"server_num = %u and char_slot_num = %u;",
                                           userId, serverNum, slotNum);
}

bool GetSelfIntroduction(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum, std::u16string& out)
{
    return ReadPcText(u"self_introduction", kIntroductionUnits, userId, serverNum, slotNum, out);
}

bool GetSelDeckID(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum, std::uint16_t& deckId)
{
    deckId = 0;
    std::u16string sql;
    cSQLStatement st;
    if (!Format(sql, u"select sel_deck_id from pc_info where user_id = %u and server_num = %u and char_slot_num = %u;",
                userId, serverNum, slotNum) ||
        !Prepare(sql, st)) {
        return false;
    }
    cSQLStatement::eStep step;
    // A character that is not there leaves deck 0 and still answers true.
    while ((step = st.Step()) == cSQLStatement::kRow) {
        deckId = static_cast<std::uint16_t>(ColU32(st, 0));
    }
    return step == cSQLStatement::kDone;
}

bool UpdateAttendanceOfPCInfo(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum)
{
    // The count is raised inside the statement, without reading it first. Nothing here checks that
    // a new attendance is due; GetPCInfo works that out from connect_hours.
    return RowHelpers::ChangeRequired(
        u"update pc_info set connect_hours = %s, attendance = attendance + 1 where user_id = %u and "
        u"server_num = %u and char_slot_num = %u;",
        kNowLocal, userId, serverNum, slotNum);
}

bool GetPCInfo(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum, PlayerInfo& out)
{
    out = PlayerInfo{};
    std::u16string sql;
    cSQLStatement st;
    // Attendance opens again 100800 seconds, 28 hours, after the midnight that began the day of
    // connect_hours. A stamp of Monday 23:00 gives Tuesday 04:00, and the flag is set once local
    // time is past that. The '%s' inside the two arguments belongs to SQLite's strftime and is not
    // a slot of this format.
    if (!Format(sql,
                u"select char_name, inven_slot_cnt, gold, self_introduction, inven_space_cnt, token, sel_deck_id, "
                u"attendance, (%s < %s) from pc_info where user_id = %u and server_num = %u and char_slot_num = %u;",
                u"strftime('%s',datetime(datetime(date(connect_hours), '+100800 Second')))",
                u"strftime('%s',datetime('now','localtime'))", userId, serverNum, slotNum) ||
        !Prepare(sql, st)) {
        return false;
    }
    // Set from the arguments before any row is read, so they are filled in even for a character
    // that does not exist.
    out.server_num = serverNum;
    out.char_slot_num = slotNum;
    cSQLStatement::eStep step;
    while ((step = st.Step()) == cSQLStatement::kRow) {
        // The page count is kept as a signed number.
        cRowColumns(st)
            .Text(out.char_name, kCharNameUnits)
            .ReadAs<std::int32_t>(out.inven_slot_cnt)
            .Read(out.gold)
            .Text(out.self_introduction, kIntroductionUnits)
            .Read(out.inven_space_cnt, out.token, out.sel_deck_id, out.attendance)
            .Flag(out.attendance_available);
    }
    if (step != cSQLStatement::kDone) {
        return false;
    }
    st.Finalize();
    // When the inventory cannot be read the whole call fails, although the character's own fields
    // are already filled.
    return GetPCItemSlotList(userId, serverNum, slotNum, out.inventory);
}

bool GetNextAssistantID(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum, std::uint8_t& id)
{
    id = 0;
    std::uint64_t next = 0;
    // Ids are counted within one character's rows and must fit in 8 bits: 255 is the last one
    // given, and 256 fails instead of becoming 0.
    if (!NextId(u"assistant_info", u"id", CharacterScope(userId, serverNum, slotNum), next) || next > UINT8_MAX) {
        return false;
    }
    id = static_cast<std::uint8_t>(next);
    return true;
}

} // namespace Lumra::DB
