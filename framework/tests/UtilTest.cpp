/*
 * Pins down the path, string and file helpers by their results on small literal inputs. The text
 * edits work in place, so the shared table helper gives each of its two edits a fresh copy of the
 * case's input. The file tests each work in a temporary folder of their own and read back through
 * LoadFileToMemory, so a fault in loading also shows up in the tests of atomic writing.
 */
#include "framework/FileUtil.h"
#include "framework/PathUtil.h"
#include "framework/StringUtil.h"
#include "framework/Text.h"
#include "framework/testkit/TempDir.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include <sys/stat.h>

#include <algorithm>

#include <filesystem>

using namespace Lumra;

namespace {

// A text, and what each of two in-place edits makes of it.
struct UtilTestEditCase {
    std::u16string in, first, second;
};

template <class FirstEdit, class SecondEdit>
void ExpectUtilTestEdits(std::initializer_list<UtilTestEditCase> cases, FirstEdit first, SecondEdit second)
{
    for (const UtilTestEditCase& c : cases) {
        std::u16string a = c.in, b = c.in;
        first(a);
        second(b);
        // The loop reports the same source line for every case, so the message names the input
        // that failed.
        EXPECT_EQ(a, c.first) << "from " << ToUtf8(c.in);
        EXPECT_EQ(b, c.second) << "from " << ToUtf8(c.in);
    }
}

} // namespace

TEST(PathUtil, StripFunctions)
{
    std::u16string p = u"a/b\\c/d";
    ASSERT_NE(StripFileName(p), nullptr);
    EXPECT_EQ(p, u"a/b\\"); // a backslash wins over a later slash

    // With no separator the whole text counts as the file name: the call returns null and still
    // empties the string.
    std::u16string bare = u"file.png";
    EXPECT_EQ(StripFileName(bare), nullptr);
    EXPECT_EQ(bare, u"");

    // Each case: the name, then without its directory, then without its extension too.
    ExpectUtilTestEdits(
        {
            {u"Res/UI/btn.lsf", u"btn.lsf", u"btn"},
            {u"a.b/c", u"c", u"c"},
            {u"plain", u"plain", u"plain"},
            {u"x\\y.tar.gz", u"y.tar.gz", u"y.tar"},
        },
        [](std::u16string& s) { StripDirectory(s); }, [](std::u16string& s) { StripDirectoryAndExtension(s); });
}

TEST(PathUtil, HashAndColour)
{
    EXPECT_EQ(HashPath(u""), 0u);
    EXPECT_EQ(HashPath(u"A"), 65u);
    // The hash multiplies by 65599 before adding the next unit, then folds the high half into the
    // low one. For "AB" h is 4264001, h >> 16 is 65, and the result is 4263936. A lone "A" stays
    // 65 because its high half is 0.
    const std::uint32_t h = 65u * 65599u + 66u;
    EXPECT_EQ(HashPath(u"AB"), h ^ (h >> 16));
    // The fourth argument lands in the top byte and the first three follow it from high to low.
    EXPECT_EQ(MakeColor(0x11, 0x22, 0x33, 0x44), 0x44112233u);
}

TEST(StringUtil, ReplaceAllForms)
{
    // The replacement contains the pattern, so the scan has to go on after the inserted text;
    // rescanning it would never end.
    std::u16string w = u"aaa";
    ReplaceAll(w, u"a", u"aa");
    EXPECT_EQ(w, u"aaaaaa");
    std::u16string name = u"Hello %s, %s";
    ReplaceAll(name, u"%s", u"Ryu");
    EXPECT_EQ(name, u"Hello Ryu, Ryu");
    std::u16string same = u"abc";
    // An empty pattern matches nothing and leaves the text as it was.
    ReplaceAll(same, u"", u"x");
    EXPECT_EQ(same, u"abc");

    // The narrow form returns whether it changed the text. Given the same growing replacement it
    // declines and leaves "aaa" alone, where the UTF-16 form gives six letters.
    std::string n = "aaa";
    EXPECT_FALSE(ReplaceAll(n, "a", "aa"));
    EXPECT_EQ(n, "aaa");
    std::string q = "it's";
    EXPECT_TRUE(ReplaceAll(q, "'", "`"));
    EXPECT_EQ(q, "it`s");
    EXPECT_FALSE(ReplaceAll(q, "zz", "y"));
}

