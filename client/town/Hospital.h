#pragma once

#include "client/town/KeeperShop.h"
#include "gamedata/messages/ItemMakingMessages.h"
#include "client/town/PatientList.h"

#include <cstdint>

namespace Lumra {

class cGameStateFactory;
class cStdPacket;

// The dragons' infirmary (state 10): the keeper, the shop's wares of food and
// medicine, the making of remedies and the ward, where unwell dragons and the
// assistant stay until cured, with its menu on the main button bar and the
// count of finished remedies on the making button. It keeps its own receiver
// installed whenever no dialog runs (the ward's replies come through it), and
// plays the second tutorial when a scripted event asks for it.
class cHospital final : public cKeeperShop {
public:
    enum eMode : std::int32_t { kModeMenu = 0, kModePatients = 1, kModeTrade = 5, kModeMaking = 6 };
    static constexpr std::uint32_t kNpc = 5;
    static constexpr std::uint32_t kShopList = 4;
    static constexpr std::uint32_t kMakingKind = kMakingCures;
    static constexpr std::int32_t kMenuGroup = 1;
    enum eKey : std::int32_t { kKeyTrade = 0, kKeyMaking = 1, kKeyPatients = 2, kKeyExit = 4 };
    static constexpr std::uint32_t kTextPatients = 2298;
    static constexpr std::int32_t kTutorial = 2;
    // The keeper's lines: trading, making, on the menu.
    static constexpr std::uint32_t kTextTrade = 71, kTextMaking = 72, kTextMenu = 74;

    cHospital();
    ~cHospital() override;

    bool Init(cClientHost* app, cRenderer* renderer) override;

    // Replies 31 and 33 go to the ward; the rest are dropped.
    static void OnPacket(cStdPacket& packet, void* hospital);

    cPatientList& Patients() { return m_patients; }

private:
    cPatientList m_patients{kNpc};
};

void RegisterHospital(cGameStateFactory& factory);

} // namespace Lumra
