/*
 * Reports the row counts of the warm database and measures the request for the newest mailbox
 * page. Both benchmarks start from FreshOrSkip and leave at once when it returns null. The mail
 * request is built once and sent in every iteration, with the reply checked after the timed call.
 */
#include "bench/WarmUserDatabase.h"

#include "gamedata/messages/MailMessages.h"

#include <benchmark/benchmark.h>

#include <string>

using namespace Lumra;
using namespace Lumra::Bench;

// What the warm database holds, as counters of a single pass.
static void BM_WarmUserDatabaseContents(benchmark::State& state)
{
    cWarmUserDatabase* db = cWarmUserDatabase::FreshOrSkip(state);
    if (db == nullptr) {
        return;
    }
    // Declared outside the loop, because the counters are filled from it afterwards.
    WarmTotals totals;
    for (auto _ : state) {
        totals = db->Totals();
    }
    state.counters["characters"] = static_cast<double>(totals.characters);
    state.counters["dragons"] = static_cast<double>(totals.dragons);
    state.counters["items"] = static_cast<double>(totals.item_rows);
    state.counters["inventory_rows"] = static_cast<double>(totals.inventory_rows);
    state.counters["mails"] = static_cast<double>(totals.mails);
    state.counters["exchange_posts"] = static_cast<double>(totals.exchange_posts);
    state.counters["friend_rows"] = static_cast<double>(totals.friends);
}
// One pass is enough, since the counters are the result and not the time.
BENCHMARK(BM_WarmUserDatabaseContents)->Iterations(1);

// The newest page of the measured character's mailbox (a full page, with the
// items of its mails and their senders' names).
static void BM_MailList(benchmark::State& state)
{
    cWarmUserDatabase* db = cWarmUserDatabase::FreshOrSkip(state);
    if (db == nullptr) {
        return;
    }
    cRequestTimer timer(state, *db);
    Msg::ReadMailBoxReq newest;
    newest.mode = Msg::ReadMailBoxReq::kNewest;
    const cStdPacket request = cWarmUserDatabase::Request(newest);
    for (auto _ : state) {
        // A new packet each time, so no reply is read together with data from the one before.
        cStdPacket reply;
        if (!timer.Timed(request, &reply)) {
            break;
        }
        Msg::ReadMailBoxAns answer;
        // The reply has to parse, leave no bytes over and hold a full page. Otherwise the timing
        // would describe a smaller or different answer.
        if (!answer.Read(reply) || reply.Remaining() != 0 || answer.mails.size() != Msg::ReadMailBoxReq::kMaxPageSize) {
            timer.Stop("the mail page is not full");
            break;
        }
    }
}
BENCHMARK(BM_MailList)->UseManualTime()->Iterations(cRequestTimer::kIterations)->Unit(benchmark::kMicrosecond);
