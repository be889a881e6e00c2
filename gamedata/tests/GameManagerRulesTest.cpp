// The manager's battle and draw operations over its loaded tables, and the
// shipped content run through them.

#include "gamedata/testkit/LoadOnlyEvent.h"
#include "gamedata/testkit/StaticDbFixture.h"

#include "framework/SQLite.h"
#include "framework/testkit/ScriptedRandom.h"
#include "framework/testkit/TempDir.h"
#include "gamedata/Event.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

using namespace Lumra;
using Lumra::TestKit::cScriptedRandom;
using Lumra::TestKit::cStaticDbFixture;

TEST(GameManagerRules, MonstersSkillsAndDrawsReadTheLoadedTables)
{
    cStaticDbFixture f;
    // The same rows go into both databases, so the text, pet and monster tables agree whichever
    // one a lookup reads. Monster 70 leads to reference pet 9, that to pet type 4, and that to
    // text 20.
    const char* shared = "insert into string_en values (20, '', 'Emberwing'), (21, '', 'Bite');"
                         "insert into string_ja values (20, '', 'ほのおのつばさ'), (21, '', 'かみつき');"
                         "insert into pet_info (type, name, level, attribute) values (4, 20, 1, 1);"
                         "insert into reference_pet_list (id, type) values (9, 4);"
                         "insert into monster_info (id, refer_pet_id, max_hp, striking_power, item_list, "
                         "item_drop_rate, skill_list, region_list, emergence_rate, gold) values "
                         "(70, 9, 120, 40, '7,8', '30,20', '0', '1,2', '60,60', 80),"
                         "(71, 9, 50, 10, '', '', '', '3', '100', 5);";
    f.Game(shared);
    f.Server(shared);
    f.Game("insert into skill_info_of_skill_db (id, type, damage, skill_name) values (0, 1, 100, 21);"
           "insert into costume_item (item_id, costume_attr) values (500, 4);"
           "insert into costume_dyeing_info values (500, 1, 0, 255, 0, 0, 255, 100, 1), (500, 2, 1, 0, 0, 255, 255, "
           "300, 9);"
           "insert into random_price_cfg values (50, 60, 70);"
           "insert into hair_info values (1, 3, 'Hair/', 'h3.png', 'h3_icon.png', 4, -2);");
    f.Server("insert into gather_region_item_list values (1, 7, 0), (2, 8, 0);"
             "insert into lottery_egg_list values (9, 1, 99, 0);");
    ASSERT_TRUE(f.Init());
    cGameManager& m = f.Manager();

    // Monster 71 is listed for region 3 and monster 70 for regions 1 and 2, so the region decides
    // the outcome. No monster lists region 5, and that call fails. The drop and gold checks below
    // still work on the entry for monster 70 from the call before it.
    std::vector<BattleMonsterEntry> battle;
    cScriptedRandom pick{1, 0};
    ASSERT_TRUE(m.GetRandomMonster(3, 2, battle, pick));
    EXPECT_EQ(battle[0].id, 71u);
    ASSERT_TRUE(m.GetRandomMonster(1, 1, battle, pick));
    EXPECT_EQ(battle[0].id, 70u);
    EXPECT_FALSE(m.GetRandomMonster(5, 1, battle, pick));
    EXPECT_TRUE(m.CheckMonsterIDs({70, 71}));
    EXPECT_FALSE(m.CheckMonsterIDs({70, 72}));

    std::vector<ItemPair> drops;
    // Drop rates add up along the item list: 30 for item 7, then 20 more for item 8. A draw of 49
    // is past 30 and below 50, so item 8 drops.
    cScriptedRandom drop{49};
    ASSERT_TRUE(m.RollMonsterDrops(battle, {}, drops, drop));
    EXPECT_EQ(drops, (std::vector<ItemPair>{{8, 1}}));
    // The draw is added to the monster's own gold: 80 + 3 = 83.
    cScriptedRandom gold{3};
    EXPECT_EQ(m.CalcMonsterGold(battle, gold), 83);

    BattleUnit unit;
    ASSERT_TRUE(m.GetMonsterBattleInfo(70, unit));
    EXPECT_EQ(unit.status.striking_power, 40u);
    // The monster row gives no attribute; the 1 fits the pet_info row reached through its
    // reference pet.
    EXPECT_EQ(unit.attribute, 1u);
    EXPECT_FALSE(m.GetMonsterBattleInfo(72, unit));
    MonsterInfo info;
    ASSERT_TRUE(m.GetMonsterInfo(70, info));
    EXPECT_EQ(info.gold, 80);
    std::u16string name;
    ASSERT_TRUE(m.GetMonsterName(70, name));
    EXPECT_EQ(name, u"Emberwing");
    EXPECT_FALSE(m.GetMonsterName(72, name));

    // Skill 0 (type 1, 100 %) against a defence of 0: (40 + 40) x 2.5 x 2 + bonus.
    cScriptedRandom bonus{5};
    // The blank unit comes first and is the target, and the monster with striking power 40 is the
    // attacker. The steps are 80 x 2.5 = 200, doubled to 400, plus the drawn 5.
    EXPECT_FLOAT_EQ(m.CalcSkillValue(0, BattleUnit{}, unit, bonus), 405.0f);

    std::vector<ItemPair> found;
    GatherState gather;
    gather.region_id = 2;
    cScriptedRandom gatherDraws{1, 0, 0};
    ASSERT_TRUE(m.PickGatherItems(gather, found, gatherDraws));
    EXPECT_EQ(found, (std::vector<ItemPair>{{8, 1}}));
    FreeActivitiesState free;
    free.region_id = 2;
    // Finding nothing is a success here, and the item left in found by the gathering is cleared.
    // The draws go on in the same script after those the gathering used.
    ASSERT_TRUE(m.PickFreeActivitiesItems(free, found, gatherDraws));
    EXPECT_TRUE(found.empty());

    std::uint32_t pet = 0;
    cScriptedRandom egg{0, 0};
    ASSERT_TRUE(m.GetLotteryEggStyle(1, 0, pet, egg));
    EXPECT_EQ(pet, 9u);
    std::uint16_t hair = 0;
    EXPECT_FALSE(m.GetLotteryHairStyleIdx(1, 0, 99, 0, hair, egg)); // an empty list
    LotteryCostumePrize prize;
    EXPECT_FALSE(m.GetLotteryCostume(99, 0, prize, egg));

    std::vector<DyeOption> dyes;
    // The first row's colour 255, 0, 0, 255 is packed with alpha on top, as 0xFFFF0000. The second
    // row ends in 9, above the 5 asked for, and is left out. The random colour is added at the
    // end, at 50, the first price in random_price_cfg.
    ASSERT_TRUE(m.GetCostumeDyeingSet(5, 500, dyes));
    EXPECT_EQ(dyes, (std::vector<DyeOption>{{0xFFFF0000, 100, 1, false}, {kRandomDyeColor, 50, 0, false}}));
    EXPECT_FALSE(m.GetCostumeDyeingSet(5, 501, dyes)); // not a costume
    EXPECT_FALSE(m.GetHairDyeingSet(1, 5, 3, dyes));   // an empty table
    std::vector<HairStyleInfo> styles;
    EXPECT_FALSE(m.GetHairStyleSet(1, 5, styles));

    EXPECT_EQ(std::u16string(m.GetHairIconFile(1, 3)), u"h3_icon.png");
    // An unknown hair style still gets an icon, a general button picture, while its file name
    // comes back as an empty text and its offset lookup fails.
    EXPECT_EQ(std::u16string(m.GetHairIconFile(1, 4)), u"ResourceFiles/Shop/HairDyeRoom/color_list_btn.lsf");
    EXPECT_EQ(std::u16string(m.GetHairFilePath(1, 3)), u"Hair/");
    EXPECT_EQ(std::u16string(m.GetHairFileName(2, 3)), u"");
    std::int32_t x = 0, y = 0;
    ASSERT_TRUE(m.GetHairOffset(1, 3, x, y));
    EXPECT_EQ(x, 4);
    EXPECT_EQ(y, -2);
    EXPECT_FALSE(m.GetHairOffset(1, 9, x, y));
}

