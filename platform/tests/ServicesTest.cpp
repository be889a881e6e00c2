/*
 * Exercises the recording message box, store and render hook, which log calls and give scripted or
 * remembered answers, along with the null message box and store. The store has a life cycle: Init
 * must come before achievements are set, and after Shutdown requests fail again.
 */
#include "platform/MessageBox.h"
#include "platform/RecordingMessageBox.h"
#include "platform/RecordingStore.h"
#include "platform/RenderHook.h"
#include "platform/Store.h"

#include <gtest/gtest.h>

namespace Lumra {
namespace {

TEST(MessageBoxTest, ScriptedAnswersThenTheFirstButton)
{
    cRecordingMessageBox box;
    box.QueueAnswer(kIDNo);
    EXPECT_EQ(box.Show(u"Quit the game?", u"Wyrmhollow", kMBYesNo), kIDNo);
    // The one queued answer is used up, so the box falls back to the first button of its set, Yes.
    EXPECT_EQ(box.Show(u"Quit the game?", u"Wyrmhollow", kMBYesNo), kIDYes);
    EXPECT_EQ(box.Show(u"Saved.", u"Wyrmhollow", kMBOk), kIDOk);
    ASSERT_EQ(box.ShownBoxes().size(), 3u);
    EXPECT_EQ(box.ShownBoxes()[2].text, u"Saved.");
    EXPECT_EQ(box.ShownBoxes()[0].buttons, kMBYesNo);

    cNullMessageBox null;
    EXPECT_EQ(null.Show(u"x", u"y", kMBOkCancel), kIDOk);
}

TEST(StoreTest, RecordingStoreKeepsWhatWasSetWhileRunning)
{
    cRecordingStore store;
    // Starts as true, so the false read below must have been written by the store.
    bool achieved = true;
    EXPECT_FALSE(store.SetAchievement("ACHIEVEMENT_1_0_GURI")); // before Init
    ASSERT_TRUE(store.Init());
    EXPECT_TRUE(store.GetAchievement("ACHIEVEMENT_1_0_GURI", achieved));
    EXPECT_FALSE(achieved);
    EXPECT_TRUE(store.SetAchievement("ACHIEVEMENT_1_0_GURI"));
    EXPECT_TRUE(store.GetAchievement("ACHIEVEMENT_1_0_GURI", achieved));
    EXPECT_TRUE(achieved);
    std::int32_t value = 0;
    EXPECT_FALSE(store.GetStat("eggs", value));
    EXPECT_TRUE(store.SetStat("eggs", 3));
    EXPECT_TRUE(store.GetStat("eggs", value));
    EXPECT_EQ(value, 3);
    EXPECT_TRUE(store.StoreStats());
    store.RunCallbacks();
    store.Shutdown();
    EXPECT_FALSE(store.StoreStats());
    EXPECT_EQ(store.CallbackRuns(), 1);
    // Refused calls are logged too, the first SetAchievement and the last StoreStats among them.
    // Reads and RunCallbacks are not; the latter has its own counter.
    EXPECT_EQ(store.Calls(), (std::vector<std::string>{"SetAchievement ACHIEVEMENT_1_0_GURI", "Init",
                                                       "SetAchievement ACHIEVEMENT_1_0_GURI", "SetStat eggs 3",
                                                       "StoreStats", "Shutdown", "StoreStats"}));

    cNullStore null;
    EXPECT_FALSE(null.Init());
    EXPECT_FALSE(null.GetAchievement("ACHIEVEMENT_1_0_GURI", achieved));
    // The flag was true from the recording store: the null store clears it although it returns
    // false.
    EXPECT_FALSE(achieved);
}

TEST(RenderHookTest, RecordsTheFrame)
{
    cRecordingRenderHook hook;
    ASSERT_TRUE(hook.Initialize(640, 960));
    // The scripted failure affects BeginFrame alone; Present still succeeds and both are logged.
    hook.beginFrameResult = false;
    EXPECT_FALSE(hook.BeginFrame());
    EXPECT_TRUE(hook.Present());
    EXPECT_EQ(hook.Calls(), (std::vector<std::string>{"Initialize 640 960", "BeginFrame", "Present"}));
}

} // namespace
} // namespace Lumra
