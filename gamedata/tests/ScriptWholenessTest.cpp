// The shipped event and stage scripts, damaged as a full disk or a bad copy
// leaves them: each is refused at load and named with its row and reason,
// never read as rows of zeros.

#include "gamedata/testkit/LoadOnlyEvent.h"
#include "gamedata/testkit/StaticDbFixture.h"

#include "framework/LoadFailure.h"
#include "framework/ShippedFiles.h"
#include "framework/Text.h"
#include "framework/testkit/TempDir.h"
#include "gamedata/Event.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

using namespace Lumra;

namespace {

std::string WholenessShipped(const std::string& name)
{
    std::ifstream in(std::string(WYRM_GAME_DIR) + "/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A stage script loaded through the manager as the game loads it; the
// failure it leaves when refused.
struct WholenessStage {
    WholenessStage(std::uint16_t region, std::uint16_t stage, std::string path) : file(std::move(path))
    {
        f.Server("insert into adventure_stage_info (region_id, id, script_name) values (" + std::to_string(region) +
                 ", " + std::to_string(stage) + ", '" + file + "');");
        // The shipped game's reference pets, which clear steps reward.
        f.Server("attach '" + std::string(WYRM_GAME_DIR) +
                 "/DB/server.db' as shipped; insert into reference_pet_list select * from shipped.reference_pet_list; "
                 "detach shipped;");
        f.Open();
    }
    bool Loads(const std::string& bytes)
    {
        f.Dir().Write(file, bytes);
        f.Manager().m_adventureStages.clear();
        ClearLoadFailure();
        return f.Manager().LoadAdventureStages();
    }
    // Loads, or (`reason` not empty) is refused, naming the file and why.
    void ExpectLoads(const std::string& bytes, const char* reason)
    {
        const bool loads = Loads(bytes);
        if (reason[0] == '\0') {
            EXPECT_TRUE(loads) << ToUtf8(LastLoadFailure().reason);
            return;
        }
        EXPECT_FALSE(loads);
        EXPECT_EQ(ToUtf8(LastLoadFailure().path), file);
        EXPECT_NE(ToUtf8(LastLoadFailure().reason).find(reason), std::string::npos) << ToUtf8(LastLoadFailure().reason);
    }
    TestKit::cStaticDbFixture f;
    std::string file;
    TestKit::cScopedCwd cwd{f.Dir().Path()};
};

// The failure names the file and a row, and the file is there: the player
// is told it is damaged, not missing.
void ExpectWholenessNamed(const char* file)
{
    EXPECT_EQ(ToUtf8(LastLoadFailure().path), file);
    const std::string reason = ToUtf8(LastLoadFailure().reason);
    EXPECT_NE(reason.find("row "), std::string::npos) << reason;
    EXPECT_TRUE(IsDamagedFile(LastLoadFailure())) << reason;
}

} // namespace

// Each shipped script cut to half its length: the rows that are left are
// whole, the one cut is not, and the file is named with that row.
TEST(ScriptWholeness, EveryShippedScriptCutInHalfIsRefusedAndNamed)
{
    const struct {
        const char* file;
        std::uint32_t event;
        std::uint16_t region;
        std::uint16_t stage;
    } cases[] = {
        {"Events/event_9.pest", 9, 0, 0},         {"Events/event_10000.pest", 10000, 0, 0},
        {"Events/event_50000.pest", 50000, 0, 0}, {"Stages/stage_0_0.pest", 0, 0, 0},
        {"Stages/stage_1_0.pest", 0, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string shipped = WholenessShipped(c.file);
        ASSERT_GT(shipped.size(), 20u);
        const std::string half = shipped.substr(0, shipped.size() / 2);
        if (c.event != 0) {
            TestKit::cTempDir dir;
            TestKit::cScopedCwd cwd(dir.Path());
            dir.Write(c.file, shipped);
            cLoadOnlyEvent event;
            ASSERT_TRUE(event.Load(c.event)) << "the shipped script loads";
            dir.Write(c.file, half);
            ClearLoadFailure();
            EXPECT_FALSE(event.Load(c.event));
            EXPECT_EQ(event.Table().GetRowCount(), 0u) << "nothing of it runs";
            ExpectWholenessNamed(c.file);
        } else {
            WholenessStage stage(c.region, c.stage, c.file);
            ASSERT_TRUE(stage.Loads(shipped)) << "the shipped script loads";
            EXPECT_FALSE(stage.Loads(half));
            ExpectWholenessNamed(c.file);
        }
    }
}

// A stage script with any one byte after its first row changed: a level, a
// cost, a list, a separator or a line break. Every one is refused.
TEST(ScriptWholeness, AStageScriptWithAByteChangedAfterItsFirstRowIsRefused)
{
    for (const char* file : {"Stages/stage_0_0.pest", "Stages/stage_1_0.pest"}) {
        SCOPED_TRACE(file);
        const std::string shipped = WholenessShipped(file);
        std::size_t firstRowEnd = 0;
        for (std::size_t i = 2; i + 1 < shipped.size(); i += 2) {
            if (shipped[i] == '\n' && shipped[i + 1] == '\0') {
                firstRowEnd = i + 2;
                break;
            }
        }
        ASSERT_GT(firstRowEnd, 0u);
        WholenessStage stage(file[13] == '1' ? 1 : 0, 0, file);
        ASSERT_TRUE(stage.Loads(shipped));
        int loaded = 0;
        for (std::size_t at = firstRowEnd; at < shipped.size(); ++at) {
            std::string flipped = shipped;
            flipped[at] = static_cast<char>(flipped[at] ^ 0xFF);
            if (stage.Loads(flipped)) {
                ++loaded;
                ADD_FAILURE() << "byte " << at << " changed still loads";
                continue;
            }
            EXPECT_EQ(ToUtf8(LastLoadFailure().path), file) << at;
        }
        EXPECT_EQ(loaded, 0);
    }
}

// A clear step's list cut inside, "1," for "1,1,1,2,1,3,2,0", is refused with
// its row and column; the pair lists, item triples and monster lists whole
// are read as before.
TEST(ScriptWholeness, ListsCutInsideAreRefused)
{
    WholenessStage stage(0, 0, "Stages/stage_0_0.pest");
    const auto file = [](std::u16string_view clear) {
        std::u16string text = u"\xFEFF";
        text += u"Trial\t1\t2\t4\n3\t1\t10,3,100\t";
        text += clear;
        text += u"\n4\t70,71\t\t9,50\n";
        std::string bytes;
        for (char16_t c : text) {
            bytes.push_back(static_cast<char>(c & 0xFF));
            bytes.push_back(static_cast<char>(c >> 8));
        }
        return bytes;
    };
    // Its clear step rewards pet 9, one the game is made to know.
    stage.f.Server("insert into reference_pet_list (id, type) values (9, 1);");
    EXPECT_TRUE(stage.Loads(file(u"1,1,1,2,1,3,2,0")));
    EXPECT_TRUE(stage.Loads(file(u"")));
    for (const char16_t* cut : {u"1,", u"1,1,1", u",1", u"1,,2,0"}) {
        EXPECT_FALSE(stage.Loads(file(cut))) << ToUtf8(cut);
        EXPECT_NE(ToUtf8(LastLoadFailure().reason).find("row 2, column 4"), std::string::npos)
            << ToUtf8(LastLoadFailure().reason);
    }
}

namespace {

std::string WholenessUtf16(std::u16string_view text)
{
    std::string bytes = "\xFF\xFE";
    for (char16_t c : text) {
        bytes.push_back(static_cast<char>(c & 0xFF));
        bytes.push_back(static_cast<char>(c >> 8));
    }
    return bytes;
}

// The rows of a UTF-16 script, each with its line break (the byte order mark
// kept apart).
std::vector<std::string> WholenessRows(const std::string& script)
{
    std::vector<std::string> rows;
    std::string row;
    for (std::size_t i = 2; i + 1 < script.size(); i += 2) {
        row += script.substr(i, 2);
        if (script[i] == '\n' && script[i + 1] == '\0') {
            rows.push_back(row);
            row.clear();
        }
    }
    return rows;
}

} // namespace

// An event row reads only cells it can use: numbers where it reads numbers,
// every jump (a yes/no popup's two, a condition check's two, the two jump
// kinds') a row of the script past its header, a condition's arguments in
// whole groups of its kind, and nothing after the empty cell that ends a
// list. Anything else is refused with its row, never run as zeros (a target
// read as 0 is the header row).
TEST(ScriptWholeness, EventRowsThatLeadNowhereOrAreNotWholeAreRefused)
{
    // Five rows; row 3 is the row under test.
    const auto script = [](std::u16string_view row) {
        std::u16string text = u"77\t10\t30100\t0\t30101\t30102\t30103\n";
        text += u"\t0\t2\t1\t30104\t\t\n";
        text += row;
        text += u"\n\t7\t\t\t\t\t\n\t5\t\t\t\t\t\n";
        return WholenessUtf16(text);
    };
    const struct {
        const char16_t* row;
        const char* reason; // empty: the row is whole
    } cases[] = {
        {u"\t1\t4\t5\t30105\t\t", ""},
        {u"\t1\t0\t5\t30105\t\t", "column 3 leads to row 0"},
        {u"\t1\t4\t1\t30105\t\t", "column 4 leads to row 1"},
        {u"\t1\t4\t6\t30105\t\t", "column 4 leads to row 6"},
        {u"\t1\t4\tx\t30105\t\t", "column 4 is not a number"},
        {u"\t3\t4\t9\t\t\t", "column 4 leads to row 9"},
        {u"\t8\t0\t\t\t\t", "column 3 leads to row 0"},
        {u"\t9\t5\t\t\t\t", ""},
        {u"\t9\t12\t\t\t\t", "column 3 leads to row 12"},
        {u"\t0\t2\t1\t30105\t\t", ""},
        {u"\t0\t2\t\t30105\t\t", "column 4 is not a number"},
        {u"\t0\t2\t1\tword\t\t", "column 5 is not a number"},
        {u"\t2\t30105\t\t\t\t", ""},
        {u"\t2\tAhoy\t\t\t\t", ""},
        {u"\t1\t4\t5\tSail?\t\t", ""},
        {u"\t6\t0\t101\t3\t\t", ""},
        {u"\t6\t0\t101\t\t\t", "holds 1 arguments where whole groups of 2"},
        {u"\t6\t1\t4\t\t3\t", "column 5 is empty inside its list"},
        {u"\t6\t5\t1\t2\t3\t", "holds 3 arguments where whole groups of 4"},
        {u"\t6\t2\t\t\t\t", ""},
        {u"\t6\t4\t0\tz\t\t", "column 5 is not a number"},
        {u"\t4\t209\t3\t\t\t", ""},
        {u"\t4\t209\t\t\t\t", "holds 1 arguments"},
        // Items from none to a full stack, given or asked for; none taken away.
        {u"\t4\t209\t99\t209\t0\t", ""},
        {u"\t4\t209\t4294967295\t\t\t", "column 4 counts items out of range (0 to 99)"},
        {u"\t4\t209\t100\t\t\t", "column 4 counts items out of range"},
        {u"\t4\t209\t-1\t\t\t", "column 4 counts items out of range"},
        {u"\t4\t209\t1\t209\t65536\t", "column 6 counts items out of range"},
        {u"\t6\t0\t101\t99\t\t", ""},
        {u"\t6\t0\t101\t100\t\t", "column 5 counts items out of range"},
        {u"\t11\t13\t41\t\t\t", ""},
        {u"\t11\t13\t\t41\t\t", "column 4 is empty inside its list"},
        {u"\t13\t1\t0\t\t\t", ""},
        {u"\t13\t1\t\t\t\t", "holds 1 arguments"},
        {u"\t15\t500\t0\t\t\t", ""},
        {u"\t15\t500\t\t\t\t", "column 4 is not a number"},
        // Money from none to a million, gold and cash alike; nothing taken away.
        {u"\t15\t0\t1000000\t\t\t", ""},
        {u"\t15\t1000000\t0\t\t\t", ""},
        {u"\t15\t2147483647\t0\t\t\t", "column 3 gives gold out of range (0 to 1000000)"},
        {u"\t15\t-2147483648\t0\t\t\t", "column 3 gives gold out of range"},
        {u"\t15\t1000001\t0\t\t\t", "column 3 gives gold out of range"},
        {u"\t15\t-1\t0\t\t\t", "column 3 gives gold out of range"},
        {u"\t15\t500\t2147483647\t\t\t", "column 4 gives cash out of range"},
        {u"\t15\t500\t-5\t\t\t", "column 4 gives cash out of range"},
    };
    TestKit::cTempDir dir;
    TestKit::cScopedCwd cwd(dir.Path());
    for (const auto& c : cases) {
        SCOPED_TRACE(ToUtf8(c.row));
        dir.Write("Events/event_77.pest", script(c.row));
        cLoadOnlyEvent event;
        ClearLoadFailure();
        if (c.reason[0] == '\0') {
            EXPECT_TRUE(event.Load(77)) << ToUtf8(LastLoadFailure().reason);
            continue;
        }
        EXPECT_FALSE(event.Load(77));
        EXPECT_EQ(event.Table().GetRowCount(), 0u) << "nothing of it runs";
        EXPECT_EQ(ToUtf8(LastLoadFailure().path), "Events/event_77.pest");
        const std::string reason = ToUtf8(LastLoadFailure().reason);
        EXPECT_NE(reason.find("row 3"), std::string::npos) << reason;
        EXPECT_NE(reason.find(c.reason), std::string::npos) << reason;
    }
}

// A stage whose gold step gives gold no run can gather, whose clear step
// weighs its rewards past a pool that can be drawn, or whose reward is a pet
// the game does not have, could never be cleared: it is refused at load and
// named with its row and column.
TEST(ScriptWholeness, AStageThatCouldNeverBeClearedIsRefused)
{
    WholenessStage stage(0, 0, "Stages/stage_0_0.pest");
    const auto file = [](std::u16string_view gold, std::u16string_view opened, std::u16string_view rewards) {
        // A gold step and the clear step; level 3, stamina cost 4.
        std::u16string text = u"Trial\t7\t4\n3\t";
        text += gold;
        text += u"\t";
        text += opened;
        text += u"\n4\t\t";
        text += rewards;
        text += u"\n";
        return WholenessUtf16(text);
    };
    const struct {
        const char16_t* gold;
        const char16_t* opened;
        const char16_t* rewards;
        const char* reason; // empty: it loads
    } cases[] = {
        {u"30", u"0,0", u"2,50", ""},
        {u"0", u"", u"", ""},
        {u"1000000", u"", u"2,100", ""},
        {u"1000001", u"", u"", "row 2, column 2 gives gold out of range"},
        {u"-5", u"", u"", "row 2, column 2 gives gold out of range"},
        {u"30", u"", u"2,70000", "row 3, column 3 weighs its rewards"},
        {u"30", u"", u"99999,50", "row 3, column 3 rewards pet 99999, which is not in the game"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(ToUtf8(c.gold) + " " + ToUtf8(c.opened) + " " + ToUtf8(c.rewards));
        stage.ExpectLoads(file(c.gold, c.opened, c.rewards), c.reason);
    }
}

// An item box gives from none to a full stack of each of its items, and its
// gold as a gold step does: a box that could never be given (4,294,967,295
// of an item) is refused at load and named with its row and column.
TEST(ScriptWholeness, AnItemBoxGivesItsItemsInRange)
{
    WholenessStage stage(0, 0, "Stages/stage_0_0.pest");
    const struct {
        const char16_t* box; // the item box's triples: item (0: gold), the most it gives, its chance
        const char* reason;  // empty: it loads
    } cases[] = {
        {u"102,99,80,209,0,50,0,1000000,50", ""},
        {u"102,4294967295,80", "row 2, column 2 gives item 102 counted out of range (0 to 99)"},
        {u"102,100,80", "row 2, column 2 gives item 102 counted out of range"},
        {u"102,3,80,209,-1,50", "row 2, column 2 gives item 209 counted out of range"},
        {u"0,1000001,50", "row 2, column 2 gives gold out of range (0 to 1000000)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(ToUtf8(c.box));
        // The item box and the clear step; level 3, stamina cost 4.
        stage.ExpectLoads(WholenessUtf16(u"Trial\t2\t4\n3\t" + std::u16string(c.box) + u"\t\n4\t\t\n"), c.reason);
    }
}

// Every shipped script cut at a row's end, or with whole rows dropped from
// its middle, holds only whole rows: the rows cannot tell. The list of
// shipped files can, and names each one, as the game reads it at load.
TEST(ScriptWholeness, EveryShippedScriptCutAtARowEndOrMissingRowsIsNamed)
{
    namespace fs = std::filesystem;
    std::vector<std::string> scripts;
    for (const char* folder : {"Events", "Stages"}) {
        for (const auto& entry : fs::directory_iterator(fs::path(WYRM_GAME_DIR) / folder)) {
            scripts.push_back(std::string(folder) + "/" + entry.path().filename().string());
        }
    }
    ASSERT_GE(scripts.size(), 27u);
    TestKit::cTempDir dir;
    TestKit::cScopedCwd cwd(dir.Path());
    fs::copy_file(fs::path(WYRM_GAME_DIR) / kShippedListFile, dir.Path() / kShippedListFile);
    std::string why;
    ASSERT_TRUE(LoadShippedList(why)) << why;
    for (const std::string& file : scripts) {
        SCOPED_TRACE(file);
        const std::string shipped = WholenessShipped(file);
        const std::vector<std::string> rows = WholenessRows(shipped);
        ASSERT_GE(rows.size(), 3u);
        std::string cut = shipped.substr(0, 2);
        for (std::size_t row = 0; row < (rows.size() + 1) / 2; ++row) {
            cut += rows[row];
        }
        std::string dropped = shipped.substr(0, 2) + rows[0];
        for (std::size_t row = 3; row < rows.size(); ++row) {
            dropped += rows[row];
        }
        dir.Write(file, shipped);
        cCSVLoader whole;
        ASSERT_TRUE(whole.Load(FromUtf8(file)));
        for (const std::string& damaged : {cut, dropped}) {
            dir.Write(file, damaged);
            ClearLoadFailure();
            cCSVLoader script;
            EXPECT_FALSE(script.Load(FromUtf8(file)));
            EXPECT_EQ(ToUtf8(LastLoadFailure().path), file);
            const std::string reason = ToUtf8(LastLoadFailure().reason);
            EXPECT_TRUE(reason.starts_with("cut short") || reason.starts_with("damaged")) << reason;
        }
    }
    ForgetShippedList();
}
