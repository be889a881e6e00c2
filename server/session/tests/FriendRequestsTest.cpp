// The friend requests end to end: two characters on two accounts invite,
// withdraw, reject, approve, list and delete; searches and introductions keep
// their texts exactly; every refusal leaves the database and memory alone.
#include "framework/GameClock.h"
#include "framework/Text.h"
#include "gamedata/CharacterLimits.h"
#include "gamedata/messages/FriendMessages.h"
#include "server/db/DBFriends.h"
#include "server/testkit/TwoAccountFixture.h"

#include <string>
#include <vector>

namespace Lumra {
namespace {

using TestKit::kBea;

// "Ember" of account "ada" and "B'e"a\" of account "bea", on one server.
class FriendRequests : public TestKit::cTwoAccountTest {
protected:
    // A record as the client sends it: its own key and the other character's.
    FriendInfo Record(std::uint32_t otherUser, std::uint16_t otherSlot = 0, std::uint8_t state = 4)
    {
        FriendInfo r;
        r.user_id = user->GetUserId();
        r.pc_server_num = user->GetServerNum();
        r.pc_char_slot_num = user->GetSlotNum();
        r.friend_user_id = otherUser;
        r.friend_pc_server_num = 0;
        r.friend_pc_char_slot_num = otherSlot;
        r.state = state;
        return r;
    }

    std::vector<FriendInfo> DbList()
    {
        std::vector<FriendInfo> list;
        EXPECT_TRUE(DB::GetFriendList(user->GetUserId(), user->GetServerNum(), user->GetSlotNum(), list));
        return list;
    }

    // The state of the current character's row towards `other`; 0 for none.
    long long StateOf(std::uint32_t owner, std::uint32_t other)
    {
        return Number("select coalesce(max(state), 0) from friend_list where user_id = " + std::to_string(owner) +
                      " and friend_user_id = " + std::to_string(other));
    }

    // Clocks read from stored times move on between two reads (a loaded
    // machine can take many seconds between them): compared within half a
    // minute, which still catches a wrong unit or origin, then cleared.
    static void ExpectClocksNear(FriendInfo& a, FriendInfo& b)
    {
        for (std::size_t i = 0; i < a.leader_skills.size(); ++i) {
            EXPECT_NEAR(double(a.leader_skills[i].start_clock), double(b.leader_skills[i].start_clock), 30000.0);
            a.leader_skills[i].start_clock = b.leader_skills[i].start_clock = 0;
        }
        EXPECT_NEAR(double(a.update_clock), double(b.update_clock), 30000.0);
        a.update_clock = b.update_clock = 0;
    }

    // A reply list against the database's records: every field but the stamp,
    // which travels as the time since it.
    void ExpectListIs(const Msg::FriendList& got, const std::vector<FriendInfo>& want)
    {
        ASSERT_EQ(got.size(), want.size());
        const std::uint32_t now = timeGetTime();
        for (std::size_t i = 0; i < got.size(); ++i) {
            FriendInfo w = want[i];
            FriendInfo g = got[i].info;
            const std::uint32_t since = now - w.update_clock;
            g.update_clock = w.update_clock;
            ExpectClocksNear(g, w);
            EXPECT_EQ(g, w) << "record " << i;
            EXPECT_NEAR(double(got[i].elapsed_ms), double(since), 2500.0) << "record " << i;
        }
    }

    // The user object holds what the database holds.
    void ExpectMemoryInStep()
    {
        const std::vector<FriendInfo> db = DbList();
        const std::vector<FriendInfo>& memory = user->GetFriendList();
        ASSERT_EQ(memory.size(), db.size());
        for (std::size_t i = 0; i < db.size(); ++i) {
            FriendInfo a = memory[i];
            FriendInfo b = db[i];
            ExpectClocksNear(a, b);
            EXPECT_EQ(a, b) << "record " << i;
        }
    }

    // Code 12 followed by the list, nothing after it.
    Msg::FriendList OutOfStep(const cStdPacket& request)
    {
        cStdPacket reply = ExpectRefusal(request, eBRPE_OUT_OF_STEP);
        Msg::FriendList list;
        EXPECT_TRUE(Msg::ReadFriendList(reply, list));
        EXPECT_EQ(reply.Remaining(), 0u);
        return list;
    }

