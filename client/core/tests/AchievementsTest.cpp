// The store achievements over the local store: what is unlocked is written
// once, read back at the next start, and nothing unlocks without a store.

#include "client/core/AchievementsForSteam.h"
#include "framework/testkit/TempDir.h"
#include "platform/LocalStore.h"
#include "platform/RecordingStore.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

namespace Lumra {
namespace {

// Checks cAchievementsForSteam against stores of increasing substance: a null pointer or
// cNullStore, a cRecordingStore that lists the calls it gets, and a cLocalStore backed by a text
// file. The achievements object reads the store when it is constructed, so a test must start the
// store and put earlier unlocks into it first. Unlock then passes through to the store, and the
// tests compare its result, the table entry and the store's calls or file. The last test leaves
// the achievements out and reads a damaged file through cLocalStore alone.
constexpr const char* kCredits = cAchievementsForSteam::kThankYouForPlaying;

std::string ReadAll(const std::string& path)
{
    // Binary mode keeps line ends as they are on disk, so the exact comparisons with "\n" hold on
    // Windows too. A file that cannot be opened gives an empty string.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST(AchievementsTest, TableStartsWithTheShortNames)
{
    // The table is complete without a store; only the achieved flags depend on one.
    cAchievementsForSteam achievements(nullptr);
    const auto& table = achievements.Entries();
    ASSERT_EQ(table.size(), 26u);
    for (std::size_t i = 0; i < table.size(); ++i) {
        // An entry's id equals its position, so inserting or reordering entries changes ids and
        // fails here.
        EXPECT_EQ(table[i].id, std::int32_t(i));
        EXPECT_FALSE(table[i].achieved);
        EXPECT_STREQ(table[i].description, "");
    }
    EXPECT_STREQ(table[0].apiName, "ACHIEVEMENT_1_0_GURI");
    EXPECT_STREQ(table[16].name, "Nine-tails");
    EXPECT_STREQ(table[25].apiName, kCredits);
    EXPECT_STREQ(table[25].name, "Thank You for Playing!");
}

TEST(AchievementsTest, WithoutAStoreNothingIsReceivedOrUnlocked)
{
    cNullStore none;
    // The casts give both elements one type, which the braced list needs to be deduced.
    for (cStore* store : {static_cast<cStore*>(nullptr), static_cast<cStore*>(&none)}) {
        cAchievementsForSteam achievements(store);
        EXPECT_FALSE(achievements.IsStatsReceived());
        EXPECT_FALSE(achievements.Unlock(kCredits));
        EXPECT_FALSE(achievements.Find(kCredits)->achieved);
    }
    // A store that has not started answers nothing either.
    cRecordingStore stopped;
    cAchievementsForSteam achievements(&stopped);
    EXPECT_FALSE(achievements.IsStatsReceived());
    EXPECT_FALSE(achievements.Unlock(kCredits));
    EXPECT_TRUE(stopped.Calls().empty());
}

TEST(AchievementsTest, StatisticsOfAnotherGameOrAFailedResultAreIgnored)
{
    cRecordingStore store;
    store.Init();
    // Set before the achievements are built, so finding it below proves that construction fills
    // the table.
    store.SetAchievement("ACHIEVEMENT_1_4_FOX");
    cAchievementsForSteam achievements(&store, 480);
    ASSERT_TRUE(achievements.IsStatsReceived());
    EXPECT_EQ(achievements.GameId(), 480u);
    EXPECT_TRUE(achievements.Find("ACHIEVEMENT_1_4_FOX")->achieved);

    // Changes the store behind the table's back. The first callback has the right game but result
    // 2, the second a good result but game 481; had either refilled the table, HARPY would show as
    // achieved.
    store.SetAchievement("ACHIEVEMENT_1_5_HARPY");
    achievements.OnUserStatsReceived(480, 2);
    achievements.OnUserStatsReceived(481, cAchievementsForSteam::kResultOK);
    EXPECT_FALSE(achievements.Find("ACHIEVEMENT_1_5_HARPY")->achieved);
    // A second success refills the table.
    achievements.OnUserStatsReceived(480, cAchievementsForSteam::kResultOK);
    EXPECT_TRUE(achievements.Find("ACHIEVEMENT_1_5_HARPY")->achieved);
}

TEST(AchievementsTest, UnlockingTwiceSetsAndStoresTwice)
{
    cRecordingStore store;
    store.Init();
    cAchievementsForSteam achievements(&store);
    ASSERT_TRUE(achievements.Unlock(kCredits));
    ASSERT_TRUE(achievements.Unlock(kCredits));
    // Unlock does not filter repeats: two calls give two pairs of SetAchievement and StoreStats.
    // Avoiding needless writes is left to the store.
    const std::vector<std::string> expected = {"Init", std::string("SetAchievement ") + kCredits, "StoreStats",
                                               std::string("SetAchievement ") + kCredits, "StoreStats"};
    EXPECT_EQ(store.Calls(), expected);
}

TEST(AchievementsTest, AnUnlockIsWrittenOnceAndSurvivesARestart)
{
    TestKit::cTempDir dir;
    const std::string path = dir.File("achievements.txt");
    {
        cLocalStore store(path);
        ASSERT_TRUE(store.Init());
        cAchievementsForSteam achievements(&store);
        ASSERT_TRUE(achievements.IsStatsReceived()) << "the local store has its statistics at start";
        EXPECT_FALSE(achievements.Find(kCredits)->achieved);
        ASSERT_TRUE(achievements.Unlock(kCredits));
        ASSERT_TRUE(achievements.Unlock(kCredits));
        // The second unlock still succeeds, but it changes nothing, so the file is not written
        // again.
        EXPECT_EQ(store.Writes(), 1);
        EXPECT_TRUE(achievements.Find(kCredits)->achieved);
        store.Shutdown();
    }
    EXPECT_EQ(ReadAll(path), std::string("achievement ") + kCredits + "\n");

    cLocalStore again(path);
    ASSERT_TRUE(again.Init());
    cAchievementsForSteam restarted(&again);
    EXPECT_TRUE(restarted.Find(kCredits)->achieved);
    EXPECT_FALSE(restarted.Find("ACHIEVEMENT_1_0_GURI")->achieved);
    ASSERT_TRUE(restarted.Unlock("ACHIEVEMENT_1_0_GURI"));
    // The count belongs to this store object, so it is 1 although the file has now been written
    // twice.
    EXPECT_EQ(again.Writes(), 1);
    // The write keeps the entry loaded from the earlier run, and the lines do not follow the order
    // of unlocking.
    EXPECT_EQ(ReadAll(path), std::string("achievement ACHIEVEMENT_1_0_GURI\nachievement ") + kCredits + "\n");
}

TEST(AchievementsTest, LocalStoreSkipsLinesItCannotRead)
{
    TestKit::cTempDir dir;
    // Only the IMP line and "stat plays 12" are well formed. The others lack a name, start with an
    // unknown word, have a number with a trailing letter, or carry an extra word.
    dir.Write("achievements.txt", "achievement ACHIEVEMENT_1_1_IMP\nachievement\nrubbish line here\n"
                                  "stat plays 12\nstat broken 1x\nachievement ACHIEVEMENT_1_2_FAIRY extra\n");
    cLocalStore store(dir.File("achievements.txt"));
    ASSERT_TRUE(store.Init());
    bool achieved = false;
    EXPECT_TRUE(store.GetAchievement("ACHIEVEMENT_1_1_IMP", achieved));
    EXPECT_TRUE(achieved);
    // The flag is still true from IMP, so the next check passes only if this call sets it to
    // false.
    store.GetAchievement("ACHIEVEMENT_1_2_FAIRY", achieved);
    EXPECT_FALSE(achieved);
    std::int32_t value = 0;
    EXPECT_TRUE(store.GetStat("plays", value));
    EXPECT_EQ(value, 12);
    EXPECT_FALSE(store.GetStat("broken", value));
    // Names with blanks or line breaks could not be read back: refused.
    EXPECT_FALSE(store.SetAchievement("two words"));
    EXPECT_FALSE(store.SetAchievement("line\nbreak"));
    // Nothing changed: nothing is written.
    EXPECT_TRUE(store.StoreStats());
    // Skipped lines do not count as a change either, so the damaged file stays as it was found.
    EXPECT_EQ(store.Writes(), 0);
}

} // namespace
} // namespace Lumra
