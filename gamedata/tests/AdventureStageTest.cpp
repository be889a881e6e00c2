// Adventure stage scripts: the comma-list rules, the manager's per-stage and
// per-step questions and draws, loading, and the shipped stage scripts.

#include "gamedata/testkit/StaticDbFixture.h"

#include "framework/LoadFailure.h"
#include "framework/Log.h"
#include "framework/SQLite.h"
#include "framework/Text.h"
#include "framework/testkit/ScriptedRandom.h"
#include "framework/testkit/TempDir.h"
#include "gamedata/StageRules.h"
#include "gamedata/StageScriptPath.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>

using namespace Lumra;
using Lumra::TestKit::cScriptedRandom;
using Lumra::TestKit::cStaticDbFixture;

namespace {

using Pairs = std::vector<std::pair<std::uint32_t, std::uint32_t>>;

// A stage whose script is given inline (UTF-16 text, already parsed).
void AddStage(cGameManager& m, std::uint16_t region, std::uint16_t stage, std::u16string_view text)
{
    // The entry goes straight into the manager's list, past the loader and its checks. Its place
    // in the list is the index GetAdventureStageIndex gives. The text must be set before Parse,
    // and both must be done before the entry is moved away.
    AdventureStage entry;
    entry.region_id = region;
    entry.stage_id = stage;
    entry.script->SetText(text);
    entry.script->Parse();
    m.m_adventureStages.push_back(std::move(entry));
}

// A script file as the content build writes it: UTF-16LE with a byte-order mark.
std::string Utf16File(std::u16string_view text)
{
    // The low byte goes first: 'T' (0x0054) becomes 54 00. Bytes are pushed one at a time because
    // ordinary letters have a zero high byte, which would end a C string.
    std::string bytes = "\xFF\xFE";
    for (char16_t c : text) {
        bytes.push_back(static_cast<char>(c & 0xFF));
        bytes.push_back(static_cast<char>(c >> 8));
    }
    return bytes;
}

// Steps: battle, item box, clear, healing, stamina, gold, experience.
constexpr char16_t kTrial[] = u"Trial\t1\t2\t4\t5\t6\t7\t8\r\n"
                              u"3\t1\t10,3,100\t0,1,1,0\t30\t5\t150\t40\r\n"
                              u"4\t70,71\t\t9,50,8,20\t10\t\t\t\r\n"
                              u"\t\t\t\t16\t\t\t\r\n";

// Monsters 70 and 71 both refer to reference pet 9, whose type 4 matches the one pet_info row. An
// id such as 404 has no row, so the tests can ask for something that does not exist.
const char* kMonstersAndPets = "insert into string_en values (20, '', 'Emberwing');"
                               "insert into string_ja values (20, '', 'ほのおのつばさ');"
                               "insert into pet_info (type, name, level, attribute) values (4, 20, 1, 1);"
                               "insert into reference_pet_list (id, type, cms1, attribute) values (9, 4, 77, 2);"
                               "insert into monster_info (id, refer_pet_id, region_list, emergence_rate) values "
                               "(70, 9, '1', '50'), (71, 9, '1', '50');";

} // namespace

// No text, empty text and a single piece succeed with no pairs, while three pieces are refused. A
// comma at the end adds no piece, and a blank piece between commas reads as 0, so 1,,3,4 gives 1-0
// and 3-4.
TEST(StageRules, NumberPairs)
{
    struct Case {
        const char16_t* text;
        bool ok;
        Pairs pairs;
    } cases[] = {
        {nullptr, true, {}},
        {u"", true, {}},
        {u"5", true, {}},
        {u"5,1,7", false, {}},
        {u"5,1", true, {{5, 1}}},
        {u"1,2,3,4,", true, {{1, 2}, {3, 4}}},
        {u"1,,3,4", true, {{1, 0}, {3, 4}}},
    };
    for (const Case& c : cases) {
        // The leftover pair shows that the output is emptied in each case, also for null and for a
        // refused list.
        Pairs out{{99, 99}};
        EXPECT_EQ(ReadNumberPairs(c.text, out), c.ok) << (c.text ? ToUtf8(c.text) : "null");
        EXPECT_EQ(out, c.pairs) << (c.text ? ToUtf8(c.text) : "null");
    }
}

