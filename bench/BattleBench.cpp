#include "server/user/BattleCmd.h"

#include <benchmark/benchmark.h>

using namespace Lumra;

namespace {

SkillInfo Skill(std::uint32_t type, std::int32_t usage, std::int32_t damage, std::uint32_t cool)
{
    SkillInfo s;
    s.type = type;
    s.usage = usage;
    s.damage = damage;
    s.cool_time = cool;
    return s;
}

BattleUnit Unit(std::int32_t hp, std::int32_t str, std::int32_t def, std::int32_t agi, std::uint8_t position,
                std::vector<SkillLevel> skills)
{
    BattleUnit u;
    u.status.current_hp = u.status.max_hp = hp;
    u.status.current_mp = u.status.max_mp = 60;
    u.status.striking_power = str;
    u.status.defensive_power = def;
    u.status.agility = agi;
    u.position = position;
    u.attribute = 1u + position % 3u;
    u.skill_levels = std::move(skills);
    return u;
}

} // namespace

// One whole battle of four against four with skills, effects and reflection.
static void BM_BattleFight(benchmark::State& state)
{
    const SkillTable skills = {Skill(0x2000, 0, 50, 0),  Skill(0x2, 5, 80, 0),   Skill(0x20, 6, 0, 2),
                               Skill(0x100000, 8, 0, 3), Skill(0x800, 6, 20, 0), Skill(0x80, 0, 0, 0),
                               Skill(0x400, 5, 0, 2),    Skill(0x4, 10, 40, 0),  Skill(0x8, 4, 30, 0),
                               Skill(0x400000, 3, 0, 0)};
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
        rng.Seed(seed++);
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
    state.counters["commands"] = benchmark::Counter(static_cast<double>(total), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_BattleFight)->Unit(benchmark::kMicrosecond);
