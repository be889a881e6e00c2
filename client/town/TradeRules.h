#pragma once

#include <cstdint>

namespace Lumra {

struct ItemInfo;

// The quantity the spinner of a purchase offers.
struct QuantityRange {
    std::int32_t minimum = 0;
    std::int32_t maximum = 0;
    bool operator==(const QuantityRange&) const = default;
};

// The largest count a request can carry (its count field is 16 bits).
inline constexpr std::int32_t kMaxTradeCount = 0xFFFF;

// 1 to as many units as the gold and the cash pay for (the smaller of the two
// for an item priced in both); 0 to 0 when nothing can be bought. Capped at
// what one request can carry.
QuantityRange BuyQuantityRange(const ItemInfo& item, std::int32_t gold, std::int32_t cash);

enum class eTradeCheck { kOk, kNotEnoughGold, kNotEnoughCash };

// Whether `quantity` units are paid for: gold is checked before cash.
eTradeCheck CheckPurchase(const ItemInfo& item, std::int32_t quantity, std::int32_t gold, std::int32_t cash);

// quantity x unit price, without wrapping.
std::int64_t TradeTotal(std::int32_t unitPrice, std::int32_t quantity);

} // namespace Lumra
