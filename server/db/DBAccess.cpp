#include "server/db/DBAccess.h"

#include "server/db/DBRows.h"

#include "framework/SaveLock.h"
#include "framework/ShippedFiles.h"
#include "framework/Text.h"
#include "framework/UserDatabaseFile.h"
#include "framework/WalCheckpoints.h"

#include <cerrno>
#include <cstring>
#include <functional>
#include <string_view>
#include <unistd.h>
#include <unordered_map>

namespace Lumra::DB {

namespace {

std::string DirectoryOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

// A character's rows are found by its key. Without these every lookup walks
// the whole table, which grows with every character of the save. Key only,
// so a character's rows still come in the order they were stored; the
// inventory, the one large list, is also found by position (and read in
// stored order explicitly). Made when a save is opened, so saves made before
// them get them.
constexpr const char* kUserIndexes[] = {
    "pc_info_by_key ON pc_info (user_id, server_num, char_slot_num)",
    "assistant_info_by_key ON assistant_info (user_id, pc_server_num, pc_char_slot_num)",
    "assistant_skill_by_key ON assistant_skill (user_id, pc_server_num, pc_char_slot_num)",
    "assistant_cure_state_by_key ON assistant_cure_state (user_id, pc_server_num, pc_char_slot_num)",
    "costume_equip_info_by_key ON costume_equip_info (user_id, pc_server_num, pc_char_slot_num)",
    "user_assistant_title_by_key ON user_assistant_title (user_id, pc_server_num, pc_char_slot_num)",
    "dragon_info_by_key ON dragon_info (user_id, pc_server_num, pc_char_slot_num)",
    // A dragon is found by its id: a statement that names the character too
    // writes "+user_id" and "+pc_char_slot_num", or SQLite, preferring the
    // longer key, walks every dragon of the character instead.
    "dragon_info_by_id ON dragon_info (pc_server_num, id)",
    "dragon_genome_by_key ON dragon_genome (user_id, pc_server_num, pc_char_slot_num)",
    "dragon_skill_by_key ON dragon_skill (user_id, pc_server_num, pc_char_slot_num)",
    "dragon_cure_state_by_key ON dragon_cure_state (user_id, pc_server_num, pc_char_slot_num)",
    "user_dragon_habitat_by_key ON user_dragon_habitat (user_id, pc_server_num, pc_char_slot_num)",
    "user_pet_book_by_key ON user_pet_book (user_id, pc_server_num, pc_char_slot_num)",
    "item_slot_by_key ON item_slot (user_id, pc_server_num, pc_char_slot_num, slot_idx, inven_idx)",
    "using_list_of_jewels_by_key ON using_list_of_jewels (user_id, pc_server_num, pc_char_slot_num)",
    "making_item_state_by_key ON making_item_state (user_id, pc_server_num, pc_char_slot_num)",
    "pc_making_item_list_by_key ON pc_making_item_list (user_id, pc_server_num, pc_char_slot_num)",
    "pc_shop_sell_list_by_key ON pc_shop_sell_list (user_id, pc_server_num, pc_char_slot_num)",
    "user_deck_info_by_key ON user_deck_info (user_id, pc_server_num, pc_char_slot_num)",
    "battle_info_by_key ON battle_info (user_id, pc_server_num, pc_char_slot_num)",
    "battle_items_by_key ON battle_items (user_id, pc_server_num, pc_char_slot_num)",
    "battle_state_by_key ON battle_state (user_id, pc_server_num, pc_char_slot_num)",
    "user_adventure_stage_info_by_key ON user_adventure_stage_info (user_id, pc_server_num, pc_char_slot_num)",
    "user_adventure_stage_acquisition_list_by_key ON user_adventure_stage_acquisition_list (user_id, "
    "pc_server_num, pc_char_slot_num)",
    "user_adventure_stage_pick_up_item_info_by_key ON user_adventure_stage_pick_up_item_info (user_id, "
    "pc_server_num, pc_char_slot_num)",
    "gather_state_by_key ON gather_state (user_id, pc_server_num, pc_char_slot_num)",
    "gather_complete_by_key ON gather_complete (user_id, pc_server_num, pc_char_slot_num)",
    "gather_items_by_key ON gather_items (user_id, pc_server_num, pc_char_slot_num)",
    // Received outings stay as history: the ones still waiting, and one
    // outing's items, are found without walking it.
    "gather_complete_unreceived ON gather_complete (user_id, pc_server_num, pc_char_slot_num, assistant_id, "
    "dragon_id) WHERE receipt_of_item = 0",
    "gather_items_by_outing ON gather_items (user_id, pc_server_num, pc_char_slot_num, assistant_id, "
    "gather_complete_id)",
    "free_activities_state_by_key ON free_activities_state (user_id, pc_server_num, pc_char_slot_num)",
    "free_activities_complete_by_key ON free_activities_complete (user_id, pc_server_num, pc_char_slot_num)",
    "free_activities_items_by_key ON free_activities_items (user_id, pc_server_num, pc_char_slot_num)",
    "free_activities_complete_unreceived ON free_activities_complete (user_id, pc_server_num, pc_char_slot_num, "
    "dragon_id) WHERE receipt_of_item = 0",
    "free_activities_items_by_outing ON free_activities_items (user_id, pc_server_num, pc_char_slot_num, "
    "dragon_id, free_activities_complete_id)",
    "user_current_event_by_key ON user_current_event (user_id, pc_server_num, pc_char_slot_num)",
    "user_complete_event_by_key ON user_complete_event (user_id, pc_server_num, pc_char_slot_num)",
    "mailbox_by_receiver ON mailbox (to_user_id, pc_server_num, to_pc_char_slot_num)",
    // Every mail page counts the mailbox and its unread mail: from the index
    // alone, without a read of each mail.
    "mailbox_counted ON mailbox (to_user_id, pc_server_num, to_pc_char_slot_num, receipt, date_of_shipment, "
    "mail_number)",
    // A page of mail is a range of mail numbers: read alone, not the mailbox.
    "mailbox_by_number ON mailbox (to_user_id, pc_server_num, to_pc_char_slot_num, mail_number)",
    "friend_list_by_key ON friend_list (user_id, pc_server_num, pc_char_slot_num)",
    "user_cultivation_list_by_key ON user_cultivation_list (user_id, pc_server_num, pc_char_slot_num)",
    // A page of the exchange walks posts newest first until it has enough
    // that match (a name search can pass hundreds): each post is read from
    // these alone, never from the table. The board's, and a seller's own.
    "item_exchange_list_board ON item_exchange_list (pc_server_num, id, stop_selling, item_id, item_attr, user_id, "
    "pc_char_slot_num, item_color, price, item_cnt, item_current_lev)",
    "item_exchange_list_by_seller ON item_exchange_list (user_id, pc_server_num, pc_char_slot_num, id, "
    "stop_selling, item_id, item_attr, item_color, price, item_cnt, item_current_lev)",
};

// Indexes older saves were given that no read uses any more: each only cost
// every insert into its table. A character's items were found by owner only
// when the character is deleted, which now walks the server's items once.
constexpr const char* kRetiredUserIndexes[] = {
    "generated_item_by_owner",
};

// SQLite's own threshold for copying the log into the save.
constexpr int kCheckpointPages = 1000;

// Looked up by the caller's text without copying it into a key first.
struct SqlTextHash {
    using is_transparent = void;
    std::size_t operator()(std::u16string_view text) const noexcept { return std::hash<std::u16string_view>{}(text); }
};

// Statement texts run to hundreds of characters and share long openings:
// compared as bytes, not one character at a time.
struct SqlTextEqual {
    using is_transparent = void;
    bool operator()(std::u16string_view a, std::u16string_view b) const noexcept
    {
        return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(char16_t)) == 0;
    }
};

struct KeptStatements {
    // The connection they were prepared on: while a statement of it is
    // alive, a closed connection is never freed, so its address cannot come
    // back as a new connection's.
    const sqlite3* handle = nullptr;
    std::unordered_map<std::u16string, cSQLStatement, SqlTextHash, SqlTextEqual> statements;
};

KeptStatements& KeptTable()
{
    static KeptStatements kept;
    return kept;
}

} // namespace

