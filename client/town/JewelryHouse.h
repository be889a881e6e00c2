#pragma once

#include "client/town/KeeperShop.h"

#include <cstdint>

namespace Lumra {

class cGameStateFactory;

// The jewelry house (state 19): the jeweller and a column of three buttons
// leading to a talk with her, to setting jewels into items and taking them
// out again, and out. Whenever neither the dialog nor the talk runs the
// house keeps a receiver of its own that drops every packet, so that a late
// reply never reaches a closed dialog.
class cJewelryHouse final : public cKeeperShop {
public:
    enum eMode : std::int32_t { kModeMenu = 0, kModeJewelSetting = 1, kModeTalk = 2 };
    enum eButton : std::size_t { kButtonTalk, kButtonSetting, kButtonExit, kButtonCount };
    static constexpr std::uint32_t kNpc = 7;
    // The jeweller's line on the menu; she has no greeting of her own.
    static constexpr std::uint32_t kTextMenu = 77;

    cJewelryHouse();
};

void RegisterJewelryHouse(cGameStateFactory& factory);

} // namespace Lumra
