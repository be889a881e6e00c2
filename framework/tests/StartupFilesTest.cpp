#include "framework/FileUtil.h"
#include "framework/PcConfig.h"
#include "framework/Log.h"
#include "framework/SQLStatement.h"
#include "framework/SQLite.h"
#include "framework/SaveLock.h"
#include "framework/ShippedFiles.h"
#include "framework/StorageFault.h"
#include "framework/Text.h"
#include "framework/UserDatabaseFile.h"
#include "framework/testkit/FileSystemFaults.h"
#include "framework/testkit/OddFiles.h"
#include "framework/testkit/TempDir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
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

// A copy that finds no room on the disk says so, and leaves nothing behind.
TEST_F(EnsureUserDatabaseTest, ACopyWithNoRoomSaysTheDiskIsFull)
{
    dir.Write("DB/user.init.db", std::string(5000, 't'));
    struct Case {
        int error;
        bool full;
    };
    for (const Case c : {Case{ENOSPC, true}, Case{EDQUOT, true}, Case{EIO, false}}) {
        bool full = !c.full;
        {
            const TestKit::cTemporaryWriteFault fault(user, c.error);
            EXPECT_FALSE(EnsureUserDatabase(user, tmpl, &full)) << c.error;
        }
        EXPECT_EQ(full, c.full) << c.error;
        EXPECT_FALSE(std::filesystem::exists(user));
        EXPECT_EQ(RemoveStaleTemporaries(user), 0u);
    }
    bool full = true;
    EXPECT_TRUE(EnsureUserDatabase(user, tmpl, &full));
    EXPECT_FALSE(full);
}

// The bytes of a real database of pages of 512 bytes: a table (its first
// page the second of the file), its index and 200 rows.
std::string StartupFilesDatabase(const TestKit::cTempDir& dir)
{
    const std::string path =
        dir.WriteDatabase("made.db", "PRAGMA page_size = 512; create table kept(name text); create index kept_by_name "
                                     "on kept(name); with recursive n(i) as (select 1 union all select i + 1 from n "
                                     "where i < 200) insert into kept select 'dragon ' || i from n;");
    std::string bytes = ReadWholeFile(path);
    std::filesystem::remove(path);
    return bytes;
}

// An empty, foreign, cut or inside damaged save (or template) is named and
// never written: SQLite would take it for a new database, or play it and
// write into it. A missing pair is left to EnsureUserDatabase.
TEST_F(EnsureUserDatabaseTest, DamagedSaveOrTemplateIsNamedAndLeftAlone)
{
    const std::string whole = StartupFilesDatabase(dir);
    ASSERT_GT(whole.size(), 4096u);
    // One byte of the table's first page: a page type no b-tree page has.
    std::string inside = whole;
    inside[512] = static_cast<char>(inside[512] ^ 0x01);
    const std::string half = whole.substr(0, whole.size() / 2);
    const std::string cut = "DB/user.init.db is cut short (damaged: " + std::to_string(half.size()) + " of its " +
                            std::to_string(whole.size()) + " bytes)";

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
        // A template whose header counts more pages than it holds is never copied.
        {nullptr, "half", false, cut.c_str()},
        {nullptr, "inside", false, "DB/user.init.db is damaged inside ("},
        {"inside", "db", false, "DB/user.db is damaged inside ("},
        // A save cut short: SQLite finds pages missing that its header counts.
        {"half", "db", false, "DB/user.db is damaged inside (database disk image is malformed); it is left as it is"},
        {"db", "", true, nullptr},
        {nullptr, "db", true, nullptr},
        {nullptr, nullptr, true, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.user ? c.user : "-") + " / " + (c.templ ? c.templ : "-"));
        std::filesystem::remove_all(dir.Path() / "DB");
        std::filesystem::create_directories(dir.Path() / "DB");
        const auto content = [&](const char* text) {
            const std::string kind(text);
            return kind == "db" ? whole : kind == "half" ? half : kind == "inside" ? inside : kind;
        };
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
            EXPECT_TRUE(why.ends_with("; it is left as it is")) << why;
        }
        if (c.user != nullptr) {
            EXPECT_EQ(ReadWholeFile(user), content(c.user)) << "never touched";
        }
        if (c.templ != nullptr) {
            EXPECT_EQ(ReadWholeFile(tmpl), content(c.templ)) << "never touched";
        }
    }
}