cSQLStatement* Kept(std::u16string_view sql)
{
    KeptStatements& kept = KeptTable();
    cSQLite* user = GetUserDB();
    if (kept.handle != user->Handle()) {
        kept.statements.clear();
        kept.handle = user->Handle();
    }
    if (kept.handle == nullptr) {
        return nullptr;
    }
    auto it = kept.statements.find(sql);
    if (it == kept.statements.end()) {
        cSQLStatement st;
        if (!Prepare(sql, st)) {
            return nullptr;
        }
        it = kept.statements.emplace(std::u16string(sql), std::move(st)).first;
    }
    cSQLStatement& st = it->second;
    st.Reset(); // reports the last run's failure again, which was seen then
    st.ClearBindings();
    return &st;
}

void ForgetKeptStatements()
{
    KeptTable().statements.clear();
    KeptTable().handle = nullptr;
}

bool EnsureUserIndexes()
{
    std::string script = "begin;";
    for (const char* index : kRetiredUserIndexes) {
        script += "drop index if exists ";
        script += index;
        script += ';';
    }
    for (const char* index : kUserIndexes) {
        script += "create index if not exists ";
        script += index;
        script += ';';
    }
    script += "commit;";
    cSQLite* user = GetUserDB();
    if (user->Execute(script)) {
        return true;
    }
    user->Execute("rollback;");
    return false;
}

