// Battles fought with the shipped skills, monsters and species: every kind of
// unit has a basic attack, so a fight always ends with a winner.

#include "framework/GameRandom.h"
#include "framework/testkit/ScriptedRandom.h"
#include "framework/SQLite.h"
#include "framework/testkit/TempDir.h"
#include "gamedata/BattleValues.h"
#include "gamedata/GameManager.h"
#include "gamedata/testkit/ModelFixtures.h"
#include "server/user/BattleCmd.h"
#include "server/user/BattleCommand.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace Lumra {
namespace {

using TestKit::BattleEntry;

const std::string kDbDir = std::string(WYRM_GAME_DIR) + "/DB/";

class ShippedContentBattle : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_dir = std::make_unique<TestKit::cTempDir>();
        std::filesystem::copy_file(kDbDir + "user.init.db", s_dir->File("user.db"));
        s_gameDb = std::make_unique<cSQLite>();
        s_userDb = std::make_unique<cSQLite>();
        s_game = std::make_unique<cGameManager>();
        s_loaded = s_gameDb->Open(kDbDir + "brisale.db", cSQL::kReadOnly) &&
                   s_userDb->Open(s_dir->File("user.db"), cSQL::kReadWrite) &&
                   s_userDb->AttachReadOnly(kDbDir + "server.db", "servrd");
        if (s_loaded) {
            s_game->SetDatabases(s_gameDb.get(), s_userDb.get());
            s_game->SetConfigPath(s_dir->File("config.eca"));
            std::uint8_t language, music, effect;
            s_loaded = s_game->LoadConfig(language, music, effect) && s_game->Init();
        }
    }
    static void TearDownTestSuite()
    {
        s_game.reset();
        s_userDb.reset();
        s_gameDb.reset();
        s_dir.reset();
    }

    void SetUp() override
    {
        ASSERT_TRUE(s_loaded) << "the built game databases do not load";
        m_owner.Player().inven_space_cnt = 48;
        // The assistant as a new character has it: the first row of the level
        // table and the first basic attack of the skill table.
        AssistantInfo& a = m_owner.Assistant();
        const AssistantLevelStat& first = s_game->AssistantLevels().front();
        a.id = 1;
        a.char_id = 1;
        FirstLevelStatus(a.status, first);
        for (std::uint32_t id = 0; id < Skills().size(); ++id) {
            if (Skills()[id].type == kSkillType2000) {
                DragonSkill basic;
                basic.skill_id = id;
                basic.is_learn = 1;
                basic.current_level = 1;
                a.skills = {basic};
                break;
            }
        }
        m_battle.SetOwner(&m_owner);
        m_battle.SetGameManager(s_game.get());
    }

    static const SkillTable& Skills() { return s_game->Skills(); }

    // The shipped monsters, each keeping only its basic attacks.
    static MonsterTable BasicAttackersOnly()
    {
        MonsterTable monsters;
        for (const auto& m : s_game->Monsters()) {
            auto copy = std::make_unique<MonsterInfo>(*m);
            copy->skill_levels.clear();
            for (const SkillLevel& s : m->skill_levels) {
                if (s.skill_id < Skills().size() && Skills()[s.skill_id].type == kSkillType2000) {
                    copy->skill_levels.push_back(s);
                }
            }
            monsters.push_back(std::move(copy));
        }
        return monsters;
    }

    // Fights and checks the battle ended with one side down.
    // Level 1 at full health, with the first level's stats of a table.
    template <class Status, class Stats> static void FirstLevelStatus(Status& status, const Stats& stats)
    {
        status.current_hp = status.max_hp = stats.hp;
        status.current_mp = status.max_mp = stats.mp;
        status.striking_power = static_cast<std::uint32_t>(stats.striking_power);
        status.defensive_power = static_cast<std::uint32_t>(stats.defensive_power);
        status.agility = static_cast<std::uint32_t>(stats.agility);
        status.level = 1;
    }
    // A new dragon of the reference's species and genome at level 1, as a new
    // one is: its species' stats and the skills its genome grants.
    static bool NewReferenceDragon(const ReferencePetInfo& pet, std::uint32_t id, DragonInfo& dragon)
    {
        dragon = DragonInfo{};
        dragon.id = id;
        dragon.type = pet.type;
        dragon.genome = pet.genome;
        PetStatInfo stat;
        if (!s_game->GetPetStat(pet.type, stat)) {
            return false;
        }
        FirstLevelStatus(dragon.status, stat);
        return s_game->GetSkillsOfPet(pet.type, pet.genome, dragon.skills);
    }

    void ExpectAWinner(const std::vector<BattleMonsterEntry>& a, const std::vector<BattleMonsterEntry>& b,
                       std::uint32_t seed, const std::string& what)
    {
        cGameRandom rng(seed);
        m_battle.SetRandom(&rng);
        BattleCmdRecord out;
        std::vector<DragonStatus> players;
        std::vector<DragonStatus> enemies;
        ASSERT_TRUE(m_battle.CreateBattleCmd(1, a, b, out, players, nullptr, &enemies, false, false)) << what;
        std::size_t ends = 0;
        bool winnerA = false;
        for (const BattleCommand& c : out.commands) {
            if (c.kind == kBattleCmdEnd) {
                ++ends;
                winnerA = (c.actor & kActorTeamA) != 0;
            }
        }
        ASSERT_EQ(ends, 1u) << what;
        // Team A's final status comes back as the player team's, or as the
        // other team's when neither side is a player's.
        const std::vector<DragonStatus>& teamA = players.empty() ? enemies : players;
        ASSERT_EQ(teamA.size(), a.size()) << what;
        if (!winnerA) {
            for (const DragonStatus& unit : teamA) {
                EXPECT_LT(unit.current_hp, 1) << what << ", seed " << seed << ": the battle stopped undecided";
            }
        }
    }

    static std::unique_ptr<TestKit::cTempDir> s_dir;
    static std::unique_ptr<cSQLite> s_gameDb;
    static std::unique_ptr<cSQLite> s_userDb;
    static std::unique_ptr<cGameManager> s_game;
    static bool s_loaded;

    TestKit::cTestUserData m_owner;
    cBattleCmd m_battle;
};

