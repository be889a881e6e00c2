/*
 * Measures a whole server-side battle between two fixed teams, without any screen. The skills,
 * teams and tables are built once before the timed loop; in the loop the random generator is
 * reseeded, the teams are copied and Fight fills the command list. The average length of that list
 * is reported beside the time, which shows how much battle the time paid for.
 */
#include "gamedata/testkit/ModelFixtures.h"
#include "server/user/BattleCmd.h"

#include <benchmark/benchmark.h>

using namespace Lumra;

using TestKit::MakeSkill;

namespace {

// A fighter of the four-a-side battle: its place picks its attribute.
BattleUnit Unit(std::int32_t hp, std::int32_t str, std::int32_t def, std::int32_t agi, std::uint8_t position,
                std::vector<SkillLevel> skills)
{
    BattleUnit u = TestKit::MakeUnit(hp, str, def, agi, std::move(skills), 60);
    u.position = position;
    // Places 0 to 3 get the attributes 1, 2, 3 and 1.
    u.attribute = 1u + position % 3u;
    return u;
}

} // namespace

// One whole battle of four against four with skills, effects and reflection.
static void BM_BattleFight(benchmark::State& state)
{
    const SkillTable skills = {MakeSkill(0x2000, 0, 50, 0),  MakeSkill(0x2, 5, 80, 0),   MakeSkill(0x20, 6, 0, 2),
                               MakeSkill(0x100000, 8, 0, 3), MakeSkill(0x800, 6, 20, 0), MakeSkill(0x80, 0, 0, 0),
                               MakeSkill(0x400, 5, 0, 2),    MakeSkill(0x4, 10, 40, 0),  MakeSkill(0x8, 4, 30, 0),
                               MakeSkill(0x400000, 3, 0, 0)};
    // All fighters on both sides share this kit, whose first numbers run from 0 to 9 like the
    // indexes of the ten skills above.
    const std::vector<SkillLevel> kit = {{0, 1}, {1, 1}, {2, 1}, {3, 9}, {4, 1},
                                         {5, 1}, {6, 1}, {7, 1}, {8, 1}, {9, 1}};
    BattleTeam a;
    BattleTeam b;
    for (std::uint8_t p = 0; p < 4; ++p) {
        a.units.push_back(Unit(900, 40, 25, 20 + p, p, kit));
        b.units.push_back(Unit(1000, 36, 28, 18 + p, p, kit));
    }
    MonsterTable monsters;
    cBattleCmd battle;
    battle.SetTables(&skills, &monsters);
    cGameRandom rng;
    battle.SetRandom(&rng);
    std::vector<BattleCommand> commands;
    std::uint32_t seed = 1;
    std::size_t total = 0;
    for (auto _ : state) {
        // The seeds run 1, 2, 3 and so on, so battles differ within a run while the sequence
        // repeats from run to run.
        rng.Seed(seed++);
        // Fight gets fresh copies, so whatever it does to its teams does not carry over into the
        // next battle.
        BattleTeam teamA = a;
        BattleTeam teamB = b;
        bool wonA = false, wonB = false;
        if (!battle.Fight(teamA, teamB, commands, false, wonA, wonB)) {
            state.SkipWithError("the battle failed");
            break;
        }
        total += commands.size();
        benchmark::DoNotOptimize(commands.data());
    }
    // kAvgIterations divides the sum by the number of iterations, giving commands per battle.
    state.counters["commands"] = benchmark::Counter(static_cast<double>(total), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_BattleFight)->Unit(benchmark::kMicrosecond);
