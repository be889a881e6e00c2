/*
 * Works out how many units a purse covers and whether a purchase is paid for, with 64-bit totals
 * so that large quantities do not wrap.
 */
#include "client/town/TradeRules.h"

#include "gamedata/ItemInfo.h"

#include <algorithm>

namespace Lumra {

QuantityRange BuyQuantityRange(const ItemInfo& item, std::int32_t gold, std::int32_t cash)
{
    const std::int32_t g = item.gold;
    const std::int32_t c = item.cash;
    std::int64_t maximum = 0;
    if (g >= 1 && c == 0) {
        maximum = gold / g;
    } else if (g == 0 && c >= 1) {
        maximum = cash / c;
    } else if (g >= 1 && c >= 1) {
        // Both prices must be met: 500 gold at 100 each and 30 cash at 10 each allow min(3, 5) = 3
        // units.
        maximum = std::min(cash / c, gold / g);
    }
    // A count past 16 bits would wrap in the request: offer no more than it carries.
    maximum = std::clamp<std::int64_t>(maximum, 0, kMaxTradeCount);
    const auto top = static_cast<std::int32_t>(maximum);
    return top > 0 ? QuantityRange{1, top} : QuantityRange{top, top};
}

eTradeCheck CheckPurchase(const ItemInfo& item, std::int32_t quantity, std::int32_t gold, std::int32_t cash)
{
    // The unit price is tested as well, so a quantity of 0 still needs the gold for one.
    if (gold < item.gold || gold < TradeTotal(item.gold, quantity)) {
        return eTradeCheck::kNotEnoughGold;
    }
    if (item.cash <= cash && TradeTotal(item.cash, quantity) <= cash) {
        return eTradeCheck::kOk;
    }
    return eTradeCheck::kNotEnoughCash;
}

std::int64_t TradeTotal(std::int32_t unitPrice, std::int32_t quantity)
{
    // Widened before multiplying: 100,000 x 50,000 is 5,000,000,000, which does not fit 32 bits.
    return std::int64_t(unitPrice) * quantity;
}

} // namespace Lumra
