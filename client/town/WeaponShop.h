#pragma once

#include "client/social/TalkMode.h"
#include "client/town/ItemEnhancement.h"
#include "client/town/MakingDialog.h"
#include "client/town/ShopActivities.h"
#include "client/town/ShopState.h"
#include "client/town/TradeDialog.h"

#include <cstdint>

namespace Lumra {

class cGameStateFactory;

// The smithy (state 6): the keeper and a column of five buttons leading to
// a talk with the keeper, buying and selling, ordering items made and
// enhancing an item. The shop itself sends nothing; each dialog takes the
// receiver pair when it opens and keeps it after it closes.
class cWeaponShop final : public cShopState {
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
    static constexpr std::uint32_t kMakingKind = 1;
    // The keeper's lines: entering, back at the menu, trading, making, enhancing.
    static constexpr std::uint32_t kTextGreeting = 61, kTextMenu = 62, kTextTrade = 63, kTextMaking = 64,
                                   kTextEnhancement = 65;

    cWeaponShop();
    ~cWeaponShop() override;

    bool Init(cClientHost* app, cRenderer* renderer) override;

    cTradeDialog& Trade() { return m_trade; }
    cMakingDialog& Making() { return m_making; }
    cItemEnhancement& Enhancement() { return m_enhancement; }
    cTalkMode& Talk() { return m_talk; }

private:
    cTradeDialog m_trade;
    cMakingDialog m_making;
    cItemEnhancement m_enhancement;
    cTalkMode m_talk;
    cKeeperComment m_comment{kNpc};
    cShopTrade m_tradeActivity{m_trade};
    cShopMaking m_makingActivity{m_making, kMakingKind};
    cShopEnhancement m_enhancementActivity{m_enhancement};
    cShopTalk m_talkActivity{m_talk, kNpc};
};

void RegisterWeaponShop(cGameStateFactory& factory);

} // namespace Lumra
