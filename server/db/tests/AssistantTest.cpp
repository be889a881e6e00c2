/*
 * Checks the DB functions that load and change a character's assistants against rows put straight
 * into the tables with SQL, so expected values can be worked out from the insert. Typically a test
 * adds a row with AddAssistant, calls a DB function, then compares both the returned struct and
 * the stored row, which Column or Scalar reads back. Two clocks take part: SQLite's local time
 * dates the rows, while the fake clock supplies the millisecond time that row ages are converted
 * to. A row dated n seconds back should therefore come out as the fake time minus n * 1000.
 */
#include "server/testkit/CharacterDbFixture.h"

#include "framework/testkit/FakeClock.h"
#include "server/db/DBAssistant.h"

#include <string>

namespace Lumra {

namespace {

// Milliseconds. The value is large enough that the ages used here, up to 930 s or 930,000 ms, can
// be subtracted without passing below zero.
constexpr std::uint32_t kNow = 1000000000;

class AssistantDb : public TestKit::cCharacterDbTest {
protected:
    // An assistant of character (1,0,0): level, exp, stamina and the stamina
    // time `staminaAgo` seconds back.
    void AddAssistant(int id, int level, int currentExp, int stamina, int maxStamina, int staminaAgo)
    {
        // Values go in by position, with no column names, so this row has to follow the table's
        // column order. The fixed 50 after the level is the total experience that later tests
        // build on: a gain of 5 is expected to give 55.
        Exec("insert into assistant_info values(1,0,0," + std::to_string(id) + ",1,0,1,100,120,30,40,0,5," +
             std::to_string(level) + ",50," + std::to_string(currentExp) +
             ",12,10,10,0,datetime('now','localtime'),120,40,12,10,10,0,3," + std::to_string(stamina) + "," +
             std::to_string(maxStamina) + ",datetime('now','localtime','-" + std::to_string(staminaAgo) +
             " seconds'));");
    }
    std::string Column(const char* column, int id = 0)
    {
        // Only the assistant id is filtered, which is enough as long as a test keeps to the one
        // character that AddAssistant writes for.
        return Scalar(std::string("select ") + column + " from assistant_info where id = " + std::to_string(id));
    }

    TestKit::cFakeClock m_clock{kNow};
};

} // namespace

TEST_F(AssistantDb, ReadsAssistantWithStaminaClockAndSkills)
{
    AddAssistant(0, 3, 0, 20, 30, 90);
    AddAssistant(1, 1, 0, 30, 30, 0);
    Exec("insert into assistant_skill values(1,0,0,0,77,datetime('now','localtime','-10 seconds'),1,0,0,2);");
    std::vector<AssistantInfo> list;
    ASSERT_TRUE(DB::GetAssistantInfo(1, 0, 0, list, true, 0));
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].status.level, 3u);
    EXPECT_EQ(list[0].current_stamina, 20);
    // The row is 90 s old, so the clock is 1,000,000,000 - 90,000 = 999,910,000. The tolerance
    // absorbs SQLite's whole-second times and a second that may tick over between the insert and
    // the read.
    EXPECT_NEAR(double(list[0].stamina_clock), double(kNow - 90000), 2000.0);
    ASSERT_EQ(list[0].skills.size(), 1u);
    EXPECT_EQ(list[0].skills[0].skill_id, 77u);
    EXPECT_EQ(list[0].skills[0].current_level, 2);
    EXPECT_TRUE(list[1].skills.empty());

    // With the flag off, the last argument picks one assistant. The list still holds two entries
    // from the call above, so a size of 1 also shows that it is replaced and not appended to.
    ASSERT_TRUE(DB::GetAssistantInfo(1, 0, 0, list, false, 1));
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].id, 1);
    EXPECT_FALSE(DB::GetAssistantInfo(1, 0, 0, list, false, 5)) << "no such assistant";

    // The clock now reads 50 s but the row is at least 90 s old. The difference would be negative
    // and wrap in an unsigned value, so 0 is expected instead.
    m_clock.Set(50000);
    ASSERT_TRUE(DB::GetAssistantInfo(1, 0, 0, list, false, 0));
    EXPECT_EQ(list[0].stamina_clock, 0u) << "before the clock's zero";

    std::vector<DragonSkill> skills;
    ASSERT_TRUE(DB::GetAssistantSkillList(1, 0, 0, 0, skills));
    // The second call doubles the one skill to two. Unlike GetAssistantInfo, this function keeps
    // what the vector held, so a caller that reuses a vector must clear it first.
    ASSERT_TRUE(DB::GetAssistantSkillList(1, 0, 0, 0, skills));
    EXPECT_EQ(skills.size(), 2u) << "appends";
}

