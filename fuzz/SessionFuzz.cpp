// The session's dispatch on a loaded character: a run of fuzz-made requests
// sent through the in-process network. After every request no transaction is
// left open and the character in memory (money, deck, inventory) equals its
// rows in the user database. Every input starts from the same saved database
// with the character freshly loaded.
//
// Input: requests, each a route byte (below 0xF0: one of the routes below;
// otherwise a raw u16 id follows), a body length byte (255: a u16 length
// follows) and the body.

#include "FuzzCheck.h"
#include "FuzzInput.h"
#include "FuzzPackets.h"
#include "FuzzScratch.h"
#include "framework/GameDatabases.h"
#include "framework/SingleTone.h"
#include "framework/StdPacket.h"
#include "framework/VirtualNetwork.h"
#include "gamedata/GameManager.h"
#include "server/db/DBAccess.h"
#include "server/db/DBAccounts.h"
#include "server/session/BrisaleSession.h"
#include "server/user/BrisaleUser.h"
#include "server/user/BrisaleUserManager.h"

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <memory>
#include <tuple>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

using namespace Lumra;
namespace fs = std::filesystem;

namespace {

// Requests with handlers first, then a few without.
constexpr std::uint16_t kRoutes[] = {
    16,  162, 164, 166, 10, 12, 72, 74, 75, 206, 192, 194, 196, 200, 8,  198, 2,   4,   6,
    202, 44,  46,  48,  50, 52, 54, 56, 58, 60,  62,  64,  66,  68,  18, 42,  148, 184,
};

// Replies taken since the last clear. It is a global because the receive callback is a plain
// function, registered with a null context.
std::vector<cStdPacket> g_received;

int OnReceive(cStdPacket& packet, void*)
{
    g_received.push_back(packet);
    return 1;
}

// Runs frames until the request queue is empty and every reply was taken.
void Pump(cBrisaleSession& session)
{
    // The cap ends the wait even if the two sides keep each other busy.
    for (int i = 0; i < 64; ++i) {
        // The server runs before the client, so a reply made in this frame can be taken in the
        // same frame.
        session.Update();
        GetClientSocket()->Update();
        if (GetVirtualNetwork()->ClientToServer().empty() && GetVirtualNetwork()->ServerToClient().empty()) {
            return;
        }
    }
}

// Sends one request and demands exactly one reply whose first byte is 1. No reply, or a second
// packet beside it, counts as failure.
bool Succeeds(cBrisaleSession& session, const cStdPacket& request)
{
    g_received.clear();
    FUZZ_CHECK(GetClientSocket()->Send(request));
    Pump(session);
    if (g_received.size() != 1) {
        return false;
    }
    std::uint8_t result = 0;
    g_received[0].ReadU8(result);
    return result == 1;
}

// Needed after every CloseGame: the databases are opened anew, so the game manager must be given
// the new handles in place of the closed ones.
bool OpenGame()
{
    if (!DB::OpenDatabases()) {
        return false;
    }
    cSingleTone<cGameManager>::GetInstance()->SetDatabases(GetGameDB(), GetUserDB());
    return true;
}

// The order matters: the session goes first, while the users and databases it works with still
// exist, and the databases close last. The pointer is taken by reference so that the caller is
// left with null and not with a dead session.
void CloseGame(std::unique_ptr<cBrisaleSession>& session)
{
    session.reset();
    GetUserManager()->Release();
    GetVirtualNetwork()->Clear();
    DB::CloseDatabases();
}

std::unique_ptr<cBrisaleSession> Connect()
{
    // Packets left from an earlier session must not reach the new one.
    GetVirtualNetwork()->Clear();
    GetClientSocket()->SetReceiveCallback(&OnReceive, nullptr);
    auto session = std::make_unique<cBrisaleSession>();
    FUZZ_CHECK(session->OnConnect());
    // Takes whatever OnConnect sent to the client. Left in the queue, it would be counted as a
    // reply to the first request and make Succeeds fail.
    GetClientSocket()->Update();
    return session;
}

// The name and password must match those of the join request in World().
cStdPacket Login()
{
    cStdPacket login(6);
    login.WriteWString(u"ada").WriteWString(u"hunter22");
    return login;
}

// Server 0 and slot 0 are where World() creates the character.
cStdPacket Load(std::uint32_t account)
{
    cStdPacket load(10);
    load.WriteU32(account).WriteU16(0).WriteU16(0);
    return load;
}

// A game directory with one account and one character, saved once.
struct World {
    fs::path dir;
    // Learned from the first login. It stays valid for every input because the saved database
    // already holds this account.
    std::uint32_t account = 0;

