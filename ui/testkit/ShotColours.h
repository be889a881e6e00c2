#pragma once

// Colours as the screenshot checks compare them (0xRRGGBB; alpha ignored).

#include <cstdint>
#include <cstdlib>

namespace Lumra::TestKit {

// Every channel of `a` within `tolerance` of `b`'s.
inline bool NearColour(std::uint32_t a, std::uint32_t b, int tolerance)
{
    for (int shift = 0; shift < 24; shift += 8) {
        if (std::abs(int((a >> shift) & 0xFFu) - int((b >> shift) & 0xFFu)) > tolerance) {
            return false;
        }
    }
    return true;
}

// A texel as a quad's vertex colour tints it.
inline std::uint32_t TintedColour(std::uint32_t texel, std::uint32_t vertex)
{
    std::uint32_t out = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        out |= ((((texel >> shift) & 0xFFu) * ((vertex >> shift) & 0xFFu) + 127) / 255) << shift;
    }
    return out;
}

} // namespace Lumra::TestKit
