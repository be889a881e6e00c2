#include "server/testkit/ResetSingletons.h"

#include "framework/GameClock.h"
#include "framework/GameRandom.h"
#include "framework/ShippedFiles.h"
#include "framework/SingleTone.h"
#include "framework/VirtualNetwork.h"
#include "gamedata/GameManager.h"
#include "server/db/DBAccess.h"
#include "server/db/DBAccounts.h"
#include "server/db/DBClock.h"
#include "server/session/BrisaleSession.h"
#include "server/user/BrisaleUserManager.h"
#include "server/user/ServerEventManager.h"

#include <memory>
#include <optional>

namespace Lumra::TestKit {

void ResetSingletons()
{
    // Users first: letting them go may still write to the open databases.
    GetBrisaleSession()->Release();
    GetUserManager()->Release();
    GetUserManager()->SetEventsFactory([] { return std::make_unique<cServerEventManager>(); });
    GetVirtualNetwork()->Clear();
    GetClientSocket()->SetReceiveCallback(nullptr, nullptr);
    GetClientSocket()->SetDisconnectCallback(nullptr);
    DB::CloseDatabases();
    cGameManager* game = cSingleTone<cGameManager>::GetInstance();
    game->SetDatabases(nullptr, nullptr);
    game->SetConfigPath(kConfigFilePath);
    // English, as a fresh process starts: the next test's settings file is
    // written in the language this one leaves.
    game->SetLanguage(2);
    DB::SetPasswordHashCost(DB::DefaultPasswordHashCost());
    DB::SetSqlNow(std::nullopt);
    SetClockSource(nullptr);
    SetGameRandomSource(nullptr);
    ForgetShippedList();
}

} // namespace Lumra::TestKit
