#pragma once

#include "server/testkit/UserDbFixture.h"

#include "framework/SingleTone.h"
#include "gamedata/GameManager.h"
#include "server/db/DBAccounts.h"

namespace Lumra::TestKit {

// The user database fixture with the process's static data loaded from the
// copies, and the fastest password hashing.
class cCharacterDbTest : public cUserDbTest {
protected:
    void SetUp() override;
};

} // namespace Lumra::TestKit