// A shipped database replaced by a damaged copy of its size after it was
// checked whole is caught where it is used, never used unnamed: as SQLite
// opens or attaches it (it reads what SQLite holds open), and as the save
// is copied from the template (from the descriptor it checks).
TEST_F(EnsureUserDatabaseTest, ADatabaseReplacedAfterItsCheckIsCaughtWhereItIsUsed)
{
    namespace fs = std::filesystem;
    const std::string whole = StartupFilesDatabase(dir);
    ASSERT_FALSE(whole.empty());
    std::string damaged = whole;
    damaged[damaged.size() - 100] = static_cast<char>(damaged[damaged.size() - 100] ^ 0x20);
    const std::string listedPath = "DB/user.init.db";
    dir.Write(listedPath, whole);
    dir.Write("shipped.lst",
              FormatShippedList({{listedPath, {whole.size(), ShippedHash(whole.data(), whole.size())}}}));
    const TestKit::cScopedCwd cwd(dir.Path());
    std::string why;
    ASSERT_TRUE(LoadShippedList(why)) << why;
    struct ListForgotten {
        ~ListForgotten() { ForgetShippedList(); }
    } forgotten;
    const struct {
        const char* use;
        bool (*used)(std::string& why);
    } uses[] = {
        {"SQLite opens it",
         [](std::string& w) {
             cSQLite db;
             const bool opened = db.Open("DB/user.init.db", cSQL::kReadOnly);
             w = db.LastError();
             return opened;
         }},
        {"SQLite attaches it",
         [](std::string& w) {
             cSQLite db;
             const bool attached =
                 db.Open(":memory:", cSQL::kReadWrite) && db.AttachReadOnly("DB/user.init.db", "shipped");
             w = db.LastError();
             return attached;
         }},
        {"the save is made from it",
         [](std::string& w) {
             const bool made = EnsureUserDatabase();
             w = ToUtf8(ShippedDamage(u"DB/user.init.db"));
             return made;
         }},
    };
    for (const auto& u : uses) {
        SCOPED_TRACE(u.use);
        fs::remove(kUserDBFile);
        dir.Write(listedPath, whole);
        ASSERT_TRUE(CheckShippedFile(listedPath, &why)) << why;
        dir.Write("replacement", damaged);
        fs::rename(dir.Path() / "replacement", listedPath);
        std::string said;
        EXPECT_FALSE(u.used(said));
        EXPECT_NE(said.find("damaged: its bytes differ from the shipped ones"), std::string::npos) << said;
        EXPECT_FALSE(fs::exists(kUserDBFile));
        // Whole again, it is used.
        dir.Write(listedPath, whole);
        EXPECT_TRUE(u.used(said)) << said;
    }
}

// Writes killed midway leave their temporaries; the next start removes them,
// and nothing else beside them.
TEST(StaleTemporaries, OnlyTheWritersLeftoversGo)
{
    TestKit::cTempDir dir;
    const std::string config = dir.File("DB/config.eca");
    dir.Write("DB/config.eca", "settings");
    for (const char* name : {"DB/config.eca.tmp.4242.0", "DB/config.eca.tmp.17.3"}) {
        dir.Write(name, "half");
    }
    const char* kept[] = {"DB/config.eca.tmp", "DB/config.eca.tmp.x.1",       "DB/config.eca.tmp.12",
                          "DB/other.tmp.1.2",  "DB/achievements.txt.tmp.5.5", "DB/config.eca.bak"};
    for (const char* name : kept) {
        dir.Write(name, "keep");
    }
    std::filesystem::create_directories(dir.Path() / "DB/config.eca.tmp.8.8");
    std::filesystem::create_symlink(dir.File("DB/config.eca"), dir.File("DB/config.eca.tmp.9.9"));

    EXPECT_EQ(RemoveStaleTemporaries(config), 2u);
    EXPECT_FALSE(std::filesystem::exists(dir.File("DB/config.eca.tmp.4242.0")));
    EXPECT_FALSE(std::filesystem::exists(dir.File("DB/config.eca.tmp.17.3")));
    for (const char* name : kept) {
        EXPECT_TRUE(std::filesystem::exists(dir.File(name))) << name;
    }
    EXPECT_TRUE(std::filesystem::is_directory(dir.File("DB/config.eca.tmp.8.8")));
    EXPECT_TRUE(std::filesystem::is_symlink(dir.File("DB/config.eca.tmp.9.9")));
    EXPECT_EQ(ReadWholeFile(config), "settings");
    // A folder that is not there removes nothing.
    EXPECT_EQ(RemoveStaleTemporaries(dir.File("missing/config.eca")), 0u);
}