    // A success without a body after its byte.
    void Done(const cStdPacket& request)
    {
        std::uint8_t result = 0xFF;
        cStdPacket reply = Exchange(request, result);
        EXPECT_EQ(result, kReplySuccess) << "request " << request.GetId();
        EXPECT_EQ(reply.Remaining(), 0u);
    }

    std::string Rows() { return Dump({"friend_list", "pc_info"}); }

    // Another account with one character, logged out again.
    std::uint32_t AddAccount(std::u16string_view login, std::u16string_view name)
    {
        SwitchTo(login, name, true);
        const std::uint32_t id = session->GetAccountId();
        SwitchTo(u"ada", u"Ember", false);
        return id;
    }

    // Relation rows written straight into the database, as old rows would be.
    void AddRows(std::uint32_t owner, std::uint32_t other, int count, int state = 1)
    {
        for (int i = 0; i < count; ++i) {
            Exec("insert into friend_list values(" + std::to_string(owner) + ", 0, 0, " + std::to_string(other) +
                 ", 0, 0, " + std::to_string(state) + ", datetime('now','localtime'));");
        }
    }
};

TEST_F(FriendRequests, InvitedWithdrawnRejectedApprovedListedFromBothSidesAndDeleted)
{
    // No relation yet: the only other character is suggested.
    Msg::GetFriendListAns listed;
    ASSERT_TRUE(Answer(Request(Msg::GetFriendListReq{1}), listed));
    EXPECT_TRUE(listed.friends.empty());
    ASSERT_EQ(listed.suggestions.size(), 1u);
    EXPECT_EQ(std::u16string(listed.suggestions[0].info.char_name), kBea);
    EXPECT_EQ(listed.suggestions[0].info.state, 4);
    EXPECT_EQ(listed.suggestions[0].info.friend_user_id, bea);

    // Invited, then withdrawn.
    Msg::InviteAFriendAns invited;
    ASSERT_TRUE(Answer(Request(Msg::InviteAFriendReq{listed.suggestions[0].info}), invited));
    ExpectListIs(invited.friends, DbList());
    ASSERT_EQ(invited.friends.size(), 1u);
    EXPECT_EQ(invited.friends[0].info.state, 2);
    EXPECT_EQ(std::u16string(invited.friends[0].info.char_name), kBea);
    EXPECT_EQ(StateOf(ember, bea), 2);
    EXPECT_EQ(StateOf(bea, ember), 3);
    ExpectMemoryInStep();
    Done(Request(Msg::InviteAFriendCancelReq{invited.friends[0].info}));
    EXPECT_EQ(Count("friend_list"), 0);
    EXPECT_TRUE(user->GetFriendList().empty());

    // Invited again and rejected.
    ASSERT_TRUE(Answer(Request(Msg::InviteAFriendReq{Record(bea)}), invited));
    SwitchTo(u"bea", kBea, false);
    ASSERT_TRUE(Answer(Request(Msg::GetFriendListReq{0}), listed));
    ExpectListIs(listed.friends, DbList());
    ASSERT_EQ(listed.friends.size(), 1u);
    EXPECT_EQ(listed.friends[0].info.state, 3);
    EXPECT_EQ(std::u16string(listed.friends[0].info.char_name), u"Ember");
    EXPECT_TRUE(listed.suggestions.empty());
    ExpectMemoryInStep();
    Done(Request(Msg::FriendRequestRejectReq{listed.friends[0].info}));
    EXPECT_EQ(Count("friend_list"), 0);
    EXPECT_TRUE(user->GetFriendList().empty());

    // Invited again and approved.
    SwitchTo(u"ada", u"Ember", false);
    ASSERT_TRUE(Answer(Request(Msg::InviteAFriendReq{Record(bea)}), invited));
    SwitchTo(u"bea", kBea, false);
    ASSERT_TRUE(Answer(Request(Msg::GetFriendListReq{0}), listed));
    Done(Request(Msg::FriendRequestApproveReq{listed.friends[0].info}));
    EXPECT_EQ(StateOf(ember, bea), 1);
    EXPECT_EQ(StateOf(bea, ember), 1);
    EXPECT_EQ(Count("friend_list"), 2);
    ExpectMemoryInStep();
    ASSERT_EQ(user->GetFriendList().size(), 1u);
    EXPECT_EQ(user->GetFriendList()[0].state, 1);
    EXPECT_TRUE(user->IsFriend(ember, 0, 0));

    // Listed from both sides. Ember's leader is the starting dragon, whose id
    // is 0: it is reported as a leader all the same.
    ASSERT_TRUE(Answer(Request(Msg::GetFriendListReq{0}), listed));
    ExpectListIs(listed.friends, DbList());
    ASSERT_EQ(listed.friends.size(), 1u);
    const FriendInfo& emberSeen = listed.friends[0].info;
    EXPECT_EQ(emberSeen.state, 1);
    EXPECT_EQ(emberSeen.friend_user_id, ember);
    EXPECT_EQ(Number("select pet_id from user_deck_info where user_id = " + std::to_string(ember) +
                     " and pet_id is not null"),
              0);
    EXPECT_EQ(emberSeen.has_leader, 1);
    EXPECT_EQ(emberSeen.leader_dragon_id, 0u);
    EXPECT_EQ(emberSeen.leader_type,
              Number("select type from dragon_info where id = 0 and user_id = " + std::to_string(ember)));
    EXPECT_EQ(emberSeen.leader_status.current_hp, emberSeen.leader_status.max_hp);
    EXPECT_GT(emberSeen.leader_status.max_hp, 0);
    EXPECT_EQ(emberSeen.dragon_count, 1u);

    SwitchTo(u"ada", u"Ember", false);
    ASSERT_TRUE(Answer(Request(Msg::GetFriendListReq{1}), listed));
    ExpectListIs(listed.friends, DbList());
    ASSERT_EQ(listed.friends.size(), 1u);
    EXPECT_EQ(listed.friends[0].info.state, 1);
    EXPECT_EQ(std::u16string(listed.friends[0].info.char_name), kBea);
    EXPECT_TRUE(listed.suggestions.empty()) << "the friend is no stranger";
    ExpectMemoryInStep();

    // Removed by one side: gone from both.
    Done(Request(Msg::FriendDeleteReq{listed.friends[0].info}));
    EXPECT_EQ(Count("friend_list"), 0);
    EXPECT_TRUE(user->GetFriendList().empty());
    SwitchTo(u"bea", kBea, false);
    ASSERT_TRUE(Answer(Request(Msg::GetFriendListReq{0}), listed));
    EXPECT_TRUE(listed.friends.empty());
}

TEST_F(FriendRequests, TheOtherSideActingFirstAnswersTwelveWithTheListAndChangesNothing)
{
    Msg::InviteAFriendAns invited;
    ASSERT_TRUE(Answer(Request(Msg::InviteAFriendReq{Record(bea)}), invited));

    // Bea's stale record of the invitation once Ember has withdrawn it.
    SwitchTo(u"bea", kBea, false);
    const FriendInfo stale = Record(ember, 0, 3);
    SwitchTo(u"ada", u"Ember", false);
    Done(Request(Msg::InviteAFriendCancelReq{invited.friends[0].info}));
    SwitchTo(u"bea", kBea, false);
    for (const cStdPacket& request :
         {Request(Msg::FriendRequestApproveReq{stale}), Request(Msg::FriendRequestRejectReq{stale})}) {
        EXPECT_TRUE(OutOfStep(request).empty());
        EXPECT_EQ(Count("friend_list"), 0);
        EXPECT_TRUE(user->GetFriendList().empty());
    }

    // Inviting someone who has already invited this one adds no rows; the
    // pending invitation stands in the list.
    SwitchTo(u"ada", u"Ember", false);
    ASSERT_TRUE(Answer(Request(Msg::InviteAFriendReq{Record(bea)}), invited));
    SwitchTo(u"bea", kBea, false);
    const std::string before = Rows();
    Msg::FriendList list = OutOfStep(Request(Msg::InviteAFriendReq{Record(ember)}));
    ExpectListIs(list, DbList());
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].info.state, 3);
    EXPECT_EQ(Rows(), before);
    ExpectMemoryInStep();

