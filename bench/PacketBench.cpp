/*
 * Times packets at two levels: filling one and reading it back, and a whole request and reply
 * between a socket and a session. A request from Send is answered in OnPacket during the session's
 * Update. The reply, with id 201, then reaches Swallow in the socket's Update, so the loop must
 * keep this order.
 */
#include "framework/StdPacket.h"
#include "framework/VirtualNetwork.h"

#include <benchmark/benchmark.h>

using namespace Lumra;

static void BM_PacketFillAndRead(benchmark::State& state)
{
    for (auto _ : state) {
        cStdPacket p(100);
        for (int i = 0; i < 2046; ++i) {
            p.WriteU32(static_cast<std::uint32_t>(i));
        }
        // The payload ends at 2046 * 4 + 2 = 8186 bytes; the reads below stop before these last
        // two.
        p.WriteU16(7);
        std::uint32_t sum = 0;
        for (int i = 0; i < 2046; ++i) {
            std::uint32_t v = 0;
            p.ReadU32(v);
            sum += v;
        }
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_PacketFillAndRead);

namespace {
class cReplySession : public cVirtualSession {
public:
    bool OnPacket(cStdPacket& packet) override
    {
        cStdPacket reply(static_cast<std::uint16_t>(packet.GetId() + 1));
        reply.WriteU8(1).WriteU32(42);
        return Send(reply);
    }
};
int Swallow(cStdPacket& packet, void* user)
{
    std::uint8_t ok = 0;
    packet.ReadU8(ok);
    *static_cast<int*>(user) += ok;
    return 1;
}
} // namespace

static void BM_RequestReplyRoundTrip(benchmark::State& state)
{
    cVirtualSocket socket;
    cReplySession session;
    int replies = 0;
    socket.SetReceiveCallback(&Swallow, &replies);
    for (auto _ : state) {
        cStdPacket request(200);
        request.WriteU32(1).WriteWString(u"dragon");
        socket.Send(request);
        session.Update();
        socket.Update();
    }
    benchmark::DoNotOptimize(replies);
}
BENCHMARK(BM_RequestReplyRoundTrip);
