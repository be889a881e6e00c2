#include "framework/StdPacket.h"
#include "framework/VirtualNetwork.h"
#include "server/session/BrisaleSession.h"
#include "server/session/RequestTable.h"
#include "gamedata/ReplyCodes.h"
#include "server/user/BrisaleUser.h"
#include "server/user/BrisaleUserManager.h"
#include "server/testkit/ResetSingletons.h"
#include "server/user/ServerEventManager.h"

#include <gtest/gtest.h>

#include <optional>
#include <utility>
#include <vector>

namespace Lumra {
namespace {

// Events whose release fails while g_eventsStuck is set.
bool g_eventsStuck = false;

class StuckEvents : public cUserEvents {
public:
    bool Init(cSession*, cBrisaleUser*) override { return true; }
    bool Release() override { return !g_eventsStuck; }
    bool AutoUpdate() override { return true; }
    bool IsEventRunning(std::uint32_t) const override { return false; }
};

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
        g_eventsStuck = false;
        session.reset();
        TestKit::ResetSingletons();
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
        ASSERT_TRUE(session->AttachUser(account, user));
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

TEST_F(SessionTest, RequestsBeforeLogin)
{
    struct Case {
        std::uint16_t id;
        std::optional<Received> reply;
    };
    const Case cases[] = {
        {46, std::nullopt},                                   // event request: dropped
        {60, std::nullopt},                                   // event request: dropped
        {12, Received{13, FailureBody(eBRPE_INVALID_VALUE)}}, // needs a character
        {75, Received{76, FailureBody(eBRPE_INVALID_VALUE)}},
        {74, Received{208, {}}}, // no reply of its own: notice 208
    };
    for (const Case& c : cases) {
        received.clear();
        cStdPacket request(c.id);
        request.WriteU8(1).WriteU32(1);
        Exchange(request);
        if (!c.reply) {
            EXPECT_TRUE(received.empty()) << "id " << c.id;
            continue;
        }
        ASSERT_EQ(received.size(), 1u) << "id " << c.id;
        EXPECT_EQ(received[0].id, c.reply->id) << "id " << c.id;
        EXPECT_EQ(received[0].body, c.reply->body) << "id " << c.id;
    }
}

TEST_F(SessionTest, UnavailableRequestsAfterLoginFailWithTheirReplyId)
{
    LogIn(7);
    // An empty body: 42 has none, 77's is short.
    struct Case {
        int id;
        int replyId;
        std::uint32_t code;
    };
    std::vector<Case> cases = {{42, 43, eBRPE_PROCESS_ERROR}, {77, 78, eBRPE_INVALID_VALUE}};
    // A row still without its handler, while one is left.
    for (std::uint16_t id = kFirstRequestId; id <= kLastRequestId; ++id) {
        const RequestRoute* route = FindRequestRoute(id);
        if (route != nullptr && route->handler == nullptr && route->reply != 0) {
            cases.push_back({id, route->reply, eBRPE_PROCESS_ERROR});
            break;
        }
    }
    for (const Case& c : cases) {
        received.clear();
        Exchange(cStdPacket(static_cast<std::uint16_t>(c.id)));
        ASSERT_EQ(received.size(), 1u) << "id " << c.id;
        EXPECT_EQ(received[0].id, c.replyId);
        EXPECT_EQ(received[0].body, FailureBody(c.code)) << "id " << c.id;
    }
}

TEST_F(SessionTest, EventRequestsReachTheUsersEvents)
{
    LogIn(7);
    ASSERT_NE(session->GetEventManager(), nullptr);

    // The state check is answered by the events and switches them on.
    Exchange(cStdPacket(75));
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].id, 76);
    EXPECT_EQ(received[0].body, std::vector<std::uint8_t>{1});
    EXPECT_TRUE(session->GetEventManager()->IsEnabled());

    // A step of an event the character does not run: the events push 208.
    received.clear();
    cStdPacket step(46);
    step.WriteU8(1).WriteU32(999);
    Exchange(step);
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].id, 208);
}