    // Once friends, a second invitation from either side is no new relation,
    // and withdrawing the old invitation is out of step.
    Done(Request(Msg::FriendRequestApproveReq{list[0].info}));
    const std::string friends = Dump({"friend_list"});
    list = OutOfStep(Request(Msg::InviteAFriendReq{Record(ember)}));
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].info.state, 1);
    SwitchTo(u"ada", u"Ember", false);
    list = OutOfStep(Request(Msg::InviteAFriendCancelReq{Record(bea, 0, 2)}));
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].info.state, 1);
    list = OutOfStep(Request(Msg::InviteAFriendReq{Record(bea)}));
    EXPECT_EQ(Dump({"friend_list"}), friends);
    ExpectMemoryInStep();
}

TEST_F(FriendRequests, RefusalsChangeNothing)
{
    SwitchTo(u"ada", u"Ember", false);
    std::uint8_t result = 0;
    Exchange(TestKit::MessagePacket(Msg::CreatePCSlotReq{ember, 0, 1, u"EmberTwo"}), result);
    ASSERT_EQ(result, kReplySuccess);
    const std::uint32_t cal = AddAccount(u"cal", u"Cal");
    Msg::InviteAFriendAns invited;
    ASSERT_TRUE(Answer(Request(Msg::InviteAFriendReq{Record(cal)}), invited)); // one standing invitation

    FriendInfo foreignOwner = Record(cal);
    foreignOwner.user_id = bea; // the record claims to be Bea's
    FriendInfo self = Record(ember);
    FriendInfo invitation = Record(cal, 0, 2);
    const auto shortBody = [](std::uint16_t id) {
        cStdPacket p(id);
        std::uint8_t bytes[FriendInfo::kWireSize - 1] = {};
        p.WriteBytes(bytes, sizeof bytes);
        return p;
    };
    struct sCase {
        const char* what;
        cStdPacket request;
        std::uint32_t code;
    };
    const sCase cases[] = {
        {"delete without a friendship", Request(Msg::FriendDeleteReq{Record(bea, 0, 1)}), eBRPE_INVALID_VALUE},
        {"delete of an invitation", Request(Msg::FriendDeleteReq{invitation}), eBRPE_INVALID_VALUE},
        {"delete naming another owner", Request(Msg::FriendDeleteReq{foreignOwner}), eBRPE_INVALID_VALUE},
        {"approve naming another owner", Request(Msg::FriendRequestApproveReq{foreignOwner}), eBRPE_INVALID_VALUE},
        {"reject naming another owner", Request(Msg::FriendRequestRejectReq{foreignOwner}), eBRPE_INVALID_VALUE},
        {"withdraw naming another owner", Request(Msg::InviteAFriendCancelReq{foreignOwner}), eBRPE_INVALID_VALUE},
        {"invite naming another owner", Request(Msg::InviteAFriendReq{foreignOwner}), eBRPE_INVALID_VALUE},
        {"invite oneself", Request(Msg::InviteAFriendReq{self}), eBRPE_INVALID_VALUE},
        {"invite nobody", Request(Msg::InviteAFriendReq{Record(9999)}), eBRPE_NOT_FOUND},
        {"invite an empty slot", Request(Msg::InviteAFriendReq{Record(bea, 3)}), eBRPE_NOT_FOUND},
        {"invite one's own other character", Request(Msg::InviteAFriendReq{Record(ember, 1)}), eBRPE_NOTHING_TO_DO},
        {"short delete", shortBody(kPacketFriendDeleteReq), eBRPE_INVALID_VALUE},
        {"short approve", shortBody(kPacketFriendRequestApproveReq), eBRPE_INVALID_VALUE},
        {"short reject", shortBody(kPacketFriendRequestRejectReq), eBRPE_INVALID_VALUE},
        {"short invite", shortBody(kPacketInviteAFriendReq), eBRPE_INVALID_VALUE},
        {"short withdrawal", shortBody(kPacketInviteAFriendCancelReq), eBRPE_INVALID_VALUE},
        {"empty list request", cStdPacket(kPacketGetFriendListReq), eBRPE_INVALID_VALUE},
        {"search for nothing", Request(Msg::FindFriendReq{u""}), eBRPE_INVALID_VALUE},
        {"search over sixteen", Request(Msg::FindFriendReq{u"ABCDEFGHIJKLMNOPQ"}), eBRPE_INVALID_VALUE},
        {"search with a line break", Request(Msg::FindFriendReq{u"Ca\nl"}), eBRPE_INVALID_VALUE},
        {"search without a body", cStdPacket(kPacketFindFriendReq), eBRPE_INVALID_VALUE},
        {"search for nobody", Request(Msg::FindFriendReq{u"Nobody"}), eBRPE_NOT_FOUND},
        {"search for oneself", Request(Msg::FindFriendReq{u"Ember"}), eBRPE_NOTHING_TO_DO},
        {"search for one's other character", Request(Msg::FindFriendReq{u"EmberTwo"}), eBRPE_NOTHING_TO_DO},
        {"introduction over thirty", Request(Msg::WriteSelfIntroductionReq{std::u16string(31, u'x')}),
         eBRPE_INVALID_VALUE},
        {"introduction without a body", cStdPacket(kPacketWriteSelfIntroductionReq), eBRPE_INVALID_VALUE},
    };
    const std::string before = Rows();
    const std::vector<FriendInfo> memory = user->GetFriendList();
    ASSERT_EQ(memory.size(), 1u);
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Refusal(c.request), c.code);
        EXPECT_EQ(Rows(), before);
        EXPECT_EQ(user->GetFriendList(), memory);
    }
}