// One copy of the game holds the save; a second is told it is in use, and
// gets it once the first lets go.
TEST(SaveLock, ASecondHolderIsToldTheSaveIsInUse)
{
    TestKit::cTempDir dir;
    std::filesystem::create_directories(dir.Path() / "DB");
    const std::string lockFile = dir.File("DB/user.db.lock");
    std::string why;
    auto first = std::make_unique<cSaveLock>();
    ASSERT_EQ(first->Take(lockFile, why), eSaveLock::Taken) << why;
    EXPECT_TRUE(first->Held());
    cSaveLock second;
    EXPECT_EQ(second.Take(lockFile, why), eSaveLock::InUse);
    EXPECT_NE(why.find("DB/user.db.lock is held by another process"), std::string::npos) << why;
    EXPECT_FALSE(second.Held());
    first.reset();
    EXPECT_EQ(second.Take(lockFile, why), eSaveLock::Taken) << why;

    // No folder to make the lock file in: nothing held, and said why.
    cSaveLock nowhere;
    EXPECT_EQ(nowhere.Take(dir.File("missing/user.db.lock"), why), eSaveLock::Unavailable);
    EXPECT_NE(why.find("missing/user.db.lock cannot be opened"), std::string::npos) << why;
}

// The lock file deleted under the copy that holds it (by hand, by a cleaner):
// a second copy started then is still told the save is in use, and makes no
// lock file of its own.
TEST(SaveLock, ALockFileDeletedUnderItsHolderStillKeepsASecondCopyOut)
{
    TestKit::cTempDir dir;
    std::filesystem::create_directories(dir.Path() / "DB");
    const std::string lockFile = dir.File("DB/user.db.lock");
    std::string why;
    cSaveLock first;
    ASSERT_EQ(first.Take(lockFile, why), eSaveLock::Taken) << why;
    std::filesystem::remove(lockFile);
    cSaveLock second;
    EXPECT_EQ(second.Take(lockFile, why), eSaveLock::InUse);
    EXPECT_NE(why.find("DB/user.db.lock is held by another process"), std::string::npos) << why;
    EXPECT_FALSE(second.Held());
    EXPECT_FALSE(std::filesystem::exists(lockFile));
    EXPECT_TRUE(first.StillSole());
}

// Where the folder cannot be locked, only the lock file stands: once another
// copy has made it afresh, this copy's commits fail (nothing it acknowledges
// is then lost to the other's writes), the log names the lock file and the
// player is told the save cannot be written.
TEST(SaveLock, WithoutAFolderLockTheSaveIsNotWrittenOnceItsLockFileIsAnothers)
{
    const TestKit::cFolderLocksRefused folderLocksRefused;
    TestKit::cTempDir dir;
    std::filesystem::create_directories(dir.Path() / "DB");
    const std::string lockFile = dir.File("DB/user.db.lock");
    cSQLite save;
    ASSERT_TRUE(save.Open(dir.File("DB/user.db"), cSQL::kReadWriteCreate));
    ASSERT_TRUE(save.Execute("CREATE TABLE purse(gold INTEGER); INSERT INTO purse VALUES(100);"));
    const auto gold = [&save] {
        cSQLStatement read;
        return save.Prepare("SELECT gold FROM purse", read) && read.Step() == cSQLStatement::kRow ? read.ColumnInt(0)
                                                                                                  : -1;
    };

    std::string why;
    auto first = std::make_unique<cSaveLock>();
    ASSERT_EQ(first->Take(lockFile, why), eSaveLock::Taken) << why;
    GuardSaveCommits(save.Handle(), *first);
    (void)TakeStorageFault();
    ASSERT_TRUE(save.Execute("UPDATE purse SET gold = 200"));
    ASSERT_TRUE(save.Begin());
    ASSERT_TRUE(save.Execute("UPDATE purse SET gold = 300"));
    ASSERT_TRUE(save.Commit());
    EXPECT_EQ(gold(), 300);

    std::filesystem::remove(lockFile);
    cSaveLock second;
    ASSERT_EQ(second.Take(lockFile, why), eSaveLock::Taken) << "no folder lock: the new lock file is the second's";
    EXPECT_FALSE(first->StillSole());

    std::string log;
    GetLog()->SetSink([&log](int, const std::u16string& line) { log += ToUtf8(line) + "\n"; });
    EXPECT_FALSE(save.Execute("UPDATE purse SET gold = 400")) << "a write on its own";
    ASSERT_TRUE(save.Begin());
    ASSERT_TRUE(save.Execute("UPDATE purse SET gold = 500"));
    EXPECT_FALSE(save.Commit()) << "a transaction";
    save.Rollback();
    GetLog()->SetSink(nullptr);
    EXPECT_EQ(gold(), 300);
    EXPECT_NE(log.find("its lock file " + lockFile + " was deleted or replaced"), std::string::npos) << log;
    EXPECT_EQ(TakeStorageFault(), eStorageFault::NotWritable);

    // The copy holding the lock file writes.
    GuardSaveCommits(save.Handle(), second);
    EXPECT_TRUE(save.Execute("UPDATE purse SET gold = 600"));
    EXPECT_EQ(gold(), 600);
}

