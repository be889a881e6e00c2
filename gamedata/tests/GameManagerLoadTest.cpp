/*
 * Loads static game tables from two SQLite files and checks what the manager holds afterwards. The
 * server copy is read first and the game database second, so a table present in both ends up with
 * the game database's rows. Tests insert rows with Server or Game before Init, and Init may be
 * repeated to load another language. That language decides which text table resolves the ids
 * stored in name columns.
 */
#include "gamedata/testkit/StaticDbFixture.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace Lumra;
using Lumra::TestKit::cStaticDbFixture;

namespace {

// Texts both files share, and a species with a reference pet in the server copy.
void AddBaseRows(cStaticDbFixture& f)
{
    // Id 20 occurs twice to test which row wins. The Japanese table has no id 11, so a lookup
    // there shows whether missing texts fall back to English.
    const char* texts = "insert into string_en values (10, '', 'Sword'), (11, '', 'A sharp sword'), "
                        "(20, '', 'Emberwing'), (20, '', 'Second twenty'), (30, '', 'Healthy'), (31, '', 'Cold'), "
                        "(32, '', 'Burn'), (40, '', 'Hero');"
                        "insert into string_ja values (10, '', '剣'), (20, '', 'ほのおのつばさ'), (30, '', '元気');";
    f.Game(texts);
    f.Server(texts);
    // A monster reaches its species in two steps: its refer_pet_id selects a row here, and that
    // row's type selects the pet_info row.
    f.Server("insert into pet_info (type, name, level, attribute) values (4, 20, 1, 200);"
             "insert into reference_pet_list (id, type) values (9, 4);");
}

} // namespace

TEST(GameManagerLoad, SecondPassReplacesTablesBothFilesHold)
{
    cStaticDbFixture f;
    AddBaseRows(f);
    // Item names are literal text in the server copy but text ids in the game database, so the two
    // passes must read the same column differently.
    f.Server(
        "insert into item (id, gold, name, description) values (1, 100, 'Server sword', 'x'), (2, 5, 'Old', 'y');"
        "insert into monster_info (id, refer_pet_id, max_hp, max_mp, striking_power, min_level, item_list, "
        "item_drop_rate, skill_list, region_list, emergence_rate, gold) values "
        "(70, 9, 120, 30, 15, 3, '7,8', '50,25', '2,5,', '1,2', '60', 40), (71, 9, 1, 1, 1, 1, '', '', '', '', '', 0);"
        "insert into lottery_egg_list values (9, 1, 100, 0);"
        "insert into random_price_cfg values (1, 2, 3), (4, 5, 6);"
        "insert into mailbox_info values (1440, 7), (1, 1);"
        "insert into costume_info (item_id, costume_attribute) values (500, 4);"
        "insert into deck_info values (0, 3), (1, 3);");
    f.Game("insert into item (id, gold, name, description, attribute) values (3, 70, 10, 11, 8);"
           "insert into costume_item (item_id, costume_attr, img_file_name, icon_file_name, dye_file_name) values "
           "(500, 4, 'body.png', 'icon.png', 'dye.png');"
           "insert into random_price_cfg values (7, 8, 9), (10, 11, 12);"
           "insert into pet_info (type, name, level, attribute) values (4, 20, 2, 1);"
           "insert into making_item_info values (3, 10, 60, 1);"
           "insert into making_ingredient_items values (3, 1, 2), (99, 1, 1), (3, 2, 5);"
           "insert into cultivation_list values (1, 3, 10, 20, 30, '4,5,,6,');");
    ASSERT_TRUE(f.Init());
    cGameManager& m = f.Manager();

    // Both files: the game database's rows, its texts resolved.
    ASSERT_EQ(m.Items().size(), 1u);
    EXPECT_EQ(m.Items()[0].id, 3u);
    EXPECT_EQ(std::u16string(m.Items()[0].name), u"Sword");
    EXPECT_EQ(std::u16string(m.Items()[0].description), u"A sharp sword");
    ASSERT_EQ(m.Costumes().size(), 1u);
    EXPECT_EQ(std::u16string(m.Costumes()[0].dye_file_name), u"dye.png");
    EXPECT_EQ(m.RandomPrices().costume_dyeing_random_price, 10); // the last row wins
    EXPECT_EQ(m.RandomPrices().char_hair_style_random_price, 12);
    ASSERT_EQ(m.Pets().size(), 1u);
    // The two files give species 4 different levels, 1 and 2, which shows whose row was kept.
    EXPECT_EQ(m.Pets()[0]->level, 2u);
    EXPECT_TRUE(m.Decks().empty()); // empty in the game database: emptied

    // Ingredients attach to their recipe in row order; an orphan is skipped.
    ASSERT_EQ(m.MakingItems().size(), 1u);
    ASSERT_EQ(m.MakingItems()[0].ingredients.size(), 2u);
    // The rows for recipe 3 are separated by one for recipe 99, which does not exist. Skipping
    // that row must not end or shift the recipe's list.
    EXPECT_EQ(m.MakingItems()[0].ingredients[1].ingredient_item_id, 2u);
    EXPECT_EQ(m.MakingItems()[0].ingredients[1].number_of_required, 5u);
    ASSERT_EQ(m.Cultivation().size(), 1u);
    // In '4,5,,6,' the empty field between two commas counts as 0, while the one after the last
    // comma is dropped.
    EXPECT_EQ(m.Cultivation()[0].info, (std::vector<std::uint32_t>{4, 5, 0, 6}));

    // Server copy only: its rows stay.
    ASSERT_EQ(m.LotteryEggs().size(), 1u);
    EXPECT_EQ(m.Mailbox().minute_to_keep, 1440); // the first row only
    ASSERT_EQ(m.Monsters().size(), 2u);
    const MonsterInfo& mon = *m.Monsters()[0];
    // Refer id 9 leads to type 4 and then to text 20. The name and attribute come from the
    // server's species row, even though Pets() now holds the game database's row, whose attribute
    // is 1.
    EXPECT_EQ(mon.name, u"Emberwing");     // from the server copy's species
    // As a signed byte 200 is 200 - 256 = -56, and widening that to 32 unsigned bits gives
    // 0xFFFFFFC8.
    EXPECT_EQ(mon.attribute, 0xFFFFFFC8u); // 200 held as a signed byte
    EXPECT_EQ(mon.status.max_hp, 120);
    // The table has only maximum values, so a monster starts with its current hp equal to the
    // maximum.
    EXPECT_EQ(mon.status.current_hp, 120);
    EXPECT_EQ(mon.status.pure_striking_power, 15u);
    EXPECT_EQ(mon.status.level, 3u);
    ASSERT_EQ(mon.drops.size(), 2u);
    // Items '7,8' and rates '50,25' are matched by position.
    EXPECT_EQ(mon.drops[0].rate, 50);
    EXPECT_EQ(mon.drops[0].item_id, 7u);
    EXPECT_EQ(mon.drops[1].item_id, 8u);
    ASSERT_EQ(mon.skill_levels.size(), 2u); // trailing comma dropped
    EXPECT_EQ(mon.skill_levels[1].skill_id, 5u);
    EXPECT_EQ(mon.skill_levels[1].level, 1);
    // Regions '1,2' meet the single rate '60', so region 2 has no partner and is left out.
    ASSERT_EQ(mon.regions.size(), 1u); // paired up to the shorter list
    EXPECT_EQ(mon.regions[0].region_id, 1);
    // Empty list columns give empty lists and do not make the load fail.
    EXPECT_TRUE(m.Monsters()[1]->drops.empty());

    // A text id present twice resolves to the first row.
    EXPECT_EQ(std::u16string(m.GetString(20)), u"Emberwing");
    EXPECT_EQ(m.GetString(12345), nullptr);
}

