#include "gamedata/testkit/StaticDbFixture.h"

#include "framework/FileUtil.h"

#include <memory>

namespace Lumra::TestKit {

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

cStaticDbFixture::cStaticDbFixture()
    : m_gamePath(m_dir.File("brisale.db")), m_serverPath(m_dir.File("server.db")), m_userPath(m_dir.File("user.db"))
{
    Run(m_gamePath, ReadSchema("static_shared.sql") + ReadSchema("brisale.sql"));
    Run(m_serverPath, ReadSchema("static_shared.sql") + ReadSchema("server.sql"));
    Run(m_userPath, ReadSchema("user.sql"));
    // Two languages whose text tables exist in both files.
    Game("insert into language values (2, 1, 'string_en'), (3, 2, 'string_ja');");
    m_manager.SetConfigPath(m_dir.File("config.eca"));
    m_manager.SetDatabases(&m_game, &m_user);
}

void cStaticDbFixture::Open()
{
    if (m_game.IsOpen()) {
        return;
    }
    ASSERT_TRUE(m_game.Open(m_gamePath, cSQL::kReadOnly));
    ASSERT_TRUE(m_user.Open(m_userPath, cSQL::kReadWrite));
    ASSERT_TRUE(m_user.AttachReadOnly(m_serverPath, "servrd"));
}

bool cStaticDbFixture::Init(std::uint8_t language)
{
    Open();
    EXPECT_TRUE(m_manager.SaveConfigOrCreate(language));
    return m_manager.Init();
}

void cStaticDbFixture::Run(const std::string& path, const std::string& sql)
{
    cSQLite db;
    ASSERT_TRUE(db.Open(path, cSQL::kReadWriteCreate));
    ASSERT_TRUE(db.Execute(sql)) << db.LastError() << "\n" << sql.substr(0, 200);
}

} // namespace Lumra::TestKit