TEST_F(AssistantDb, CostumeLayersFollowTheLowestAttributeBit)
{
    // The rows are inserted out of entry order on purpose. The last one belongs to assistant 1 and
    // has attribute 2, which would land in entry 1 if the assistant id were ignored.
    Exec("insert into costume_equip_info values(1,0,0,0,16,0,2,16,1),(1,0,0,0,21,0,3,32,1),"
         "(1,0,0,0,24,0,4,256,0),(1,0,0,0,14,0,0,1,1),(1,0,0,1,15,0,9,2,1);");
    std::vector<CostumeSlot> worn;
    ASSERT_TRUE(DB::GetAssistantEquipInfo(1, 0, 0, 0, worn));
    ASSERT_EQ(worn.size(), 9u);
    struct Case {
        std::size_t entry;
        std::uint32_t item, position;
        std::uint16_t layer;
        std::uint8_t equip;
    };
    // The entry is the bit number of the attribute: 1 gives 0, 16 gives 4, 32 gives 5 and 256
    // gives 8. Entry 1 has to stay zeroed, since only the other assistant has an item for it. An
    // item that is not equipped, such as 24, is still listed with its flag at 0.
    for (const Case& c : {Case{0, 14, 0, 30, 1}, Case{4, 16, 2, 10, 1}, Case{5, 21, 3, 5, 1}, Case{8, 24, 4, 25, 0},
                          Case{1, 0, 0, 0, 0}}) {
        EXPECT_EQ(worn[c.entry].item_id, c.item) << c.entry;
        EXPECT_EQ(worn[c.entry].pc_inven_idx, c.position) << c.entry;
        EXPECT_EQ(worn[c.entry].layer, c.layer) << c.entry;
        EXPECT_EQ(worn[c.entry].is_equip, c.equip) << c.entry;
    }
}

TEST_F(AssistantDb, HospitalProgressFromConditionsCureTimes)
{
    AddAssistant(0, 1, 0, 30, 30, 0);
    // Condition 1 cures in 600 s; admitted 300 s ago: half way.
    Exec("update assistant_info set health = 1;");
    Exec("insert into assistant_cure_state values(1,0,0,0,datetime('now','localtime','-300 seconds'),0);");
    std::vector<CureState> states;
    ASSERT_TRUE(DB::GetAssistantCureState(1, 0, 0, states));
    ASSERT_EQ(states.size(), 1u);
    EXPECT_EQ(states[0].duration, 600000u);
    EXPECT_NEAR(states[0].progress, 0.5f, 0.01f);

    Exec("update assistant_info set health = 0;");
    ASSERT_TRUE(DB::GetAssistantCureState(1, 0, 0, states));
    // With no condition the duration is 0, so progress cannot come from dividing by it and is
    // expected to be exactly 1.
    EXPECT_EQ(states[0].duration, 0u);
    EXPECT_EQ(states[0].progress, 1.0f) << "nothing to cure";

    // Dragons: only those still owned (situation 0) are listed; 1+2 takes 1800 s.
    Exec("insert into dragon_info(user_id,pc_server_num,pc_char_slot_num,id,health,situation) values"
         "(1,0,0,4,3,0),(1,0,0,5,3,1);");
    // Dragon 4 went in 3600 s ago for a cure of 1800 s, so the plain ratio would be 2; progress
    // has to stop at 1. Dragon 5 has a cure row too, and only its situation keeps it out of the
    // result.
    Exec("insert into dragon_cure_state values(1,0,0,4,datetime('now','localtime','-3600 seconds'),1),"
         "(1,0,0,5,datetime('now','localtime'),0);");
    ASSERT_TRUE(DB::GetDragonCureState(1, 0, 0, states));
    ASSERT_EQ(states.size(), 1u);
    EXPECT_EQ(states[0].id, 4u);
    EXPECT_EQ(states[0].duration, 1800000u);
    EXPECT_EQ(states[0].progress, 1.0f);
    EXPECT_EQ(states[0].is_full_recovery, 1);
}

