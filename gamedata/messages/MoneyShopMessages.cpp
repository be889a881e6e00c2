/*
 * Maps lottery modes to prize kinds and reads the lottery answer, whose layout follows from that
 * mapping.
 */
#include "gamedata/messages/MoneyShopMessages.h"

namespace Lumra::Msg {

LotteryPrize LotteryPrizeOf(std::uint32_t mode)
{
    switch (mode) {
    case kLotterySpecialHair:
    case kLotteryNormalHair:
        return LotteryPrize::kHair;
    case kLotterySpecialCostume:
    case kLotteryNormalCostume:
        return LotteryPrize::kCostume;
    case kLotterySpecialEgg:
    case kLotteryNormalEgg:
        return LotteryPrize::kEgg;
    default:
        return LotteryPrize::kNone;
    }
}

bool DrawALotteryAns::Read(cStdPacket& packet)
{
    // Saved because the reset below puts mode back to 0, a hair mode; an egg answer would then be
    // read as a hair id.
    const std::uint32_t told = mode;
    *this = DrawALotteryAns{};
    mode = told;
    cFieldReader io(packet);
    Fields(io, *this);
    return io.Ok();
}

} // namespace Lumra::Msg
