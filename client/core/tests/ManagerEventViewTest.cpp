/*
 * Plays an event's talk lines, popups and quest rewards through the manager's message prompt and
 * checks what the player would be shown. The view keeps no box of its own: it asks the manager,
 * which asks the scripted presenter, and the presenter records each text and button kind and
 * returns the answer a test has set.
 */
#include "client/core/GameStateManager.h"
#include "client/core/ManagerEventView.h"
#include "client/core/MessagePrompt.h"
#include "client/testkit/ScriptedPresenter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace Lumra {
namespace {

class ManagerEventViewTest : public ::testing::Test {
protected:
    void SetUp() override { manager.SetMessagePrompt(&prompt); }
    TestKit::ScriptedPresenter prompt;
    cGameStateManager manager;
    // Built from manager, so it has to stay declared below it.
    cManagerEventView view{manager};
};

TEST_F(ManagerEventViewTest, TalkLineIsClickedThroughOnlyOnceTheBoxIsAnswered)
{
    EXPECT_FALSE(view.IsTalkClickedThrough(0)); // nothing said yet
    EXPECT_TRUE(prompt.shown.empty());
    view.Talk(u"The hatchery needs herbs.", 3, 1);
    // A poll asks the box again while the line is unanswered, which is why this -1 and the 0 below
    // leave the same text in prompt.shown twice.
    prompt.answer = -1; // the game stopping: the line stays
    EXPECT_FALSE(view.IsTalkClickedThrough(3));
    prompt.answer = 0;
    EXPECT_TRUE(view.IsTalkClickedThrough(3));
    EXPECT_EQ(prompt.shown, (std::vector<std::u16string>{u"The hatchery needs herbs.", u"The hatchery needs herbs."}));
    EXPECT_EQ(prompt.kinds, (std::vector<int>{0, 0}));
    view.EndTalk();
    EXPECT_FALSE(view.IsTalkClickedThrough(3));
    EXPECT_EQ(prompt.shown.size(), 2u);
}

TEST_F(ManagerEventViewTest, PopupButtonsMapToTheManagersKinds)
{
    prompt.answer = 1;
    EXPECT_EQ(view.ShowMessageBox(u"Go?", 2), 1);
    EXPECT_EQ(view.ShowMessageBox(u"Done.", 1), 1);
    EXPECT_EQ(prompt.kinds, (std::vector<int>{1, 0}));
    // With no prompt installed the call still returns, with the same -1 that stands for an
    // unanswered box.
    manager.SetMessagePrompt(nullptr);
    EXPECT_EQ(view.ShowMessageBox(u"Nobody sees this.", 1), -1);
}

TEST_F(ManagerEventViewTest, QuestCompleteListsHeadingNameAndEveryReward)
{
    const std::vector<QuestPopupReward> rewards{
        {20, 0, QuestPopupReward::kExp}, {3, 1, QuestPopupReward::kItem}, {1500, 0, QuestPopupReward::kGold}};
    view.ShowQuestComplete(u"Quest Complete!", u"Pest Control", rewards, 0xFFEDFFADu);
    ASSERT_EQ(prompt.shown.size(), 1u);
    const std::u16string& text = prompt.shown[0];
    EXPECT_TRUE(text.starts_with(u"Quest Complete!\nPest Control\n"));
    // Four breaks make five lines: heading, name and one for each of the three rewards.
    EXPECT_EQ(std::count(text.begin(), text.end(), u'\n'), 4);
    EXPECT_NE(text.find(u"+20"), std::u16string::npos);
    EXPECT_NE(text.find(u" x3"), std::u16string::npos);
    EXPECT_NE(text.find(u"+1,500"), std::u16string::npos);
    // Nothing but the name: one line.
    EXPECT_EQ(cManagerEventView::QuestCompleteText(u"", u"Pest Control", {}), u"Pest Control");
}

} // namespace
} // namespace Lumra
