#include "server/testkit/LoadedCharacterFixture.h"

#include <string>
#include <vector>

namespace Lumra {
namespace {

// Account "ada" logged in with "Cinder" loaded from slot 0; requests run with
// the main loop's order: the session, then every user, then the client.
class AccountSwitch : public TestKit::cLoadedCharacterTest {
protected:
    AccountSwitch() : cLoadedCharacterTest(u"Cinder", 0) {}

    // Every packet the client gets while the request and the frames after it run.
    std::vector<cStdPacket> Run(const cStdPacket& request) { return Serve(request, true); }

    // The one reply's result byte; the packet is read past it.
    std::uint8_t Result(std::vector<cStdPacket>& packets, std::uint16_t replyId)
    {
        EXPECT_EQ(packets.size(), 1u);
        if (packets.size() != 1 || packets.front().GetId() != replyId) {
            ADD_FAILURE() << "no single reply " << replyId;
            return 0xFF;
        }
        std::uint8_t result = 0xFF;
        packets.front().ReadU8(result);
        return result;
    }

    void Join(std::u16string_view name)
    {
        Msg::UserJoinReq join;
        join.name = name;
        join.password = u"hunter22";
        std::vector<cStdPacket> packets = Run(TestKit::MessagePacket(join));
        ASSERT_EQ(Result(packets, 3), kReplySuccess);
    }

    std::uint32_t LogIn(std::u16string_view name)
    {
        Msg::CheckUserInfoReq login;
        login.name = name;
        login.password = u"hunter22";
        std::vector<cStdPacket> packets = Run(TestKit::MessagePacket(login));
        EXPECT_EQ(Result(packets, 7), kReplySuccess);
        Msg::CheckUserInfoAns answer;
        answer.account_id = 0xFFFFFFFFu;
        if (!packets.empty()) {
            answer.Read(packets.front());
        }
        return answer.account_id;
    }

    static cStdPacket SelectDeck(std::uint16_t deckId)
    {
        cStdPacket select(16);
        select.WriteU16(deckId);
        return select;
    }

