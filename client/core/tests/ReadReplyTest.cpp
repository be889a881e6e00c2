// The one reading of a reply's opening that every screen shares: only the
// byte 1 is a success; a refusal gives the server's code; anything short or
// strange is a failed step, never a success.

#include "client/core/ReadReply.h"
#include "framework/StdPacket.h"
#include "gamedata/PacketIds.h"
#include "gamedata/ReplyCodes.h"
#include "gamedata/messages/MessageFields.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace Lumra {
namespace {

cStdPacket ReadReplyBody(const std::vector<std::uint8_t>& body)
{
    cStdPacket packet(kPacketDragonFarewellAns);
    // An empty vector's data() may be null, so an empty body is made by writing nothing.
    if (!body.empty()) {
        packet.WriteBytes(body.data(), body.size());
    }
    return packet;
}

struct ReadReplyCase {
    const char* what;
    std::vector<std::uint8_t> body;
    std::uint32_t code;
    int left; // bytes left to read after the opening; -1: not asked
};

// Reading consumes only what was understood: one byte for a success, five for a refusal with its
// code, so 9 bytes leave 4. An unknown opening byte is consumed alone. Since 0 is the result for
// success, a refusal carrying code 0 has to become an error of its own.
TEST(ReadReplyCode, OnlyTheByteOneIsASuccess)
{
    const ReadReplyCase cases[] = {
        {"success alone", {1}, 0, 0},
        {"success and its body", {1, 7, 0, 0, 0}, 0, 4},
        {"an empty body", {}, eBRPE_PROCESS_ERROR, 0},
        {"a refusal without its code", {0}, eBRPE_PROCESS_ERROR, 0},
        {"a refusal with its code cut", {0, 4, 0}, eBRPE_PROCESS_ERROR, -1},
        {"a refusal with code 0", {0, 0, 0, 0, 0}, eBRPE_PROCESS_ERROR, 0},
        {"a refusal", {0, 4, 0, 0, 0}, eBRPE_NOT_ENOUGH_GOLD, 0},
        {"a refusal and what follows it", {0, 12, 0, 0, 0, 0, 0, 0, 63}, 12, 4},
        {"an opening byte that is neither", {2, 0, 0, 0, 0}, eBRPE_PROCESS_ERROR, 4},
    };
    for (const ReadReplyCase& c : cases) {
        cStdPacket packet = ReadReplyBody(c.body);
        EXPECT_EQ(ReadReplyCode(packet), c.code) << c.what;
        // With a cut code, how much has been consumed is left open.
        if (c.left >= 0) {
            EXPECT_EQ(packet.Remaining(), std::size_t(c.left)) << c.what;
        }
    }
}

// ReadReply goes on to the body only after a success, and the body's own Read decides whether it
// was complete.
TEST(ReadReplyCode, ABodyCutAfterTheSuccessByteIsAFailedStep)
{
    struct Gold {
        std::uint32_t gold = 0;
        bool Read(cStdPacket& packet) { return !packet.ReadU32(gold).IsUnderflowed(); }
    };
    Gold whole;
    // Little-endian: 0x10, 0x27, 0, 0 is 0x2710, or 10000.
    cStdPacket complete = ReadReplyBody({1, 0x10, 0x27, 0, 0});
    EXPECT_EQ(ReadReply(complete, whole), 0u);
    EXPECT_EQ(whole.gold, 10000u);
    Gold cut;
    // Two of the four bytes of the number are there, so the read underflows despite the success
    // byte.
    cStdPacket shortBody = ReadReplyBody({1, 0x10, 0x27});
    EXPECT_EQ(ReadReply(shortBody, cut), std::uint32_t(eBRPE_PROCESS_ERROR));
    Gold refused;
    cStdPacket refusal = ReadReplyBody({0, 9, 0, 0, 0});
    EXPECT_EQ(ReadReply(refusal, refused), 9u);
    Gold empty;
    cStdPacket nothing = ReadReplyBody({});
    EXPECT_EQ(ReadReply(nothing, empty), std::uint32_t(eBRPE_PROCESS_ERROR));
}

} // namespace
} // namespace Lumra
