#pragma once

#include "gamedata/CharacterRecords.h"
#include "gamedata/GameDraws.h"
#include "gamedata/messages/MessageFields.h"

#include <cstdint>
#include <vector>

// Egg adoption, habitats, the cash and gold shops and the lottery machine.
// Requests read each field only when its bytes are in the body; a missing
// field stays 0.
namespace Lumra::Msg {

struct AdoptionEggReq {
    static constexpr std::uint16_t kId = kPacketAdoptionEggReq;
    std::uint16_t pet_type = 0;

    bool Write(cStdPacket& packet) const;
    bool Read(cStdPacket& packet);
    bool operator==(const AdoptionEggReq&) const = default;
};
// Money after payment and the new dragon.
struct AdoptionEggAns {
    static constexpr std::uint16_t kId = kPacketAdoptionEggAns;
    std::int32_t gold = 0;
    std::int32_t cash = 0;
    DragonInfo dragon;

    bool Write(cStdPacket& packet) const;
    bool Read(cStdPacket& packet);
    bool operator==(const AdoptionEggAns&) const = default;
};

struct BuyHabitatReq {
    static constexpr std::uint16_t kId = kPacketBuyHabitatReq;
    std::uint32_t habitat_kind = 0;

    bool Write(cStdPacket& packet) const;
    bool Read(cStdPacket& packet);
    bool operator==(const BuyHabitatReq&) const = default;
};
struct BuyHabitatAns {
    static constexpr std::uint16_t kId = kPacketBuyHabitatAns;
    std::int32_t gold = 0;
    std::int32_t cash = 0;
    std::vector<DragonHabitat> habitats; // all of the character's

    bool Write(cStdPacket& packet) const;
    bool Read(cStdPacket& packet);
    bool operator==(const BuyHabitatAns&) const = default;
};

struct DragonHabitatAdditionReq {
    static constexpr std::uint16_t kId = kPacketDragonHabitatAdditionReq;
    std::uint32_t habitat_id = 0; // the character's habitat number

    bool Write(cStdPacket& packet) const;
    bool Read(cStdPacket& packet);
    bool operator==(const DragonHabitatAdditionReq&) const = default;
};
struct DragonHabitatAdditionAns {
    static constexpr std::uint16_t kId = kPacketDragonHabitatAdditionAns;
    std::int32_t gold = 0;
    std::int32_t cash = 0;
    DragonHabitat habitat;

    bool Write(cStdPacket& packet) const;
    bool Read(cStdPacket& packet);
    bool operator==(const DragonHabitatAdditionAns&) const = default;
};

struct CashPurchaseReq {
    static constexpr std::uint16_t kId = kPacketCashPurchaseReq;
    std::uint32_t shop_id = 0;

    bool Write(cStdPacket& packet) const;
    bool Read(cStdPacket& packet);
    bool operator==(const CashPurchaseReq&) const = default;
};
struct CashPurchaseAns {
    static constexpr std::uint16_t kId = kPacketCashPurchaseAns;
    std::int32_t cash = 0;

    bool Write(cStdPacket& packet) const;
    bool Read(cStdPacket& packet);
    bool operator==(const CashPurchaseAns&) const = default;
};

struct CashExchangeReq {
    static constexpr std::uint16_t kId = kPacketCashExchangeReq;
    std::uint32_t shop_id = 0;

    bool Write(cStdPacket& packet) const;
    bool Read(cStdPacket& packet);
    bool operator==(const CashExchangeReq&) const = default;
};
struct CashExchangeAns {
    static constexpr std::uint16_t kId = kPacketCashExchangeAns;
    std::int32_t gold = 0;
    std::int32_t cash = 0;

    bool Write(cStdPacket& packet) const;
    bool Read(cStdPacket& packet);
    bool operator==(const CashExchangeAns&) const = default;
};

struct DrawALotteryReq {
    static constexpr std::uint16_t kId = kPacketDrawALotteryReq;
    std::uint32_t mode = 0;

    bool Write(cStdPacket& packet) const;
    bool Read(cStdPacket& packet);
    bool operator==(const DrawALotteryReq&) const = default;
};
// The prize kind of a lottery mode.
enum class LotteryPrize : std::uint8_t { kHair, kCostume, kEgg, kNone };
LotteryPrize LotteryPrizeOf(std::uint32_t mode);
// The reply's layout depends on the mode, which the reader is told.
struct DrawALotteryAns {
    static constexpr std::uint16_t kId = kPacketDrawALotteryAns;
    std::uint32_t mode = 0;           // not on the wire
    std::vector<InvenSlot> inventory; // costume modes
    std::int32_t gold = 0;
    std::int32_t cash = 0;
    std::int32_t token = 0;
    std::uint16_t hair_id = 0;   // hair modes
    LotteryCostumePrize costume; // costume modes
    DragonInfo dragon;           // egg modes

    bool Write(cStdPacket& packet) const;
    bool Read(cStdPacket& packet);
    bool operator==(const DrawALotteryAns&) const = default;
};

} // namespace Lumra::Msg
