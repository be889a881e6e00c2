/*
 * Creates characters through DB::CreatePCSlotInfo and checks, table by table, what a new character
 * owns. The character row, inventory, assistant and worn costumes are read back through the DB
 * getters, so those readers are exercised too; the remaining tables are counted with SQL. The deck
 * check at the end takes its expected total from the game manager's static data, which the fixture
 * loads before each test. A second test checks that refused names leave no character row.
 */
#include "server/testkit/CharacterDbFixture.h"

#include "server/db/DBAccounts.h"
#include "server/db/DBAssistant.h"
#include "framework/SingleTone.h"
#include "gamedata/GameManager.h"

namespace Lumra {

using CharacterCreationDb = TestKit::cCharacterDbTest;

TEST_F(CharacterCreationDb, NewCharacterHasEverythingItStartsWith)
{
    // The apostrophe would end an SQL string literal early if the name were pasted in as it is;
    // reading the same name back below shows that it is stored whole.
    ASSERT_TRUE(DB::CreatePCSlotInfo(3, 1, 2, u"Brisk'o"));
    // Carries its own where, so further conditions are appended with and. It does not fit pc_info,
    // whose columns are server_num and char_slot_num.
    const std::string pc = " where user_id = 3 and pc_server_num = 1 and pc_char_slot_num = 2";

    PlayerInfo info;
    ASSERT_TRUE(DB::GetPCInfo(3, 1, 2, info));
    EXPECT_EQ(std::u16string(info.char_name), u"Brisk'o");
    EXPECT_EQ(info.gold, 10000);
    EXPECT_EQ(info.inven_slot_cnt, 3);
    EXPECT_EQ(info.inven_space_cnt, 48);
    EXPECT_EQ(std::u16string(info.self_introduction), u"Hello");
    EXPECT_EQ(info.attendance, 0);
    // The last claim a day back, so the first daily reward is due from the next 4 a.m. at the latest.
    EXPECT_EQ(Count("pc_info where user_id = 3 and abs(julianday(connect_hours) - "
                    "julianday(datetime('now', 'localtime', '-1 Day'))) * 86400 < 60"),
              1);
    // Asserted rather than expected, because the lines below index entries up to 7.
    ASSERT_EQ(info.inventory.size(), 8u);
    const std::uint16_t counts[8] = {1, 1, 1, 1, 5, 5, 3, 3};
    for (std::uint32_t i = 0; i < 8; ++i) {
        EXPECT_EQ(info.inventory[i].inven_idx, i);
        EXPECT_EQ(info.inventory[i].count, counts[i]) << i;
    }
    EXPECT_EQ(info.inventory[2].dyeing_color, 4294835709u);
    // generated_item holds one row per single item, not per stack: 1+1+1+1+5+5+3+3 = 20.
    EXPECT_EQ(Count("generated_item where pc_server_num = 1 and possession_form = 0"), 20);

    std::vector<AssistantInfo> assistants;
    ASSERT_TRUE(DB::GetAssistantInfo(3, 1, 2, assistants, true, 0));
    ASSERT_EQ(assistants.size(), 1u);
    EXPECT_EQ(assistants[0].status.level, 1u);
    EXPECT_EQ(assistants[0].status.max_hp, 120);
    EXPECT_EQ(assistants[0].current_stamina, 30);
    EXPECT_EQ(assistants[0].max_stamina, 30);
    EXPECT_EQ(assistants[0].maximum_cost, 3);
    // The assistant knows the basic attack (skill 0 of the shipped table), or
    // it would deal nothing in battle.
    ASSERT_EQ(assistants[0].skills.size(), 1u);
    EXPECT_EQ(assistants[0].skills[0].skill_id, 0u);
    EXPECT_EQ(assistants[0].skills[0].is_learn, 1);
    EXPECT_EQ(assistants[0].skills[0].is_training, 0);
    EXPECT_EQ(assistants[0].skills[0].current_level, 1);

    std::vector<CostumeSlot> worn;
    ASSERT_TRUE(DB::GetAssistantEquipInfo(3, 1, 2, 0, worn));
    EXPECT_EQ(worn[0].item_id, 14u);
    EXPECT_EQ(worn[1].item_id, 15u);
    EXPECT_EQ(worn[4].item_id, 16u);
    EXPECT_EQ(worn[3].item_id, 17u);

    EXPECT_EQ(Count("user_dragon_habitat" + pc + " and habitat_id = 1 and id = 0"), 1);
    EXPECT_EQ(Count("user_current_event" + pc), 3);
    EXPECT_EQ(Count("user_current_event" + pc +
                    " and event_id = 50000 and event_pc = 3 and condition_pc = 2 and "
                    "time_param is not null"),
              1);
    EXPECT_EQ(Count("user_cultivation_list" + pc), 2);
    EXPECT_EQ(Count("pc_making_item_list" + pc), 35);
    EXPECT_EQ(Count("pc_shop_sell_list" + pc), 10);
    EXPECT_EQ(Count("user_adventure_stage_acquisition_list" + pc), 1);
    EXPECT_EQ(Count("user_adventure_stage_info" + pc +
                    " and region_id = 0 and adventure_stage_info_id = 0 and "
                    "is_in_progress = 1 and step = 0"),
              1);

    EXPECT_EQ(Count("dragon_info" + pc + " and id = 0 and type = 1 and is_hatching = 1"), 1);
    EXPECT_EQ(Count("dragon_genome" + pc + " and dragon_id = 0"), 1);
    EXPECT_EQ(Count("user_pet_book" + pc + " and pet_type = 1"), 1);
    EXPECT_EQ(Count("user_deck_info" + pc + " and deck_id = 0 and deck_index = 0 and pet_id = 0 and leader = 1"), 1);
    // Every position of every deck but the first dragon's is empty.
    long long positions = 0;
    for (const DeckInfo& deck : cSingleTone<cGameManager>::GetInstance()->Decks()) {
        positions += deck.size;
    }
    // An empty position has a null pet_id, not 0, since 0 is the id of the first dragon.
    EXPECT_EQ(Count("user_deck_info" + pc + " and pet_id is null"), positions - 1);

    // A second character of the server gets the next dragon and item ids.
    ASSERT_TRUE(DB::CreatePCSlotInfo(4, 1, 0, u"Other"));
    // The first character's dragon took id 0, so this one gets 1 although its owner differs: the
    // ids run per server, not per character.
    EXPECT_EQ(Scalar("select id from dragon_info where user_id = 4"), "1");
    EXPECT_EQ(Count("generated_item where pc_server_num = 1"), 40);
}

TEST_F(CharacterCreationDb, RefusesNamesThatDoNotFit)
{
    EXPECT_FALSE(DB::CreatePCSlotInfo(3, 1, 2, u""));
    EXPECT_FALSE(DB::CreatePCSlotInfo(3, 1, 2, std::u16string(17, u'n')));
    // A refusal must not leave a half-made character behind.
    EXPECT_EQ(Count("pc_info"), 0);
}

} // namespace Lumra
