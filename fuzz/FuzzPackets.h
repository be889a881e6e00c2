#pragma once

#include "FuzzInput.h"
#include "framework/StdPacket.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

// Cuts the input into at most 32 packets and hands each to `use`: a route
// byte (below 0xF0 one of `routes`, else a 16-bit id follows), a length byte
// (255: a 16-bit length follows) and that many body bytes, cut short at the
// input's end and at the largest body a packet holds.
template <std::size_t N, typename Use> void ForEachFuzzPacket(FuzzInput& in, const std::uint16_t (&routes)[N], Use use)
{
    for (int n = 0; n < 32 && !in.Empty(); ++n) {
        const std::uint8_t route = in.Byte();
        const std::uint16_t id = route < 0xF0 ? routes[route % N] : in.U16();
        std::size_t length = in.Byte();
        if (length == 255) {
            length = in.U16();
        }
        length = std::min({length, in.size - std::min(in.size, in.pos), Lumra::cStdPacket::kMaxBody});
        Lumra::cStdPacket packet(id);
        packet.WriteBytes(in.data + in.pos, length);
        in.pos += length;
        use(packet);
    }
}
