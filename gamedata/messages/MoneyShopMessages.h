/*
 * Defines the bodies for buying eggs, habitats and shop goods and for drawing from the lottery.
 * The purchase answers report the money left and, where there is one, the thing bought. Only the
 * lottery answer changes its layout: LotteryPrizeOf turns the mode into a prize kind, and Fields
 * picks the members from that. The mode itself is not sent, so the receiver has to carry it over
 * from its request to the answer before reading.
 */
#pragma once

#include "gamedata/CharacterRecords.h"
#include "gamedata/GameDraws.h"
#include "gamedata/DragonRecord.h"
#include "gamedata/messages/PacketFields.h"

#include <cstdint>
#include <vector>

// Egg adoption, habitats, the cash and gold shops and the lottery machine.
// Requests read each field only when its bytes are in the body; a missing
// field stays 0.
namespace Lumra::Msg {

struct AdoptionEggReq {
    static constexpr std::uint16_t kId = kPacketAdoptionEggReq;
    std::uint16_t pet_type = 0;

    template <class IO, class M> static void Fields(IO& io, M& m) { io.Field(m.pet_type); }
    WYRM_FIELD_MESSAGE(AdoptionEggReq);
};
// Money after payment and the new dragon.
struct AdoptionEggAns {
    static constexpr std::uint16_t kId = kPacketAdoptionEggAns;
    std::int32_t gold = 0;
    std::int32_t cash = 0;
    DragonInfo dragon;

    template <class IO, class M> static void Fields(IO& io, M& m)
    {
        // The dragon goes through Via, which is given one function for writing and one for
        // reading, because its record format is kept outside this struct.
        io.Field(m.gold, m.cash).Via(m.dragon, WriteDragonRecord, ReadDragonRecord);
    }
    WYRM_FIELD_MESSAGE(AdoptionEggAns);
};

struct BuyHabitatReq {
    static constexpr std::uint16_t kId = kPacketBuyHabitatReq;
    std::uint32_t habitat_kind = 0;

    template <class IO, class M> static void Fields(IO& io, M& m) { io.Field(m.habitat_kind); }
    WYRM_FIELD_MESSAGE(BuyHabitatReq);
};
// Sends the complete list, so the receiver can replace what it holds; DragonHabitatAdditionAns
// sends one habitat only.
struct BuyHabitatAns {
    static constexpr std::uint16_t kId = kPacketBuyHabitatAns;
    std::int32_t gold = 0;
    std::int32_t cash = 0;
    std::vector<DragonHabitat> habitats; // all of the character's

    template <class IO, class M> static void Fields(IO& io, M& m) { io.Field(m.gold, m.cash, m.habitats); }
    WYRM_FIELD_MESSAGE(BuyHabitatAns);
};

struct DragonHabitatAdditionReq {
    static constexpr std::uint16_t kId = kPacketDragonHabitatAdditionReq;
    std::uint32_t habitat_id = 0; // the character's habitat number

    template <class IO, class M> static void Fields(IO& io, M& m) { io.Field(m.habitat_id); }
    WYRM_FIELD_MESSAGE(DragonHabitatAdditionReq);
};
struct DragonHabitatAdditionAns {
    static constexpr std::uint16_t kId = kPacketDragonHabitatAdditionAns;
    std::int32_t gold = 0;
    std::int32_t cash = 0;
    DragonHabitat habitat;

    template <class IO, class M> static void Fields(IO& io, M& m) { io.Field(m.gold, m.cash, m.habitat); }
    WYRM_FIELD_MESSAGE(DragonHabitatAdditionAns);
};

// Has the same body as CashExchangeReq, a lone shop_id, so only the packet id tells which shop is
// meant.
struct CashPurchaseReq {
    static constexpr std::uint16_t kId = kPacketCashPurchaseReq;
    std::uint32_t shop_id = 0;

    template <class IO, class M> static void Fields(IO& io, M& m) { io.Field(m.shop_id); }
    WYRM_FIELD_MESSAGE(CashPurchaseReq);
};
struct CashPurchaseAns {
    static constexpr std::uint16_t kId = kPacketCashPurchaseAns;
    std::int32_t cash = 0;

