// A quest from the shipped scripts run request by request, with the database
// and the character's memory checked after each step.

#include "EventFixture.h"

namespace Lumra {

using ServerEventQuest = TestKit::cServerEventTest;

namespace {

// The herb quest (event 10001) walked step by step; each step leaves the
// event where the next one starts.
class HerbQuest : public TestKit::cServerEventTest {
protected:
    static constexpr std::uint32_t kHerbQuest = 10001;

    // The one-row talk at `row` shown on the next frame and closed: the
    // packet that follows it.
    cStdPacket AfterTalk(std::uint32_t row)
    {
        EXPECT_TRUE(manager.AutoUpdate());
        cStdPacket talk = Next();
        EXPECT_EQ(U32s(talk, 3), (std::vector<std::uint32_t>{kHerbQuest, row, row}));
        EXPECT_TRUE(Request(46, 1, kHerbQuest));
        return Next();
    }

    // The confirmed load answers first, then runs the header: a quest waits.
    void LoadTheWaitingQuest()
    {
        ASSERT_TRUE(DB::AddEvent(kUser, kServer, kSlot, kHerbQuest));
        LoadEvent(kHerbQuest);
        gold = user.data.GetPlayerInfo().gold;
        herbsBefore = user.Total(211);
        ASSERT_TRUE(manager.CheckPlayerStateReq());
        ASSERT_EQ(session.Ids(), (std::vector<std::uint16_t>{kPacketCheckPlayerStateAns}));
        session.sent.clear();
        e = manager.FindEvent(kHerbQuest);
        ASSERT_NE(e, nullptr);
        EXPECT_FALSE(e->IsRunning());
        EXPECT_EQ(e->GetEventPC(), 1u);
    }

    // Talking to Maren: rows 1 and 2 in one talk. The herb condition is then
    // set and stored; the check follows on the next frame.
    void TalkToMaren()
    {
        Start(kHerbQuest);
        cStdPacket talk = Next();
        ASSERT_EQ(talk.GetId(), kPacketEventTalk);
        EXPECT_EQ(U32s(talk, 3), (std::vector<std::uint32_t>{kHerbQuest, 1, 2}));
        EXPECT_EQ(e->GetEventPC(), 3u);

        ASSERT_TRUE(Request(46, 1, kHerbQuest));
        cStdPacket cond = Next();
        ASSERT_EQ(cond.GetId(), kPacketEventCondition);
        EXPECT_EQ(Head(cond), 1);
        EXPECT_EQ(U32s(cond, 4), (std::vector<std::uint32_t>{kHerbQuest, 5, 4, 0}));
        EXPECT_EQ(Stored("condition_pc", kHerbQuest), "4");
        EXPECT_TRUE(e->HasAutoUpdateRequest());
    }

    // Without three herbs: "no hurry", then back to the check, stored and stopped.
    void TurnedAwayWithoutHerbs()
    {
        ASSERT_TRUE(manager.AutoUpdate());
        EXPECT_EQ(e->GetEventPC(), 7u);
        cStdPacket stop = AfterTalk(7);
        ASSERT_EQ(stop.GetId(), kPacketEventJumpAndBreak);
        EXPECT_EQ(Head(stop), 1);
        EXPECT_EQ(U32s(stop, 1)[0], kHerbQuest);
        EXPECT_FALSE(e->IsRunning());
        EXPECT_EQ(e->GetEventPC(), 4u);
        EXPECT_EQ(Stored("event_pc", kHerbQuest), "5");
    }

    // With the herbs the check passes and the question is asked.
    void AskedWithTheHerbs()
    {
        ASSERT_TRUE(user.PushItem(101, 3));
        Start(kHerbQuest);
        EXPECT_TRUE(session.sent.empty());
        ASSERT_TRUE(manager.AutoUpdate());
        cStdPacket question = Next();
        ASSERT_EQ(question.GetId(), kPacketEventYesNoPopup);
        EXPECT_EQ(U32s(question, 1)[0], kHerbQuest);
        std::u16string text;
        question.ReadWString(text);
        EXPECT_EQ(text, u"30406");
        EXPECT_EQ(e->GetEventPC(), 5u);
    }