// A triple is item, largest count, percent. The percent is drawn first, and a count is drawn only
// if that draw is below it. With 10,3,50,11,2,50 the draw 50 fails item 10 and takes no count, 49
// passes for item 11, and 1 % 2 + 1 gives two of it.
TEST(StageRules, ItemBoxDrawsPercentThenCountPerTriple)
{
    struct Case {
        const char16_t* text;
        std::vector<int> draws;
        std::vector<ItemPair> items;
    } cases[] = {
        {u"10,3,100", {0, 0}, {{10, 1}}},
        {u"10,3,100", {99, 2}, {{10, 3}}},
        {u"10,3,100", {99, 5}, {{10, 3}}},            // 5 % 3 + 1
        {u"10,3,50,11,2,50", {50, 49, 1}, {{11, 2}}}, // 50 is not below 50
        {u"10,3,0", {0}, {}},                         // a percent of 0 never gives
        {u"10,0,100,11,1,100", {0, 0}, {{11, 1}}},    // max count 0: nothing drawn
        {u"10,3,100,11,2", {0, 0}, {{10, 1}}},        // unfinished triple ignored
        {nullptr, {}, {}},
    };
    for (const Case& c : cases) {
        // The script lists the draws a case should use up, and Exhausted then catches a rule that
        // takes fewer. The order matters as well: a percent and a count that swap places would
        // read each other's values.
        cScriptedRandom rng(c.draws, 7777);
        std::vector<ItemPair> out{{1, 1}};
        DrawItemBox(c.text, out, rng);
        const std::string label = c.text ? ToUtf8(c.text) : "null";
        EXPECT_EQ(out, c.items) << label;
        EXPECT_TRUE(rng.Exhausted()) << label << " took " << rng.Count();
    }
}

TEST(StageRules, ClearDrawShufflesAPoolOfAtLeastAHundred)
{
    // One draw per pool position: 99 for the shuffle, one for the pick.
    std::optional<std::uint32_t> picked;
    // Weights 30 and 20 put 50 entries into the pool, and 50 blanks fill it to 100. Picking a
    // blank is a success without a reward, so the return value alone does not tell whether
    // something was won.
    cScriptedRandom zeros;
    ASSERT_TRUE(DrawClearReward({{7, 30}, {8, 20}}, picked, zeros));
    EXPECT_EQ(zeros.Count(), 100u);
    // Always choosing position 0 moves the last entry (padding) to the front.
    EXPECT_FALSE(picked.has_value());

    // The pool is now 100 entries of 7 followed by 50 of 8. Drawing zeros brings the last entry to
    // the front, so 8 wins, after 149 shuffle draws and one pick.
    cScriptedRandom big;
    ASSERT_TRUE(DrawClearReward({{7, 100}, {8, 50}}, picked, big));
    EXPECT_EQ(big.Count(), 150u); // no padding past 100
    EXPECT_EQ(picked, 8u);

    // A weight of 0 adds no entry, so the pool is blanks alone. picked still holds 8 from the draw
    // above and must be reset.
    cScriptedRandom none;
    ASSERT_TRUE(DrawClearReward({{7, 0}}, picked, none));
    EXPECT_FALSE(picked.has_value());

    // The weights add up to 80000, which is refused before a single random number is taken.
    cScriptedRandom huge;
    EXPECT_FALSE(DrawClearReward({{7, 40000}, {8, 40000}}, picked, huge));
    EXPECT_EQ(huge.Count(), 0u);
}

TEST(StageRules, ClearWeightsAreShares)
{
    cGameRandom rng(12345);
    std::map<std::uint32_t, int> counts;
    constexpr int kDraws = 4000;
    for (int i = 0; i < kDraws; ++i) {
        std::optional<std::uint32_t> picked;
        ASSERT_TRUE(DrawClearReward({{7, 30}, {8, 20}}, picked, rng));
        // Blanks are counted under 0, an id that neither reward uses.
        ++counts[picked.value_or(0)];
    }
    // With 4000 draws the standard error of a share near 0.5 is about 0.008, so a tolerance of
    // 0.04 leaves room for about five of them. The blank half comes from padding a total weight of
    // 50 up to 100.
    EXPECT_NEAR(counts[0] / double(kDraws), 0.5, 0.04);
    EXPECT_NEAR(counts[7] / double(kDraws), 0.3, 0.04);
    EXPECT_NEAR(counts[8] / double(kDraws), 0.2, 0.04);
}