// The save is held itself, whatever names it: a second copy that reaches it
// through a hard link in a folder of its own (a free folder, a free lock
// file) is told it is in use, whether the first held it as it started or once
// it made it; nothing there yet, or no file there, holds nothing and never waits.
TEST(SaveLock, ASaveLinkedUnderAnotherNameIsStillHeld)
{
    for (const bool madeLater : {false, true}) {
        SCOPED_TRACE(madeLater ? "the save made after the lock was taken" : "the save there before");
        TestKit::cTempDir dir;
        std::filesystem::create_directories(dir.Path() / "DB");
        const std::string save = dir.File("DB/user.db");
        if (!madeLater) {
            dir.Write("DB/user.db", "the save");
        }
        std::string why;
        auto first = std::make_unique<cSaveLock>();
        ASSERT_EQ(first->Take(dir.File("DB/user.db.lock"), why), eSaveLock::Taken) << why;
        if (madeLater) {
            EXPECT_EQ(first->HoldSave(save, why), eSaveLock::Taken) << "nothing to hold yet";
            dir.Write("DB/user.db", "the save");
        }
        EXPECT_EQ(first->HoldSave(save, why), eSaveLock::Taken) << why;
        std::filesystem::create_directories(dir.Path() / "DB.linked");
        std::filesystem::create_hard_link(save, dir.Path() / "DB.linked/user.db");
        cSaveLock second;
        ASSERT_EQ(second.Take(dir.File("DB.linked/user.db.lock"), why), eSaveLock::Taken) << why;
        EXPECT_EQ(second.HoldSave(dir.File("DB.linked/user.db"), why), eSaveLock::InUse);
        EXPECT_NE(why.find("DB.linked/user.db is held by another process"), std::string::npos) << why;
        first.reset();
        EXPECT_EQ(second.HoldSave(dir.File("DB.linked/user.db"), why), eSaveLock::Taken) << why;
    }
    TestKit::cTempDir dir;
    for (const TestKit::eOddFile kind : TestKit::kOddFiles) {
        SCOPED_TRACE(TestKit::OddFileName(kind));
        const std::string save = dir.File("DB/user.db");
        TestKit::PlaceOddFile(save, kind);
        cSaveLock lock;
        std::string why;
        eSaveLock held = eSaveLock::InUse;
        EXPECT_TRUE(TestKit::ReturnsWithoutWaiting([&] { held = lock.HoldSave(save, why); }, {save}));
        EXPECT_EQ(held, eSaveLock::Taken);
    }
}

// Anything in the lock file's place but another copy's hold leaves the save
// unlocked, and says what stood in the way.
TEST(SaveLock, ALockFileThatCannotBeHeldIsUnavailableAndSaysWhy)
{
    TestKit::cTempDir dir;
    std::filesystem::create_directories(dir.Path() / "DB");
    std::ofstream(dir.File("DB/other.lock")) << "";
    struct Case {
        const char* name;
        void (*make)(const TestKit::cTempDir&);
        const char* lockFile;
        const char* reason;
    };
    const Case cases[] = {
        {"a folder", [](const TestKit::cTempDir& d) { std::filesystem::create_directory(d.File("DB/user.db.lock")); },
         "DB/user.db.lock", "cannot be opened (Is a directory)"},
        {"a link",
         [](const TestKit::cTempDir& d) {
             std::filesystem::create_symlink(d.File("DB/other.lock"), d.File("DB/linked.lock"));
         },
         "DB/linked.lock", "cannot be opened ("},
    };
    for (const Case& c : cases) {
        c.make(dir);
        cSaveLock lock;
        std::string why;
        EXPECT_EQ(lock.Take(dir.File(c.lockFile), why), eSaveLock::Unavailable) << c.name;
        EXPECT_NE(why.find(std::string(c.lockFile) + " " + c.reason), std::string::npos) << c.name << ": " << why;
        EXPECT_FALSE(lock.Held()) << c.name;
    }
}

} // namespace
} // namespace Lumra