TEST_F(FriendRequests, SearchMatchesTheWholeNameExactly)
{
    const std::uint32_t sale = AddAccount(u"sale", u"50%_off");
    struct sCase {
        std::u16string name;
        std::uint32_t found; // 0: not found
    };
    const sCase cases[] = {
        {kBea, bea}, {u"50%_off", sale}, {u"B'e\"a", 0},  {u"B_e\"a\\", 0},
        {u"B%", 0},  {u"%", 0},          {u"50_%off", 0}, {u"b'E\"A\\", 0},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(ToUtf8(c.name));
        if (c.found == 0) {
            EXPECT_EQ(Refusal(Request(Msg::FindFriendReq{c.name})), eBRPE_NOT_FOUND);
            continue;
        }
        Msg::FindFriendAns found;
        ASSERT_TRUE(Answer(Request(Msg::FindFriendReq{c.name}), found));
        ASSERT_EQ(found.friends.size(), 1u);
        const FriendInfo& f = found.friends[0].info;
        EXPECT_EQ(std::u16string(f.char_name), c.name);
        EXPECT_EQ(f.friend_user_id, c.found);
        EXPECT_EQ(f.user_id, ember);
        EXPECT_EQ(f.state, 4) << "no relation";
    }

    // With a relation, the search shows its state.
    Msg::InviteAFriendAns invited;
    ASSERT_TRUE(Answer(Request(Msg::InviteAFriendReq{Record(bea)}), invited));
    Msg::FindFriendAns found;
    ASSERT_TRUE(Answer(Request(Msg::FindFriendReq{kBea}), found));
    ExpectListIs(found.friends, DbList());
    EXPECT_EQ(found.friends[0].info.state, 2);
    SwitchTo(u"bea", kBea, false);
    ASSERT_TRUE(Answer(Request(Msg::FindFriendReq{u"Ember"}), found));
    EXPECT_EQ(found.friends[0].info.state, 3);
}

