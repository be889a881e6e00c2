/*
 * Drives one session through the requests that lead up to play: creating an account, logging in,
 * creating a character in a slot, loading it and erasing the account. The tests build packets with
 * the static builders, send them to the session and check both the reply and what the database or
 * the session's user holds afterwards. Later steps depend on earlier ones: a login needs an
 * existing account, and a slot request needs the id that the login returned. Refusals are compared
 * by reply id and exact code.
 */
#include "framework/StdPacket.h"
#include "framework/VirtualNetwork.h"
#include "server/testkit/CharacterDbFixture.h"
#include "server/testkit/ServedRequest.h"
#include "server/session/BrisaleSession.h"
#include "gamedata/ReplyCodes.h"
#include "gamedata/StorageNotice.h"
#include "gamedata/messages/CharacterLoadMessages.h"
#include "gamedata/messages/LoginMessages.h"
#include "server/user/BrisaleUser.h"
#include "server/user/BrisaleUserManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace Lumra {
namespace {

// The builders only make packets, so a test decides whether to send one through Exchange or
// through ExpectFailure. LogIn and AccountNames return values and so must use EXPECT, because
// gtest's ASSERT needs a void function; after a mismatch they go on and return whatever was read.
class LoginRequests : public TestKit::cSessionTest {
protected:
    // Expects a failure with `code`; the reply carries nothing after it.
    void ExpectFailure(const cStdPacket& request, std::uint16_t replyId, std::uint32_t code)
    {
        std::uint8_t result = 0xFF;
        cStdPacket reply = Exchange(request, result);
        EXPECT_EQ(reply.GetId(), replyId);
        EXPECT_EQ(result, kReplyFailure) << "request " << request.GetId();
        // Exchange has already taken the result byte off the reply, so the code is the next thing
        // to read and the four bytes must use up the rest.
        std::uint32_t got = 0;
        reply.ReadU32(got);
        EXPECT_EQ(got, code) << "request " << request.GetId();
        EXPECT_EQ(reply.Remaining(), 0u);
    }

    // Works for a message type that has a kId and a Write method. The id goes in through the
    // packet's constructor and the body follows it.
    template <typename M> static cStdPacket Request(const M& message)
    {
        cStdPacket p(M::kId);
        message.Write(p);
        return p;
    }

    // Neither length nor characters are checked here, so a test can pass a name or password that
    // breaks the rules.
    static cStdPacket Join(std::u16string name, std::u16string password)
    {
        Msg::UserJoinReq request;
        request.name = std::move(name);
        request.password = std::move(password);
        return Request(request);
    }

    static cStdPacket Login(std::u16string name, std::u16string password)
    {
        Msg::CheckUserInfoReq request;
        request.name = std::move(name);
        request.password = std::move(password);
        return Request(request);
    }

    // The account is a parameter and not taken from the session, so a test can name an account
    // other than the logged-in one.
    static cStdPacket Slot(std::uint32_t account, std::uint16_t server, std::uint16_t slot, std::u16string name)
    {
        return Request(Msg::CreatePCSlotReq{account, server, slot, std::move(name)});
    }

    // A successful join is answered with the result byte alone. It does not log the account in:
    // the login test still finds no user on the session after calling this.
    void CreateAccount(std::u16string_view name, std::u16string_view password)
    {
        std::uint8_t result = 0;
        cStdPacket reply = Exchange(Join(std::u16string(name), std::u16string(password)), result);
        EXPECT_EQ(reply.GetId(), Msg::UserJoinAns::kId);
        EXPECT_EQ(result, kReplySuccess);
        EXPECT_EQ(reply.Remaining(), 0u);
    }

    // Logs in and returns the account id.
    std::uint32_t LogIn(std::u16string_view name, std::u16string_view password)
    {
        std::uint8_t result = 0;
        cStdPacket reply = Exchange(Login(std::u16string(name), std::u16string(password)), result);
        EXPECT_EQ(reply.GetId(), Msg::CheckUserInfoAns::kId);
        EXPECT_EQ(result, kReplySuccess);
        Msg::CheckUserInfoAns answer;
        EXPECT_TRUE(answer.Read(reply));
        EXPECT_EQ(reply.Remaining(), 0u);
        EXPECT_EQ(answer.name, name);
        return answer.account_id;
    }

