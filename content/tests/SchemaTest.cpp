// The three built databases hold exactly the tables and columns the game's
// statements name, in the stored order (inserts are positional).

#include "content/ContentSources.h"
#include "content/tests/ContentDb.h"

#include "framework/testkit/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace Lumra {
namespace {

using ContentTest::cDb;
using ContentTest::GameFile;

// Spells out the expected schemas as lists of TableSpec, put together from column runs that
// several tables share, and compares them with what cDb reads from the built SQLite files.
// GameTables and ServerTables both start from kSharedTables and add their own tables, while
// UserTables builds the player data from runs local to it. ExpectTables does the comparison for
// the first test. The other tests compare the built files with databases made from the schema
// sources, look for name clashes and check the template's rows. The last two write to the user
// template, working on a copy in a temporary directory so that the built file stays as it was.
struct TableSpec {
    std::string name;
    // Compared as a whole vector, so a swapped pair of columns fails just as a missing one does.
    // Keep the order of the table itself, not an alphabetical one.
    std::vector<std::string> columns;
};

// Counts from 1 up to and including count, so Numbered("cms", 22) gives cms1 to cms22 with no zero
// padding. A count of 0 gives an empty vector, which adds nothing when passed on to Concat.
std::vector<std::string> Numbered(const std::string& prefix, int count)
{
    std::vector<std::string> names;
    for (int i = 1; i <= count; ++i) {
        names.push_back(prefix + std::to_string(i));
    }
    return names;
}

// Joins the parts in the order given and drops nothing, so a name that stands in two parts appears
// twice in the result and would then fail the comparison. The order of the arguments is therefore
// the column order of the table.
std::vector<std::string> Concat(std::initializer_list<std::vector<std::string>> parts)
{
    std::vector<std::string> all;
    for (const auto& part : parts) {
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

// Both GameTables and ServerTables list the item table with these columns, so a change here is
// expected of both files. This and the column lists below have to stay above kSharedTables:
// namespace-scope objects in one source file are initialised from top to bottom, and a list used
// before its own turn would not yet hold its names.
const std::vector<std::string> kItemColumns = {"id",
                                               "code",
                                               "gold",
                                               "cash",
                                               "attribute",
                                               "name",
                                               "description",
                                               "max_level",
                                               "is_group_item",
                                               "is_enhancement_item",
                                               "jewel_num",
                                               "striking_power_up",
                                               "defensive_power_up",
                                               "agility_up",
                                               "hp_up",
                                               "mp_up",
                                               "mating_count_up",
                                               "limited_level",
                                               "satiety",
                                               "is_available_item",
                                               "health"};
// Comes to 44 columns: 2, then 22 cms, 3 for the sex chromosomes, 16 xir and 1 attribute. The
// middle run of 41 also makes up the dragon_genome table, where UserTables writes it out
// separately, so a change to the gene columns has to be made in both places.
const std::vector<std::string> kReferencePetColumns = Concat({{"id", "type"},
                                                              Numbered("cms", 22),
                                                              {"sex_cms", "types_of_sex_cms", "x_inactivation_info"},
                                                              Numbered("xir", 16),
                                                              {"attribute"}});
const std::vector<std::string> kMonsterColumns = {"id",         "refer_pet_id",   "max_hp",          "max_mp",
                                                  "exp",        "striking_power", "defensive_power", "agility",
                                                  "min_level",  "max_level",      "item_list",       "item_drop_rate",
                                                  "skill_list", "region_list",    "emergence_rate",  "gold",
                                                  "cash"};
// The server's pet_info is exactly these ten columns. The game's table begins with the same ten
// and adds seven more, from speech to thumbnail_info, so a column added here moves those seven
// along by one in the game file.
const std::vector<std::string> kPetColumns = {"type",
                                              "name",
                                              "level",
                                              "special_mating_gold",
                                              "special_mating_cash",
                                              "normal_mating_gold",
                                              "normal_mating_cash",
                                              "mating_count",
                                              "cost",
                                              "attribute"};
// Shared start of dragon_habitat: nine columns on the server, twelve in the game, where the
// habitat name and two object file names follow.
const std::vector<std::string> kHabitatColumns = {"id",
                                                  "mating_delay",
                                                  "gold",
                                                  "cash",
                                                  "slot_size",
                                                  "max_size",
                                                  "addition_gold",
                                                  "addition_cash",
                                                  "addition_space_unit"};
// Shared start of region_info: seven columns on the server, eleven in the game, where two info
// file names, adv_name and btn_name follow.
const std::vector<std::string> kRegionColumns = {"id",
                                                 "enable_collection_mode",
                                                 "enable_freedom_mode",
                                                 "enable_battle_mode",
                                                 "enable_exploration_mode",
                                                 "min_level",
                                                 "max_level"};
// Follows a single leading column in two shared tables: type in pet_stat_table and level in
// assistant_level_stat_table. Both therefore have seven columns, and the position of a stat is the
// same in the two.
const std::vector<std::string> kStatColumns = {"hp",      "mp",           "striking_power", "defensive_power",
                                               "agility", "ability_point"};
// One layout for string_en and string_ja. A further language table would be added to kSharedTables
// with this same list, which also raises the table count checked in
// NoUserTableSharesANameWithAStaticTable.
const std::vector<std::string> kStringColumns = {"id", "comment", "string"};

// Tables that both static files hold with the same columns.
const std::vector<TableSpec> kSharedTables = {
    {"making_item_info", {"item_id", "price", "making_time", "level_min"}},
    {"making_ingredient_items", {"item_id", "ingredient_item_id", "number_of_required"}},
    {"order_item_set", {"order_sheet_id", "order_item_id"}},
    {"costume_dyeing_info",
     {"item_id", "dyeing_id", "rare", "color_r", "color_g", "color_b", "color_a", "price", "level_min"}},
    {"hair_dyeing_info",
     {"char_id", "hair_id", "dyeing_id", "rare", "color_r", "color_g", "color_b", "color_a", "price", "level_min"}},
    {"char_hair_style_info", {"char_id", "hair_id", "rare", "price", "level_min"}},
    {"random_price_cfg", {"costume_dyeing_random_price", "hair_dyeing_random_price", "char_hair_style_random_price"}},
    {"cash_shop", {"id", "money", "cash"}},
    {"gold_shop", {"id", "money", "gold"}},
    {"lottery_machine_info", {"id", "gold", "cash", "token"}},
    {"deck_info", {"id", "size"}},
    {"reference_pet_list", kReferencePetColumns},
    {"monster_info", kMonsterColumns},
    {"skill_info_of_pet", {"pet_type", "skill_id", "skill_level", "gene_info"}},
    {"pet_stat_table", Concat({{"type"}, kStatColumns})},
    {"dragon_nurturing_elements", {"hunger", "stress", "cleanliness", "loyalty"}},
    {"health_info", {"attr", "name", "cure_time"}},
    {"assistant_level_stat_table", Concat({{"level"}, kStatColumns})},
    {"cultivation_list", {"id", "item_id", "upgrade_gold", "complete_gold", "delay", "info"}},
    {"string_en", kStringColumns},
    {"string_ja", kStringColumns},
};

// Takes a copy of kSharedTables and appends the game's own tables. A table that both static files
// hold but with different columns must be listed here and in ServerTables, not in kSharedTables.
// Examples are character_info, which has file_name only here, and skill_info_of_skill_db, whose
// third column is usage here and skill_usage on the server.
std::vector<TableSpec> GameTables()
{
    std::vector<TableSpec> tables = kSharedTables;
    const std::vector<TableSpec> own = {
        {"item", kItemColumns},
        {"costume_item",
         {"item_id", "costume_attr", "influence_attr", "offset_x", "offset_y", "layer", "dyeing", "img_file_name",
          "icon_file_name", "dye_file_name"}},
        {"item_icon_info", {"filename", "main_attribute", "sub_attribute"}},
        {"item_icon_file", {"item_id", "filename"}},
        {"hair_info", {"char_id", "hair_id", "file_path", "file_name", "icon_name", "offset_x", "offset_y"}},
        {"food_obj", {"item_id", "file_name"}},
        {"pet_info", Concat({kPetColumns,
                             {"speech", "gene_help", "mutation_info", "injection_info", "normal_factor_info",
                              "injection_factor_info", "thumbnail_info"}})},
        {"skill_info_of_skill_db",
         {"id", "type", "usage", "damage", "cool_time", "available", "single", "effect_id", "icon_path", "skill_name",
          "skill_desc", "style"}},
        {"skill_effect_info", {"id", "file_name", "sound_name", "type"}},
        {"dragon_habitat", Concat({kHabitatColumns, {"habitat_name", "sky_obj_filename", "terrain_obj_filename"}})},
        {"assistant_level_desc", {"level", "desc"}},
        {"character_info", {"id", "name", "file_name"}},
        {"region_info",
         Concat({kRegionColumns, {"adv_info_filename", "battle_info_filename", "adv_name", "btn_name"}})},
        {"adventure_type",
         {"lower_boundary", "upper_boundary", "btn_name", "title_name", "titlebar_name", "buttonbar_name"}},
        {"cultivation_resource_info", {"id", "cultivation_id", "filename", "ratio"}},
        {"language", {"id", "language_name", "table_name"}},
        {"font", {"lang_type", "font_style", "font_type", "filename"}},
        {"tutorial", {"lang_type", "id", "page", "filename", "layer", "desc_x", "desc_y", "description"}},
        {"credit", {"id", "title", "text"}},
        {"resolution", {"width", "height"}},
        {"atlas_info", {"filename"}},
        {"version", {"info"}},
        {"patch", {"os", "version", "option", "filepath"}},
    };
    tables.insert(tables.end(), own.begin(), own.end());
    return tables;
}

// Works like GameTables for the server file. The 21 shared tables and the 16 listed here make 37,
// the number NoUserTableSharesANameWithAStaticTable expects, so adding or removing a server table
// means changing that number too.
std::vector<TableSpec> ServerTables()
{
    std::vector<TableSpec> tables = kSharedTables;
    const std::vector<TableSpec> own = {
        {"item", kItemColumns},
        {"costume_info",
         {"item_id", "costume_attribute", "influence_attribute", "offset_x", "offset_y", "layer", "enable_dyeing"}},
        {"lottery_hair_list", {"char_id", "hair_id", "level", "probability", "lottery_type"}},
        {"lottery_costume_list",
         {"item_id", "current_lev", "count", "dyeing_color", "level", "probability", "lottery_type"}},
        {"lottery_egg_list", {"ref_pet_id", "level", "probability", "lottery_type"}},
        {"pet_info", kPetColumns},
        {"skill_info_of_skill_db",
         {"id", "type", "skill_usage", "damage", "cool_time", "available", "single", "effect_id", "icon_path",
          "skill_name", "skill_desc", "style"}},
        {"dragon_habitat", kHabitatColumns},
        {"character_info", {"id", "name"}},
        {"region_info", kRegionColumns},
        {"adventure_stage_info", {"region_id", "id", "script_name", "fall_back_time", "dayofweek", "month", "week"}},
        {"gather_region_item_list", {"region_id", "item_id", "item_percentage"}},
        {"free_activities_region_item_list", {"region_id", "item_id", "item_percentage"}},
        {"free_activities_region_exp_list", {"region_id", "normal_exp", "weighted_value"}},
        {"mailbox_info", {"minute_to_keep", "viewing_period"}},
        {"comp_of_every_day", {"day", "info"}},
    };
    tables.insert(tables.end(), own.begin(), own.end());
    return tables;
}

// Names the character a row belongs to. Most user tables begin with these three, but some put them
// later: arena_info, item_exchange_list and sale_board_list have id first, and
// item_exchange_buying_info has two ids first. The place matters because the inserts give values
// by position.
const std::vector<std::string> kKey = {"user_id", "pc_server_num", "pc_char_slot_num"};

// Builds the user schema from kKey and the runs below. In the tables that use kKey, user_id holds
// the number in user_info.id. The user_id column of user_info itself is the account's name: the
// sample rows store 'ann' there with id 0, and pc_info then refers to her with 0.
std::vector<TableSpec> UserTables()
{
    // Ends both assistant_skill and dragon_skill, after the three key columns and the id of the
    // owner, which makes ten columns in either table.
    const std::vector<std::string> skill = {"id",          "start_time",   "is_learn",
                                            "is_training", "end_training", "current_level"};
    // The columns an assistant and a dragon both keep, in the same order.
    const std::vector<std::string> vitals = {"health", "is_wait_state", "current_hp", "max_hp", "current_mp", "max_mp"};
    // In dragon_info this run follows vitals directly, but in assistant_info hair_id and
    // hair_color stand between the two. That is why vitals and growth are separate lists and can't
    // be joined into one.
    const std::vector<std::string> growth = {"level",          "total_exp",       "current_exp",
                                             "striking_power", "defensive_power", "agility"};
    // Also placed differently in the two tables: after ability_point and created_time for an
    // assistant, and after date_of_birth and the four nurturing values for a dragon.
    const std::vector<std::string> pure = {"pure_max_hp", "pure_max_mp", "pure_striking_power", "pure_defensive_power",
                                           "pure_agility"};
    // Twelve columns that sit between join_a_friend and state in user_adventure_stage_info. The
    // sample insert fills them with twelve nulls, so adding one here needs a thirteenth null
    // there. Names are compared letter by letter with the built file, so frined_deck_index must
    // keep this spelling for as long as the table has it.
    const std::vector<std::string> friendOf = {
        "friend_user_id",        "friend_pc_server_num",   "friend_pc_char_slot_num", "friend_dragon_id",
        "friend_current_hp",     "friend_max_hp",          "friend_current_mp",       "friend_max_mp",
        "friend_striking_power", "friend_defensive_power", "friend_agility",          "frined_deck_index"};
    return {
        {"version", {"info"}},
        {"user_info", {"id", "user_id", "user_passwd", "cash"}},
        {"pc_info",
         {"user_id", "server_num", "char_slot_num", "char_name", "inven_slot_cnt", "gold", "self_introduction",
          "inven_space_cnt", "token", "sel_deck_id", "connect_hours", "attendance"}},
        {"assistant_info",
         Concat({kKey,
                 {"id", "char_id"},
                 vitals,
                 {"hair_id", "hair_color"},
                 growth,
                 {"ability_point", "created_time"},
                 pure,
                 {"arena_point", "maximum_cost", "current_stamina", "max_stamina", "update_stamina_time"}})},
        {"assistant_skill", Concat({kKey, {"assistant_id"}, skill})},
        {"assistant_cure_state", Concat({kKey, {"assistant_id", "start_time", "is_full_recovery"}})},
        {"costume_equip_info",
         Concat({kKey, {"assistant_id", "item_id", "pc_slot_idx", "pc_inven_idx", "costume_attribute", "is_equip"}})},
        {"user_assistant_title", Concat({kKey, {"assistant_id", "title_id", "acquired_time"}})},
        {"dragon_info",
         Concat({kKey,
                 {"id", "name", "ability_point"},
                 vitals,
                 growth,
                 {"date_of_birth", "hunger", "stress", "cleanliness", "loyalty"},
                 pure,
                 {"user_habitat_id", "habitat_idx", "is_hatching", "arena_point", "hunger_update_time",
                  "stress_update_time", "cleanliness_update_time", "loyalty_update_time", "hunger_score",
                  "cleanliness_score", "exp_time", "situation", "situation_update_time", "type", "mating_count"}})},
        {"dragon_genome", Concat({kKey,
                                  {"dragon_id"},
                                  Numbered("cms", 22),
                                  {"sex_cms", "types_of_sex_cms", "x_inactivation_info"},
                                  Numbered("xir", 16)})},
        {"dragon_skill", Concat({kKey, {"dragon_id"}, skill})},
        {"dragon_cure_state", Concat({kKey, {"dragon_id", "start_time", "is_full_recovery"}})},
        {"user_dragon_habitat", Concat({kKey, {"habitat_id", "id", "slot_size", "mating_time"}})},
        {"user_pet_book", Concat({kKey, {"pet_type"}})},
        {"generated_item",
         {"id", "item_id", "current_lev", "dyeing_color", "is_the_current_owner", "user_id", "pc_server_num",
          "pc_char_slot_num", "created_date", "last_update_date", "possession_form"}},
        {"item_slot",
         Concat({kKey, {"id", "current_lev", "count", "dyeing_color", "slot_idx", "inven_idx", "generated_item_id"}})},
        {"using_list_of_jewels",
         {"generated_jewel_item_id", "jewel_item_id", "generated_equip_item_id", "equip_item_id", "user_id",
          "pc_server_num", "pc_char_slot_num", "pc_equip_slot_idx", "pc_equip_inven_idx", "jewel_slot_idx"}},
        {"making_item_state",
         Concat({kKey, {"item_id", "local_id", "start_time", "item_cnt", "making_id", "is_complete"}})},
        {"pc_making_item_list", Concat({kKey, {"item_id"}})},
        {"pc_shop_sell_list", Concat({kKey, {"local_id", "item_id"}})},
        {"user_deck_info", Concat({kKey, {"deck_id", "deck_index", "pet_id", "leader"}})},
        {"battle_info",
         Concat({kKey, {"region_id", "id", "battle_time", "is_win", "battle_type", "item_cnt", "gold", "cash"}})},
        {"battle_items", Concat({kKey, {"region_id", "battle_id", "item_id", "item_cnt"}})},
        {"battle_state", Concat({kKey, {"enemy_info"}})},
        {"arena_info",
         Concat({{"id"},
                 kKey,
                 {"team", "point", "uc_user_id", "uc_pc_server_num", "uc_pc_char_slot_num", "uc_team", "fight_time"}})},
        {"user_adventure_stage_info",
         Concat({kKey,
                 {"region_id", "adventure_stage_info_id", "enable_stage", "clear_count", "is_in_progress", "step",
                  "last_updated", "last_clear_time", "join_a_friend"},
                 friendOf,
                 {"state", "last_clear_step"}})},
        {"user_adventure_stage_acquisition_list", Concat({kKey, {"exp", "gold", "cash", "item"}})},
        {"user_adventure_stage_pick_up_item_info",
         Concat({kKey, {"region_id", "adventure_stage_info_id", "step", "item_id", "item_cnt", "pick_up_time"}})},
        {"gather_state", Concat({kKey, {"assistant_id", "dragon_id", "region_id", "start_time", "task_period"}})},
        {"gather_complete", Concat({kKey,
                                    {"assistant_id", "dragon_id", "region_id", "id", "start_time", "end_time",
                                     "receipt_of_item", "receipt_time"}})},
        {"gather_items", Concat({kKey, {"assistant_id", "dragon_id", "gather_complete_id", "item_id", "item_cnt"}})},
        {"free_activities_state", Concat({kKey, {"dragon_id", "region_id", "start_time", "task_period"}})},
        {"free_activities_complete",
         Concat({kKey, {"dragon_id", "region_id", "id", "start_time", "end_time", "receipt_of_item", "receipt_time"}})},
        {"free_activities_items", Concat({kKey, {"dragon_id", "free_activities_complete_id", "item_id", "item_cnt"}})},
        {"user_current_event",
         Concat({kKey, {"event_id", "number", "start_time", "event_pc", "condition_pc", "time_param", "value_param"}})},
        {"user_complete_event", Concat({kKey, {"event_id", "number", "start_time", "end_time"}})},
        {"item_exchange_list",
         Concat({{"id"},
                 kKey,
                 {"item_id", "item_attr", "item_color", "price", "item_cnt", "item_current_lev", "stop_selling"}})},
        {"item_exchange_item_info",
         {"item_exchange_list_id", "pc_server_num", "generated_item_id", "possession", "update_time"}},
        {"item_exchange_buying_info", Concat({{"item_exchange_list_id", "generated_item_id"}, kKey, {"buying_time"}})},
        {"mailbox",
         {"id", "pc_server_num", "from_user_id", "from_pc_char_slot_num", "to_user_id", "to_pc_char_slot_num", "gold",
          "date_of_shipment", "receipt", "the_date_of_receipt", "mail_number", "cash", "token"}},
        {"mailbox_item", {"mailbox_id", "pc_server_num", "generated_item_id"}},
        {"sale_board_list", Concat({{"id"}, kKey, {"dragon_id", "price", "post_title", "post_desc", "stop_selling"}})},
        {"sale_board_buying_info",
         {"sale_board_list_id", "dragon_id", "pc_server_num", "from_user_id", "from_pc_char_slot_num", "to_user_id",
          "to_pc_char_slot_num", "price", "buying_time"}},
        {"friend_list",
         Concat({kKey, {"friend_user_id", "friend_pc_server_num", "friend_pc_char_slot_num", "state", "update_time"}})},
        {"user_cultivation_list", Concat({kKey, {"id", "cultivation_list_id", "level", "update_time"}})},
    };
}

// Reports each table with wrong columns by name and then compares the whole set of names. The
// second step is what catches a table the file has but the list lacks, since Columns is asked only
// about expected tables. It must return void because ASSERT_TRUE leaves by a plain return. That
// return ends this call alone, so a file that doesn't open still lets the caller go on to the next
// one.
void ExpectTables(const std::string& file, const std::vector<TableSpec>& expected)
{
    cDb db(file);
    ASSERT_TRUE(db.IsOpen()) << file;
    std::vector<std::string> names;
    for (const TableSpec& table : expected) {
        names.push_back(table.name);
        EXPECT_EQ(db.Columns(table.name), table.columns) << file << ": table " << table.name;
    }
    // Tables() is compared as an ordered vector, while the expected lists are in reading order, so
    // they are sorted first. A table listed twice by mistake stays in twice and makes the
    // comparison fail.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(db.Tables(), names) << file << ": the set of tables";
}

TEST(ContentSchema, EachDatabaseHoldsExactlyItsTablesWithTheirColumnsInOrder)
{
    ExpectTables(GameFile("DB/brisale.db"), GameTables());
    ExpectTables(GameFile("DB/server.db"), ServerTables());
    ExpectTables(GameFile("DB/user.init.db"), UserTables());
}

TEST(ContentSchema, SchemaSourcesBuildTheSameTablesAsTheShippedFiles)
{
    // Fixture databases of other tests come from these sources; they must not
    // differ from what ships.
    TestKit::cTempDir dir;
    // The first string serves both as the schema's name for CreateFromSchema and as the file name
    // in the temporary directory, so the three fixtures don't overwrite one another.
    for (const auto& [schema, shipped] : std::vector<std::pair<std::string, std::string>>{
             {"brisale", "DB/brisale.db"}, {"server", "DB/server.db"}, {"user", "DB/user.init.db"}}) {
        const std::string path = dir.File(schema + ".db");
        std::string error;
        // A failure here ends the whole test, so the schemas after it aren't compared. Without a
        // fixture the comparisons below would have nothing to say about this one either.
        ASSERT_TRUE(ContentSources::CreateFromSchema(path, schema, &error)) << error;
        cDb fixture(path);
        cDb built(GameFile(shipped));
        // Has to hold before the loop, which walks the names of the built file and asks both
        // databases about each of them.
        ASSERT_EQ(fixture.Tables(), built.Tables()) << schema;
        for (const std::string& table : built.Tables()) {
            EXPECT_EQ(fixture.Columns(table), built.Columns(table)) << schema << "." << table;
            // A database made from the schema has tables but no rows. For the user schema that
            // includes version, so the one version row in the built template doesn't come from
            // CreateFromSchema. The double quotes make SQLite read the name as an identifier even
            // if it were also a keyword.
            EXPECT_TRUE(fixture.Column("select count(*) from \"" + table + "\";") == std::vector<std::string>{"0"});
        }
    }
}

// The server's statements use table names without a database prefix while a static file is
// attached to the user database. SQLite looks in the main database before the attached ones, so a
// user table with the same name as a static one would hide it, and the query would read the wrong
// rows without an error.
TEST(ContentSchema, NoUserTableSharesANameWithAStaticTable)
{
    cDb user(GameFile("DB/user.init.db"));
    cDb server(GameFile("DB/server.db"));
    cDb game(GameFile("DB/brisale.db"));
    std::set<std::string> staticNames;
    // No exception for version is made here because ServerTables has no such table. If the server
    // file gained one, the check against the user tables would fail on it.
    for (const std::string& name : server.Tables()) {
        staticNames.insert(name);
    }
    for (const std::string& name : game.Tables()) {
        // The user database has a version table of its own; the static one is
        // read only from the game database.
        if (name != "version") {
            staticNames.insert(name);
        }
    }
    for (const std::string& name : user.Tables()) {
        EXPECT_EQ(staticNames.count(name), 0u) << name;
    }
    EXPECT_EQ(server.Tables().size(), 37u); // the 35 static tables the server reads and two string tables
}

// Both version reads are compared as whole vectors, so the template must hold exactly one version
// row too, not just a matching first one. The remaining tables must be empty, which keeps sample
// data or a developer's own account out of the template.
TEST(ContentSchema, TemplateIsEmptyButForOneVersionRowEqualToTheGameDatabase)
{
    cDb user(GameFile("DB/user.init.db"));
    cDb game(GameFile("DB/brisale.db"));
    const std::vector<std::string> version = game.Column("select info from version;");
    // Makes version[0] below valid. The text must also start with a number, as std::stoi throws
    // otherwise. A value of "101" passes the limit below and "100" doesn't.
    ASSERT_EQ(version.size(), 1u);
    EXPECT_EQ(user.Column("select info from version;"), version);
    EXPECT_GT(std::stoi(version[0]), 100); // 100 or lower would make the start-up upgrade the user data
    for (const std::string& table : user.Tables()) {
        if (table != "version") {
            EXPECT_EQ(user.Column("select count(*) from " + table + ";"), std::vector<std::string>{"0"}) << table;
        }
    }
}

// The server's positional inserts, with sample values, against a copy of the
// template with the server copy attached: a column missing or out of place
// makes them fail or land in the wrong column.
TEST(ContentSchema, TemplateAcceptsTheServersPositionalInserts)
{
    // The directory is declared before db, and locals are destroyed in reverse order, so the
    // database object goes before the directory that holds its file. Keep this order when adding
    // more objects.
    TestKit::cTempDir dir;
    const std::string path = dir.File("user.db");
    std::filesystem::copy_file(GameFile("DB/user.init.db"), path);
    cDb db(path, false);
    // Stops the test on failure, because two of the joins below need costume_info and
    // adventure_stage_info, which exist only in the attached file.
    ASSERT_TRUE(db.Run("ATTACH DATABASE '" + GameFile("DB/server.db") + "' AS servrd;")) << db.Error();
    // A piece of SQL, not a time: it is pasted into the statements and SQLite works it out when
    // each one runs. Since this is a plain pointer, the literal in front of it has to be wrapped
    // in std::string for + to compile.
    const char* const now = "datetime('now', 'localtime')";
    // SQLite refuses a positional insert whose number of values differs from the number of
    // columns, but it mostly accepts a value of another type, so a swap can pass here and has to
    // show up in the joins or in the column comparison of the first test. The dragon_skill insert
    // names its columns, so it checks the names and not their order. The rows belong together:
    // generated_item 0 is item 209, and the item_slot, mailbox_item and exchange rows refer to it
    // by that 0.
    const std::vector<std::string> inserts = {
        "insert into user_info values(0,'ann','pw',0);",
        "insert into pc_info values(0,1,0,'Ann',3,10000,'Hello',48,0,0,datetime(datetime('now', 'localtime'), "
        "'-1 Day'),0);",
        "insert into user_adventure_stage_acquisition_list values(0,1,0,0,0,0,'');",
        std::string("insert into assistant_info values(0,1,0,0,1,0,1,50,50,20,20,0,4292918150,1,0,0,5,5,5,0,") + now +
            ",50,20,5,5,5,0,3,30,30," + now + ");",
        std::string("insert into user_dragon_habitat values(0,1,0,1,0,8,") + now + ");",
        std::string("insert into user_current_event values(0,1,0,10000,1,") + now + ",1,1,null,0);",
        std::string("insert into user_cultivation_list values(0,1,0,0,0,1,") + now + "),(0,1,0,1,1,1," + now + ");",
        "insert into pc_making_item_list values(0,1,0,1),(0,1,0,2);",
        "insert into pc_shop_sell_list values(0,1,0,1,173),(0,1,0,4,209);",
        std::string("insert into dragon_info values(0,1,0,0,'Ember',10,0,1,60,60,30,30,1,0,0,12,10,9,") + now +
            ",0,0,100,10,60,30,12,10,9,0,0,1,0," + now + "," + now + "," + now + "," + now + ",0,0," + now + ",0," +
            now + ",1,5);",
        "insert into dragon_genome values(0,1,0,0,"
        "1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,4294967295,268435455,1,0,"
        "0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0.7);",
        std::string("insert into dragon_skill(user_id,pc_server_num,pc_char_slot_num,dragon_id,id,start_time,is_learn,"
                    "is_training,end_training,current_level) values(0,1,0,0,3,") +
            now + ",1,0,0,1);",
        "insert into user_deck_info values(0,1,0,0,0,5,1), (0,1,0,0,1,null,null);",
        std::string("insert into user_adventure_stage_info values(0,1,0,0,0,1,0,0,-1,") + now +
            ",null,0,null,null,null,null,null,null,null,null,null,null,null,null,0,-1);",
        std::string("insert into generated_item values(0, 209, 0, 4294967295, 1, 0, 1, 0, ") + now + ", " + now +
            ", 0);",
        "insert into item_slot values(0,1,0,209,0,1,4294967295,0,4,0);",
        std::string("insert into costume_equip_info values(0,1,0,0,14,0,0,1,1);"),
        std::string("insert into making_item_state values(0,1,0,210,4,") + now + ",2,0,0);",
        std::string("insert into assistant_cure_state values(0,1,0,0,") + now + ",0);",
        std::string("insert into dragon_cure_state values(0,1,0,0,") + now + ",0);",
        std::string("insert into battle_info values(0, 1, 0, 1, 0, ") + now + ", 1, 1, 1, 120, 0);",
        "insert into battle_items values(0, 1, 0, 1, 0, 101, 2);",
        "insert into battle_state values(0,1,0,'0,0,0,16,1,30,30,0,0');",
        std::string("insert into arena_info values(null, 0,1,0,\"1,0,0,0\",3,1,1,0,\"1,0,0,5\",") + now + ");",
        std::string("insert into gather_state values(0,1,0,0,0,1,") + now + ",30);",
        std::string("insert into free_activities_state values(0,1,0,0,1,") + now + ",30);",
        "insert into gather_items values(0, 1, 0, 0, 0, 0, 101, 1);",
        "insert into free_activities_items values(0, 1, 0, 0, 0, 101, 1);",
        std::string("insert into item_exchange_list values(0,0,1,0,101,16,4294967295,50,1,0,0);"),
        std::string("insert into item_exchange_item_info values(0,1,0,1,") + now + ");",
        std::string("insert into mailbox values(0,1,0,0,0,0,100,") + now + ",0,null,0,0,0);",
        "insert into mailbox_item values(0,1,0);",
        "insert into sale_board_list values(0,0,1,0,0,500,'Ember','A calm dragon',0);",
        std::string("insert into friend_list values(0,1,0,1,1,0,1,") + now + "),(1,1,0,0,1,0,1," + now + ");",
        "insert into user_pet_book values(0,1,0,1);",
        "insert into using_list_of_jewels values(1, 186, 0, 1, 0, 1, 0, 0, 0, 0);",
    };
    // Goes on after a failed insert so that one run shows each statement that no longer fits. A
    // missing row can also make a join below fail, so look at the insert failures first.
    for (const std::string& sql : inserts) {
        EXPECT_TRUE(db.Run(sql)) << sql << "\n" << db.Error();
    }
    // A few reads that join user tables with each other and with the attached
    // static tables by name.
    const struct {
        // A natural join matches on whichever column names the two tables share, so a renamed or
        // added column changes the result without an error. costume_info and costume_equip_info
        // share item_id and costume_attribute: the inserted row has 14 and 1, so the server file
        // must hold item 14 with attribute 1. In the deck query pet_id stands alone as a
        // condition, which drops the second deck row with its null and keeps the one with pet 5.
        const char* sql;
        // The expected result, one string per row. The first query selects id and item_id, yet its
        // expected value is just the id, 0, and not 209. The arena query looks for id 1 because
        // the insert gave null, which SQLite replaces with the next number in an integer primary
        // key.
        std::vector<std::string> column;
    } joins[] = {
        {"select id, item_id from mailbox_item natural join generated_item where mailbox_id = 0 and "
         "generated_item_id = generated_item.id;",
         {"0"}},
        {"select costume_equip_info.costume_attribute from costume_info natural join costume_equip_info where "
         "user_id = 0 and pc_server_num = 1 and pc_char_slot_num = 0 and assistant_id = 0;",
         {"1"}},
        {"select count(*) from user_adventure_stage_info natural join adventure_stage_info where "
         "user_id = 0 and region_id = 0 and adventure_stage_info.id = "
         "user_adventure_stage_info.adventure_stage_info_id;",
         {"1"}},
        {"select arena_point from assistant_info natural join user_deck_info where pet_id and deck_id = 0;", {"0"}},
        {"select dragon_id from dragon_cure_state natural join dragon_info where user_id = 0 and dragon_id = id;",
         {"0"}},
        {"select fight_time is not null from arena_info where id = 1;", {"1"}},
    };
    for (const auto& join : joins) {
        EXPECT_EQ(db.Column(join.sql), join.column) << join.sql;
    }
}

// Characters are found by their account's id: two accounts must never share one.
TEST(ContentSchema, TemplateRefusesASecondAccountWithTheSameId)
{
    // The four inserts form a sequence. Once ann has id 0, bob is refused with the same id, and a
    // null id is refused as well, so the table must not number accounts by itself as arena_info
    // does with its rows. Then bob is accepted with id 1, which shows that the id was the reason
    // for the first refusal and not his name or password.
    TestKit::cTempDir dir;
    const std::string path = dir.File("user.db");
    std::filesystem::copy_file(GameFile("DB/user.init.db"), path);
    cDb db(path, false);
    ASSERT_TRUE(db.Run("insert into user_info values(0,'ann','pw',0);")) << db.Error();
    EXPECT_FALSE(db.Run("insert into user_info values(0,'bob','pw',0);"));
    EXPECT_FALSE(db.Run("insert into user_info values(null,'cid','pw',0);"));
    EXPECT_TRUE(db.Run("insert into user_info values(1,'bob','pw',0);")) << db.Error();
    // Proves that the refused inserts left nothing behind: ann at 0 and bob at 1, with no cid. The
    // parentheses around the vector are needed because the preprocessor would otherwise take the
    // comma between the two names as the start of another macro argument.
    EXPECT_EQ(db.Column("select user_id from user_info order by id;"), (std::vector<std::string>{"ann", "bob"}));
}

} // namespace
} // namespace Lumra
