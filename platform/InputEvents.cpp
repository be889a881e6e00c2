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
    // Float arithmetic then truncation, as the window has always mapped it.
    return static_cast<std::int32_t>(std::floor(static_cast<float>(client + offset) * scale + 0.5f));
}

} // namespace Lumra
