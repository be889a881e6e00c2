/*
 * Runs a client socket and an echoing session against each other through the process-wide virtual
 * network, which holds one queue for each direction. A request goes from the socket to the
 * session's OnPacket, and the reply travels back to the Receive callback, which records it. Each
 * Update handles at most one packet, so the tests count frames to pin down order and delay.
 */
#include "framework/VirtualNetwork.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Lumra;

namespace {

// Answers each request with `repliesPerRequest` replies of id + 1.
class cEchoSession : public cVirtualSession {
public:
    bool OnPacket(cStdPacket& packet) override
    {
        std::uint32_t value = 0;
        packet.ReadU32(value);
        received.push_back(value);
        for (int i = 0; i < repliesPerRequest; ++i) {
            cStdPacket reply(static_cast<std::uint16_t>(packet.GetId() + 1));
            // The index makes replies to one request distinguishable: request 3 with two replies
            // gives 30 and 31.
            reply.WriteU8(1).WriteU32(value * 10 + i);
            Send(reply);
        }
        return true;
    }
    std::vector<std::uint32_t> received;
    int repliesPerRequest = 1;
};

struct Delivered {
    std::vector<std::pair<std::uint16_t, std::uint32_t>> packets;
};

// Reads in the order the session writes, a byte and then the 32-bit value. `user` must be the
// Delivered registered with the callback.
int Receive(cStdPacket& packet, void* user)
{
    std::uint8_t ok = 0;
    std::uint32_t value = 0;
    packet.ReadU8(ok).ReadU32(value);
    static_cast<Delivered*>(user)->packets.emplace_back(packet.GetId(), value);
    return 1;
}

// The queues outlive a single test, so they are cleared on both sides of it; a leftover packet
// would otherwise be delivered in the next test.
class NetworkTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        GetVirtualNetwork()->Clear();
        socket.SetReceiveCallback(&Receive, &delivered);
    }
    void TearDown() override { GetVirtualNetwork()->Clear(); }

    // One frame in the main loop's order: client socket first, session later.
    void Frame()
    {
        // This order sets the delay: the session answers after the socket has had its turn, so a
        // reply waits for the next frame. Swapped, request and reply would pass in one frame.
        socket.Update();
        session.Update();
    }

    cVirtualSocket socket;
    cEchoSession session;
    Delivered delivered;
};

cStdPacket Request(std::uint16_t id, std::uint32_t value)
{
    cStdPacket p(id);
    p.WriteU32(value);
    return p;
}

} // namespace

TEST_F(NetworkTest, RequestReachesSessionThisFrameAndReplyNextFrame)
{
    ASSERT_TRUE(socket.Send(Request(100, 5)));
    Frame();
    EXPECT_EQ(session.received, std::vector<std::uint32_t>{5});
    EXPECT_TRUE(delivered.packets.empty());
    Frame();
    ASSERT_EQ(delivered.packets.size(), 1u);
    EXPECT_EQ(delivered.packets[0].first, 101);
    EXPECT_EQ(delivered.packets[0].second, 50u);
}

TEST_F(NetworkTest, OnePacketPerEndPerFrameInSendingOrder)
{
    // Frame 1 hands over request 1. Frame 2 delivers its reply and hands over request 2, and frame
    // 3 delivers the second reply.
    socket.Send(Request(100, 1));
    socket.Send(Request(100, 2));
    Frame();
    EXPECT_EQ(session.received, std::vector<std::uint32_t>{1});
    Frame();
    EXPECT_EQ(session.received, (std::vector<std::uint32_t>{1, 2}));
    Frame();
    EXPECT_EQ(delivered.packets.size(), 2u);
}

TEST_F(NetworkTest, TwoRepliesArriveInTwoFrames)
{
    session.repliesPerRequest = 2;
    socket.Send(Request(10, 3));
    // The first frame only queues both replies, 30 and 31; the next two deliver one each.
    Frame();
    Frame();
    EXPECT_EQ(delivered.packets.size(), 1u);
    Frame();
    ASSERT_EQ(delivered.packets.size(), 2u);
    EXPECT_EQ(delivered.packets[1].second, 31u);
}

TEST_F(NetworkTest, CloseDoesNotStopSending)
{
    socket.Close();
    EXPECT_TRUE(socket.Send(Request(1, 1)));
    EXPECT_EQ(GetVirtualNetwork()->ClientToServer().size(), 1u);
}

TEST_F(NetworkTest, WithoutCallbackPacketsAreRemovedOneByOne)
{
    // With no callback an update still takes one packet off the queue, so one of the two is left.
    socket.SetReceiveCallback(nullptr, nullptr);
    session.Send(Request(1, 1));
    session.Send(Request(1, 2));
    EXPECT_EQ(socket.Update(), 0);
    EXPECT_EQ(GetVirtualNetwork()->ServerToClient().size(), 1u);
}

TEST_F(NetworkTest, OverflowedPacketIsRefused)
{
    cStdPacket p(5);
    // This is more than a packet can hold. The failed write marks the packet itself, so either end
    // refuses it and neither queue grows.
    std::uint8_t big[8200] = {};
    p.WriteBytes(big, sizeof big);
    EXPECT_FALSE(socket.Send(p));
    EXPECT_FALSE(session.Send(p));
    EXPECT_TRUE(GetVirtualNetwork()->ClientToServer().empty());
    EXPECT_TRUE(GetVirtualNetwork()->ServerToClient().empty());
}

TEST_F(NetworkTest, CompressedPacketArrivesInflatedAndBrokenOneIsDropped)
{
    // The payload is 1 + 500 * 4 = 2001 bytes of mostly repeated values, which compress well.
    // Receive reads the first 9 only if the packet was inflated before the callback.
    cStdPacket reply(21);
    reply.WriteU8(1);
    for (int i = 0; i < 500; ++i) {
        reply.WriteU32(9);
    }
    ASSERT_TRUE(reply.Compress());
    session.Send(reply);
    socket.Update();
    ASSERT_EQ(delivered.packets.size(), 1u);
    EXPECT_EQ(delivered.packets[0].second, 9u);

    cStdPacket broken(23);
    broken.WriteU32(0xFFFFFFFF);
    // Changing the buffer directly bypasses Compress, so the four payload bytes were never
    // deflated. The packet must leave the queue without reaching the callback, or it would block
    // those behind it.
    const_cast<std::uint8_t*>(broken.GetBuffer())[4] = 1;
    session.Send(broken);
    socket.Update();
    EXPECT_EQ(delivered.packets.size(), 1u);
    EXPECT_TRUE(GetVirtualNetwork()->ServerToClient().empty());
}