std::unique_ptr<TestKit::cTempDir> ShippedContentBattle::s_dir;
std::unique_ptr<cSQLite> ShippedContentBattle::s_gameDb;
std::unique_ptr<cSQLite> ShippedContentBattle::s_userDb;
std::unique_ptr<cGameManager> ShippedContentBattle::s_game;
bool ShippedContentBattle::s_loaded = false;

TEST_F(ShippedContentBattle, MonstersFightingWithBasicAttacksOnlyAlwaysEnd)
{
    const MonsterTable monsters = BasicAttackersOnly();
    m_battle.SetTables(&Skills(), &monsters);
    ASSERT_FALSE(monsters.empty());
    for (const auto& a : monsters) {
        EXPECT_FALSE(a->skill_levels.empty()) << "monster " << a->id << " has no basic attack";
        for (const auto& b : monsters) {
            for (std::uint32_t seed : {1u, 7u, 1234u}) {
                ExpectAWinner({BattleEntry(kBattleMonster, a->id)}, {BattleEntry(kBattleMonster, b->id)}, seed,
                              "monster " + std::to_string(a->id) + " against " + std::to_string(b->id));
            }
        }
    }
}

TEST_F(ShippedContentBattle, TheNewAssistantFightsEveryMonsterToTheEnd)
{
    ASSERT_EQ(m_owner.Assistant().skills.size(), 1u) << "the skill table has no basic attack";
    const MonsterTable monsters = BasicAttackersOnly();
    for (const MonsterTable* table : {&s_game->Monsters(), &monsters}) {
        m_battle.SetTables(&Skills(), table);
        for (const auto& m : *table) {
            for (std::uint32_t seed : {2u, 99u}) {
                ExpectAWinner({BattleEntry(kBattleOwnAssistant, 1)}, {BattleEntry(kBattleMonster, m->id)}, seed,
                              "the assistant against monster " + std::to_string(m->id));
            }
        }
    }
}

TEST_F(ShippedContentBattle, ADragonOfEveryReferenceFightsToTheEnd)
{
    // Dragons get the skills their genome grants, as a new one does.
    const MonsterTable monsters = BasicAttackersOnly();
    m_battle.SetTables(&Skills(), &monsters);
    std::uint32_t dragonId = 100;
    std::size_t fought = 0;
    for (std::uint32_t reference = 0; reference < 20; ++reference) {
        ReferencePetInfo pet;
        if (!s_game->GetReferencePet(reference, pet)) {
            continue;
        }
        DragonInfo dragon;
        ASSERT_TRUE(NewReferenceDragon(pet, ++dragonId, dragon))
            << "reference " << reference << ", species " << pet.type;
        bool basic = false;
        for (const DragonSkill& s : dragon.skills) {
            basic = basic || (s.skill_id < Skills().size() && Skills()[s.skill_id].type == kSkillType2000);
        }
        EXPECT_TRUE(basic) << "reference " << reference << " has no basic attack";
        ASSERT_TRUE(m_owner.AddDragonInfo(dragon));
        ExpectAWinner({BattleEntry(kBattleOwnDragon, dragon.id)}, {BattleEntry(kBattleMonster, monsters.front()->id)},
                      reference, "reference dragon " + std::to_string(reference));
        ++fought;
    }
    EXPECT_GT(fought, 0u);
}

// ---- One action with the shipped skills: the command each kind writes and
// what it leaves on the units.

// The first shipped skill of `kind`; the battle knows each kind by its bit.
std::uint32_t ShippedSkillOfKind(const SkillTable& skills, std::uint32_t kind)
{
    for (std::uint32_t id = 0; id < skills.size(); ++id) {
        if (skills[id].type == kind) {
            return id;
        }
    }
    ADD_FAILURE() << "no shipped skill of kind " << std::hex << kind;
    return 0;
}

