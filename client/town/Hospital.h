#pragma once

#include "client/town/MakingDialog.h"
#include "client/town/ShopActivities.h"
#include "client/town/ShopState.h"
#include "client/town/TradeDialog.h"

#include <cstdint>

namespace Lumra {

class cGameStateFactory;
class cStdPacket;

// The dragons' infirmary (state 10): the keeper, the shop's wares of food and
// medicine and the making of remedies, with its menu on the main button bar.
// It keeps its own receiver installed whenever no dialog runs, and plays the
// second tutorial when a scripted event asks for it.
class cHospital final : public cShopState {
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
    ~cHospital() override;

    bool Init(cClientHost* app, cRenderer* renderer) override;

    // Replies of the patient requests; nothing of the hospital sends them yet.
    static void OnPacket(cStdPacket& packet, void* hospital);

    cTradeDialog& Trade() { return m_trade; }
    cMakingDialog& Making() { return m_making; }

private:
    // The keeper's menu line and the count of finished remedies on the
    // making button, then the menu group; false leaves the mode as it is.
    bool EnterMenu() override;

    cTradeDialog m_trade;
    cMakingDialog m_making;
    cShopTrade m_tradeActivity{m_trade};
    cShopMaking m_makingActivity{m_making, kMakingKind};
};

void RegisterHospital(cGameStateFactory& factory);

} // namespace Lumra
