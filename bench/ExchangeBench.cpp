/*
 * Measures how long the server takes to answer for the first page of the item exchange, with and
 * without a search. Market builds the request, and RunPages takes a fresh warm database, adds the
 * extra posts with FillExchange and then times the same request over and over. Filling happens
 * before the timer exists, and each reply is checked outside the timed call.
 */
#include "bench/WarmUserDatabase.h"

#include "framework/GameDatabases.h"
#include "framework/SQLite.h"
#include "gamedata/messages/ExchangeMessages.h"

#include <benchmark/benchmark.h>

#include <string>

using namespace Lumra;
using namespace Lumra::Bench;

namespace {

// Posts on the board besides the warm database's own: a busy server's
// market, every seller one of the other characters, every item of the game,
// one in five sold out or withdrawn.
constexpr int kExtraPosts = 20000;

bool FillExchange(const cWarmUserDatabase& db, std::string& error)
{
    std::string sellers;
    // Starts at 1, which keeps the first character's account out of the sellers.
    for (std::size_t i = 1; i < db.Characters().size(); ++i) {
        sellers += (sellers.empty() ? "" : ",") + std::to_string(db.Characters()[i].account);
    }
    // One statement makes all the posts. json_each turns the account list into rows, and sellers
    // and items are numbered from 0 so that post k can pick each by remainder: with 3 sellers,
    // post 4 goes to the one at position 1. New ids continue after the highest one present.
    const std::string sql =
        "with recursive n(k) as (select 1 union all select k + 1 from n where k < " + std::to_string(kExtraPosts) +
        "), sellers(account, pos) as (select value, row_number() over () - 1 from json_each('[" + sellers +
        "]')), items(id, attribute, pos) as (select id, attribute, row_number() over (order by id) - 1 from item) "
        "insert into item_exchange_list select (select ifnull(max(id), 0) from item_exchange_list) + k, "
        "sellers.account, 0, 0, items.id, items.attribute, 4294967295, 10 + k % 500, 1 + k % 99, k % 30, "
        "k % 5 = 0 from n join sellers on sellers.pos = k % (select count(*) from sellers) join items on items.pos = "
        "k % (select count(*) from items);";
    if (!GetUserDB()->Execute(sql)) {
        error = "the exchange posts could not be stored: " + GetUserDB()->LastError();
        return false;
    }
    return true;
}

void RunPages(benchmark::State& state, const Msg::LoadItemExchangeListReq& page)
{
    std::string error;
    cWarmUserDatabase* db = cWarmUserDatabase::Fresh(&error);
    if (db == nullptr || !FillExchange(*db, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    cRequestTimer timer(state, *db);
    const cStdPacket request = cWarmUserDatabase::Request(page);
    for (auto _ : state) {
        cStdPacket reply;
        if (!timer.Timed(request, &reply)) {
            break;
        }
        Msg::LoadItemExchangeListAns answer;
        // A page with fewer posts would mean less work was measured, so the run stops instead of
        // reporting it.
        if (!answer.Read(reply) || answer.posts.size() != Msg::BoardPage::kMaxPageSize) {
            timer.Stop("the exchange page is not full");
            break;
        }
    }
}

Msg::LoadItemExchangeListReq Market(std::u16string search)
{
    Msg::LoadItemExchangeListReq page;
    page.mode = Msg::BoardPage::kNewest;
    page.list = Msg::kExchangeMarket | Msg::kExchangeEveryItem;
    page.page_size = Msg::BoardPage::kMaxPageSize;
    // Has to be set before the search text is moved away, since a moved-from string no longer has
    // a dependable value.
    page.no_search = search.empty() ? 1 : 0;
    page.search = std::move(search);
    return page;
}

} // namespace

// The first market page of posts whose item name holds "Ore".
static void BM_ExchangeSearch(benchmark::State& state)
{
    RunPages(state, Market(u"Ore"));
}
BENCHMARK(BM_ExchangeSearch)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The first market page without a search.
static void BM_ExchangeMarketPage(benchmark::State& state)
{
    RunPages(state, Market(u""));
}
BENCHMARK(BM_ExchangeMarketPage)->UseManualTime()->Unit(benchmark::kMicrosecond);
