#pragma once

#include "UserDbFixture.h"

#include "framework/SingleTone.h"
#include "gamedata/GameManager.h"
#include "server/db/DBAccounts.h"

namespace Lumra::TestKit {

// The user database fixture with the process's static data loaded from the
// copies, and the fastest password hashing.
class cCharacterDbTest : public cUserDbTest {
protected:
    void SetUp() override
    {
        cUserDbTest::SetUp();
        cGameManager* game = cSingleTone<cGameManager>::GetInstance();
        game->SetDatabases(GetGameDB(), GetUserDB());
        game->SetConfigPath("DB/config.eca");
        std::uint8_t language = 0, music = 0, effects = 0;
        ASSERT_TRUE(game->LoadConfig(language, music, effects));
        ASSERT_TRUE(game->Init());
        DB::SetPasswordHashCost(DB::MinimumPasswordHashCost());
    }

    void TearDown() override
    {
        DB::SetPasswordHashCost(DB::DefaultPasswordHashCost());
        cUserDbTest::TearDown();
    }
};

} // namespace Lumra::TestKit
