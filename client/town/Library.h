#pragma once

#include "client/town/KeeperShop.h"

#include <cstdint>

namespace Lumra {

class cGameStateFactory;

// The library (state 9): the librarian, a talk with her and the reading
// corner, with its menu on the main button bar. It sends nothing itself;
// while no talk runs, packets are dropped by its own receiver.
class cLibrary final : public cKeeperShop {
public:
    enum eMode : std::int32_t { kModeMenu = 0, kModeStudy = 1, kModeTalk = 2 };
    static constexpr std::uint32_t kNpc = 4;
    static constexpr std::int32_t kMenuGroup = 1;
    enum eKey : std::int32_t { kKeyTalk = 0, kKeyStudy = 1, kKeyExit = 4 };
    // The study dialog's bar groups: the book list and the reading panel.
    static constexpr std::int32_t kStudyListGroup = 3, kStudyReadingGroup = 4;
    static constexpr std::uint32_t kTextMenu = 70;

    cLibrary();
};

void RegisterLibrary(cGameStateFactory& factory);

} // namespace Lumra
