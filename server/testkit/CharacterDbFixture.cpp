/*
 * Loads the game's static data on top of the base database fixture.
 */
#include "server/testkit/CharacterDbFixture.h"

namespace Lumra::TestKit {

void cCharacterDbTest::SetUp()
{
    // The base step comes first because it opens the databases handed to the game below; Init runs
    // once databases and config are set.
    cUserDbTest::SetUp();
    cGameManager* game = cSingleTone<cGameManager>::GetInstance();
    game->SetDatabases(GetGameDB(), GetUserDB());
    game->SetConfigPath("DB/config.eca");
    std::uint8_t language = 0, music = 0, effects = 0;
    ASSERT_TRUE(game->LoadConfig(language, music, effects));
    ASSERT_TRUE(game->Init());
    DB::SetPasswordHashCost(DB::MinimumPasswordHashCost());
}

} // namespace Lumra::TestKit