TEST(AdventureStages, StageQuestionsReadColumnZero)
{
    // Column 0 belongs to the stage: name in row 0, level in row 1, stamina in row 2. The rest of
    // row 0 lists the step kinds, and step i keeps its data in column i + 1 below its kind. For
    // the trial that gives Trial, 3, 4 and seven kinds.
    cGameManager m;
    AddStage(m, 1, 2, kTrial);
    AddStage(m, 1, 3, u"\t1\r\n3\t0\r\n");           // no name
    AddStage(m, 1, 4, u"");                          // never read
    AddStage(m, 0x0102, 2, u"Other\t7\r\n1\t1\r\n"); // region compared whole

    // Indexes follow the order of the AddStage calls. Region 0x0102 shares stage 2 with the trial,
    // so comparing less than the full region number could find the wrong stage. Asking for 2, 1
    // checks that region and stage are not swapped.
    std::size_t index = 9;
    ASSERT_TRUE(m.GetAdventureStageIndex(1, 2, index));
    EXPECT_EQ(index, 0u);
    ASSERT_TRUE(m.GetAdventureStageIndex(0x0102, 2, index));
    EXPECT_EQ(index, 3u);
    EXPECT_FALSE(m.GetAdventureStageIndex(2, 1, index));

    std::u16string name;
    std::uint32_t level = 0;
    std::uint16_t stamina = 0;
    std::vector<std::int32_t> steps;
    ASSERT_TRUE(m.GetAdventureStageName(1, 2, name));
    EXPECT_EQ(name, u"Trial");
    ASSERT_TRUE(m.GetAdventureStageLevel(1, 2, level));
    EXPECT_EQ(level, 3u);
    ASSERT_TRUE(m.GetAdventureStamina(1, 2, stamina));
    EXPECT_EQ(stamina, 4u);
    ASSERT_TRUE(m.GetAdventureStageStep(1, 2, steps));
    EXPECT_EQ(steps, (std::vector<std::int32_t>{1, 2, 4, 5, 6, 7, 8}));
    // steps still holds seven kinds from the trial; getting 7 alone shows that the list is
    // replaced, not extended.
    ASSERT_TRUE(m.GetAdventureStageStep(0x0102, 2, steps));
    EXPECT_EQ(steps, (std::vector<std::int32_t>{7}));

    int logged = 0;
    // The sink counts lines of any level. Stage 3 has no name, stage 4 has no rows and stage 9
    // does not exist; a plain false is the whole answer for them, with nothing logged.
    GetLog()->SetSink([&](int, const std::u16string&) { ++logged; });
    for (std::uint16_t stage : {3, 4, 9}) {
        EXPECT_FALSE(m.GetAdventureStageName(1, stage, name)) << stage;
        EXPECT_FALSE(m.GetAdventureStageLevel(1, stage, level)) << stage;
        EXPECT_FALSE(m.GetAdventureStamina(1, stage, stamina)) << stage;
        EXPECT_FALSE(m.GetAdventureStageStep(1, stage, steps)) << stage;
        std::int32_t gold = 0;
        EXPECT_FALSE(m.GetAdventureGolds(1, stage, 0, gold)) << stage;
    }
    // A stage of one row: level and stamina read as 0, quietly.
    AddStage(m, 5, 0, u"Short\t7\r\n");
    ASSERT_TRUE(m.GetAdventureStageLevel(5, 0, level));
    EXPECT_EQ(level, 0u);
    // The sink refers to the local counter, so it has to be taken out before the counter goes out
    // of scope.
    GetLog()->SetSink(nullptr);
    EXPECT_EQ(logged, 0);
}

namespace {

// The monsters and pets of both databases, and the trial as stage 2 of region 1.
void AdventureStagesWithTrial(cStaticDbFixture& f)
{
    // The same rows go into both databases, and before Init. A failing ASSERT leaves this helper
    // but not its caller, so callers wrap the call in ASSERT_NO_FATAL_FAILURE to stop as well.
    f.Game(kMonstersAndPets);
    f.Server(kMonstersAndPets);
    ASSERT_TRUE(f.Init());
    AddStage(f.Manager(), 1, 2, kTrial);
}

} // namespace