    template <class IO, class M> static void Fields(IO& io, M& m) { io.Field(m.cash); }
    WYRM_FIELD_MESSAGE(CashPurchaseAns);
};

struct CashExchangeReq {
    static constexpr std::uint16_t kId = kPacketCashExchangeReq;
    std::uint32_t shop_id = 0;

    template <class IO, class M> static void Fields(IO& io, M& m) { io.Field(m.shop_id); }
    WYRM_FIELD_MESSAGE(CashExchangeReq);
};
// Reports both kinds of money, where CashPurchaseAns reports cash alone.
struct CashExchangeAns {
    static constexpr std::uint16_t kId = kPacketCashExchangeAns;
    std::int32_t gold = 0;
    std::int32_t cash = 0;

    template <class IO, class M> static void Fields(IO& io, M& m) { io.Field(m.gold, m.cash); }
    WYRM_FIELD_MESSAGE(CashExchangeAns);
};

struct DrawALotteryReq {
    static constexpr std::uint16_t kId = kPacketDrawALotteryReq;
    std::uint32_t mode = 0;

    template <class IO, class M> static void Fields(IO& io, M& m) { io.Field(m.mode); }
    WYRM_FIELD_MESSAGE(DrawALotteryReq);
};
// The lottery modes (rows of lottery_machine_info): each prize kind in a
// special and a normal draw.
enum LotteryMode : std::uint32_t {
    // Even values are the special draws and odd ones the normal draws. LotteryPrizeOf lists the
    // values by name, so a new mode gives kNone until it is added there.
    kLotterySpecialHair = 0,
    kLotteryNormalHair = 1,
    kLotterySpecialCostume = 2,
    kLotteryNormalCostume = 3,
    kLotterySpecialEgg = 4,
    kLotteryNormalEgg = 5,
};
// The prize kind of a lottery mode.
enum class LotteryPrize : std::uint8_t { kHair, kCostume, kEgg, kNone };
// Takes a plain number, so a value outside the enum is allowed and gives kNone; 2 and 3 both give
// kCostume, and 6 gives kNone.
LotteryPrize LotteryPrizeOf(std::uint32_t mode);
// The reply's layout depends on the mode, which the reader is told.
struct DrawALotteryAns {
    static constexpr std::uint16_t kId = kPacketDrawALotteryAns;
    // Has to be set before Read. Left at 0 it selects the hair layout, whatever was drawn.
    std::uint32_t mode = 0;           // not on the wire
    std::vector<InvenSlot> inventory; // costume modes
    std::int32_t gold = 0;
    std::int32_t cash = 0;
    std::int32_t token = 0;
    std::uint16_t hair_id = 0;   // hair modes
    LotteryCostumePrize costume; // costume modes
    DragonInfo dragon;           // egg modes

    template <class IO, class M> static void Fields(IO& io, M& m)
    {
        // Worked out once and used on both sides of the money fields. Mode 3 gives inventory,
        // money, then the costume; mode 4 gives money, then the dragon; mode 9 gives the money
        // alone.
        const LotteryPrize prize = LotteryPrizeOf(m.mode);
        if (prize == LotteryPrize::kCostume) {
            // Stands before the money, so a reader with the wrong mode goes astray from the first
            // byte, not just at the prize.
            io.Field(m.inventory);
        }
        io.Field(m.gold, m.cash, m.token);
        switch (prize) {
        case LotteryPrize::kHair:
            io.Field(m.hair_id);
            break;
        case LotteryPrize::kCostume:
            // The four parts are listed here one by one, so a member added to LotteryCostumePrize
            // is not sent until it is named in this call.
            io.Field(m.costume.item_id, m.costume.current_lev, m.costume.count, m.costume.dyeing_color);
            break;
        case LotteryPrize::kEgg:
            io.Via(m.dragon, WriteDragonRecord, ReadDragonRecord);
            break;
        // An unknown mode adds nothing after the money and does not fail by itself.
        case LotteryPrize::kNone:
            break;
        }
    }
    bool Write(cStdPacket& packet) const { return WriteFields(packet, *this); }
    // Keeps the mode it was told.
    bool Read(cStdPacket& packet);
    // Compares the members of all modes and mode itself. A message read back equals the one
    // written only if the members its mode does not send were at their defaults, since Read resets
    // them.
    bool operator==(const DrawALotteryAns&) const = default;
};

} // namespace Lumra::Msg