    // Takes the request as a parameter because two of them are answered with the same list:
    // LoadUserListReq and a successful EraseASlotReq.
    std::vector<std::u16string> AccountNames(const cStdPacket& request)
    {
        std::uint8_t result = 0;
        cStdPacket reply = Exchange(request, result);
        EXPECT_EQ(reply.GetId(), Msg::LoadUserListAns::kId);
        EXPECT_EQ(result, kReplySuccess);
        Msg::LoadUserListAns answer;
        EXPECT_TRUE(answer.Read(reply));
        EXPECT_EQ(reply.Remaining(), 0u);
        return answer.names;
    }
};

// A request whose change the save refuses (here a read-only save) is still
// refused with 13 and rolled back; the storage notice saying why comes ahead
// of the refusal, so the client has told the player before the screen hears.
TEST_F(LoginRequests, AChangeTheSaveRefusesIsFollowedByAStorageNotice)
{
    Exec("pragma query_only = 1;");
    ASSERT_TRUE(TestKit::ServeRequest(*session, received, Join(u"wren", u"hunter22")));
    // Writing is allowed again before the second join. That join uses the same name, which is free
    // only if the refused one left no row; a taken name would be refused.
    Exec("pragma query_only = 0;");
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[0].GetId(), kPacketStorageNotice);
    EXPECT_EQ(ReadStorageNotice(received[0]), eStorageFault::NotWritable);
    cStdPacket reply = received[1];
    EXPECT_EQ(reply.GetId(), Msg::UserJoinAns::kId);
    std::uint8_t result = 0xFF;
    std::uint32_t code = 0;
    // This packet did not pass through Exchange, so the result byte is still in it and has to be
    // read before the code.
    reply.ReadU8(result).ReadU32(code);
    EXPECT_EQ(result, kReplyFailure);
    EXPECT_EQ(code, std::uint32_t(eBRPE_PROCESS_ERROR));

    // The next change that goes through sends no notice.
    CreateAccount(u"wren", u"hunter22");
}

// Tries the limits from both sides: names of 3 and 16 characters and passwords of 8 and 32 are
// accepted, while names of 2 and 17 and passwords of 6 and 33 are refused.
TEST_F(LoginRequests, AccountsAreCreatedCheckedAndListed)
{
    // Longest name and password that fit, and the shortest.
    const std::u16string longName(16, u'n');
    const std::u16string longPassword(32, u'p');
    CreateAccount(u"ada", u"hunter22");
    CreateAccount(longName, longPassword);
    // Count takes the text that follows "from", so a where clause can be added to the table name
    // as below.
    EXPECT_EQ(Count("user_info"), 2);
    // The password is never stored as typed.
    EXPECT_EQ(Count("user_info where user_passwd = 'hunter22'"), 0);

    // Each row breaks one rule and keeps the other field valid, so a refusal can be traced to that
    // rule. A taken name gets a different code from a malformed one.
    const struct {
        std::u16string name, password;
        std::uint32_t code;
    } refused[] = {
        {u"ada", u"password9", eBRPE_NOT_FOUND},    // name taken
        {u"ab", u"password9", eBRPE_INVALID_VALUE}, // name too short
        {std::u16string(17, u'n'), u"password9", eBRPE_INVALID_VALUE},
        {u"bob", u"short7", eBRPE_INVALID_VALUE}, // password too short
        {u"bob", std::u16string(33, u'p'), eBRPE_INVALID_VALUE},
        {u"o\nneil", u"password9", eBRPE_INVALID_VALUE}, // escaping would change it
        {u"", u"password9", eBRPE_INVALID_VALUE},
    };
    for (const auto& c : refused) {
        ExpectFailure(Join(c.name, c.password), 3, c.code);
    }
    // Still the two accounts from above: none of the seven refused joins left a row.
    EXPECT_EQ(Count("user_info"), 2);

    std::vector<std::u16string> names = AccountNames(Request(Msg::LoadUserListReq{}));
    // Sorted first, so the test does not depend on the order in which the accounts are listed.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::u16string>{u"ada", longName}));

    EXPECT_NE(LogIn(longName, longPassword), 0u);
}

