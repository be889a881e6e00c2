#pragma once

#include "client/town/KeeperShop.h"
#include "gamedata/messages/ItemMakingMessages.h"

#include <cstdint>

namespace Lumra {

class cGameStateFactory;

// The smithy (state 6): the keeper and a column of five buttons leading to
// a talk with the keeper, buying and selling, ordering items made and
// enhancing an item. The shop itself sends nothing; each dialog takes the
// receiver pair when it opens, and when it closes the shop takes the pair
// back, so a late reply meant for the dialog is ignored.
class cWeaponShop final : public cKeeperShop {
public:
    enum eMode : std::int32_t { kModeMenu = 0, kModeTalk = 1, kModeTrade = 2, kModeMaking = 3, kModeEnhancement = 4 };
    enum eButton : std::size_t {
        kButtonTalk,
        kButtonBuy,
        kButtonMaking,
        kButtonEnhancement,
        kButtonExit,
        kButtonCount
    };
    static constexpr std::uint32_t kNpc = 2;
    static constexpr std::uint32_t kShopList = 1;
    static constexpr std::uint32_t kMakingKind = kMakingWeapons;
    // The keeper's lines: entering, back at the menu, trading, making, enhancing.
    static constexpr std::uint32_t kTextGreeting = 61, kTextMenu = 62, kTextTrade = 63, kTextMaking = 64,
                                   kTextEnhancement = 65;

    cWeaponShop();
};

void RegisterWeaponShop(cGameStateFactory& factory);

} // namespace Lumra
