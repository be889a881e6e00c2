#pragma once

#include "client/town/KeeperShop.h"

#include <cstdint>

namespace Lumra {

class cGameStateFactory;
class cStdPacket;

// The dragons' infirmary (state 10): the keeper, the shop's wares of food and
// medicine and the making of remedies, with its menu on the main button bar
// and the count of finished remedies on the making button. It keeps its own
// receiver installed whenever no dialog runs, and plays the second tutorial
// when a scripted event asks for it.
class cHospital final : public cKeeperShop {
public:
    enum eMode : std::int32_t { kModeMenu = 0, kModeTrade = 5, kModeMaking = 6 };
    static constexpr std::uint32_t kNpc = 5;
    static constexpr std::uint32_t kShopList = 4;
    static constexpr std::uint32_t kMakingKind = 4;
    static constexpr std::int32_t kMenuGroup = 1;
    enum eKey : std::int32_t { kKeyTrade = 0, kKeyMaking = 1, kKeyExit = 4 };
    static constexpr std::int32_t kTutorial = 2;
    // The keeper's lines: trading, making, on the menu.
    static constexpr std::uint32_t kTextTrade = 71, kTextMaking = 72, kTextMenu = 74;

    cHospital();

    // Replies of the patient requests; nothing of the hospital sends them yet.
    static void OnPacket(cStdPacket& packet, void* hospital);
};

void RegisterHospital(cGameStateFactory& factory);

} // namespace Lumra