TEST(AdventureStages, StepsAnswerOnlyForTheirKind)
{
    cStaticDbFixture f;
    ASSERT_NO_FATAL_FAILURE(AdventureStagesWithTrial(f));
    cGameManager& m = f.Manager();
    // Row 1 says whether a battle column is a fight, and row 2 names its monsters. Step 0 has a 0
    // there, step 1 names 70 and the missing 404, and step 2 has a 1 with no monsters under it.
    // Lines here end in a bare line feed, which parses as well.
    AddStage(m, 1, 5,
             u"Odd\t1\t1\t1\t4\n"
             u"1\t0\t1\t1\t5,1,7\n"
             u"1\t\t70,404\t\t5\n");

    // Both monster ids come back in one group, and the stale group put in here must be gone.
    std::vector<std::vector<std::uint32_t>> battle{{1}};
    ASSERT_TRUE(m.GetAdventureStageBattle(1, 2, 0, battle));
    EXPECT_EQ(battle, (std::vector<std::vector<std::uint32_t>>{{70, 71}}));
    ASSERT_TRUE(m.GetAdventureStageBattle(1, 5, 0, battle)); // row 1 is 0: no fight
    EXPECT_TRUE(battle.empty());
    EXPECT_FALSE(m.GetAdventureStageBattle(1, 5, 1, battle)); // 404 is no monster
    EXPECT_FALSE(m.GetAdventureStageBattle(1, 5, 2, battle)); // a fight without monsters

    // Step 1 reads 10,3,100: 99 is below 100, then 2 % 3 + 1 gives three of item 10.
    cScriptedRandom box{99, 2};
    std::vector<ItemPair> items;
    ASSERT_TRUE(m.GetAdventureStageItemBox(1, 2, 1, items, box));
    EXPECT_EQ(items, (std::vector<ItemPair>{{10, 3}}));
    EXPECT_TRUE(box.Exhausted());

    // The cure mask is kept only when rand() % 3 is 0.
    for (const auto& [draw, mask] : {std::pair{0, 16u}, std::pair{3, 16u}, std::pair{1, 0u}, std::pair{5, 0u}}) {
        // The mask 16 stands in row 3, below hp 30 and mp 10, which are given whatever the draw
        // is. Draw 3 keeps the mask because 3 % 3 is 0; draw 5 leaves 2 and drops it. cure starts
        // at 99, so a dropped mask has to be written as 0.
        cScriptedRandom heal{draw};
        std::int32_t hp = 0, mp = 0;
        std::uint32_t cure = 99;
        ASSERT_TRUE(m.GetAdventureHealingInfo(1, 2, 3, hp, mp, cure, heal));
        EXPECT_EQ(hp, 30);
        EXPECT_EQ(mp, 10);
        EXPECT_EQ(cure, mask) << draw;
        EXPECT_TRUE(heal.Exhausted());
    }

    std::uint16_t stamina = 0;
    std::int32_t gold = 0;
    std::uint32_t exp = 0;
    // These three kinds read a single number from row 1 of their column and take no random number.
    ASSERT_TRUE(m.GetAdventureStaminaUp(1, 2, 4, stamina));
    EXPECT_EQ(stamina, 5u);
    ASSERT_TRUE(m.GetAdventureGolds(1, 2, 5, gold));
    EXPECT_EQ(gold, 150);
    ASSERT_TRUE(m.GetAdventureExp(1, 2, 6, exp));
    EXPECT_EQ(exp, 40u);

    // Another kind, a step past the last column, or no such stage.
    cScriptedRandom untouched;
    std::int32_t hp = 0, mp = 0;
    std::uint32_t cure = 0;
    // Step 0 has a 1 in row 1, which would read as one gold if the kind were not compared first.
    EXPECT_FALSE(m.GetAdventureGolds(1, 2, 0, gold));
    EXPECT_FALSE(m.GetAdventureExp(1, 2, 5, exp));
    EXPECT_FALSE(m.GetAdventureStaminaUp(1, 2, 7, stamina));
    // Adding one to this step in 32 bits wraps to 0, the column of the stage name, so the range
    // test has to hold for the largest value too.
    EXPECT_FALSE(m.GetAdventureStaminaUp(1, 2, 0xFFFFFFFFu, stamina));
    EXPECT_FALSE(m.GetAdventureStageItemBox(1, 2, 0, items, untouched));
    EXPECT_FALSE(m.GetAdventureHealingInfo(1, 2, 1, hp, mp, cure, untouched));
    EXPECT_FALSE(m.GetAdventureStageBattle(1, 2, 1, battle));
    EXPECT_FALSE(m.GetAdventureStageBattle(2, 2, 0, battle));
    // Refusals come before drawing, so a wrong question does not shift the random numbers that
    // later calls get.
    EXPECT_EQ(untouched.Count(), 0u);
}

