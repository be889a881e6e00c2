// Event rows and requests on small scripts of our own: failures, rollbacks,
// stored progress and the requests the client may get wrong.

#include "EventFixture.h"

#include "framework/Log.h"

namespace Lumra {

using ServerEventRules = TestKit::cServerEventTest;

namespace {
// Running event rows for an inline script (both pcs 1, as a new run).
void Open(std::uint32_t id)
{
    ASSERT_TRUE(DB::AddEvent(3, 1, 2, id));
}
} // namespace

TEST_F(ServerEventRules, BreakStoresTheNextRowAndAReloadResumesThere)
{
    AddScript(700, u"700\t10\t1\t0\t0\n\t0\t0\t0\t1\n\t0\t0\t0\t2\n\t16\t5\t\t\n\t16\t6\t\t\n\t7\t\t\t\n\t0\t0\t0\t3\n"
                   u"\t5\t\t\t\n");
    Open(700);
    LoadEvent(700);
    ASSERT_TRUE(manager.CheckPlayerStateReq()); // compulsory: 45 {1, id, 0}
    session.sent.clear();
    ASSERT_TRUE(Request(44, 1, 700)); // talk rows 1..2
    ASSERT_TRUE(Request(46, 1, 700)); // check action 5
    ASSERT_TRUE(Request(68, 1, 700)); // check action 6
    cServerEvent* e = manager.FindEvent(700);
    EXPECT_EQ(e->GetEventPC(), 5u);
    EXPECT_EQ(session.Ids(),
              (std::vector<std::uint16_t>{kPacketEventTalk, kPacketEventCheckAction, kPacketEventCheckAction}));
    cStdPacket check = session.sent[1];
    std::uint8_t ok = 0;
    check.ReadU8(ok);
    EXPECT_EQ(U32s(check, 2), (std::vector<std::uint32_t>{700, 5}));

    // Break at row 5.
    session.sent.clear();
    ASSERT_TRUE(Request(44, 1, 700));
    EXPECT_EQ(session.Ids(), (std::vector<std::uint16_t>{kPacketEventBreak}));
    EXPECT_EQ(Stored("event_pc", 700), "7");
    EXPECT_FALSE(e->IsRunning());
    // A request while stopped runs nothing.
    ASSERT_TRUE(Request(44, 1, 700));
    EXPECT_EQ(e->GetEventPC(), 6u);

    cServerEventManager reloaded;
    ASSERT_TRUE(reloaded.Init(&session, &user));
    std::vector<CurrentEventState> rows;
    ASSERT_TRUE(DB::GetUserCurrentEvent(kUser, kServer, kSlot, rows));
    ASSERT_TRUE(reloaded.AddEvents(rows));
    ASSERT_NE(reloaded.FindEvent(700), nullptr);
    EXPECT_EQ(reloaded.FindEvent(700)->GetEventPC(), 6u);
    session.sent.clear();
    ASSERT_TRUE(reloaded.CheckPlayerStateReq());
    cStdPacket talk = session.sent.back();
    EXPECT_EQ(talk.GetId(), kPacketEventTalk);
    EXPECT_EQ(U32s(talk, 3), (std::vector<std::uint32_t>{700, 6, 6}));
}

TEST_F(ServerEventRules, RefusedRequestsAnswerWithTheErrorNoticeOnly)
{
    ASSERT_TRUE(DB::AddEvent(kUser, kServer, kSlot, 10001));
    LoadEvent(10001);
    struct Case {
        const char* what;
        std::uint16_t id;
        std::vector<std::uint8_t> body;
        std::size_t notices;
    };
    const std::vector<Case> cases = {
        {"odd id from the client", 45, {1, 0x11, 0x27, 0, 0}, 0},
        {"client failure", 44, {0, 0x11, 0x27, 0, 0}, 1},
        {"unknown event", 44, {1, 0x12, 0x27, 0, 0}, 1},
        {"short request", 44, {1, 0x11}, 1},
        {"yes/no without its answer", 60, {1, 0x11, 0x27, 0, 0}, 1},
        {"yes/no off a question row", 60, {1, 0x11, 0x27, 0, 0, 0, 0, 0, 0}, 1},
        {"completion of an unknown event", 52, {1, 0x12, 0x27, 0, 0}, 1},
        {"completion of a running event", 52, {1, 0x11, 0x27, 0, 0}, 1},
        {"failed break", 48, {0, 0x11, 0x27, 0, 0}, 1},
        {"confirmed break", 50, {1, 0x11, 0x27, 0, 0}, 0},
    };
    for (const Case& c : cases) {
        session.sent.clear();
        cStdPacket p(c.id);
        p.WriteBytes(c.body.data(), c.body.size());
        EXPECT_TRUE(manager.OnRequest(p)) << c.what;
        EXPECT_EQ(session.sent.size(), c.notices) << c.what;
        for (const cStdPacket& sent : session.sent) {
            EXPECT_EQ(sent.GetId(), kPacketErrorNotice) << c.what;
            EXPECT_EQ(sent.GetBodySize(), 0u) << c.what;
        }
    }
    EXPECT_EQ(manager.FindEvent(10001)->GetEventPC(), 0u);
    EXPECT_EQ(manager.GetEventCount(), 1u);
    cStdPacket other(75);
    EXPECT_FALSE(manager.OnRequest(other));

    // State ids the client keeps for itself: exactly one notice each.
    for (std::uint32_t state : {0u, 1u, 12u}) {
        session.sent.clear();
        cStdPacket p(kPacketSetStateIDReq);
        p.WriteU32(state);
        manager.SetStateIDReq(p);
        EXPECT_EQ(session.Ids(), (std::vector<std::uint16_t>{kPacketErrorNotice})) << state;
    }
    // Starting an event the character does not run.
    session.sent.clear();
    Start(10000 + 77);
    EXPECT_EQ(session.Ids(), (std::vector<std::uint16_t>{kPacketErrorNotice}));
}

TEST_F(ServerEventRules, TownStateEventStartsOnItsStateAndTalkListsOfferTalkEvents)
{
    AddScript(710, u"710\t10\t1\t3\t44\n\t2\t9\t\t\n\t5\t\t\t\n");
    AddScript(711, u"711\t10\t7\t1\t21\n\t0\t0\t0\t1\n\t5\t\t\t\n");
    Open(710);
    Open(711);
    LoadEvent(710);
    LoadEvent(711);
    ASSERT_TRUE(manager.CheckPlayerStateReq());
    cServerEvent* town = manager.FindEvent(710);
    EXPECT_FALSE(town->IsRunning());
    session.sent.clear();

    cStdPacket other(kPacketSetStateIDReq);
    other.WriteU32(43);
    ASSERT_TRUE(manager.SetStateIDReq(other));
    ASSERT_TRUE(manager.AutoUpdate());
    EXPECT_TRUE(session.sent.empty());
    cStdPacket state(kPacketSetStateIDReq);
    state.WriteU32(44);
    ASSERT_TRUE(manager.SetStateIDReq(state));
    ASSERT_TRUE(manager.AutoUpdate());
    ASSERT_EQ(session.Ids(), (std::vector<std::uint16_t>{kPacketEventTextPopup}));

    for (const auto& [npc, expected] : {std::pair{21u, 1u}, std::pair{22u, 0u}}) {
        session.sent.clear();
        cStdPacket req(kPacketGetEventListReq);
        req.WriteU32(npc);
        ASSERT_TRUE(manager.GetEventListReq(req));
        cStdPacket reply = Next();
        ASSERT_EQ(reply.GetId(), kPacketGetEventListAns);
        EXPECT_EQ(Head(reply), 1);
        ASSERT_EQ(U32s(reply, 1)[0], expected);
        if (expected) {
            EXPECT_EQ(U32s(reply, 3), (std::vector<std::uint32_t>{711, 1, 1}));
            std::u16string name;
            reply.ReadWString(name);
            EXPECT_EQ(name, u"7");
        }
    }
    // A running event whose script is gone fails the list and wakes the user.
    std::filesystem::remove(m_dir.Path() / "Events/event_711.pest");
    cStdPacket req(kPacketGetEventListReq);
    req.WriteU32(21);
    EXPECT_FALSE(manager.GetEventListReq(req));
    cStdPacket reply = Next();
    EXPECT_EQ(Head(reply), 0);
    EXPECT_EQ(U32s(reply, 1)[0], 13u);
    EXPECT_TRUE(user.updateSwitch);
}

TEST_F(ServerEventRules, RewardThatDoesNotFitRewindsAndAFailedOneChangesNothing)
{
    AddScript(720, u"720\t10\t1\t2\t0\t\n\t7\t\t\t\t\n\t4\t211\t2\t209\t1\n\t5\t\t\t\t\n");
    Open(720);
    LoadEvent(720);
    cServerEvent* e = manager.FindEvent(720);
    ASSERT_TRUE(manager.CheckPlayerStateReq());
    Start(720); // the break stores row 3 (index 2), the reward's row
    ASSERT_EQ(Stored("event_pc", 720), "3");

    // A full inventory: failure 7, back to the stored row, again next frame.
    PlayerInfo info = user.data.GetPlayerInfo();
    const PlayerInfo roomy = info;
    info.inven_space_cnt = user.data.CheckInventorySpaceCount();
    user.data.SetPlayerInfo(info);
    session.sent.clear();
    Start(720);
    cStdPacket full = Next();
    ASSERT_EQ(full.GetId(), kPacketEventReward);
    EXPECT_EQ(Head(full), 0);
    EXPECT_EQ(U32s(full, 1)[0], kEventErrorInventoryFull);
    EXPECT_EQ(e->GetEventPC(), 2u);
    EXPECT_TRUE(e->HasAutoUpdateRequest());

    // The second push fails: failure 13, the first push undone in the
    // database and in memory, and the event goes on.
    user.data.SetPlayerInfo(roomy);
    const std::uint32_t herbs = user.Total(211);
    user.pushesLeft = 2;
    ASSERT_TRUE(manager.AutoUpdate());
    cStdPacket failed = Next();
    EXPECT_EQ(Head(failed), 0);
    EXPECT_EQ(U32s(failed, 1)[0], kEventErrorFailed);
    EXPECT_EQ(user.Total(211), herbs);
    std::vector<InvenSlot> stored;
    ASSERT_TRUE(DB::GetPCItemSlotList(kUser, kServer, kSlot, stored));
    EXPECT_EQ(stored, user.data.GetPlayerInfo().inventory);
    EXPECT_EQ(e->GetEventPC(), 3u);
}

TEST_F(ServerEventRules, MoneyIsGivenWholeOrNotAtAll)
{
    AddScript(730, u"730\t10\t1\t0\t0\n\t15\t0\t0\t\n\t15\t70\t5\t\n\t5\t\t\t\n");
    Open(730);
    LoadEvent(730);
    ASSERT_TRUE(manager.CheckPlayerStateReq());
    const std::int32_t gold = user.data.GetPlayerInfo().gold;
    session.sent.clear();

    // Nothing to give still reports the amounts.
    ASSERT_TRUE(Request(44, 1, 730));
    cStdPacket none = Next();
    ASSERT_EQ(none.GetId(), kPacketEventMoney);
    EXPECT_EQ(U32s(none, 3), (std::vector<std::uint32_t>{730, static_cast<std::uint32_t>(gold), 50}));

    // Cash refused after gold: neither changes anywhere, the row fails.
    user.failCash = true;
    ASSERT_TRUE(Request(66, 1, 730));
    cStdPacket failed = Next();
    EXPECT_EQ(Head(failed), 0);
    EXPECT_EQ(U32s(failed, 1)[0], kEventErrorFailed);
    EXPECT_EQ(Next().GetId(), kPacketErrorNotice);
    EXPECT_EQ(user.data.GetPlayerInfo().gold, gold);
    EXPECT_EQ(Scalar("select gold from pc_info where user_id = 3 and server_num = 1 and char_slot_num = 2"),
              std::to_string(gold));
    EXPECT_EQ(manager.FindEvent(730)->GetEventPC(), 2u);

    user.failCash = false;
    ASSERT_TRUE(Request(66, 1, 730));
    cStdPacket paid = Next();
    EXPECT_EQ(U32s(paid, 3), (std::vector<std::uint32_t>{730, static_cast<std::uint32_t>(gold + 70), 55}));
    EXPECT_EQ(Scalar("select cash from user_info where id = 3"), "55");
}

TEST_F(ServerEventRules, ConditionsOverEarlierEventsAndItemsHeld)
{
    // Kind 2 over three events, only the second completed: value 2.
    AddScript(740, u"740\t10\t1\t2\t0\t\n\t6\t2\t741\t742\t743\n\t3\t4\t5\t\t\n\t5\t\t\t\t\n\t5\t\t\t\t\n");
    // Kind 0 whose first item id is 0: the check fails without a jump.
    AddScript(750, u"750\t10\t1\t2\t0\n\t6\t0\t0\t1\n\t3\t4\t4\t\n\t5\t\t\t\n");
    for (std::uint32_t id : {740u, 742u, 750u}) {
        Open(id);
    }
    ASSERT_TRUE(DB::SetUserCompleteEvent(kUser, kServer, kSlot, 742));
    LoadEvent(740);
    LoadEvent(750);
    ASSERT_TRUE(manager.CheckPlayerStateReq());
    Start(740);
    Start(750);
    cServerEvent* events = manager.FindEvent(740);
    EXPECT_EQ(events->GetValueParam(), 2u);
    EXPECT_EQ(Stored("value_param", 740), "2");
    session.sent.clear();
    // 740 misses event 741 and goes to column 3's row; 750's check fails.
    EXPECT_FALSE(manager.AutoUpdate());
    EXPECT_EQ(events->GetEventPC(), 4u);
    EXPECT_EQ(manager.FindEvent(750)->GetEventPC(), 2u);

    std::vector<ItemPair> wanted;
    ASSERT_TRUE(manager.GetConditionItems(wanted));
    EXPECT_EQ(wanted, (std::vector<ItemPair>{{0, 1}}));
}

TEST_F(ServerEventRules, EventOpenAddsEventsOrNoneOfThem)
{
    AddScript(760, u"760\t10\t1\t0\t0\n\t11\t761\t\t\n\t11\t761\t769\t\n\t5\t\t\t\n");
    AddScript(761, u"761\t10\t1\t0\t0\n\t5\t\t\t\n");
    Open(760);
    LoadEvent(760);
    ASSERT_TRUE(manager.CheckPlayerStateReq());
    session.sent.clear();
    ASSERT_TRUE(Request(44, 1, 760));
    cStdPacket opened = Next();
    ASSERT_EQ(opened.GetId(), kPacketEventOpen);
    EXPECT_EQ(Head(opened), 1);
    EXPECT_EQ(U32s(opened, 3), (std::vector<std::uint32_t>{760, 1, 761}));
    ASSERT_NE(manager.FindEvent(761), nullptr);
    EXPECT_TRUE(manager.FindEvent(761)->HasAutoUpdateRequest());
    EXPECT_EQ(Stored("event_pc", 761), "1");

    // 761 runs already and keeps its progress; 769 has no script: nothing stays.
    ASSERT_TRUE(Request(44, 1, 760));
    cStdPacket failed = Next();
    EXPECT_EQ(Head(failed), 0);
    EXPECT_FALSE(DB::IsUserCurrentEvent(kUser, kServer, kSlot, 769));
    EXPECT_EQ(manager.FindEventIndex(769), -1);
    EXPECT_EQ(manager.GetEventCount(), 2u);
    EXPECT_EQ(manager.FindEvent(760)->GetEventPC(), 3u);
}

// Rows that lead back onto themselves with nothing between that waits (a
// jump onto itself, two jumps onto each other, a condition check that goes
// back to its own unmet condition) would run a row and log a line every
// frame for as long as the game runs. The event is ended instead, its row
// named once; rows that wait for room in the bag run on as long as it takes.
TEST_F(ServerEventRules, RowsThatNeverWaitEndTheEventAndAreNamedOnce)
{
    const struct {
        std::uint32_t id;
        const char16_t* rows; // after the header
        const char* named;    // "": the event runs on
    } cases[] = {
        {771, u"\t8\t2\t\n\t5\t\t\n", "Events/event_771.pest, row 2 "},
        {772, u"\t8\t3\t\n\t8\t2\t\n\t5\t\t\n", "Events/event_772.pest, row "},
        {773, u"\t6\t2\t741\n\t3\t4\t2\n\t5\t\t\n", "Events/event_773.pest, row "},
        // A reward whose bag is full (the break stored its row): retried every
        // frame until there is room.
        {774, u"\t7\t\t\n\t4\t211\t2\n\t5\t\t\n", ""},
    };
    std::vector<std::u16string> lines;
    GetLog()->SetSink([&lines](int, const std::u16string& line) { lines.push_back(line); });
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        manager.ResetEvents();
        AddScript(c.id, ToU16(c.id) + u"\t10\t1\t0\t0\n" + c.rows);
        Open(c.id);
        LoadEvent(c.id);
        ASSERT_TRUE(manager.CheckPlayerStateReq());
        const bool full = c.named[0] == '\0';
        PlayerInfo info = user.data.GetPlayerInfo();
        const PlayerInfo roomy = info;
        if (full) {
            info.inven_space_cnt = user.data.CheckInventorySpaceCount();
            user.data.SetPlayerInfo(info);
        }
        ASSERT_TRUE(Request(44, 1, c.id));
        if (full) {
            Start(c.id);
        }
        lines.clear();
        const int frames = 1000;
        for (int frame = 0; frame < frames; ++frame) {
            ASSERT_TRUE(manager.AutoUpdate());
        }
        const cServerEvent* event = manager.FindEvent(c.id);
        ASSERT_NE(event, nullptr);
        if (full) {
            EXPECT_TRUE(event->HasAutoUpdateRequest()) << "the reward waits for room";
            user.data.SetPlayerInfo(roomy);
            session.sent.clear();
            ASSERT_TRUE(manager.AutoUpdate());
            ASSERT_FALSE(session.sent.empty());
            cStdPacket reward = Next();
            EXPECT_EQ(reward.GetId(), kPacketEventReward);
            EXPECT_EQ(Head(reward), 1) << "given once the bag has room";
            continue;
        }
        std::size_t named = 0;
        for (const std::u16string& line : lines) {
            named += ToUtf8(line).find(c.named) != std::string::npos ? 1 : 0;
        }
        EXPECT_EQ(named, 1u);
        EXPECT_LE(lines.size(), std::size_t(2 * cEvent::kRowsWithoutWaiting)) << "a line a frame";
        EXPECT_FALSE(event->IsRunning());
        EXPECT_FALSE(event->HasAutoUpdateRequest());
        // Nothing starts it again.
        lines.clear();
        Start(c.id);
        ASSERT_TRUE(manager.AutoUpdate());
        EXPECT_TRUE(lines.empty()) << ToUtf8(lines[0]);
    }
    GetLog()->SetSink(nullptr);
}

} // namespace Lumra
