/*
 * Ties the lobby and assistant menu state numbers, and the quick dialog, to small functions that
 * each build a new object when the factory calls them.
 */
#include "client/core/LobbyScreens.h"

#include "client/core/GameStateFactory.h"
#include "client/core/Lobby.h"
#include "client/core/PlainAssistantMenu.h"
#include "client/core/QuickDialog.h"

namespace Lumra {

void RegisterLobbyScreens(cGameStateFactory& factory)
{
    factory.Register(kStateLobby, []() -> cGameState* { return new cLobby; });
    factory.Register(kStateAssistantMenu, []() -> cGameState* { return new cPlainAssistantMenu; });
    factory.RegisterQuickDialog([]() { return new cQuickDialog; });
}

} // namespace Lumra
