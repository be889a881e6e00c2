#pragma once

#include "framework/Log.h"

namespace Lumra {

// Logs a failed user operation and answers false, so failures read
// `return UserFail(u"SaveGold");`.
inline bool UserFail(const char16_t* operation, const char16_t* step = u"")
{
    GetLog()->Write(kLogFail, u"cBRU::%s, failed (%s)", operation, step);
    return false;
}

} // namespace Lumra
