#pragma once

#include "framework/StdPacket.h"
#include "framework/VirtualNetwork.h"
#include "server/testkit/CharacterDbFixture.h"
#include "server/testkit/ServedRequest.h"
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

// A session on copies of the built databases, driven from the client end of
// the in-process network the way the game's client drives it; nobody is
// logged in yet.
class cSessionTest : public cCharacterDbTest {
protected:
    void SetUp() override
    {
        cCharacterDbTest::SetUp();
        // A new character starts in the tutorial: loading it reads its event scripts.
        CopyEvents();
        GetClientSocket()->SetReceiveCallback(&cSessionTest::OnReceive, this);
        Connect();
    }

    void TearDown() override
    {
        session.reset();
        cCharacterDbTest::TearDown();
    }

    // A new session on a cleared network, connected.
    void Connect()
    {
        GetVirtualNetwork()->Clear();
        session = std::make_unique<cBrisaleSession>();
        ASSERT_TRUE(session->OnConnect());
        GetClientSocket()->Update();
        received.clear();
    }

    // Every packet the client gets while the request and the frames after it
    // run (the users' frames too, when asked).
    std::vector<cStdPacket> Serve(const cStdPacket& request, bool users = false)
    {
        EXPECT_TRUE(ServeRequest(*session, received, request, users));
        return received;
    }

    // Sends one request and runs frames until its single reply has arrived;
    // `result` is the reply's first byte (0xFF when none came).
    cStdPacket Exchange(const cStdPacket& request, std::uint8_t& result)
    {
        Serve(request);
        EXPECT_EQ(received.size(), 1u) << "request " << request.GetId();
        result = 0xFF;
        if (received.empty()) {
            return cStdPacket();
        }
        cStdPacket reply = received.front();
        reply.ReadU8(result);
        return reply;
    }

    std::unique_ptr<cBrisaleSession> session;
    std::vector<cStdPacket> received;

private:
    static int OnReceive(cStdPacket& packet, void* self)
    {
        static_cast<cSessionTest*>(self)->received.push_back(packet);
        return 1;
    }
};

// A session with a logged-in account whose character is created and loaded
// through the requests themselves.
class cLoadedCharacterTest : public cSessionTest {
protected:
    cLoadedCharacterTest(std::u16string name, std::uint16_t slot) : m_name(std::move(name)), m_slot(slot) {}

    void SetUp() override
    {
        cSessionTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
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

    // The one reply of the request, which must be the request's own answer.
    cStdPacket Exchange(const cStdPacket& request, std::uint8_t& result)
    {
        cStdPacket reply = cSessionTest::Exchange(request, result);
        if (!received.empty()) {
            EXPECT_EQ(reply.GetId(), request.GetId() + 1);
        }
        return reply;
    }

    cBrisaleUser* user = nullptr;
    std::uint32_t account = 0;

private:
    std::u16string m_name;
    std::uint16_t m_slot;
};

} // namespace Lumra::TestKit
