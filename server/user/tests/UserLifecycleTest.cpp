/*
 * Drives a user object and the manager that owns such objects with scripted events and a recording
 * session, so calls, notices and sent packets can be counted. A user needs Init with a session,
 * and then SetUpdate(1), before Update does any work. Update runs the events first and the
 * session's removal notices after them, and a failure in the events ends the frame. The manager
 * keys users by account, passes on the first failing Update and deletes its users in Release. The
 * events write to counters through plain pointers, so those counters have to live longer than the
 * users.
 */
#include "server/user/BrisaleUser.h"
#include "server/user/BrisaleUserManager.h"
#include "server/user/tests/UserTestKit.h"
#include "server/testkit/UserDbFixture.h"

#include <gtest/gtest.h>

namespace Lumra {
namespace {

using TestKit::cRecordingSession;
using TestKit::cScriptedEvents;

DragonInfo Dragon(std::uint32_t id)
{
    DragonInfo dragon;
    dragon.id = id;
    return dragon;
}

// A user of account 7, character (1, 2), holding dragons 10 and 11.
struct LoadedUser {
    // The members are destroyed in reverse order, so the user goes first, while the session and
    // the counters it points to still exist. Keep `user` last.
    cRecordingSession session;
    cScriptedEvents::Calls calls;
    cBrisaleUser user{std::make_unique<cScriptedEvents>(&calls)};