TEST(AdventureStages, ClearStepPairsAndDraw)
{
    cStaticDbFixture f;
    ASSERT_NO_FATAL_FAILURE(AdventureStagesWithTrial(f));
    cGameManager& m = f.Manager();
    // In stage 5 the first clear column holds 5,1,7 for the stages it opens and 5 for its pets,
    // and the second holds a valid 1,1. In stage 6 a search from column 0 would stop at the name
    // and miss the 2,2 in column 2. Stage 7 has a battle as its one step.
    AddStage(m, 1, 5, u"Odd\t1\t4\t4\n1\t1\t5,1,7\t1,1\n1\t70\t5\t\n");
    AddStage(m, 1, 6, u"4 Winds\t1\t4\n1\t1\t2,2\n1\t70\t7,10\n"); // name reads as kind 4
    AddStage(m, 1, 7, u"No clear\t1\n1\t1\n1\t70\n");

    std::vector<std::pair<std::uint16_t, std::uint16_t>> opens{{9, 9}};
    Pairs pets{{9, 9}};
    // Row 1 of the clear column lists the stages it opens as region and stage, so 0,1,1,0 opens
    // 0-1 and 1-0. Row 2 lists reference pets with their weights.
    ASSERT_TRUE(m.GetAdventureRewardsOnClearStep(1, 2, opens));
    EXPECT_EQ(opens, (std::vector<std::pair<std::uint16_t, std::uint16_t>>{{0, 1}, {1, 0}}));
    ASSERT_TRUE(m.GetAdventureClearRewards(1, 2, pets));
    EXPECT_EQ(pets, (Pairs{{9, 50}, {8, 20}}));

    // The first clear column decides, even when a later one would parse.
    EXPECT_FALSE(m.GetAdventureRewardsOnClearStep(1, 5, opens));
    ASSERT_TRUE(m.GetAdventureClearRewards(1, 5, pets)); // "5": a single piece
    EXPECT_TRUE(pets.empty());

    ASSERT_TRUE(m.GetAdventureRewardsOnClearStep(1, 6, opens));
    EXPECT_EQ(opens, (std::vector<std::pair<std::uint16_t, std::uint16_t>>{{2, 2}}));

    // Without a clear step the answer is a refusal, and the 2-2 left over from stage 6 is emptied
    // out as well.
    EXPECT_FALSE(m.GetAdventureRewardsOnClearStep(1, 7, opens));
    EXPECT_TRUE(opens.empty());
    EXPECT_FALSE(m.GetAdventureClearRewards(1, 8, pets));

    // The pet comes from the server copy.
    std::vector<ReferencePetInfo> won{ReferencePetInfo{}};
    cScriptedRandom sure;
    ASSERT_TRUE(m.PickAdventureClearRewards({{9, 100}}, won, sure));
    ASSERT_EQ(won.size(), 1u);
    EXPECT_EQ(won[0].id, 9u);
    EXPECT_EQ(won[0].type, 4u);
    EXPECT_EQ(won[0].attribute, 2u);
    EXPECT_EQ(won[0].genome.cms[0], 77u);
    EXPECT_EQ(sure.Count(), 100u);

    // The draw itself can pick 404, but that id has no row, so the call fails and the pet won
    // before is cleared.
    cScriptedRandom missing;
    EXPECT_FALSE(m.PickAdventureClearRewards({{404, 100}}, won, missing));
    EXPECT_TRUE(won.empty());

    // An empty reward list is a success with nothing won, and no random number is taken for it.
    cScriptedRandom nothing;
    EXPECT_TRUE(m.PickAdventureClearRewards({}, won, nothing));
    EXPECT_TRUE(won.empty());
    EXPECT_EQ(nothing.Count(), 0u);
}

