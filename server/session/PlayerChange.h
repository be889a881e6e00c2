#pragma once

#include "gamedata/CharacterRecords.h"
#include "server/db/DBConventions.h"
#include "server/user/BrisaleUser.h"

namespace Lumra {

// `change` (database writes with the matching changes in memory) in one
// transaction. When it or the commit fails, the database is rolled back and
// the player's record in memory (inventory and money) is put back to match;
// what else the change touched is the caller's to put back.
template <typename Change> bool ChangePlayerInTransaction(cBrisaleUser& user, Change&& change)
{
    const PlayerInfo before = user.GetPlayerInfo();
    bool ok = false;
    {
        DB::cTransaction transaction;
        ok = transaction.IsActive() && change() && transaction.Commit();
    }
    if (!ok) {
        user.SetPlayerInfo(before);
    }
    return ok;
}

} // namespace Lumra
