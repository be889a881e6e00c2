#pragma once

#include "framework/testkit/ScriptedRandom.h"
#include "gamedata/testkit/ModelFixtures.h"
#include "server/user/BattleCmd.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace Lumra::TestKit {

// Skill ids of the small table the battle tests fight with.
enum : std::uint32_t {
    kBasic = 0,      // 0x2000, 50 %
    kStrike = 1,     // 0x2, costs 5
    kSleepSkill = 2, // 0x20, two turns
    kMirror = 3,     // 0x100000, three turns
    kMend = 4,       // 0x800
    kKeenEye = 5,    // 0x80 passive
    kDoom = 6,       // 0x4000000
    kFury = 7,       // 0x400, two turns
    kLeech = 8,      // 0x8
    kSweep = 9,      // 0x4
    kOddKind = 10,   // a kind the battle does not know
    kHush = 11,      // 0x200000
    kMonsterA = 1,
    kMonsterB = 2,
};

class cBattleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_skills = {MakeSkill(0x2000),       MakeSkill(0x2, 5), MakeSkill(0x20, 0, 0, 2), MakeSkill(0x100000, 0, 0, 3),
                    MakeSkill(0x800, 0, 10), MakeSkill(0x80),   MakeSkill(0x4000000),     MakeSkill(0x400, 0, 0, 2),
                    MakeSkill(0x8),          MakeSkill(0x4),    MakeSkill(0x8000000),     MakeSkill(0x200000, 0, 0, 2)};
        auto monster = [&](std::uint32_t id, std::int32_t hp, std::int32_t str, std::int32_t def, std::int32_t agi,
                           std::uint32_t exp, std::int32_t gold, std::vector<MonsterDrop> drops) {
            auto m = std::make_unique<MonsterInfo>();
            static_cast<BattleUnit&>(*m) = MakeUnit(hp, str, def, agi);
            m->id = id;
            m->exp = exp;
            m->gold = gold;
            m->drops = std::move(drops);
            m_monsters.push_back(std::move(m));
        };
        monster(kMonsterA, 90, 10, 4, 4, 5, 16, {{50, 501}});
        monster(kMonsterB, 20, 4, 0, 0, 7, 0, {{100, 502}});

        m_owner.Player().inven_space_cnt = 16;
        AssistantInfo& a = m_owner.Assistant();
        a.id = 1;
        a.status.current_hp = a.status.max_hp = 60;
        a.status.striking_power = 8;
        a.status.defensive_power = 20;
        a.status.agility = 10;
        DragonSkill basic;
        basic.skill_id = kBasic;
        basic.is_learn = 1;
        basic.current_level = 1;
        a.skills = {basic};

        m_battle.SetOwner(&m_owner);
        m_battle.SetTables(&m_skills, &m_monsters);
    }

    // Both teams from plain units; team A is the first.
    static BattleTeam Team(std::vector<BattleUnit> units)
    {
        BattleTeam t;
        t.units = std::move(units);
        return t;
    }

    SkillTable m_skills;
    MonsterTable m_monsters;
    cTestUserData m_owner;
    cBattleCmd m_battle;
};

} // namespace Lumra::TestKit
