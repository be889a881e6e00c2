/*
 * Builds one well-filled user database per process, puts a copy of it back for each benchmark and
 * measures single requests against it. Fresh builds on its first call, then closes and reopens:
 * Open restores the kept copy, connects a session, loads the first character and reads the tables
 * through. Exchange sends a request over the virtual network and OnReceive collects the answers in
 * m_received. The timer wraps Exchange with clocks, I/O figures and a SQLite trace, and its
 * destructor turns the sums into counters. Database handles, game data and client socket are
 * process-wide, so Close must come before the next Open.
 */
#include "bench/WarmUserDatabase.h"

#include "framework/GameDatabases.h"
#include "framework/SQLite.h"
#include "framework/SingleTone.h"
#include "framework/VirtualNetwork.h"
#include "gamedata/CharacterLimits.h"
#include "gamedata/GameManager.h"
#include "gamedata/ReplyCodes.h"
#include "gamedata/messages/CharacterLoadMessages.h"
#include "gamedata/messages/LoginMessages.h"
#include "server/db/DBAccess.h"
#include "server/db/DBAccounts.h"
#include "server/db/DBConventions.h"
#include "server/db/DBDragons.h"
#include "server/db/DBEvents.h"
#include "server/db/DBFriends.h"
#include "server/db/DBHabitats.h"
#include "server/db/DBInventory.h"
#include "server/db/DBItemExchange.h"
#include "server/db/DBMail.h"
#include "server/session/BrisaleSession.h"
#include "server/session/NewDragon.h"
#include "server/user/BrisaleUser.h"
#include "server/user/BrisaleUserManager.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <time.h>
#include <unistd.h>

