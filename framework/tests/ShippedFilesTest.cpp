// The list of shipped files: a listed file read damaged in any way (cut
// short, at a row's end too, rows dropped, a byte changed, bytes added) is
// refused and named with what differs; the player's own files are never
// checked; a list that is missing or damaged is named and checks nothing.

#include "framework/FileUtil.h"
#include "framework/LoadFailure.h"
#include "framework/Log.h"
#include "framework/ShippedFiles.h"
#include "framework/Text.h"
#include "framework/testkit/OddFiles.h"
#include "framework/testkit/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Lumra {
namespace {

// A game directory of three shipped files (a script of rows, a layout and a
// picture), its list, and the player's save beside them.
class ShippedFilesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        files = {
            {"Events/event_1.pest", "1\t10\tname\n\t0\t2\t1\n\t7\t\t\n\t5\t\t\n"},
            {"ResourceFiles/Adventure/region_0.xml", "<Region>\n<Information normal_img=\"a.lsf\"/>\n</Region>\n"},
            {"ResourceFiles/Icon/gold_coins.lsf", std::string("LSF\0\x40\0\0\0\xff\x10\n\x30\x40\x50\x60\x70\n", 17)},
        };
        std::map<std::string, ShippedEntry> listed;
        for (const auto& [path, bytes] : files) {
            dir.Write(path, bytes);
            listed[path] = {bytes.size(), ShippedHash(bytes.data(), bytes.size())};
        }
        list = FormatShippedList(listed);
        dir.Write(kShippedListFile, list);
        dir.Write("DB/user.db", "the player's own");
    }
    void TearDown() override { ForgetShippedList(); }

    bool Reads(const std::string& path)
    {
        std::unique_ptr<char[]> bytes;
        std::size_t length = 0;
        return LoadFileToMemory(path, bytes, &length);
    }

    TestKit::cTempDir dir;
    TestKit::cScopedCwd cwd{dir.Path()};
    std::map<std::string, std::string> files;
    std::string list;
};

TEST_F(ShippedFilesTest, EveryDamageOfAShippedFileIsNamedWhereItIsRead)
{
    std::string why;
    ASSERT_TRUE(LoadShippedList(why)) << why;
    const struct {
        const char* damage;
        std::string (*apply)(const std::string&);
        const char* reason;
    } damages[] = {
        {"cut in half", [](const std::string& b) { return b.substr(0, b.size() / 2); }, "cut short: "},
        {"cut at a row's end", [](const std::string& b) { return b.substr(0, b.find('\n') + 1); }, "cut short: "},
        {"a row dropped",
         [](const std::string& b) {
             const std::size_t first = b.find('\n') + 1;
             return b.substr(0, first) + b.substr(b.find('\n', first) + 1);
         },
         "cut short: "},
        {"a byte changed",
         [](const std::string& b) {
             std::string c = b;
             c[c.size() / 2] = static_cast<char>(c[c.size() / 2] ^ 0x01);
             return c;
         },
         "damaged: its bytes differ"},
        {"a byte added", [](const std::string& b) { return b + " "; }, "damaged: "},
        {"emptied", [](const std::string&) { return std::string(); }, "cut short: 0 of its"},
    };
    for (const auto& [path, bytes] : files) {
        ASSERT_TRUE(Reads(path)) << path << " as shipped";
        for (const auto& d : damages) {
            SCOPED_TRACE(path + ": " + d.damage);
            dir.Write(path, d.apply(bytes));
            ClearLoadFailure();
            EXPECT_FALSE(Reads(path));
            EXPECT_EQ(ToUtf8(LastLoadFailure().path), path);
            EXPECT_TRUE(ToUtf8(LastLoadFailure().reason).starts_with(d.reason)) << ToUtf8(LastLoadFailure().reason);
            std::string damage;
            EXPECT_FALSE(CheckShippedFile(path, &damage));
            EXPECT_TRUE(damage.starts_with(d.reason)) << damage;
            // A reader that reports its failed read again names what the list found.
            ReportLoadFailure(u"reader", path, u"the file is missing or cannot be read");
            EXPECT_TRUE(ToUtf8(LastLoadFailure().reason).starts_with(d.reason)) << ToUtf8(LastLoadFailure().reason);
        }
        dir.Write(path, bytes);
        EXPECT_TRUE(Reads(path)) << path << " mended";
        EXPECT_TRUE(ShippedDamage(FromUtf8(path)).empty());
    }
    // The same file named another way is the same listed file.
    dir.Write("Events/event_1.pest", "1\t10\n");
    EXPECT_FALSE(Reads("./Events/../Events/event_1.pest"));
    EXPECT_FALSE(Reads((dir.Path() / "Events/event_1.pest").string()));
    // The player's save is not shipped: it changes as the game plays.
    dir.Write("DB/user.db", "changed");
    EXPECT_TRUE(Reads("DB/user.db"));
    // A missing file is left to its reader, which names it missing.
    std::filesystem::remove(dir.Path() / "ResourceFiles/Icon/gold_coins.lsf");
    EXPECT_TRUE(CheckShippedFile("ResourceFiles/Icon/gold_coins.lsf"));
}

