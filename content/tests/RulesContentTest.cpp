// Every rule of the server half finds a row it can use in the shipped content:
// a basic attack for every kind of unit, a healing skill, order sheets whose
// recipes can be made, and a usable row in every list a rule draws from.

#include "content/tests/ContentDb.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace Lumra {
namespace {

using ContentTest::cDb;
using ContentTest::GameFile;
using ContentTest::SplitList;

// Holds both built databases and the queries the tests share. GoogleTest constructs a new fixture
// for each test, so every test opens its own connections. A rule or case names the copy it reads
// through a serverCopy flag that Db resolves, Count turns a counting query into a number, and
// FoundItems gathers the items that sheets and ingredients are checked against.
class RulesContent : public ::testing::Test {
protected:
    cDb game{GameFile("DB/brisale.db")};
    cDb server{GameFile("DB/server.db")};

    cDb& Db(bool serverCopy) { return serverCopy ? server : game; }

    // The query must yield exactly one value, as a plain count(*) does. Anything else records a
    // failure with the SQL and the database's error, then returns 0. That recorded failure matters
    // to callers that expect 0, because a broken query would otherwise look like a pass.
    std::size_t Count(cDb& db, const std::string& sql)
    {
        const std::vector<std::string> values = db.Column(sql);
        EXPECT_EQ(values.size(), 1u) << sql << ": " << db.Error();
        return values.empty() ? 0 : std::stoul(values[0]);
    }

