// Battles fought with the shipped skills, monsters and species: every kind of
// unit has a basic attack, so a fight always ends with a winner.

#include "framework/GameRandom.h"
#include "framework/SQLite.h"
#include "framework/testkit/TempDir.h"
#include "gamedata/BattleValues.h"
#include "gamedata/GameManager.h"
#include "gamedata/testkit/ModelFixtures.h"
#include "server/user/BattleCmd.h"
#include "server/user/BattleCommand.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace Lumra {
namespace {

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
        a.status.current_hp = a.status.max_hp = first.hp;
        a.status.current_mp = a.status.max_mp = first.mp;
        a.status.striking_power = static_cast<std::uint32_t>(first.striking_power);
        a.status.defensive_power = static_cast<std::uint32_t>(first.defensive_power);
        a.status.agility = static_cast<std::uint32_t>(first.agility);
        a.status.level = 1;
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
            if (c.kind == kCmdBattleEnd) {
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

BattleMonsterEntry Entry(std::uint32_t flags, std::uint32_t id)
{
    BattleMonsterEntry e;
    e.flags = flags;
    e.id = id;
    return e;
}

TEST_F(ShippedContentBattle, MonstersFightingWithBasicAttacksOnlyAlwaysEnd)
{
    const MonsterTable monsters = BasicAttackersOnly();
    m_battle.SetTables(&Skills(), &monsters);
    ASSERT_FALSE(monsters.empty());
    for (const auto& a : monsters) {
        EXPECT_FALSE(a->skill_levels.empty()) << "monster " << a->id << " has no basic attack";
        for (const auto& b : monsters) {
            for (std::uint32_t seed : {1u, 7u, 1234u}) {
                ExpectAWinner({Entry(kBattleMonster, a->id)}, {Entry(kBattleMonster, b->id)}, seed,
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
                ExpectAWinner({Entry(kBattleOwnAssistant, 1)}, {Entry(kBattleMonster, m->id)}, seed,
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
        dragon.id = ++dragonId;
        dragon.type = pet.type;
        dragon.genome = pet.genome;
        PetStatInfo stat;
        ASSERT_TRUE(s_game->GetPetStat(pet.type, stat)) << "species " << pet.type;
        dragon.status.current_hp = dragon.status.max_hp = stat.hp;
        dragon.status.current_mp = dragon.status.max_mp = stat.mp;
        dragon.status.striking_power = static_cast<std::uint32_t>(stat.striking_power);
        dragon.status.defensive_power = static_cast<std::uint32_t>(stat.defensive_power);
        dragon.status.agility = static_cast<std::uint32_t>(stat.agility);
        dragon.status.level = 1;
        ASSERT_TRUE(s_game->GetSkillsOfPet(pet.type, pet.genome, dragon.skills)) << "reference " << reference;
        bool basic = false;
        for (const DragonSkill& s : dragon.skills) {
            basic = basic || (s.skill_id < Skills().size() && Skills()[s.skill_id].type == kSkillType2000);
        }
        EXPECT_TRUE(basic) << "reference " << reference << " has no basic attack";
        ASSERT_TRUE(m_owner.AddDragonInfo(dragon));
        ExpectAWinner({Entry(kBattleOwnDragon, dragon.id)}, {Entry(kBattleMonster, monsters.front()->id)}, reference,
                      "reference dragon " + std::to_string(reference));
        ++fought;
    }
    EXPECT_GT(fought, 0u);
}

} // namespace
} // namespace Lumra
