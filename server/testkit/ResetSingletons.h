#pragma once

namespace Lumra::TestKit {

// Puts every process-wide singleton back the way a fresh process has it: the
// session singleton disconnected, no users (and the server events factory),
// empty network queues without callbacks, both databases closed, the game
// data pointed at them and at the default settings file and speaking
// English, the default password hashing cost, SQL's real "now", the real
// clock and the real generator. Fixtures call it after each test so no test
// sees another's leftovers.
void ResetSingletons();

} // namespace Lumra::TestKit
