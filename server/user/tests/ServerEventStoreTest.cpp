// Event rows whose database write fails: memory stays as the database has it,
// and a reply that could not carry the result takes nothing from the store.

#include "EventFixture.h"

namespace Lumra {

using ServerEventStore = TestKit::cServerEventTest;

namespace {

// Drives event rows through success and failure of their effects, comparing the reply packets, the
// in-memory event and user, and the database rows after each request. Each test adds a script,
// stores and loads the event, lets the state check move it to row 1, then sends the request that
// runs that row. Triggers that abort updates stand in for a failing write, and dropping them lets
// the same request succeed. The inventory test needs no trigger: there the size of the reply
// causes the refusal.
constexpr char kRefuseProgress[] = "create trigger refuse_progress before update on user_current_event "
                                   "begin select raise(abort, 'refused'); end;";
constexpr char kRefuseExp[] = "create trigger refuse_exp before update on assistant_info "
                              "begin select raise(abort, 'refused'); end;";

} // namespace

TEST_F(ServerEventStore, StoppingRowsMoveOnlyOnceTheirRowIsStored)
{
    struct Case {
        const char* what;
        std::uint32_t id;
        std::u16string script;
        std::uint16_t packet;
        // The index counts from zero with the header line as row 0, while the database column
        // counts from one. The jump's operand 4 therefore stops at index 3 and is stored as 4; the
        // plain break stops at index 2 and is stored as 3.
        std::uint32_t pcAfter; // row index where the event stops
    };
    const std::vector<Case> cases = {
        {"break", 770, u"770\t10\t1\t0\t0\n\t7\t\t\n\t0\t0\t0\t1\n\t5\t\t\n", kPacketEventBreak, 2},
        {"jump and break", 771, u"771\t10\t1\t0\t0\n\t9\t4\t\n\t0\t0\t0\t1\n\t5\t\t\n", kPacketEventJumpAndBreak, 3},
    };
    for (const Case& c : cases) {
        AddScript(c.id, c.script);
        ASSERT_TRUE(DB::AddEvent(kUser, kServer, kSlot, c.id));
        LoadEvent(c.id);
        ASSERT_TRUE(manager.CheckPlayerStateReq()); // compulsory: on to row 1
        cServerEvent* e = manager.FindEvent(c.id);
        ASSERT_EQ(e->GetEventPC(), 1u) << c.what;

        // The store is refused: failure packet, and the event stays where the
        // database says it is, still running, so the row can run again.
        Exec(kRefuseProgress);
        // Drops packets sent while the event was loaded and started, so that Next() reads the
        // reply to this request.
        session.sent.clear();
        ASSERT_TRUE(Request(44, 1, c.id));
        cStdPacket refused = Next();
        ASSERT_EQ(refused.GetId(), c.packet) << c.what;
        EXPECT_EQ(Head(refused), 0) << c.what;
        EXPECT_EQ(U32s(refused, 1)[0], kEventErrorFailed) << c.what;
        EXPECT_EQ(Next().GetId(), kPacketErrorNotice) << c.what;
        EXPECT_EQ(e->GetEventPC(), 1u) << c.what;
        EXPECT_TRUE(e->IsRunning()) << c.what;
        EXPECT_EQ(Stored("event_pc", c.id), "1") << c.what;

        // Besides letting the retry through, this frees the trigger's name for the next case,
        // which creates it again.
        Exec("drop trigger refuse_progress;");
        ASSERT_TRUE(Request(44, 1, c.id));
        cStdPacket stored = Next();
        ASSERT_EQ(stored.GetId(), c.packet) << c.what;
        EXPECT_EQ(Head(stored), 1) << c.what;
        EXPECT_EQ(U32s(stored, 1)[0], c.id) << c.what;
        EXPECT_EQ(e->GetEventPC(), c.pcAfter) << c.what;
        EXPECT_FALSE(e->IsRunning()) << c.what;
        EXPECT_EQ(Stored("event_pc", c.id), std::to_string(c.pcAfter + 1)) << c.what;
        // Success sends the result packet alone, whereas a refusal adds an error notice after it.
        EXPECT_TRUE(session.sent.empty()) << c.what;
    }
}

TEST_F(ServerEventStore, ExperienceRowRollsBackOnlyItsOwnWrite)
{
    AddScript(772, u"772\t10\t1\t0\t0\n\t14\t40\t\n\t5\t\t\n");
    ASSERT_TRUE(DB::AddEvent(kUser, kServer, kSlot, 772));
    LoadEvent(772);
    ASSERT_TRUE(manager.CheckPlayerStateReq());
    cServerEvent* e = manager.FindEvent(772);
    // Snapshots of memory and of the stored total, taken before any request, are what each refusal
    // is compared with.
    const AssistantInfo before = user.data.GetAssistantInfo();
    const std::string exp = "select total_exp from assistant_info where user_id = 3 and pc_server_num = 1 and "
                            "pc_char_slot_num = 2";
    const std::string gold = "select gold from pc_info where user_id = 3 and server_num = 1 and char_slot_num = 2";
    const std::string storedExp = Scalar(exp);

    auto expectRefused = [&](const char* what) {
        cStdPacket refused = Next();
        // An ASSERT inside a lambda returns from the lambda only, so the test itself carries on
        // after a wrong packet.
        ASSERT_EQ(refused.GetId(), kPacketEventCharExp) << what;
        EXPECT_EQ(Head(refused), 0) << what;
        EXPECT_EQ(U32s(refused, 1)[0], kEventErrorFailed) << what;
        EXPECT_EQ(Next().GetId(), kPacketErrorNotice) << what;
        EXPECT_EQ(e->GetEventPC(), 1u) << what;
        EXPECT_EQ(user.data.GetAssistantInfo(), before) << what;
        EXPECT_EQ(Scalar(exp), storedExp) << what;
    };

    // A refused write: nothing changes anywhere, and no transaction is left open.
    Exec(kRefuseExp);
    session.sent.clear();
    ASSERT_TRUE(Request(44, 1, 772));
    expectRefused("refused write");
    // SQLite rejects a BEGIN while a transaction is open, so this succeeds only if the refused row
    // closed its own.
    ASSERT_TRUE(GetUserDB()->Begin());
    ASSERT_TRUE(GetUserDB()->Rollback());

    // Inside a transaction the row did not begin, its failure leaves that
    // transaction and its writes alone.
    ASSERT_TRUE(GetUserDB()->Begin());
    Exec("update pc_info set gold = 999 where user_id = 3 and server_num = 1 and char_slot_num = 2;");
    ASSERT_TRUE(Request(44, 1, 772));
    expectRefused("inside another transaction");
    // The trigger's abort undoes just the failing statement. A full rollback by the row would have
    // restored the old gold and left the commit below nothing to end.
    EXPECT_EQ(Scalar(gold), "999");
    EXPECT_TRUE(GetUserDB()->Commit());

    Exec("drop trigger refuse_exp;");
    ASSERT_TRUE(Request(44, 1, 772));
    cStdPacket given = Next();
    ASSERT_EQ(given.GetId(), kPacketEventCharExp);
    EXPECT_EQ(U32s(given, 2), (std::vector<std::uint32_t>{772, 40}));
    EXPECT_EQ(Scalar(exp), std::to_string(std::stoul(storedExp) + 40));
    EXPECT_EQ(user.data.GetAssistantInfo().status.total_exp, before.status.total_exp + 40);
    EXPECT_EQ(e->GetEventPC(), 2u);
}

TEST_F(ServerEventStore, RewardWhoseInventoryReplyCannotFitIsRefusedBeforeCommit)
{
    // One reply of packet 57 holds 408 inventory entries (13 + 20 * 408 bytes).
    struct Case {
        int filled; // positions held before the reward, which takes one more
        bool fits;
    };
    // With the reward, 407 becomes 408 entries, which just fit; 408 becomes 409, which would need
    // 13 + 20 * 409 = 8193 bytes.
    for (const Case c : {Case{407, true}, Case{408, false}}) {
        AddScript(774, u"774\t10\t1\t0\t0\n\t4\t211\t1\n\t5\t\t\n");
        // Both cases use event 774 and the same character, so the first one's event and items must
        // go.
        Exec("delete from user_current_event; delete from item_slot;");
        // Generates i from 0 to filled - 1, sixteen to a row of the bag: i = 406 lands at 25, 6.
        Exec("with recursive n(i) as (select 0 union all select i + 1 from n where i + 1 < " +
             std::to_string(c.filled) +
             ") insert into item_slot select 3, 1, 2, 209, 0, 1, 4294967295, i / 16, i % 16, 500000 + i from n;");
        PlayerInfo info = user.data.GetPlayerInfo();
        info.inven_slot_cnt = 30;
        // 480 positions leave room for 409 items, so a refusal cannot come from a full bag.
        info.inven_space_cnt = 30 * 16;
        user.data.SetPlayerInfo(info);
        // The rows were inserted by SQL behind the user's back, so memory has to be read again.
        ASSERT_TRUE(user.ReloadInventory());
        ASSERT_EQ(user.data.GetPlayerInfo().inventory.size(), static_cast<std::size_t>(c.filled));
        ASSERT_TRUE(DB::AddEvent(kUser, kServer, kSlot, 774));
        LoadEvent(774);
        ASSERT_TRUE(manager.CheckPlayerStateReq());
        session.sent.clear();

        ASSERT_TRUE(Request(44, 1, 774));
        cStdPacket reply = Next();
        ASSERT_EQ(reply.GetId(), kPacketEventReward) << c.filled;
        EXPECT_FALSE(reply.IsOverflowed()) << c.filled;
        std::vector<InvenSlot> stored;
        ASSERT_TRUE(DB::GetPCItemSlotList(kUser, kServer, kSlot, stored));
        // Holds in both cases: a reward committed before the reply was found too large would show
        // up here or in the counts below.
        EXPECT_EQ(stored, user.data.GetPlayerInfo().inventory) << c.filled;
        if (c.fits) {
            EXPECT_EQ(Head(reply), 1) << c.filled;
            EXPECT_EQ(U32s(reply, 2), (std::vector<std::uint32_t>{774, static_cast<std::uint32_t>(c.filled + 1)}));
            EXPECT_EQ(user.Total(211), 1u);
        } else {
            EXPECT_EQ(Head(reply), 0) << c.filled;
            EXPECT_EQ(U32s(reply, 1)[0], kEventErrorFailed) << c.filled;
            EXPECT_EQ(user.Total(211), 0u);
            EXPECT_EQ(stored.size(), static_cast<std::size_t>(c.filled));
        }
        // The event moves on even when the reward is refused, unlike the failed writes in the
        // other tests, which leave it on row 1.
        EXPECT_EQ(manager.FindEvent(774)->GetEventPC(), 2u) << c.filled;
    }
}

} // namespace Lumra
