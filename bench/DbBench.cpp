#include "framework/SQLite.h"
#include "server/db/DBConventions.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

using namespace Lumra;

// One character's gold changed in its own transaction, as a request handler
// does, on a user database in write-ahead-log mode.
static void BM_UserDbOneRowUpdateWithCommit(benchmark::State& state)
{
    std::string dir = (std::filesystem::temp_directory_path() / "wyrm-bench-XXXXXX").string();
    if (::mkdtemp(dir.data()) == nullptr) {
        state.SkipWithError("mkdtemp failed");
        return;
    }
    {
        cSQLite db;
        if (!db.Open(dir + "/user.db", cSQL::kReadWriteCreate) || !db.UseWriteAheadLog() ||
            !db.Execute("create table pc_info(user_id, server_num, char_slot_num, gold);"
                        "insert into pc_info values(1, 1, 0, 0);")) {
            state.SkipWithError(db.LastError().c_str());
        } else {
            cSQLStatement update;
            db.Prepare("update pc_info set gold = gold + 1 where user_id = 1 and server_num = 1 and "
                       "char_slot_num = 0 and gold + 1 >= 0 and (gold + 1) <= 2147483647",
                       update);
            for (auto _ : state) {
                DB::cTransaction tx(&db);
                update.Reset();
                const bool ok = update.Run() && db.Changes() == 1 && tx.Commit();
                if (!ok) {
                    state.SkipWithError("update failed");
                    break;
                }
            }
        }
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_UserDbOneRowUpdateWithCommit);
