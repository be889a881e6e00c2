// The dragon model: its script file, the script's view of the genome and the
// build modes, and the shipped script building the shipped puppets.

#include "client/core/Player.h"
#include "client/pets/Pet.h"
#include "framework/LoadFailure.h"
#include "framework/Log.h"
#include "framework/SingleTone.h"
#include "framework/Text.h"
#include "framework/testkit/FakeClock.h"
#include "framework/testkit/OddFiles.h"
#include "framework/testkit/TempDir.h"
#include "gamedata/GameManager.h"
#include "graphics/SkelAnimSkin.h"
#include "ui/testkit/RecordingRenderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace Lumra {
namespace {

// Builds a model from a bare genome with the script text given, in a folder
// without a script file unless the test writes one.
class PetScriptTest : public ::testing::Test {
protected:
    void SetUp() override { PetScriptText().clear(); }
    void TearDown() override { PetScriptText().clear(); }

    // As on a screen just entered: nothing failed before.
    bool BuildWith(const std::string& script, std::int32_t mode = 0)
    {
        ForgetLoadFailures();
        PetScriptText() = script;
        return pet.CreateModel(mode);
    }
    // The log lines of `build` that name `file`.
    template <typename Build> int LinesNaming(const std::string& file, Build build)
    {
        int count = 0;
        GetLog()->SetSink(
            [&](int, const std::u16string& line) { count += ToUtf8(line).find(file) != std::string::npos ? 1 : 0; });
        build();
        GetLog()->SetSink(nullptr);
        return count;
    }
    void SetUpGenome()
    {
        DnaRecord record;
        ASSERT_TRUE(pet.Init(&renderer, 0, false, &record, 3));
    }

