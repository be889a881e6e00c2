// Event scripts: loading and checking, row dispatch, jumps and the readers,
// over the built game directory's scripts and small inline ones.

#include "gamedata/Event.h"

#include "framework/Log.h"
#include "framework/testkit/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

using namespace Lumra;
using Lumra::TestKit::cScopedCwd;
using Lumra::TestKit::cTempDir;

namespace {

// A runner that records the actions it runs. Most actions step to the next
// row; the yes/no popup (type 1) jumps to the row of column 2 on "yes" and of
// column 3 on "no"; breaks stop the event.
class cRecordingEvent : public cEvent {
public:
    std::vector<int> run;
    bool answerYes = true;
    int failOn = -1;

    void Resume() { m_running = true; }
    // Rows put in place behind Load's back, as a changed table would be.
    void SetRows(std::u16string_view text)
    {
        m_table.SetText(text);
        m_table.Parse();
    }

    bool SetEvent() override { return Step(kActionSetEvent); }
    bool Talk() override { return Step(kActionTalk); }
    bool Break() override
    {
        m_running = false;
        return Step(kActionBreak);
    }
    bool SetCondition() override
    {
        SetConditionPC(m_eventPC + 1);
        return Step(kActionSetCondition);
    }
    bool CheckCondition() override { return Step(kActionCheckCondition); }
    bool Compleat() override { return Step(kActionCompleat); }
    bool JumpAndAutoUpdate(std::uint32_t targetRow) override
    {
        run.push_back(kActionJumpAndAutoUpdate);
        SetEventPC(targetRow);
        m_autoUpdate = true;
        return failOn != kActionJumpAndAutoUpdate;
    }
    bool JumpAndBreak() override
    {
        run.push_back(kActionJumpAndBreak);
        SetEventPC(m_table.GetNumberU(m_eventPC, 2));
        m_running = false;
        return true;
    }
    bool EventOpen() override { return Step(kActionEventOpen); }
    bool Reward() override { return Step(kActionReward); }
    bool EventPopupYesNo() override { return Step(kActionEventPopupYesNo); }
    bool EventPopup() override
    {
        run.push_back(kActionEventPopup);
        return SetEventPC(m_table.GetNumberU(m_eventPC, answerYes ? 2 : 3));
    }
    bool AdventureModeOpen() override { return Step(kActionAdventureModeOpen); }
    bool CharExp() override { return Step(kActionCharExp); }
    bool Money() override { return Step(kActionMoney); }
    bool CheckAction() override { return Step(kActionCheckAction); }
    bool SetStateID(std::uint32_t) override { return true; }

private:
    bool Step(int type)
    {
        run.push_back(type);
        if (type == failOn) {
            return false;
        }
        ++m_eventPC;
        return true;
    }
};

// Collects the log lines written while alive.
class cLogCapture {
public:
    cLogCapture()
    {
        GetLog()->SetSink([this](int, const std::u16string& line) { lines.push_back(ToUtf8(line)); });
    }
    ~cLogCapture() { GetLog()->SetSink(nullptr); }
    bool Has(const std::string& text) const
    {
        for (const std::string& line : lines) {
            if (line.find(text) != std::string::npos) {
                return true;
            }
        }
        return false;
    }
    std::vector<std::string> lines;
};

// An inline script in a game directory of its own, stored as the build stores them.
class cScriptDir {
public:
    void Add(std::uint32_t id, const std::u16string& text)
    {
        m_dir.WriteUtf16("Events/event_" + std::to_string(id) + ".pest", text);
    }
    const std::filesystem::path& Path() const { return m_dir.Path(); }

private:
    cTempDir m_dir;
};

const std::filesystem::path kGameDir = WYRM_GAME_DIR;

// Runs Update, then AutoUpdate while a handler asks for it, until the event
// stops running or finishes; at most `limit` steps.
void RunUntilStopped(cRecordingEvent& e, int limit = 100)
{
    for (int i = 0; i < limit && e.IsRunning() && !e.IsFinished(); ++i) {
        ASSERT_TRUE(e.Update());
        while (e.HasAutoUpdateRequest()) {
            ASSERT_TRUE(e.AutoUpdate());
        }
    }
}

} // namespace

