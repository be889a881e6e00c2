#pragma once

// Faults the screenshots' dim and picture checks find that are not mended
// yet: each is a shot's name (with its language) and the start of the
// fault's line. The list only shrinks; a fault not listed fails its test.

#include <cstdlib>
#include <string>
#include <string_view>

namespace Lumra::TestKit {

struct KnownDimOrPictureFault {
    std::string_view shot;
    std::string_view fault;
};

inline constexpr KnownDimOrPictureFault kKnownDimAndPictureFaults[] = {
    {"", ""},
};

// WYRM_LIST_SHOT_FAULTS=1 lists every fault, as for the label check.
inline bool IsKnownDimOrPictureFault(const std::string& shot, const std::string& fault)
{
    const char* listing = std::getenv("WYRM_LIST_SHOT_FAULTS");
    if (listing != nullptr && std::string(listing) == "1") {
        return false;
    }
    for (const KnownDimOrPictureFault& known : kKnownDimAndPictureFaults) {
        if (!known.shot.empty() && shot == known.shot && fault.rfind(known.fault, 0) == 0) {
            return true;
        }
    }
    return false;
}

} // namespace Lumra::TestKit