TEST_F(FriendRequests, TheSelfIntroductionIsStoredExactlyAndReadBack)
{
    SwitchTo(u"bea", kBea, false);
    const std::u16string odd = u"It's \"me\" \\ 100%_ off";
    const std::u16string full = u"abcdefghijklmnopqrstuvwxyz0123"; // thirty
    for (const std::u16string& text : {odd, full, std::u16string()}) {
        SCOPED_TRACE(ToUtf8(text));
        Done(Request(Msg::WriteSelfIntroductionReq{text}));
        EXPECT_EQ(Scalar("select self_introduction from pc_info where user_id = " + std::to_string(bea)), ToUtf8(text));
        EXPECT_EQ(std::u16string(user->GetPlayerInfo().self_introduction), text);
    }
    Done(Request(Msg::WriteSelfIntroductionReq{odd}));

    // The other character reads it in the search and in the friend list.
    SwitchTo(u"ada", u"Ember", false);
    Msg::FindFriendAns found;
    ASSERT_TRUE(Answer(Request(Msg::FindFriendReq{kBea}), found));
    EXPECT_EQ(std::u16string(found.friends[0].info.self_introduction), odd);
    Msg::InviteAFriendAns invited;
    ASSERT_TRUE(Answer(Request(Msg::InviteAFriendReq{Record(bea)}), invited));
    EXPECT_EQ(std::u16string(invited.friends[0].info.self_introduction), odd);
    // And it is the character's own on its next load.
    SwitchTo(u"bea", kBea, false);
    EXPECT_EQ(std::u16string(user->GetPlayerInfo().self_introduction), odd);
}

