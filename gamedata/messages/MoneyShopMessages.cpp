#include "gamedata/messages/MoneyShopMessages.h"

namespace Lumra::Msg {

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

bool DrawALotteryAns::Read(cStdPacket& packet)
{
    const std::uint32_t told = mode;
    *this = DrawALotteryAns{};
    mode = told;
    cFieldReader io(packet);
    Fields(io, *this);
    return io.Ok();
}

} // namespace Lumra::Msg
