#pragma once

#include "framework/StdPacket.h"
#include "framework/VirtualNetwork.h"
#include "server/testkit/CharacterDbFixture.h"
#include "server/session/BrisaleSession.h"
#include "gamedata/ReplyCodes.h"
#include "gamedata/messages/CharacterLoadMessages.h"
#include "gamedata/messages/LoginMessages.h"
#include "server/user/BrisaleUser.h"
#include "server/user/BrisaleUserManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Lumra::TestKit {

// A packet of the message's id carrying the message.
template <typename M> cStdPacket MessagePacket(const M& message)
{
    cStdPacket packet(M::kId);
    message.Write(packet);
    return packet;
}

// A session with a logged-in account whose character is created and loaded
// through the requests themselves, on copies of the built databases, driven
// from the client end of the in-process network.
class cLoadedCharacterTest : public cCharacterDbTest {
protected:
    cLoadedCharacterTest(std::u16string name, std::uint16_t slot) : m_name(std::move(name)), m_slot(slot) {}

    void SetUp() override
    {
        cCharacterDbTest::SetUp();
        CopyEvents();
        GetVirtualNetwork()->Clear();
        GetClientSocket()->SetReceiveCallback(&cLoadedCharacterTest::OnReceive, this);
        session = std::make_unique<cBrisaleSession>();
        ASSERT_TRUE(session->OnConnect());
        GetClientSocket()->Update();

        std::uint8_t result = 0;
        Msg::UserJoinReq join;
        join.name = u"ada";
        join.password = u"hunter22";
        Exchange(MessagePacket(join), result);
        Msg::CheckUserInfoReq login;
        login.name = u"ada";
        login.password = u"hunter22";
        Exchange(MessagePacket(login), result);
        ASSERT_EQ(result, kReplySuccess);
        account = session->GetAccountId();
        Exchange(MessagePacket(Msg::CreatePCSlotReq{account, 0, m_slot, m_name}), result);
        ASSERT_EQ(result, kReplySuccess);
        Exchange(MessagePacket(Msg::GetPlayerInfoReq{account, 0, m_slot}), result);
        ASSERT_EQ(result, kReplySuccess);
        user = session->GetUser();
        ASSERT_NE(user, nullptr);
    }

    void TearDown() override
    {
        session.reset();
        cCharacterDbTest::TearDown();
    }

    // Sends one request and runs frames until its single reply has arrived;
    // `result` is the reply's first byte (0xFF when none came).
    cStdPacket Exchange(const cStdPacket& request, std::uint8_t& result)
    {
        received.clear();
        EXPECT_TRUE(GetClientSocket()->Send(request));
        for (int i = 0; i < 4; ++i) {
            session->Update();
            GetClientSocket()->Update();
        }
        EXPECT_EQ(received.size(), 1u) << "request " << request.GetId();
        result = 0xFF;
        if (received.empty()) {
            return cStdPacket();
        }
        cStdPacket reply = received.front();
        EXPECT_EQ(reply.GetId(), request.GetId() + 1);
        reply.ReadU8(result);
        return reply;
    }

    std::unique_ptr<cBrisaleSession> session;
    cBrisaleUser* user = nullptr;
    std::uint32_t account = 0;
    std::vector<cStdPacket> received;

private:
    static int OnReceive(cStdPacket& packet, void* self)
    {
        static_cast<cLoadedCharacterTest*>(self)->received.push_back(packet);
        return 1;
    }

    std::u16string m_name;
    std::uint16_t m_slot;
};

} // namespace Lumra::TestKit