// A unit of element 1 with striking power 8 (the random spread is then 2),
// no defence or agility, its basic attack and `skill`.
BattleUnit ShippedUnit(std::int32_t hp, std::int32_t maxHp, std::vector<SkillLevel> skills, std::int32_t mp = 30)
{
    BattleUnit u;
    u.status.current_hp = hp;
    u.status.max_hp = maxHp;
    u.status.current_mp = u.status.max_mp = mp;
    u.status.striking_power = 8;
    u.attribute = 1;
    u.skill_levels = std::move(skills);
    return u;
}

DragonSkill ShippedEffect(std::uint32_t skill, std::uint32_t expiry)
{
    DragonSkill e;
    e.skill_id = skill;
    e.start_clock = expiry;
    return e;
}

TEST_F(ShippedContentBattle, HealingOneMendsTheStandingUnitWithTheLowestShare)
{
    const std::uint32_t basic = ShippedSkillOfKind(Skills(), kSkillType2000);
    const std::uint32_t heal = ShippedSkillOfKind(Skills(), 0x800);
    ASSERT_FALSE(HasFailure());
    BattleTeam a;
    a.units = {ShippedUnit(100, 100, {{basic, 1}, {heal, 1}}), ShippedUnit(50, 100, {{basic, 1}}), // half
               ShippedUnit(30, 200, {{basic, 1}}),                                                 // 0.15: the lowest
               ShippedUnit(0, 100, {{basic, 1}}),                                                  // down: never healed
               ShippedUnit(6, 40, {{basic, 1}})}; // 0.15 as well, but later
    BattleTeam b;
    b.units = {ShippedUnit(100, 100, {{basic, 1}})};
    const std::int32_t mp = a.units[0].status.current_mp;
    // Use a skill, pick the only one, the spread.
    TestKit::cScriptedRandom rng({0, 0, 0});
    m_battle.SetRandom(&rng);
    std::vector<BattleCommand> cmds;
    ASSERT_EQ(m_battle.UseSkill(true, a, b, cmds), 1);
    EXPECT_TRUE(rng.Exhausted());
    // power = floor(damage % x 8 + 0.5); (8 + power) x 5 + 2.
    const std::int32_t power = static_cast<std::int32_t>(Skills()[heal].damage * 8 / 100.0f + 0.5f);
    const std::uint32_t amount = static_cast<std::uint32_t>((8 + power) * 5 + 2);
    ASSERT_EQ(cmds.size(), 1u);
    EXPECT_EQ(cmds[0], (BattleCommand{kBattleCmdHeal, kActorTeamA, SkillTargetOf(heal, 2), amount, 0}));
    EXPECT_EQ(a.units[2].status.current_hp, 30 + std::int32_t(amount));
    EXPECT_EQ(a.units[4].status.current_hp, 6);
    EXPECT_EQ(a.units[3].status.current_hp, 0);
    EXPECT_EQ(a.units[0].status.current_mp, mp - Skills()[heal].usage);
}

TEST_F(ShippedContentBattle, AnEffectPutOnTheTargetRunsForItsTurnsOnTheTargetsSide)
{
    const std::uint32_t basic = ShippedSkillOfKind(Skills(), kSkillType2000);
    for (const std::uint32_t kind : {0x20u, 0x40u, 0x200000u}) {
        SCOPED_TRACE(kind);
        const std::uint32_t skill = ShippedSkillOfKind(Skills(), kind);
        ASSERT_FALSE(HasFailure());
        const std::uint32_t turns = Skills()[skill].cool_time;
        BattleTeam a;
        a.units = {ShippedUnit(100, 100, {{basic, 1}, {skill, 1}})};
        a.turn = 9; // the caster's side counts apart
        BattleTeam b;
        b.units = {ShippedUnit(100, 100, {{basic, 1}}), ShippedUnit(100, 100, {{basic, 1}})};
        b.current = 1;
        b.turn = 4;
        TestKit::cScriptedRandom rng({0, 0});
        m_battle.SetRandom(&rng);
        std::vector<BattleCommand> cmds;
        ASSERT_EQ(m_battle.UseSkill(true, a, b, cmds), 1);
        EXPECT_TRUE(rng.Exhausted());
        ASSERT_EQ(cmds.size(), 1u);
        EXPECT_EQ(cmds[0], (BattleCommand{kBattleCmdTargetEffect, kActorTeamA, SkillTargetOf(skill, 1), turns, 0}));
        ASSERT_EQ(b.units[1].skills.size(), 1u);
        EXPECT_EQ(b.units[1].skills[0].skill_id, skill);
        EXPECT_EQ(b.units[1].skills[0].start_clock, 4 + turns) << "expires by the target side's turns";
        EXPECT_TRUE(a.units[0].skills.empty());

        // Before its turn has come the effect binds: asleep or paralysed the
        // target skips its action, silenced it attacks without a skill.
        if (turns > 0) {
            b.turn = 4 + turns - 1;
            cmds.clear();
            TestKit::cScriptedRandom held({0}, 0);
            m_battle.SetRandom(&held);
            ASSERT_TRUE(m_battle.TakeTurn(false, a, b, cmds, false));
            ASSERT_FALSE(cmds.empty());
            if (kind == 0x200000) {
                EXPECT_EQ(cmds[0].kind, kBattleCmdAttack);
            } else {
                EXPECT_EQ(cmds[0], (BattleCommand{kBattleCmdCannotAct, 1, 0, 0, 0}));
            }
            EXPECT_EQ(b.units[1].skills.size(), 1u);
            b.current = 1;
        }
        // Once it comes, the effect ends at the start of the holder's action.
        b.turn = 4 + turns;
        cmds.clear();
        m_battle.ExpireEffects(false, b, cmds);
        EXPECT_EQ(cmds, (std::vector<BattleCommand>{{kBattleCmdSelfEffect, 1, SkillTargetOf(skill, 0), 0, 0}}));
        EXPECT_TRUE(b.units[1].skills.empty());
    }
}

