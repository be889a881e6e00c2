/*
 * Ties the start and login ids to their static Make functions for the factory to call.
 */
#include "client/core/EntryStates.h"

#include "client/core/GameStateFactory.h"
#include "client/core/Login.h"
#include "client/core/StartState.h"

namespace Lumra {

void RegisterStartAndLogin(cGameStateFactory& factory)
{
    factory.Register(kStateStart, &cStartState::Make);
    factory.Register(kStateLogin, &cLogin::Make);
}

} // namespace Lumra
