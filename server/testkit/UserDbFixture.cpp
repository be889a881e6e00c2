#include "server/testkit/UserDbFixture.h"

#include "server/testkit/ResetSingletons.h"

namespace Lumra::TestKit {

void cUserDbTest::SetUp()
{
    namespace fs = std::filesystem;
    const fs::path built = fs::path(WYRM_GAME_DIR) / "DB";
    fs::create_directories(m_dir.Path() / "DB");
    for (const char* name : {"brisale.db", "server.db"}) {
        fs::copy_file(built / name, m_dir.Path() / "DB" / name);
    }
    fs::copy_file(built / "user.init.db", m_dir.Path() / "DB" / "user.db");
    m_cwd.emplace(m_dir.Path());
    ASSERT_TRUE(DB::OpenDatabases());
}

void cUserDbTest::TearDown()
{
    ResetSingletons();
    m_cwd.reset();
}

void cUserDbTest::CopyEvents()
{
    std::filesystem::copy(std::filesystem::path(WYRM_GAME_DIR) / "Events", m_dir.Path() / "Events");
}

} // namespace Lumra::TestKit