    // An answer other than 0 or 1 is refused; "yes" jumps on to the thanks.
    void AnswerYes()
    {
        for (std::int32_t answer : {2, 0}) {
            cStdPacket p(60);
            p.WriteU8(1).WriteU32(kHerbQuest).WriteU32(static_cast<std::uint32_t>(answer));
            ASSERT_TRUE(manager.OnRequest(p));
        }
        EXPECT_EQ(Next().GetId(), kPacketErrorNotice);
        EXPECT_EQ(e->GetEventPC(), 9u);
        cStdPacket notice = AfterTalk(9);
        ASSERT_EQ(notice.GetId(), kPacketEventTextPopup);
        EXPECT_EQ(U32s(notice, 1)[0], kHerbQuest);
        std::u16string text;
        notice.ReadWString(text);
        EXPECT_EQ(text, u"30409");
    }

    // The reward: dumplings and chow in, the three herbs out, all stored.
    void TakeTheReward()
    {
        const std::uint32_t chowBefore = user.Total(209);
        ASSERT_TRUE(Request(58, 1, kHerbQuest));
        cStdPacket reward = Next();
        ASSERT_EQ(reward.GetId(), kPacketEventReward);
        EXPECT_EQ(Head(reward), 1);
        const auto head = U32s(reward, 2);
        EXPECT_EQ(head[0], kHerbQuest);
        EXPECT_EQ(head[1], user.data.GetPlayerInfo().inventory.size());
        EXPECT_EQ(reward.Remaining(), head[1] * InvenSlot::kWireSize + 4);
        EXPECT_EQ(user.Total(211), herbsBefore + 2);
        EXPECT_EQ(user.Total(209), chowBefore + 1);
        EXPECT_EQ(user.Total(101), 0u);
        std::vector<InvenSlot> stored;
        ASSERT_TRUE(DB::GetPCItemSlotList(kUser, kServer, kSlot, stored));
        EXPECT_EQ(stored, user.data.GetPlayerInfo().inventory);
    }

    // Two money rows, then the assistant's experience.
    void TakeTheMoneyAndExperience()
    {
        for (std::int32_t expected : {gold + 400, gold + 500}) {
            ASSERT_TRUE(Request(56, 1, kHerbQuest));
            cStdPacket money = Next();
            ASSERT_EQ(money.GetId(), kPacketEventMoney);
            EXPECT_EQ(U32s(money, 3),
                      (std::vector<std::uint32_t>{kHerbQuest, static_cast<std::uint32_t>(expected), 50}));
            EXPECT_EQ(user.data.GetPlayerInfo().gold, expected);
            EXPECT_EQ(Scalar("select gold from pc_info where user_id = 3 and server_num = 1 and char_slot_num = 2"),
                      std::to_string(expected));
        }
        const std::uint32_t expBefore = user.data.GetAssistantStatus().total_exp;
        ASSERT_TRUE(Request(64, 1, kHerbQuest));
        cStdPacket exp = Next();
        ASSERT_EQ(exp.GetId(), kPacketEventCharExp);
        EXPECT_EQ(U32s(exp, 2), (std::vector<std::uint32_t>{kHerbQuest, 30}));
        EXPECT_EQ(exp.Remaining(), AssistantUpdate::kWireSize);
        EXPECT_EQ(user.data.GetAssistantStatus().total_exp, expBefore + 30);
    }

    // Completion moves the run to the finished ones; the client's confirmation
    // removes the event.
    void Complete()
    {
        ASSERT_TRUE(Request(66, 1, kHerbQuest));
        cStdPacket done = Next();
        ASSERT_EQ(done.GetId(), kPacketEventCompleat);
        EXPECT_EQ(Head(done), 1);
        EXPECT_TRUE(e->IsFinished());
        EXPECT_FALSE(DB::IsUserCurrentEvent(kUser, kServer, kSlot, kHerbQuest));
        EXPECT_EQ(DB::GetUserCompleteEventCount(kUser, kServer, kSlot, kHerbQuest), 1u);
        ASSERT_TRUE(Request(52, 1, kHerbQuest));
        EXPECT_EQ(manager.FindEventIndex(kHerbQuest), -1);
        EXPECT_TRUE(session.sent.empty());
    }

