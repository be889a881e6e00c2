/*
 * Gives each test its own copy of three small databases. The first fixture in a program runs the
 * schema scripts into a shared directory, and every fixture then copies the resulting files into
 * its own. Rows are added through short separate connections before Open or Init connects the
 * game's own handles.
 */
#include "gamedata/testkit/StaticDbFixture.h"

#include "framework/FileUtil.h"

#include <filesystem>
#include <memory>

namespace Lumra::TestKit {
namespace {

constexpr const char* kFiles[] = {"brisale.db", "server.db", "user.db"};

// The empty databases, built from the schema once per test program: running
// the schema costs far more than copying its result.
const cTempDir& PristineDatabases()
{
    // The directory has to be declared before the flag below, whose initialiser writes into it.
    // Both are function statics, so the schema runs once and the files last until the program
    // ends.
    static const cTempDir dir;
    static const bool built = [] {
        const cTempDir& d = dir;
        const std::string shared = ReadSchema("static_shared.sql");
        cStaticDbFixture::Run(d.File("brisale.db"), shared + ReadSchema("brisale.sql"));
        cStaticDbFixture::Run(d.File("server.db"), shared + ReadSchema("server.sql"));
        cStaticDbFixture::Run(d.File("user.db"), ReadSchema("user.sql"));
        // Two languages whose text tables exist in both files.
        cStaticDbFixture::Run(d.File("brisale.db"),
                              "insert into language values (2, 1, 'string_en'), (3, 2, 'string_ja');");
        return true;
    }();
    (void)built;
    return dir;
}

} // namespace

// A missing file is recorded as a non-fatal failure, so the caller carries on with empty text.
std::string ReadSchema(const char* name)
{
    std::unique_ptr<char[]> buffer;
    std::size_t length = 0;
    const std::string path = std::string(WYRM_SOURCE_DIR) + "/content/schema/" + name;
    if (!LoadFileToMemory(path, buffer, &length)) {
        ADD_FAILURE() << "missing schema " << path;
        return {};
    }
    return std::string(buffer.get(), length);
}

// The paths are built from m_dir, which must therefore stay declared ahead of them in the class.
cStaticDbFixture::cStaticDbFixture()
    : m_gamePath(m_dir.File("brisale.db")), m_serverPath(m_dir.File("server.db")), m_userPath(m_dir.File("user.db"))
{
    const cTempDir& pristine = PristineDatabases();
    for (const char* name : kFiles) {
        std::filesystem::copy_file(pristine.File(name), m_dir.File(name));
    }
    m_manager.SetConfigPath(m_dir.File("config.eca"));
    // The manager receives the addresses of connections that are still closed; Open must come
    // before it queries them.
    m_manager.SetDatabases(&m_game, &m_user);
}

// A failed ASSERT returns from this function only, so the later opens are skipped but the caller
// continues.
void OpenGameDatabases(cSQLite& game, cSQLite& user, const std::string& gamePath, const std::string& userPath,
                       const std::string& serverPath)
{
    ASSERT_TRUE(game.Open(gamePath, cSQL::kReadOnly));
    ASSERT_TRUE(user.Open(userPath, cSQL::kReadWrite));
    ASSERT_TRUE(user.AttachReadOnly(serverPath, "servrd"));
}

void cStaticDbFixture::Open()
{
    if (m_game.IsOpen()) {
        return;
    }
    OpenGameDatabases(m_game, m_user, m_gamePath, m_userPath, m_serverPath);
}

bool cStaticDbFixture::Init(std::uint8_t language)
{
    Open();
    // Only the language changes: the helper loads the settings first and saves the other two
    // values back as they were. It must precede Init, which then starts with the chosen language
    // in the file.
    EXPECT_TRUE(m_manager.SaveConfigOrCreate(language));
    return m_manager.Init();
}

void cStaticDbFixture::Run(const std::string& path, const std::string& sql)
{
    cSQLite db;
    ASSERT_TRUE(db.Open(path, cSQL::kReadWriteCreate));
    // Fixture files need no durability: unsynced, a test's rows go in at memory speed.
    ASSERT_TRUE(db.Execute("pragma synchronous = off;")) << db.LastError();
    // The message quotes just the first 200 characters, as the text may be a whole schema.
    ASSERT_TRUE(db.Execute(sql)) << db.LastError() << "\n" << sql.substr(0, 200);
}

} // namespace Lumra::TestKit