TEST(GameManagerLoad, ParsesNarrowAndSignedColumns)
{
    cStaticDbFixture f;
    AddBaseRows(f);
    f.Game("insert into region_info values (5, 1, 0, 1, 0, 70000, -3, 'adv.xml', 'battle.xml', 40, 'Go');"
           "insert into costume_dyeing_info values (1, 2, 1, 17, 34, 51, 68, 500, 3);"
           "insert into cash_shop values (1, '4.99', 500);");
    ASSERT_TRUE(f.Init());
    cGameManager& m = f.Manager();
    RegionInfo region;
    ASSERT_TRUE(m.GetRegionInfo(5, region));
    // 70000 - 65536 = 4464. The -3 in the next column keeps its sign.
    EXPECT_EQ(region.min_level, 4464); // low 16 bits, sign-extended
    EXPECT_EQ(region.max_level, -3);
    EXPECT_TRUE(region.enable_collection_mode);
    EXPECT_FALSE(region.enable_freedom_mode);
    // The adventure name is stored as text id 40 and looked up, whereas the button name beside it
    // is literal text.
    EXPECT_EQ(region.adv_name, u"Hero");
    EXPECT_EQ(region.btn_name, u"Go");
    // The columns 17, 34, 51 and 68 are 0x11, 0x22, 0x33 and 0x44. The fourth goes into the top
    // byte and the first three follow in order.
    EXPECT_EQ(m.CostumeDyeing()[0].color, 0x44112233u);
    EXPECT_FLOAT_EQ(m.CashShop()[0].money, 4.99f);
}