// The wrong logins run first on a session without a user, so the null check after each shows that
// it attached nobody. An unknown name and a wrong password get the same code, and "ADA" does not
// match "ada".
TEST_F(LoginRequests, LoginAttachesTheUserOnlyWithTheRightPassword)
{
    CreateAccount(u"ada", u"hunter22");
    for (const auto& [name, password] : {std::pair<std::u16string, std::u16string>{u"ada", u"hunter23"},
                                         {u"ada", u""},
                                         {u"ADA", u"hunter22"},
                                         {u"nobody", u"hunter22"},
                                         {u"ada\n", u"hunter22"}}) {
        ExpectFailure(Login(name, password), 7, eBRPE_NOT_FOUND);
        EXPECT_EQ(session->GetUser(), nullptr);
    }

    // Changes the cash in the database before the login, so the 350 in the reply and in the user
    // object must have been read from there.
    GetUserDB()->Execute("update user_info set cash = 350 where user_id = 'ada';");
    std::uint8_t result = 0;
    cStdPacket reply = Exchange(Login(u"ada", u"hunter22"), result);
    ASSERT_EQ(result, kReplySuccess);
    Msg::CheckUserInfoAns answer;
    EXPECT_TRUE(answer.Read(reply));
    const std::uint32_t id = answer.account_id;
    EXPECT_EQ(id, std::stoul(Scalar("select id from user_info where user_id = 'ada';")));
    EXPECT_EQ(answer.cash, 350);
    ASSERT_NE(session->GetUser(), nullptr);
    EXPECT_EQ(session->GetAccountId(), id);
    EXPECT_EQ(session->GetUser()->GetUserId(), id);
    EXPECT_EQ(session->GetUser()->GetUserInfo().cash, 350);
    // Compares pointers: the manager and the session must share one user object, not hold two
    // equal ones.
    EXPECT_EQ(GetUserManager()->FindUser(id), session->GetUser());
}

TEST_F(LoginRequests, CharacterIsCreatedListedAndLoaded)
{
    CreateAccount(u"ada", u"hunter22");
    CreateAccount(u"bea", u"hunter22");
    // A character needs a logged-in account.
    ExpectFailure(Slot(1, 0, 0, u"Ember"), 5, eBRPE_INVALID_VALUE);

    // The same session logs in twice. The second login makes ada the current account, which is why
    // a request with bea's id is refused below although bea exists.
    const std::uint32_t bea = LogIn(u"bea", u"hunter22");
    std::uint8_t result = 0;
    Exchange(Slot(bea, 0, 1, u"Ember"), result);
    EXPECT_EQ(result, kReplySuccess);

    const std::uint32_t ada = LogIn(u"ada", u"hunter22");
    // Slots run from 0 to 2. The name with \x1A is written as two literals because a hex escape
    // runs on through further hex digits and would swallow the "de" of "der". The last row adds a
    // zero width joiner and a variation selector, which are invisible.
    const struct {
        cStdPacket request;
        std::uint32_t code;
    } refused[] = {
        {Slot(ada, 0, 0, u"Ember"), eBRPE_NOT_FOUND},      // another account's name on this server
        {Slot(bea, 0, 0, u"Cinder"), eBRPE_INVALID_VALUE}, // not the logged-in account
        {Slot(ada, 1, 0, u"Cinder"), eBRPE_INVALID_VALUE}, // not the user's server
        {Slot(ada, 0, 3, u"Cinder"), eBRPE_INVALID_VALUE}, // no fourth slot
        {Slot(ada, 0, 0, u"Ci"), eBRPE_INVALID_VALUE},
        {Slot(ada, 0, 0,
              u"Cin\x1A"
              u"der"),
         eBRPE_INVALID_VALUE},
        // An emoji no face of the game draws, sent past the name field.
        {Slot(ada, 0, 0, u"Cinder\U0001F409"), eBRPE_INVALID_VALUE},
        {Slot(ada, 0, 0, u"Cinder\u200D\uFE0F"), eBRPE_INVALID_VALUE},
    };
    for (const auto& c : refused) {
        ExpectFailure(c.request, 5, c.code);
    }

    Exchange(Slot(ada, 0, 2, u"Cinder"), result);
    EXPECT_EQ(result, kReplySuccess);
    ExpectFailure(Slot(ada, 0, 2, u"Другое"), 5, eBRPE_INVALID_VALUE); // slot already used
    // The refused creation must not replace the character that the user object already holds.
    EXPECT_EQ(std::u16string(session->GetUser()->GetPlayerInfo().char_name), u"Cinder");

    cStdPacket slots = Exchange(Request(Msg::GetUserPCSlotInfoReq{ada, 0}), result);
    EXPECT_EQ(slots.GetId(), Msg::GetUserPCSlotInfoAns::kId);
    ASSERT_EQ(result, kReplySuccess);
    Msg::GetUserPCSlotInfoAns slotList;
    EXPECT_TRUE(slotList.Read(slots));
    EXPECT_EQ(slots.Remaining(), 0u);
    // Exactly one entry: a character left behind by one of ada's refused requests on server 0
    // would show up here, as would bea's Ember if the list were not limited to the account.
    EXPECT_EQ(slotList.slots, (std::vector<Msg::GetUserPCSlotInfoAns::Slot>{{2, u"Cinder"}}));

    // Load it: the head of the reply and the user object agree with the database.
    GetUserDB()->Execute("update pc_info set gold = 1234 where char_name = 'Cinder';");
    // Kept in a variable because the same request is sent again at the end, when it must fail.
    const cStdPacket load = Request(Msg::GetPlayerInfoReq{ada, 0, 2});
    cStdPacket player = Exchange(load, result);
    EXPECT_EQ(player.GetId(), 11);
    // A refusal carries a code instead of the player, so it is read and reported here before the
    // body is parsed as a GetPlayerInfoAns.
    if (result != kReplySuccess) {
        std::uint32_t code = 0;
        player.ReadU32(code);
        FAIL() << "load refused with " << code;
    }
    Msg::GetPlayerInfoAns loaded;
    // Set to 9 so that the 0 and 2 expected below must come from Read and not from the members'
    // starting values.
    loaded.server_num = 9;
    loaded.slot_num = 9;
    EXPECT_TRUE(loaded.Read(player));
    EXPECT_EQ(player.Remaining(), 0u);
    EXPECT_EQ(loaded.char_name, u"Cinder");
    EXPECT_EQ(loaded.server_num, 0);
    EXPECT_EQ(loaded.slot_num, 2);
    EXPECT_EQ(loaded.gold, 1234);
    cBrisaleUser* user = session->GetUser();
    EXPECT_EQ(user->GetSlotNum(), 2);
    EXPECT_EQ(user->GetPlayerInfo().gold, 1234);

    // Another account's slot, a slot without a character.
    for (const auto& [account, slotOf] : {std::pair<std::uint32_t, std::uint16_t>{bea, 1}, {ada, 0}}) {
        // bea's slot 1 does hold Ember but belongs to another account; ada's slot 0 is empty
        // because its creation was refused above. Both get the same code.
        ExpectFailure(Request(Msg::GetPlayerInfoReq{account, 0, slotOf}), 11, eBRPE_INVALID_VALUE);
    }

    // A failed read of the character's habitats refuses the load instead of
    // sending (and keeping in the server's copy) an empty list.
    ASSERT_TRUE(GetUserDB()->Execute("alter table user_dragon_habitat rename to habitats_away;"));
    // With the table renamed the query itself fails, which is different from finding no rows. The
    // same request succeeded above, so only the missing table can account for the refusal.
    ExpectFailure(load, 11, eBRPE_PROCESS_ERROR);
    ASSERT_TRUE(GetUserDB()->Execute("alter table habitats_away rename to user_dragon_habitat;"));
}

