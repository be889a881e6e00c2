#include "gamedata/messages/MoneyShopMessages.h"

#include "gamedata/CharacterWire.h"
#include "gamedata/DragonRecord.h"

namespace Lumra::Msg {

namespace {

void WriteMoney(cStdPacket& packet, std::int32_t gold, std::int32_t cash)
{
    packet.WriteU32(static_cast<std::uint32_t>(gold)).WriteU32(static_cast<std::uint32_t>(cash));
}

bool WriteU32Field(cStdPacket& packet, std::uint32_t v)
{
    packet.WriteU32(v);
    return !packet.IsOverflowed();
}

bool ReadU32Field(cStdPacket& packet, std::uint32_t& v)
{
    v = 0;
    packet.ReadU32(v);
    return !packet.IsUnderflowed();
}

} // namespace

bool AdoptionEggReq::Write(cStdPacket& packet) const
{
    packet.WriteU16(pet_type);
    return !packet.IsOverflowed();
}

bool AdoptionEggReq::Read(cStdPacket& packet)
{
    pet_type = 0;
    packet.ReadU16(pet_type);
    return !packet.IsUnderflowed();
}

bool AdoptionEggAns::Write(cStdPacket& packet) const
{
    WriteMoney(packet, gold, cash);
    WriteDragonRecord(packet, dragon);
    return !packet.IsOverflowed();
}

bool AdoptionEggAns::Read(cStdPacket& packet)
{
    packet.ReadU32(gold).ReadU32(cash);
    return !packet.IsUnderflowed() && ReadDragonRecord(packet, dragon);
}

bool BuyHabitatReq::Write(cStdPacket& packet) const
{
    return WriteU32Field(packet, habitat_kind);
}
bool BuyHabitatReq::Read(cStdPacket& packet)
{
    return ReadU32Field(packet, habitat_kind);
}

bool BuyHabitatAns::Write(cStdPacket& packet) const
{
    WriteMoney(packet, gold, cash);
    packet.WriteU32(static_cast<std::uint32_t>(habitats.size()));
    WriteWireRun(packet, habitats);
    return !packet.IsOverflowed();
}

bool BuyHabitatAns::Read(cStdPacket& packet)
{
    std::uint32_t count = 0;
    packet.ReadU32(gold).ReadU32(cash).ReadU32(count);
    return !packet.IsUnderflowed() && ReadWireRun(packet, count, habitats);
}

bool DragonHabitatAdditionReq::Write(cStdPacket& packet) const
{
    return WriteU32Field(packet, habitat_id);
}
bool DragonHabitatAdditionReq::Read(cStdPacket& packet)
{
    return ReadU32Field(packet, habitat_id);
}

bool DragonHabitatAdditionAns::Write(cStdPacket& packet) const
{
    WriteMoney(packet, gold, cash);
    return WriteWire(packet, habitat) && !packet.IsOverflowed();
}

bool DragonHabitatAdditionAns::Read(cStdPacket& packet)
{
    packet.ReadU32(gold).ReadU32(cash);
    return !packet.IsUnderflowed() && ReadWire(packet, habitat);
}

bool CashPurchaseReq::Write(cStdPacket& packet) const
{
    return WriteU32Field(packet, shop_id);
}
bool CashPurchaseReq::Read(cStdPacket& packet)
{
    return ReadU32Field(packet, shop_id);
}

bool CashPurchaseAns::Write(cStdPacket& packet) const
{
    return WriteU32Field(packet, static_cast<std::uint32_t>(cash));
}

bool CashPurchaseAns::Read(cStdPacket& packet)
{
    packet.ReadU32(cash);
    return !packet.IsUnderflowed();
}

bool CashExchangeReq::Write(cStdPacket& packet) const
{
    return WriteU32Field(packet, shop_id);
}
bool CashExchangeReq::Read(cStdPacket& packet)
{
    return ReadU32Field(packet, shop_id);
}

bool CashExchangeAns::Write(cStdPacket& packet) const
{
    WriteMoney(packet, gold, cash);
    return !packet.IsOverflowed();
}

bool CashExchangeAns::Read(cStdPacket& packet)
{
    packet.ReadU32(gold).ReadU32(cash);
    return !packet.IsUnderflowed();
}

bool DrawALotteryReq::Write(cStdPacket& packet) const
{
    return WriteU32Field(packet, mode);
}
bool DrawALotteryReq::Read(cStdPacket& packet)
{
    return ReadU32Field(packet, mode);
}

LotteryPrize LotteryPrizeOf(std::uint32_t mode)
{
    switch (mode) {
    case 0:
    case 1:
        return LotteryPrize::kHair;
    case 2:
    case 3:
        return LotteryPrize::kCostume;
    case 4:
    case 5:
        return LotteryPrize::kEgg;
    default:
        return LotteryPrize::kNone;
    }
}

bool DrawALotteryAns::Write(cStdPacket& packet) const
{
    const LotteryPrize prize = LotteryPrizeOf(mode);
    if (prize == LotteryPrize::kCostume) {
        WriteInventory(packet, inventory);
    }
    WriteMoney(packet, gold, cash);
    packet.WriteU32(static_cast<std::uint32_t>(token));
    switch (prize) {
    case LotteryPrize::kHair:
        packet.WriteU16(hair_id);
        break;
    case LotteryPrize::kCostume:
        packet.WriteU32(costume.item_id)
            .WriteU16(costume.current_lev)
            .WriteU16(costume.count)
            .WriteU32(costume.dyeing_color);
        break;
    case LotteryPrize::kEgg:
        WriteDragonRecord(packet, dragon);
        break;
    case LotteryPrize::kNone:
        break;
    }
    return !packet.IsOverflowed();
}

bool DrawALotteryAns::Read(cStdPacket& packet)
{
    const LotteryPrize prize = LotteryPrizeOf(mode);
    inventory.clear();
    if (prize == LotteryPrize::kCostume && !ReadInventory(packet, inventory)) {
        return false;
    }
    packet.ReadU32(gold).ReadU32(cash).ReadU32(token);
    switch (prize) {
    case LotteryPrize::kHair:
        packet.ReadU16(hair_id);
        break;
    case LotteryPrize::kCostume:
        packet.ReadU32(costume.item_id)
            .ReadU16(costume.current_lev)
            .ReadU16(costume.count)
            .ReadU32(costume.dyeing_color);
        break;
    case LotteryPrize::kEgg:
        return !packet.IsUnderflowed() && ReadDragonRecord(packet, dragon);
    case LotteryPrize::kNone:
        break;
    }
    return !packet.IsUnderflowed();
}

} // namespace Lumra::Msg
