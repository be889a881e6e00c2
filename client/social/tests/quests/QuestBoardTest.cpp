#include "client/social/tests/quests/QuestFixture.h"

#include "client/core/ClientEvent.h"
#include "client/social/QuestBoard.h"
#include "client/social/QuestDialog.h"
#include "framework/Text.h"
#include "ui/AlarmButton.h"

#include <gtest/gtest.h>

#include <fstream>

#include <algorithm>

namespace Lumra::QuestTest {
namespace {

std::u16string ItemName(std::uint32_t id)
{
    const char16_t* name = cSingleTone<cGameManager>::GetInstance()->GetItemName(id);
    return name != nullptr ? name : u"";
}

class QuestBoardTest : public QuestRoadTest {
protected:
    // An event script: the header (listed on the board unless `listed` is
    // 0), then a SetCondition row of `kind` with its cells; every row padded
    // to one width.
    static void WriteQuest(std::uint32_t id, int kind, const std::vector<std::u16string>& cells, int listed = 1,
                           std::int32_t headerKind = 2, std::uint32_t nameText = 30200)
    {
        std::vector<std::vector<std::u16string>> rows = {
            {ToU16(id), u"10", ToU16(nameText), ToU16(headerKind), u"30201", u"30202", u"30203", ToU16(listed)},
            {u"", u"6", ToU16(kind)},
            {u"", u"5"}};
        for (const std::u16string& cell : cells) {
            rows[1].push_back(cell);
        }
        std::size_t width = 0;
        for (const auto& row : rows) {
            width = std::max(width, row.size());
        }
        std::u16string text;
        for (auto& row : rows) {
            row.resize(width);
            for (std::size_t i = 0; i < row.size(); ++i) {
                text += (i == 0 ? u"" : u"\t") + row[i];
            }
            text += u"\n";
        }
        std::string bytes = "\xFF\xFE";
        for (char16_t c : text) {
            bytes.push_back(static_cast<char>(c & 0xFF));
            bytes.push_back(static_cast<char>(c >> 8));
        }
        std::ofstream("Events/event_" + std::to_string(id) + ".pest", std::ios::binary) << bytes;
    }
    // The quest listed with its condition row current.
    cClientEvent* Start(std::uint32_t id)
    {
        EXPECT_TRUE(events->AddEvent(id, 2, 2));
        return events->FindEvent(id);
    }
    std::unique_ptr<cQuestBoard> MakeBoard(std::uint32_t width = 317, std::uint32_t height = 216)
    {
        auto board = std::make_unique<cQuestBoard>();
        EXPECT_TRUE(board->Create(&renderer, width, height));
        return board;
    }
    std::vector<std::uint32_t> Listed(const cQuestBoard& board)
    {
        std::vector<std::uint32_t> ids;
        for (const QuestBoardRow& row : board.Rows()) {
            ids.push_back(row.eventId);
        }
        return ids;
    }
    void SetHeld(std::uint32_t item, std::uint32_t count)
    {
        PlayerInfo info = player.GetPlayerInfo();
        for (InvenSlot& slot : info.inventory) {
            if (slot.item_id == item) {
                slot.count = count;
            }
        }
        player.SetPlayerInfo(info);
    }
};

TEST_F(QuestBoardTest, RunningQuestsAreListedWithTheirProgressUntilMet)
{
    // Two of the three herbs: taken up, the quest waits on its condition.
    Exec("delete from user_current_event where event_id not in (10000, 50000);");
    ASSERT_TRUE(DB::PushPCItem(account, 0, 0, 101, 0, 0, 2, 1, 4));
    ASSERT_TRUE(DB::AddEvent(account, 0, 0, 10001));
    EnterGame();
    TakeUp(10001);
    cClientEvent* herbs = events->FindEvent(10001);
    ASSERT_NE(herbs, nullptr);
    ASSERT_EQ(herbs->GetConditionKind(), cEvent::kConditionItems);

    // Every started quest of the board, in the events' order; the stories
    // (no column 7) are not listed.
    std::vector<std::uint32_t> expected;
    for (std::size_t i = 0; i < events->GetEventCount(); ++i) {
        const cClientEvent* event = events->EventAt(i);
        if (event->GetEventPC() != 0 && event->GetEventKind() == cEvent::kEventQuest) {
            expected.push_back(event->GetEventID());
        }
    }
    auto board = MakeBoard();
    ASSERT_TRUE(board->UpdateProgress(false));
    EXPECT_EQ(Listed(*board), expected);
    EXPECT_NE(std::find(expected.begin(), expected.end(), 10001u), expected.end());
    std::size_t index = 0;
    ASSERT_TRUE(board->FindRow(10001, index));
    const QuestBoardRow& row = board->Rows()[index];
    EXPECT_EQ(row.title, Text(30400));
    EXPECT_EQ(row.goal, u"- " + std::u16string(Text(30402)));
    ASSERT_EQ(row.text->GetProgressBarCount(), 1u);
    EXPECT_FLOAT_EQ(row.text->GetProgressBar(0)->GetValue(), 2.0f / 3.0f);
    EXPECT_EQ(row.labels[0], ItemName(101) + u" - 2/3");
    EXPECT_FALSE(herbs->IsConditionMet());

    // The third herb: met at the next update, its line then thanks, no bar.
    SetHeld(101, 7);
    ASSERT_TRUE(board->UpdateProgress(false));
    EXPECT_TRUE(herbs->IsConditionMet());
    EXPECT_TRUE(board->IsDirty());
    ASSERT_TRUE(board->ProcessInput(nullptr, 0));
    EXPECT_FALSE(board->IsDirty());
    ASSERT_TRUE(board->FindRow(10001, index));
    EXPECT_EQ(board->Rows()[index].goal, u"- " + std::u16string(Text(30403)));
    EXPECT_EQ(board->Rows()[index].text->GetProgressBarCount(), 0u);
    // Rows stand 4 apart from 4 below the top.
    std::int32_t y = 4;
    for (const QuestBoardRow& r : board->Rows()) {
        EXPECT_EQ(r.text->GetY(), y);
        y += std::int32_t(r.text->GetHeight()) + 4;
    }
    // A reset clears every met flag and judges again.
    ASSERT_TRUE(board->UpdateProgress(true));
    EXPECT_TRUE(herbs->IsConditionMet());
}

TEST_F(QuestBoardTest, ConditionKindsAreJudgedAsTheScriptSays)
{
    EnterGame();
    struct Case {
        int kind;
        std::vector<std::u16string> cells;
        std::int32_t counter;
        bool met;
    };
    const Case cases[] = {
        {cEvent::kConditionEvents, {u"1", u"2", u"3"}, 7, true},
        {cEvent::kConditionEvents, {u"1", u"2", u"3"}, 3, false},
        {cEvent::kConditionEvents, {}, 0, true},
        {cEvent::kConditionStages, {u"0", u"1"}, 0, false},
        {cEvent::kConditionStages, {u"0", u"1"}, 1, true},
        {cEvent::kConditionMonsters, {u"4", u"3"}, 2, false},
        {cEvent::kConditionMonsters, {u"4", u"3"}, 3, true},
        {cEvent::kConditionSkillLevels, {u"1", u"0", u"0", u"0"}, 0, true},
        {cEvent::kConditionSkillLevels, {u"1", u"1", u"9999", u"1"}, 0, false},
        {cEvent::kConditionSkillLevels, {u"0", u"2", u"0", u"0"}, 0, false},
    };
    std::uint32_t id = 70000;
    for (const Case& c : cases) {
        WriteQuest(id, c.kind, c.cells);
        cClientEvent* event = Start(id);
        ASSERT_NE(event, nullptr);
        event->SetConditionCount(c.counter);
        cQuestBoard board;
        ASSERT_TRUE(board.Create(&renderer, 317, 216));
        board.ListOnly(id);
        ASSERT_TRUE(board.BuildRows(true, 14, 12));
        ASSERT_TRUE(board.UpdateProgress(false));
        EXPECT_EQ(event->IsConditionMet(), c.met) << "kind " << c.kind << " counter " << c.counter;
        if (c.kind == cEvent::kConditionMonsters && !c.met) {
            // One bar: the kills so far of the required.
            ASSERT_EQ(board.Rows().size(), 1u);
            EXPECT_FLOAT_EQ(board.Rows()[0].text->GetProgressBar(0)->GetValue(), 2.0f / 3.0f);
            EXPECT_TRUE(board.Rows()[0].labels[0].ends_with(u" - 2/3"));
        }
        ++id;
    }
}

TEST_F(QuestBoardTest, TimedConditionsCountDownAndAreMetWhenElapsed)
{
    EnterGame();
    WriteQuest(70100, cEvent::kConditionTime, {u"90000"});
    cClientEvent* event = Start(70100);
    ASSERT_NE(event, nullptr);
    event->SetConditionStart(clock.now - 30000);
    auto board = MakeBoard();
    board->ListOnly(70100);
    ASSERT_TRUE(board->BuildRows(true, 14, 12));
    ASSERT_TRUE(board->UpdateProgress(false));
    ASSERT_EQ(board->Rows().size(), 1u);
    const QuestBoardRow& row = board->Rows()[0];
    ASSERT_EQ(row.text->GetProgressBarCount(), 1u);
    EXPECT_EQ(row.labels[0], cQuestBoard::TimeLeftLabel(Text(1568), 60000));
    EXPECT_EQ(cQuestBoard::TimeLeftLabel(u"%d:%d:%d", 60000), u"0:1:0");
    // A wait of days still tells its hours.
    EXPECT_EQ(cQuestBoard::TimeLeftLabel(u"%d:%d:%d", (61u * 3600u + 62u) * 1000u + 999u), u"61:1:2");
    EXPECT_FLOAT_EQ(row.text->GetProgressBar(0)->GetValue(), 1.0f / 3.0f);
    EXPECT_FALSE(event->IsConditionMet());
    // The timers run every input step.
    clock.now += 60000;
    ASSERT_TRUE(board->ProcessInput(nullptr, 0));
    EXPECT_TRUE(event->IsConditionMet());
}

TEST_F(QuestBoardTest, FilterEmptinessAndBrokenScripts)
{
    EnterGame();
    // No events at all: no rows, the content only its top margin.
    events->Clear();
    auto board = MakeBoard();
    EXPECT_TRUE(board->Rows().empty());
    EXPECT_EQ(board->ScrollBar().GetContentHeight(), 4);

    // Several running: the filter lists only its own.
    WriteQuest(70200, cEvent::kConditionStages, {u"0", u"1"});
    WriteQuest(70201, cEvent::kConditionStages, {u"0", u"2"});
    WriteQuest(70202, cEvent::kConditionStages, {u"0", u"3"}, 0);
    Start(70200);
    Start(70201);
    Start(70202);
    ASSERT_TRUE(board->BuildRows(true, 14, 12));
    EXPECT_EQ(Listed(*board), (std::vector<std::uint32_t>{70200, 70201}));
    board->ListOnly(70201);
    ASSERT_TRUE(board->BuildRows(false, 16, 14));
    EXPECT_EQ(Listed(*board), (std::vector<std::uint32_t>{70201}));
    EXPECT_TRUE(board->Rows()[0].title.empty());
    // A missing event is skipped.
    board->ListOnly(123456);
    ASSERT_TRUE(board->BuildRows(true, 14, 12));
    EXPECT_TRUE(board->Rows().empty());

    // A negative header number fails the build and the update.
    WriteQuest(70203, cEvent::kConditionStages, {u"0", u"4"}, 1, -1);
    Start(70203);
    board->ListOnly(70203);
    EXPECT_FALSE(board->BuildRows(true, 14, 12));
    EXPECT_FALSE(board->UpdateProgress(false));
}

// The journal of the main menu bar, driven with the window's events.
class QuestDialogTest : public QuestBoardTest {
protected:
    void DialogFrame(cQuestDialog& dialog, std::vector<WindowEvent> windowEvents = {})
    {
        window.QueueFrame(std::move(windowEvents));
        window.Pump();
        UIInputEvent event{};
        int count = 0;
        window.GetMouseState(&event, &count);
        ASSERT_TRUE(dialog.Update(&event, count));
    }
    template <typename Box> void ClickIn(cQuestDialog& dialog, const Box& box)
    {
        const std::int32_t x = box.GetX() + std::int32_t(box.GetWidth()) / 2;
        const std::int32_t y = box.GetY() + std::int32_t(box.GetHeight()) / 2;
        DialogFrame(dialog, {WindowEvent::Move(x, y), WindowEvent::Down(0, x, y)});
        DialogFrame(dialog, {WindowEvent::Up(0, x, y)});
    }
    std::unique_ptr<cQuestDialog> OpenDialog()
    {
        std::unique_ptr<cDialog> panel = cQuestDialog::Make(&app, &renderer);
        EXPECT_NE(panel, nullptr);
        return std::unique_ptr<cQuestDialog>(static_cast<cQuestDialog*>(panel.release()));
    }
};

TEST_F(QuestDialogTest, SelectedQuestShowsItsTitleGoalAndRewards)
{
    GiveHerbQuest();
    EnterGame();
    // Taken up and declined for now: it waits with its herbs in the bag, so
    // its condition is met and it shows "!".
    presenter.answer = 1;
    TakeUp(10001);
    cClientEvent* herbs = events->FindEvent(10001);
    ASSERT_NE(herbs, nullptr);
    WriteQuest(70300, cEvent::kConditionStages, {u"0", u"1"}, 1, 2, 30200);
    Start(70300);

    auto dialog = OpenDialog();
    ASSERT_EQ(dialog->QuestButtons().size(), 2u);
    EXPECT_TRUE(herbs->IsConditionMet());
    // Names whole (on one line or broken at a space); "!" for the met quest,
    // "?" for the other.
    std::u16string shown = dialog->ButtonNames()[0];
    std::replace(shown.begin(), shown.end(), u'\n', u' ');
    EXPECT_EQ(shown, Text(30400));
    EXPECT_EQ(dialog->ButtonMarks(), (std::vector<std::u16string>{u"!", u"?"}));

    // The first is shown: its name, experience, gold, then each item.
    EXPECT_EQ(dialog->Title(), Text(30400));
    EXPECT_EQ(dialog->RewardLabels(),
              (std::vector<std::u16string>{u"30 " + std::u16string(Text(1569)), u"500 " + std::u16string(Text(306)),
                                           ItemName(211) + u" x2", ItemName(209) + u" x1"}));
    EXPECT_EQ(dialog->RewardList().Items().size(), 4u);
    ASSERT_EQ(dialog->Board()->Rows().size(), 1u);
    EXPECT_EQ(dialog->Board()->Rows()[0].eventId, 10001u);
    EXPECT_TRUE(dialog->Board()->Rows()[0].title.empty());
    EXPECT_EQ(dialog->Board()->Rows()[0].goal, u"- " + std::u16string(Text(30403)));

    // Clicking the second replaces the rewards and the board's row.
    ClickIn(*dialog, *dialog->QuestButtons()[1].button);
    EXPECT_EQ(dialog->Title(), Text(30200));
    EXPECT_TRUE(dialog->RewardLabels().empty());
    ASSERT_EQ(dialog->Board()->Rows().size(), 1u);
    EXPECT_EQ(dialog->Board()->Rows()[0].eventId, 70300u);
    EXPECT_TRUE(dialog->Contains(dialog->DescWindow().GetX() + 5, dialog->DescWindow().GetY() + 5));
    EXPECT_FALSE(dialog->Contains(2, 2));
}

TEST_F(QuestDialogTest, ManyQuestsArePagedFiveAtATime)
{
    EnterGame();
    events->Clear();
    for (std::uint32_t id = 70400; id < 70407; ++id) {
        WriteQuest(id, cEvent::kConditionStages, {u"0", u"1"});
        Start(id);
    }
    auto dialog = OpenDialog();
    cPageList& list = dialog->QuestList();
    EXPECT_EQ(dialog->QuestButtons().size(), 7u);
    EXPECT_EQ(list.GetPageCount(), 2);
    EXPECT_EQ(list.PageItems().size(), 5u);
    ClickIn(*dialog, list.PageBox().NextButton());
    EXPECT_EQ(list.GetCurrentPage(), 1);
    ASSERT_EQ(list.PageItems().size(), 2u);
    EXPECT_EQ(list.PageItems()[0], dialog->QuestButtons()[5].button.get());
    // A quest of the second page is shown when clicked.
    ClickIn(*dialog, *dialog->QuestButtons()[6].button);
    ASSERT_EQ(dialog->Board()->Rows().size(), 1u);
    EXPECT_EQ(dialog->Board()->Rows()[0].eventId, 70406u);
}

TEST_F(QuestDialogTest, WithoutQuestsOnlyTheEmptyWindowsShow)
{
    EnterGame();
    events->Clear();
    auto dialog = OpenDialog();
    EXPECT_TRUE(dialog->QuestButtons().empty());
    EXPECT_TRUE(dialog->DescWindow().IsVisible());
    EXPECT_FALSE(dialog->DescWindow().IsEnable());
    EXPECT_FALSE(dialog->TitleBox().IsVisible());
    EXPECT_FALSE(dialog->Board()->IsVisible());
    EXPECT_FALSE(dialog->RewardList().IsVisible());
}

} // namespace
} // namespace Lumra::QuestTest