    TestKit::cTempDir dir;
    TestKit::cScopedCwd cwd{dir.Path()};
    TestKit::cFakeClock clock;
    cRecordingRenderer renderer{640, 480};
    cPet pet;
};

TEST(PetScriptFile, StoredBytesRoundTripAndADamagedLengthIsRefused)
{
    const std::string text = "body = 7\n-- ドラゴン\n";
    const std::vector<std::uint8_t> file = ScramblePetScript(text);
    ASSERT_EQ(file.size(), 4 + text.size() + 1);
    EXPECT_EQ(file[0], text.size() + 1);
    EXPECT_NE(file[4], std::uint8_t(text[0])) << "stored scrambled";
    std::string back;
    ASSERT_TRUE(UnscramblePetScript(file, back));
    EXPECT_EQ(back, text);

    std::vector<std::uint8_t> cut(file.begin(), file.end() - 2);
    EXPECT_FALSE(UnscramblePetScript(cut, back)) << "a length past the end";
    EXPECT_FALSE(UnscramblePetScript({1, 0}, back));
    ASSERT_TRUE(UnscramblePetScript({0, 0, 0, 0}, back));
    EXPECT_TRUE(back.empty());
    ASSERT_TRUE(UnscramblePetScript({1, 0, 0, 0, 0x55}, back));
    EXPECT_TRUE(back.empty()) << "n = 1 holds only the last byte";
}

TEST_F(PetScriptTest, ModeDecidesIsHatchingAndAGenomeModelCountsAsHatched)
{
    SetUpGenome();
    const std::string script = "classInfo = isHatching and 1 or 2\nbody = type\n";
    struct Case {
        std::int32_t mode;
        std::int32_t classInfo;
    } cases[] = {{1, 2}, {2, 1}, {0, 1}, {7, 1}};
    for (const Case& c : cases) {
        ASSERT_TRUE(BuildWith(script, c.mode)) << c.mode;
        EXPECT_EQ(pet.GetClassInfo(), c.classInfo) << "mode " << c.mode;
        EXPECT_EQ(pet.GetBody(), 3) << "type is the pet type";
        EXPECT_TRUE(pet.IsBuilt());
    }
}

TEST_F(PetScriptTest, GenotypeTestsTreatAnyNonZeroAlleleAsOne)
{
    SetUpGenome();
    ASSERT_TRUE(BuildWith(R"(
local checks = {
  IsRepressorGeneClear(0, 0), IsRecessiveHomo(0, 0), IsHetero(1, 0), IsHetero(0, 2),
  IsHomo(1, 2), not IsHomo(1, 0), IsDominance(0, 3), not IsDominance(0, 0),
  not IsRecessiveHomo(0, 1), not IsHetero(2, 5)
}
body = 0
for i, ok in ipairs(checks) do
  if ok then body = body + 2 ^ (i - 1) end
end
)"));
    EXPECT_EQ(pet.GetBody(), 1023);
}

TEST_F(PetScriptTest, GetDnaRoundsItsArgumentsAndReadsNumericTexts)
{
    SetUpGenome();
    cDragonGenes& genes = pet.Genes();
    ASSERT_TRUE(genes.SetGene(2, 1, 5, 1));
    ASSERT_TRUE(genes.SetGene(3, 0, 4, 1));
    ASSERT_TRUE(genes.SetGene(0, 1, 0, 1));
    ASSERT_TRUE(genes.SetGene(cDragonGenes::kSexChromosome, 0, 2, 1));
    // Build runs the script over the genes as they are.
    PetScriptText() = R"(
body = GetDNA(2.5, 1, 5) + 2 * GetDNA("3", 0, 4) + 4 * GetDNA(nil, 1, 0) + 8 * GetDNA(3.5, 0, 4)
  + 16 * GetDNA(2, 9, 5) + 32 * GetDNA(268435455, 0, 2) + 64 * GetDNA(268435455, 2, 2)
  + 128 * GetDNA(2, 1, 16) + 256 * GetDNA(99, 0, 0)
)";
    ASSERT_TRUE(pet.Build(0));
    // 2.5 -> 2, "3" -> 3, nil -> 0, 3.5 -> 4 (halves to even, chromosome 4 is clear),
    // strand 9 of an autosome reads strand 1, the sex pair has no strand 2,
    // locus 16 and chromosome 99 do not exist.
    EXPECT_EQ(pet.GetBody(), 1 + 2 + 4 + 16 + 32);
}

TEST_F(PetScriptTest, ResultGlobalsTakeTheirLowBytesAndMissingOnesReadZero)
{
    SetUpGenome();
    ASSERT_TRUE(BuildWith("skinR = 300\nskinG = '17'\nskinB = {}\nclassInfo = -2\nbody = 2.5\n"));
    EXPECT_EQ(pet.SkinRed(), 44);
    EXPECT_EQ(pet.SkinGreen(), 17);
    EXPECT_EQ(pet.SkinBlue(), 0);
    EXPECT_EQ(pet.GetClassInfo(), -2);
    EXPECT_EQ(pet.GetBody(), 2);

    ASSERT_TRUE(BuildWith("local x = 1\n"));
    EXPECT_EQ(pet.SkinRed(), 0);
    EXPECT_EQ(pet.SkinGreen(), 0);
    EXPECT_EQ(pet.GetBody(), 0);
    EXPECT_EQ(pet.GetClassInfo(), 0);
    EXPECT_FALSE(pet.Skin().IsVisible()) << "without InitPetModel the model stays invisible";
}

TEST_F(PetScriptTest, BrokenScriptsAndUnsafeCallsFailTheBuild)
{
    SetUpGenome();
    for (const char* script : {"body = = 1", "error('no')", "local f = io.open('x')", "os.exit(1)",
                               "string.dump(print)", "load('body = 1')()", "dofile('x')", "\x1bLua binary chunk"}) {
        EXPECT_FALSE(BuildWith(script)) << script;
        EXPECT_FALSE(pet.IsBuilt()) << script;
        EXPECT_FALSE(pet.Skin().IsVisible());
    }
}

// A script that never returns (a loop, or a loop inside a called function)
// stops at the instruction limit: the build fails and the log names the script.
TEST_F(PetScriptTest, AScriptThatNeverReturnsStopsAtItsLimitAndIsNamed)
{
    SetUpGenome();
    std::vector<std::string> lines;
    GetLog()->SetSink([&lines](int, const std::u16string& line) { lines.push_back(ToUtf8(line)); });
    for (const char* script : {"while true do end", "local function f() return f() end f()",
                               "local t = {} for i = 1, 2 ^ 53 do t[1] = i end"}) {
        lines.clear();
        EXPECT_FALSE(BuildWith(script)) << script;
        EXPECT_FALSE(pet.IsBuilt()) << script;
        const bool named = std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
            return line.find("ResourceFiles/Pet/pet.lub does not load") != std::string::npos &&
                   line.find("limit") != std::string::npos;
        });
        EXPECT_TRUE(named) << script << ": " << ::testing::PrintToString(lines);
    }
    GetLog()->SetSink(nullptr);
    EXPECT_TRUE(BuildWith("body = 3")) << "the next build has its whole budget";
}

