// What stands in a data file's place (a FIFO, a link to an endless device, a
// folder) is refused at once, by every reader, and the log names the file.

#include "framework/FileUtil.h"
#include "framework/LoadFailure.h"
#include "framework/LogFile.h"
#include "framework/ShippedFiles.h"
#include "framework/Text.h"
#include "framework/UserDatabaseFile.h"
#include "framework/testkit/OddFiles.h"
#include "framework/testkit/TempDir.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <iterator>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

using namespace Lumra;

namespace {
namespace FileKindsTest {

// The log's lines while alive.
class cLogLines {
public:
    cLogLines()
        : m_scope([this](int, const std::u16string& line) {
              const std::lock_guard hold(m_mutex);
              m_text += ToUtf8(line) + "\n";
          })
    {
    }
    std::string Text()
    {
        const std::lock_guard hold(m_mutex);
        return m_text;
    }

private:
    std::mutex m_mutex;
    std::string m_text;
    cLogSinkScope m_scope;
};

struct Reader {
    const char* name;
    // Reads `path`; true when it took the file.
    std::function<bool(const std::string& path, std::string& why)> read;
};

const Reader kReaders[] = {
    {"LoadFileToMemory",
     [](const std::string& path, std::string&) {
         std::unique_ptr<char[]> buffer;
         std::size_t length = 0;
         return LoadFileToMemory(path, buffer, &length);
     }},
    {"ReadRegularFile",
     [](const std::string& path, std::string& why) {
         std::string bytes;
         return ReadRegularFile(path, bytes, kMaxTextFileBytes, &why);
     }},
    {"CheckDatabaseFile", [](const std::string& path, std::string& why) { return CheckDatabaseFile(path, why); }},
    {"CheckDatabaseLength", [](const std::string& path, std::string& why) { return CheckDatabaseLength(path, why); }},
};

} // namespace FileKindsTest
} // namespace

TEST(FileKinds, WhatIsNoRegularFileIsRefusedAtOnceAndNamed)
{
    using namespace FileKindsTest;
    for (const TestKit::eOddFile kind : TestKit::kOddFiles) {
        for (const Reader& reader : kReaders) {
            SCOPED_TRACE(std::string(reader.name) + " on " + TestKit::OddFileName(kind));
            TestKit::cTempDir dir;
            const std::string path = dir.File("DB/config.eca");
            TestKit::PlaceOddFile(path, kind);
            cLogLines log;
            bool took = true;
            std::string why;
            EXPECT_TRUE(TestKit::ReturnsWithoutWaiting([&] { took = reader.read(path, why); }, {path}))
                << "waited on the file";
            EXPECT_FALSE(took);
            EXPECT_NE(log.Text().find("file " + path + " is refused: it is a"), std::string::npos) << log.Text();
            if (!why.empty()) {
                EXPECT_NE(why.find("not a file"), std::string::npos) << why;
            }
        }
    }
}

// A template that is a FIFO is never copied into a save; the save is not made.
TEST(FileKinds, ASaveOrTemplateThatIsNoFileIsNeitherCopiedNorWaitedOn)
{
    for (const TestKit::eOddFile kind : TestKit::kOddFiles) {
        SCOPED_TRACE(TestKit::OddFileName(kind));
        TestKit::cTempDir dir;
        const std::string save = dir.File("DB/user.db");
        const std::string tmpl = dir.File("DB/user.init.db");
        TestKit::PlaceOddFile(tmpl, kind);
        bool made = true;
        std::string why;
        bool checked = true;
        EXPECT_TRUE(TestKit::ReturnsWithoutWaiting(
            [&] {
                checked = CheckUserDatabaseFiles(save, tmpl, why);
                made = EnsureUserDatabase(save, tmpl);
            },
            {tmpl}));
        EXPECT_FALSE(checked);
        EXPECT_NE(why.find(tmpl), std::string::npos) << why;
        EXPECT_FALSE(made);
        EXPECT_FALSE(std::filesystem::exists(save));

        // A save that is no file is the player's: kept, judged and named, never waited on.
        TestKit::PlaceOddFile(save, kind);
        EXPECT_TRUE(TestKit::ReturnsWithoutWaiting(
            [&] {
                checked = CheckUserDatabaseFiles(save, tmpl, why);
                made = EnsureUserDatabase(save, tmpl);
            },
            {save}));
        EXPECT_FALSE(checked);
        EXPECT_NE(why.find(save), std::string::npos) << why;
    }
}