TEST(EventScript, ContentQuestRunsItsBranchesRowByRow)
{
    cScopedCwd cwd(kGameDir);
    cRecordingEvent e;
    ASSERT_TRUE(e.Load(10001));
    EXPECT_EQ(e.GetEventID(), 10001u);
    EXPECT_EQ(e.GetEventKind(), cEvent::kEventQuest);

    // "No" at the question: the elder's reply, then back to the check, stopped.
    e.answerYes = false;
    RunUntilStopped(e);
    EXPECT_EQ(e.run, (std::vector<int>{10, 0, 0, 6, 3, 1, 0, 9}));
    EXPECT_FALSE(e.IsRunning());
    EXPECT_EQ(e.GetEventPC(), 4u); // row 5 counted from 1
    EXPECT_EQ(e.GetConditionPC(), 3u);

    std::vector<ItemPair> wanted;
    ASSERT_TRUE(e.GetConditionItemList(wanted));
    EXPECT_EQ(wanted, (std::vector<ItemPair>{{101, 3}}));
    std::vector<std::u16string> texts;
    ASSERT_TRUE(e.GetRowStrings(texts));
    EXPECT_EQ(texts, (std::vector<std::u16string>{u"101", u"3"}));

    // "Yes": on to the jump past the reply, which asks for the next row at once.
    e.run.clear();
    e.answerYes = true;
    e.Resume();
    ASSERT_TRUE(e.Update()); // the check
    ASSERT_TRUE(e.Update()); // the question
    ASSERT_TRUE(e.Update()); // the jump
    EXPECT_EQ(e.GetEventPC(), 9u);
    EXPECT_TRUE(e.HasAutoUpdateRequest());
    ASSERT_TRUE(e.AutoUpdate());
    EXPECT_FALSE(e.HasAutoUpdateRequest());
    EXPECT_EQ(e.GetEventPC(), 10u);
    RunUntilStopped(e);
    EXPECT_EQ(e.run, (std::vector<int>{3, 1, 8, 0, 2, 4, 15, 15, 14, 5}));
    EXPECT_TRUE(e.IsFinished());

    // Past the last row nothing more runs.
    ASSERT_TRUE(e.Update());
    EXPECT_EQ(e.run.size(), 10u);

    std::vector<ItemPair> rewards;
    ASSERT_TRUE(e.GetRewardItemList(rewards));
    EXPECT_EQ(rewards, (std::vector<ItemPair>{{211, 2}, {209, 1}}));
    std::int32_t gold = -1, cash = -1;
    ASSERT_TRUE(e.SumMoney(gold, cash));
    EXPECT_EQ(gold, 500);
    EXPECT_EQ(cash, 0);
    std::uint32_t exp = 0;
    ASSERT_TRUE(e.SumCharExp(exp));
    EXPECT_EQ(exp, 30u);
}

TEST(EventScript, HeaderMustCarryTheIdTheEventIsLoadedFor)
{
    cScriptDir dir;
    std::filesystem::create_directories(dir.Path() / "Events");
    std::filesystem::copy_file(kGameDir / "Events/event_10001.pest", dir.Path() / "Events/event_10002.pest");
    dir.Add(13, u"12\t10\t1\t0\t0\t0\t0\n");
    cScopedCwd cwd(dir.Path());
    cLogCapture log;
    for (std::uint32_t id : {10002u, 13u}) {
        cRecordingEvent e;
        EXPECT_FALSE(e.Load(id)) << id;
        EXPECT_TRUE(log.Has("cEvent::Load() - event number do not matched. [id : " + std::to_string(id) + "]"));
        EXPECT_EQ(e.GetEventID(), 0u);
        ASSERT_TRUE(e.Update()); // a refused script runs nothing
        EXPECT_TRUE(e.run.empty());
    }
    cRecordingEvent missing;
    EXPECT_FALSE(missing.Load(77));
    EXPECT_TRUE(log.Has("cEvent::Load() - csv file load error [id : 77]"));
}

TEST(EventScript, UnknownActionTypesAreRefusedAtLoad)
{
    // 12 has no action: nothing would ever move the event off its row.
    for (const std::u16string type : {u"12", u"17", u"", u"-1", u"x", u"100", u"4x"}) {
        cScriptDir dir;
        dir.Add(5, u"5\t10\t1\t0\t0\t0\t0\n\t0\t0\t0\t1\n\t" + type + u"\t1\t2\n\t5\n");
        cScopedCwd cwd(dir.Path());
        cLogCapture log;
        cRecordingEvent e;
        EXPECT_FALSE(e.Load(5)) << ToUtf8(type);
        EXPECT_TRUE(log.Has("cEvent::Load() - unknown action type [id : 5, row : 2")) << ToUtf8(type);
    }
}

