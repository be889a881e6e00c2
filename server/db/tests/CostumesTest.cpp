/*
 * Checks how costumes are put on, looked up, taken off and dyed. A worn costume is a row of
 * costume_equip_info, held per character, assistant and costume_attribute, so a new costume in the
 * same attribute replaces the old one. Which other attributes a costume covers comes from
 * costume_info in the server database, and covered costumes are taken off in the same call. Dyeing
 * works on the item rows and on the assistant's hair instead.
 */
#include "server/testkit/UserDbFixture.h"

#include "server/db/DBCostumes.h"

namespace Lumra {
namespace {

constexpr std::uint32_t kCostumesUser = 7;
constexpr std::uint16_t kCostumesServer = 1;
constexpr std::uint16_t kCostumesSlot = 2;

using CostumesTest = TestKit::cUserDbTest;

TEST_F(CostumesTest, WearingInsertsThenUpdatesInPlace)
{
    // After the character come the assistant, the attribute, the item, and the item's slot and
    // inventory indexes; the count below names the column each one lands in.
    ASSERT_TRUE(
        DB::SetAssistantCostumeReq(kCostumesUser, kCostumesServer, kCostumesSlot, 0, 1, 14, 0, 3)); // Navy Tunic
    EXPECT_EQ(Count("costume_equip_info where user_id = 7 and pc_server_num = 1 and pc_char_slot_num = 2 and "
                    "assistant_id = 0 and item_id = 14 and pc_slot_idx = 0 and pc_inven_idx = 3 and "
                    "costume_attribute = 1 and is_equip = 1"),
              1);
    EXPECT_TRUE(DB::CheckCostumeAttribute(kCostumesUser, kCostumesServer, kCostumesSlot, 0, 1));
    EXPECT_FALSE(DB::CheckCostumeAttribute(kCostumesUser, kCostumesServer, kCostumesSlot, 1, 1));

    ASSERT_TRUE(
        DB::SetAssistantCostumeReq(kCostumesUser, kCostumesServer, kCostumesSlot, 0, 1, 18, 2, 5)); // Linen Blouse
    EXPECT_EQ(Count("costume_equip_info"), 1);
    EXPECT_EQ(Scalar("select item_id || ',' || pc_slot_idx || ',' || pc_inven_idx from costume_equip_info"), "18,2,5");

    // Attribute 4 is still free, so a wrongly accepted item would show up as a second row.
    EXPECT_FALSE(DB::SetAssistantCostumeReq(kCostumesUser, kCostumesServer, kCostumesSlot, 0, 4, 101, 0, 0))
        << "not a costume";
    EXPECT_EQ(Count("costume_equip_info"), 1);
}

TEST_F(CostumesTest, DressTakesOffWhatItCovers)
{
    // The last three numbers of a row are the inventory index, the costume_attribute and is_equip.
    for (const char* row :
         {"(7,1,2,0,14,0,1,1,1)", "(7,1,2,0,15,0,2,2,1)", "(7,1,2,0,20,0,3,4,1)", "(7,1,2,1,15,0,4,2,1)"}) {
        Exec(std::string("insert into costume_equip_info values") + row + ";");
    }
    // Festival Dress: worn as 256, also covers 1 and 2.
    ASSERT_TRUE(DB::SetAssistantCostumeReq(kCostumesUser, kCostumesServer, kCostumesSlot, 0, 256, 24, 0, 9));
    // Attributes 1 and 2 are covered and go; 4 is not covered and stays beside the dress.
    EXPECT_EQ(Scalar("select group_concat(costume_attribute) from (select costume_attribute from costume_equip_info "
                     "where assistant_id = 0 order by costume_attribute)"),
              "4,256");
    EXPECT_EQ(Count("costume_equip_info where assistant_id = 1"), 1) << "another assistant keeps its costume";
}

TEST_F(CostumesTest, CoveredAttributesNeverIncludeTheOneWorn)
{
    // A costume table of our own shadows the server's for this test.
    Exec("create temp table costume_info as select * from servrd.costume_info;");
    // An influence of 3 is 1 + 2, so item 14 now claims to cover the attribute it is worn in.
    // Unless the worn attribute is left out of the covered ones, putting the item on could remove
    // its own row. The unprefixed name costume_info finds this copy because SQLite searches the
    // temp schema first.
    Exec("update temp.costume_info set influence_attribute = 3 where item_id = 14;");
    ASSERT_TRUE(DB::SetAssistantCostumeReq(kCostumesUser, kCostumesServer, kCostumesSlot, 0, 1, 14, 0, 3));
    EXPECT_EQ(Count("costume_equip_info where costume_attribute = 1 and item_id = 14"), 1);
}

TEST_F(CostumesTest, WornItemChecksAndRemoval)
{
    Exec("insert into costume_equip_info values(7,1,2,0,14,0,6,1,1);");
    Exec("insert into costume_equip_info values(7,1,2,0,17,0,7,8,1);");
    bool worn = false;
    ASSERT_TRUE(DB::CheckAssistantEquipmentItem(kCostumesUser, kCostumesServer, kCostumesSlot, 14, 0, 6, worn));
    EXPECT_TRUE(worn);
    // Item 17 lies at index 7, so item, slot and index must match together. worn is still true
    // from the call before, so the call has to write false itself.
    ASSERT_TRUE(DB::CheckAssistantEquipmentItem(kCostumesUser, kCostumesServer, kCostumesSlot, 14, 0, 7, worn));
    EXPECT_FALSE(worn);

    // Taking off an item that is not worn counts as success and changes nothing.
    ASSERT_TRUE(DB::DeleteAssistantCostume(kCostumesUser, kCostumesServer, kCostumesSlot, 0, 1, 15));
    EXPECT_EQ(Count("costume_equip_info"), 2) << "another item in the attribute stays";
    ASSERT_TRUE(DB::DeleteAssistantCostume(kCostumesUser, kCostumesServer, kCostumesSlot, 0, 1, 14));
    ASSERT_TRUE(DB::DeleteCostumeEquipOfItem(kCostumesUser, kCostumesServer, kCostumesSlot, 17, 0, 7));
    EXPECT_EQ(Count("costume_equip_info"), 0);
}

TEST_F(CostumesTest, DyeingAPositionAndHair)
{
    Exec("insert into generated_item values(1,14,0,0,1,7,1,2,'x','x',0), (2,14,0,0,1,7,1,2,'x','x',0), "
         "(3,14,0,0,1,7,1,2,'x','x',0);");
    // Two items share inventory position 4 and the third lies at 5. The last number of each row
    // matches an id in generated_item.
    Exec("insert into item_slot values(7,1,2,14,0,1,0,0,4,1), (7,1,2,14,0,1,0,0,4,2), (7,1,2,14,0,1,0,0,5,3);");
    // Dyes everything at slot 0, position 4, in both tables: 0xff8800 is 16746496.
    ASSERT_TRUE(DB::DyeCostume(kCostumesUser, kCostumesServer, kCostumesSlot, 0, 4, 0xff8800));
    EXPECT_EQ(Count("generated_item where dyeing_color = 16746496"), 2);
    EXPECT_EQ(Count("item_slot where dyeing_color = 16746496 and inven_idx = 4"), 2);
    EXPECT_EQ(Count("item_slot where dyeing_color = 0"), 1);

    Exec("insert into assistant_info(user_id, pc_server_num, pc_char_slot_num, id, char_id, hair_id, hair_color) "
         "values(7,1,2,0,3,11,0);");
    // The return value does not tell whether any hair was dyed; only the row does.
    ASSERT_TRUE(DB::DyeHair(kCostumesUser, kCostumesServer, kCostumesSlot, 0, 3, 12, 99))
        << "another hair style: nothing changes";
    EXPECT_EQ(Scalar("select hair_color from assistant_info"), "0");
    ASSERT_TRUE(DB::DyeHair(kCostumesUser, kCostumesServer, kCostumesSlot, 0, 3, 11, 99));
    EXPECT_EQ(Scalar("select hair_color from assistant_info"), "99");
}

} // namespace
} // namespace Lumra