namespace {

// Collects the first column of a query as a set of ids. A fatal assertion cannot be used in a
// function that returns a value, so a failed query is recorded as a failure and gives an empty
// set. NULL ids are skipped because they cannot be parsed as numbers.
std::set<std::uint32_t> Ids(cSQLite& db, const std::string& sql)
{
    std::set<std::uint32_t> ids;
    if (!db.Query(sql) || !db.StoreResult()) {
        ADD_FAILURE() << sql;
        return ids;
    }
    while (cSQL::Row row = db.FetchRow()) {
        if (row[0]) {
            ids.insert(static_cast<std::uint32_t>(std::stoul(row[0])));
        }
    }
    db.FreeResult();
    return ids;
}

} // namespace

// Every shipped event script loads, names texts that exist in both languages,
// rewards items that exist, opens events that ship and jumps inside itself.
TEST(GameManagerRules, EveryShippedEventScriptLoadsAndNamesWhatExists)
{
    const std::filesystem::path gameDir = WYRM_GAME_DIR;
    cSQLite db;
    ASSERT_TRUE(db.Open((gameDir / "DB/brisale.db").string(), cSQL::kReadOnly));
    const std::set<std::uint32_t> english = Ids(db, "select id from string_en;");
    const std::set<std::uint32_t> japanese = Ids(db, "select id from string_ja;");
    const std::set<std::uint32_t> items = Ids(db, "select id from item;");
    db.Close();

    std::set<std::uint32_t> shipped;
    for (const auto& entry : std::filesystem::directory_iterator(gameDir / "Events")) {
        const std::string stem = entry.path().stem().string();
        // The search limited to position 0 is a test for the prefix. The prefix has six
        // characters, so event_12.pest has the stem event_12 and gives 12.
        if (entry.path().extension() == ".pest" && stem.rfind("event_", 0) == 0) {
            shipped.insert(static_cast<std::uint32_t>(std::stoul(stem.substr(6))));
        }
    }
    // With no scripts the loop below would pass without checking anything.
    ASSERT_FALSE(shipped.empty());

    // Load gets just the event number and finds the script by a path relative to the working
    // directory, so the game directory has to be current while the loop runs.
    TestKit::cScopedCwd cwd(gameDir);
    for (std::uint32_t id : shipped) {
        SCOPED_TRACE("event " + std::to_string(id));
        cLoadOnlyEvent e;
        ASSERT_TRUE(e.Load(id));
        const cCSVLoader& t = e.Table();
        // Row 0 describes the event itself and the actions start at row 1. Column 4 of row 0 is
        // checked as a text id except for the town state kind.
        std::vector<std::uint32_t> texts{t.GetNumberU(0, 2), t.GetNumberU(0, 5), t.GetNumberU(0, 6)};
        if (e.GetEventKind() != cEvent::kEventTownState) {
            texts.push_back(t.GetNumberU(0, 4));
        }
        for (std::uint32_t row = 1; row < t.GetRowCount(); ++row) {
            const std::int32_t type = t.GetNumber(row, 1);
            if (type == cEvent::kActionTalk || type == cEvent::kActionEventPopup) {
                texts.push_back(t.GetNumberU(row, 4));
            } else if (type == cEvent::kActionEventPopupYesNo) {
                texts.push_back(t.GetNumberU(row, 2));
            } else if (type == cEvent::kActionEventOpen) {
                // The event ids run from column 2 to the first empty cell. The column bound is
                // tested first, so a full row does not read past its end.
                for (std::uint32_t c = 2; c < t.GetColumnCount() && !t.IsEmpty(row, c); ++c) {
                    EXPECT_TRUE(shipped.count(t.GetNumberU(row, c))) << "opens " << t.GetNumberU(row, c);
                }
            } else if (type == cEvent::kActionJumpAndAutoUpdate || type == cEvent::kActionJumpAndBreak) {
                // The header row is no valid target, while a target equal to the row count is
                // accepted: with 5 rows, 1 to 5 pass.
                const std::uint32_t target = t.GetNumberU(row, 2);
                EXPECT_TRUE(target >= 1 && target <= t.GetRowCount()) << "row " << row << " jumps to " << target;
            }
        }
        for (std::uint32_t text : texts) {
            // Text id 0 means that there is no text, so it is not looked up.
            if (text != 0) {
                EXPECT_TRUE(english.count(text) && japanese.count(text)) << "text " << text;
            }
        }
        std::vector<ItemPair> rewards;
        EXPECT_TRUE(e.GetRewardItemList(rewards));
        for (const ItemPair& reward : rewards) {
            EXPECT_TRUE(items.count(reward.item_id)) << "item " << reward.item_id;
            EXPECT_GT(reward.count, 0u);
        }
    }
}