TEST_F(SessionTest, ShortRequestsAreRejected)
{
    LogIn(7);
    const std::pair<std::uint16_t, std::uint16_t> cases[] = {{206, 208}, {74, 208}, {46, 208}, {60, 208}};
    for (auto [id, replyId] : cases) {
        received.clear();
        cStdPacket request(id);
        request.WriteU8(1); // head cut short
        Exchange(request);
        ASSERT_EQ(received.size(), 1u) << "id " << id;
        EXPECT_EQ(received[0].id, replyId) << "id " << id;
    }

    // What every handler does after reading its request.
    received.clear();
    cStdPacket shortRequest(10);
    shortRequest.WriteU8(1);
    std::uint8_t server = 0;
    std::uint16_t slot = 0;
    shortRequest.ReadU8(server).ReadU16(slot);
    EXPECT_TRUE(session->RejectShort(shortRequest));
    GetClientSocket()->Update();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].id, 11);
    EXPECT_EQ(received[0].body, FailureBody(eBRPE_INVALID_VALUE));

    cStdPacket whole(10);
    whole.WriteU16(3);
    whole.ReadU16(slot);
    EXPECT_FALSE(session->RejectShort(whole));
}

TEST_F(SessionTest, OneRequestPerFrameAndTheReplyNextFrame)
{
    LogIn(7);
    ASSERT_TRUE(GetClientSocket()->Send(cStdPacket(10)));
    ASSERT_TRUE(GetClientSocket()->Send(cStdPacket(12)));
    session->Update();
    EXPECT_EQ(GetVirtualNetwork()->ClientToServer().size(), 1u);
    EXPECT_TRUE(received.empty());
    GetClientSocket()->Update();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].id, 11);
    Frame();
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[1].id, 13);
}

TEST_F(SessionTest, ReplyHelpers)
{
    const cStdPacket erase(202);
    cStdPacket ok = cBrisaleSession::BeginReply(erase);
    EXPECT_EQ(ok.GetId(), 199);
    ASSERT_EQ(ok.GetBodySize(), 1u);
    EXPECT_EQ(ok.GetBody()[0], 1);

    // A failure found after part of the result was written still sends only
    // the failure byte and the code.
    ok.WriteU32(77).WriteU32(88);
    session->Fail(erase, eBRPE_NOT_FOUND);
    // An overflowed result goes out as a processing error, never cut off.
    cStdPacket big = cBrisaleSession::BeginReply(cStdPacket(180));
    for (int i = 0; i < 3000; ++i) {
        big.WriteU32(static_cast<std::uint32_t>(i));
    }
    ASSERT_TRUE(big.IsOverflowed());
    EXPECT_FALSE(session->SendReply(big));
    // A failure that carries the state that is not ready yet.
    cStdPacket later = cBrisaleSession::BeginFailure(cStdPacket(28), eBRPE_OUT_OF_STEP);
    later.WriteFloat(0.5f);
    EXPECT_TRUE(session->SendReply(later));

    for (int i = 0; i < 3; ++i) {
        GetClientSocket()->Update();
    }
    ASSERT_EQ(received.size(), 3u);
    EXPECT_EQ(received[0].id, 199);
    EXPECT_EQ(received[0].body, FailureBody(eBRPE_NOT_FOUND));
    EXPECT_EQ(received[1].id, 181);
    EXPECT_EQ(received[1].body, FailureBody(eBRPE_PROCESS_ERROR));
    EXPECT_EQ(received[2].id, 29);
    std::vector<std::uint8_t> withState = FailureBody(eBRPE_OUT_OF_STEP);
    withState.insert(withState.end(), {0x00, 0x00, 0x00, 0x3F});
    EXPECT_EQ(received[2].body, withState);
}

TEST_F(SessionTest, ReleaseDetachesAndDeletesTheUser)
{
    EXPECT_TRUE(session->Release()); // never connected: nothing to do
    session->OnConnect();
    LogIn(7);
    ASSERT_EQ(GetUserManager()->GetUserCount(), 1u);
    EXPECT_TRUE(session->Release());
    EXPECT_FALSE(session->IsConnected());
    EXPECT_EQ(session->GetUser(), nullptr);
    EXPECT_EQ(GetUserManager()->GetUserCount(), 0u);
    EXPECT_TRUE(session->Release());

    // After release, requests of a character are not handled as logged in.
    cStdPacket step(46);
    step.WriteU8(1).WriteU32(1);
    GetVirtualNetwork()->ServerToClient().clear(); // the connect notice
    Exchange(step);
    EXPECT_TRUE(received.empty());
}

