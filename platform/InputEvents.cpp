#include "platform/InputEvents.h"

#include <cmath>

namespace Lumra {

std::int32_t AdvanceMouseState(std::int32_t code)
{
    switch (code) {
    case kMouseLeftPressed:
        return kMouseLeftHeld;
    case kMouseRightPressed:
        return kMouseRightHeld;
    case kMouseMiddlePressed:
        return kMouseMiddleHeld;
    case kMouseLeftReleased:
    case kMouseRightReleased:
    case kMouseMiddleReleased:
        return kMouseNone;
    default:
        return code;
    }
}

eEdgeState EdgeOf(bool wasDown, bool isDown)
{
    if (isDown) {
        return wasDown ? kEdgeHeld : kEdgePressed;
    }
    return wasDown ? kEdgeReleased : kEdgeUp;
}

std::int32_t ToLogical(std::int32_t client, std::int32_t offset, float scale)
{
    // Float arithmetic then truncation, as the window has always mapped it;
    // a point far outside (a hidden window's pointer) stops well inside the
    // range, so that the boxes' own sums on it cannot overflow either.
    constexpr float kFarOutside = 16777216.0f;
    const float logical = std::floor(static_cast<float>(static_cast<std::int64_t>(client) + offset) * scale + 0.5f);
    if (!(logical > -kFarOutside)) {
        return -std::int32_t(kFarOutside);
    }
    if (logical >= kFarOutside) {
        return std::int32_t(kFarOutside);
    }
    return static_cast<std::int32_t>(logical);
}

} // namespace Lumra