TEST_F(AssistantDb, ExperienceWithinALevelRaisesOnlyTheCounters)
{
    AddAssistant(0, 1, 0, 10, 30, 500);
    // The stored time lies 500 s back, so any rewrite to the current time would change this text.
    const std::string staminaTime = Column("update_stamina_time");
    AssistantUpdate update;
    ASSERT_TRUE(DB::SetAssistantExp(1, 0, 0, 0, 5, update));
    EXPECT_EQ(update.status.level, 1u);
    EXPECT_EQ(update.status.current_exp, 5u);
    EXPECT_EQ(update.status.total_exp, 55u);
    EXPECT_EQ(update.current_stamina, 10);
    EXPECT_EQ(Column("current_exp"), "5");
    EXPECT_EQ(Column("update_stamina_time"), staminaTime);
}

TEST_F(AssistantDb, ExperienceLevelsUpThroughTheTable)
{
    // 13 to level 2, 47 to level 3: 20 gives level 2 with 7 left over.
    AddAssistant(0, 1, 0, 10, 30, 500);
    AssistantUpdate update;
    ASSERT_TRUE(DB::SetAssistantExp(1, 0, 0, 0, 20, update));
    EXPECT_EQ(update.status.level, 2u);
    EXPECT_EQ(update.status.current_exp, 7u);
    EXPECT_EQ(update.status.total_exp, 70u);
    EXPECT_EQ(update.status.max_hp, 132);
    EXPECT_EQ(update.status.current_hp, 132);
    EXPECT_EQ(update.status.max_mp, 44);
    EXPECT_EQ(update.status.agility, 11u);
    EXPECT_EQ(update.status.ability_point, 1);
    // A level-up raises the stamina maximum from 30 to 32 and fills the current value from 10 up
    // to the new maximum. As nothing is left to regenerate, the stamina time restarts at now, both
    // in the struct and in the row.
    EXPECT_EQ(update.max_stamina, 32);
    EXPECT_EQ(update.current_stamina, 32);
    EXPECT_EQ(update.maximum_cost, 6);
    EXPECT_EQ(update.stamina_clock, kNow);
    EXPECT_EQ(Column("level"), "2");
    EXPECT_EQ(Column("current_stamina"), "32");
    EXPECT_EQ(Scalar("select strftime('%s','now','localtime') - strftime('%s', update_stamina_time) < 3 from "
                     "assistant_info"),
              "1");

    // Two levels at once: 40 + 47 for levels 3 and 4 applies both gains.
    ASSERT_TRUE(DB::SetAssistantExp(1, 0, 0, 0, 40 + 96, update));
    // The 7 left over plus 40 fill the 47 needed for level 3, and the remaining 96 are enough for
    // level 4 but not for level 5. The agility gain differs by level, 2 and then 1, so applying
    // one level's gain twice would fail here.
    EXPECT_EQ(update.status.level, 4u);
    EXPECT_EQ(update.status.agility, 11u + 2u + 1u);
    EXPECT_EQ(update.max_stamina, 36);

    AssistantUpdate untouched;
    untouched.maximum_cost = 99;
    EXPECT_FALSE(DB::SetAssistantExp(1, 0, 0, 7, 10, untouched)) << "no such assistant";
    EXPECT_EQ(untouched.maximum_cost, 99);
}

