#pragma once

#include "server/session/BrisaleSession.h"

#include <cstdint>

namespace Lumra {

enum : std::uint8_t {
    kRouteWithoutUser = 1,     // works before login
    kRouteDropWithoutUser = 2, // dropped, not answered, while nobody is logged in
};

// One request the server handles.
struct RequestRoute {
    std::uint16_t id = 0;
    std::uint16_t reply = 0; // 0: nothing on success, notice 208 on failure
    std::uint8_t flags = 0;
    const char16_t* name = u"";
    cBrisaleSession::Handler handler = nullptr; // null: not available in this build
};

inline constexpr std::uint16_t kFirstRequestId = 2;
inline constexpr std::uint16_t kLastRequestId = 206;

// The route of a request id; null for ids the server does not handle.
const RequestRoute* FindRequestRoute(std::uint16_t id);

} // namespace Lumra
