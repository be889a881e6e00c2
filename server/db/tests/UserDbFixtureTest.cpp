#include "server/testkit/UserDbFixture.h"

#include "server/db/DBAccess.h"

namespace Lumra {

using UserDbFixture = TestKit::cUserDbTest;

TEST_F(UserDbFixture, TemplateOpensWithServerTablesAttached)
{
    std::int32_t version = 0;
    ASSERT_TRUE(DB::GetUserDBVersion(version));
    EXPECT_GT(version, 0);
    EXPECT_EQ(Count("user_info"), 0);
    EXPECT_GT(Count("item"), 0) << "static tables are found without a schema prefix";
    Exec("insert into version(info) values(1);");
    EXPECT_EQ(Count("version"), 2);
}

} // namespace Lumra
