#include "server/testkit/CharacterDbFixture.h"
#include "server/testkit/ResetSingletons.h"
#include "server/testkit/UserDbFixture.h"

#include "server/db/DBAccess.h"

namespace Lumra {

using UserDbFixture = TestKit::cUserDbTest;
using CharacterDbFixture = TestKit::cCharacterDbTest;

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

TEST_F(CharacterDbFixture, TheNextTestStartsInEnglishWhateverLanguageThisOneLeft)
{
    cGameManager& game = *cSingleTone<cGameManager>::GetInstance();
    game.SetLanguage(3);
    TestKit::ResetSingletons();
    EXPECT_EQ(game.m_languageId, 2u);
    // The next test's set-up writes its new settings file in the language
    // it finds, and its texts follow that file.
    game.SetConfigPath("DB/next.eca");
    std::uint8_t language = 0, music = 0, effects = 0;
    ASSERT_TRUE(game.LoadConfig(language, music, effects));
    EXPECT_EQ(language, 2);
}

} // namespace Lumra