bool OpenDatabases(std::string* why, const cSaveLock* saveLock)
{
    std::string reason;
    const auto fail = [&](std::string text) {
        if (why != nullptr) {
            *why = std::move(text);
        }
        ForgetKeptStatements();
        GetUserDB()->Close();
        GetGameDB()->Close();
        return false;
    };
    // SQLite takes an empty or foreign file for a new database and writes
    // into it: each file is checked first, and named when it fails.
    for (const char* path : {kGameDBPath, kUserDBPath, kServerDBPath}) {
        if (!CheckDatabaseFile(path, reason)) {
            return fail(reason);
        }
    }
    if (::access(kUserDBPath, W_OK) != 0 || ::access(DirectoryOf(kUserDBPath).c_str(), W_OK) != 0) {
        return fail(std::string("the save ") + kUserDBPath + " cannot be written (" + std::strerror(errno) + ")");
    }
    // Nothing writes the static databases while the game runs. Left to
    // itself SQLite takes a file's lock again and re-reads its header for
    // every statement outside a transaction (a dozen system calls each);
    // kept, the lock is taken at the first read and the pages stay cached.
    // Readers are not shut out, only a writer (see LetGoOfStaticDatabases).
    // One the list of shipped files refused as it was opened is named as the
    // list names it.
    const auto openFailure = [](const char* path, const cSQLite& db) {
        return ShippedDamage(FromUtf8(path)).empty() ? std::string(path) + " does not open: " + db.LastError()
                                                     : db.LastError();
    };
    if (!GetGameDB()->Open(kGameDBPath, cSQL::kReadOnly) || !GetGameDB()->Execute("PRAGMA locking_mode = EXCLUSIVE;")) {
        return fail(openFailure(kGameDBPath, *GetGameDB()));
    }
    cSQLite* user = GetUserDB();
    if (!user->Open(kUserDBPath, cSQL::kReadWrite) || !user->UseWriteAheadLog()) {
        return fail(std::string("the save ") + kUserDBPath + " does not open: " + user->LastError());
    }
    // Deleting the lock file lets a second copy start: this one then stops
    // writing rather than overwrite what that one acknowledged.
    if (saveLock != nullptr) {
        GuardSaveCommits(user->Handle(), *saveLock);
    }
    // SQLite copies the log into the save inside the commit that grows it
    // past 1,000 pages (two syncs and every changed page, milliseconds): the
    // reply of that request waited for it. The copy waits for a frame without
    // a request instead; commits keep what they promised (WAL, synchronous
    // NORMAL: never a damaged save, the last moments lost on a power cut).
    DeferCheckpoints(*user, kCheckpointPages, 4 * kCheckpointPages);
    if (!AttachServerDB()) {
        return fail(openFailure(kServerDBPath, *user));
    }
    // Only slower without them: a save that cannot take them still plays.
    EnsureUserIndexes();
    return true;
}

void CloseDatabases()
{
    ForgetKeptStatements();
    GetUserDB()->Close();
    GetGameDB()->Close();
}

bool CheckpointUserDBIfDue()
{
    return CheckpointIfDue(*GetUserDB());
}

bool AttachServerDB()
{
    cSQLite* user = GetUserDB();
    if (!user->AttachReadOnly(kServerDBPath, kServerSchema)) {
        return false;
    }
    if (!user->Execute(std::string("PRAGMA ") + kServerSchema + ".locking_mode = EXCLUSIVE;")) {
        DetachServerDB();
        return false;
    }
    return true;
}

bool DetachServerDB()
{
    return GetUserDB()->Execute(std::string("DETACH DATABASE ") + kServerSchema + ";");
}

bool LetGoOfStaticDatabases()
{
    // Back to normal locking for one read, which gives the lock back at its
    // end; the next read takes it again and, seeing the file changed, drops
    // the pages it had cached.
    const std::string server = kServerSchema;
    return GetGameDB()->Execute("PRAGMA locking_mode = NORMAL; select count(*) from sqlite_schema; "
                                "PRAGMA locking_mode = EXCLUSIVE;") &&
           GetUserDB()->Execute("PRAGMA " + server + ".locking_mode = NORMAL; select count(*) from " + server +
                                ".sqlite_schema; PRAGMA " + server + ".locking_mode = EXCLUSIVE;");
}

bool GetUserDBVersion(std::int32_t& version)
{
    version = 0;
    cSQLStatement st;
    if (!GetUserDB()->Prepare("select info from version;", st)) {
        return false;
    }
    cSQLStatement::eStep step;
    while ((step = st.Step()) == cSQLStatement::kRow) {
        version = ToI32(st.ColumnText(0));
    }
    return step == cSQLStatement::kDone;
}

bool SetUserDBVersion(std::int32_t version)
{
    bool applied = false;
    return ExecuteChange(applied, u"update version set info = %d;", version) && applied;
}

bool Prepare(std::u16string_view sql, cSQLStatement& out)
{
    return GetUserDB()->PrepareW(sql, out);
}

bool Execute(std::u16string_view sql)
{
    cSQLStatement st;
    return Prepare(sql, st) && st.Run();
}

bool RunChange(cSQLStatement& statement, bool& applied)
{
    applied = false;
    if (!statement.Run()) {
        return false;
    }
    applied = statement.Changes() > 0;
    return true;
}

} // namespace Lumra::DB
