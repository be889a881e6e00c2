// One adventure stage step on the warm database: the measured character in
// the first stage, moving on to its item box (drawn into the run's gains),
// and the clear that pays the run out. The row is put back before each
// request, untimed.
#include "bench/BenchCharacter.h"
#include "bench/WarmUserDatabase.h"

#include "framework/GameRandom.h"
#include "gamedata/messages/AdventureMessages.h"
#include "server/session/BrisaleSession.h"
#include "server/user/BrisaleUser.h"

#include <benchmark/benchmark.h>

#include <string>

namespace Lumra::Bench {
namespace {

// The first stage of the built content: battle, item box, battle, clear.
constexpr std::uint16_t kRegion = 0;
constexpr std::uint16_t kStage = 0;

std::string StageKey(cWarmUserDatabase& db)
{
    return " where user_id = " + std::to_string(db.Session().GetAccountId()) +
           " and pc_server_num = 0 and pc_char_slot_num = 0";
}

// The run under way at `step` with `gold` and `exp` gathered; never cleared
// before, so a clear pays the first clear's bonus every time.
bool PutRunAt(cWarmUserDatabase& db, int step, int gold, int exp)
{
    const std::string key = StageKey(db);
    return Execute("begin; update user_adventure_stage_info set is_in_progress = 0" + key +
                   "; update user_adventure_stage_info set is_in_progress = 1, state = 1, clear_count = 0, step = " +
                   std::to_string(step) + ", last_clear_step = " + std::to_string(step) + key +
                   " and region_id = 0 and adventure_stage_info_id = 0; "
                   "update user_adventure_stage_acquisition_list set exp = " +
                   std::to_string(exp) + ", gold = " + std::to_string(gold) + ", cash = 0, item = ''" + key +
                   "; commit;");
}

void RunSteps(benchmark::State& state, int fromStep, std::int32_t stepKind)
{
    cWarmUserDatabase* db = cWarmUserDatabase::FreshOrSkip(state);
    if (db == nullptr) {
        return;
    }
    cRequestTimer timer(state, *db);
    const cStdPacket step = cWarmUserDatabase::Request(Msg::StartAdventureStageStepReq{kRegion, kStage});
    std::uint32_t seed = 1;
    for (auto _ : state) {
        SeedGameRandom(seed++);
        if (!PutRunAt(*db, fromStep, 40, 3)) {
            timer.Stop("the stage row could not be put back");
            break;
        }
        cStdPacket reply;
        if (!timer.Timed(step, &reply)) {
            break;
        }
        Msg::StartAdventureStageStepAns ans;
        ans.step_kind = stepKind;
        if (!ans.Read(reply)) {
            timer.Stop("the step reply did not read back");
            break;
        }
    }
}

// Entering the item box step: the box drawn into the run's gains.
void BM_StageStep(benchmark::State& state)
{
    RunSteps(state, 0, 2);
}
BENCHMARK(BM_StageStep)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The clear: the run paid out (gold, experience, the first clear's bonus),
// the deck healed, the progress rate counted, the next stages opened and the
// reward drawn (the measured character has no room for a dragon).
void BM_StageClear(benchmark::State& state)
{
    RunSteps(state, 3, 4);
}
BENCHMARK(BM_StageClear)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace Lumra::Bench
