/*
 * Measures a one-row commit through SQLite's own API, the same commit through the game's database
 * classes, and the check of a whole save file. cRawCommit and cGameCommit run the same table and
 * update, so their difference is the cost of the layer between. Both open their database in the
 * constructor, and Ok has to be tested before Once is called. Files live in a cScratch directory
 * that is declared before the databases, so they are closed before it is deleted. FillSaveTo grows
 * a copied save to the size that the last benchmark asks for.
 */
#include "framework/SQLite.h"
#include "framework/UserDatabaseFile.h"
#include "server/db/DBConventions.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

using namespace Lumra;

namespace {

// One row with gold 0, in a table without a key or index.
constexpr const char* kTable = "create table pc_info(user_id, server_num, char_slot_num, gold);"
                               "insert into pc_info values(1, 1, 0, 0);";
// Adds one to gold as long as the result stays between 0 and 2147483647. Outside that range no row
// matches, the change count is 0, and Once reports failure.
constexpr const char* kUpdate = "update pc_info set gold = gold + 1 where user_id = 1 and server_num = 1 and "
                                "char_slot_num = 0 and gold + 1 >= 0 and (gold + 1) <= 2147483647";

// A scratch directory, removed with everything in it.
class cScratch {
public:
    cScratch()
    {
        std::string dir = (std::filesystem::temp_directory_path() / "wyrm-bench-XXXXXX").string();
        // mkdtemp writes the final name over the X characters in place, so it needs the string's
        // own buffer. On failure m_dir stays empty, which is what Made tests.
        if (::mkdtemp(dir.data()) != nullptr) {
            m_dir = dir;
        }
    }
    ~cScratch()
    {
        if (!m_dir.empty()) {
            // The overload with an error code does not throw on a failed removal, which matters
            // inside a destructor.
            std::error_code ignored;
            std::filesystem::remove_all(m_dir, ignored);
        }
    }
    bool Made() const { return !m_dir.empty(); }
    std::string File(const char* name) const { return m_dir + "/" + name; }

private:
    std::string m_dir;
};

// The floor: SQLite's own API with BEGIN, UPDATE and COMMIT prepared once,
// on a file with the user database's settings (write-ahead log,
// synchronous=NORMAL).
class cRawCommit {
public:
    explicit cRawCommit(const std::string& path)
    {
        // The steps run in order and stop at the first failure. The table has to exist before the
        // update is prepared, because SQLite resolves table and column names at that point.
        if (sqlite3_open_v2(path.c_str(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK ||
            sqlite3_exec(m_db, "pragma journal_mode=WAL; pragma synchronous=NORMAL;", nullptr, nullptr, nullptr) !=
                SQLITE_OK ||
            sqlite3_exec(m_db, kTable, nullptr, nullptr, nullptr) != SQLITE_OK ||
            sqlite3_prepare_v2(m_db, "BEGIN", -1, &m_begin, nullptr) != SQLITE_OK ||
            sqlite3_prepare_v2(m_db, kUpdate, -1, &m_update, nullptr) != SQLITE_OK ||
            sqlite3_prepare_v2(m_db, "COMMIT", -1, &m_commit, nullptr) != SQLITE_OK) {
            m_ok = false;
        }
    }
    ~cRawCommit()
    {
        // Statements go before the connection, since sqlite3_close refuses to close while one is
        // still open. Handles left null by a failed constructor are harmless to these calls.
        sqlite3_finalize(m_begin);
        sqlite3_finalize(m_update);
        sqlite3_finalize(m_commit);
        sqlite3_close(m_db);
    }
    bool Ok() const { return m_ok; }
    bool Once()
    {
        const bool ok = Run(m_begin) && Run(m_update) && sqlite3_changes(m_db) == 1 && Run(m_commit);
        // Autocommit is off while a transaction is open. Rolling back here keeps the next BEGIN
        // from failing inside the old transaction.
        if (!ok && sqlite3_get_autocommit(m_db) == 0) {
            sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        }
        return ok;
    }

private:
    static bool Run(sqlite3_stmt* st)
    {
        const bool done = sqlite3_step(st) == SQLITE_DONE;
        // A statement has to be reset before it can be stepped from the start again. The result
        // was already taken from the step.
        sqlite3_reset(st);
        return done;
    }
    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_begin = nullptr;
    sqlite3_stmt* m_update = nullptr;
    sqlite3_stmt* m_commit = nullptr;
    bool m_ok = true;
};

// The game's way: the user connection's transaction around a prepared update.
class cGameCommit {
public:
    explicit cGameCommit(const std::string& path)
    {
        // The table is created before the update is prepared against it, and m_ok is true only
        // when every step succeeded.
        m_ok = m_db.Open(path, cSQL::kReadWriteCreate) && m_db.UseWriteAheadLog() && m_db.Execute(kTable) &&
               m_db.Prepare(kUpdate, m_update);
    }
    bool Ok() const { return m_ok; }
    const std::string Error() const { return m_db.LastError(); }
    bool Once()
    {
        DB::cTransaction tx(&m_db);
        m_update.Reset();
        // An update that did not change exactly one row leaves without Commit.
        return m_update.Run() && m_db.Changes() == 1 && tx.Commit();
    }

private:
    cSQLite m_db;
    // Declared after the connection, so it is destroyed first.
    cSQLStatement m_update;
    bool m_ok = false;
};

double Median(std::vector<double>& seconds)
{
    if (seconds.empty()) {
        return 0;
    }
    // Places only the middle element and reorders the caller's vector on the way. With an even
    // count the upper of the two middle values is returned: 4, 1, 3, 2 gives 3.
    std::nth_element(seconds.begin(), seconds.begin() + static_cast<std::ptrdiff_t>(seconds.size() / 2), seconds.end());
    return seconds[seconds.size() / 2];
}

template <typename F> double Timed(F&& f, bool& ok)
{
    const auto start = std::chrono::steady_clock::now();
    // The outcome leaves through ok, which every call overwrites, so the caller tests it before
    // the next round.
    ok = f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

} // namespace

// The floor a one-row commit is measured against.
static void BM_RawSQLiteOneRowCommit(benchmark::State& state)
{
    cScratch dir;
    if (!dir.Made()) {
        state.SkipWithError("mkdtemp failed");
        return;
    }
    cRawCommit raw(dir.File("raw.db"));
    if (!raw.Ok()) {
        state.SkipWithError("the raw database did not open");
        return;
    }
    for (auto _ : state) {
        if (!raw.Once()) {
            state.SkipWithError("update failed");
            break;
        }
    }
}
BENCHMARK(BM_RawSQLiteOneRowCommit);

// One character's gold changed in its own transaction, as a request handler
// does, on a user database in write-ahead-log mode. The floor runs beside it,
// commit for commit on a file of its own, so "x_raw_floor" (median against
// median) compares the two under the same load.
static void BM_UserDbOneRowUpdateWithCommit(benchmark::State& state)
{
    cScratch dir;
    if (!dir.Made()) {
        state.SkipWithError("mkdtemp failed");
        return;
    }
    cGameCommit game(dir.File("user.db"));
    cRawCommit raw(dir.File("raw.db"));
    if (!game.Ok() || !raw.Ok()) {
        state.SkipWithError(("the databases did not open: " + game.Error()).c_str());
        return;
    }
    std::vector<double> gameSeconds;
    std::vector<double> rawSeconds;
    bool ok = true;
    bool rawOk = true;
    bool rawFirst = false;
    for (auto _ : state) {
        // Turn about, so neither always runs on the other's warm caches.
        rawFirst = !rawFirst;
        // The flag is flipped before its first use: round one runs raw then game, round two game
        // then raw.
        if (rawFirst) {
            rawSeconds.push_back(Timed([&] { return raw.Once(); }, rawOk));
        }
        const double took = Timed([&] { return game.Once(); }, ok);
        // Only the game's commit counts as the benchmark's time. The raw times reach the result
        // through the counters alone.
        state.SetIterationTime(took);
        gameSeconds.push_back(took);
        if (!rawFirst) {
            rawSeconds.push_back(Timed([&] { return raw.Once(); }, rawOk));
        }
        if (!ok || !rawOk) {
            state.SkipWithError("update failed");
            return;
        }
    }
    const double gameMedian = Median(gameSeconds);
    const double rawMedian = Median(rawSeconds);
    // Seconds become microseconds. The ratio of medians of 30 and 20 microseconds would be 1.5,
    // and a raw median of zero gives 0 instead of a division by zero.
    state.counters["median_us"] = gameMedian * 1e6;
    state.counters["raw_floor_us"] = rawMedian * 1e6;
    state.counters["x_raw_floor"] = rawMedian > 0 ? gameMedian / rawMedian : 0;
}
BENCHMARK(BM_UserDbOneRowUpdateWithCommit)->UseManualTime();

namespace {

// Fills a copy of the save's template until it holds `bytes`: rows in every
// table, each column a value of its declared kind, keys counted up.
bool FillSaveTo(const std::string& path, std::uintmax_t bytes)
{
    cSQLite db;
    if (!db.Open(path, cSQL::kReadWrite)) {
        return false;
    }
    std::vector<std::string> inserts;
    std::vector<std::string> tables;
    {
        cSQLStatement st;
        // SQLite's internal tables and the version table are left out, so the latter keeps what
        // the template holds.
        if (!db.Prepare("select name from sqlite_schema where type = 'table' and name not like 'sqlite_%' and "
                        "name != 'version'",
                        st)) {
            return false;
        }
        while (st.Step() == cSQLStatement::kRow) {
            tables.emplace_back(st.ColumnText(0));
        }
    }
    for (const std::string& table : tables) {
        cSQLStatement st;
        if (!db.Prepare("select type, pk from pragma_table_info(?1)", st) || !st.Bind(1, table)) {
            return false;
        }
        std::string values;
        while (st.Step() == cSQLStatement::kRow) {
            // A null text becomes an empty string, because std::string must not be built from a
            // null pointer.
            std::string type = st.ColumnText(0) != nullptr ? st.ColumnText(0) : "";
            std::transform(type.begin(), type.end(), type.begin(), [](unsigned char c) { return std::tolower(c); });
            // The pk column is 0 outside the primary key and otherwise the position in it, so
            // every part of a composite key counts as key.
            const bool key = st.ColumnInt(1) != 0;
            values += values.empty() ? "" : ", ";
            // The first match wins. Key columns take the running number i, and a type that matches
            // none of the words gets a random number below 1,000,000. An integer key followed by a
            // varchar column thus yields i and then a dragon text.
            values += key                                      ? "i"
                      : type.find("char") != std::string::npos ? "'dragon ' || (abs(random()) % 1000000)"
                      : type.find("text") != std::string::npos ? "'dragon ' || (abs(random()) % 1000000)"
                      : type.find("date") != std::string::npos ? "datetime('now')"
                      : type.find("time") != std::string::npos ? "datetime('now')"
                                                               : "abs(random()) % 1000000";
        }
        // Rows that collide with a key already in the template are skipped instead of failing the
        // batch.
        inserts.push_back("insert or ignore into " + table + " select " + values + " from n;");
    }
    // Each round offers 50 rows to every table, i from 1 to 50, then 51 to 100. The size is read
    // again before each round, so the file can end somewhat above the target.
    for (std::int64_t first = 1; std::filesystem::file_size(path) < bytes; first += 50) {
        const std::string rows = "with recursive n(i) as (select " + std::to_string(first) +
                                 " union all select i + 1 from n where i < " + std::to_string(first + 49) + ") ";
        if (!db.Execute("begin;")) {
            return false;
        }
        for (const std::string& insert : inserts) {
            if (!db.Execute(rows + insert)) {
                return false;
            }
        }
        if (!db.Execute("commit;")) {
            return false;
        }
    }
    return true;
}

} // namespace

// What the start's check of the save inside costs (SQLite's quick_check,
// reading only) by the save's size in KiB: the shipped template filled with
// rows in every table; the file in the system's cache, as a save played
// lately is.
static void BM_SaveCheckedInsideAtStart(benchmark::State& state)
{
    cScratch scratch;
    const std::string save = scratch.File("user.db");
    std::error_code error;
    // The argument is in KiB, and shifting by 10 turns it into bytes: 400 becomes 409,600.
    if (!scratch.Made() || !std::filesystem::copy_file(std::string(WYRM_GAME_DIR) + "/DB/user.init.db", save, error) ||
        !FillSaveTo(save, std::uintmax_t(state.range(0)) << 10)) {
        state.SkipWithError("the save cannot be made");
        return;
    }
    std::string why;
    for (auto _ : state) {
        if (!CheckDatabaseInside(save, why)) {
            state.SkipWithError(why.c_str());
            break;
        }
    }
    // The real size is reported, since filling goes on by whole batches and can pass the requested
    // size.
    state.counters["save_bytes"] = double(std::filesystem::file_size(save));
}
// Sizes of 400 KiB, 4 MiB and 40 MiB.
BENCHMARK(BM_SaveCheckedInsideAtStart)->Arg(400)->Arg(4 << 10)->Arg(40 << 10)->Unit(benchmark::kMillisecond);
