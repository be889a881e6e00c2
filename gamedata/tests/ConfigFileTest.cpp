/*
 * Checks the small settings file kept by the game manager: a four-byte header with language, two
 * volumes and a saved-login mark, followed by the login if there is one. The tests place exact
 * bytes on disk, call the manager and compare both its answers and the bytes it leaves behind.
 * Loading creates a file that is missing, while the saving calls need one that can already be
 * read. Damaged or unreadable files lead to defaults or to no saved login, not to an error.
 */
#include "gamedata/GameManager.h"

#include "framework/FileUtil.h"
#include "framework/testkit/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

using namespace Lumra;

namespace {

// A failed load gives a marker text instead of an empty string, so a missing file cannot be
// mistaken for an empty one.
std::string FileBytes(const std::string& path)
{
    std::unique_ptr<char[]> buffer;
    std::size_t length = 0;
    if (!LoadFileToMemory(path, buffer, &length)) {
        return "<missing>";
    }
    return std::string(buffer.get(), length);
}

// The order of the members matters: path is built from dir, so dir has to be declared first. Each
// test starts with an empty directory and no file.
struct ConfigTest : ::testing::Test {
    TestKit::cTempDir dir;
    std::string path = dir.File("config.eca");
    cGameManager m;
    ConfigTest() { m.SetConfigPath(path); }
    // What a load gives without a usable file: the language set beforehand
    // (3) and both volumes full.
    void LoadGivesTheDefaults()
    {
        // Starts from 9, a value that none of the expected results has, so an output left
        // unwritten shows up.
        std::uint8_t lang = 9, music = 9, effect = 9;
        ASSERT_TRUE(m.LoadConfig(lang, music, effect));
        EXPECT_EQ(lang, 3);
        EXPECT_EQ(music, 10);
        EXPECT_EQ(effect, 10);
    }
};

} // namespace

TEST_F(ConfigTest, MissingFileIsCreatedWithDefaults)
{
    m.SetLanguage(3);
    // A failed ASSERT inside the helper only returns from the helper. The wrapper is what stops
    // the test itself.
    ASSERT_NO_FATAL_FAILURE(LoadGivesTheDefaults());
    // The length 4 is needed because the expected bytes end in a zero, which a plain literal would
    // lose.
    EXPECT_EQ(FileBytes(path), std::string("\x03\x0A\x0A\x00", 4));
}

TEST_F(ConfigTest, ShortFileLeavesTheRestZero)
{
    // The file holds only language and first volume. The second volume reads as 0, not as the
    // default 10 that a missing file would give.
    dir.Write("config.eca", std::string("\x02\x07", 2));
    std::uint8_t lang = 9, music = 9, effect = 9;
    ASSERT_TRUE(m.LoadConfig(lang, music, effect));
    EXPECT_EQ(music, 7);
    EXPECT_EQ(effect, 0);
}

TEST_F(ConfigTest, SavedLoginSurvivesSaveConfigAndNoPasswordReachesTheDisk)
{
    std::uint8_t l, mu, e;
    // Creates the file; SaveLogin and SaveConfig below fail without one.
    ASSERT_TRUE(m.LoadConfig(l, mu, e));
    ASSERT_TRUE(m.SaveLogin(1, u"ryu", u"hunter2"));
    // Saving the settings must carry over the login that is already in the file.
    ASSERT_TRUE(m.SaveConfig(3, 4, 5));

    std::uint8_t saved = 0, remember = 0;
    std::u16string account, password = u"stale";
    ASSERT_TRUE(m.LoadSavedLogin(saved, remember, account, password));
    EXPECT_EQ(saved, 1);
    EXPECT_EQ(remember, 1);
    EXPECT_EQ(account, u"ryu");
    // The stale text must be cleared: the password comes back empty because it was not stored.
    EXPECT_EQ(password, u"");

    // 4 header bytes, account length and 3 units, password length 0.
    const std::string bytes = FileBytes(path);
    ASSERT_EQ(bytes.size(), 4u + 4 + 6 + 4);
    EXPECT_EQ(bytes.substr(0, 4), std::string("\x03\x04\x05\x01", 4));
    // Offset 14 is 4 header bytes, 4 length bytes and 6 account bytes. What remains is the
    // password length, and it is zero.
    EXPECT_EQ(bytes.substr(14), std::string(4, '\0'));
    EXPECT_EQ(bytes.find("ryu"), std::string::npos); // stored scrambled
    EXPECT_EQ(bytes.find('h'), std::string::npos);

    // Clearing the remember choice drops the login.
    ASSERT_TRUE(m.SaveLogin(0, u"ryu", u""));
    // The file shrinks back to its header. The settings 3, 4 and 5 stay and only the saved mark
    // turns to 0.
    EXPECT_EQ(FileBytes(path), std::string("\x03\x04\x05\x00", 4));
    ASSERT_TRUE(m.SaveLogin(0, u"x", u"y")); // nothing saved, nothing written
    EXPECT_EQ(FileBytes(path).size(), 4u);
}

