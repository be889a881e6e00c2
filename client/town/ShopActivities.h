#pragma once

#include "client/town/ItemEnhancement.h"
#include "client/town/TradeDialog.h"

#include <cstdint>
#include <string>

namespace Lumra {

class cClientHost;
class cNpcComment;
class cRenderer;

// The shop dialogs that dress the bag from the player's assistant on each
// opening. Each Init builds its dialog closed, speaking for keeper `npc`.

// Buying and selling at the stand of shop list `shopList`.
class cShopTrade final : public cTradeDialog {
public:
    bool Init(cClientHost* app, cRenderer* renderer, const std::string& font, std::uint32_t npc,
              std::uint32_t shopList);
    bool Open() override;
};

// Opens even when the bag could not be filled.
class cShopEnhancement final : public cItemEnhancement {
public:
    bool Init(cClientHost* app, cRenderer* renderer, const std::string& font, std::uint32_t npc, cNpcComment* comment);
    bool Open() override;
};

} // namespace Lumra