TEST(AdventureStages, LoadingReadsEveryScriptOnceOrNothing)
{
    cStaticDbFixture f;
    // The rows name two scripts, and one bad script must leave the list empty even though the
    // other reads well. Loading stages needs the databases open but not Init.
    f.Server("insert into adventure_stage_info (region_id, id, script_name) values "
             "(0, 0, 'Stages/a.pest'), (0, 1, 'Stages/b.pest');");
    f.Open();
    cGameManager& m = f.Manager();
    // Script names are relative to the working directory, so the test moves into the fixture's
    // folder for as long as cwd lives.
    TestKit::cScopedCwd cwd(f.Dir().Path());
    // This battle has a 1 in row 1 and no monsters, which GetAdventureStageBattle refuses, yet the
    // script is accepted by the load that succeeds below. Loading does not settle whether a battle
    // can be fought.
    f.Dir().Write("Stages/a.pest", Utf16File(u"Alpha\t1\r\n2\t1\r\n3\t\r\n"));

    std::vector<std::u16string> lines;
    // Lines of the fail level are kept and others dropped. The last one has to name the script,
    // since a plain false does not say which of the two was missing.
    GetLog()->SetSink([&](int level, const std::u16string& line) {
        if (level == kLogFail) {
            lines.push_back(line);
        }
    });
    EXPECT_FALSE(m.LoadAdventureStages()); // b is missing
    GetLog()->SetSink(nullptr);
    EXPECT_TRUE(m.m_adventureStages.empty());
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(ToUtf8(lines.back()).find("Stages/b.pest"), std::string::npos);

    // An empty file has no rows: still a failure.
    f.Dir().Write("Stages/b.pest", Utf16File(u""));
    EXPECT_FALSE(m.LoadAdventureStages());

    f.Dir().Write("Stages/b.pest", Utf16File(u"Beta\t4\t8\n5\t1\t3\n"));
    // A failed load leaves nothing behind that blocks another try on the same manager.
    ASSERT_TRUE(m.LoadAdventureStages());
    ASSERT_EQ(m.m_adventureStages.size(), 2u);
    std::u16string name;
    ASSERT_TRUE(m.GetAdventureStageName(0, 1, name));
    EXPECT_EQ(name, u"Beta");

    // Loaded once: a changed file is not read again.
    f.Dir().Write("Stages/b.pest", Utf16File(u"Gamma\t4\n"));
    ASSERT_TRUE(m.LoadAdventureStages());
    ASSERT_TRUE(m.GetAdventureStageName(0, 1, name));
    EXPECT_EQ(name, u"Beta");
}

TEST(AdventureStages, LoadingFailsOnAnEmptyScriptName)
{
    cStaticDbFixture f;
    // An empty name is no stage script path, so the row makes the load fail and is not skipped
    // over.
    f.Server("insert into adventure_stage_info (region_id, id, script_name) values (0, 0, '');");
    f.Open();
    EXPECT_FALSE(f.Manager().LoadAdventureStages());
    EXPECT_TRUE(f.Manager().m_adventureStages.empty());
}

TEST(AdventureStages, ScriptPathsStayInsideTheStageFolder)
{
    // A path must start with exactly Stages/, upper case S included, and go on with pieces that
    // are neither empty nor a bare . or .. between slashes. Backslashes and colons are refused
    // too. A piece that merely begins with two dots, as in Stages/..pest, is an ordinary name.
    const struct {
        std::u16string_view path;
        bool opened;
    } cases[] = {
        {u"Stages/stage_0_0.pest", true},
        {u"Stages/extra/stage_9.pest", true},
        {u"Stages/..pest", true},
        {u"", false},
        {u"stage_0_0.pest", false},
        {u"Stages/", false},
        {u"Stages", false},
        {u"/etc/passwd", false},
        {u"/work/Stages/a.pest", false},
        {u"../Stages/a.pest", false},
        {u"Stages/../DB/user.db", false},
        {u"Stages/a/../../DB/user.db", false},
        {u"Stages/..", false},
        {u"Stages/./a.pest", false},
        {u"Stages//a.pest", false},
        {u"Stages/a.pest/", false},
        {u"Stages\\..\\DB\\user.db", false},
        {u"Stages/..\\user.db", false},
        {u"C:/Stages/a.pest", false},
        {u"Stages/C:a.pest", false},
        {std::u16string_view(u"Stages/a.pest\0/../../x", 22), false},
        {u"stages/a.pest", false},
    };
    // The entry with a zero character is given its length, 22, because a view built from the plain
    // literal would stop after Stages/a.pest and test an allowed path.
    for (const auto& c : cases) {
        EXPECT_EQ(IsStageScriptPath(c.path), c.opened) << ToUtf8(c.path);
    }
}

