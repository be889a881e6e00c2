#include "framework/PcConfig.h"
#include "framework/UserDatabaseFile.h"
#include "framework/testkit/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace Lumra {
namespace {

std::string ReadWholeFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(PcConfigTest, RecordLayoutIsLittleEndianFieldByField)
{
    PcConfigData c;
    c.width = 0x01020304;
    c.height = -2;
    c.rendererKind = 7;
    c.windowed = 1;
    c.verticalSync = 0;
    c.reserved0[0] = 0xAA;
    c.reserved0[1] = 0xBB;
    c.reserved1 = 0x11223344;
    c.reserved2 = -1;
    const auto b = EncodePcConfig(c);
    ASSERT_EQ(b.size(), 24u);
    const std::uint8_t expected[24] = {4, 3, 2,    1,    0xFE, 0xFF, 0xFF, 0xFF, 7,    0,    0,    0,
                                       1, 0, 0xAA, 0xBB, 0x44, 0x33, 0x22, 0x11, 0xFF, 0xFF, 0xFF, 0xFF};
    for (std::size_t i = 0; i < 24; ++i) {
        EXPECT_EQ(b[i], expected[i]) << "offset " << i;
    }
    PcConfigData back;
    DecodePcConfig(b.data(), b.size(), back);
    EXPECT_EQ(EncodePcConfig(back), b);
}

TEST(PcConfigTest, MissingFileIsWrittenWithDefaults)
{
    TestKit::cTempDir dir;
    std::filesystem::create_directories(dir.Path() / "DB");
    TestKit::cScopedCwd cwd(dir.Path());
    PcConfig().width = 640; // replaced by the defaults
    ASSERT_TRUE(ReadPcConfig());
    EXPECT_EQ(PcConfig().width, 1280);
    EXPECT_EQ(PcConfig().height, 960);
    EXPECT_EQ(PcConfig().rendererKind, 0);
    EXPECT_EQ(PcConfig().windowed, 0);
    EXPECT_EQ(PcConfig().verticalSync, 1);
    const std::string bytes = ReadWholeFile("DB/pcconfig.ecb");
    EXPECT_EQ(bytes, std::string("\x00\x05\x00\x00\xC0\x03\x00\x00\x00\x00\x00\x00\x00\x01\x00\x00"
                                 "\x00\x00\x00\x00\x00\x00\x00\x00",
                                 24));
    EXPECT_FALSE(std::filesystem::exists("DB/pcconfig.ecb.tmp"));

    PcConfig().windowed = 1;
    ASSERT_TRUE(WritePcConfig());
    PcConfig() = PcConfigData();
    ASSERT_TRUE(ReadPcConfig());
    EXPECT_EQ(PcConfig().windowed, 1);
    PcConfig() = PcConfigData();
}

TEST(PcConfigTest, ShortFileKeepsTheDefaultsOfMissingFields)
{
    TestKit::cTempDir dir;
    // 800 x 600, renderer 1, and nothing more.
    const std::string path = dir.Write("pc.ecb", std::string("\x20\x03\0\0\x58\x02\0\0\x01\0\0\0", 12));
    PcConfigData c;
    ASSERT_TRUE(ReadPcConfig(c, path));
    EXPECT_EQ(c.width, 800);
    EXPECT_EQ(c.height, 600);
    EXPECT_EQ(c.rendererKind, 1);
    EXPECT_EQ(c.windowed, 0);
    EXPECT_EQ(c.verticalSync, 1);
    // A field cut in the middle keeps its value too.
    PcConfigData d;
    const std::string cut = dir.Write("cut.ecb", std::string("\x20\x03\0\0\x58\x02", 6));
    ASSERT_TRUE(ReadPcConfig(d, cut));
    EXPECT_EQ(d.width, 800);
    EXPECT_EQ(d.height, 960);
    EXPECT_EQ(ReadWholeFile(cut).size(), 6u); // read, never rewritten
}

TEST(PcConfigTest, UnwritableDirectoryFails)
{
    TestKit::cTempDir dir;
    PcConfigData c;
    EXPECT_FALSE(ReadPcConfig(c, dir.File("no/such/dir/pc.ecb")));
}

TEST(PcConfigTest, FileThatDoesNotOpenIsLeftAloneAndDefaultsServe)
{
    // Entries that are there but do not open, even for root.
    struct Case {
        const char* what;
        void (*place)(const std::string& path, const TestKit::cTempDir& dir);
    };
    const Case cases[] = {
        {"directory", [](const std::string& p, const TestKit::cTempDir&) { std::filesystem::create_directory(p); }},
        {"dangling link",
         [](const std::string& p, const TestKit::cTempDir& d) {
             std::filesystem::create_symlink(d.File("unmounted/pc.ecb"), p);
         }},
        {"link loop", [](const std::string& p, const TestKit::cTempDir&) { std::filesystem::create_symlink(p, p); }},
    };
    for (const Case& c : cases) {
        TestKit::cTempDir dir;
        const std::string path = dir.File("pc.ecb");
        c.place(path, dir);
        const auto before = std::filesystem::symlink_status(path).type();
        PcConfigData d;
        EXPECT_TRUE(ReadPcConfig(d, path)) << c.what;
        EXPECT_EQ(EncodePcConfig(d), EncodePcConfig(PcConfigData())) << c.what;
        EXPECT_EQ(std::filesystem::symlink_status(path).type(), before) << c.what;
        EXPECT_FALSE(std::filesystem::exists(path + ".tmp")) << c.what;
    }
}

class EnsureUserDatabaseTest : public ::testing::Test {
protected:
    TestKit::cTempDir dir;
    std::string user = dir.File("DB/user.db");
    std::string tmpl = dir.File("DB/user.init.db");
};

TEST_F(EnsureUserDatabaseTest, CopiesTheTemplateByteForByte)
{
    std::string content(200000, '\0');
    for (std::size_t i = 0; i < content.size(); ++i) {
        content[i] = static_cast<char>(i * 31);
    }
    dir.Write("DB/user.init.db", content);
    TestKit::cScopedCwd cwd(dir.Path());
    ASSERT_TRUE(EnsureUserDatabase());
    EXPECT_EQ(ReadWholeFile(user), content);
    EXPECT_FALSE(std::filesystem::exists(user + ".tmp"));
}

TEST_F(EnsureUserDatabaseTest, ExistingDatabaseIsNeverOverwritten)
{
    dir.Write("DB/user.init.db", "template");
    dir.Write("DB/user.db", "");
    ASSERT_TRUE(EnsureUserDatabase(user, tmpl));
    EXPECT_EQ(ReadWholeFile(user), "");
    dir.Write("DB/user.db", "mine");
    ASSERT_TRUE(EnsureUserDatabase(user, tmpl));
    EXPECT_EQ(ReadWholeFile(user), "mine");

    // A link to a database on a drive that is not there now: kept for when it is.
    std::filesystem::remove(user);
    std::filesystem::create_symlink(dir.File("unmounted/user.db"), user);
    EXPECT_FALSE(EnsureUserDatabase(user, tmpl));
    EXPECT_TRUE(std::filesystem::is_symlink(user));
    EXPECT_FALSE(std::filesystem::exists(user + ".tmp"));
}

TEST_F(EnsureUserDatabaseTest, FailedCopyLeavesNothingBehind)
{
    // No template.
    std::filesystem::create_directories(dir.Path() / "DB");
    EXPECT_FALSE(EnsureUserDatabase(user, tmpl));
    EXPECT_FALSE(std::filesystem::exists(user));

    // A template that opens but cannot be read (a directory).
    std::filesystem::create_directories(tmpl);
    EXPECT_FALSE(EnsureUserDatabase(user, tmpl));
    EXPECT_FALSE(std::filesystem::exists(user));
    EXPECT_FALSE(std::filesystem::exists(user + ".tmp"));

    // A destination that cannot be created.
    dir.Write("t.db", "template");
    EXPECT_FALSE(EnsureUserDatabase(dir.File("missing/user.db"), dir.File("t.db")));
    EXPECT_FALSE(std::filesystem::exists(dir.File("missing")));
}

// An empty or foreign save (or template) is named and never written: SQLite
// would take it for a new database. A missing pair is left to EnsureUserDatabase.
TEST_F(EnsureUserDatabaseTest, DamagedSaveOrTemplateIsNamedAndLeftAlone)
{
    const std::string database = std::string("SQLite format 3") + '\0' + std::string(84, 'x');
    struct Case {
        const char* user;  // null: no user.db
        const char* templ; // null: no template
        bool ok;
        const char* named;
    };
    const Case cases[] = {
        {"", "db", false, "DB/user.db is empty"},
        {"junk", "db", false, "DB/user.db is not a database"},
        {nullptr, "", false, "DB/user.init.db is empty"},
        {nullptr, "SQLite", false, "DB/user.init.db is not a database"},
        {"db", "", true, nullptr},
        {nullptr, "db", true, nullptr},
        {nullptr, nullptr, true, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.user ? c.user : "-") + " / " + (c.templ ? c.templ : "-"));
        std::filesystem::remove_all(dir.Path() / "DB");
        std::filesystem::create_directories(dir.Path() / "DB");
        const auto content = [&](const char* text) { return std::string(text) == "db" ? database : text; };
        if (c.user != nullptr) {
            dir.Write("DB/user.db", content(c.user));
        }
        if (c.templ != nullptr) {
            dir.Write("DB/user.init.db", content(c.templ));
        }
        TestKit::cScopedCwd cwd(dir.Path());
        std::string why;
        EXPECT_EQ(CheckUserDatabaseFiles(why), c.ok);
        if (c.named != nullptr) {
            EXPECT_NE(why.find(c.named), std::string::npos) << why;
        }
        if (c.user != nullptr) {
            EXPECT_EQ(ReadWholeFile(user), content(c.user)) << "never touched";
        }
    }
}

} // namespace
} // namespace Lumra
