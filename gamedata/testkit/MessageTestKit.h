#pragma once

#include "framework/StdPacket.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace Lumra::MessageTest {

// One message of a table: what it is and the check it must pass.
struct Case {
    std::string name;
    std::function<::testing::AssertionResult()> check;
};

inline void RunCases(const std::vector<Case>& cases)
{
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(c.check());
    }
}

// A packet of the message's id whose body is `body`.
inline cStdPacket PacketWithBody(std::uint16_t id, const std::vector<std::uint8_t>& body)
{
    cStdPacket packet(id);
    packet.WriteBytes(body.data(), body.size());
    return packet;
}

inline std::vector<std::uint8_t> BodyOf(const cStdPacket& packet)
{
    return {packet.GetBody(), packet.GetBody() + packet.GetBodySize()};
}

template <typename M> std::vector<std::uint8_t> Encode(const M& message)
{
    cStdPacket packet(M::kId);
    message.Write(packet);
    return BodyOf(packet);
}

// Written and read back the message is the same, and its whole body is read.
// Every body cut shorter (down to `optionalTail` bytes off the end, which the
// reader may go without) is refused and leaves the packet marked short.
template <typename M>::testing::AssertionResult RoundTrips(const M& message, std::size_t optionalTail = 0)
{
    cStdPacket packet(M::kId);
    if (!message.Write(packet)) {
        return ::testing::AssertionFailure() << "write refused";
    }
    M back{};
    if (!back.Read(packet)) {
        return ::testing::AssertionFailure() << "read refused";
    }
    if (packet.Remaining() != 0) {
        return ::testing::AssertionFailure() << packet.Remaining() << " bytes left unread";
    }
    if (!(back == message)) {
        return ::testing::AssertionFailure() << "read back differs";
    }
    const std::vector<std::uint8_t> body = BodyOf(packet);
    for (std::size_t cut = 0; cut + optionalTail < body.size(); ++cut) {
        const std::vector<std::uint8_t> shorter(body.begin(), body.begin() + static_cast<long>(cut));
        cStdPacket shortPacket = PacketWithBody(M::kId, shorter);
        M partial{};
        if (partial.Read(shortPacket) || !shortPacket.IsUnderflowed()) {
            return ::testing::AssertionFailure()
                   << "a body cut to " << cut << " of " << body.size() << " bytes was read";
        }
    }
    return ::testing::AssertionSuccess();
}

template <typename M> Case RoundTrip(std::string name, M message, std::size_t optionalTail = 0)
{
    return {std::move(name), [message, optionalTail] { return RoundTrips(message, optionalTail); }};
}

// The message's body with the 32-bit count at `offset` raised to one more
// than it is and to the largest count is refused; nothing is allocated for it
// (a reader that allocated first would ask for gigabytes).
template <typename M> Case CountTooLarge(std::string name, M message, std::size_t offset)
{
    return {std::move(name), [message, offset]() -> ::testing::AssertionResult {
                const std::vector<std::uint8_t> body = Encode(message);
                if (offset + 4 > body.size()) {
                    return ::testing::AssertionFailure() << "count offset beyond the body";
                }
                std::uint32_t count = 0;
                std::memcpy(&count, body.data() + offset, 4);
                for (const std::uint32_t bad : {count + 1, 0xFFFFFFFFu}) {
                    std::vector<std::uint8_t> patched = body;
                    std::memcpy(patched.data() + offset, &bad, 4);
                    cStdPacket packet = PacketWithBody(M::kId, patched);
                    M back{};
                    if (back.Read(packet) || !packet.IsUnderflowed()) {
                        return ::testing::AssertionFailure() << "count " << bad << " was read";
                    }
                }
                return ::testing::AssertionSuccess();
            }};
}

} // namespace Lumra::MessageTest