TEST_F(ShippedContentBattle, AnEffectOnOneselfStartsWithItsDuration)
{
    const std::uint32_t basic = ShippedSkillOfKind(Skills(), kSkillType2000);
    for (const std::uint32_t kind : {0x400u, 0x80000u, 0x100000u}) {
        SCOPED_TRACE(kind);
        const std::uint32_t skill = ShippedSkillOfKind(Skills(), kind);
        ASSERT_FALSE(HasFailure());
        const std::uint32_t turns = Skills()[skill].cool_time;
        BattleTeam a;
        a.units = {ShippedUnit(100, 100, {{basic, 1}}), ShippedUnit(100, 100, {{basic, 1}, {skill, 1}})};
        a.current = 1;
        a.turn = 3;
        BattleTeam b;
        b.units = {ShippedUnit(100, 100, {{basic, 1}})};
        b.turn = 8;
        TestKit::cScriptedRandom rng({0, 0});
        m_battle.SetRandom(&rng);
        std::vector<BattleCommand> cmds;
        ASSERT_EQ(m_battle.UseSkill(false, a, b, cmds), 1);
        EXPECT_TRUE(rng.Exhausted());
        ASSERT_EQ(cmds.size(), 1u);
        EXPECT_EQ(cmds[0], (BattleCommand{kBattleCmdSelfEffect, 1, SkillTargetOf(skill, 1), turns, 0}))
            << "team B's unit 1: no team bit";
        ASSERT_EQ(a.units[1].skills.size(), 1u);
        EXPECT_EQ(a.units[1].skills[0].skill_id, skill);
        EXPECT_EQ(a.units[1].skills[0].start_clock, 3 + turns) << "expires by its own side's turns";
        EXPECT_TRUE(b.units[0].skills.empty());
    }
}