TEST(AdventureStages, ScriptOutsideTheStageFolderIsNeverRead)
{
    // Both files exist and parse: only the path keeps them out.
    for (const char* name : {"'Stages/../outside.pest'", "'/ABS/outside.pest'"}) {
        cStaticDbFixture f;
        f.Dir().Write("outside.pest", Utf16File(u"Secret\t1\n2\t1\n"));
        std::string row = name;
        const std::string absolute = f.Dir().File("outside.pest");
        // The absolute path depends on the fixture's folder, so the 17 characters of
        // /ABS/outside.pest are replaced here, inside their quotes. The relative row does not
        // contain them and stays as it is.
        if (const auto at = row.find("/ABS/outside.pest"); at != std::string::npos) {
            row.replace(at, 17, absolute);
        }
        f.Server("insert into adventure_stage_info (region_id, id, script_name) values (0, 0, " + row + ");");
        f.Open();
        TestKit::cScopedCwd cwd(f.Dir().Path());
        // Stages has to exist: otherwise Stages/../outside.pest could fail to open because a
        // folder is missing, and the test would pass without the path rule.
        std::filesystem::create_directories(f.Dir().Path() / "Stages");
        EXPECT_FALSE(f.Manager().LoadAdventureStages()) << row;
        EXPECT_TRUE(f.Manager().m_adventureStages.empty()) << row;
    }
}