TEST_F(SessionTest, SecondLoginReleasesTheEarlierUser)
{
    session->OnConnect();
    LogIn(7);
    cBrisaleUser* first = session->GetUser();
    LogIn(7); // the same account keeps its user
    EXPECT_EQ(session->GetUser(), first);
    LogIn(8);
    EXPECT_NE(session->GetUser(), nullptr);
    EXPECT_EQ(session->GetAccountId(), 8u);
    EXPECT_EQ(GetUserManager()->FindUser(7), nullptr);
    EXPECT_EQ(GetUserManager()->GetUserCount(), 1u);
    EXPECT_TRUE(session->Release());
    EXPECT_EQ(GetUserManager()->GetUserCount(), 0u);
}

TEST_F(SessionTest, UserWhoseEventsCannotBeReleasedStaysAttached)
{
    GetUserManager()->SetEventsFactory([] { return std::make_unique<StuckEvents>(); });
    session->OnConnect();
    LogIn(7);
    cBrisaleUser* first = session->GetUser();
    g_eventsStuck = true;
    cBrisaleUser* second = GetUserManager()->AddUser(8, session.get());
    ASSERT_NE(second, nullptr);
    EXPECT_FALSE(session->AttachUser(8, second));
    EXPECT_EQ(session->GetUser(), first);
    EXPECT_EQ(session->GetAccountId(), 7u);
    EXPECT_EQ(GetUserManager()->FindUser(7), first);
    EXPECT_FALSE(session->Release());
    EXPECT_EQ(session->GetUser(), first);
    EXPECT_EQ(GetUserManager()->FindUser(7), first);
    g_eventsStuck = false;
    EXPECT_TRUE(session->Release());
    EXPECT_EQ(GetUserManager()->FindUser(7), nullptr);
}

// The application releases its session, then every user. Whatever let the
// user go first (a session whose events would not let go, another session
// logged into the same account and released), the session neither touches
// the deleted user afterwards nor on its own destruction.
TEST_F(SessionTest, AUserReleasedBeforeItsSessionIsNeverTouchedAgain)
{
    GetUserManager()->SetEventsFactory([] { return std::make_unique<StuckEvents>(); });
    session->OnConnect();
    LogIn(7);
    g_eventsStuck = true;
    EXPECT_FALSE(session->Release());
    ASSERT_NE(session->GetUser(), nullptr);
    GetUserManager()->Release();
    EXPECT_EQ(session->GetUser(), nullptr);
    EXPECT_EQ(session->GetEventManager(), nullptr);

    // Requests of the character are not handled as logged in.
    cStdPacket step(46);
    step.WriteU8(1).WriteU32(1);
    GetVirtualNetwork()->ServerToClient().clear();
    Exchange(step);
    EXPECT_TRUE(received.empty());
    EXPECT_TRUE(session->Release());
    EXPECT_FALSE(session->IsConnected());

    // A second session on the same account takes the user over and lets it go.
    g_eventsStuck = false;
    session->OnConnect();
    LogIn(8);
    auto other = std::make_unique<cBrisaleSession>();
    other->OnConnect();
    cBrisaleUser* shared = GetUserManager()->AddUser(8, other.get());
    ASSERT_EQ(shared, session->GetUser());
    ASSERT_TRUE(other->AttachUser(8, shared));
    EXPECT_TRUE(other->Release());
    EXPECT_EQ(GetUserManager()->FindUser(8), nullptr);
    EXPECT_EQ(session->GetUser(), nullptr);
    session.reset(); // its destructor releases what it still holds
    other.reset();
}

TEST(SessionSingleton, OneInstance)
{
    EXPECT_EQ(GetBrisaleSession(), GetBrisaleSession());
    EXPECT_FALSE(GetBrisaleSession()->IsConnected());
}

} // namespace
} // namespace Lumra