// The instruction count does not see inside a library call: patterns and
// repeats are gone, memory is bounded by the state's allocator and time by a
// clock read at every call. Each stops at once, naming the script.
TEST_F(PetScriptTest, RunawayLibraryCallsAndMemoryStopAndAreNamed)
{
    SetUpGenome();
    struct Case {
        const char* script;
        const char* reason;
    };
    const Case cases[] = {
        {"body = string.find('aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa', '.-.-.-.-.-.-.-.-.-.-.-.-b')", "find"},
        {"local s = 'x' .. ('a'):rep(1)", "rep"},
        {"local s = string.rep('x', 2^30)", "rep"},
        {"local s = 'x'\nwhile true do\n  s = s .. s\nend", "MiB of memory"},
        {"local t = {}\nfor i = 1, 2 ^ 53 do t[i] = i end", "MiB of memory"},
        {"local s = 'x'\nfor i = 1, 22 do s = s .. s end\nwhile true do local t = s:lower() end", "seconds"},
        {"setmetatable({}, {__gc = function() while true do end end})", "setmetatable"},
        // Lua runs a message handler with the hooks off: this one would never stop.
        {"xpcall(function() while true do end end, function() while true do end end)", "xpcall"},
        // One sort over an array built to be slow, inside one call.
        {"local t = {}\nfor i = 1, 60000 do t[i] = (i * 7919) % 60000 end\n"
         "table.sort(t, function(a, b) return a < b end)",
         "table"},
    };
    for (const Case& c : cases) {
        std::string reason;
        GetLog()->SetSink([&reason](int, const std::u16string& line) {
            const std::string text = ToUtf8(line);
            if (text.find("ResourceFiles/Pet/pet.lub does not load") != std::string::npos) {
                reason = text;
            }
        });
        EXPECT_FALSE(BuildWith(c.script)) << c.script;
        GetLog()->SetSink(nullptr);
        EXPECT_NE(reason.find(c.reason), std::string::npos) << c.script << ": " << reason;
        EXPECT_EQ(LastLoadFailure().path, u"ResourceFiles/Pet/pet.lub") << c.script;
    }
    EXPECT_TRUE(
        BuildWith("body = 0\nfor _, c in ipairs({string.lower('ABC'), ('DE'):lower()}) do body = body + #c end"));
    EXPECT_EQ(pet.GetBody(), 5) << "the calls the shipped script makes are there";
}

