/*
 * Checks the manager's queries for patches, cultivation resources, stages, monsters, reference
 * pets, tutorials and other small tables. Three of the tests just open the databases, so their
 * queries have to work without Init; the last one loads the tables first. The cases fix row order,
 * the treatment of duplicates and NULL, and which lookups count a missing row as success.
 */
#include "gamedata/testkit/StaticDbFixture.h"

#include <gtest/gtest.h>

using namespace Lumra;
using Lumra::TestKit::cStaticDbFixture;

TEST(GameManagerOnDemand, PatchPathsOnceEach)
{
    cStaticDbFixture f;
    // Asking from 101 takes the rows above that version, so old.pak at 101 is left out. The last
    // two rows differ in the first or the third column and do not match either. What is left is a,
    // b, a, which gives a.pak and b.pak in order of first appearance, and the stale entry is gone.
    f.Game("insert into patch values (1, 102, 2, 'a.pak'), (1, 103, 2, 'b.pak'), (1, 104, 2, 'a.pak'), "
           "(1, 101, 2, 'old.pak'), (2, 105, 2, 'other_os.pak'), (1, 105, 1, 'other_option.pak');");
    f.Open();
    std::vector<std::u16string> paths{u"stale"};
    ASSERT_TRUE(f.Manager().GetPatchFiles(101, paths));
    EXPECT_EQ(paths, (std::vector<std::u16string>{u"a.pak", u"b.pak"}));
}

TEST(GameManagerOnDemand, CultivationResourcesSortedById)
{
    cStaticDbFixture f;
    // The rows are out of order and id 2 comes twice, so the sort has to be stable: 5, 2, 9, 2
    // becomes 2, 2, 5, 9. The last row belongs to another group and is not counted.
    f.Game("insert into cultivation_resource_info values (5, 1, 'e.png', 0.5), (2, 1, 'b.png', 1), "
           "(9, 1, 'i.png', 2), (2, 1, 'b2.png', 3), (1, 2, 'other.png', 1);");
    f.Open();
    std::vector<CultivationResource> out;
    ASSERT_TRUE(f.Manager().GetCultivationResources(1, out));
    ASSERT_EQ(out.size(), 4u);
    EXPECT_EQ(out[0].filename, u"b.png"); // equal ids keep their row order
    EXPECT_EQ(out[1].filename, u"b2.png");
    EXPECT_EQ(out[2].id, 5u);
    EXPECT_EQ(out[3].id, 9u);
    EXPECT_FLOAT_EQ(out[2].ratio, 0.5f);
}

TEST(GameManagerOnDemand, StageSecondsLeft)
{
    cStaticDbFixture f;
    // The times are written in local time, as the stage loader compares them; in UTC the expected
    // hour would shift by the zone offset. A past time and a NULL time both give 0 seconds.
    f.Server("insert into adventure_stage_info (region_id, id, script_name, fall_back_time) values "
             "(1, 1, 'past', datetime('now', 'localtime', '-1 day')), (1, 2, 'open', NULL), "
             "(1, 3, 'future', datetime('now', 'localtime', '+1 hour'));");
    f.Open();
    cGameManager& m = f.Manager();
    ASSERT_TRUE(m.LoadAdventureStageInfo());
    ASSERT_EQ(m.m_adventureStages.size(), 3u);
    EXPECT_EQ(m.m_adventureStages[0].seconds_left, 0);
    EXPECT_EQ(m.m_adventureStages[1].seconds_left, 0);
    EXPECT_EQ(m.m_adventureStages[1].script_name, u"open");
    // The ten seconds of slack cover the time that passes between the insert and the load.
    EXPECT_GT(m.m_adventureStages[2].seconds_left, 3590);
    EXPECT_LE(m.m_adventureStages[2].seconds_left, 3600);
}

