#include "framework/StdPacket.h"
#include "framework/VirtualNetwork.h"
#include "server/session/BrisaleSession.h"
#include "server/session/ReplyCodes.h"
#include "server/user/BrisaleUser.h"
#include "server/user/BrisaleUserManager.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace Lumra {
namespace {

struct Received {
    std::uint16_t id = 0;
    std::vector<std::uint8_t> body;
};

// A client socket and a session over the in-process queues, stepped one
// frame at a time like the main loop does.
class SessionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        GetVirtualNetwork()->Clear();
        GetClientSocket()->SetReceiveCallback(&SessionTest::OnReceive, this);
    }

    void TearDown() override
    {
        session.reset();
        GetClientSocket()->SetReceiveCallback(nullptr, nullptr);
        GetUserManager()->Release();
        GetVirtualNetwork()->Clear();
    }

    static int OnReceive(cStdPacket& packet, void* self)
    {
        Received r;
        r.id = packet.GetId();
        r.body.assign(packet.GetBody(), packet.GetBody() + packet.GetBodySize());
        static_cast<SessionTest*>(self)->received.push_back(r);
        return 1;
    }

    // One frame: the session handles one request, the client takes one packet.
    void Frame()
    {
        session->Update();
        GetClientSocket()->Update();
    }

    // Sends the request and runs frames until the queues are empty.
    void Exchange(const cStdPacket& request)
    {
        ASSERT_TRUE(GetClientSocket()->Send(request));
        for (int i = 0; i < 8; ++i) {
            Frame();
        }
    }

    void LogIn(std::uint32_t account)
    {
        cBrisaleUser* user = GetUserManager()->AddUser(account, session.get());
        ASSERT_NE(user, nullptr);
        session->AttachUser(account, user);
    }

    static std::vector<std::uint8_t> FailureBody(std::uint32_t code)
    {
        return {0, static_cast<std::uint8_t>(code), static_cast<std::uint8_t>(code >> 8),
                static_cast<std::uint8_t>(code >> 16), static_cast<std::uint8_t>(code >> 24)};
    }

    std::unique_ptr<cBrisaleSession> session = std::make_unique<cBrisaleSession>();
    std::vector<Received> received;
};

TEST_F(SessionTest, ConnectSendsPacketOneWithEmptyBody)
{
    ASSERT_TRUE(session->OnConnect());
    EXPECT_TRUE(session->IsConnected());
    EXPECT_TRUE(received.empty());
    GetClientSocket()->Update();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].id, 1);
    EXPECT_TRUE(received[0].body.empty());
}

TEST_F(SessionTest, IdsWithoutHandlerGetNoReply)
{
    session->OnConnect();
    GetClientSocket()->Update();
    received.clear();
    LogIn(7);
    for (std::uint16_t id : {0, 1, 3, 14, 43, 70, 76, 143, 204, 207, 208, 300, 65535}) {
        cStdPacket request(id);
        request.WriteU32(5);
        Exchange(request);
        EXPECT_TRUE(received.empty()) << "id " << id;
    }
}

} // namespace
} // namespace Lumra
