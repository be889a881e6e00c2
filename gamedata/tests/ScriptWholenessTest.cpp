// The shipped event and stage scripts, damaged as a full disk or a bad copy
// leaves them: each is refused at load and named with its row and reason,
// never read as rows of zeros.

#include "gamedata/testkit/LoadOnlyEvent.h"
#include "gamedata/testkit/StaticDbFixture.h"

#include "framework/LoadFailure.h"
#include "framework/Text.h"
#include "framework/testkit/TempDir.h"
#include "gamedata/Event.h"

#include <gtest/gtest.h>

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
        f.Open();
    }
    bool Loads(const std::string& bytes)
    {
        f.Dir().Write(file, bytes);
        f.Manager().m_adventureStages.clear();
        ClearLoadFailure();
        return f.Manager().LoadAdventureStages();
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
    EXPECT_TRUE(stage.Loads(file(u"1,1,1,2,1,3,2,0")));
    EXPECT_TRUE(stage.Loads(file(u"")));
    for (const char16_t* cut : {u"1,", u"1,1,1", u",1", u"1,,2,0"}) {
        EXPECT_FALSE(stage.Loads(file(cut))) << ToUtf8(cut);
        EXPECT_NE(ToUtf8(LastLoadFailure().reason).find("row 2, column 4"), std::string::npos)
            << ToUtf8(LastLoadFailure().reason);
    }
}
