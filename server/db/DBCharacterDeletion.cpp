/*
 * Deletes a character with its rows, and resets dragons, an adventure stage and item 209 for the
 * tutorial. The deletion runs through a table of steps: each is formatted with the three key
 * numbers into one script, the account row's statement is added last, and the script runs in a
 * transaction once the mails' item links are gone. Those links must go first, because they are
 * found through mailbox rows the script deletes. The tutorial resets update rows one statement at
 * a time and begin no transaction, so updates made before a failing one stay unless the caller
 * holds a transaction.
 */
#include "server/db/DBCharacterDeletion.h"

#include "framework/GameDatabases.h"
#include "framework/Text.h"
#include "server/db/DBAccess.h"
#include "server/db/DBAdventure.h"
#include "server/db/DBConventions.h"
#include "server/db/DBInventory.h"
#include "server/db/DBRowHelpers.h"
#include "server/db/DBRows.h"

#include <string>

namespace Lumra::DB {

using RowHelpers::ForEachRow;

namespace {

// One statement of a character's deletion: a table whose rows belong to the
// character by its key, or a statement of its own over the three key numbers.
struct DeletionStep {
    // Takes the table name first when `table` is set, then user id, server and slot. The
    // placeholders must keep that order, as AppendDelete passes the arguments by position.
    std::u16string_view format;
    // Empty for a statement that names its table itself; AppendDelete picks its argument list by
    // this.
    std::u16string_view table;
};

// Fits only tables whose key columns bear exactly these names. A table with other names, such as
// pc_info with server_num and char_slot_num, needs a statement of its own.
constexpr char16_t kDeletionByKey[] =
    u"delete from %s where user_id = %u and pc_server_num = %u and pc_char_slot_num = %u;";

constexpr DeletionStep DeletionTable(std::u16string_view table)
{
    return {kDeletionByKey, table};
}
constexpr DeletionStep DeletionStatement(std::u16string_view format)
{
    return {format, {}};
}

// The character's rows in deletion order.
constexpr DeletionStep kDeletionSteps[] = {
    DeletionTable(u"arena_info"),
    DeletionStatement(
        u"delete from arena_info where uc_user_id = %u and uc_pc_server_num = %u and uc_pc_char_slot_num = %u;"),
    DeletionTable(u"assistant_cure_state"),
    DeletionTable(u"assistant_info"),
    DeletionTable(u"assistant_skill"),
    DeletionTable(u"battle_info"),
    DeletionTable(u"battle_items"),
    DeletionTable(u"battle_state"),
    DeletionTable(u"costume_equip_info"),
    DeletionTable(u"dragon_cure_state"),
    DeletionTable(u"dragon_genome"),
    DeletionTable(u"dragon_info"),
    DeletionTable(u"dragon_skill"),
    DeletionTable(u"free_activities_complete"),
    DeletionTable(u"free_activities_items"),
    DeletionTable(u"free_activities_state"),
    DeletionTable(u"friend_list"),
    DeletionTable(u"gather_complete"),
    DeletionTable(u"gather_items"),
    DeletionTable(u"gather_state"),
    DeletionTable(u"generated_item"),
    DeletionTable(u"item_exchange_buying_info"),
    DeletionTable(u"item_exchange_list"),
    DeletionTable(u"item_slot"),
    // The other sides' rows of the character's relations: a friend list
    // naming a character that no longer exists could not be read any more.
    DeletionStatement(u"delete from friend_list where friend_user_id = %u and friend_pc_server_num = %u and "
                      u"friend_pc_char_slot_num = %u;"),
    DeletionStatement(
        u"delete from mailbox where to_user_id = %u and pc_server_num = %u and to_pc_char_slot_num = %u;"),
    // Mails the character sent stay until their receivers take them:
    // their gold and items already belong to the mail.
    DeletionStatement(
        u"delete from mailbox where from_user_id = %u and pc_server_num = %u and from_pc_char_slot_num = %u and "
        u"receipt <> 0;"),
    DeletionTable(u"making_item_state"),
    DeletionTable(u"pc_making_item_list"),
    DeletionTable(u"pc_shop_sell_list"),
    DeletionStatement(u"delete from sale_board_buying_info where from_user_id = %u and pc_server_num = %u and "
                      u"from_pc_char_slot_num = %u;"),
    DeletionStatement(u"delete from sale_board_buying_info where to_user_id = %u and pc_server_num = %u and "
                      u"to_pc_char_slot_num = %u;"),
    DeletionTable(u"sale_board_list"),
    DeletionTable(u"user_adventure_stage_acquisition_list"),
    DeletionTable(u"user_adventure_stage_info"),
    DeletionTable(u"user_adventure_stage_pick_up_item_info"),
    DeletionTable(u"user_assistant_title"),
    DeletionTable(u"user_complete_event"),
    DeletionTable(u"user_cultivation_list"),
    DeletionTable(u"user_current_event"),
    DeletionTable(u"user_deck_info"),
    DeletionTable(u"user_dragon_habitat"),
    DeletionTable(u"user_pet_book"),
    DeletionTable(u"using_list_of_jewels"),
    DeletionStatement(u"delete from pc_info where user_id = %u and server_num = %u and char_slot_num = %u;"),
};

constexpr std::uint32_t kTutorialItem = 209;
constexpr std::uint32_t kTutorialItemCount = 5;
constexpr std::uint32_t kTutorialItemPosition = 4;
constexpr std::uint32_t kNoColour = 4294967295u;
// The first reset both tests for this count and writes it, so the two uses must stay the same
// number.
constexpr std::int16_t kFullMatings = 5;

// An empty `table` means the format has no %s, so the name is left out; passing it would shift the
// numbers by one place. Table battle_info with key 7, 1, 2 gives "delete from battle_info where
// user_id = 7 and pc_server_num = 1 and pc_char_slot_num = 2;". The text is appended even when
// formatting failed, so after a false result the script must not be run.
bool AppendDelete(std::u16string& script, std::u16string_view format, std::uint32_t userId, std::uint16_t serverNum,
                  std::uint16_t slotNum, std::u16string_view table = {})
{
    std::u16string statement;
    const bool built = table.empty() ? Format(statement, format, userId, serverNum, slotNum)
                                     : Format(statement, format, table, userId, serverNum, slotNum);
    script += statement;
    script += u"\n";
    return built;
}

bool BuildDeletionScript(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum, std::u16string& script)
{
    bool ok = true;
    for (const DeletionStep& step : kDeletionSteps) {
        // After the first failure the remaining steps are skipped, and the false result makes
        // DeleteTheUser give up before it begins a transaction.
        ok = ok && AppendDelete(script, step.format, userId, serverNum, slotNum, step.table);
    }
    // The account row is found by the user id alone: its id is the number that the character's
    // rows hold as user_id.
    std::u16string account;
    ok = ok && Format(account, u"delete from user_info where id = %u;", userId);
    script += account;
    return ok;
}

} // namespace

// Works in two lookups, since pc_info knows the account by number and not by login name. A null
// name, an unknown name or a failed read returns false.
bool GetPCIDInfo(const char16_t* loginName, std::vector<CharacterKey>& characters)
{
    if (loginName == nullptr) {
        return false;
    }
    cSQLStatement st;
    // In user_info, user_id is the login name and id the account number. The name is bound rather
    // than formatted into the text, so a quote in it cannot end a literal.
    if (!Prepare(u"select id from user_info where user_id = ?1;", st) || !st.Bind(1, loginName)) {
        return false;
    }
    bool found = false;
    std::uint32_t accountId = 0;
    cSQLStatement::eStep step;
    // Reads on to the end instead of stopping at the first row, so that an error is told apart
    // from a finished read by the last step.
    while ((step = st.Step()) == cSQLStatement::kRow) {
        accountId = ColU32(st, 0);
        found = true;
    }
    if (step != cSQLStatement::kDone || !found) {
        return false;
    }
    std::u16string sql;
    if (!Format(sql, u"select user_id, server_num, char_slot_num from pc_info where user_id = %u;", accountId)) {
        return false;
    }
    // Cleared only once the account is known: the failures above leave the caller's list as it
    // was, while a failure below may leave it empty or partly filled.
    characters.clear();
    return ForEachRow(sql, [&](const cSQLStatement& row) {
        characters.push_back(
            {ColU32(row, 0), static_cast<std::uint16_t>(ColU32(row, 1)), static_cast<std::uint16_t>(ColU32(row, 2))});
    });
}

// Selects the same mails as the two mailbox statements of kDeletionSteps: those sent with a
// receipt other than 0, and those addressed to the character. The conditions must change together,
// or item links would outlive their mail or vanish from a mail that stays. A sent mail whose
// receipt is still 0 keeps its links.
bool DeleteMailItemsOfUser(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum)
{
    std::u16string sql;
    std::vector<std::uint64_t> mailIds;
    if (!Format(sql,
                u"select id from mailbox where (from_user_id = %u and pc_server_num = %u and "
                u"from_pc_char_slot_num = %u and receipt <> 0) or (to_user_id = %u and pc_server_num = %u and "
                u"to_pc_char_slot_num = %u);",
                userId, serverNum, slotNum, userId, serverNum, slotNum) ||
        !ForEachRow(sql, [&](const cSQLStatement& st) { mailIds.push_back(ColU64(st, 0)); })) {
        return false;
    }
    // The ids were all collected before this loop, so no select on mailbox is still open while the
    // links are deleted. Whether a mail had links does not matter, so `applied` is not looked at.
    for (const std::uint64_t id : mailIds) {
        bool applied = false;
        if (!ExecuteChange(applied, u"delete from mailbox_item where mailbox_id = %I64u;", id)) {
            return false;
        }
    }
    return true;
}

bool DeleteTheUser(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum)
{
    std::u16string script;
    // Built before the transaction begins, so a formatting failure leaves nothing to roll back.
    if (!BuildDeletionScript(userId, serverNum, slotNum, script)) {
        return false;
    }
    cSQLite* db = GetUserDB();
    if (!db->Begin()) {
        return false;
    }
    // The order matters: the mail ids are read from mailbox, whose rows the script then removes. A
    // failure in either part undoes both.
    if (!DeleteMailItemsOfUser(userId, serverNum, slotNum) || !db->Execute(ToUtf8(script))) {
        db->Rollback();
        return false;
    }
    // A commit that fails is rolled back and reported: the character stays.
    if (!db->Commit()) {
        db->Rollback();
        return false;
    }
    // SQLite cannot vacuum inside a transaction, so this has to follow the commit. Its result is
    // ignored.
    db->Vacuum(); // compaction only; the deletion already stands
    return true;
}

// The order of the two updates carries the result. Present dragons (situation 0) with 5 matings
// are moved to situation 1 first; then those still at 0 are set to 5. With dragons at 5 and 3, the
// first leaves and the second ends at 5. In the other order both would stand at 5 and both would
// leave. A second call would likewise send away the dragon just refilled.
bool ResetUserDragonsForTutorial(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum)
{
    bool applied = false;
    return ExecuteChange(applied,
                         u"update dragon_info set situation = %u, situation_update_time = %s where user_id = %u and "
                         u"pc_server_num = %u and pc_char_slot_num = %u and situation = %u and mating_count = %d;",
                         1, kNowLocal, userId, serverNum, slotNum, 0, kFullMatings) &&
           ExecuteChange(applied,
                         u"update dragon_info set mating_count = %d where user_id = %u and pc_server_num = %u and "
                         u"pc_char_slot_num = %u and situation = %u;",
                         kFullMatings, userId, serverNum, slotNum, 0);
}

// Runs in fixed stages: look for a lost run, restart the stage unless there is one, heal the
// present dragons, send away the listed ones, then top up the item. The first failure ends it with
// false.
bool ResetUserDragonsForTutorial(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum,
                                 const std::vector<std::uint32_t>& dragonIds)
{
    constexpr std::uint32_t region = 0;
    constexpr std::uint32_t stage = 0;
    bool applied = false;
    bool lostRun = false;
    // Must be read before the restart, which overwrites the stage's progress; `lostRun` decides
    // below whether the restart happens at all.
    if (!CheckFailedAdventureStage(userId, serverNum, slotNum, lostRun)) {
        return false;
    }
    // The stage is cleared (not counted), then started again and stepped to 0,
    // with the run's acquisitions emptied. Not SetClearAdventureStage: the
    // reset goes on for a character without the tutorial stage's row.
    const auto resetAcquisitions = [&] { return ResetAdventureStageAcquisitionList(userId, serverNum, slotNum); };
    // Three updates take the row through its states: closed with state 0 and step -1, opened with
    // state 1 and step -1, then stepped. SQL evaluates the right-hand sides on the old row, so the
    // last one turns step -1 into last_clear_step -1 and step 0. The acquisitions are emptied
    // after the closing and again after the opening.
    const auto restartStage = [&] {
        return ExecuteChange(
                   applied,
                   u"update user_adventure_stage_info set is_in_progress = 0, step = -1, last_clear_step = -1, "
                   u"%s last_updated = %s, last_clear_time = %s, %s, state = %d where user_id = %u and "
                   u"pc_server_num = %u and pc_char_slot_num = %u and region_id = %u and "
                   u"adventure_stage_info_id = %u;",
                   u" ", kNowLocal, kNowLocal, kStageFriendCleared, 0, userId, serverNum, slotNum, region, stage) &&
               resetAcquisitions() &&
               ExecuteChange(
                   applied,
                   u"update user_adventure_stage_info set is_in_progress = 1, step = -1, last_clear_step = -1, "
                   u"last_updated = %s, %s, state = %d where user_id = %u and pc_server_num = %u and "
                   u"pc_char_slot_num = %u and region_id = %u and adventure_stage_info_id = %u;",
                   kNowLocal, kStageFriendCleared, 1, userId, serverNum, slotNum, region, stage) &&
               resetAcquisitions() &&
               ExecuteChange(
                   applied,
                   u"update user_adventure_stage_info set last_clear_step = step, step = step + 1, last_updated = %s "
                   u"where user_id = %u and pc_server_num = %u and pc_char_slot_num = %u and region_id = %u and "
                   u"adventure_stage_info_id = %u;",
                   kNowLocal, userId, serverNum, slotNum, region, stage);
    };
    // A run left at its lost battle's question is kept: the question comes
    // back at the next entry, as for any stage, never the battle for nothing.
    if ((!lostRun && !restartStage()) ||
        !ExecuteChange(applied,
                       u"update dragon_info set current_hp = max_hp, current_mp = max_mp, health = %u, "
                       u"is_wait_state = 1 where user_id = %u and pc_server_num = %u and pc_char_slot_num = %u and "
                       u"situation = %u;",
                       0, userId, serverNum, slotNum, 0)) {
        return false;
    }
    // Starts at 1 to spare the first dragon: of the ids 7, 8 and 9, only 8 and 9 leave. An empty
    // list or a single id changes nothing.
    for (std::size_t i = 1; i < dragonIds.size(); ++i) {
        // The unary plus keeps SQLite from using an index for the user_id and pc_char_slot_num
        // terms; they still filter the row. The situation test leaves a dragon that is already
        // away untouched, with its old update time.
        if (!ExecuteChange(applied,
                           u"update dragon_info set situation = %u, situation_update_time = %s where +user_id = %u and "
                           u"pc_server_num = %u and +pc_char_slot_num = %u and situation = %u and id = %u;",
                           1, kNowLocal, userId, serverNum, slotNum, 0, dragonIds[i])) {
            return false;
        }
    }
    std::uint32_t held = 0;
    if (!GetItem209Count(userId, serverNum, slotNum, held)) {
        return false;
    }
    // Adds just the difference: with 2 held, 3 are pushed. With 5 or more held the push is
    // skipped, which also keeps the unsigned subtraction from wrapping below zero.
    return held >= kTutorialItemCount || PushPCItem(userId, serverNum, slotNum, kTutorialItem, 0, kNoColour,
                                                    kTutorialItemCount - held, 0, kTutorialItemPosition);
}

} // namespace Lumra::DB