namespace Lumra::QuestTest {
namespace {

// The main menu bar's quest button opens the journal over its dimmed
// screen; a press beside it closes it again.
TEST_F(QuestRoadTest, MenuBarsQuestButtonOpensTheJournal)
{
    manager->SetQuestJournalMaker(&cQuestDialog::Make);
    EnterGame();
    cQuickDialog* bar = manager->QuickDialog();
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(bar->QuestButton(), nullptr);
    Click(*bar->QuestButton());
    ASSERT_NE(bar->Dialog(), nullptr);
    EXPECT_EQ(bar->GetMode(), 1);
    auto* journal = dynamic_cast<cQuestDialog*>(bar->Dialog());
    ASSERT_NE(journal, nullptr);
    EXPECT_TRUE(journal->IsShown());
    // A press inside the journal keeps it open.
    Click(journal->DescWindow());
    EXPECT_NE(bar->Dialog(), nullptr);
    // A press on the dimmed screen beside it closes it.
    Frame({WindowEvent::Move(4, 900), WindowEvent::Down(0, 4, 900)});
    Frame({WindowEvent::Up(0, 4, 900)});
    EXPECT_EQ(bar->Dialog(), nullptr);
    EXPECT_EQ(bar->GetMode(), 0);
    manager->SetQuestJournalMaker(nullptr);
}

} // namespace
} // namespace Lumra::QuestTest
