/*
 * Gives a test a playable character by sending the join, login, create and load requests in that
 * order, each needing what the one before it set up. Requests go out through the client socket,
 * the session handles them during Update, and replies come back through a callback into one shared
 * list. Exchange wraps that round trip for the setup and for the tests.
 */
#pragma once

#include "framework/StdPacket.h"
#include "framework/VirtualNetwork.h"
#include "server/db/tests/CharacterDbFixture.h"
#include "server/session/BrisaleSession.h"
#include "gamedata/ReplyCodes.h"
#include "server/user/BrisaleUser.h"
#include "server/user/BrisaleUserManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace Lumra::TestKit {

// A session with a logged-in account whose character is created and loaded
// through the requests themselves, on copies of the built databases, driven
// from the client end of the in-process network.
class cLoadedCharacterTest : public cCharacterDbTest {
protected:
    cLoadedCharacterTest(std::u16string name, std::uint16_t slot) : m_name(std::move(name)), m_slot(slot) {}

    void SetUp() override
    {
        cCharacterDbTest::SetUp();
        std::filesystem::copy(std::filesystem::path(WYRM_GAME_DIR) / "Events", m_dir.Path() / "Events");
        GetVirtualNetwork()->Clear();
        // The callback gets this fixture as its context and must be in place before the first
        // client Update, or packets delivered there would not be collected.
        GetClientSocket()->SetReceiveCallback(&cLoadedCharacterTest::OnReceive, this);
        session = std::make_unique<cBrisaleSession>();
        ASSERT_TRUE(session->OnConnect());
        GetClientSocket()->Update();

        std::uint8_t result = 0;
        cStdPacket join(2);
        join.WriteWString(u"ada").WriteWString(u"hunter22");
        Exchange(join, result);
        cStdPacket login(6);
        login.WriteWString(u"ada").WriteWString(u"hunter22");
        Exchange(login, result);
        ASSERT_EQ(result, kReplySuccess);
        // The id is known only after the login and goes into both the create and the load request.
        account = session->GetAccountId();
        cStdPacket create(4);
        create.WriteU32(account).WriteU16(0).WriteU16(m_slot).WriteWString(m_name);
        Exchange(create, result);
        ASSERT_EQ(result, kReplySuccess);
        cStdPacket load(10);
        load.WriteU32(account).WriteU16(0).WriteU16(m_slot);
        Exchange(load, result);
        ASSERT_EQ(result, kReplySuccess);
        // Fetched after the load has succeeded. The fixture keeps a plain pointer and does not
        // delete it.
        user = session->GetUser();
        ASSERT_NE(user, nullptr);
    }

    void TearDown() override
    {
        // The session goes first, while the network and user manager it works with are still set
        // up. The callback is then removed, because it holds a raw pointer to this fixture.
        session.reset();
        GetClientSocket()->SetReceiveCallback(nullptr, nullptr);
        GetUserManager()->Release();
        GetVirtualNetwork()->Clear();
        cCharacterDbTest::TearDown();
    }

    // Sends one request and runs frames until its single reply has arrived;
    // `result` is the reply's first byte (0xFF when none came).
    cStdPacket Exchange(const cStdPacket& request, std::uint8_t& result)
    {
        // Packets left from earlier, such as any sent on connecting, must not be counted as this
        // request's reply.
        received.clear();
        EXPECT_TRUE(GetClientSocket()->Send(request));
        // In each round the session runs first, so its answer can reach the client in the same
        // round. The fixed number of rounds lets a missing reply end in a failed check instead of
        // an endless wait.
        for (int i = 0; i < 4; ++i) {
            session->Update();
            GetClientSocket()->Update();
        }
        EXPECT_EQ(received.size(), 1u) << "request " << request.GetId();
        result = 0xFF;
        if (received.empty()) {
            return cStdPacket();
        }
        // A reply's id is the request's plus one, so login 6 is answered by 7. The result byte has
        // already been read from the returned packet, so callers read on from the field after it.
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