// A shipped file of another size than the listed one (a sparse file of many
// megabytes in a small picture's place) is refused by every reader as it is
// opened, named for its size, before a byte of it is read or held.
TEST(FileKinds, AShippedFileOfAnotherSizeIsRefusedUnread)
{
    using namespace FileKindsTest;
    TestKit::cTempDir dir;
    const TestKit::cScopedCwd cwd(dir.Path());
    const std::string path = "ResourceFiles/Common/logo1_1.lsf";
    const std::string bytes = "LSF a small picture";
    dir.Write(path, bytes);
    dir.Write(kShippedListFile, FormatShippedList({{path, {bytes.size(), ShippedHash(bytes.data(), bytes.size())}}}));
    std::string why;
    ASSERT_TRUE(LoadShippedList(why)) << why;
    struct ListForgotten {
        ~ListForgotten() { ForgetShippedList(); }
    } forgotten;
    constexpr std::uint64_t kSwollen = std::uint64_t{64} << 20;
    std::filesystem::resize_file(path, kSwollen);
    const std::string said =
        "damaged: " + std::to_string(kSwollen) + " bytes where " + std::to_string(bytes.size()) + " were shipped";
    std::vector<Reader> readers(std::begin(kReaders), std::end(kReaders));
    readers.push_back(
        {"CheckShippedFile", [](const std::string& p, std::string& w) { return CheckShippedFile(p, &w); }});
    for (const Reader& reader : readers) {
        SCOPED_TRACE(reader.name);
        ClearLoadFailure();
        std::string reason;
        const std::uint64_t before = TestKit::BytesReadSoFar();
        EXPECT_FALSE(reader.read(path, reason));
        EXPECT_LT(TestKit::BytesReadSoFar() - before, std::uint64_t{1} << 20) << "read before it was refused";
        EXPECT_EQ(ToUtf8(LastLoadFailure().path), path);
        EXPECT_EQ(ToUtf8(LastLoadFailure().reason), said);
        if (!reason.empty()) {
            EXPECT_NE(reason.find(said), std::string::npos) << reason;
        }
    }
    dir.Write(path, bytes);
    EXPECT_TRUE(CheckShippedFile(path, &why)) << why;
}

// SQLite opens the save's write-ahead log and index beside it itself: what
// is no file there stops the start naming it, before the save is opened,
// whether the save is there or is still to be made.
TEST(FileKinds, AWriteAheadLogOrIndexThatIsNoFileIsNamedBeforeTheSaveOpens)
{
    for (const char* beside : {"-wal", "-shm"}) {
        for (const bool saved : {true, false}) {
            for (const TestKit::eOddFile kind : TestKit::kOddFiles) {
                SCOPED_TRACE(std::string(beside) + (saved ? " beside the save" : " before the save is made") + " as " +
                             TestKit::OddFileName(kind));
                TestKit::cTempDir dir;
                const std::string save = dir.File("DB/user.db");
                const std::string tmpl = dir.WriteDatabase("DB/user.init.db", "create table pages(page);");
                if (saved) {
                    dir.WriteDatabase("DB/user.db", "create table pages(page);");
                }
                const std::string odd = save + beside;
                TestKit::PlaceOddFile(odd, kind);
                FileKindsTest::cLogLines log;
                bool checked = true;
                std::string why;
                EXPECT_TRUE(
                    TestKit::ReturnsWithoutWaiting([&] { checked = CheckUserDatabaseFiles(save, tmpl, why); }, {odd}));
                EXPECT_FALSE(checked);
                EXPECT_TRUE(why.starts_with(odd + " cannot be read (it is a")) << why;
                EXPECT_NE(log.Text().find("file " + odd + " is refused: it is a"), std::string::npos) << log.Text();
                // A log or index that is a file, or none, is SQLite's own.
                std::filesystem::remove(odd);
                EXPECT_TRUE(CheckUserDatabaseFiles(save, tmpl, why)) << why;
                dir.Write(std::string("DB/user.db") + beside, "");
                EXPECT_TRUE(CheckUserDatabaseFiles(save, tmpl, why)) << why;
            }
        }
    }
}

// Every read is bounded by what its kind of file may hold: one byte more is
// refused and named before anything is allocated for it.
TEST(FileKinds, AFileLargerThanItsKindMayHoldIsRefusedAndNamed)
{
    TestKit::cTempDir dir;
    const std::string path = dir.Write("Events/event_9.pest", std::string(100, 'x'));
    struct Case {
        std::uint64_t most;
        bool taken;
    };
    const Case cases[] = {{100, true}, {99, false}, {0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.most);
        FileKindsTest::cLogLines log;
        std::string bytes;
        std::string why;
        EXPECT_EQ(ReadRegularFile(path, bytes, c.most, &why), c.taken);
        std::unique_ptr<char[]> buffer;
        std::size_t length = 0;
        EXPECT_EQ(LoadFileToMemory(path, buffer, &length, c.most), c.taken);
        if (c.taken) {
            EXPECT_EQ(bytes, std::string(100, 'x'));
            EXPECT_EQ(length, 100u);
        } else {
            EXPECT_NE(why.find("it holds 100 bytes, more than the " + std::to_string(c.most)), std::string::npos)
                << why;
            EXPECT_NE(log.Text().find("file " + path + " is refused: it holds 100 bytes"), std::string::npos)
                << log.Text();
        }
    }
}
