#pragma once

// Faults the label check finds in shots whose mends are under way elsewhere:
// each is a shot's name (with its language) and the start of the fault's
// line. The list only shrinks.

#include <string>
#include <string_view>

namespace Lumra::TestKit {

struct KnownShotFault {
    std::string_view shot;
    std::string_view fault;
};

inline constexpr KnownShotFault kKnownShotFaults[] = {
    {"", ""},
};

inline bool IsKnownShotFault(const std::string& shot, const std::string& fault)
{
    for (const KnownShotFault& known : kKnownShotFaults) {
        if (!known.shot.empty() && shot == known.shot && fault.rfind(known.fault, 0) == 0) {
            return true;
        }
    }
    return false;
}

} // namespace Lumra::TestKit