TEST_F(LoginRequests, ErasingAnAccountRemovesItsCharacters)
{
    CreateAccount(u"ada", u"hunter22");
    CreateAccount(u"bea", u"hunter22");
    const std::uint32_t ada = LogIn(u"ada", u"hunter22");
    std::uint8_t result = 0;
    Exchange(Slot(ada, 0, 0, u"Cinder"), result);
    ASSERT_EQ(result, kReplySuccess);

    // A successful erase is answered with the list of the remaining accounts, so the reply itself
    // shows that ada is gone.
    EXPECT_EQ(AccountNames(Request(Msg::EraseASlotReq{u"ada"})), std::vector<std::u16string>{u"bea"});
    EXPECT_EQ(Count("pc_info"), 0);

    ExpectFailure(Request(Msg::EraseASlotReq{u"nobody"}), 199, eBRPE_PROCESS_ERROR);
}

// The packets are built by hand with raw ids because Request would write a whole message. The
// answer's id is the request's plus one: 2 gives 3, 4 gives 5, 8 gives 9 and 10 gives 11.
TEST_F(LoginRequests, UnderflowedRequestsAreRefused)
{
    CreateAccount(u"ada", u"hunter22");
    cStdPacket noPassword(2);
    noPassword.WriteWString(u"bob");
    ExpectFailure(noPassword, 3, eBRPE_INVALID_VALUE);
    EXPECT_EQ(Count("user_info"), 1);

    cStdPacket shortList(8);
    shortList.WriteU32(1);
    ExpectFailure(shortList, 9, eBRPE_INVALID_VALUE);

    // The login has to come before the slot request: without one, a complete slot request is
    // refused with the same code, and the test would pass without reaching the short body.
    const std::uint32_t ada = LogIn(u"ada", u"hunter22");
    cStdPacket shortSlot(4);
    shortSlot.WriteU32(ada).WriteU16(0).WriteU16(0); // name missing
    ExpectFailure(shortSlot, 5, eBRPE_INVALID_VALUE);
    EXPECT_EQ(Count("pc_info"), 0);

    // The account and the server are present, but the slot number is missing.
    cStdPacket shortLoad(10);
    shortLoad.WriteU32(ada).WriteU16(0);
    ExpectFailure(shortLoad, 11, eBRPE_INVALID_VALUE);
}

} // namespace
} // namespace Lumra