TEST_F(AssistantDb, ExperienceStopsAtTheTopLevel)
{
    // The number of entries in the level table serves as the highest level.
    const auto top = cSingleTone<cGameManager>::GetInstance()->AssistantLevels().size();
    AddAssistant(0, int(top), 0, 30, 30, 0);
    AssistantUpdate update;
    ASSERT_TRUE(DB::SetAssistantExp(1, 0, 0, 0, 100000, update));
    EXPECT_EQ(update.status.level, top);
    // At the top the level bar stays empty, while the total still grows: 50 + 100,000 = 100,050.
    EXPECT_EQ(update.status.current_exp, 0u);
    EXPECT_EQ(update.status.total_exp, 100050u);

    // Reaching the top in the middle of a gain drops the rest.
    Exec("update assistant_info set level = " + std::to_string(top - 1) + ", current_exp = 0;");
    ASSERT_TRUE(DB::SetAssistantExp(1, 0, 0, 0, 0xFFFFFF, update));
    EXPECT_EQ(update.status.level, top);
    EXPECT_EQ(update.status.current_exp, 0u);
}

TEST_F(AssistantDb, StaminaRegeneratesPerWholeIntervalAndKeepsTheRemainder)
{
    struct Case {
        int stamina, ago, expectStamina;
        std::uint32_t expectBackdate; // seconds the row is set back by, when written
        bool written;
    };
    // One point returns per 180 s. After 170 s nothing is due and the row is left alone. 400 s is
    // two intervals plus 40 s, so 40 becomes 42 and the time is set 40 s back. 930 s is five
    // intervals plus 30 s, but 98 + 5 is cut to 100, still keeping the 30 s.
    for (const Case& c :
         {Case{40, 170, 40, 0, false}, Case{40, 400, 42, 40, true}, Case{98, 5 * 180 + 30, 100, 30, true}}) {
        // Each case needs a table with a single row, because the age query below has no where
        // clause.
        Exec("delete from assistant_info;");
        AddAssistant(0, 1, 0, c.stamina, 100, c.ago);
        AssistantInfo a;
        a.id = 0;
        a.current_stamina = static_cast<std::uint16_t>(c.stamina);
        a.max_stamina = 100;
        ASSERT_TRUE(DB::UpdateStamina(1, 0, 0, a)) << c.ago;
        EXPECT_EQ(a.current_stamina, c.expectStamina) << c.ago;
        // When nothing was written the row keeps its full age; otherwise only the unused part of
        // an interval remains.
        const std::uint32_t kept = c.written ? c.expectBackdate : std::uint32_t(c.ago);
        EXPECT_NEAR(double(a.stamina_clock), double(kNow - kept * 1000u), 1500.0) << c.ago;
        EXPECT_EQ(Column("current_stamina"), std::to_string(c.expectStamina)) << c.ago;
        const std::string back =
            Scalar("select strftime('%s','now','localtime') - strftime('%s', update_stamina_time) from assistant_info");
        EXPECT_NEAR(std::stod(back), double(kept), 1.5) << c.ago;
    }

    // Full: nothing read, the clock stays.
    AssistantInfo full;
    full.current_stamina = full.max_stamina = 100;
    full.stamina_clock = 12345;
    ASSERT_TRUE(DB::UpdateStamina(1, 0, 0, full));
    EXPECT_EQ(full.stamina_clock, 12345u);

    // No row for the key: computed from memory, but the write finds nothing.
    AssistantInfo missing;
    missing.id = 9;
    missing.max_stamina = 100;
    missing.stamina_clock = kNow - 400000;
    // A false result does not mean the struct is untouched: 400 s already added two points to it
    // before the write failed.
    EXPECT_FALSE(DB::UpdateStamina(1, 0, 0, missing));
    EXPECT_EQ(missing.current_stamina, 2);
}

TEST_F(AssistantDb, SetStaminaRestartsTheIntervalOnlyWhenAsked)
{
    AddAssistant(0, 1, 0, 50, 100, 600);
    const std::string before = Column("update_stamina_time");
    ASSERT_TRUE(DB::SetStamina(1, 0, 0, 0, 40, false));
    EXPECT_EQ(Column("current_stamina"), "40");
    EXPECT_EQ(Column("update_stamina_time"), before);
    ASSERT_TRUE(DB::SetStamina(1, 0, 0, 0, 30, true));
    EXPECT_EQ(Column("current_stamina"), "30");
    // The old time is 600 s back, so a restart to now must give a different text.
    EXPECT_NE(Column("update_stamina_time"), before);
    EXPECT_FALSE(DB::SetStamina(1, 0, 0, 4, 30, true)) << "no such assistant";
}

} // namespace Lumra