namespace Lumra::Bench {
namespace {

namespace fs = std::filesystem;

constexpr std::uint32_t kTutorialStageEvent = 9; // a finished tutorial no longer trims the dragons
constexpr std::uint32_t kRoomyHabitatKind = 4;
constexpr std::uint32_t kOtherCharacterDragons = 44;
constexpr std::uint32_t kMailsPerSender = 5;
constexpr std::uint32_t kPostsPerSeller = 4;
constexpr std::size_t kFriends = 10;
constexpr std::int32_t kGold = 1'000'000'000; // room to earn as well as to spend
constexpr std::int32_t kCash = 1'000'000'000;
// Reference dragons the characters are hatched from, two of each type so
// pairs can mate.
constexpr std::uint32_t kReferenceDragons[] = {1, 2, 3, 4, 5, 6, 10, 11, 12, 13, 14};

// Appends exactly two digits: 7 becomes "07" and 42 becomes "42". It holds for n below 100 only,
// as 100 / 10 would give a character beyond '9'.
std::u16string Numbered(std::u16string_view stem, std::size_t n)
{
    std::u16string text(stem);
    text += static_cast<char16_t>(u'0' + n / 10);
    text += static_cast<char16_t>(u'0' + n % 10);
    return text;
}

// Returns false so that a failing step can set its reason and leave in one statement.
bool Fail(std::string& error, std::string what)
{
    error = std::move(what);
    return false;
}

// Reads the first column of the first row. A statement that cannot be prepared gives 0, the same
// as an empty table.
std::uint64_t Count(const char* sql)
{
    cSQLStatement st;
    if (!GetUserDB()->Prepare(sql, st) || st.Step() != cSQLStatement::kRow) {
        return 0;
    }
    return static_cast<std::uint64_t>(st.ColumnInt64(0));
}

// Item kinds of the content: stackable ones and single ones.
void ItemKinds(std::vector<std::uint32_t>& stacked, std::vector<std::uint32_t>& single)
{
    cSQLStatement st;
    // Sorting by id makes the fill the same for every build from the same content. If the query
    // cannot be prepared both lists stay empty, which FillCharacter reports as an error.
    if (!GetGameDB()->Prepare("select id, is_group_item from item where is_available_item = 1 order by id;", st)) {
        return;
    }
    while (st.Step() == cSQLStatement::kRow) {
        (st.ColumnInt(1) != 0 ? stacked : single).push_back(static_cast<std::uint32_t>(st.ColumnInt(0)));
    }
}

// The thread's own CPU time: on a shared machine a request also waits for a
// core, which the wall time counts and this does not.
double ThreadCpuSeconds()
{
    timespec now{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    // Joins both parts into seconds: 2 s and 500000000 ns give 2.5.
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// This thread's write and read figures so far: bytes written through write
// calls (the log's frames during a request: each is a 24-byte header and one
// page) and read calls made (pages SQLite had to read again).
struct ThreadIo {
    std::uint64_t written = 0;
    std::uint64_t reads = 0;
};

// Reads the running totals the Linux kernel keeps for the calling thread, so only the difference
// between two calls says anything. Where the file cannot be opened both figures are 0, and the
// differences with them.
ThreadIo ThreadIoSoFar()
{
    ThreadIo io;
    std::FILE* file = std::fopen("/proc/thread-self/io", "r");
    if (file == nullptr) {
        return io;
    }
    unsigned long long value = 0;
    char line[128];
    while (std::fgets(line, sizeof line, file) != nullptr) {
        // sscanf returns 1 only when the label matches and a number follows, so the other lines of
        // the file fall through both tests.
        if (std::sscanf(line, "wchar: %llu", &value) == 1) {
            io.written = value;
        } else if (std::sscanf(line, "syscr: %llu", &value) == 1) {
            io.reads = value;
        }
    }
    std::fclose(file);
    return io;
}

} // namespace

// Needs a connected session with a loaded character, as after a successful SwitchTo; neither
// pointer is checked. The reference must not be kept across Close.
cBrisaleUser& cWarmUserDatabase::User()
{
    return *m_session->GetUser();
}

// For benchmarks without an error path of their own. On null the state is already marked as
// skipped, and the caller has to return without running its loop.
cWarmUserDatabase* cWarmUserDatabase::FreshOrSkip(benchmark::State& state)
{
    std::string error;
    cWarmUserDatabase* db = Fresh(&error);
    if (db == nullptr) {
        state.SkipWithError(error.c_str());
    }
    return db;
}

cWarmUserDatabase* cWarmUserDatabase::Fresh(std::string* error)
{
    // One per process: the databases and the game data it uses are the
    // process's own. Taken down at exit, before those go.
    static cWarmUserDatabase made;
    cWarmUserDatabase* const db = &made;
    std::string why;
    if (!db->m_built) {
        // Set before the attempt, so a failed build is not tried again by every later benchmark.
        db->m_built = true;
        const bool built = db->Build(why);
        // Taken down at exit before the process's databases and game data,
        // which were all made while building.
        std::atexit([] {
            // Exit handlers and static destructors run in reverse order of registration.
            // Registering this one after the build puts it ahead of the destructors of everything
            // the build created.
            made.Close();
            std::error_code ignored;
            if (!made.m_dir.empty()) {
                // The working directory lies inside the tree about to be removed, so the process
                // steps out of it first.
                fs::current_path(fs::temp_directory_path(), ignored);
                fs::remove_all(made.m_dir, ignored);
            }
        });
        if (!built) {
            db->Close();
            if (error != nullptr) {
                *error = "building the warm user database: " + why;
            }
            // An empty character list is the mark of a failed build. Characters filled before the
            // failure would otherwise let the next call go on to Open.
            db->m_characters.clear();
            return nullptr;
        }
    }
    if (db->m_characters.empty()) {
        if (error != nullptr) {
            *error = "the warm user database could not be built";
        }
        return nullptr;
    }
    // Ends the previous benchmark's session and database handles before Open replaces the file
    // under them.
    db->Close();
    if (!db->Open(why)) {
        if (error != nullptr) {
            *error = why;
        }
        return nullptr;
    }
    return db;
}

// Prepares a private game directory, fills it through real requests where that is possible and
// through the database layer elsewhere, and leaves the result as DB/user.warm.db. Everything is
// closed at the end of a successful build; after a failure Fresh does the closing.
bool cWarmUserDatabase::Build(std::string& error)
{
    std::string dir = (fs::temp_directory_path() / "wyrm-warm-XXXXXX").string();
    // mkdtemp writes the chosen name over the X characters, so it needs the string's own buffer,
    // and dir holds the real path afterwards.
    if (::mkdtemp(dir.data()) == nullptr) {
        return Fail(error, "mkdtemp failed");
    }
    m_dir = dir;
    // WYRM_BENCH_GAME_DIR measures against another build's content (e.g. an
    // older build's databases, to compare in one sitting).
    const char* other = std::getenv("WYRM_BENCH_GAME_DIR");
    const fs::path source(other != nullptr ? other : WYRM_GAME_DIR);
    const fs::path home(m_dir);
    std::error_code ec;
    fs::create_directories(home / "DB", ec);
    fs::copy_file(source / "DB" / "brisale.db", home / "DB" / "brisale.db", ec);
    fs::copy_file(source / "DB" / "server.db", home / "DB" / "server.db", ec);
    fs::copy_file(source / "DB" / "user.init.db", home / "DB" / "user.db", ec);
    fs::copy(source / "Events", home / "Events", fs::copy_options::recursive, ec);
    if (!ec && fs::exists(source / "Stages")) {
        fs::copy(source / "Stages", home / "Stages", fs::copy_options::recursive, ec);
    }
    if (ec) {
        return Fail(error, "copying the built content from " + source.string() + ": " + ec.message());
    }
    // From here on the relative paths such as DB/user.db mean the private copy.
    fs::current_path(home);
    {
        // The write-ahead mode is stored in the database file itself, so setting it once holds for
        // later connections and for copies of the file. The block closes this handle before the
        // regular ones are opened.
        cSQLite user;
        if (!user.Open("DB/user.db", cSQL::kReadWrite) || !user.UseWriteAheadLog()) {
            return Fail(error, "cannot prepare the user database");
        }
    }
    if (!DB::OpenDatabases()) {
        return Fail(error, "cannot open the databases");
    }
    cGameManager* game = cSingleTone<cGameManager>::GetInstance();
    // The game data reads from these handles, so they are set before Init.
    game->SetDatabases(GetGameDB(), GetUserDB());
    std::uint8_t language = 0, music = 0, effects = 0;
    game->SetConfigPath("DB/config.eca");
    game->LoadConfig(language, music, effects);
    if (!game->Init()) {
        return Fail(error, "the game data did not load");
    }
    // Accounts are made here, not measured: the cheapest hashing will do.
    DB::SetPasswordHashCost(DB::MinimumPasswordHashCost());
    // One session serves the whole build: each character logs in on it in turn, replacing the one
    // before.
    if (!Connect(error)) {
        return false;
    }
    // The first character made is the measured one, and later code relies on it being at the front
    // of m_characters.
    for (std::size_t i = 0; i < kCharacters; ++i) {
        if (!FillCharacter(i, error)) {
            return false;
        }
    }
    // Mail for the measured character from everyone else, some of it with
    // items; friends of the measured character; and the others' posts on
    // the exchange board.
    DB::cTransaction transaction;
    // All mail, friendships and posts share this transaction, which spares a commit for each row.
    // Every error return below leaves before the Commit.
    if (!transaction.IsActive()) {
        return Fail(error, "BEGIN failed");
    }
    const WarmCharacter& measured = m_characters.front();
    for (std::size_t i = 1; i < m_characters.size(); ++i) {
        const std::uint32_t from = m_characters[i].account;
        for (std::uint32_t m = 0; m < kMailsPerSender; ++m) {
            // Starts empty for each mail and is filled only for even m, so three of a sender's
            // five mails carry an item. For m = 2 that is item 103, four of them, with 100 * 3 =
            // 300 as the amount.
            std::vector<std::uint64_t> ids;
            if ((m % 2 == 0 && !DB::CreatePCItem(from, 0, 0, 101 + m, 0, kUndyedColor, 2 + m, ids)) ||
                !DB::AddMailBox(0, from, 0, measured.account, 0, static_cast<std::int32_t>(100 * (m + 1)), 0, 0, ids)) {
                return Fail(error, "mail could not be stored");
            }
        }
        // i starts at 1, so the first ten other characters become friends.
        if (i <= kFriends) {
            // A friendship takes two records: the invitation from the measured character, then the
            // acceptance with the two ids swapped.
            FriendInfo invitation;
            invitation.user_id = measured.account;
            invitation.friend_user_id = from;
            FriendInfo acceptance;
            acceptance.user_id = from;
            acceptance.friend_user_id = measured.account;
            if (!DB::SetInviteFriend(invitation) || !DB::SetFriends(acceptance)) {
                return Fail(error, "friends could not be made");
            }
        }
        for (std::uint32_t p = 0; p < kPostsPerSeller; ++p) {
            // Spreads the posts over the twelve items 101 to 112, with neighbouring sellers
            // overlapping, so an item gets posts from several of them. For i = 11 and p = 1 the
            // item is 101 + 12 % 12 = 101, and the last figure of the post is 10 + 11 + 1 = 22.
            const std::uint32_t item = 101 + static_cast<std::uint32_t>((i + p) % 12);
            std::vector<std::uint64_t> ids;
            if (!DB::CreatePCItem(from, 0, 0, item, 0, kUndyedColor, 5, ids) ||
                !DB::WriteItemExchange(from, 0, 0, item, kUndyedColor, 5, 0, static_cast<std::int32_t>(10 + i + p),
                                       ids)) {
                return Fail(error, "an exchange post could not be stored");
            }
        }
    }
    if (!transaction.Commit()) {
        return Fail(error, "COMMIT failed");
    }
    // The session and the shared handles must be gone before the checkpoint, since a truncating
    // one cannot finish while another connection still reads the log.
    Close();
    // Everything in the main file: the pristine copy each run starts from.
    {
        cSQLite user;
        // Only user.db is copied below, so commits still sitting in the log file would be missing
        // from the copy.
        if (!user.Open("DB/user.db", cSQL::kReadWrite) || !user.Execute("pragma wal_checkpoint(truncate);")) {
            return Fail(error, "cannot checkpoint the user database");
        }
    }
    fs::copy_file("DB/user.db", "DB/user.warm.db", fs::copy_options::overwrite_existing, ec);
    if (ec) {
        return Fail(error, "cannot keep the built database: " + ec.message());
    }
    return true;
}

// Makes one account and character and fills it. The order is fixed: join and log in, create the
// character, write habitats straight to the database, load the character, then add dragons, items
// and money through the loaded user.
bool cWarmUserDatabase::FillCharacter(std::size_t index, std::string& error)
{
    WarmCharacter who;
    who.login = Numbered(u"warm", index);
    who.name = Numbered(u"Warm", index);
    cStdPacket reply;
    Msg::UserJoinReq join;
    join.name = who.login;
    join.password = std::u16string(kPassword);
    Msg::CheckUserInfoReq login;
    login.name = who.login;
    login.password = std::u16string(kPassword);
    if (!Succeeds(Request(join), reply) || !Succeeds(Request(login), reply)) {
        return Fail(error, "account " + std::to_string(index) + " could not join and log in");
    }
    // Valid only after the login above; the session knows the account id from then on.
    who.account = m_session->GetAccountId();
    if (!Succeeds(Request(Msg::CreatePCSlotReq{who.account, 0, 0, who.name}), reply)) {
        return Fail(error, "character " + std::to_string(index) + " could not be made");
    }
    const std::uint32_t a = who.account;
    // Past the tutorial, with every habitat the character may have, roomy
    // enough for every dragon.
    {
        // Written before the character is loaded, so that loading picks up the finished tutorial
        // and the habitats. The block also ends this transaction before the next request is
        // handled.
        DB::cTransaction transaction;
        bool ok = transaction.IsActive() && DB::SetUserCompleteEvent(a, 0, 0, kTutorialStageEvent);
        // Runs kMaxHabitats - 1 times, one short of the bound, and stops at the first failure
        // because ok is part of the condition.
        for (std::uint32_t h = 1; ok && h < kMaxHabitats; ++h) {
            ok = DB::AddUserDragonHabitat(a, 0, 0, kRoomyHabitatKind) && DB::AddUserDragonHabitatSlot(a, 0, 0, h, 1);
        }
        if (!ok || !transaction.Commit()) {
            return Fail(error, "habitats of character " + std::to_string(index));
        }
    }
    if (!Succeeds(Request(Msg::GetPlayerInfoReq{a, 0, 0}), reply)) {
        return Fail(error, "character " + std::to_string(index) + " did not load");
    }
    cBrisaleUser& user = User();
    // Added once the character has loaded. If a later step fails, Fresh empties the whole list.
    m_characters.push_back(who);
    const bool measured = index == 0;

    DB::cTransaction transaction;
    if (!transaction.IsActive()) {
        return Fail(error, "BEGIN failed");
    }
    // Dragons, hatched.
    const std::uint32_t dragons = measured ? kMaxDragons : kOtherCharacterDragons;
    std::size_t reference = 0;
    // Counts the dragons the user really has, so any already there are included in the target.
    while (user.GetDragonCount() < dragons) {
        HabitatSlot place;
        ReferencePetInfo pet;
        DragonInfo dragon;
        // Dividing before the remainder takes each entry twice: counts 0 and 1 give dragon 1, 2
        // and 3 give dragon 2, 20 and 21 give dragon 14. With eleven entries, count 22 starts over
        // at dragon 1.
        const std::uint32_t refId = kReferenceDragons[reference++ / 2 % std::size(kReferenceDragons)];
        // Each step needs the one before: the place and the reference data go into the new dragon,
        // whose id the hatching uses. A place is found when the result is 0. Adding the dragon to
        // the user raises the count that ends this loop.
        if (FindNewDragonPlace(user, place) != 0 || !DB::GetReferencePetInfo(refId, pet) ||
            !CreateReferenceDragon(user, pet, place, dragon) ||
            !DB::SetDragonHatching(a, 0, 0, dragon.id, Numbered(u"Wyrm", user.GetDragonCount())) ||
            !user.AddDragonInfo(dragon)) {
            return Fail(error,
                        "dragon " + std::to_string(user.GetDragonCount()) + " of character " + std::to_string(index));
        }
    }
    // Every inventory page; the measured character's every position taken,
    // stacks with room to grow.
    while (user.GetPlayerInfo().inven_slot_cnt < kMaxInventoryPages) {
        // A refused expansion has to leave the loop, because the page count would never reach its
        // bound.
        if (!user.InventoryExpansion()) {
            return Fail(error, "inventory pages");
        }
    }
    std::vector<std::uint32_t> stacked, single;
    ItemKinds(stacked, single);
    if (stacked.empty() || single.empty()) {
        return Fail(error, "no item kinds in the content");
    }
    auto push = [&](std::uint32_t item, std::uint16_t count) {
        InvenSlot slot;
        slot.item_id = item;
        slot.count = count;
        slot.dyeing_color = kUndyedColor;
        return user.PushItem(slot);
    };
    bool ok = true;
    for (std::uint32_t item : stacked) {
        // After the first failure ok stays false and the remaining items are passed over without a
        // push.
        ok = ok && push(item, measured ? 50 : 12);
    }
    const std::uint32_t positions = user.GetPlayerInfo().inven_space_cnt;
    // For the measured character the count is read again each turn until it reaches the number of
    // positions; the others get 20 items. The remainder starts the kinds over when they run out:
    // with 8 kinds, n = 8 takes the first one again.
    for (std::size_t n = 0; ok && (measured ? user.CheckInventorySpaceCount() < positions : n < 20); ++n) {
        ok = push(single[n % single.size()], 1);
    }
    // Hands over the difference to the target, not the target itself: a character holding 500 gold
    // is given 999999500.
    ok = ok && user.SaveGold(kGold - user.GetPlayerInfo().gold) && user.SaveCash(kCash - user.GetUserInfo().cash);
    if (!ok || !transaction.Commit()) {
        return Fail(error, "items and money of character " + std::to_string(index));
    }
    return true;
}

// The receive callback is in place before the session connects, so nothing the session sends on
// connecting goes astray. On failure m_session stays set and Close deletes it.
bool cWarmUserDatabase::Connect(std::string& error)
{
    GetVirtualNetwork()->Clear();
    GetClientSocket()->SetReceiveCallback(&cWarmUserDatabase::OnReceive, this);
    m_session = new cBrisaleSession();
    if (!m_session->OnConnect()) {
        return Fail(error, "the session did not connect");
    }
    GetClientSocket()->Update();
    // Whatever arrived on connecting is dropped, as Exchange accepts exactly one packet as the
    // reply to its request.
    m_received.clear();
    return true;
}

// Puts the process back into the state the build ended in. The steps depend on each other: files
// first, then the handles, the game data that reads through them, the session, and last the login.
bool cWarmUserDatabase::Open(std::string& error)
{
    // Other benchmarks run in between and may have moved the working
    // directory or pointed the game data's settings file elsewhere.
    std::error_code ec;
    fs::current_path(m_dir, ec);
    if (ec) {
        return Fail(error, "cannot enter the warm game directory: " + ec.message());
    }
    // A log left by the previous run belongs to the old file. It has to go before the copy, or
    // SQLite could apply its frames to the restored database.
    fs::remove("DB/user.db-wal", ec);
    fs::remove("DB/user.db-shm", ec);
    fs::copy_file("DB/user.warm.db", "DB/user.db", fs::copy_options::overwrite_existing, ec);
    if (ec) {
        return Fail(error, "cannot put the warm database back: " + ec.message());
    }
    if (!DB::OpenDatabases()) {
        return Fail(error, "cannot open the databases");
    }
    cGameManager* game = cSingleTone<cGameManager>::GetInstance();
    game->SetDatabases(GetGameDB(), GetUserDB());
    game->SetConfigPath("DB/config.eca");
    if (!game->Init()) {
        return Fail(error, "the game data did not load");
    }
    if (!Connect(error)) {
        return false;
    }
    if (!SwitchTo(0)) {
        return Fail(error, "the measured character did not load");
    }
    // Every page of every table read once.
    cSQLStatement tables;
    std::vector<std::string> names;
    if (GetUserDB()->Prepare("select name from sqlite_master where type = 'table';", tables)) {
        while (tables.Step() == cSQLStatement::kRow) {
            names.emplace_back(tables.ColumnText(0));
        }
    }
    // Stepping to the last row is what makes SQLite read the pages; the values are not used. The
    // quotes let a table have a name that is also an SQL keyword. A table whose query cannot be
    // prepared is passed over.
    for (const std::string& name : names) {
        cSQLStatement all;
        if (GetUserDB()->Prepare("select * from \"" + name + "\";", all)) {
            while (all.Step() == cSQLStatement::kRow) {
            }
        }
    }
    return true;
}

// Takes things down from the top: the session first, then the users, the network and the callback
// that points to this object, and the databases last, while nothing above them is left to use
// them. Deleting a null session does nothing, so it may be called without one.
void cWarmUserDatabase::Close()
{
    delete m_session;
    m_session = nullptr;
    GetUserManager()->Release();
    GetVirtualNetwork()->Clear();
    GetClientSocket()->SetReceiveCallback(nullptr, nullptr);
    DB::CloseDatabases();
}

// Logs another character in on the existing session and loads it. An index out of range, a refused
// request or an account id that differs from the recorded one gives false.
bool cWarmUserDatabase::SwitchTo(std::size_t index)
{
    if (index >= m_characters.size()) {
        return false;
    }
    const WarmCharacter& who = m_characters[index];
    Msg::CheckUserInfoReq login;
    login.name = who.login;
    login.password = std::u16string(kPassword);
    cStdPacket reply;
    return Succeeds(Request(login), reply) && m_session->GetAccountId() == who.account &&
           Succeeds(Request(Msg::GetPlayerInfoReq{who.account, 0, 0}), reply) && m_session->GetUser() != nullptr;
}

// Counts the rows of all characters together, not just the measured one's. A count that fails
// shows up as 0.
WarmTotals cWarmUserDatabase::Totals() const
{
    WarmTotals t;
    t.characters = Count("select count(*) from pc_info;");
    t.dragons = Count("select count(*) from dragon_info;");
    t.item_rows = Count("select count(*) from generated_item;");
    t.inventory_rows = Count("select count(*) from item_slot;");
    t.mails = Count("select count(*) from mailbox;");
    t.exchange_posts = Count("select count(*) from item_exchange_list;");
    t.friends = Count("select count(*) from friend_list;");
    return t;
}

// Sends one request and expects exactly one packet back. No packet within four frames, or two at
// once, is a failure and leaves reply untouched.
bool cWarmUserDatabase::Exchange(const cStdPacket& request, cStdPacket& reply)
{
    m_received.clear();
    if (!GetClientSocket()->Send(request)) {
        return false;
    }
    // One request per frame; a reply arrives on the client's next update.
    for (int frame = 0; frame < 4 && m_received.empty(); ++frame) {
        // The session handles the request first and the client collects afterwards, so an answer
        // can be picked up within the same turn.
        m_session->Update();
        GetClientSocket()->Update();
    }
    if (m_received.size() != 1) {
        return false;
    }
    reply = m_received.front();
    return true;
}

// Runs one frame without a request. Anything it brings in is dropped when the next Exchange clears
// the list.
void cWarmUserDatabase::IdleFrame()
{
    m_session->Update();
    GetClientSocket()->Update();
}

bool cWarmUserDatabase::Succeeds(const cStdPacket& request, cStdPacket& reply, std::string* why)
{
    if (!Exchange(request, reply)) {
        if (why != nullptr) {
            *why = "request " + std::to_string(request.GetId()) + " got no reply";
        }
        return false;
    }
    // Starts at 0xFF, so success has to be read from the packet. On success the caller gets the
    // reply with this byte already consumed.
    std::uint8_t result = 0xFF;
    reply.ReadU8(result);
    if (result == kReplySuccess) {
        return true;
    }
    if (why != nullptr) {
        std::uint32_t code = 0;
        // A refusal carries its code right after the result byte, so the two have to be read in
        // this order.
        reply.ReadU32(code);
        *why = "request " + std::to_string(request.GetId()) + " refused with " + std::to_string(code);
    }
    return false;
}

int cWarmUserDatabase::OnReceive(cStdPacket& packet, void* self)
{
    // self is the object that Connect registered. The packet is copied, as it is looked at only
    // after the callback has returned.
    static_cast<cWarmUserDatabase*>(self)->m_received.push_back(packet);
    return 1;
}

namespace {

// A statement started or ended: counted, and printed with the time from its
// start when asked (SQLite's own profile clock counts whole milliseconds). A
// statement run for the first time was prepared for this request.
int WarmTraceStatement(unsigned kind, void* context, void* statement, void*)
{
    auto* trace = static_cast<cRequestTimer::Trace*>(context);
    auto* st = static_cast<sqlite3_stmt*>(statement);
    const auto now = std::chrono::steady_clock::now();
    // SQLite calls once at the start and once at the end of a statement. The start only notes the
    // time; counting and printing wait for the end.
    if (kind == SQLITE_TRACE_STMT) {
        trace->started = now;
        return 0;
    }
    // The last argument 0 reads the run counter without resetting it. A statement kept from an
    // earlier request therefore shows 2 or more here, and one on its first run shows 1.
    const bool fresh = sqlite3_stmt_status(st, SQLITE_STMTSTATUS_RUN, 0) <= 1;
    ++trace->statements;
    trace->prepared += fresh ? 1 : 0;
    if (trace->print) {
        const std::chrono::duration<double, std::micro> took = now - trace->started;
        std::fprintf(stderr, "  %8.1f us %s %.300s\n", took.count(), fresh ? "prepared" : "kept    ", sqlite3_sql(st));
        // Copied because the text belongs to the statement and may be gone when Timed asks for the
        // plans.
        trace->texts.emplace_back(sqlite3_sql(st));
    }
    return 0;
}

} // namespace

// Reports averages per request and the percentiles. A failed run or one without samples gets no
// counters, which also avoids dividing by zero.
cRequestTimer::~cRequestTimer()
{
    if (m_failed || m_seconds.empty()) {
        return;
    }
    const auto count = static_cast<double>(m_seconds.size());
    m_state.counters["statements"] = static_cast<double>(m_statements) / count;
    // Bytes turned into log frames for a page size of 4096: 8240 bytes in a request count as 2
    // pages.
    m_state.counters["log_pages"] = static_cast<double>(m_bytesWritten) / count / (4096.0 + 24.0);
    m_state.counters["reads"] = static_cast<double>(m_reads) / count;
    m_state.counters["prepared"] = static_cast<double>(m_prepared) / count;
    // Takes the sample nearest to the wanted rank, in microseconds. With 200 samples the median is
    // index 0.5 * 199 + 0.5 = 100 and the 99th percentile is index 197 (197.51 cut off). It sorts
    // the samples in place, so their order in time is lost.
    auto at = [](std::vector<double>& seconds, double q) {
        std::sort(seconds.begin(), seconds.end());
        const auto i = static_cast<std::size_t>(q * static_cast<double>(seconds.size() - 1) + 0.5);
        return seconds[std::min(i, seconds.size() - 1)] * 1e6;
    };
    m_state.counters["median_us"] = at(m_seconds, 0.5);
    m_state.counters["p99_us"] = at(m_seconds, 0.99);
    if (!m_cpuSeconds.empty()) {
        m_state.counters["median_cpu_us"] = at(m_cpuSeconds, 0.5);
        m_state.counters["p99_cpu_us"] = at(m_cpuSeconds, 0.99);
    }
}

bool cRequestTimer::Timed(const cStdPacket& request, cStdPacket* reply)
{
    // After the first failure nothing more is sent.
    if (m_failed) {
        return false;
    }
    // Untimed, as the frames a player spends between two requests are.
    m_db.IdleFrame();
    cStdPacket answer;
    sqlite3* handle = GetUserDB()->Handle();
    m_trace = Trace{};
    // One request late in the run is printed, when its kept statements are warm.
    m_trace.print = !m_printTrace && m_seconds.size() == 100 && std::getenv("WYRM_BENCH_SQL_TRACE") != nullptr;
    if (m_trace.print) {
        // Remembered so that one timer prints at most one request.
        m_printTrace = true;
        std::fprintf(stderr, "request %u:\n", static_cast<unsigned>(request.GetId()));
    }
    if (handle != nullptr) {
        // Active for every request, not just the printed one, because the statement counters come
        // from it. SQLite keeps the pointer to m_trace until the tracing is turned off below.
        sqlite3_trace_v2(handle, SQLITE_TRACE_STMT | SQLITE_TRACE_PROFILE, WarmTraceStatement, &m_trace);
    }
    // The readings are nested: the I/O figures outermost, then the CPU time, and the wall clock
    // closest to the exchange. Opening and parsing the /proc file thus falls outside both times.
    const ThreadIo ioBefore = ThreadIoSoFar();
    const double cpuStart = ThreadCpuSeconds();
    const auto start = std::chrono::steady_clock::now();
    const bool replied = m_db.Exchange(request, answer);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    m_cpuSeconds.push_back(ThreadCpuSeconds() - cpuStart);
    // Given in seconds; this is the time the benchmark library reports for a case registered with
    // manual time.
    m_state.SetIterationTime(took.count());
    m_seconds.push_back(took.count());
    const ThreadIo ioAfter = ThreadIoSoFar();
    const std::uint64_t written = ioAfter.written - ioBefore.written;
    // Less the reads of the figures themselves (the first one's end, the
    // second one's start).
    const std::uint64_t reads =
        ioAfter.reads - ioBefore.reads - std::min<std::uint64_t>(ioAfter.reads - ioBefore.reads, 2);
    m_bytesWritten += written;
    // Taking off at most what is there keeps the unsigned difference from wrapping: 7 reads become
    // 5, and 1 becomes 0.
    m_reads += reads;
    if (std::getenv("WYRM_BENCH_SAMPLES") != nullptr) {
        // Each request's own figures, to see which ones make the tail.
        std::fprintf(stderr, "sample %zu: %.1f us, cpu %.1f us, %llu bytes written, %llu reads\n", m_seconds.size(),
                     took.count() * 1e6, m_cpuSeconds.back() * 1e6, static_cast<unsigned long long>(written),
                     static_cast<unsigned long long>(reads));
    }
    if (handle != nullptr) {
        // Turned off before the plans are asked for, so those statements are neither counted nor
        // printed as part of the request.
        sqlite3_trace_v2(handle, 0, nullptr, nullptr);
    }
    for (const std::string& text : m_trace.texts) {
        // How SQLite runs each printed statement (its values unbound).
        sqlite3_stmt* plan = nullptr;
        // Texts are collected only for a printed request with an open handle, so the loop is empty
        // otherwise. If the prepare fails, plan stays null and finalizing it does nothing.
        if (sqlite3_prepare_v2(handle, ("explain query plan " + text).c_str(), -1, &plan, nullptr) == SQLITE_OK) {
            std::fprintf(stderr, "plan of %.80s\n", text.c_str());
            while (sqlite3_step(plan) == SQLITE_ROW) {
                // Column 3 of a query plan row holds the readable description of the step.
                std::fprintf(stderr, "    %s\n", reinterpret_cast<const char*>(sqlite3_column_text(plan, 3)));
            }
        }
        sqlite3_finalize(plan);
    }
    m_statements += m_trace.statements;
    m_prepared += m_trace.prepared;
    std::uint8_t result = 0xFF;
    answer.ReadU8(result);
    // Judged only now, after all figures are taken, so reading the packet adds nothing to them.
    // The sample of a failed request is already stored, but Stop keeps the destructor from
    // reporting it.
    if (!replied || result != kReplySuccess) {
        std::uint32_t code = 0;
        answer.ReadU32(code);
        return Stop("request " + std::to_string(request.GetId()) +
                    (replied ? " refused with " + std::to_string(code) : std::string(" got no reply")));
    }
    if (reply != nullptr) {
        *reply = answer;
    }
    return true;
}

// Keeps the first reason and ignores later ones. It returns false in each case, so callers can
// pass the result straight on.
bool cRequestTimer::Stop(const std::string& why)
{
    if (!m_failed) {
        m_failed = true;
        m_state.SkipWithError(why.c_str());
    }
    return false;
}

} // namespace Lumra::Bench