    cServerEvent* e = nullptr;
    std::int32_t gold = 0;
    std::uint32_t herbsBefore = 0;
};

} // namespace

TEST_F(HerbQuest, RunsFromTheFirstTalkToItsCompletion)
{
    ASSERT_NO_FATAL_FAILURE(LoadTheWaitingQuest());
    ASSERT_NO_FATAL_FAILURE(TalkToMaren());
    ASSERT_NO_FATAL_FAILURE(TurnedAwayWithoutHerbs());
    ASSERT_NO_FATAL_FAILURE(AskedWithTheHerbs());
    ASSERT_NO_FATAL_FAILURE(AnswerYes());
    ASSERT_NO_FATAL_FAILURE(TakeTheReward());
    ASSERT_NO_FATAL_FAILURE(TakeTheMoneyAndExperience());
    ASSERT_NO_FATAL_FAILURE(Complete());
}

// Taken up and turned away without herbs, the quest rests on its check. The
// game restarted loads it there: Maren says nothing of it, however many
// frames pass, until the keeper comes back to her with the herbs.
TEST_F(HerbQuest, ARestartAfterTheQuestIsTakenReplaysNoLine)
{
    ASSERT_NO_FATAL_FAILURE(LoadTheWaitingQuest());
    ASSERT_NO_FATAL_FAILURE(TalkToMaren());
    ASSERT_NO_FATAL_FAILURE(TurnedAwayWithoutHerbs());
    ASSERT_TRUE(session.sent.empty());

    ASSERT_TRUE(manager.Release());
    ASSERT_TRUE(manager.Init(&session, &user));
    LoadEvent(kHerbQuest);
    e = manager.FindEvent(kHerbQuest);
    ASSERT_NE(e, nullptr);
    ASSERT_TRUE(manager.CheckPlayerStateReq());
    for (int frame = 0; frame < 5; ++frame) {
        ASSERT_TRUE(manager.AutoUpdate());
    }
    EXPECT_EQ(session.Ids(), (std::vector<std::uint16_t>{kPacketCheckPlayerStateAns}));
    session.sent.clear();
    EXPECT_EQ(e->GetEventPC(), 4u);
    EXPECT_EQ(Stored("event_pc", kHerbQuest), "5");
    ASSERT_NO_FATAL_FAILURE(AskedWithTheHerbs());
}

TEST_F(ServerEventQuest, ReloadedEventsResumeWhereTheirProgressWasStored)
{
    // A new character's pest-control quest waits on its check (row 3 stored).
    LoadEvent(10000);
    cServerEvent* e = manager.FindEvent(10000);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->GetEventPC(), 2u);
    EXPECT_EQ(e->GetConditionPC(), 1u);
    EXPECT_FALSE(e->IsRunning()) << "a quest waits for the keeper";

    // Two kills of the wanted type (monster 1 is a Sprig Wyrmling) and one other.
    BattleMonsterEntry sprig, serpent, dragon;
    sprig.flags = kBattleMonster;
    sprig.id = 1;
    serpent.flags = kBattleMonster;
    serpent.id = 4;
    dragon.flags = kBattleOwnDragon;
    dragon.id = 1;
    ASSERT_TRUE(manager.UpdateBattleInfo({sprig, serpent, sprig, dragon}));
    EXPECT_EQ(e->GetValueParam(), 2u);
    EXPECT_EQ(Stored("value_param", 10000), "2");

    // The confirmed load runs none of its rows: it stays on the check.
    ASSERT_TRUE(manager.CheckPlayerStateReq());
    ASSERT_TRUE(manager.AutoUpdate());
    EXPECT_EQ(session.Ids(), (std::vector<std::uint16_t>{kPacketCheckPlayerStateAns}));
    session.sent.clear();
    EXPECT_EQ(e->GetEventPC(), 2u);
    EXPECT_EQ(Stored("event_pc", 10000), "3");

    // Not enough yet when the keeper reports: back to the check, stopped there.
    Start(10000);
    ASSERT_TRUE(manager.AutoUpdate());
    EXPECT_EQ(Next().GetId(), kPacketEventJumpAndBreak);
    EXPECT_EQ(e->GetEventPC(), 2u);
    EXPECT_EQ(Stored("event_pc", 10000), "3");

    // A third kill, and the talk opens on the next start.
    ASSERT_TRUE(manager.UpdateBattleInfo({sprig}));
    EXPECT_EQ(Stored("value_param", 10000), "3");
    Start(10000);
    ASSERT_TRUE(manager.AutoUpdate());
    cStdPacket talk = Next();
    ASSERT_EQ(talk.GetId(), kPacketEventTalk);
    EXPECT_EQ(U32s(talk, 3), (std::vector<std::uint32_t>{10000, 4, 5}));
}