// The script's globals are the model's functions and the calls the shipped
// script makes; nothing else of Lua's libraries is there to be called.
// (`type` is the game's species number here, not Lua's function.)
TEST_F(PetScriptTest, OnlyTheCallsTheShippedScriptMakesAreThere)
{
    SetUpGenome();
    ASSERT_TRUE(BuildWith(R"(
local base = { "assert", "collectgarbage", "dofile", "error", "getmetatable", "load", "loadfile", "loadstring",
  "next", "pairs", "pcall", "print", "rawequal", "rawget", "rawlen", "rawset", "require", "select",
  "setmetatable", "tonumber", "tostring", "unpack", "xpcall", "_G", "_VERSION",
  "coroutine", "debug", "io", "math", "os", "package", "table", "bit32" }
local strings = { "byte", "char", "dump", "find", "format", "gmatch", "gsub", "len", "match", "rep",
  "reverse", "sub", "upper" }
body = 0
for _, name in ipairs(base) do
  if _ENV[name] ~= nil then body = body + 1 end
end
for _, name in ipairs(strings) do
  if string[name] ~= nil or ("x")[name] ~= nil then body = body + 100 end
end
classInfo = (ipairs ~= nil and string.lower ~= nil and LoadSkin ~= nil and GetDNA ~= nil and type == 3) and 1 or 0
)"));
    EXPECT_EQ(pet.GetBody(), 0) << "a base or library function beyond the allowed ones is there";
    EXPECT_EQ(pet.GetClassInfo(), 1);
}

// A damaged script or puppet file met by every build of a screen (a page of
// pictures, a frame's retry) is read and logged once, and read again once the
// player enters a screen again.
TEST_F(PetScriptTest, AFileThatFailedIsReadOncePerScreenEntry)
{
    SetUpGenome();
    const auto store = [this](const std::string& text) {
        const std::vector<std::uint8_t> file = ScramblePetScript(text);
        dir.Write("ResourceFiles/Pet/pet.lub", std::string(file.begin(), file.end()));
    };
    const auto buildThrice = [this] {
        for (int i = 0; i < 3; ++i) {
            EXPECT_FALSE(pet.CreateModel(0));
            EXPECT_EQ(LastLoadFailure().path, u"ResourceFiles/Pet/pet.lub") << "still named to the player";
        }
    };
    ForgetLoadFailures();
    dir.Write("ResourceFiles/Pet/pet.lub", std::string("\x09\0\0\0", 4));
    EXPECT_EQ(LinesNaming("pet.lub", buildThrice), 1) << "cut short";

    ForgetLoadFailures();
    store("body = = 1");
    EXPECT_EQ(LinesNaming("pet.lub", buildThrice), 1) << "does not compile";

    store("body = 4");
    EXPECT_EQ(LinesNaming("pet.lub", buildThrice), 0) << "not read again on the same screen";
    ForgetLoadFailures();
    ASSERT_TRUE(pet.CreateModel(0)) << "read again on the next screen";
    EXPECT_EQ(pet.GetBody(), 4);

    dir.Write("ResourceFiles/Puppet/x.lskn", "not a skin");
    PetScriptText() = "body = 1\nif not LoadSkin('ResourceFiles/Puppet/x.lskn') then body = 2 end";
    ForgetLoadFailures();
    const int lines = LinesNaming("x.lskn", [this] {
        for (int i = 0; i < 3; ++i) {
            EXPECT_FALSE(pet.CreateModel(0)) << "a damaged puppet file spoils the model";
            EXPECT_EQ(LastLoadFailure().path, u"ResourceFiles/Puppet/x.lskn");
        }
    });
    EXPECT_EQ(lines, 1);
    ForgetLoadFailures();
    EXPECT_EQ(LinesNaming("x.lskn", [this] { EXPECT_FALSE(pet.CreateModel(0)); }), 1) << "tried on the next screen";
}

// A FIFO or an endless device in place of the script, or of a file the
// script loads, is refused at once and named; the build never waits on it.
TEST_F(PetScriptTest, WhatIsNoFileInPlaceOfTheScriptOrItsFilesIsRefusedAtOnceAndNamed)
{
    SetUpGenome();
    for (const TestKit::eOddFile kind : {TestKit::eOddFile::Fifo, TestKit::eOddFile::DevZeroLink}) {
        SCOPED_TRACE(TestKit::OddFileName(kind));
        const std::string script = dir.File("ResourceFiles/Pet/pet.lub");
        TestKit::PlaceOddFile(script, kind);
        ForgetLoadFailures();
        PetScriptText().clear();
        bool built = true;
        int lines = 0;
        EXPECT_TRUE(TestKit::ReturnsWithoutWaiting(
            [&] { lines = LinesNaming("ResourceFiles/Pet/pet.lub", [&] { built = pet.CreateModel(0); }); }, {script}));
        EXPECT_FALSE(built);
        EXPECT_GE(lines, 1);
        EXPECT_EQ(LastLoadFailure().path, u"ResourceFiles/Pet/pet.lub");
        EXPECT_NE(ToUtf8(LastLoadFailure().reason).find("not a file"), std::string::npos)
            << ToUtf8(LastLoadFailure().reason);

        const std::string skin = dir.File("ResourceFiles/Puppet/x.lskn");
        TestKit::PlaceOddFile(skin, kind);
        EXPECT_TRUE(TestKit::ReturnsWithoutWaiting(
            [&] {
                lines = LinesNaming("ResourceFiles/Puppet/x.lskn",
                                    [&] { BuildWith("body = LoadSkin('ResourceFiles/Puppet/x.lskn') and 1 or 5"); });
            },
            {skin}));
        EXPECT_GE(lines, 1) << "named in the log";
    }
}

TEST_F(PetScriptTest, MissingOrBadBonesAndAModelWithoutSkeletonAreQuiet)
{
    SetUpGenome();
    EXPECT_TRUE(BuildWith("SetVisible('wing', false)\nSetImageFrame('head', 2)\nSetEnable('x', 1)\n"
                          "SetStartFrame('nothing', 3)\nbody = LoadSkin('ResourceFiles/none.lskn') and 1 or 5\n"
                          "InitPetModel()\n"));
    EXPECT_EQ(pet.GetBody(), 5) << "a failed load answers false to the script";
    EXPECT_TRUE(pet.SetMirror(true));
    EXPECT_FALSE(pet.UpdateSkeleton()) << "no skeleton";
}

TEST_F(PetScriptTest, TheScriptFileIsReadOnceAndAgainAfterAFailure)
{
    SetUpGenome();
    ForgetLoadFailures();
    EXPECT_FALSE(pet.CreateModel(0)) << "no script file";
    const std::vector<std::uint8_t> file = ScramblePetScript("body = 9\n");
    dir.Write("ResourceFiles/Pet/pet.lub", std::string(file.begin(), file.end()));
    ForgetLoadFailures(); // the player enters a screen again
    ASSERT_TRUE(pet.CreateModel(0)) << "the next build reads the file";
    EXPECT_EQ(pet.GetBody(), 9);
    EXPECT_EQ(PetScriptText(), "body = 9\n");

    const std::vector<std::uint8_t> other = ScramblePetScript("body = 10\n");
    dir.Write("ResourceFiles/Pet/pet.lub", std::string(other.begin(), other.end()));
    ASSERT_TRUE(pet.CreateModel(0));
    EXPECT_EQ(pet.GetBody(), 9) << "kept for the process";

    // An empty stored script builds nothing and is read again next time.
    PetScriptText().clear();
    dir.Write("ResourceFiles/Pet/pet.lub", std::string("\x01\0\0\0\0", 5));
    EXPECT_TRUE(pet.CreateModel(0));
    EXPECT_TRUE(PetScriptText().empty());
    dir.Write("ResourceFiles/Pet/pet.lub", std::string(other.begin(), other.end()));
    ASSERT_TRUE(pet.CreateModel(0));
    EXPECT_EQ(pet.GetBody(), 10);
}

TEST_F(PetScriptTest, VisibleAndEnabledAreTheCallersSwitchesAndSurviveARebuild)
{
    SetUpGenome();
    pet.SetVisible(false);
    pet.SetEnable(false);
    ASSERT_TRUE(BuildWith("body = 1\n"));
    EXPECT_FALSE(pet.IsVisible());
    EXPECT_FALSE(pet.IsEnable());
    EXPECT_TRUE(pet.Update()) << "a disabled model does not advance";
    EXPECT_TRUE(pet.Render()) << "an invisible model draws nothing";
}

// The player's dragons: the model follows the dragon's own hatched flag.
TEST_F(PetScriptTest, PlayerDragonsAreLookedUpAndAnUnknownOneFails)
{
    cPlayer player(cSingleTone<cGameManager>::GetInstance());
    ASSERT_TRUE(player.ResetDragonList(1));
    DragonInfo* dragon = player.GetDragons()[0].get();
    dragon->id = 77;
    dragon->type = 2;
    dragon->is_hatching = 0;
    cPet mine;
    mine.SetPlayer(&player);
    EXPECT_FALSE(mine.Init(&renderer, 78, true, nullptr, 0));
    ASSERT_TRUE(mine.Init(&renderer, 77, true, nullptr, 0));
    EXPECT_EQ(mine.GetPetType(), 2);
    EXPECT_FALSE(mine.GetHatchFlag()) << "an egg";
    PetScriptText() = "classInfo = isHatching and 1 or 2\n";
    ASSERT_TRUE(mine.CreateModel(0));
    EXPECT_EQ(mine.GetClassInfo(), 2);
    ASSERT_TRUE(mine.CreateModel(2));
    EXPECT_EQ(mine.GetClassInfo(), 1) << "mode 2 says hatched whatever the dragon";
    dragon->is_hatching = 1;
    ASSERT_TRUE(mine.CreateModel(0));
    EXPECT_EQ(mine.GetClassInfo(), 1);

    // The dragon gone from the list: the model can no longer be built.
    ASSERT_TRUE(player.ResetDragonList(0));
    EXPECT_FALSE(mine.CreateModel(0));
    EXPECT_FALSE(mine.IsBuilt());
}

// The shipped script over the shipped puppets, from the game directory.
class ShippedPetTest : public ::testing::TestWithParam<std::uint16_t> {
protected:
    void SetUp() override { PetScriptText().clear(); }
    void TearDown() override { PetScriptText().clear(); }
    TestKit::cScopedCwd cwd{WYRM_GAME_DIR};
    TestKit::cFakeClock clock;
    cRecordingRenderer renderer{640, 480};
};

TEST_P(ShippedPetTest, BuildsAnimatesAndTurns)
{
    DnaRecord record;
    cPet pet;
    ASSERT_TRUE(pet.Init(&renderer, 0, false, &record, GetParam()));
    ASSERT_TRUE(pet.CreateModel(0));
    EXPECT_TRUE(pet.IsBuilt());
    cSkelAnimSkin& skin = pet.Skin();
    EXPECT_TRUE(skin.IsVisible());
    EXPECT_TRUE(skin.IsActive());
    ASSERT_EQ(skin.SkeletonCount(), 6u) << "idle, walk and the idle reactions";
    ASSERT_NE(skin.MainSkeleton(), nullptr);
    EXPECT_EQ(skin.GetMainSkeletonIndex(), 0u) << "the idle loop plays";
    EXPECT_GT(skin.Parts().size(), 3u);

    const std::u16string root = skin.MainSkeleton()->GetRootBoneName();
    ASSERT_TRUE(pet.SetMirror(true));
    EXPECT_EQ(skin.MainSkeleton()->FindBone(root)->flipFlags & 0x80, 0x80);
    ASSERT_TRUE(pet.SetMirror(false));
    EXPECT_EQ(skin.MainSkeleton()->FindBone(root)->flipFlags & 0x80, 0);

    const std::int32_t frame = skin.MainSkeleton()->Clock().currentFrame;
    clock.Advance(400);
    ASSERT_TRUE(pet.Update());
    EXPECT_NE(skin.MainSkeleton()->Clock().currentFrame, frame);
    EXPECT_TRUE(pet.UpdateSkeleton());

    std::vector<PuppetQuad> quads;
    ASSERT_TRUE(skin.Render(quads));
    EXPECT_EQ(quads.size(), skin.Parts().size());

    // The second set starts 14 frames late and runs 38 frames longer than stored.
    ASSERT_TRUE(skin.ApplyAnimationSet(1));
    // The stored walk loops end on frame 31, the Mossback's on 39.
    const std::int32_t storedLast = GetParam() == 3 ? 39 : 31;
    EXPECT_EQ(skin.MainSkeleton()->Clock().lastFrame, storedLast + 38);
}

INSTANTIATE_TEST_SUITE_P(Species, ShippedPetTest, ::testing::Values(1, 2, 3, 5),
                         [](const auto& info) { return "Type" + std::to_string(info.param); });

} // namespace
} // namespace Lumra