    // Runs once per process: copies the game data, then joins, logs in and creates the character
    // through real requests, so the saved rows are those the handlers write.
    World()
    {
        dir = FuzzScratchDir();
        const fs::path built = fs::path(WYRM_GAME_DIR);
        fs::create_directories(dir / "DB");
        // Working on copies keeps the built game directory as it was.
        for (const char* name : {"brisale.db", "server.db"}) {
            fs::copy_file(built / "DB" / name, dir / "DB" / name, fs::copy_options::overwrite_existing);
        }
        fs::copy_file(built / "DB" / "user.init.db", dir / "DB" / "user.db", fs::copy_options::overwrite_existing);
        fs::copy(built / "Events", dir / "Events", fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        // Must come before the game is opened, since paths such as DB/config.eca are relative to
        // the working folder.
        FUZZ_CHECK(chdir(dir.c_str()) == 0);
        FUZZ_CHECK(OpenGame());
        cGameManager* game = cSingleTone<cGameManager>::GetInstance();
        game->SetConfigPath("DB/config.eca");
        std::uint8_t language = 0, music = 0, effects = 0;
        FUZZ_CHECK(game->LoadConfig(language, music, effects));
        FUZZ_CHECK(game->Init());
        // Every input logs in again, so hashing is made as cheap as allowed. It is set before the
        // join, the first request to carry the password.
        DB::SetPasswordHashCost(DB::MinimumPasswordHashCost());

        std::unique_ptr<cBrisaleSession> session = Connect();
        cStdPacket join(2);
        join.WriteWString(u"ada").WriteWString(u"hunter22");
        FUZZ_CHECK(Succeeds(*session, join));
        FUZZ_CHECK(Succeeds(*session, Login()));
        // The create request needs the account id, which is read from the session once the login
        // has succeeded.
        account = session->GetAccountId();
        cStdPacket create(4);
        create.WriteU32(account).WriteU16(0).WriteU16(0).WriteWString(u"Ember");
        FUZZ_CHECK(Succeeds(*session, create));
        CloseGame(session);
        // Copied only after CloseGame: SQLite moves its write-ahead log into the main file when
        // the last connection closes, so user.db is then complete by itself.
        fs::copy_file(dir / "DB" / "user.db", dir / "DB" / "user.saved", fs::copy_options::overwrite_existing);
    }

    // The saved database back in place, the character logged in and loaded.
    std::unique_ptr<cBrisaleSession> Start()
    {
        for (const char* name : {"user.db-wal", "user.db-shm"}) {
            // A log left by an earlier input belongs to the old user.db, and SQLite could replay
            // it over the restored file. Removing a file that does not exist is no error.
            fs::remove(dir / "DB" / name);
        }
        fs::copy_file(dir / "DB" / "user.saved", dir / "DB" / "user.db", fs::copy_options::overwrite_existing);
        FUZZ_CHECK(OpenGame());
        std::unique_ptr<cBrisaleSession> session = Connect();
        FUZZ_CHECK(Succeeds(*session, Login()));
        FUZZ_CHECK(Succeeds(*session, Load(account)));
        FUZZ_CHECK(session->GetUser() != nullptr);
        return session;
    }
};

// Returns the first column of the first row, or 0 with found cleared when there is none. It binds
// three values each time, so every query passed in must use ?1, ?2 and ?3.
std::int64_t Scalar(const char* sql, std::uint32_t account, std::uint16_t server, std::uint16_t slot, bool& found)
{
    cSQLStatement st;
    FUZZ_CHECK(GetUserDB()->Prepare(sql, st));
    st.Bind(1, account);
    st.Bind(2, server);
    st.Bind(3, slot);
    found = st.Step() == cSQLStatement::kRow;
    return found ? st.ColumnInt64(0) : 0;
}

using SlotRow = std::tuple<std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t>;

// The character in memory against its rows.
void CheckMemoryEqualsDatabase(const cBrisaleUser& user)
{
    const PlayerInfo& pc = user.GetPlayerInfo();
    if (pc.char_name[0] == 0) {
        return; // logged in, no character selected
    }
    const std::uint32_t account = user.GetUserId();
    const std::uint16_t server = user.GetServerNum();
    const std::uint16_t slot = user.GetSlotNum();
    bool found = false;
    const std::int64_t gold = Scalar("select gold from pc_info where user_id = ?1 and server_num = ?2 and "
                                     "char_slot_num = ?3",
                                     account, server, slot, found);
    FUZZ_CHECK(found); // the character held is stored
    FUZZ_CHECK(gold == pc.gold);
    // The first query proved that the row exists, so found is not tested again.
    FUZZ_CHECK(Scalar("select token from pc_info where user_id = ?1 and server_num = ?2 and char_slot_num = ?3",
                      account, server, slot, found) == pc.token);
    FUZZ_CHECK(Scalar("select sel_deck_id from pc_info where user_id = ?1 and server_num = ?2 and "
                      "char_slot_num = ?3",
                      account, server, slot, found) == pc.sel_deck_id);
    FUZZ_CHECK(Scalar("select inven_slot_cnt from pc_info where user_id = ?1 and server_num = ?2 and "
                      "char_slot_num = ?3",
                      account, server, slot, found) == pc.inven_slot_cnt);
    // Cash belongs to the account and not to the character, so server and slot play no part. The
    // terms ?2 = ?2 and ?3 = ?3 are always true and only give Scalar's second and third values a
    // parameter to bind to.
    FUZZ_CHECK(Scalar("select cash from user_info where id = ?1 and ?2 = ?2 and ?3 = ?3", account, server, slot,
                      found) == user.GetUserInfo().cash);

    // A stack is stored as one row per unit.
    std::vector<SlotRow> stored;
    cSQLStatement st;
    // Grouping by everything except count turns the unit rows back into stacks: three rows of the
    // same item in one place become one tuple with count 3, the form the inventory holds. Rows
    // with id 0 are empty places and are left out, as in the loop over the inventory.
    FUZZ_CHECK(
        GetUserDB()->Prepare("select id, current_lev, sum(count), dyeing_color, slot_idx, inven_idx from item_slot "
                             "where user_id = ?1 and pc_server_num = ?2 and pc_char_slot_num = ?3 and id != 0 "
                             "group by id, current_lev, dyeing_color, slot_idx, inven_idx",
                             st));
    st.Bind(1, account);
    st.Bind(2, server);
    st.Bind(3, slot);
    while (st.Step() == cSQLStatement::kRow) {
        stored.emplace_back(
            static_cast<std::uint32_t>(st.ColumnInt64(0)), static_cast<std::uint32_t>(st.ColumnInt64(1)),
            static_cast<std::uint32_t>(st.ColumnInt64(2)), static_cast<std::uint32_t>(st.ColumnInt64(3)),
            static_cast<std::uint32_t>(st.ColumnInt64(4)), static_cast<std::uint32_t>(st.ColumnInt64(5)));
    }
    std::vector<SlotRow> held;
    for (const InvenSlot& s : pc.inventory) {
        if (s.item_id != 0) {
            held.emplace_back(s.item_id, s.current_lev, s.count, s.dyeing_color, s.slot_idx, s.inven_idx);
        }
    }
    // Neither the query nor the inventory promises an order, so both lists are sorted. Duplicates
    // are kept, so an item stored twice but held once still shows up as a difference.
    std::sort(stored.begin(), stored.end());
    std::sort(held.begin(), held.end());
    if (stored != held) {
        // Both lists are printed before the check fails, so that the stack that differs can be
        // found.
        for (const auto& [id, lev, count, dye, page, pos] : stored) {
            std::fprintf(stderr, "stored %u lev %u x%u dye %x at %u/%u\n", id, lev, count, dye, page, pos);
        }
        for (const auto& [id, lev, count, dye, page, pos] : held) {
            std::fprintf(stderr, "held   %u lev %u x%u dye %x at %u/%u\n", id, lev, count, dye, page, pos);
        }
    }
    FUZZ_CHECK(stored == held);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The game runs in the scratch folder, but only during an input.
    const cBackInStartFolder back;
    // Built on the first input and shared by all later ones; Start() undoes what an input did to
    // the user database.
    static World world;
    // Repeated for each input because the guard above goes back to the start folder at the end of
    // the last one.
    FUZZ_CHECK(chdir(world.dir.c_str()) == 0);
    std::unique_ptr<cBrisaleSession> session = world.Start();

    FuzzInput in{data, size};
    // The requests of one input share a session, so each acts on the state the earlier ones left
    // behind.
    ForEachFuzzPacket(in, kRoutes, [&](cStdPacket& request) {
        g_received.clear();
        FUZZ_CHECK(GetClientSocket()->Send(request));
        Pump(*session);
        // SQLite reports autocommit as off while a transaction is open, so a handler that began
        // one and returned without commit or rollback is caught at once.
        FUZZ_CHECK(sqlite3_get_autocommit(GetUserDB()->Handle()) != 0);
        // Asked for again after every request, since a request may end the login; with no user
        // there is nothing to compare.
        if (const cBrisaleUser* user = session->GetUser()) {
            CheckMemoryEqualsDatabase(*user);
        }
    });
    // The databases must be closed before the next Start() replaces user.db on disk.
    CloseGame(session);
    return 0;
}