TEST(GameManagerOnDemand, AbsentRowsAndFailures)
{
    cStaticDbFixture f;
    f.Game("insert into string_en values (1, '', 'English'), (7, '', 'Take care.');"
           "insert into monster_info (id, refer_pet_id, max_hp, max_mp, agility, min_level) values (3, 8, 40, 9, 6, 2);"
           "insert into reference_pet_list (id, type, cms1, cms22, sex_cms, types_of_sex_cms, xir16, attribute) values "
           "(8, 4, 1, 22, 77, 1, 0.25, 3), (12, 4, 5, 0, 0, 0, 0, 1), (6, 5, 2, 0, 0, 0, 0, 1);"
           "insert into version values (101), (102);"
           "insert into font values (2, 1, 0, 'fonts/DejaVuSans.ttf'), (3, 1, 0, 'fonts/NotoSansCJK.ttc');"
           "insert into tutorial values (2, 1, 2, 'p2.png', NULL, 5, 6, 7), (2, 1, 1, 'p1.png', 'l', 1, 2, 7);");
    ASSERT_TRUE(f.Init());
    cGameManager& m = f.Manager();

    // For these two lookups a missing row is a success: they return true and reset the old output,
    // here to an empty text and to 0.
    std::u16string name = u"x";
    EXPECT_TRUE(m.GetLanguageTableName(9, name));
    EXPECT_EQ(name, u"");
    std::uint32_t refer = 5;
    EXPECT_TRUE(m.GetMonsterReferPetID(404, refer));
    EXPECT_EQ(refer, 0u);
    EXPECT_TRUE(m.GetMonsterReferPetID(3, refer));
    EXPECT_EQ(refer, 8u);

    DragonStatus status;
    ASSERT_TRUE(m.GetMonsterStats(3, status));
    EXPECT_EQ(status.current_hp, 40);
    EXPECT_EQ(status.pure_max_mp, 9);
    EXPECT_EQ(status.pure_agility, 6u);
    EXPECT_EQ(status.level, 2u);

    ReferencePetInfo pet;
    ASSERT_TRUE(m.GetReferencePet(8, pet));
    // Columns count from 1 and arrays from 0, so cms22 lands in cms[21] and xir16 in xir[15].
    EXPECT_EQ(pet.type, 4);
    EXPECT_EQ(pet.genome.cms[0], 1u);
    EXPECT_EQ(pet.genome.cms[21], 22u);
    EXPECT_EQ(pet.genome.sex_cms, 77u);
    EXPECT_EQ(pet.genome.types_of_sex_cms, 1);
    EXPECT_FLOAT_EQ(pet.genome.xir[15], 0.25f);
    EXPECT_EQ(pet.attribute, 3);
    EXPECT_FALSE(m.GetReferencePet(9, pet));
    std::uint16_t type = 1;
    EXPECT_FALSE(m.GetReferencePetType(9, type));
    EXPECT_EQ(type, 0);
    // A species' look is its lowest-numbered shipped dragon.
    ASSERT_TRUE(m.GetSpeciesLook(4, pet));
    // Rows 8 and 12 both have type 4. A first gene word of 1, not 5, shows that the genome comes
    // from the same row as the id.
    EXPECT_EQ(pet.id, 8u);
    EXPECT_EQ(pet.genome.cms[0], 1u);
    EXPECT_FALSE(m.GetSpeciesLook(7, pet)) << "a species without one";

    std::int32_t version = 0;
    EXPECT_TRUE(m.GetGameDBVersion(version));
    EXPECT_EQ(version, 102); // the last row wins
    // Two font rows carry the same 1 and 0, and here the first row wins, unlike the version above.
    EXPECT_EQ(m.GetFontFile(1, 0), "fonts/DejaVuSans.ttf");

    std::vector<TutorialPage> pages;
    ASSERT_TRUE(m.GetTutorialPages(2, 1, pages));
    ASSERT_EQ(pages.size(), 2u);
    // Page 2 was inserted first, so the order comes from the page number and not from the row
    // order.
    EXPECT_EQ(pages[0].file, u"p1.png");
    EXPECT_EQ(pages[1].layer, u""); // NULL layer
    EXPECT_EQ(pages[1].description, u"Take care.");

    std::vector<LanguageInfo> languages;
    ASSERT_TRUE(m.GetLanguageList(languages));
    ASSERT_EQ(languages.size(), 2u);
    EXPECT_EQ(languages[0].name, u"English");

    // A statement the database refuses leaves the output as it was.
    std::vector<CreditInfo> credits(1);
    f.Close();
    EXPECT_FALSE(m.GetCredits(credits));
    EXPECT_EQ(credits.size(), 1u);
}