    LoadedUser()
    {
        EXPECT_TRUE(user.Init(7, &session));
        user.SetCharacterKey(1, 2);
        EXPECT_TRUE(user.AddDragonInfo(Dragon(10)));
        EXPECT_TRUE(user.AddDragonInfo(Dragon(11)));
        // A new user starts with the switch at 0, and Update then does nothing.
        user.SetUpdate(1);
    }
};

TEST(BrisaleUserTest, InitBindsAccountAndSessionWithNoCharacterSelected)
{
    LoadedUser u;
    EXPECT_EQ(u.user.GetUserId(), 7u);
    EXPECT_EQ(u.user.GetSession(), &u.session);
    EXPECT_EQ(u.calls.init, 1);

    cBrisaleUser fresh;
    EXPECT_EQ(fresh.GetUpdate(), 0);
    EXPECT_TRUE(fresh.Init(3, &u.session));
    EXPECT_EQ(fresh.GetServerNum(), 0);
    EXPECT_EQ(fresh.GetSlotNum(), 0);
}

TEST(BrisaleUserTest, ResetRebindsAndRefusesNullSession)
{
    // The event init count ends at 2: one from the Init in LoadedUser and one from the accepted
    // Reset. The refused null Reset adds none and leaves the old session bound.
    LoadedUser u;
    cRecordingSession other;
    EXPECT_FALSE(u.user.Reset(nullptr));
    EXPECT_EQ(u.user.GetSession(), &u.session);
    EXPECT_TRUE(u.user.Reset(&other));
    EXPECT_EQ(u.user.GetSession(), &other);
    EXPECT_EQ(u.calls.init, 2);
    EXPECT_EQ(u.user.GetDragonCount(), 2u); // character data stay
}

TEST(BrisaleUserTest, UpdateIsIdleWhileSwitchedOff)
{
    LoadedUser u;
    u.user.SetUpdate(0);
    // The notice matches this user and a dragon it holds, so a running Update would consume it.
    // That it is still there shows that the switch is tested before events and notices.
    u.session.AddRemovalNotice(10, 7, 1, 2);
    EXPECT_TRUE(u.user.Update());
    EXPECT_EQ(u.calls.update, 0);
    EXPECT_EQ(u.session.Notices().size(), 1u);
    EXPECT_EQ(u.user.GetDragonCount(), 2u);
}

TEST(BrisaleUserTest, FailedEventUpdateFailsTheFrame)
{
    cRecordingSession session;
    cScriptedEvents::Calls calls;
    auto events = std::make_unique<cScriptedEvents>(&calls);
    events->updateResult = false;
    cBrisaleUser user(std::move(events));
    ASSERT_TRUE(user.Init(1, &session));
    user.SetUpdate(1);
    // No character key was set, so server and slot are 0 and this notice is addressed to the user.
    // Notices for dragons the user lacks are consumed too, so only the early return can keep it.
    session.AddRemovalNotice(10, 1, 0, 0);
    EXPECT_FALSE(user.Update());
    EXPECT_EQ(session.Notices().size(), 1u); // nothing after the events ran
}

// A suite of its own, since gtest does not let TEST and TEST_F share a suite name.
class RemovalNoticeTest : public TestKit::cUserDbTest {};

TEST_F(RemovalNoticeTest, RemovalNoticesRemoveOwnDragonsOnceAndSendTheirIds)
{
    LoadedUser u;
    u.session.AddRemovalNotice(10, 7, 1, 2);    // ours
    u.session.AddRemovalNotice(10, 7, 1, 2);    // the same dragon again
    u.session.AddRemovalNotice(11, 8, 1, 2);    // another account
    u.session.AddRemovalNotice(11, 7, 1, 3);    // another slot
    u.session.AddRemovalNotice(99, 7, 1, 2);    // a dragon we do not have
    u.session.AddRemovalNotice(11, 7, 1, 2, 5); // not a removal: stays
    SessionNotice shortOne;
    shortOne.payload = {1, 2, 3};
    u.session.Notices().push_back(shortOne);

    // One pass handles all seven notices. The first removes dragon 10, its duplicate finds nothing
    // more to remove, and the other account, other slot, unknown dragon and three-byte payload are
    // dropped without effect. Only the notice of kind 5 remains, and dragon 11 is kept.
    ASSERT_TRUE(u.user.Update());

    ASSERT_EQ(u.session.sent.size(), 1u);
    // Taken by non-const reference because reading advances the packet. The marker byte comes
    // before the id.
    cStdPacket& packet = u.session.sent[0];
    EXPECT_EQ(packet.GetId(), cBrisaleUser::kPushRemovedDragon);
    std::uint8_t marker = 0;
    std::uint32_t id = 0;
    packet.ReadU8(marker);
    packet.ReadU32(id);
    EXPECT_EQ(marker, 1);
    EXPECT_EQ(id, 10u);
    EXPECT_EQ(u.user.GetDragonCount(), 1u);
    EXPECT_FALSE(u.user.CheckDragonID(10));
    ASSERT_EQ(u.session.Notices().size(), 1u);
    EXPECT_EQ(u.session.Notices()[0].kind, 5u);
}

TEST(BrisaleUserTest, EventBattleOnlyWhileTheBattleEventRuns)
{
    cScriptedEvents::Calls calls;
    auto events = std::make_unique<cScriptedEvents>(&calls);
    // Taken before the move, as `events` is empty afterwards. It stays valid as long as `user`
    // owns the object.
    cScriptedEvents* raw = events.get();
    cBrisaleUser user(std::move(events));
    EXPECT_FALSE(user.IsEventBattle());
    raw->runningEvent = cBrisaleUser::kBattleEventId;
    EXPECT_TRUE(user.IsEventBattle());
    EXPECT_FALSE(cBrisaleUser().IsEventBattle());
}

TEST(BrisaleUserTest, ReleaseDropsDragonsAndEvents)
{
    LoadedUser u;
    EXPECT_TRUE(u.user.Release());
    EXPECT_EQ(u.user.GetDragonCount(), 0u);
    // Read while `u` still exists, so the count comes from the explicit Release and not from the
    // destructor.
    EXPECT_EQ(u.calls.release, 1);
}

class UserManagerTest : public ::testing::Test {
protected:
    cBrisaleUserManager manager;
    cRecordingSession session;
    cRecordingSession other;
};

TEST_F(UserManagerTest, AddUserCreatesOncePerAccountAndRebinds)
{
    cBrisaleUser* first = manager.AddUser(7, &session);
    ASSERT_NE(first, nullptr);
    // The same pointer comes back for a known account, so pointers held by callers survive a
    // second login; only the session changes.
    EXPECT_EQ(manager.AddUser(7, &other), first);
    EXPECT_EQ(first->GetSession(), &other);
    EXPECT_EQ(manager.GetUserCount(), 1u);
    EXPECT_EQ(manager.AddUser(7, nullptr), nullptr); // failed reset keeps the user
    EXPECT_EQ(manager.GetUserCount(), 1u);
    // An account that is new and cannot be bound leaves no entry behind, unlike account 7 above,
    // which was already there.
    EXPECT_EQ(manager.AddUser(8, nullptr), nullptr);
    EXPECT_EQ(manager.GetUserCount(), 1u);
}

TEST_F(UserManagerTest, FailedEventBindingAddsNothing)
{
    cScriptedEvents::Calls calls;
    manager.SetEventsFactory([&calls] {
        auto events = std::make_unique<cScriptedEvents>(&calls);
        events->initResult = false;
        return events;
    });
    EXPECT_EQ(manager.AddUser(7, &session), nullptr);
    EXPECT_EQ(manager.GetUserCount(), 0u);
    // The factory's events were really asked once, so the null result comes from their refusal and
    // not from an earlier exit.
    EXPECT_EQ(calls.init, 1);
}

TEST_F(UserManagerTest, TakeUserHandsTheObjectBack)
{
    cBrisaleUser* a = manager.AddUser(1, &session);
    manager.AddUser(2, &session);
    manager.AddUser(3, &session);
    EXPECT_EQ(manager.TakeUser(9), nullptr);
    EXPECT_EQ(manager.GetUserCount(), 3u);
    // Ownership passes to the caller: the same object, not a copy, leaves the manager and now dies
    // with `taken`.
    const std::unique_ptr<cBrisaleUser> taken = manager.TakeUser(1);
    EXPECT_EQ(taken.get(), a);
    EXPECT_EQ(manager.GetUserCount(), 2u);
    EXPECT_EQ(manager.FindUser(1), nullptr);
    EXPECT_NE(manager.FindUser(3), nullptr);
}

TEST_F(UserManagerTest, UpdateStopsAtTheFirstFailingUser)
{
    std::vector<cScriptedEvents*> events;
    // Sized up front because each events object keeps a pointer to its element; growing the vector
    // later could move them.
    std::vector<cScriptedEvents::Calls> calls(3);
    manager.SetEventsFactory([&] {
        // The size before the push is the index of the new user: 0 for account 1, 1 for account 2,
        // 2 for account 3.
        auto e = std::make_unique<cScriptedEvents>(&calls[events.size()]);
        events.push_back(e.get());
        return e;
    });
    for (std::uint32_t id = 1; id <= 3; ++id) {
        manager.AddUser(id, &session)->SetUpdate(1);
    }
    events[1]->updateResult = false;
    EXPECT_FALSE(manager.Update());
    EXPECT_EQ(calls[0].update, 1);
    EXPECT_EQ(calls[1].update, 1);
    EXPECT_EQ(calls[2].update, 0);
    events[1]->updateResult = true;
    EXPECT_TRUE(manager.Update());
    EXPECT_EQ(calls[2].update, 1);
    // Deletes the users while `calls` still exists. The manager is a fixture member and outlives
    // the locals of this test, and the events count their release in `calls`.
    EXPECT_TRUE(manager.Release());
    EXPECT_EQ(manager.GetUserCount(), 0u);
    EXPECT_TRUE(manager.Release());
}

TEST_F(UserManagerTest, ReleaseDeletesUsersInLoginOrder)
{
    // Each user's events note their release, which deleting the user runs.
    class cOrderedEvents : public cScriptedEvents {
    public:
        cOrderedEvents(Calls* calls, std::vector<std::uint32_t>* order, std::uint32_t tag)
            : cScriptedEvents(calls), m_order(order), m_tag(tag)
        {
        }
        // The comma operator notes the tag first and then returns the result of the base Release.
        bool Release() override { return m_order->push_back(m_tag), cScriptedEvents::Release(); }

    private:
        std::vector<std::uint32_t>* m_order;
        std::uint32_t m_tag;
    };
    cScriptedEvents::Calls calls;
    std::vector<std::uint32_t> order;
    std::uint32_t next = 0;
    // `next` is captured by reference and read when AddUser runs the factory, so each events
    // object gets the id of its own user.
    manager.SetEventsFactory([&] { return std::make_unique<cOrderedEvents>(&calls, &order, next); });
    // The ids are out of numeric order on purpose of the check: sorting by id would give 2, 5, 9.
    for (std::uint32_t id : {5u, 2u, 9u}) {
        next = id;
        ASSERT_NE(manager.AddUser(id, &session), nullptr);
    }
    order.clear(); // only the deletions count
    EXPECT_TRUE(manager.Release());
    EXPECT_EQ(order, (std::vector<std::uint32_t>{5, 2, 9}));
    EXPECT_EQ(manager.GetUserCount(), 0u);
}

} // namespace
} // namespace Lumra
