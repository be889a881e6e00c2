// The shipped rows hang together: every text id has its texts, every id a row
// names exists, the server copy equals the game database where both hold a
// table, and what character creation takes for granted is there.

#include "content/tests/ContentDb.h"

#include "framework/FileUtil.h"
#include "framework/Text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace Lumra {
namespace {

using ContentTest::cDb;
using ContentTest::GameFile;
using ContentTest::SplitList;

using Table = std::vector<std::vector<std::string>>;

// A script source as rows of cells (sources are UTF-8; the built files are
// checked to read back equal to them).
Table ReadTsv(const std::string& path)
{
    // The file is read whole and then cut up in memory. A file that does not load gives an empty
    // table, not an error, so the callers check the row count before they index into the result.
    std::unique_ptr<char[]> buffer;
    std::size_t length = 0;
    Table rows;
    if (!LoadFileToMemory(path, buffer, &length)) {
        return rows;
    }
    // The string is built from pointer and length, so the buffer needs no terminating zero and a
    // zero byte inside the file would not cut the text short.
    std::istringstream in(std::string(buffer.get(), length));
    std::string line;
    // Only '\n' ends a row. A newline at the very end of the file adds no further row, while a
    // blank line in the middle becomes a row of one empty cell.
    while (std::getline(in, line)) {
        // Every tab separates two cells, so n tabs make n + 1 cells.
        std::vector<std::string> cells(1);
        // Empty cells are kept, so a column keeps its index in rows that leave earlier cells
        // blank: "6", tab, tab, "4" becomes three cells, "6", "" and "4".
        for (const char c : line) {
            if (c == '\t') {
                cells.emplace_back();
            } else {
                cells.back().push_back(c);
            }
        }
        rows.push_back(std::move(cells));
    }
    return rows;
}

// For membership lookups only: duplicates and row order are lost, so tests that care about counts
// or order compare the vectors from Column directly.
std::set<std::string> Set(const std::vector<std::string>& values)
{
    return {values.begin(), values.end()};
}

// The monsters the stage scripts' battle steps (kind 1) name in their third row.
std::set<std::string> StageMonsters()
{
    // A stage script is laid out sideways: a column is one step, with its kind in the first row
    // and its arguments below. The directory is read again on every call, so callers should ask
    // for the set only when they need it.
    std::set<std::string> monsters;
    for (const auto& entry : std::filesystem::directory_iterator(ContentTest::SourceFile("stages"))) {
        const Table rows = ReadTsv(entry.path().string());
        // Column 0 is not a step. The bounds cover both the kind row and the id row, since their
        // widths are not checked here. With kinds "1", "2" in columns 1 and 2 and "5,6", "7" in
        // the third row, 5 and 6 are inserted and 7 is not.
        for (std::size_t column = 1; rows.size() > 2 && column < rows[0].size() && column < rows[2].size(); ++column) {
            std::istringstream ids(rows[0][column] == "1" ? rows[2][column] : "");
            // For any other kind the stream is empty, so the inner loop ends before its first
            // pass.
            for (std::string id; std::getline(ids, id, ',');) {
                monsters.insert(id);
            }
        }
    }
    return monsters;
}

// GoogleTest builds a new fixture for each test, so every test opens its own two connections and
// no state passes from one test to the next. The tests compare values as text, because that is how
// cDb returns them; numbers are parsed only where a range matters.
class ContentRows : public ::testing::Test {
protected:
    // Both connections use the read-only default of cDb, so a test cannot change the built files
    // it is checking.
    cDb game{GameFile("DB/brisale.db")};
    cDb server{GameFile("DB/server.db")};

    // The names of the string tables are data, so the loops over languages pick up a new row of
    // the language table without a change here. The list of language ids in the first test is
    // fixed and would have to follow.
    std::vector<std::string> LanguageTables() { return game.Column("select table_name from language;"); }