TEST(GameManagerLoad, MonsterWithoutItsReferencePetFailsInit)
{
    cStaticDbFixture f;
    AddBaseRows(f);
    // No reference pet has id 404. Unlike an orphan ingredient, which is skipped, this makes the
    // whole load fail.
    f.Server("insert into monster_info (id, refer_pet_id) values (1, 404);");
    EXPECT_FALSE(f.Init());
}

TEST(GameManagerLanguage, SettingsByteChoosesTheTextTable)
{
    cStaticDbFixture f;
    AddBaseRows(f);
    f.Game("insert into item (id, name) values (1, 10);"
           "insert into language values (5, 1, 'string_en');");
    ASSERT_TRUE(f.Init(3));
    cGameManager& m = f.Manager();
    EXPECT_EQ(m.m_languageId, 3u);
    EXPECT_EQ(m.StringTableName(), u"string_ja");
    EXPECT_EQ(std::u16string(m.GetItemName(1)), u"剣");
    // Text 11 exists only in English, and a text missing from the chosen table gives null, not the
    // English one.
    EXPECT_EQ(m.GetString(11), nullptr);

    // A language the game does not offer loads its row's table but stays English.
    ASSERT_TRUE(f.Init(5));
    // Row 5 names string_en, so the texts load, but the id held afterwards is 2 and not the 5 that
    // was asked for.
    EXPECT_EQ(m.m_languageId, 2u);
    EXPECT_EQ(std::u16string(m.GetItemName(1)), u"Sword");
}

// An emptied settings file reads as language 0: the default language (the
// player's own, as the manager holds it) is used and the game data loads.
TEST(GameManagerLanguage, AnEmptySettingsFileFallsBackToTheDefaultLanguage)
{
    for (const int fallback : {2, 3}) {
        SCOPED_TRACE(fallback);
        cStaticDbFixture f;
        AddBaseRows(f);
        f.Game("insert into item (id, name) values (1, 10);");
        // Open comes before the truncation so that the settings file is already empty when Init
        // reads it. The manager's own Init is then called directly, because the fixture's Init is
        // the one that takes a language.
        f.Open();
        std::ofstream(f.Dir().File("config.eca"), std::ios::binary | std::ios::trunc).flush();
        // The fallback has to be set before Init, which needs it to choose the text table.
        f.Manager().SetLanguage(fallback);
        ASSERT_TRUE(f.Manager().Init());
        EXPECT_EQ(f.Manager().m_languageId, std::uint32_t(fallback));
        EXPECT_EQ(std::u16string(f.Manager().GetItemName(1)), fallback == 3 ? u"剣" : u"Sword");
    }
}

TEST(GameManagerLanguage, UnknownLanguageFailsBeforeAnyTableChanges)
{
    cStaticDbFixture f;
    AddBaseRows(f);
    f.Game("insert into item (id, name) values (1, 10);");
    ASSERT_TRUE(f.Init(2));
    // With the row deleted, any reload of the item table would leave Items() empty. The one item
    // still held below proves that the failed Init stopped before reading it.
    f.Game("delete from item;");
    EXPECT_FALSE(f.Init(9));
    EXPECT_EQ(f.Manager().Items().size(), 1u);
    // The text table's name and its loaded texts also remain those of the last successful Init.
    EXPECT_EQ(f.Manager().StringTableName(), u"string_en");
    EXPECT_NE(f.Manager().GetString(10), nullptr);
}

TEST(GameManagerLanguage, TableNameMustBeAPlainIdentifier)
{
    cStaticDbFixture f;
    // The table name contains a semicolon and spaces, so it is no single identifier and Init must
    // return false.
    f.Game("insert into language values (6, 1, 'string_en; drop table item');");
    EXPECT_FALSE(f.Init(6));
}

TEST(GameManagerLoad, AtlasesAreReadOnce)
{
    // Counts the loads and reports atlases as present once a list has been stored. That answer is
    // what lets the manager skip a second load.
    struct cSink : cAtlasSink {
        int loads = 0;
        std::vector<std::u16string> files;
        bool HasAtlases() const override { return !files.empty(); }
        bool LoadAtlases(const std::vector<std::u16string>& list) override
        {
            ++loads;
            files = list;
            return true;
        }
    } sink;
    cStaticDbFixture f;
    f.Game("insert into atlas_info values ('ui/a.xml'), ('ui/b.xml');");
    // Open without Init is enough, since the atlas list is read when asked for and not with the
    // other tables.
    f.Open();
    EXPECT_TRUE(f.Manager().LoadTextureAtlases(sink));
    // The repeated call still returns true: atlases already present count as success, and the sink
    // is not loaded again.
    EXPECT_TRUE(f.Manager().LoadTextureAtlases(sink));
    EXPECT_EQ(sink.loads, 1);
    EXPECT_EQ(sink.files, (std::vector<std::u16string>{u"ui/a.xml", u"ui/b.xml"}));
}