TEST_F(ConfigTest, DamagedLengthsReadAsNoSavedLogin)
{
    // In each case the header claims a saved login but the data behind it does not fit. The
    // lengths are passed along because the bytes contain zeros.
    const std::string cases[] = {
        std::string("\x02\x0A\x0A\x01\xFF\xFF\xFF\x7F", 8),                  // huge account length
        std::string("\x02\x0A\x0A\x01\x02\x00\x00\x00\x41\x00", 10),         // account cut short
        std::string("\x02\x0A\x0A\x01\x00\x00\x00\x00\x10\x00\x00\x00", 12), // password beyond the file
        std::string("\x02\x0A\x0A\x01\x01", 5),                              // length cut short
    };
    for (const std::string& bytes : cases) {
        dir.Write("config.eca", bytes);
        ConfigRecord record;
        ASSERT_TRUE(m.ReadConfigRecord(record));
        // The mark in the file is 1, yet the record reports 0: a login that cannot be read in full
        // counts as none at all.
        EXPECT_EQ(record.saved, 0);
        EXPECT_EQ(record.account, u"");
        std::uint8_t saved = 7, remember = 7;
        std::u16string account = u"keep", password;
        ASSERT_TRUE(m.LoadSavedLogin(saved, remember, account, password));
        EXPECT_EQ(saved, 0);
        EXPECT_EQ(remember, 0);
        // Without a saved login the caller's account text is left as it was, while both flags are
        // written as 0.
        EXPECT_EQ(account, u"keep");
    }
}

TEST_F(ConfigTest, OlderFileWithPasswordAndZeroUnit)
{
    // Account "ab" then a zero unit (scrambled with the account mask), and an
    // old password of two units that is skipped.
    const char16_t mask = 0x5A;
    std::string bytes("\x02\x0A\x0A\x01\x03\x00\x00\x00", 8);
    // The stored length 3 counts units, written low byte first. A zero unit combined with the mask
    // is the mask itself, so it stands third here; once unscrambled it ends the account at "ab".
    for (char16_t u : {char16_t(u'a' ^ mask), char16_t(u'b' ^ mask), mask}) {
        bytes.push_back(static_cast<char>(u & 0xFF));
        bytes.push_back(static_cast<char>(u >> 8));
    }
    // A length of 2 units followed by their 4 bytes. The record below is still accepted as saved,
    // with an empty password.
    bytes += std::string("\x02\x00\x00\x00zzzz", 8);
    dir.Write("config.eca", bytes);
    ConfigRecord record;
    ASSERT_TRUE(m.ReadConfigRecord(record));
    EXPECT_EQ(record.saved, 1);
    EXPECT_EQ(record.account, u"ab");
    EXPECT_EQ(record.password, u"");
    ASSERT_TRUE(m.SaveConfig(2, 1, 1)); // the rewrite drops the old password
    EXPECT_EQ(FileBytes(path).find("zzzz"), std::string::npos);
}

TEST_F(ConfigTest, FirstRunLoginReadCreatesTheFileWithRememberSet)
{
    std::uint8_t saved = 5, remember = 0;
    std::u16string account, password;
    ASSERT_TRUE(m.LoadSavedLogin(saved, remember, account, password));
    // With no file there is no stored choice, so remember is switched on and saved keeps the
    // caller's value.
    EXPECT_EQ(remember, 1);
    EXPECT_EQ(saved, 5); // untouched
    EXPECT_EQ(FileBytes(path).size(), 4u);
}

// None of the three saving calls creates the file. A load has to come first, as the tests above
// do.
TEST_F(ConfigTest, WritersNeedAReadableFile)
{
    EXPECT_FALSE(m.SaveConfig(2, 1, 1));
    EXPECT_FALSE(m.ClearSavedLogin());
    EXPECT_FALSE(m.SaveLogin(1, u"a", u""));
    EXPECT_FALSE(std::filesystem::exists(path));
}

namespace {

// Entries that are there but do not open, even for root.
enum class Blocker { Directory, DanglingLink, LinkLoop };

void PlaceBlocker(Blocker kind, const std::string& path, const TestKit::cTempDir& dir)
{
    switch (kind) {
    case Blocker::Directory:
        std::filesystem::create_directory(path);
        break;
    case Blocker::DanglingLink:
        // The directory unmounted is not created, so the link points at nothing and a write
        // through it cannot make the file either.
        std::filesystem::create_symlink(dir.File("unmounted/config.eca"), path);
        break;
    case Blocker::LinkLoop:
        // The link names itself, so following it never arrives at a file.
        std::filesystem::create_symlink(path, path);
        break;
    }
}

} // namespace

TEST_F(ConfigTest, FileThatDoesNotOpenIsLeftAloneAndDefaultsServe)
{
    for (const Blocker kind : {Blocker::Directory, Blocker::DanglingLink, Blocker::LinkLoop}) {
        SCOPED_TRACE(static_cast<int>(kind));
        // Removes the entry left by the round before. For a link this takes the link itself, not
        // what it points to.
        std::filesystem::remove_all(path);
        PlaceBlocker(kind, path, dir);
        // Looks at the entry without following links, so the check below can tell whether a link
        // was replaced by a regular file.
        const auto before = std::filesystem::symlink_status(path).type();
        m.SetLanguage(3);

        // The EXPECT form lets the loop go on, so the remaining checks still run for this kind of
        // entry and for the next.
        EXPECT_NO_FATAL_FAILURE(LoadGivesTheDefaults());

        std::uint8_t saved = 5, remember = 0;
        std::u16string account = u"kept", password;
        EXPECT_TRUE(m.LoadSavedLogin(saved, remember, account, password));
        EXPECT_EQ(account, u"kept");

        EXPECT_EQ(std::filesystem::symlink_status(path).type(), before);
        // No temporary file may be left beside the entry either.
        EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
    }
}
