#pragma once

#include "client/town/KeeperShop.h"
#include "gamedata/messages/ItemMakingMessages.h"

#include <cstdint>

namespace Lumra {

class cGameStateFactory;

// The dyer's (state 14): the keeper and a column of four buttons leading to a
// talk with the keeper, ordering dyed goods made, the costume dye room and
// out. The shop sends nothing itself; while no dialog runs, packets are
// dropped by its own receiver.
class cDyedShop final : public cKeeperShop {
public:
    enum eMode : std::int32_t { kModeMenu = 0, kModeTalk = 1, kModeMaking = 2 };
    enum eButton : std::size_t { kButtonTalk, kButtonMaking, kButtonDyeing, kButtonExit, kButtonCount };
    static constexpr std::uint32_t kNpc = 8;
    // The tailor's recipes: the same kind the beauty parlor orders.
    static constexpr std::uint32_t kMakingKind = kMakingLooks;
    // The keeper's lines: on entering and on every return to the menu, and
    // while ordering.
    static constexpr std::uint32_t kTextMenu = 79, kTextMaking = 78;

    cDyedShop();
};

void RegisterDyedShop(cGameStateFactory& factory);

} // namespace Lumra