// A damaged shipped script (one changed line break runs its first two rows
// together) is refused at load and named with its reason, so the start can
// say so instead of failing later at a black screen.
TEST(AdventureStages, ADamagedScriptIsRefusedAndNamed)
{
    // Binary mode keeps the line endings and the byte-order mark as stored, so offsets into the
    // string are offsets into the file.
    std::ifstream in(std::string(WYRM_GAME_DIR) + "/Stages/stage_0_0.pest", std::ios::binary);
    const std::string shipped{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    ASSERT_GT(shipped.size(), 29u);
    // After the two-byte mark, offset 28 is the low byte of the fourteenth character. Changing it
    // leaves the high byte at 29 alone, so the text is still valid UTF-16 and just the row break
    // is lost.
    ASSERT_EQ(shipped[28], '\n') << "the first line feed";
    // Turned into x, the line feed no longer separates the rows; turned into a tab, it starts a
    // new column instead. The two cases therefore report different columns. The emptied file lacks
    // even the byte-order mark.
    const struct {
        const char* damage;
        std::string bytes;
        const char* reason;
    } cases[] = {
        {"line feed changed", shipped.substr(0, 28) + 'x' + shipped.substr(29), "column 5 is not a step kind"},
        {"line feed a tab", shipped.substr(0, 28) + '\t' + shipped.substr(29), "column 8 is not a step kind"},
        {"emptied", "", "empty"},
        {"name cut", Utf16File(u"\t1\t4\n1\t1\n"), "no stage name"},
    };
    for (const auto& c : cases) {
        cStaticDbFixture f;
        f.Server(
            "insert into adventure_stage_info (region_id, id, script_name) values (0, 0, 'Stages/stage_0_0.pest');");
        f.Open();
        TestKit::cScopedCwd cwd(f.Dir().Path());
        f.Dir().Write("Stages/stage_0_0.pest", c.bytes);
        // The last failure is kept outside the manager and the cases share one path, so a failure
        // left by an earlier case could pass for this one.
        ClearLoadFailure();
        EXPECT_FALSE(f.Manager().LoadAdventureStages()) << c.damage;
        EXPECT_EQ(LastLoadFailure().path, u"Stages/stage_0_0.pest") << c.damage;
        EXPECT_NE(ToUtf8(LastLoadFailure().reason).find(c.reason), std::string::npos)
            << c.damage << ": " << ToUtf8(LastLoadFailure().reason);
        EXPECT_TRUE(IsDamagedFile(LastLoadFailure())) << c.damage;
    }
}

// Every shipped stage loads, and every step names monsters, items, stages
// and reference pets that exist.
TEST(AdventureStagesRealContent, ShippedScriptsLoadAndNameWhatExists)
{
    const std::string gameDir = WYRM_GAME_DIR;
    TestKit::cTempDir dir;
    // The user database is opened as a copy, and the config path below points into the temporary
    // folder too, to keep writes out of the shipped folder.
    std::filesystem::copy_file(gameDir + "/DB/user.init.db", dir.File("user.db"));
    // The manager is handed pointers to these databases, so they are declared before it and
    // outlive it.
    cSQLite game, user;
    ASSERT_NO_FATAL_FAILURE(TestKit::OpenGameDatabases(game, user, gameDir + "/DB/brisale.db", dir.File("user.db"),
                                                       gameDir + "/DB/server.db"));
    cGameManager m;
    m.SetDatabases(&game, &user);
    m.SetConfigPath(dir.File("config.eca"));
    ASSERT_TRUE(m.Init());

    TestKit::cScopedCwd cwd(gameDir);
    ASSERT_TRUE(m.LoadAdventureStages());
    ASSERT_FALSE(m.m_adventureStages.empty());

    // Collected before the checks, as a stage may open one that comes later in the list.
    std::set<std::pair<std::uint16_t, std::uint16_t>> stages;
    for (const AdventureStage& stage : m.m_adventureStages) {
        stages.emplace(stage.region_id, stage.stage_id);
    }
    // A draw of 0 is below a percent of 1 or more, gives a count of 0 % n + 1 = 1, and keeps the
    // cure mask of a healing step.
    cScriptedRandom always(std::vector<int>{}, 0); // every box gives every item
    for (const AdventureStage& stage : m.m_adventureStages) {
        const std::uint16_t r = stage.region_id, s = stage.stage_id;
        SCOPED_TRACE(ToUtf8(stage.script_name));
        std::u16string name;
        std::uint32_t level = 0;
        std::uint16_t stamina = 0;
        std::vector<std::int32_t> steps;
        EXPECT_TRUE(m.GetAdventureStageName(r, s, name));
        EXPECT_TRUE(m.GetAdventureStageLevel(r, s, level));
        // A missing level reads as 0 with a true answer, so the return value is not enough here.
        EXPECT_GT(level, 0u);
        EXPECT_TRUE(m.GetAdventureStamina(r, s, stamina));
        // steps.back() needs a filled list, so a refusal ends the test here instead of going on.
        ASSERT_TRUE(m.GetAdventureStageStep(r, s, steps));
        EXPECT_EQ(steps.back(), kStepClear) << "the last step clears the stage";

        for (std::uint32_t i = 0; i < steps.size(); ++i) {
            SCOPED_TRACE(i);
            switch (steps[i]) {
            case kStepBattle: {
                std::vector<std::vector<std::uint32_t>> battle;
                // A true answer already means that the named monsters were found; a column marked
                // as no fight is accepted too.
                EXPECT_TRUE(m.GetAdventureStageBattle(r, s, i, battle));
                break;
            }
            case kStepItemBox: {
                std::vector<ItemPair> items;
                EXPECT_TRUE(m.GetAdventureStageItemBox(r, s, i, items, always));
                EXPECT_FALSE(items.empty());
                for (const ItemPair& item : items) {
                    ItemInfo info;
                    EXPECT_TRUE(m.GetItemInfo(item.item_id, info, false)) << "item " << item.item_id;
                }
                break;
            }
            case kStepHealing: {
                std::int32_t hp = 0, mp = 0;
                std::uint32_t cure = 0;
                EXPECT_TRUE(m.GetAdventureHealingInfo(r, s, i, hp, mp, cure, always));
                // One of the two may be 0, but not both.
                EXPECT_GT(hp + mp, 0);
                break;
            }
            case kStepStaminaUp: {
                std::uint16_t up = 0;
                EXPECT_TRUE(m.GetAdventureStaminaUp(r, s, i, up));
                EXPECT_GT(up, 0u);
                break;
            }
            case kStepGold: {
                std::int32_t gold = 0;
                EXPECT_TRUE(m.GetAdventureGolds(r, s, i, gold));
                EXPECT_GT(gold, 0);
                break;
            }
            case kStepExp: {
                std::uint32_t exp = 0;
                EXPECT_TRUE(m.GetAdventureExp(r, s, i, exp));
                EXPECT_GT(exp, 0u);
                break;
            }
            // The clear data is asked for by stage, not by step, and is checked once after the
            // loop.
            case kStepClear:
                break;
            default:
                ADD_FAILURE() << "unknown step kind " << steps[i];
            }
        }

        std::vector<std::pair<std::uint16_t, std::uint16_t>> opens;
        ASSERT_TRUE(m.GetAdventureRewardsOnClearStep(r, s, opens));
        for (const auto& next : opens) {
            EXPECT_TRUE(stages.count(next)) << "opens " << next.first << "-" << next.second;
        }
        Pairs pets;
        ASSERT_TRUE(m.GetAdventureClearRewards(r, s, pets));
        std::uint32_t total = 0;
        for (const auto& [id, weight] : pets) {
            ReferencePetInfo pet;
            EXPECT_TRUE(cGameManager::ReadReferencePetInfo(user, id, pet)) << "reference pet " << id;
            total += weight;
        }
        // Past 100 no blanks are added, and a weight turns into a share of the total: 100 and 50
        // would mean 100 in 150.
        EXPECT_LE(total, 100u) << "clear weights are percentages";
    }
}