// The target holds reflection at level 18, so it always turns a skill back.
TEST_F(ShippedContentBattle, ReflectionTurnsAnAttackADrainAndAnEffectBackOnTheCaster)
{
    const std::uint32_t basic = ShippedSkillOfKind(Skills(), kSkillType2000);
    const std::uint32_t mirror = ShippedSkillOfKind(Skills(), 0x100000);
    const std::uint32_t attack = ShippedSkillOfKind(Skills(), 0x2);
    const std::uint32_t drain = ShippedSkillOfKind(Skills(), 0x8);
    const std::uint32_t sting = ShippedSkillOfKind(Skills(), 0x40);
    ASSERT_FALSE(HasFailure());
    // The shipped value of a skill between two units of striking power 8 and no defence.
    auto value = [&](std::uint32_t skill) {
        const std::int32_t power = static_cast<std::int32_t>(Skills()[skill].damage * 8 / 100.0f + 0.5f);
        return static_cast<std::int32_t>(((8 + power) * 2.5f) * 2.0f + 2.0f);
    };
    struct Case {
        const char* what;
        std::uint32_t skill;
        std::int32_t casterHp;  // drains are used only at 60 % or less
        std::vector<int> draws; // after the target, the use and the pick
        std::uint32_t formerKind;
        std::uint32_t value;        // of the reflected command
        std::int32_t casterHpAfter; // the target ends where it began
    };
    const std::int32_t hit = value(attack);
    const std::int32_t drained = value(drain);
    const Case cases[] = {
        // not evaded, not critical, bonus 0.6, spread; reflection; the spread turned back
        {"an attack", attack, 300, {32767, 99, 0, 0, 0, 0}, kBattleCmdSkill, std::uint32_t(hit), 300 - hit},
        // spread; reflection; the spread turned back: the caster gives back what it took, then is drained
        // of as much again (the target, at its maximum, has no room for it)
        {"a drain",
         drain,
         100,
         {0, 0, 0},
         kBattleCmdDrain,
         std::uint32_t(std::min(drained, 100)),
         std::max(100 - drained, 0)},
        // reflection: the paralysis moves to the caster, with its expiry
        {"an effect", sting, 300, {0}, kBattleCmdTargetEffect, Skills()[sting].cool_time, 300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BattleTeam a;
        a.units = {ShippedUnit(c.casterHp, 300, {{basic, 1}, {c.skill, 1}})};
        a.turn = 2;
        BattleTeam b;
        b.units = {ShippedUnit(500, 500, {{basic, 1}, {mirror, 18}})};
        b.units[0].skills = {ShippedEffect(mirror, 50)};
        b.turn = 5;
        std::vector<int> draws = {0, 0, 0}; // the target, use a skill, pick the only one
        draws.insert(draws.end(), c.draws.begin(), c.draws.end());
        TestKit::cScriptedRandom rng(draws);
        m_battle.SetRandom(&rng);
        std::vector<BattleCommand> cmds;
        ASSERT_TRUE(m_battle.TakeTurn(true, a, b, cmds, false));
        EXPECT_TRUE(rng.Exhausted()) << rng.Count() << " draws";
        ASSERT_EQ(cmds.size(), 1u);
        EXPECT_EQ(cmds[0],
                  (BattleCommand{kBattleCmdReflected, kActorTeamA, SkillTargetOf(c.skill, 0), c.value, c.formerKind}));
        EXPECT_EQ(b.units[0].status.current_hp, 500);
        EXPECT_EQ(a.units[0].status.current_hp, c.casterHpAfter);
        if (c.formerKind == kBattleCmdTargetEffect) {
            ASSERT_EQ(a.units[0].skills.size(), 1u);
            EXPECT_EQ(a.units[0].skills[0].skill_id, c.skill);
            EXPECT_EQ(a.units[0].skills[0].start_clock, 5 + Skills()[sting].cool_time) << "the expiry it had";
            ASSERT_EQ(b.units[0].skills.size(), 1u) << "only the reflection is left on the target";
            EXPECT_EQ(b.units[0].skills[0].skill_id, mirror);
        }
    }
}

// The target holds Quick Reflex at level 18, so every blow that lands on it
// comes back: it keeps its hit points and the attacker takes its own blow.
TEST_F(ShippedContentBattle, QuickReflexTurnsALandedBlowBackOnTheAttacker)
{
    const std::uint32_t basic = ShippedSkillOfKind(Skills(), kSkillType2000);
    const std::uint32_t reflex = ShippedSkillOfKind(Skills(), 0x1);
    const std::uint32_t breath = ShippedSkillOfKind(Skills(), 0x2);
    const std::uint32_t fervor = ShippedSkillOfKind(Skills(), 0x400);
    const std::uint32_t mirror = ShippedSkillOfKind(Skills(), 0x100000);
    ASSERT_FALSE(HasFailure());
    // Striking power 8 against no defence: (8 + 8) x 2.5 x 2 + 2 a plain blow.
    const std::int32_t power = static_cast<std::int32_t>(Skills()[breath].damage * 8 / 100.0f + 0.5f);
    const std::int32_t breathValue = static_cast<std::int32_t>(((8 + power) * 2.5f) * 2.0f + 2.0f);
    struct Case {
        const char* what;
        std::uint32_t skill;         // the attacker's own skill besides the basic attack
        std::vector<int> draws;      // the whole action
        std::vector<DragonSkill> on; // effects the target holds
        BattleCommand expected;
        std::int32_t attackerHp;
        std::int32_t targetHp;
    };
    const std::vector<int> plain = {0, 1, 32767, 99, 0, 0, 0};
    auto then = [](std::vector<int> a, const std::vector<int>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    const Case cases[] = {
        // a plain blow; the counter roll and the blow's spread
        {"a basic attack",
         basic,
         then(plain, {0, 0}),
         {},
         {kBattleCmdCounter, kActorTeamA, 0, 82, kBattleCmdAttack},
         500 - 82,
         500},
        {"a basic attack on a fervent target",
         basic,
         then(plain, {0, 0}),
         {ShippedEffect(fervor, 50)},
         {kBattleCmdCounter, kActorTeamA, 0, 123, kBattleCmdAttack},
         500 - 123,
         500},
        // use a skill, pick the breath, not evaded, not critical, bonus, spread; the counter
        {"a breath",
         breath,
         {0, 0, 0, 32767, 99, 0, 0, 0, 0},
         {},
         {kBattleCmdCounter, kActorTeamA, SkillTargetOf(breath, 0), std::uint32_t(breathValue), kBattleCmdSkill},
         500 - breathValue,
         500},
        // evaded: nothing landed, nothing comes back
        {"an evaded blow",
         basic,
         {0, 1, 0, 0, 0},
         {},
         {kBattleCmdAttack, kActorTeamA | kActorEvaded, 0, 0, basic},
         500,
         500},
        // a reflection held keeps the counter out; its roll fails on a basic attack anyway
        {"a target holding reflection",
         basic,
         plain,
         {ShippedEffect(mirror, 50)},
         {kBattleCmdAttack, kActorTeamA, 0, 82, basic},
         500,
         500 - 82},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BattleTeam a;
        a.units = {ShippedUnit(500, 500, {{basic, 1}, {c.skill, 1}})};
        a.turn = 2;
        BattleTeam b;
        b.units = {ShippedUnit(500, 500, {{basic, 1}, {reflex, 18}, {mirror, 1}})};
        b.units[0].skills = c.on;
        b.turn = 2;
        TestKit::cScriptedRandom rng(c.draws);
        m_battle.SetRandom(&rng);
        std::vector<BattleCommand> cmds;
        ASSERT_TRUE(m_battle.TakeTurn(true, a, b, cmds, false));
        EXPECT_TRUE(rng.Exhausted()) << rng.Count() << " draws";
        ASSERT_EQ(cmds.size(), 1u);
        EXPECT_EQ(cmds[0], c.expected);
        EXPECT_EQ(a.units[0].status.current_hp, c.attackerHp);
        EXPECT_EQ(b.units[0].status.current_hp, c.targetHp);
    }
}

// ---- Lasting effects played as the fight counts turns: each side's turn
// goes up as its round begins, one action per unit and round.

// Draws of one action whose unit tries no skill and lands a plain basic attack:
// the target, no skill, not evaded, not critical, the critical bonus, the
// spread, the attack shown.
const std::vector<int> kShippedPlainAttack = {0, 1, 32767, 99, 0, 0, 0};

// The command of `kind` among an action's commands; a default one without it.
BattleCommand ShippedCommandOf(const std::vector<BattleCommand>& cmds, std::uint32_t kind)
{
    for (const BattleCommand& c : cmds) {
        if (c.kind == kind) {
            return c;
        }
    }
    ADD_FAILURE() << "no command of kind " << kind;
    return {};
}

TEST_F(ShippedContentBattle, BattleFervorMakesTheHoldersNextTwoBasicAttacksHitHarder)
{
    const std::uint32_t basic = ShippedSkillOfKind(Skills(), kSkillType2000);
    const std::uint32_t fervor = ShippedSkillOfKind(Skills(), 0x400);
    ASSERT_FALSE(HasFailure());
    BattleTeam a;
    a.units = {ShippedUnit(500, 500, {{basic, 1}, {fervor, 1}})};
    BattleTeam b;
    b.units = {ShippedUnit(500, 500, {{basic, 1}})};

    // A's first round: the target, use a skill, pick the only one (Fervor).
    a.turn = 1;
    TestKit::cScriptedRandom fired({0, 0, 0});
    m_battle.SetRandom(&fired);
    std::vector<BattleCommand> cmds;
    ASSERT_TRUE(m_battle.TakeTurn(true, a, b, cmds, false));
    EXPECT_TRUE(fired.Exhausted());
    ASSERT_EQ(cmds.size(), 1u);
    EXPECT_EQ(cmds[0].kind, kBattleCmdSelfEffect);

    // Then both sides take turns with plain attacks: striking power 8 against
    // no defence is (8 + 8) x 2.5 x 2 + 2 = 82 a blow, half again with Fervor.
    const std::uint32_t plain = 82;
    const std::uint32_t boosted = 123;
    const std::uint32_t expected[] = {boosted, boosted, plain, plain};
    for (std::uint32_t round = 2; round <= 5; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        b.turn = round - 1;
        TestKit::cScriptedRandom foe(kShippedPlainAttack);
        m_battle.SetRandom(&foe);
        cmds.clear();
        ASSERT_TRUE(m_battle.TakeTurn(false, a, b, cmds, false));
        EXPECT_EQ(ShippedCommandOf(cmds, kBattleCmdAttack).value, plain) << "the foe never held Fervor";

        a.turn = round;
        TestKit::cScriptedRandom own(kShippedPlainAttack);
        m_battle.SetRandom(&own);
        cmds.clear();
        ASSERT_TRUE(m_battle.TakeTurn(true, a, b, cmds, false));
        EXPECT_TRUE(own.Exhausted()) << own.Count() << " draws";
        EXPECT_EQ(ShippedCommandOf(cmds, kBattleCmdAttack).value, expected[round - 2]);
        EXPECT_EQ(a.units[0].skills.empty(), expected[round - 2] == plain) << "Fervor held while it boosts";
    }
}

TEST_F(ShippedContentBattle, ASilencedUnitUsesNoSkillOnItsNextTwoActions)
{
    const std::uint32_t basic = ShippedSkillOfKind(Skills(), kSkillType2000);
    const std::uint32_t hush = ShippedSkillOfKind(Skills(), 0x200000);
    const std::uint32_t breath = ShippedSkillOfKind(Skills(), 0x2);
    ASSERT_FALSE(HasFailure());
    BattleTeam a;
    a.units = {ShippedUnit(500, 500, {{basic, 1}, {hush, 1}})};
    BattleTeam b;
    b.units = {ShippedUnit(500, 500, {{basic, 1}, {breath, 1}})};
    const std::int32_t mp = b.units[0].status.current_mp;

    // A silences B in its first round, before B's first.
    a.turn = 1;
    TestKit::cScriptedRandom cast({0, 0, 0});
    m_battle.SetRandom(&cast);
    std::vector<BattleCommand> cmds;
    ASSERT_TRUE(m_battle.TakeTurn(true, a, b, cmds, false));
    ASSERT_EQ(cmds.size(), 1u);
    EXPECT_EQ(cmds[0], (BattleCommand{kBattleCmdTargetEffect, kActorTeamA, SkillTargetOf(hush, 0),
                                      Skills()[hush].cool_time, 0}));

    // Every draw 0 makes B try a skill; its Flame Breath is affordable.
    const std::uint32_t expected[] = {kBattleCmdAttack, kBattleCmdAttack, kBattleCmdSkill};
    for (std::uint32_t round = 1; round <= 3; ++round) {
        SCOPED_TRACE("B's round " + std::to_string(round));
        b.turn = round;
        TestKit::cScriptedRandom tries({}, 0);
        m_battle.SetRandom(&tries);
        cmds.clear();
        ASSERT_TRUE(m_battle.TakeTurn(false, a, b, cmds, false));
        std::vector<BattleCommand> acts;
        for (const BattleCommand& c : cmds) {
            if (c.kind != kBattleCmdSelfEffect) {
                acts.push_back(c);
            }
        }
        ASSERT_FALSE(acts.empty());
        EXPECT_EQ(acts[0].kind, expected[round - 1]);
        EXPECT_EQ(b.units[0].status.current_mp, round < 3 ? mp : mp - Skills()[breath].usage);
        EXPECT_EQ(b.units[0].skills.empty(), round == 3) << "the silence ends as B's third round begins";
    }
}

// Sapping Thorns drains the target's magic points; a target guarded by Turnabout
// (which lasts until its holder acts again) turns the drain back. Points move:
// a turned-back drain neither makes nor loses any, however full the caster
// was; a plain one by a caster near its maximum spills what it cannot hold.
struct ShippedDrainRow {
    const char* what;
    std::int32_t casterMp, casterMax, targetMp, targetMax;
    bool guarded;
};

TEST_F(ShippedContentBattle, AMagicPointDrainAndItsReflection)
{
    const std::uint32_t basic = ShippedSkillOfKind(Skills(), kSkillType2000);
    const std::uint32_t vines = ShippedSkillOfKind(Skills(), 0x10);
    const std::uint32_t mirror = ShippedSkillOfKind(Skills(), 0x100000);
    ASSERT_FALSE(HasFailure());
    // (8 + floor(damage % x 8 + 0.5)) x 2.5 x 2 + 2, either way round.
    const std::int32_t power = static_cast<std::int32_t>(Skills()[vines].damage * 8 / 100.0f + 0.5f);
    const std::int32_t value = static_cast<std::int32_t>((8 + power) * 2.5f * 2.0f + 2.0f);
    const std::int32_t cost = Skills()[vines].usage;
    // The caster drains magic points only at 40 % or less of its own.
    const ShippedDrainRow rows[] = {
        {"unguarded, the target's all", 10, 100, 30, 200, false},
        {"guarded, the caster's all", 10, 100, 30, 200, true},
        {"unguarded, the caster near its maximum", 20, 50, 90, 200, false},
        {"guarded, the caster near its maximum", 20, 50, 90, 200, true},
    };
    for (const ShippedDrainRow& row : rows) {
        SCOPED_TRACE(row.what);
        BattleTeam a;
        a.units = {ShippedUnit(500, 500, {{basic, 1}, {mirror, 18}}, row.targetMp)};
        a.units[0].status.max_mp = row.targetMax;
        BattleTeam b;
        b.units = {ShippedUnit(500, 500, {{basic, 1}, {vines, 1}}, row.casterMp)};
        b.units[0].status.max_mp = row.casterMax;
        std::vector<BattleCommand> cmds;
        a.turn = 1;
        if (row.guarded) {
            // A's round: the target, use a skill, pick Turnabout (level 18
            // turns every skill back).
            TestKit::cScriptedRandom guard({0, 0, 0});
            m_battle.SetRandom(&guard);
            ASSERT_TRUE(m_battle.TakeTurn(true, a, b, cmds, false));
            ASSERT_EQ(cmds.size(), 1u);
            EXPECT_EQ(cmds[0], (BattleCommand{kBattleCmdSelfEffect, kActorTeamA, SkillTargetOf(mirror, 1), 0, 0}));
        }
        // B's round: the target, use a skill, pick Sapping Thorns, the spread; when
        // guarded the reflection roll and the spread turned back.
        b.turn = 1;
        TestKit::cScriptedRandom drain({}, 0);
        m_battle.SetRandom(&drain);
        cmds.clear();
        ASSERT_TRUE(m_battle.TakeTurn(false, a, b, cmds, false));
        ASSERT_EQ(cmds.size(), 1u);
        EXPECT_EQ(drain.Count(), row.guarded ? 6u : 4u);
        const std::int32_t paid = row.casterMp - cost;
        if (!row.guarded) {
            // All the target has, at most; the caster keeps what it can hold.
            const std::int32_t drained = std::min(value, row.targetMp);
            EXPECT_EQ(cmds[0], (BattleCommand{kBattleCmdDrain, 0, SkillTargetOf(vines, 0), std::uint32_t(drained), 0}));
            EXPECT_EQ(a.units[0].status.current_mp, row.targetMp - drained);
            EXPECT_EQ(b.units[0].status.current_mp, std::min(paid + drained, row.casterMax));
            EXPECT_LE(a.units[0].status.current_mp + b.units[0].status.current_mp, row.targetMp + paid);
        } else {
            // The caster gives back what came to it, then the target drains
            // it of what it has left.
            const std::int32_t left = std::min(value, paid);
            EXPECT_EQ(cmds[0], (BattleCommand{kBattleCmdReflected, 0, SkillTargetOf(vines, 0), std::uint32_t(left),
                                              kBattleCmdDrain}));
            EXPECT_EQ(a.units[0].status.current_mp, row.targetMp + left);
            EXPECT_EQ(b.units[0].status.current_mp, paid - left);
            EXPECT_EQ(a.units[0].status.current_mp + b.units[0].status.current_mp, row.targetMp + paid);
        }
        EXPECT_EQ(a.units[0].status.current_hp, 500);
        EXPECT_EQ(b.units[0].status.current_hp, 500);

        // Turnabout guards through the foe's round and ends as its holder acts again.
        a.turn = 2;
        TestKit::cScriptedRandom next(kShippedPlainAttack);
        m_battle.SetRandom(&next);
        cmds.clear();
        ASSERT_TRUE(m_battle.TakeTurn(true, a, b, cmds, false));
        EXPECT_TRUE(a.units[0].skills.empty());
        EXPECT_EQ(cmds.front().kind, row.guarded ? kBattleCmdSelfEffect : kBattleCmdAttack);
    }
}

// ---- The guardian of Mossglen against parties a keeper brings.

class ShippedGuardianBattle : public ShippedContentBattle {
protected:
    static constexpr std::uint32_t kGuardian = 10; // the Mossback Elder of the Elder's Clearing
    static constexpr std::uint32_t kGuard = 6;     // the Sprig Wyrmling at its side there

    // A party of new dragons of these references, as the genome grants them
    // their skills; the entries the deck would give.
    std::vector<BattleMonsterEntry> Party(const std::vector<std::uint32_t>& references)
    {
        std::vector<BattleMonsterEntry> party;
        for (const std::uint32_t reference : references) {
            ReferencePetInfo pet;
            EXPECT_TRUE(s_game->GetReferencePet(reference, pet)) << reference;
            DragonInfo dragon;
            EXPECT_TRUE(NewReferenceDragon(pet, ++m_nextDragon, dragon)) << reference;
            EXPECT_TRUE(m_owner.AddDragonInfo(dragon));
            BattleMonsterEntry e = BattleEntry(kBattleOwnDragon, dragon.id);
            e.position = static_cast<std::uint8_t>(party.size());
            party.push_back(e);
        }
        return party;
    }

    // How many of `fights` seeded battles the party wins against the guardian
    // and the Wyrmling at its side, as its clearing's last battle sets them.
    int Wins(const std::vector<BattleMonsterEntry>& party, int fights)
    {
        int wins = 0;
        for (int seed = 1; seed <= fights; ++seed) {
            cGameRandom rng(static_cast<std::uint32_t>(seed) * 7919u);
            m_battle.SetRandom(&rng);
            BattleCmdRecord out;
            std::vector<DragonStatus> players;
            EXPECT_TRUE(m_battle.CreateBattleCmd(
                1, party, {BattleEntry(kBattleMonster, kGuardian), BattleEntry(kBattleMonster, kGuard, 1)}, out,
                players, nullptr, nullptr, false, false));
            for (const BattleCommand& c : out.commands) {
                wins += c.kind == kBattleCmdEnd && (c.actor & kActorTeamA) != 0 ? 1 : 0;
            }
        }
        return wins;
    }

    std::uint32_t m_nextDragon = 700;
};

TEST_F(ShippedGuardianBattle, TheElderDefeatsAFreshPairButNotAFullParty)
{
    constexpr int kFights = 40;
    // The first dragon and a second new one, both at level 1: most fights lost.
    const int pair = Wins(Party({0, 1}), kFights);
    // A party of four, as a keeper at the Elder's clearing leads: her first
    // pair and the young they gave (of their species): most fights won.
    const int full = Wins(Party({0, 1, 2, 0}), kFights);
    const int three = Wins(Party({0, 1, 2}), kFights);
    const int mixed = Wins(Party({0, 1, 3, 5}), kFights);
    std::printf("[ guardian ] the Elder against 2 new dragons: %d of %d won; 3: %d; 4: %d; 4 of every species: %d\n",
                pair, kFights, three, full, mixed);
    EXPECT_LE(pair, kFights / 5) << "a fresh pair is beaten";
    // A boss is won on most first tries, but not nearly all.
    EXPECT_GE(full, kFights * 6 / 10) << "a full party wins";
    EXPECT_LE(full, kFights * 9 / 10) << "a full party is not sure to win";
}

} // namespace
} // namespace Lumra
