#include "BattleFixture.h"

#include <array>
#include <vector>

namespace Lumra::TestKit {

namespace {

DragonSkill Effect(std::uint32_t skill, std::uint32_t expiry)
{
    DragonSkill e;
    e.skill_id = skill;
    e.start_clock = expiry;
    return e;
}

} // namespace

TEST_F(cBattleTest, EvasionChanceFollowsTheAgilityGap)
{
    struct Case {
        std::int32_t attacker, target;
        int draw;
        bool evaded;
    } cases[] = {
        {10, 10, 329, true},     // r = 2 < 3
        {10, 10, 494, false},    // r = 3
        {0, 200, 29400, true},   // r = 179 < 180
        {0, 200, 30000, false},  // r = 182
        {0, 9999, 30000, false}, // capped at 180
        {50, 0, 329, true},      // a faster attacker still leaves 3 in 200
    };
    for (const Case& c : cases) {
        cScriptedRandom rng{c.draw};
        m_battle.SetRandom(&rng);
        EXPECT_EQ(m_battle.RollEvasion(MakeUnit(1, 1, 1, c.attacker), MakeUnit(1, 1, 1, c.target)), c.evaded)
            << c.attacker << " " << c.target << " " << c.draw;
        EXPECT_EQ(rng.Count(), 1u);
    }
}

TEST_F(cBattleTest, CriticalChanceAndBonus)
{
    BattleTeam team = Team({MakeUnit(1, 1, 1, 0)});
    cScriptedRandom hit{14, 99};
    m_battle.SetRandom(&hit);
    auto [critical, bonus] = m_battle.RollCritical(team, team.units[0]);
    EXPECT_TRUE(critical);
    EXPECT_FLOAT_EQ(bonus, 0.798f);
    cScriptedRandom miss{15, 0};
    m_battle.SetRandom(&miss);
    std::tie(critical, bonus) = m_battle.RollCritical(team, team.units[0]);
    EXPECT_FALSE(critical);
    EXPECT_FLOAT_EQ(bonus, 0.6f);
    EXPECT_EQ(miss.Count(), 2u);

    // Two keen-eyed units on the side (down or not) raise 15 by 6 % to 16.
    team.units.push_back(MakeUnit(0, 1, 1, 0, {{kKeenEye, 1}}));
    team.units.push_back(MakeUnit(5, 1, 1, 0, {{kKeenEye, 1}}));
    cScriptedRandom raised{15, 0};
    m_battle.SetRandom(&raised);
    EXPECT_TRUE(m_battle.RollCritical(team, team.units[0]).first);
}

TEST_F(cBattleTest, TargetsInFrontAreChosenMoreOften)
{
    BattleTeam lone = Team({MakeUnit(0, 1, 1, 1), MakeUnit(5, 1, 1, 1)});
    cScriptedRandom one{12345};
    m_battle.SetRandom(&one);
    m_battle.ChooseTarget(lone);
    EXPECT_EQ(lone.current, 1u);
    EXPECT_EQ(one.Count(), 1u);

    BattleTeam team = Team({MakeUnit(5, 1, 1, 1), MakeUnit(5, 1, 1, 1), MakeUnit(5, 1, 1, 1), MakeUnit(5, 1, 1, 1)});
    for (std::uint8_t p = 0; p < 4; ++p) {
        team.units[p].position = p;
    }
    cGameRandom rng(99);
    m_battle.SetRandom(&rng);
    std::array<int, 4> hits = {};
    for (int i = 0; i < 4000; ++i) {
        m_battle.ChooseTarget(team);
        ++hits[team.current];
    }
    EXPECT_GT(hits[0], hits[1]);
    EXPECT_GT(hits[0], hits[2]);
    EXPECT_GT(hits[1], hits[3]);
    EXPECT_GT(hits[3], 0);
}

TEST_F(cBattleTest, EventBattleScalesDamageWithoutRolls)
{
    // str 8, 50 %: power 4, x = 30, value 60 + 2.
    BattleTeam a = Team({MakeUnit(100, 8, 0, 0)});
    BattleTeam b = Team({MakeUnit(100, 8, 0, 0)});
    std::vector<BattleCommand> cmds;
    cScriptedRandom rng({0}, 0);
    m_battle.SetRandom(&rng);
    ASSERT_TRUE(m_battle.TakeTurn(true, a, b, cmds, true));
    ASSERT_TRUE(m_battle.TakeTurn(false, a, b, cmds, true));
    EXPECT_EQ(cmds, (std::vector<BattleCommand>{{0, 0x80000000, 0, 186, 0}, {0, 0, 0, 20, 0}}));
    EXPECT_EQ(b.units[0].status.current_hp, 100 - 186 < 0 ? 0 : 100 - 186);
    EXPECT_EQ(rng.Count(), 6u); // target, value and shown skill per action
}

TEST_F(cBattleTest, SleepSkipsTheTurnAndAHitWakesTheSleeper)
{
    BattleTeam a = Team({MakeUnit(100, 8, 0, 0)});
    BattleTeam b = Team({MakeUnit(100, 8, 0, 0)});
    a.units[0].skills = {Effect(kSleepSkill, 5)};
    std::vector<BattleCommand> cmds;
    cScriptedRandom rng({0}, 32767);
    m_battle.SetRandom(&rng);
    ASSERT_TRUE(m_battle.TakeTurn(true, a, b, cmds, false));
    EXPECT_EQ(cmds, (std::vector<BattleCommand>{{14, 0x80000000, 0, 0, 0}}));

    cmds.clear();
    ASSERT_TRUE(m_battle.TakeTurn(false, a, b, cmds, false)); // B hits the sleeper
    ASSERT_EQ(cmds.size(), 2u);
    EXPECT_EQ(cmds[0].kind, 0u);
    EXPECT_EQ(cmds[1], (BattleCommand{15, 0, 0, 0, 0}));
    EXPECT_TRUE(a.units[0].skills.empty());

    // An effect runs out at the start of its holder's action once its turn comes.
    a.units[0].skills = {Effect(kFury, 1)};
    a.turn = 1;
    cmds.clear();
    m_battle.ExpireEffects(true, a, cmds);
    EXPECT_EQ(cmds, (std::vector<BattleCommand>{{3, 0x80000000, SkillTargetOf(kFury, 0), 0, 0}}));
    EXPECT_TRUE(a.units[0].skills.empty());
}

TEST_F(cBattleTest, SkillChoiceRespectsSilenceAndMagicPoints)
{
    // Only an attack skill costing 5: with 4 mp, or silenced, the unit attacks normally.
    BattleTeam a = Team({MakeUnit(100, 8, 0, 0, {{kBasic, 1}, {kStrike, 1}}, 4)});
    BattleTeam b = Team({MakeUnit(100, 8, 0, 0)});
    std::vector<BattleCommand> cmds;
    cScriptedRandom poor({0}, 0);
    m_battle.SetRandom(&poor);
    EXPECT_EQ(m_battle.UseSkill(true, a, b, cmds), 0);
    EXPECT_EQ(poor.Count(), 1u);

    a.units[0].status.current_mp = a.units[0].status.max_mp = 5;
    a.units[0].skills = {Effect(kHush, 9)};
    cScriptedRandom quiet({0}, 32767);
    m_battle.SetRandom(&quiet);
    ASSERT_TRUE(m_battle.TakeTurn(true, a, b, cmds, false));
    EXPECT_EQ(cmds.back().kind, 0u);
    EXPECT_EQ(a.units[0].status.current_mp, 5);

    a.units[0].skills.clear();
    cmds.clear();
    cScriptedRandom rich({0, 0, 32767, 99, 0, 0}, 0);
    m_battle.SetRandom(&rich);
    EXPECT_EQ(m_battle.UseSkill(true, a, b, cmds), 1);
    ASSERT_EQ(cmds.size(), 1u);
    // Not critical, but the bonus (0.6) counts for a skill: 62 x 1.6 = 99.2.
    EXPECT_EQ(cmds[0], (BattleCommand{2, 0x80000000, SkillTargetOf(kStrike, 0), 99, 0}));
    EXPECT_EQ(a.units[0].status.current_mp, 0);
}

TEST_F(cBattleTest, SweepBonusesAddUpOverTheTargets)
{
    BattleTeam a = Team({MakeUnit(100, 8, 0, 0, {{kSweep, 1}})});
    BattleTeam b = Team({MakeUnit(500, 8, 0, 0), MakeUnit(500, 8, 0, 0), MakeUnit(500, 8, 0, 0)});
    std::vector<BattleCommand> cmds;
    // use, pick; target 0: not evaded, no crit, bonus 0.6, value; target 1: evaded, value;
    // target 2: not evaded, critical, bonus 0.6, value.
    cScriptedRandom rng({0, 0, 32767, 99, 0, 0, 0, 0, 32767, 0, 0, 0});
    m_battle.SetRandom(&rng);
    ASSERT_EQ(m_battle.UseSkill(true, a, b, cmds), 1);
    EXPECT_TRUE(rng.Exhausted());
    ASSERT_EQ(cmds.size(), 1u);
    // 62 x 1.6 = 99; evaded 0; 62 x 2.2 = 136.
    EXPECT_EQ(cmds[0], (BattleCommand{2, 0x80000000 | (kActorEvaded >> 1) | (kActorCritical >> 2),
                                      SkillTargetOf(kSweep, 0xFFFF), PackPair(99, 0), PackPair(136, 0)}));
    EXPECT_EQ(b.units[0].status.current_hp, 401);
    EXPECT_EQ(b.units[1].status.current_hp, 500);
    EXPECT_EQ(b.units[2].status.current_hp, 364);
}

TEST_F(cBattleTest, ReflectedInstantKillTurnsOnTheCaster)
{
    BattleTeam a = Team({MakeUnit(70, 8, 0, 0, {{kDoom, 6}})});
    BattleTeam b = Team({MakeUnit(40, 8, 0, 0, {{kBasic, 1}, {kMirror, 18}})});
    b.units[0].skills = {Effect(kMirror, 50)};
    std::vector<BattleCommand> cmds;
    // coin is not drawn here: target, use, pick, kill roll (6/6: any), reflection roll (18/18: any)
    cScriptedRandom rng({0, 0, 0, 0, 0});
    m_battle.SetRandom(&rng);
    ASSERT_TRUE(m_battle.TakeTurn(true, a, b, cmds, false));
    EXPECT_TRUE(rng.Exhausted());
    ASSERT_EQ(cmds.size(), 1u);
    EXPECT_EQ(cmds[0], (BattleCommand{16, 0x80000000 | kActorCritical, SkillTargetOf(kDoom, 0), 70, 2}));
    EXPECT_EQ(b.units[0].status.current_hp, 40);
    EXPECT_EQ(a.units[0].status.current_hp, 0);
}

// A blow turned back, by the struck unit's counter or by its reflection,
// gives it back what the blow took: all of it when it stood the blow, only
// the hit points it had when the blow was past them.
TEST_F(cBattleTest, ABlowTurnedBackGivesBackOnlyWhatItTook)
{
    const std::uint32_t counter = std::uint32_t(m_skills.size());
    m_skills.push_back(MakeSkill(0x1));
    struct Case {
        const char* what;
        bool reflected;
        std::int32_t hp;
    } const cases[] = {
        {"a counter after a blow it stood", false, 100},
        {"a counter after a blow past its hit points", false, 7},
        {"a reflection after a blow it stood", true, 100},
        {"a reflection after a blow past its hit points", true, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A strikes: plainly for 62, or with its Strike for 99 (see above).
        BattleTeam a = Team({c.reflected ? MakeUnit(500, 8, 0, 0, {{kStrike, 1}}, 5) : MakeUnit(500, 8, 0, 0)});
        BattleTeam b = Team({MakeUnit(100, 8, 0, 0, {{kBasic, 1}, {c.reflected ? kMirror : counter, 18}})});
        if (c.reflected) {
            b.units[0].skills = {Effect(kMirror, 50)};
        }
        b.units[0].status.current_hp = c.hp;
        // target; the skill roll (used for the Strike); its pick; not
        // evaded; not critical; bonus; value; then the turn-back's draws.
        cScriptedRandom rng(
            c.reflected ? std::vector<int>{0, 0, 0, 32767, 99, 0, 0} : std::vector<int>{0, 1, 32767, 99, 0, 0}, 0);
        m_battle.SetRandom(&rng);
        std::vector<BattleCommand> cmds;
        ASSERT_TRUE(m_battle.TakeTurn(true, a, b, cmds, false));
        ASSERT_FALSE(cmds.empty());
        EXPECT_EQ(cmds.back().kind, c.reflected ? kBattleCmdReflected : kBattleCmdCounter);
        EXPECT_EQ(b.units[0].status.current_hp, c.hp);
        EXPECT_LT(a.units[0].status.current_hp, 500) << "the blow turned on its striker";
    }
}

TEST_F(cBattleTest, DrainNeverTakesMoreThanTheTargetHas)
{
    BattleTeam a = Team({MakeUnit(100, 8, 0, 0, {{kLeech, 1}})});
    a.units[0].status.current_hp = 30; // below 60 %, so draining is allowed
    BattleTeam b = Team({MakeUnit(100, 8, 0, 0)});
    b.units[0].status.current_hp = 7;
    std::vector<BattleCommand> cmds;
    cScriptedRandom rng({0, 0, 0});
    m_battle.SetRandom(&rng);
    ASSERT_EQ(m_battle.UseSkill(true, a, b, cmds), 1);
    EXPECT_EQ(cmds[0], (BattleCommand{11, 0x80000000, SkillTargetOf(kLeech, 0), 7, 0}));
    EXPECT_EQ(b.units[0].status.current_hp, 0);
    EXPECT_EQ(a.units[0].status.current_hp, 37);

    // Against an invincible target the drain takes nothing.
    b.units[0].status.current_hp = 50;
    b.units[0].skills = {Effect(kMirror + 0, 99)};
    b.units[0].skills[0].skill_id = 12; // invincibility, added below
    m_skills.push_back(MakeSkill(0x80000));
    cmds.clear();
    cScriptedRandom rng2({0, 0});
    m_battle.SetRandom(&rng2);
    ASSERT_EQ(m_battle.UseSkill(true, a, b, cmds), 1);
    EXPECT_EQ(cmds[0].value, 0u);
    EXPECT_EQ(b.units[0].status.current_hp, 50);
}

TEST_F(cBattleTest, AnUnknownSkillKindFailsTheBattle)
{
    BattleTeam a = Team({MakeUnit(100, 8, 0, 0, {{kOddKind, 1}})});
    BattleTeam b = Team({MakeUnit(100, 8, 0, 0)});
    std::vector<BattleCommand> cmds;
    cScriptedRandom rng({0, 0, 0});
    m_battle.SetRandom(&rng);
    EXPECT_FALSE(m_battle.TakeTurn(true, a, b, cmds, false));
}

} // namespace Lumra::TestKit