// Each refused read is one line in the log, every time it is read (a save
// loaded again names its damaged script again), however many readers report
// the failed read after the list did.
TEST_F(ShippedFilesTest, EachRefusedReadIsLoggedOnceEveryTime)
{
    std::string why;
    ASSERT_TRUE(LoadShippedList(why)) << why;
    dir.Write("Events/event_1.pest", "1\t10\tname\n");
    std::vector<std::string> lines;
    GetLog()->SetSink([&lines](int, const std::u16string& line) { lines.push_back(ToUtf8(line)); });
    for (int read = 0; read < 2; ++read) {
        EXPECT_FALSE(Reads("Events/event_1.pest"));
        ReportLoadFailure(u"cCSVLoader::Load", std::string_view("Events/event_1.pest"),
                          u"the file is missing or cannot be read");
    }
    GetLog()->SetSink(nullptr);
    ASSERT_EQ(lines.size(), 2u) << ::testing::PrintToString(lines);
    for (const std::string& line : lines) {
        EXPECT_NE(line.find("Events/event_1.pest does not load: cut short: 10 of its"), std::string::npos) << line;
    }
}

TEST_F(ShippedFilesTest, AMissingOrDamagedListIsNamedAndChecksNothing)
{
    const struct {
        const char* damage;
        std::string bytes;
        const char* reason;
    } cases[] = {
        {"cut at a line's end", list.substr(0, list.find('\n', list.size() / 2) + 1), "cut short or not a list"},
        {"its last line dropped", list.substr(0, list.rfind("end\t")), "cut short or not a list"},
        {"a line dropped", list.substr(0, list.find('\n') + 1) + list.substr(list.find('\n', list.find('\n') + 1) + 1),
         "damaged: its bytes differ"},
        {"a size changed",
         [this] {
             std::string l = list;
             l[l.find('\n') + 1] ^= 0x01;
             return l;
         }(),
         "damaged: its bytes differ"},
        {"emptied", "", "cut short or not a list"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.damage);
        dir.Write(kShippedListFile, c.bytes);
        std::string why;
        EXPECT_FALSE(LoadShippedList(why));
        EXPECT_NE(why.find(std::string("the list of shipped files ") + kShippedListFile + " is " + c.reason),
                  std::string::npos)
            << why;
    }
    std::filesystem::remove(dir.Path() / kShippedListFile);
    std::string why;
    EXPECT_FALSE(LoadShippedList(why));
    EXPECT_EQ(why, std::string("the list of shipped files ") + kShippedListFile + " is missing");
    // No list, no checks: the reader's own checks are all there is.
    dir.Write("Events/event_1.pest", "1\t10\n");
    EXPECT_TRUE(Reads("Events/event_1.pest"));
}

// A list whose own lines are whole but name a path outside the game
// directory, or a hash that is not one, is refused as written.
TEST_F(ShippedFilesTest, AListNamingPathsOutsideTheGameDirectoryIsRefused)
{
    for (const char* path : {"../outside", "/etc/passwd", "Events/../../x", "Events\\event_1.pest", ""}) {
        SCOPED_TRACE(path);
        std::string text = "# shipped files: size, hash, path\n1\t" + ShippedHash("x", 1) + "\t" + path + "\n";
        text += "end\t" + ShippedHash(text.data(), text.size()) + "\n";
        std::map<std::string, ShippedEntry> parsed;
        std::string why;
        EXPECT_FALSE(ParseShippedList(text, parsed, why));
        EXPECT_NE(why.find("line 2"), std::string::npos) << why;
    }
}

// A file that would not open as a file a moment ago (a FIFO) and is a file of
// the listed size now is hashed as it is found, never passed unread: put in
// place as the refusal is logged, a damaged one is named.
TEST_F(ShippedFilesTest, AFileFoundInPlaceOfARefusedOneIsHashedToo)
{
    namespace fs = std::filesystem;
    std::string why;
    ASSERT_TRUE(LoadShippedList(why)) << why;
    const std::string path = "ResourceFiles/Adventure/region_0.xml";
    std::string damaged = files[path];
    damaged[3] = static_cast<char>(damaged[3] ^ 0x01);
    for (const bool whole : {false, true}) {
        SCOPED_TRACE(whole ? "the shipped bytes" : "a byte changed");
        TestKit::PlaceOddFile(path, TestKit::eOddFile::Fifo);
        GetLog()->SetSink([&](int, const std::u16string& line) {
            if (ToUtf8(line).find("file " + path + " is refused") != std::string::npos && !fs::is_regular_file(path)) {
                dir.Write("replacement", whole ? files[path] : damaged);
                fs::rename(dir.Path() / "replacement", path);
            }
        });
        std::string damage;
        const bool checked = CheckShippedFile(path, &damage);
        GetLog()->SetSink(nullptr);
        EXPECT_EQ(checked, whole) << damage;
        if (!whole) {
            EXPECT_EQ(damage, "damaged: its bytes differ from the shipped ones");
            EXPECT_EQ(ToUtf8(ShippedDamage(FromUtf8(path))), damage);
        }
    }
}

} // namespace
} // namespace Lumra
