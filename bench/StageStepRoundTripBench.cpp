// One adventure step as the game makes it, on the null renderer: the
// adventure screen sends the step request, the server half handles it on
// the user database, and the screen reads the reply (the item box of the
// first stage). The run is put back at its first step before each request,
// untimed.

#include "NullTownRoad.h"
#include "client/adventure/WorldMap.h"

#include <benchmark/benchmark.h>

#include <chrono>

using namespace Lumra;
using namespace Lumra::Bench;

namespace {

// The first stage of the built content: battle, item box, battle, clear.
bool PutRunAtFirstStep(cTownRoad& road)
{
    const std::string key = " where user_id = " + std::to_string(road.Session().GetAccountId()) +
                            " and pc_server_num = 0 and pc_char_slot_num = 0";
    return GetUserDB()->Execute("begin; update user_adventure_stage_info set is_in_progress = 0" + key +
                                "; update user_adventure_stage_info set is_in_progress = 1, state = 1, step = 0, "
                                "last_clear_step = 0" +
                                key +
                                " and region_id = 0 and adventure_stage_info_id = 0; "
                                "update user_adventure_stage_acquisition_list set exp = 3, gold = 40, cash = 0, "
                                "item = ''" +
                                key + "; commit;");
}

} // namespace

static void BM_StageStepRoundTrip(benchmark::State& state)
{
    cNullTownRoad town;
    if (!town.Open(state)) {
        return;
    }
    cTownRoad& road = town.road;
    // The new keeper's first flight is under way: the map resumes its stage.
    RegisterWorldMap(road.Manager().Factory());
    road.Manager().RequestState(kStateWorldMap);
    cWorldMap* map = nullptr;
    bool ready = road.RunUntil(kStateWorldMap);
    for (int i = 0; ready && i < 600; ++i) {
        map = dynamic_cast<cWorldMap*>(road.Manager().CurrentState());
        if (map != nullptr && !map->Adventure().IsWaiting() && !map->Adventure().StepKinds().empty()) {
            break;
        }
        road.AppFrame();
    }
    if (map == nullptr || map->Adventure().StepKinds().size() < 2 || map->Adventure().StepKinds()[1] != 2) {
        const std::string why = "the first stage is not under way on the world map (screen " +
                                std::to_string(road.Manager().CurrentId()) +
                                (map != nullptr ? ", mode " + std::to_string(map->Adventure().GetMode()) + ", steps " +
                                                      std::to_string(map->Adventure().StepKinds().size())
                                                : std::string()) +
                                ")";
        state.SkipWithError(why.c_str());
        return;
    }
    cAdventureMode& adventure = map->Adventure();
    cBrisaleSession& session = road.Session();
    for (auto _ : state) {
        if (!PutRunAtFirstStep(road)) {
            state.SkipWithError("the stage row could not be put back");
            break;
        }
        const auto start = std::chrono::steady_clock::now();
        adventure.SetMode(cAdventureMode::kModeStepRequest, true);
        session.Update();
        GetClientSocket()->Update();
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        if (adventure.IsWaiting() || adventure.GetErrorCode() != 0 || adventure.GetCurrentStep() != 1) {
            state.SkipWithError("the step reply did not reach the screen");
            break;
        }
    }
}
BENCHMARK(BM_StageStepRoundTrip)->UseManualTime()->Unit(benchmark::kMicrosecond);