TEST(StringUtil, DigitGrouping)
{
    // Each case: the digits, then grouped in thousands, then dotted.
    ExpectUtilTestEdits(
        {
            {u"1000", u"1,000", u"1.0.0.0"},
            {u"100000", u"100,000", u"1.0.0.0.0.0"},
            {u"1234567", u"1,234,567", u"1.2.3.4.5.6.7"},
            {u"123", u"123", u"1.2.3"},
            {u"", u"", u""},
        },
        [](std::u16string& s) { InsertThousandsSeparators(s); }, [](std::u16string& s) { InsertDotsBetweenDigits(s); });
    EXPECT_EQ(FormatDottedDigits(103), u"1.0.3");
    EXPECT_EQ(FormatThousands(-1234), u"-1,234");
}

TEST(FileUtil, LoadsWholeFilesWithATerminator)
{
    TestKit::cTempDir dir;
    std::unique_ptr<char[]> buf;
    // Starts at a wrong value, so the 0 expected below can only come from the load.
    std::size_t len = 99;
    ASSERT_TRUE(LoadFileToMemory(dir.Write("empty.txt", ""), buf, &len));
    EXPECT_EQ(len, 0u);
    // The terminator is stored but not counted, so even an empty file yields a readable buffer.
    EXPECT_EQ(buf[0], 0);

    ASSERT_TRUE(LoadFileToMemory(std::u16string(u"") + FromUtf8(dir.Write("t.txt", "abc")), buf, &len));
    EXPECT_EQ(len, 3u);
    EXPECT_STREQ(buf.get(), "abc");

    EXPECT_FALSE(LoadFileToMemory(dir.File("missing"), buf, &len));
    EXPECT_STREQ(buf.get(), "abc") << "outputs untouched on failure";
    // A directory opens for reading but reports an absurd size: refused, not allocated.
    std::filesystem::create_directories(dir.Path() / "folder");
    EXPECT_FALSE(LoadFileToMemory(dir.File("folder"), buf, &len));
    EXPECT_STREQ(buf.get(), "abc");
}

// The temporary is made afresh: a link or file already standing at any name
// beside the target (the old fixed ".tmp" among them) is never written
// through, the save gets 0600, and nothing is left behind.
TEST(FileUtil, TemporariesAreCreatedExclusivelyWithTheirModeAndNeverThroughALink)
{
    TestKit::cTempDir dir;
    const std::string victim = dir.Write("victim.txt", "keep me");
    const std::string path = dir.File("user.db");
    // The link stands at the old fixed temporary name; a save that wrote through it would change
    // the victim's text.
    std::filesystem::create_symlink(victim, path + ".tmp");
    // The mask is pinned because the mode expected of config.eca, 0644, depends on it; 0600 has no
    // bits that 022 would clear.
    const mode_t mask = ::umask(022);
    ASSERT_TRUE(WriteFileAtomically(path, "save", 4, kSaveFileMode));
    ASSERT_TRUE(WriteFileAtomically(dir.File("config.eca"), "set", 3));
    ::umask(mask);
    std::unique_ptr<char[]> buf;
    std::size_t len = 0;
    ASSERT_TRUE(LoadFileToMemory(victim, buf, &len));
    EXPECT_EQ(std::string(buf.get(), len), "keep me");
    ASSERT_TRUE(LoadFileToMemory(path, buf, &len));
    EXPECT_EQ(std::string(buf.get(), len), "save");
    const auto perms = [](const std::string& file) {
        return std::filesystem::status(file).permissions() & std::filesystem::perms::all;
    };
    using std::filesystem::perms;
    EXPECT_EQ(perms(path), perms::owner_read | perms::owner_write);
    EXPECT_EQ(perms(dir.File("config.eca")),
              perms::owner_read | perms::owner_write | perms::group_read | perms::others_read);
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
        names.push_back(entry.path().filename().string());
    }
    // Directory iteration has no set order, so the names are sorted before they are compared.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"config.eca", "user.db", "user.db.tmp", "victim.txt"}));
}

TEST(FileUtil, AtomicWriteReplacesAndLeavesNoTemporary)
{
    TestKit::cTempDir dir;
    const std::string path = dir.File("settings.bin");
    ASSERT_TRUE(WriteFileAtomically(path, "one", 3));
    // The second save replaces the first instead of adding to it: six bytes come back, not nine.
    ASSERT_TRUE(WriteFileAtomically(path, "second", 6));
    std::unique_ptr<char[]> buf;
    std::size_t len = 0;
    ASSERT_TRUE(LoadFileToMemory(path, buf, &len));
    EXPECT_EQ(std::string(buf.get(), len), "second");
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
    // A missing parent folder makes the write fail; it is not created on the way.
    EXPECT_FALSE(WriteFileAtomically(dir.File("no/such/dir/x"), "a", 1));
}
