#pragma once

namespace Lumra {

class cGameStateFactory;

// The start and login screens (ids 0 and 1).
void RegisterStartAndLogin(cGameStateFactory& factory);

} // namespace Lumra