TEST_F(ServerEventQuest, StageConditionFollowsClearedStages)
{
    LoadEvent(50000);
    cServerEvent* e = manager.FindEvent(50000);
    ASSERT_NE(e, nullptr);
    ASSERT_TRUE(manager.UpdateAdventureInfo(0, 1)); // another stage
    EXPECT_EQ(e->GetValueParam(), 0u);
    ASSERT_TRUE(manager.UpdateAdventureInfo(1, 0));
    EXPECT_EQ(e->GetValueParam(), 1u);
    EXPECT_EQ(Stored("value_param", 50000), "1");
}

// The first flight waits at its check for the first stage. Clearing it in
// play moves the flight on by itself; a quest met the same way waits for
// the keeper to hand it in.
TEST_F(ServerEventQuest, ClearingTheWaitedStageMovesTheFirstFlightOnWithoutALogIn)
{
    constexpr std::uint32_t kFlight = 9;
    constexpr std::uint32_t kWoodsQuest = 50000;
    // Stopped at the check (row 7) of the stage condition (row 6), as stored.
    Exec("update user_current_event set event_pc = 8, condition_pc = 7 where event_id = 9");
    Exec("update user_adventure_stage_info set clear_count = 0, enable_stage = 1 where region_id = 0 and "
         "adventure_stage_info_id = 0");
    LoadEvent(kFlight);
    LoadEvent(kWoodsQuest);
    ASSERT_TRUE(manager.CheckPlayerStateReq());
    for (int frame = 0; frame < 4; ++frame) {
        ASSERT_TRUE(manager.AutoUpdate());
    }
    cServerEvent* flight = manager.FindEvent(kFlight);
    cServerEvent* quest = manager.FindEvent(kWoodsQuest);
    ASSERT_NE(flight, nullptr);
    ASSERT_NE(quest, nullptr);
    ASSERT_FALSE(flight->IsRunning());
    ASSERT_EQ(flight->GetEventPC(), 7u);
    ASSERT_FALSE(quest->IsRunning());
    session.sent.clear();

    // Another stage cleared: nothing moves. (The request wakes the events
    // once its commit stands.)
    ASSERT_TRUE(manager.UpdateAdventureInfo(0, 1));
    manager.WakeMetEvents();
    ASSERT_TRUE(manager.AutoUpdate());
    EXPECT_FALSE(flight->IsRunning());
    EXPECT_TRUE(session.sent.empty());

    // The first stage cleared: the check passes on the next frame and the
    // talk that follows it is sent on the one after.
    Exec("update user_adventure_stage_info set clear_count = 1 where region_id = 0 and adventure_stage_info_id = 0");
    Exec("insert into user_adventure_stage_info (user_id, pc_server_num, pc_char_slot_num, region_id, "
         "adventure_stage_info_id, enable_stage, clear_count, is_in_progress, step, last_clear_step, state) "
         "values (3, 1, 2, 1, 0, 1, 1, 0, -1, -1, 0)");
    ASSERT_TRUE(manager.UpdateAdventureInfo(0, 0));
    ASSERT_TRUE(manager.UpdateAdventureInfo(1, 0));
    EXPECT_EQ(flight->GetValueParam(), 1u);
    ASSERT_TRUE(manager.AutoUpdate());
    EXPECT_EQ(flight->GetEventPC(), 7u) << "not before the commit";
    manager.WakeMetEvents();
    ASSERT_TRUE(manager.AutoUpdate());
    EXPECT_EQ(flight->GetEventPC(), 9u);
    ASSERT_TRUE(manager.AutoUpdate());
    cStdPacket talk = Next();
    ASSERT_EQ(talk.GetId(), kPacketEventTalk);
    EXPECT_EQ(U32s(talk, 3), (std::vector<std::uint32_t>{kFlight, 9, 9}));
    EXPECT_TRUE(session.sent.empty()) << "the quest is not handed in by itself";
    EXPECT_FALSE(quest->IsRunning());
    EXPECT_EQ(quest->GetValueParam(), 1u);
}

} // namespace Lumra