    // Every item a keeper can come by without a recipe: monster drops, the
    // gathering and free-activity finds and the cultivation plots.
    std::set<std::string> FoundItems()
    {
        std::set<std::string> found;
        // A monster's drops are packed into one text cell, so they are split here; the three
        // tables below hold one item per row. The set merges items that come from several places.
        for (const std::string& list : server.Column("select item_list from monster_info;")) {
            for (const std::string& item : SplitList(list)) {
                found.insert(item);
            }
        }
        for (const char* sql :
             {"select item_id from gather_region_item_list;", "select item_id from free_activities_region_item_list;",
              "select item_id from cultivation_list;"}) {
            for (const std::string& item : server.Column(sql)) {
                found.insert(item);
            }
        }
        return found;
    }
};

// A skill id listed in a monster's packed skill list.
const std::string kMonsterHolds = "instr(',' || m.skill_list || ',', ',' || s.id || ',') > 0";

// Each rule is a query counting the rows it could use, and one usable row is enough. The joins are
// part of the condition: an egg whose reference pet is absent, or an order sheet that is not an
// item, isn't counted.
TEST_F(RulesContent, EveryRuleFindsAUsableRow)
{
    struct Rule {
        const char* rule;
        bool serverCopy;
        std::string usableRows; // counts the rows the rule can use
    };
    // Skill lists are matched with commas put around both sides, so skill 12 is found in ",7,12,"
    // but not in ",112,". Such a join gives one row per monster and skill, so its count is of
    // pairs. A condition with = wants the whole attribute value, while & accepts an item that has
    // other bits set too: mask 1799 is 1024 + 512 + 256 + 7, and any one of those bits is enough.
    // The attendance query counts nothing itself; its comparison with 7 yields 1 or 0, which fits
    // the same threshold.
    const std::vector<Rule> rules = {
        {"the assistant's basic attack (the first basic attack skill)", true,
         "select count(*) from skill_info_of_skill_db where type = 8192;"},
        {"healing one ally in battle and outside it, by a dragon's skill", false,
         "select count(*) from skill_info_of_skill_db s join skill_info_of_pet p on p.skill_id = s.id "
         "where s.type = 2048 and s.single = 1 and s.available = 1 and s.damage > 0;"},
        {"an attack skill on one foe", true,
         "select count(*) from skill_info_of_skill_db s join monster_info m on " + kMonsterHolds +
             " where s.type = 2 and s.damage > 0;"},
        {"an attack skill on every foe", true,
         "select count(*) from skill_info_of_skill_db s join monster_info m on " + kMonsterHolds +
             " where s.type = 4 and s.single = 0 and s.damage > 0;"},
        {"a paralysing skill", true,
         "select count(*) from skill_info_of_skill_db s join monster_info m on " + kMonsterHolds +
             " where s.type = 64 and s.cool_time > 0;"},
        {"a smithy order sheet", true,
         "select count(*) from order_item_set o join item i on i.id = o.order_sheet_id where i.attribute = 16;"},
        {"a tailor's order sheet", true,
         "select count(*) from order_item_set o join item i on i.id = o.order_sheet_id where i.attribute = 32;"},
        {"a kitchen order sheet", true,
         "select count(*) from order_item_set o join item i on i.id = o.order_sheet_id where i.attribute = 64;"},
        {"lottery mode 0: a hairstyle for each assistant at level 1", true,
         "select count(distinct l.char_id) from lottery_hair_list l join lottery_machine_info m on m.id = 0 "
         "where l.lottery_type = 0 and l.level <= 1 and l.probability >= 0 and l.char_id in (1, 2);"},
        {"lottery mode 1: a hairstyle for each assistant at level 1", true,
         "select count(distinct l.char_id) from lottery_hair_list l join lottery_machine_info m on m.id = 1 "
         "where l.lottery_type = 1 and l.level <= 1 and l.probability >= 0 and l.char_id in (1, 2);"},
        {"lottery mode 2: a costume at level 1", true,
         "select count(*) from lottery_costume_list l join lottery_machine_info m on m.id = 2 "
         "where l.lottery_type = 2 and l.level <= 1 and l.probability >= 0;"},
        {"lottery mode 3: a costume at level 1", true,
         "select count(*) from lottery_costume_list l join lottery_machine_info m on m.id = 3 "
         "where l.lottery_type = 3 and l.level <= 1 and l.probability >= 0;"},
        {"lottery mode 4: an egg at level 1", true,
         "select count(*) from lottery_egg_list l join lottery_machine_info m on m.id = 4 "
         "join reference_pet_list r on r.id = l.ref_pet_id "
         "where l.lottery_type = 4 and l.level <= 1 and l.probability >= 0;"},
        {"lottery mode 5: an egg at level 1", true,
         "select count(*) from lottery_egg_list l join lottery_machine_info m on m.id = 5 "
         "join reference_pet_list r on r.id = l.ref_pet_id "
         "where l.lottery_type = 5 and l.level <= 1 and l.probability >= 0;"},
        {"dyeing a costume at level 1", true,
         "select count(*) from costume_dyeing_info d join costume_info c on c.item_id = d.item_id "
         "where c.enable_dyeing = 1 and d.level_min <= 1;"},
        {"dyeing hair at level 1", true, "select count(*) from hair_dyeing_info where level_min <= 1;"},
        {"a hairstyle at the beauty parlour", true, "select count(*) from char_hair_style_info;"},
        {"the price of a surprise colour or style", true, "select count(*) from random_price_cfg;"},
        {"an enhancement material", true, "select count(*) from item where attribute & 8;"},
        {"a jewel for weapons", true, "select count(*) from item where attribute & 256;"},
        {"a jewel for costumes", true, "select count(*) from item where attribute & 512;"},
        {"a jewel for accessories", true, "select count(*) from item where attribute & 1024;"},
        {"an item that takes a jewel", true, "select count(*) from item where (attribute & 1799) and jewel_num > 0;"},
        {"a dragon medicine", true, "select count(*) from item where attribute & 128;"},
        {"food a dragon eats", true, "select count(*) from item where attribute & 4096 and satiety > 0;"},
        {"the mailbox's keeping and viewing periods", true,
         "select count(*) from mailbox_info where minute_to_keep > 0 and viewing_period > 0;"},
        {"a daily attendance reward for every day of the week", true,
         "select count(distinct day) = 7 from comp_of_every_day where day between 0 and 6 and info <> '';"},
        {"the arena's level window (the assistant level table)", true,
         "select count(*) from assistant_level_stat_table;"},
        {"a deck with room for a sparring team", true, "select count(*) from deck_info where size > 0;"},
        {"a cultivation plot", true, "select count(*) from cultivation_list where delay > 0;"},
        {"an adventure stage open on every day", true,
         "select count(*) from adventure_stage_info where dayofweek is null and month is null and week is null;"},
        {"a monster in a region", true, "select count(*) from monster_info where region_list <> '';"},
    };
    // The check is non-fatal, so one run names every rule that has no row.
    for (const Rule& rule : rules) {
        EXPECT_GE(Count(Db(rule.serverCopy), rule.usableRows), 1u) << rule.rule;
    }
}

// Counts the exceptions: a stage with a value in even one of the three calendar columns is closed
// on some days, and a single such stage below region 20000 fails the test.
TEST_F(RulesContent, EveryStageTheProgressCountsIsOpenOnAnyDay)
{
    // The adventure reaches 100 %, and the credits, only once every stage
    // below region 20000 is cleared: none of them may wait for a day.
    EXPECT_EQ(Count(server, "select count(*) from adventure_stage_info where region_id < 20000 and "
                            "(dayofweek is not null or month is not null or week is not null);"),
              0u);
}

// Works in two passes that meet on a "region,stage" text key. The query builds the keys of the
// time-limited stages, the stage sources give the keys that a clear opens, and each of the first
// must be among the second.
TEST_F(RulesContent, ATimeLimitedStageShipsOutsideTheProgressAndAClearOpensIt)
{
    // The region list's time text and a closed stage are met in play: a
    // stage of the festival's regions (20000 on) keeps a day of the week.
    const std::vector<std::string> limited =
        server.Column("select region_id || ',' || id from adventure_stage_info where region_id >= 20000 and "
                      "(dayofweek is not null or month is not null or week is not null);");
    // Without a limited stage the closing loop would have nothing to check and the test would
    // pass.
    ASSERT_FALSE(limited.empty());
    EXPECT_EQ(Count(game, "select count(*) from region_info where id >= 20000;"), 1u);
    // Some stage's first clear opens it: row 1 of a clear step (kind 4)
    // lists the stages it opens as region and stage pairs.
    std::set<std::string> opened;
    // Only the first two lines of each source are read: the header with the step kinds and row 1
    // with the lists. If a file lacks the second line, its text stays empty, splits into a single
    // cell and adds nothing.
    for (const auto& entry : std::filesystem::directory_iterator(ContentTest::SourceFile("stages"))) {
        std::ifstream in(entry.path());
        std::string head, first;
        std::getline(in, head);
        std::getline(in, first);
        const auto cells = [](const std::string& line) {
            // Starting with one empty cell means each tab merely opens the next. Empty cells are
            // kept, so "a", tab, tab, "b" gives three cells and row 1 stays aligned with the
            // header above it.
            std::vector<std::string> out(1);
            for (const char c : line) {
                if (c == '\t') {
                    out.emplace_back();
                } else {
                    out.back().push_back(c);
                }
            }
            return out;
        };
        const std::vector<std::string> kinds = cells(head), lists = cells(first);
        // Column 0 is passed over, and both lengths are checked because row 1 may have fewer cells
        // than the header.
        for (std::size_t c = 1; c < kinds.size() && c < lists.size(); ++c) {
            // Columns of any other kind give an empty list, so their numbers are never taken for
            // stages.
            const std::vector<std::string> pairs = kinds[c] == "4" ? SplitList(lists[c]) : std::vector<std::string>{};
            // The numbers are taken two at a time: 20000, 3, 20000, 4 gives the keys "20000,3" and
            // "20000,4", in the form the query above builds. The i + 1 bound leaves out a last
            // number that has no partner.
            for (std::size_t i = 0; i + 1 < pairs.size(); i += 2) {
                opened.insert(pairs[i] + "," + pairs[i + 1]);
            }
        }
    }
    // Every limited stage needs an opener of its own; one opened stage doesn't vouch for the rest.
    for (const std::string& stage : limited) {
        EXPECT_TRUE(opened.count(stage)) << "no clear opens stage " << stage;
    }
}

// The queries select the offenders instead of counting them, so a failure prints the ids that need
// mending.
TEST_F(RulesContent, EveryUnitHasABasicAttack)
{
    // A unit's basic attack is its first skill of the basic attack kind; a
    // unit without one deals nothing and a battle of such units never ends.
    struct Missing {
        const char* unit;
        bool serverCopy;
        const char* sql; // lists the units without a basic attack
    };
    // For dragons, only skills with no gene_info and a level above 0 count, since a skill tied to
    // a gene may be absent in some dragons of the species. For monsters, the skill has to be in
    // the monster's own packed list.
    const std::vector<Missing> cases = {
        {"dragon species (a skill every dragon of the species has)", false,
         "select type from pet_info where type not in (select p.pet_type from skill_info_of_pet p join "
         "skill_info_of_skill_db s on s.id = p.skill_id where p.gene_info is null and s.type = 8192 "
         "and p.skill_level > 0);"},
        {"monster", true,
         "select id from monster_info m where not exists (select 1 from skill_info_of_skill_db s where "
         "s.type = 8192 and instr(',' || m.skill_list || ',', ',' || s.id || ',') > 0);"},
        {"basic attack that deals nothing", true,
         "select id from skill_info_of_skill_db where type = 8192 and damage < 0;"},
    };
    // The expected result is an empty list, and the unit text tells which of the cases failed.
    for (const Missing& c : cases) {
        EXPECT_EQ(Db(c.serverCopy).Column(c.sql), std::vector<std::string>{}) << c.unit;
    }
}

// Follows each shop from its order sheets to the items they teach and on to the ingredients. A
// sheet must be findable, each item it teaches must belong to the same shop and have one recipe,
// and every ingredient must be findable too. The last query uses a left join so that a sheet with
// no item row is listed as well, with a null attribute.
TEST_F(RulesContent, OrderSheetsTeachTheirShopRecipesThatCanBeMadeFromItemsAKeeperFinds)
{
    // The making list of a shop holds the items its mask matches.
    const std::vector<std::pair<std::string, std::string>> shops = {{"16", "1"}, {"32", "6"}, {"64", "4224"}};
    // Gathered once before the loops, since it doesn't depend on the shop or the sheet.
    const std::set<std::string> found = FoundItems();
    std::size_t sheets = 0;
    for (const auto& [attribute, mask] : shops) {
        for (const std::string& sheet : server.Column(
                 "select distinct order_sheet_id from order_item_set o join item i on i.id = o.order_sheet_id "
                 "where i.attribute = " +
                 attribute + ";")) {
            ++sheets;
            EXPECT_TRUE(found.count(sheet)) << "order sheet " << sheet << " cannot be found";
            // Each row holds the taught item, its attribute under the shop's mask and the number
            // of its recipes. The recipes are counted in a subquery, so an item without one still
            // gives a row, with 0, and is reported; a join would drop it silently.
            for (const auto& row : server.Query("select o.order_item_id, i.attribute & " + mask +
                                                ", (select count(*) from making_item_info r where r.item_id = "
                                                "o.order_item_id) from order_item_set o join item i on i.id = "
                                                "o.order_item_id where o.order_sheet_id = " +
                                                sheet + ";")) {
                // The join compares this id with an item's, which a null can't satisfy, so the
                // cell has a value.
                const std::string& item = *row[0];
                EXPECT_NE(*row[1], "0") << "sheet " << sheet << " teaches " << item << " to another shop";
                EXPECT_EQ(*row[2], "1") << "sheet " << sheet << " teaches " << item << " without a recipe";
                // Ingredients are looked up among found items only. One that can be had solely by
                // making it from another recipe therefore fails, and a recipe may not depend on a
                // second one.
                for (const std::string& ingredient : server.Column(
                         "select ingredient_item_id from making_ingredient_items where item_id = " + item + ";")) {
                    EXPECT_TRUE(found.count(ingredient)) << "recipe " << item << " needs " << ingredient;
                }
            }
        }
    }
    // The total covers all shops. As the table of rules wants at least one sheet for each of the
    // three attributes, three in all means exactly one per shop; shipping another sheet means
    // raising this number.
    EXPECT_EQ(sheets, 3u);
    // Every sheet is one of those: a sheet of another attribute can never be used.
    EXPECT_EQ(server.Column("select distinct o.order_sheet_id from order_item_set o left join item i on i.id = "
                            "o.order_sheet_id where i.attribute is null or i.attribute not in (16, 32, 64);"),
              std::vector<std::string>{});
}

// Starts from the regions where an activity is enabled and asks for a usable row in each one, so a
// single region with an empty list fails even if all the others are filled.
TEST_F(RulesContent, GatheringAndFreeActivitiesFindSomethingWhereverTheyAreOpen)
{
    struct List {
        const char* activity;
        const char* regions; // the regions where the activity can be chosen
        const char* rows;    // a region's rows, by "?"
    };
    // The free activities appear twice, because finds and experience come from separate tables and
    // a region needs a row in both. The join with item leaves out finds whose item doesn't exist.
    const std::vector<List> lists = {
        {"gathering", "select id from region_info where enable_collection_mode = 1;",
         "select count(*) from gather_region_item_list g join item i on i.id = g.item_id where region_id = ? "
         "and item_percentage < 100;"},
        {"free activity finds", "select id from region_info where enable_freedom_mode = 1;",
         "select count(*) from free_activities_region_item_list f join item i on i.id = f.item_id where "
         "region_id = ? and item_percentage < 100;"},
        {"free activity experience", "select id from region_info where enable_freedom_mode = 1;",
         "select count(*) from free_activities_region_exp_list where region_id = ? and normal_exp > 0;"},
    };
    for (const List& list : lists) {
        const std::vector<std::string> regions = server.Column(list.regions);
        // An activity enabled nowhere would skip the loop below and pass. The check is non-fatal
        // so that the remaining activities are still examined.
        EXPECT_FALSE(regions.empty()) << list.activity;
        for (const std::string& region : regions) {
            // The region's id is put in as text, not bound as a parameter. Each region works on a
            // fresh copy because the replacement uses up the mark, and a query in the table must
            // contain one "?", or replace throws.
            std::string sql = list.rows;
            sql.replace(sql.find('?'), 1, region);
            EXPECT_GE(Count(server, sql), 1u) << list.activity << " in region " << region;
        }
    }
}

} // namespace
} // namespace Lumra