    static SessionNotice DragonRemoved(std::uint32_t dragonId, std::uint32_t accountId)
    {
        SessionNotice notice;
        for (const auto& [value, width] :
             {std::pair<std::uint32_t, int>{dragonId, 4}, {accountId, 4}, {0, 2}, {0, 2}}) {
            for (int i = 0; i < width; ++i) {
                notice.payload.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
            }
        }
        return notice;
    }
};

TEST_F(AccountSwitch, LoggingInAsAnotherAccountReleasesTheFirstUser)
{
    const std::uint32_t ada = account;
    const std::string dragon = Scalar("select id from dragon_info where user_id = " + std::to_string(ada) + ";");
    ASSERT_FALSE(dragon.empty());
    user->SetUpdate(1); // the client has taken the whole character
    Join(u"bea");
    const std::uint32_t bea = LogIn(u"bea");
    ASSERT_NE(bea, ada);
    ASSERT_NE(session->GetUser(), nullptr);
    EXPECT_EQ(session->GetUser()->GetUserId(), bea);
    EXPECT_EQ(GetUserManager()->GetUserCount(), 1u);
    EXPECT_EQ(GetUserManager()->FindUser(ada), nullptr);

    // A removal of ada's dragon is nobody's business now: no user of ada is
    // left to act on it and push to this session.
    session->Notices().push_back(DragonRemoved(static_cast<std::uint32_t>(std::stoul(dragon)), ada));
    received.clear();
    TestKit::ServerFrames(*session, true);
    EXPECT_TRUE(received.empty());
    EXPECT_EQ(Count("dragon_info where id = " + dragon + " and user_id = " + std::to_string(ada)), 1);

    // Logging in as ada again gives a fresh user with no character loaded.
    EXPECT_EQ(LogIn(u"ada"), ada);
    EXPECT_EQ(GetUserManager()->GetUserCount(), 1u);
    EXPECT_EQ(session->GetUser()->GetUserId(), ada);
    EXPECT_EQ(std::u16string(session->GetUser()->GetPlayerInfo().char_name), u"");
}

TEST_F(AccountSwitch, ErasingTheLoggedInAccountReleasesItsUser)
{
    // A player back at the account screen may erase the account last used:
    // the erasure goes through and leaves nobody logged in.
    std::vector<cStdPacket> packets = Run(TestKit::MessagePacket(Msg::EraseASlotReq{u"ada"}));
    ASSERT_EQ(Result(packets, 199), kReplySuccess);
    EXPECT_EQ(Count("pc_info"), 0);
    EXPECT_EQ(Count("user_info"), 0);
    EXPECT_EQ(session->GetUser(), nullptr);
    EXPECT_EQ(GetUserManager()->GetUserCount(), 0u);

    // The next account is given the erased one's id, and with it a new user.
    Join(u"cid");
    EXPECT_EQ(LogIn(u"cid"), account);
    ASSERT_NE(session->GetUser(), nullptr);
    EXPECT_EQ(std::u16string(session->GetUser()->GetPlayerInfo().char_name), u"");
    EXPECT_EQ(session->GetUser()->GetPlayerInfo().gold, 0);
    EXPECT_EQ(GetUserManager()->GetUserCount(), 1u);
}

TEST_F(AccountSwitch, FailedCreationLeavesTheLoadedCharacterInPlace)
{
    std::vector<cStdPacket> packets = Run(SelectDeck(0));
    ASSERT_EQ(Result(packets, 17), kReplySuccess);
    const PlayerInfo player = user->GetPlayerInfo();
    const AssistantInfo assistant = user->GetAssistantInfo();

    const struct {
        const char* where;
        std::vector<std::string> fault;
        std::vector<std::string> mend;
    } cases[] = {
        {"character row",
         {"create trigger refuse after insert on pc_info begin select raise(abort, 'disk full'); end;"},
         {"drop trigger refuse;"}},
        {"assistant stats",
         {"create trigger refuse before update on assistant_info begin select raise(abort, 'disk full'); end;"},
         {"drop trigger refuse;"}},
        // A deferred key checked only at COMMIT makes the COMMIT itself fail.
        {"commit",
         {"pragma foreign_keys = on;", "create table guard_parent(id integer primary key);",
          "create table guard_child(ref integer references guard_parent(id) deferrable initially deferred);",
          "create trigger refuse after insert on pc_info begin insert into guard_child values(1); end;"},
         {"drop trigger refuse;", "drop table guard_child;", "drop table guard_parent;", "pragma foreign_keys = off;"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        for (const std::string& sql : c.fault) {
            Exec(sql);
        }
        packets = Run(TestKit::MessagePacket(Msg::CreatePCSlotReq{account, 0, 1, u"Ghost"}));
        EXPECT_EQ(Result(packets, 5), kReplyFailure);
        for (const std::string& sql : c.mend) {
            Exec(sql);
        }
        EXPECT_EQ(Count("pc_info where char_slot_num = 1"), 0);
        EXPECT_EQ(Count("assistant_info where pc_char_slot_num = 1"), 0);
        EXPECT_EQ(user->GetSlotNum(), 0);
        EXPECT_EQ(std::u16string(user->GetPlayerInfo().char_name), u"Cinder");
        EXPECT_TRUE(user->GetPlayerInfo() == player);
        EXPECT_TRUE(user->GetAssistantInfo() == assistant);
        // The next request works on Cinder.
        packets = Run(SelectDeck(0));
        EXPECT_EQ(Result(packets, 17), kReplySuccess);
    }

    // Nothing of the failed attempts stands in the way of the real one.
    packets = Run(TestKit::MessagePacket(Msg::CreatePCSlotReq{account, 0, 1, u"Ghost"}));
    EXPECT_EQ(Result(packets, 5), kReplySuccess);
    EXPECT_EQ(user->GetSlotNum(), 1);
    EXPECT_EQ(std::u16string(user->GetPlayerInfo().char_name), u"Ghost");
    EXPECT_EQ(Count("pc_info where char_slot_num = 1 and char_name = 'Ghost'"), 1);
}

} // namespace
} // namespace Lumra