    // Every value of the query must be among the target query's values.
    void ExpectSubset(cDb& db, const std::string& values, const std::string& targets)
    {
        // Both queries run on the same database, and only their first column counts. Duplicate
        // values are looked up and reported one by one, and a NULL is looked up as "". With no
        // values there is nothing to fail; with no targets each value fails.
        const std::set<std::string> allowed = Set(db.Column(targets));
        for (const std::string& value : db.Column(values)) {
            EXPECT_TRUE(allowed.count(value)) << values << ": " << value << " is not in " << targets;
        }
    }
};

TEST_F(ContentRows, EveryLanguageHasItsStringTableInBothFiles)
{
    // The whole list is compared, so an added language fails here just as a removed one does.
    EXPECT_EQ(game.Column("select id from language order by id;"), (std::vector<std::string>{"2", "3"}));
    for (const std::string& table : LanguageTables()) {
        // A count query gives exactly one row, so comparing with a list holding "0" also fails
        // when the statement itself cannot run, for example because the named table does not
        // exist: the result is then an empty list.
        EXPECT_EQ(game.Column("select count(*) from " + table + " where string is null or string = '';"),
                  std::vector<std::string>{"0"});
        EXPECT_EQ(game.Column("select id, string from " + table + ";"),
                  server.Column("select id, string from " + table + ";"));
    }
}

TEST_F(ContentRows, EveryTextIdHasATextInEveryLanguage)
{
    // Maps a string table's name to the ids it holds. The sets are filled once up front because
    // the lambda below is called for thousands of lookups at little cost that way.
    std::map<std::string, std::set<std::string>> texts;
    for (const std::string& table : LanguageTables()) {
        texts[table] = Set(game.Column("select id from " + table + ";"));
    }
    // One missing id is reported once per string table that lacks it, so the output shows whether
    // a single translation or the text as a whole is absent.
    auto expectText = [&](const std::string& id, const std::string& where) {
        for (const auto& [table, ids] : texts) {
            EXPECT_TRUE(ids.count(id)) << where << ": text id " << id << " has no text in " << table;
        }
    };
    // These columns hold text ids, not texts. The name desc is an SQL keyword, so it carries its
    // own double quotes into the statement; without them the select would not parse.
    const std::vector<std::pair<std::string, std::string>> gameColumns = {{"item", "name"},
                                                                          {"item", "description"},
                                                                          {"pet_info", "name"},
                                                                          {"pet_info", "speech"},
                                                                          {"pet_info", "gene_help"},
                                                                          {"skill_info_of_skill_db", "skill_name"},
                                                                          {"skill_info_of_skill_db", "skill_desc"},
                                                                          {"health_info", "name"},
                                                                          {"assistant_level_desc", "\"desc\""},
                                                                          {"character_info", "name"},
                                                                          {"region_info", "adv_name"},
                                                                          {"adventure_type", "btn_name"},
                                                                          {"adventure_type", "title_name"},
                                                                          {"language", "language_name"},
                                                                          {"tutorial", "description"}};
    for (const auto& [table, column] : gameColumns) {
        for (const std::string& id : game.Column("select " + column + " from " + table + ";")) {
            expectText(id, table + "." + column);
        }
    }
    // Only these two server tables are looked up by name id. The server's item and character_info
    // tables keep plain text in name, which is why they are left out.
    for (const std::string table : {"pet_info", "health_info"}) {
        for (const std::string& id : server.Column(std::string("select name from ") + table + ";")) {
            expectText(id, std::string("server ") + table + ".name");
        }
    }
    // Texts the code asks for by number: currencies, price labels and captions.
    for (const char* id : {"306", "307", "316", "1517", "1518", "1519", "1520", "1521", "1522", "1523"}) {
        expectText(id, "fixed text");
    }
    // Event scripts: the header's name, title, goal and description, talk and popup lines.
    for (const auto& entry : std::filesystem::directory_iterator(ContentTest::SourceFile("events"))) {
        const Table rows = ReadTsv(entry.path().string());
        ASSERT_FALSE(rows.empty());
        const std::string where = entry.path().filename().string();
        // These header cells must name a text whatever kind of event it is; cell 4 depends on the
        // kind and is handled separately below.
        for (int column : {2, 5, 6}) {
            expectText(rows[0][column], where);
        }
        // An event with "3" in cell 3 may leave cell 4 without a text; for the other kinds cell 4
        // is a text id like the rest.
        if (rows[0][3] != "3") {
            expectText(rows[0][4], where);
        }
        // Row 0 is the header, already handled. From there on cell 1 is the row's type and decides
        // where its text id stands: cell 4 for types 0 and 1, cell 2 for type 2. Other types are
        // not searched for texts.
        for (std::size_t r = 1; r < rows.size(); ++r) {
            const std::string& type = rows[r][1];
            if (type == "0" || type == "1") {
                expectText(rows[r][4], where);
            } else if (type == "2") {
                expectText(rows[r][2], where);
            }
        }
    }
}

TEST_F(ContentRows, TextsFitTheFieldsThatHoldThem)
{
    // Item records keep 32 units of a name and 128 of a description; the
    // server copy's own texts are bounded at 31 and 127.
    for (const std::string& table : LanguageTables()) {
        for (const auto& [column, limit] : {std::pair{"name", 32u}, std::pair{"description", 128u}}) {
            // The inner join leaves out an item whose text id is not in the table. That case is
            // caught by EveryTextIdHasATextInEveryLanguage, so here only the length is judged.
            for (const std::string& text : game.Column(std::string("select string from item join ") + table +
                                                       " s on s.id = item." + column + ";")) {
                // The length is taken after conversion, not in UTF-8 bytes, so a character that
                // needs several bytes in the database is not counted by its bytes. A name of
                // exactly 32 units passes and one of 33 fails.
                EXPECT_LE(FromUtf8(text).size(), limit) << table << ": " << text;
            }
        }
    }
    // The server's own limits are one lower than those above, so a name of 32 units is accepted in
    // a string table but not in the server's item table. An empty text is refused here as well.
    for (const auto& [column, limit] : {std::pair{"name", 31u}, std::pair{"description", 127u}}) {
        for (const std::string& text : server.Column(std::string("select ") + column + " from item;")) {
            EXPECT_FALSE(text.empty());
            EXPECT_LE(FromUtf8(text).size(), limit) << text;
        }
    }
}

TEST_F(ContentRows, SpeechAndGeneHelpTextsHaveTheirListForms)
{
    for (const std::string& table : LanguageTables()) {
        // The same string table is joined twice, as s for the speech and h for the gene help, so
        // one row carries both texts of a species. The dereferences below rely on string not being
        // NULL, which the first test checks.
        for (const auto& row : game.Query("select p.type, s.string, h.string from pet_info p join " + table +
                                          " s on s.id = p.speech join " + table + " h on h.id = p.gene_help;")) {
            // Speech alternates a number and a line: "3|Hello|7|Bye" gives four pieces, two pairs.
            // SplitList drops a trailing empty piece, so "3|" gives one piece and fails the even
            // count.
            const std::vector<std::string> speech = SplitList(*row[1], '|');
            ASSERT_FALSE(speech.empty());
            EXPECT_EQ(speech.size() % 2, 0u) << "speech of type " << *row[0];
            // The bound on i + 1 keeps the loop inside the list even when the count is odd, since
            // the check above reports and goes on.
            for (std::size_t i = 0; i + 1 < speech.size(); i += 2) {
                EXPECT_EQ(speech[i].find_first_not_of("0123456789"), std::string::npos) << *row[1];
                EXPECT_FALSE(speech[i + 1].empty());
            }
            const std::vector<std::string> help = SplitList(*row[2]);
            // Help comes in groups of five, of which the first two numbers are bounded, below 22
            // and below 16. An empty text gives no pieces and passes. A piece that is not a number
            // makes std::stoi throw, which also fails the test.
            EXPECT_EQ(help.size() % 5, 0u) << "gene help of type " << *row[0];
            for (std::size_t i = 0; i + 4 < help.size(); i += 5) {
                EXPECT_LT(std::stoi(help[i]), 22);
                EXPECT_LT(std::stoi(help[i + 1]), 16);
            }
        }
    }
}

TEST_F(ContentRows, PetGeneticsListsComeInWholeGroups)
{
    for (const auto& row : game.Query("select type, mutation_info, injection_info, normal_factor_info, "
                                      "injection_factor_info, thumbnail_info from pet_info;")) {
        // The group sizes follow the order of the selected columns, shifted by one because row[0]
        // is the type: mutation_info pairs with 4, injection_info with 9, and so on to
        // thumbnail_info with 2. Eight pieces in mutation_info are two whole groups; nine would
        // fail. Change the select and this list together.
        const std::vector<std::size_t> groups = {4, 9, 8, 10, 2};
        for (std::size_t i = 0; i < groups.size(); ++i) {
            EXPECT_EQ(SplitList(*row[i + 1]).size() % groups[i], 0u) << "type " << *row[0] << " column " << i + 1;
        }
    }
    // A NULL gene_info means the skill is granted whatever the genes, so those rows are left out.
    // Where genes are given there must be exactly five values, not a multiple of five.
    for (const auto& row :
         game.Query("select pet_type, gene_info from skill_info_of_pet where gene_info is not null;")) {
        EXPECT_EQ(SplitList(*row[1]).size(), 5u) << "type " << *row[0];
    }
}

TEST_F(ContentRows, SkillsAndEffectsAreNumberedByTheirPosition)
{
    // Battles address a skill (and a skill its effect) by position in the table.
    const std::vector<std::string> skills = game.Column("select id from skill_info_of_skill_db;");
    for (std::size_t i = 0; i < skills.size(); ++i) {
        EXPECT_EQ(skills[i], std::to_string(i));
    }
    const std::vector<std::string> effects = game.Column("select id from skill_effect_info;");
    for (std::size_t i = 0; i < effects.size(); ++i) {
        EXPECT_EQ(effects[i], std::to_string(i));
    }
    // Since ids equal positions, being below the row count is enough for an effect to exist. A
    // negative id would wrap to a huge value in std::stoul and fail too.
    for (const std::string& effect : game.Column("select effect_id from skill_info_of_skill_db;")) {
        EXPECT_LT(std::stoul(effect), effects.size());
    }
    // A skill of every kind the battle values tell apart; the attack on one
    // foe is each keeper's species' own (Flame Breath, Tidal Spray, Vine Lash).
    for (const char* type : {"1", "2", "4", "8", "16", "32", "64", "1024", "8192", "16384", "32768", "65536", "131072",
                             "262144", "524288", "1048576", "2097152", "67108864"}) {
        // The count must match exactly, so a second skill of a listed type fails as surely as a
        // missing one; type 2 is the one that must have three. Types outside the list are not
        // counted at all.
        EXPECT_EQ(game.Column(std::string("select count(*) from skill_info_of_skill_db where type = ") + type + ";"),
                  std::vector<std::string>{std::string(type) == "2" ? "3" : "1"})
            << type;
    }
}

TEST_F(ContentRows, EveryMonsterHasItsReferencePetSpeciesDropsSkillsAndRegions)
{
    // Each database is checked against its own tables, so a monster in the server file cannot pass
    // because of a row that only the game file holds.
    for (cDb* db : {&game, &server}) {
        const std::set<std::string> items = Set(db->Column("select id from item;"));
        const std::set<std::string> regions = Set(db->Column("select id from region_info;"));
        const std::size_t skillCount = db->Column("select id from skill_info_of_skill_db;").size();
        const auto monsters = db->Query("select id, refer_pet_id, item_list, item_drop_rate, skill_list, region_list, "
                                        "emergence_rate, min_level, max_level from monster_info;");
        // Without this, an empty result would skip the loop below and the test would pass without
        // looking at a single monster.
        ASSERT_FALSE(monsters.empty());
        for (const auto& m : monsters) {
            const std::string id = *m[0];
            // A monster leads to a species in two steps: refer_pet_id picks a row of
            // reference_pet_list, and that row's type picks the one in pet_info. The assert
            // demands exactly one match because type[0] is read straight after.
            const auto type = db->Column("select type from reference_pet_list where id = " + *m[1] + ";");
            ASSERT_EQ(type.size(), 1u) << "monster " << id;
            EXPECT_EQ(db->Column("select count(*) from pet_info where type = " + type[0] + ";"),
                      std::vector<std::string>{"1"})
                << "monster " << id;
            const auto drops = SplitList(*m[2]);
            // Drops and their rates are parallel lists matched by index. Spare rates are accepted,
            // missing ones are not: items "5,9" pass with rates "10,20" and fail with "10".
            EXPECT_GE(SplitList(*m[3]).size(), drops.size()) << "monster " << id;
            for (const std::string& item : drops) {
                EXPECT_TRUE(items.count(item)) << "monster " << id << " drops " << item;
            }
            // Skills in the list are positions, so they are compared with the number of skills and
            // not looked up as ids.
            for (const std::string& skill : SplitList(*m[4])) {
                EXPECT_LT(std::stoul(skill), skillCount) << "monster " << id;
            }
            // Met somewhere: in a region's hunts, or only in a stage's battles.
            const auto where = SplitList(*m[5]);
            // StageMonsters reads every stage script, and the short circuit calls it only for a
            // monster without regions.
            EXPECT_TRUE(!where.empty() || StageMonsters().count(id)) << "monster " << id;
            // Regions and emergence rates are parallel lists under the same rule as drops and
            // their rates.
            EXPECT_GE(SplitList(*m[6]).size(), where.size()) << "monster " << id;
            for (const std::string& region : where) {
                EXPECT_TRUE(regions.count(region)) << "monster " << id << " in region " << region;
            }
            // Equal bounds are fine and give a monster of a single level.
            EXPECT_LE(std::stoi(*m[7]), std::stoi(*m[8]));
        }
    }
}

TEST_F(ContentRows, RowsNameOnlyThingsThatExist)
{
    // Each row: every value of the first query is among the second's values.
    struct Link {
        const char* values;
        const char* targets;
    };
    // A link checks one direction only, so two sets that must be equal appear twice with the sides
    // swapped, as costume_item and the items with attribute bit 2 do. The || operator joins two
    // columns into one key, so a character and hair style must exist as a pair. The comma keeps
    // pairs apart: 1 and 12 give "1,12", 11 and 2 give "11,2", where plain joining would make both
    // "112".
    const Link gameLinks[] = {
        {"select item_id from making_item_info;", "select id from item;"},
        {"select item_id from making_ingredient_items;", "select item_id from making_item_info;"},
        {"select ingredient_item_id from making_ingredient_items;", "select id from item;"},
        {"select order_item_id from order_item_set;", "select item_id from making_item_info;"},
        {"select item_id from costume_item;", "select id from item where attribute & 2;"},
        {"select id from item where attribute & 2;", "select item_id from costume_item;"},
        {"select item_id from costume_dyeing_info;", "select item_id from costume_item where dyeing;"},
        {"select char_id from hair_dyeing_info;", "select id from character_info;"},
        {"select char_id || ',' || hair_id from char_hair_style_info;",
         "select char_id || ',' || hair_id from hair_info;"},
        {"select item_id from food_obj;", "select id from item where attribute & 4096;"},
        {"select type from pet_info;", "select type from pet_stat_table;"},
        {"select pet_type from skill_info_of_pet;", "select type from pet_info;"},
        {"select skill_id from skill_info_of_pet;", "select id from skill_info_of_skill_db;"},
        {"select type from reference_pet_list;", "select type from pet_info;"},
        {"select item_id from cultivation_list;", "select id from item;"},
        {"select cultivation_id from cultivation_resource_info;", "select id from cultivation_list;"},
        // Every species a keeper can own grants at least one skill whatever its genes,
        // so making a dragon of it never ends with an empty skill list.
        {"select pet_type from skill_info_of_pet where gene_info is null;", "select type from pet_info;"},
        {"select type from pet_info;", "select pet_type from skill_info_of_pet where gene_info is null;"},
    };
    for (const Link& link : gameLinks) {
        ExpectSubset(game, link.values, link.targets);
    }
    // These links run on the server file, some of whose tables have other names than in the game
    // file: costumes are in costume_info here and in costume_item there.
    const Link serverLinks[] = {
        {"select ref_pet_id from lottery_egg_list;", "select id from reference_pet_list;"},
        {"select item_id from lottery_costume_list;", "select item_id from costume_info;"},
        {"select char_id || ',' || hair_id from lottery_hair_list;",
         "select char_id || ',' || hair_id from char_hair_style_info;"},
        {"select lottery_type from lottery_egg_list;", "select id from lottery_machine_info;"},
        {"select region_id from free_activities_region_exp_list;", "select id from region_info;"},
        {"select region_id from adventure_stage_info;", "select id from region_info;"},
    };
    for (const Link& link : serverLinks) {
        ExpectSubset(server, link.values, link.targets);
    }
    // For these two lists a region must not only exist but have at least one of the two modes
    // switched on.
    for (const char* list : {"gather_region_item_list", "free_activities_region_item_list"}) {
        ExpectSubset(server, std::string("select item_id from ") + list + ";", "select id from item;");
        ExpectSubset(server, std::string("select region_id from ") + list + ";",
                     "select id from region_info where enable_collection_mode or enable_freedom_mode;");
    }
}

TEST_F(ContentRows, ServerCopyHoldsTheGameDatabasesRowsWhereBothHoldATable)
{
    const std::vector<std::string> gameTables = game.Tables();
    // Only tables present in both files are compared; one that a single side holds is passed over.
    for (const std::string& table : server.Tables()) {
        if (std::find(gameTables.begin(), gameTables.end(), table) == gameTables.end()) {
            continue;
        }
        // Collects the shared columns into one SQL expression, so that a whole row is compared as
        // a single text.
        std::string columns;
        for (const std::string& column : server.Columns(table)) {
            const auto gameColumns = game.Columns(table);
            if (std::find(gameColumns.begin(), gameColumns.end(), column) == gameColumns.end() ||
                ((table == "item" || table == "character_info") && column == "name") ||
                (table == "item" && column == "description") ||
                (table == "skill_info_of_skill_db" && (column == "skill_name" || column == "skill_desc"))) {
                continue; // named differently, or a text where the game database keeps a text id
            }
            // quote() is needed because joining with a NULL makes the whole result NULL, which
            // would hide the other columns of that row. It turns NULL into the word NULL, and it
            // also tells a number from a text: 3 stays 3 while '3' keeps its quotes. A row of 3
            // and NULL is compared as 3|NULL.
            columns += (columns.empty() ? "" : " || '|' || ") + ("quote(\"" + column + "\")");
        }
        // The same statement runs on both files without an order clause, so the rows must match in
        // number and in order as well as in content. The order matters because some tables are
        // addressed by position.
        const std::string sql = "select " + columns + " from " + table + ";";
        EXPECT_EQ(server.Column(sql), game.Column(sql)) << table;
    }
    // The item name was skipped in the loop above because the two files keep it differently: the
    // server's text must be what string_en holds under the game's text id.
    EXPECT_EQ(server.Column("select name from item;"),
              game.Column("select s.string from item join string_en s on s.id = item.name;"));
    // The column has a different name in each file, so the loop above could not pair it.
    EXPECT_EQ(server.Column("select skill_usage from skill_info_of_skill_db;"),
              game.Column("select usage from skill_info_of_skill_db;"));
    EXPECT_EQ(server.Column("select item_id, costume_attribute, influence_attribute, layer, enable_dyeing from "
                            "costume_info;"),
              game.Column("select item_id, costume_attr, influence_attr, layer, dyeing from costume_item;"));
}

TEST_F(ContentRows, CharacterCreationFindsEverythingItStartsWith)
{
    // The first dragon, its species, stats and habitat.
    const auto first = server.Query("select type from reference_pet_list where id = 0;");
    // Later lines dereference the first row, so the test stops here if it is missing or doubled.
    ASSERT_EQ(first.size(), 1u);
    // The queries for species and stats that follow use this type as a literal 1; giving reference
    // pet 0 another species means changing them too.
    EXPECT_EQ(*first[0][0], "1");
    EXPECT_EQ(server.Column("select count(*) from pet_info where type = 1;"), std::vector<std::string>{"1"});
    EXPECT_EQ(server.Column("select count(*) from pet_stat_table where type = 1;"), std::vector<std::string>{"1"});
    EXPECT_EQ(server.Column("select count(*) from dragon_habitat where id = 1;"), std::vector<std::string>{"1"});
    // There is no order clause, so this asks for level 1 to be the row the table gives first, not
    // merely for it to be present.
    EXPECT_EQ(server.Column("select level from assistant_level_stat_table limit 1;"), std::vector<std::string>{"1"});
    EXPECT_EQ(server.Column("select count(*) from character_info where id = 1;"), std::vector<std::string>{"1"});
    // Deck 0 comes first and has room for the first dragon.
    const auto decks = server.Query("select id, size from deck_info;");
    ASSERT_FALSE(decks.empty());
    EXPECT_EQ(*decks[0][0], "0");
    EXPECT_GE(std::stoi(*decks[0][1]), 1);
    // Recipes, shop lists, costumes and goods.
    const std::set<std::string> items = Set(server.Column("select id from item;"));
    // Single ids first, then the ranges 1 to 28 and 210 to 216. An id that appears twice, such as
    // 213, is simply looked up twice.
    std::vector<int> needed = {173, 186, 209, 213, 217, 223, 224};
    for (int id = 1; id <= 28; ++id) {
        needed.push_back(id);
    }
    for (int id = 210; id <= 216; ++id) {
        needed.push_back(id);
    }
    for (int id : needed) {
        EXPECT_TRUE(items.count(std::to_string(id))) << "item " << id;
    }
    // Ordering by item id ties each expected value to its costume: 14 has 1, 15 has 2, 16 has 16
    // and 17 has 8. A missing costume shortens the list and fails too.
    EXPECT_EQ(server.Column("select costume_attribute from costume_info where item_id between 14 and 17 order by "
                            "item_id;"),
              (std::vector<std::string>{"1", "2", "16", "8"}));
    // Starting events and their first positions: events 10000 and 50000 wait
    // at row 2 on a condition of kind 1 and kind 4, with row 3 checking it.
    for (const auto& [event, kind] : {std::pair{"9", ""}, std::pair{"10000", "1"}, std::pair{"50000", "4"}}) {
        const Table rows = ReadTsv(ContentTest::SourceFile(std::string("events/event_") + event + ".tsv"));
        ASSERT_GE(rows.size(), 3u) << event;
        EXPECT_EQ(rows[0][0], event);
        if (*kind) {
            // Type 6 is a condition row and type 3 a check row. Rows are counted from 1 in the
            // scripts and from 0 here, so rows[1] is row 2 and rows[2] is row 3.
            EXPECT_EQ(rows[1][1], "6") << event;
            EXPECT_EQ(rows[1][2], kind) << event;
            EXPECT_EQ(rows[2][1], "3") << event;
        }
        EXPECT_TRUE(std::filesystem::exists(GameFile(std::string("Events/event_") + event + ".pest")));
    }
    // The first stage, the two cultivation plots and a week of daily rewards.
    const auto stage = server.Column("select script_name from adventure_stage_info where region_id = 0 and id = 0;");
    ASSERT_EQ(stage.size(), 1u);
    // script_name is a path relative to the game directory, so it can be handed to GameFile as it
    // stands.
    EXPECT_TRUE(std::filesystem::exists(GameFile(stage[0])));
    // The comparison with '' also leaves out a NULL info, since it yields NULL and not true. Both
    // plots must therefore have real content.
    EXPECT_EQ(server.Column("select id from cultivation_list where id in (0, 1) and info != '' order by id;"),
              (std::vector<std::string>{"0", "1"}));
    // The days must be stored in the order 0 to 6, as no order clause sorts them.
    const auto days = server.Column("select day from comp_of_every_day;");
    ASSERT_EQ(days.size(), 7u);
    for (std::size_t i = 0; i < days.size(); ++i) {
        EXPECT_EQ(days[i], std::to_string(i));
    }
    // A day's info is a list of triples led by 0 or 1. After 1 comes an item id, after 0 a number
    // of at most 2: "1,173,2,0,2,100" is item 173 followed by a triple of the other sort with
    // number 2. Any other leading number fails.
    for (const std::string& info : server.Column("select info from comp_of_every_day;")) {
        const auto pieces = SplitList(info);
        ASSERT_EQ(pieces.size() % 3, 0u) << info;
        for (std::size_t i = 0; i < pieces.size(); i += 3) {
            if (pieces[i] == "1") {
                EXPECT_TRUE(items.count(pieces[i + 1])) << info;
            } else {
                EXPECT_EQ(pieces[i], "0") << info;
                EXPECT_LE(std::stoi(pieces[i + 1]), 2) << info;
            }
        }
    }
    EXPECT_EQ(server.Column("select count(*) from mailbox_info;"), std::vector<std::string>{"1"});
}

// A quest reaches a keeper only when something opens it: a new character
// starts with 10000 and 50000 taken up; every other quest is opened by an
// event's open row. Each one asks for something real and pays for it.
TEST_F(ContentRows, EveryQuestIsOpenedByAnotherEventAndAsksAndPaysRealThings)
{
    const std::set<std::string> items = Set(server.Column("select id from item;"));
    const std::set<std::string> stages = Set(server.Column("select region_id || ',' || id from adventure_stage_info;"));
    // Keyed by the id in the header, not by the file name;
    // EventScriptsAreWholeTablesThatNameRealThings checks that the two agree.
    std::map<std::string, Table> scripts;
    for (const auto& entry : std::filesystem::directory_iterator(ContentTest::SourceFile("events"))) {
        const Table rows = ReadTsv(entry.path().string());
        ASSERT_FALSE(rows.empty()) << entry.path();
        scripts[rows[0][0]] = rows;
    }
    // Opened ids are gathered over all scripts before any quest is judged, because the map's order
    // may put a quest ahead of the event that opens it.
    std::set<std::string> opened = {"10000", "50000"};
    for (const auto& [id, rows] : scripts) {
        for (const auto& row : rows) {
            // In a row of type 11 the cells from 2 up to the first empty one are event ids. The
            // size test comes first in the condition so that row[1] is not read from a row of one
            // cell.
            for (std::size_t c = 2; row.size() > 1 && row[1] == "11" && c < row.size() && !row[c].empty(); ++c) {
                EXPECT_TRUE(scripts.count(row[c])) << id << " opens " << row[c] << ", which has no script";
                EXPECT_NE(row[c], id) << "an event does not open itself";
                opened.insert(row[c]);
            }
        }
    }
    int quests = 0;
    for (const auto& [id, rows] : scripts) {
        // Cell 3 of the header gives the kind of event, and "2" marks a quest; other events need
        // no goal or reward.
        if (rows[0].size() < 4 || rows[0][3] != "2") {
            continue;
        }
        ++quests;
        EXPECT_TRUE(opened.count(id)) << "quest " << id << " is never opened";
        bool condition = false, pays = false;
        for (const auto& row : rows) {
            const std::string type = row.size() > 1 ? row[1] : "";
            if (type == "6") {
                condition = true;
                const std::string kind = row[2];
                // A condition's arguments are pairs from cell 3 on, ended by an empty cell. For
                // kind 0 the first of a pair is an item. For kind 4 the pair is a region and a
                // stage: cells "0" and "2" give the key "0,2", in the form the stages set was
                // queried in. Other kinds are not looked up here.
                for (std::size_t c = 3; c + 1 < row.size() && !row[c].empty(); c += 2) {
                    if (kind == "0") {
                        EXPECT_TRUE(items.count(row[c])) << id << ": item " << row[c];
                    } else if (kind == "4") {
                        EXPECT_TRUE(stages.count(row[c] + "," + row[c + 1])) << id << ": stage " << row[c];
                    }
                }
            } else if (type == "4") {
                // Rewards also come in pairs, with the item first. Only a row that names at least
                // one item counts as paying.
                for (std::size_t c = 2; c < row.size() && !row[c].empty(); c += 2) {
                    EXPECT_TRUE(items.count(row[c])) << id << ": reward " << row[c];
                    pays = true;
                }
            } else if (type == "15") {
                // A positive number in a row of type 15 is payment as well, so a quest may reward
                // without an item.
                pays = pays || std::stoi(row[2]) > 0;
            }
        }
        // Jumps name rows counted from 1; a check never lands on itself.
        for (std::size_t r = 1; r < rows.size(); ++r) {
            const std::string type = rows[r].size() > 1 ? rows[r][1] : "";
            // Tells how many jump cells a row has: types 3 and 1 have two, cells 2 and 3; types 8
            // and 9 have one, cell 2; for other types last is 0 and the loop does not run.
            const std::size_t last = type == "3" || type == "1" ? 3 : type == "8" || type == "9" ? 2 : 0;
            for (std::size_t c = 2; c <= last; ++c) {
                const int target = std::stoi(rows[r][c]);
                EXPECT_GE(target, 1) << id << " row " << r;
                EXPECT_LE(target, int(rows.size())) << id << " row " << r;
                // r counts from 0 and targets from 1, so a row's own number is r + 1. At r = 2 a
                // check with target 3 would come back to itself; the other jump types are allowed
                // to do so.
                EXPECT_TRUE(type != "3" || target != int(r) + 1) << id << " row " << r << " checks itself forever";
            }
        }
        EXPECT_TRUE(condition) << "quest " << id << " has a goal";
        EXPECT_TRUE(pays) << "quest " << id << " has a reward";
        EXPECT_EQ(rows.back()[1], "5") << "quest " << id << " ends complete";
    }
    // Keeps the test from passing on no quests, as it would if the header's kind cell moved or
    // changed its value.
    EXPECT_GE(quests, 4);
}

TEST_F(ContentRows, StageScriptsNameRealMonstersStagesItemsAndRewards)
{
    const std::set<std::string> monsters = Set(server.Column("select id from monster_info;"));
    const std::set<std::string> stages = Set(server.Column("select region_id || ',' || id from adventure_stage_info;"));
    const std::set<std::string> pets = Set(server.Column("select id from reference_pet_list;"));
    const std::set<std::string> items = Set(server.Column("select id from item;"));
    for (const std::string& script : server.Column("select script_name from adventure_stage_info;")) {
        // The table names the built script, and only its stem is kept: directory and extension are
        // replaced to reach the source under stages. Source and built file must therefore share
        // their base name.
        const std::string source =
            ContentTest::SourceFile("stages/" + std::filesystem::path(script).stem().string() + ".tsv");
        const Table rows = ReadTsv(source);
        ASSERT_GE(rows.size(), 3u) << script;
        for (const auto& row : rows) {
            EXPECT_EQ(row.size(), rows[0].size()) << script << ": a short row is dropped or misread";
        }
        EXPECT_FALSE(rows[0][0].empty()) << script;
        EXPECT_EQ(rows[0].back(), "4") << script << ": the last step clears the stage";
        for (std::size_t c = 1; c < rows[0].size(); ++c) {
            const std::string& kind = rows[0][c];
            // A battle step with "0" in its second row is exempt from the lookup, so its third row
            // need not hold monster ids.
            if (kind == "1" && rows[1][c] != "0") {
                for (const std::string& monster : SplitList(rows[2][c])) {
                    EXPECT_TRUE(monsters.count(monster)) << script << ": monster " << monster;
                }
            } else if (kind == "2") {
                // A box holds triples: an item id, or 0 for something other than an item, then an
                // amount that must be positive. "0,50,1,12,3,1" is 50 of the first sort and 3 of
                // item 12. The third number is not checked.
                const auto box = SplitList(rows[1][c]);
                ASSERT_EQ(box.size() % 3, 0u) << script;
                for (std::size_t i = 0; i < box.size(); i += 3) {
                    EXPECT_TRUE(box[i] == "0" || items.count(box[i])) << script << ": item " << box[i];
                    EXPECT_GT(std::stoi(box[i + 1]), 0) << script;
                }
            } else if (kind == "4") {
                // Pairs of region and stage to open: "0,1,0,2" looks up "0,1" and "0,2". The even
                // count is asserted because the loop reads two pieces at a time; an empty cell
                // opens nothing and passes.
                const auto opened = SplitList(rows[1][c]);
                ASSERT_EQ(opened.size() % 2, 0u) << script;
                for (std::size_t i = 0; i < opened.size(); i += 2) {
                    EXPECT_TRUE(stages.count(opened[i] + "," + opened[i + 1])) << script;
                }
                // The clearing step's third row holds pairs too, led by an id of
                // reference_pet_list and not by a species type.
                const auto rewards = SplitList(rows[2][c]);
                ASSERT_EQ(rewards.size() % 2, 0u) << script;
                for (std::size_t i = 0; i < rewards.size(); i += 2) {
                    EXPECT_TRUE(pets.count(rewards[i])) << script << ": reference pet " << rewards[i];
                }
            }
        }
    }
}

TEST_F(ContentRows, EventScriptsAreWholeTablesThatNameRealThings)
{
    const std::set<std::string> items = Set(server.Column("select id from item;"));
    const std::set<std::string> stages = Set(server.Column("select region_id || ',' || id from adventure_stage_info;"));
    const std::set<std::string> types = Set(server.Column("select type from pet_info;"));
    // All ids are taken from the file names before any script is read, so an open row can name an
    // event that comes later in the order.
    std::set<std::string> events;
    for (const auto& entry : std::filesystem::directory_iterator(ContentTest::SourceFile("events"))) {
        // "event_9.tsv" has the stem "event_9", and cutting the six characters of "event_" leaves
        // "9". The directory must hold only files named this way.
        events.insert(entry.path().stem().string().substr(std::string("event_").size()));
    }
    for (const std::string& event : events) {
        const std::string where = "event " + event;
        const Table rows = ReadTsv(ContentTest::SourceFile("events/event_" + event + ".tsv"));
        ASSERT_GE(rows.size(), 2u) << where;
        EXPECT_EQ(rows[0][0], event) << where;
        // Every script's first row is of type 10, the header, whatever the kind of event.
        EXPECT_EQ(rows[0][1], "10") << where;
        EXPECT_EQ(rows.back()[1], "5") << where << ": the last row completes the event";
        for (const auto& row : rows) {
            ASSERT_EQ(row.size(), rows[0].size()) << where << ": a short last row would be dropped";
            const std::string& type = row[1];
            // These lookups cover every event, while the quest test looks at rewards and
            // conditions of quests alone.
            if (type == "4") {
                for (std::size_t c = 2; c + 1 < row.size() && !row[c].empty(); c += 2) {
                    EXPECT_TRUE(items.count(row[c])) << where << ": reward " << row[c];
                }
            } else if (type == "11") {
                for (std::size_t c = 2; c < row.size() && !row[c].empty(); ++c) {
                    EXPECT_TRUE(events.count(row[c])) << where << ": opens " << row[c];
                }
            } else if (type == "6" && row[2] == "4") {
                EXPECT_TRUE(stages.count(row[3] + "," + row[4])) << where;
            } else if (type == "6" && row[2] == "1") {
                // A condition of kind 1 names a species by its pet_info type, not a monster by its
                // id in monster_info.
                EXPECT_TRUE(types.count(row[3])) << where << ": monster kind " << row[3];
            }
        }
    }
}

} // namespace
} // namespace Lumra