TEST(EventScript, JumpsAndProgrammeCounters)
{
    cScriptDir dir;
    dir.Add(6, u"6\t10\t1\t2\t0\t0\t0\n"
               u"\t16\t1\n"
               u"\t8\t5\n"
               u"\t0\t1\t1\t9\n"
               u"\t8\t2\n");
    cScopedCwd cwd(dir.Path());
    cRecordingEvent e;
    ASSERT_TRUE(e.Load(6));
    ASSERT_TRUE(e.Update());
    ASSERT_TRUE(e.Update());
    EXPECT_EQ(e.GetEventPC(), 2u);
    EXPECT_EQ(e.run, (std::vector<int>{10, 16}));

    // A jump back to row 2 runs it next. (A jump past the end, which would
    // end the event unseen, is refused at load.)
    ASSERT_TRUE(e.SetEventPC(5));
    EXPECT_EQ(e.GetEventPC(), 4u);
    ASSERT_TRUE(e.Update());
    EXPECT_EQ(e.GetEventPC(), 1u);
    EXPECT_FALSE(e.IsFinished());
    ASSERT_TRUE(e.AutoUpdate());
    EXPECT_EQ(e.run, (std::vector<int>{10, 16, 8, 16}));

    // Stored progress past the end runs no row that is not there (it would read as a talk).
    cRecordingEvent stale;
    ASSERT_TRUE(stale.Load(6));
    ASSERT_TRUE(stale.SetEventPC(30));
    ASSERT_TRUE(stale.Update());
    EXPECT_TRUE(stale.IsFinished());
    EXPECT_TRUE(stale.run.empty());

    const struct {
        std::uint32_t row, index;
    } rows[] = {{0, 0}, {1, 0}, {5, 4}};
    for (const auto& r : rows) {
        ASSERT_TRUE(e.SetEventPC(r.row));
        EXPECT_EQ(e.GetEventPC(), r.index) << r.row;
        e.SetConditionPC(r.row);
        EXPECT_EQ(e.GetConditionPC(), r.index) << r.row;
    }

    // Without a request AutoUpdate runs nothing.
    ASSERT_TRUE(e.Reset());
    EXPECT_TRUE(e.IsRunning());
    EXPECT_EQ(e.GetEventID(), 0u);
    ASSERT_TRUE(e.Load(6));
    ASSERT_TRUE(e.AutoUpdate());
    EXPECT_EQ(e.run.size(), 4u);
}

TEST(EventScript, FailingActionStopsTheStepWithALogLine)
{
    cScriptDir dir;
    dir.Add(7, u"7\t10\t1\t2\t0\t0\t0\n\t0\t1\t1\t9\n");
    cScopedCwd cwd(dir.Path());
    cLogCapture log;
    cRecordingEvent e;
    e.failOn = cEvent::kActionTalk;
    ASSERT_TRUE(e.Load(7));
    ASSERT_TRUE(e.Update());
    EXPECT_FALSE(e.Update());
    EXPECT_EQ(e.GetEventPC(), 1u);
    EXPECT_TRUE(log.Has("cEvent::Update() - Parsing() 실패 [id : 7, event pc : 1]"));
}

TEST(EventScript, RewardMoneyAndExperienceReaders)
{
    cScriptDir dir;
    dir.Add(8, u"8\t10\t1\t2\t0\t0\t0\n"
               u"\t4\t100\t2\t101\t1\n"
               u"\t15\t10\t0\n"
               u"\t6\t2\t44\n"
               u"\t15\t5\t3\n"
               u"\t14\t2000000000\n"
               u"\t14\t2000000000\n"
               u"\t14\t2000000000\n"
               u"\t4\t102\t0\n");
    const char16_t* badRewards = u"9\t10\t1\t2\t0\t0\t0\n\t4\t100\t1\t\t7\n\t4\tabc\t1\n";
    dir.Add(9, badRewards);
    cScopedCwd cwd(dir.Path());
    cRecordingEvent e;
    ASSERT_TRUE(e.Load(8));
    std::vector<ItemPair> rewards;
    ASSERT_TRUE(e.GetRewardItemList(rewards));
    EXPECT_EQ(rewards, (std::vector<ItemPair>{{100, 2}, {101, 1}, {102, 0}}));
    std::int32_t gold = 0, cash = 0;
    ASSERT_TRUE(e.SumMoney(gold, cash));
    EXPECT_EQ(gold, 15);
    EXPECT_EQ(cash, 3);
    std::uint32_t exp = 0;
    ASSERT_TRUE(e.SumCharExp(exp));
    EXPECT_EQ(exp, 0xFFFFFFFFu); // held at the top rather than wrapped

    // The condition row asks for earlier events, not items.
    e.SetConditionPC(4);
    std::vector<ItemPair> wanted{{1, 1}};
    ASSERT_TRUE(e.GetConditionItemList(wanted));
    EXPECT_TRUE(wanted.empty());

    // A pair list stops at an empty cell; an item id that reads 0 fails. Load
    // refuses such rows; rows changed behind its back still fail the reward.
    cRecordingEvent bad;
    EXPECT_FALSE(bad.Load(9));
    bad.SetRows(badRewards);
    EXPECT_FALSE(bad.GetRewardItemList(rewards));
}