// The list travels whole in one reply: a full list stops new invitations on
// either side, suggestions take only the room left, and a list that would
// not fit is refused rather than cut.
TEST_F(FriendRequests, ALongListIsNeverCut)
{
    // Records of the largest size: a sixteen-character name, thirty of introduction.
    const std::u16string longName = u"ABCDEFGHIJKLMNOP";
    const std::uint32_t wide = AddAccount(u"wide", longName);
    SwitchTo(u"wide", longName, false);
    Done(Request(Msg::WriteSelfIntroductionReq{std::u16string(30, u'w')}));
    SwitchTo(u"ada", u"Ember", false);
    const std::uint32_t cal = AddAccount(u"cal", u"Cal");
    for (const char16_t* login : {u"dan", u"eve", u"fay", u"gus"}) {
        AddAccount(login, login);
    }

    AddRows(ember, wide, static_cast<int>(kMaxFriends) - 1);
    Msg::InviteAFriendAns invited;
    ASSERT_TRUE(Answer(Request(Msg::InviteAFriendReq{Record(cal)}), invited));
    ASSERT_EQ(invited.friends.size(), kMaxFriends);
    ExpectListIs(invited.friends, DbList());
    ExpectMemoryInStep();

    // Full: no further invitation, and no room for suggestions.
    std::string before = Rows();
    EXPECT_EQ(Refusal(Request(Msg::InviteAFriendReq{Record(bea)})), eBRPE_NOTHING_TO_DO);
    EXPECT_EQ(Rows(), before);
    Msg::GetFriendListAns listed;
    ASSERT_TRUE(Answer(Request(Msg::GetFriendListReq{1}), listed));
    EXPECT_EQ(listed.friends.size(), kMaxFriends);
    EXPECT_TRUE(listed.suggestions.empty());

    // The invited side full stops it too.
    SwitchTo(u"bea", kBea, false);
    before = Rows();
    EXPECT_EQ(Refusal(Request(Msg::InviteAFriendReq{Record(ember)})), eBRPE_NOTHING_TO_DO);
    EXPECT_EQ(Rows(), before);

    // With room left, suggestions fill at most what the reply can carry.
    SwitchTo(u"ada", u"Ember", false);
    Exec("delete from friend_list where user_id = " + std::to_string(ember) +
         " and friend_user_id = " + std::to_string(wide) +
         " and rowid in (select rowid from friend_list where friend_user_id = " + std::to_string(wide) + " limit 3);");
    ASSERT_TRUE(Answer(Request(Msg::GetFriendListReq{1}), listed));
    EXPECT_EQ(listed.friends.size(), kMaxFriends - 3);
    EXPECT_EQ(listed.suggestions.size(), 3u);
    for (const Msg::FriendListEntry& s : listed.suggestions) {
        EXPECT_EQ(s.info.state, 4);
    }
    Exec("delete from friend_list where friend_user_id = " + std::to_string(wide) +
         " and rowid in (select rowid from friend_list where friend_user_id = " + std::to_string(wide) + " limit 5);");
    ASSERT_TRUE(Answer(Request(Msg::GetFriendListReq{1}), listed));
    EXPECT_EQ(listed.suggestions.size(), 4u) << "never more than four";

    // Rows beyond the limit (written before it) are refused whole.
    AddRows(ember, wide, static_cast<int>(kMaxFriends));
    before = Rows();
    const std::vector<FriendInfo> memory = user->GetFriendList();
    EXPECT_EQ(Refusal(Request(Msg::GetFriendListReq{0})), eBRPE_PROCESS_ERROR);
    EXPECT_EQ(Rows(), before);
    EXPECT_EQ(user->GetFriendList(), memory);
}

} // namespace
} // namespace Lumra
