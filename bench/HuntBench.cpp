// A hunt on the warm database: the deck against the region's monsters,
// simulated, rewarded and stored, with its whole battle in the reply.
#include "bench/BenchCharacter.h"
#include "bench/WarmUserDatabase.h"

#include "framework/GameRandom.h"
#include "gamedata/messages/BattleMessages.h"
#include "server/user/BrisaleUser.h"

#include <benchmark/benchmark.h>

#include <string>

using namespace Lumra;
using namespace Lumra::Bench;

static void BM_Hunt(benchmark::State& state)
{
    cWarmUserDatabase* db = cWarmUserDatabase::FreshOrSkip(state);
    if (db == nullptr) {
        return;
    }
    cRequestTimer timer(state, *db);
    const cStdPacket hunt = cWarmUserDatabase::Request(Msg::GetBattleCmdReq{0, Msg::kBattleHunt, 0});
    std::uint32_t seed = 1;
    for (auto _ : state) {
        // Every hunt starts with a healed deck and stacks at their size.
        SeedGameRandom(seed++);
        if (!InTransaction([&] { return db->User().SetCureForDeckPets(); }) || !TrimStacks(*db)) {
            timer.Stop("the deck could not be healed");
            break;
        }
        cStdPacket reply;
        if (!timer.Timed(hunt, &reply)) {
            break;
        }
        Msg::BattleBlock battle;
        if (!battle.Read(reply) || reply.Remaining() != 0 || battle.commands.empty()) {
            timer.Stop("the battle did not read back");
            break;
        }
    }
}
BENCHMARK(BM_Hunt)->UseManualTime()->Iterations(cRequestTimer::kIterations)->Unit(benchmark::kMicrosecond);
