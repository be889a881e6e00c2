// The new-pet presentation: pages, OK, closing, the shimmer's flips, the
// gene completion and the species achievement it unlocks.

#include "client/core/AchievementsForSteam.h"
#include "client/pets/GeneMark.h"
#include "client/pets/Pet.h"
#include "client/pets/PetDirectingDlg.h"
#include "client/pets/tests/PetViewFixture.h"
#include "gamedata/DragonGenes.h"
#include "gamedata/GameManager.h"
#include "gamedata/PetGeneticsRecords.h"
#include "platform/RecordingStore.h"

#include <algorithm>
#include <cmath>

namespace Lumra::PetViewTest {
namespace {

// An application whose store has sent its statistics.
class AchievingApp : public StateTest::cIdleApplication {
public:
    // Initialises the store before the achievements object is given its address, so the object
    // starts on a store that is already up.
    AchievingApp()
    {
        store.Init();
        achievements = std::make_unique<cAchievementsForSteam>(&store, 480);
    }
    cAchievementsForSteam* Achievements() const override { return achievements.get(); }
    // Declared before achievements, which holds a pointer to it: members are destroyed in reverse
    // order, so the store outlives its user. Keep this order.
    cRecordingStore store;
    std::unique_ptr<cAchievementsForSteam> achievements;
};

class PetDirectingTest : public PetViewRoadTest {
protected:
    cGameManager& Game() { return *cSingleTone<cGameManager>::GetInstance(); }

    // The genome with, at every described locus, the genotype of the best
    // factor (worst: the lowest) for the species.
    DnaRecord Extreme(DnaRecord genome, std::uint16_t type, bool best, std::size_t onlyEntry = SIZE_MAX)
    {
        // Walks the species' described loci, tries the three genotypes at each and writes the
        // chosen pair into both strands. Loci without a description keep the genes they came with.
        std::vector<GeneHelpEntry> help;
        EXPECT_TRUE(Game().GetGeneHelp(type, help));
        cDragonGenes genes;
        EXPECT_TRUE(UnpackGenome(genome, genes));
        constexpr std::uint8_t kGenotypes[3][2] = {{1, 1}, {1, 0}, {0, 0}};
        for (std::size_t i = 0; i < help.size(); ++i) {
            // SIZE_MAX stands for all entries. With an index, the other loci keep the passed
            // genome's genes, so Extreme(g, type, false, 0) changes at most the first described
            // locus.
            if (onlyEntry != SIZE_MAX && i != onlyEntry) {
                continue;
            }
            int pick = 0;
            float chosen = 0.0f;
            for (int g = 0; g < 3; ++g) {
                std::uint8_t mark = 0;
                float factor = 0.0f;
                Game().GetGeneFactor(type, help[i].chromosome, help[i].locus, kGenotypes[g][0], kGenotypes[g][1], mark,
                                     factor);
                // The first genotype seeds chosen, so the initial 0.0f is not mistaken for a
                // candidate. The comparison is strict, so a tie keeps the earlier genotype:
                // factors 2, 5, 5 pick index 1 for best and index 0 for worst.
                if (g == 0 || (best ? factor > chosen : factor < chosen)) {
                    chosen = factor;
                    pick = g;
                }
            }
            genes.SetGene(help[i].chromosome, 0, help[i].locus, kGenotypes[pick][0]);
            genes.SetGene(help[i].chromosome, 1, help[i].locus, kGenotypes[pick][1]);
        }
        // Packs the genes back into the by-value parameter; the caller's record is untouched.
        genes.GetDragonGenome(genome);
        return genome;
    }

    std::vector<std::string> Unlocked(const AchievingApp& a) const
    {
        std::vector<std::string> calls;
        for (const std::string& call : a.store.Calls()) {
            // Searching backwards from position 0 can match only at the very start, which makes
            // this a prefix test. The prefix is 15 characters with its space, so substr(15) leaves
            // the bare achievement name.
            if (call.rfind("SetAchievement ", 0) == 0) {
                calls.push_back(call.substr(15));
            }
        }
        return calls;
    }

    // A press and release on OK, each frame fed to the dialog.
    void ClickOk()
    {
        const std::int32_t x = dialog.OkButton().GetX() + std::int32_t(dialog.OkButton().GetWidth()) / 2;
        const std::int32_t y = dialog.OkButton().GetY() + std::int32_t(dialog.OkButton().GetHeight()) / 2;
        // The press and the release go in separate frames with an Update after each, so the dialog
        // meets them one after the other, as it would in play.
        Frame({WindowEvent::Move(x, y), WindowEvent::Down(0, x, y)});
        EXPECT_TRUE(dialog.Update());
        Frame({WindowEvent::Up(0, x, y)});
        EXPECT_TRUE(dialog.Update());
    }

    AchievingApp achieving;
    // Declared after achieving, whose address Init receives, so the dialog is destroyed while the
    // application still exists.
    cPetDirectingDlg dialog;
};

TEST_F(PetDirectingTest, EachDragonHasAPageAndOkOnTheLastClosesTheDialog)
{
    EnterGame(3);
    ASSERT_TRUE(dialog.Init(&achieving, &Renderer()));
    EXPECT_TRUE(dialog.Closed()) << "made closed";
    std::vector<DragonInfo> won;
    // The dragons are copied, so each page's genome is compared with the record that was handed to
    // Show.
    for (const auto& dragon : player.GetDragons()) {
        won.push_back(*dragon);
    }
    ASSERT_EQ(won.size(), 3u);
    ASSERT_TRUE(dialog.Show(won));
    ASSERT_FALSE(dialog.Closed());
    ASSERT_TRUE(dialog.Open());
    // The click that ends each pass moves on by one page: pages 0, 1 and 2 are checked in turn,
    // and the third click closes the dialog.
    for (std::size_t page = 0; page < won.size(); ++page) {
        SCOPED_TRACE(page);
        EXPECT_EQ(dialog.PageIndex(), std::int32_t(page));
        ASSERT_NE(dialog.PetModel(), nullptr);
        DnaRecord shownGenome;
        ASSERT_TRUE(dialog.PetModel()->Genes().GetDragonGenome(shownGenome));
        EXPECT_TRUE(shownGenome == won[page].genome);
        std::vector<GeneHelpEntry> help;
        ASSERT_TRUE(Game().GetGeneHelp(won[page].type, help));
        const auto visible = std::count_if(dialog.GeneMarks().begin(), dialog.GeneMarks().end(),
                                           [](const auto& mark) { return mark->IsVisible(); });
        // At most six marks are shown: a species with eight described loci shows six, one with
        // four shows four.
        EXPECT_EQ(std::size_t(visible), std::min<std::size_t>(help.size(), 6));
        EXPECT_FALSE(dialog.GradeText().IsEmpty());
        EXPECT_FALSE(dialog.WindowBack(0).IsEmpty()) << "the information card";
        EXPECT_FALSE(dialog.WindowBack(1).IsEmpty()) << "the gene completion";
        EXPECT_TRUE(dialog.Update());
        ClickOk();
    }
    EXPECT_TRUE(dialog.Closed());
    // Closing also returns the page index to the start, and Render still succeeds on the closed
    // dialog.
    EXPECT_EQ(dialog.PageIndex(), 0);
    EXPECT_TRUE(dialog.Render());
    ASSERT_TRUE(dialog.Release());
    EXPECT_EQ(dialog.PetModel(), nullptr);
    EXPECT_TRUE(dialog.Pages().empty());
}

TEST_F(PetDirectingTest, AnEmptyListLeavesTheDialogClosedAndTheShimmerFlipsEveryHundredMs)
{
    EnterGame();
    ASSERT_TRUE(dialog.Init(&achieving, &Renderer()));
    ASSERT_TRUE(dialog.Show({}));
    EXPECT_TRUE(dialog.Closed());
    ASSERT_TRUE(dialog.Show({*player.GetDragons().front()}));
    ASSERT_TRUE(dialog.Open());
    // A full second is well past the 100 ms interval, so this update is certain to flip and gives
    // a known starting point.
    clock.now += 1000;
    ASSERT_TRUE(dialog.Update());
    const std::uint32_t next = dialog.FlipTime();
    EXPECT_EQ(next, clock.now + 100);
    clock.now += 60;
    ASSERT_TRUE(dialog.Update());
    EXPECT_EQ(dialog.FlipTime(), next) << "not before 100 ms";
    // Counted from the flip at T, the second step reaches T + 120. The next flip is set from the
    // current time, T + 220, not from the missed moment, T + 200.
    clock.now += 60;
    ASSERT_TRUE(dialog.Update());
    EXPECT_EQ(dialog.FlipTime(), clock.now + 100);
    dialog.Close();
    clock.now += 500;
    ASSERT_TRUE(dialog.Update());
    // An update that still ran would be long overdue and would have set exactly this value, so the
    // inequality shows that nothing happened.
    EXPECT_NE(dialog.FlipTime(), clock.now + 100) << "an inactive dialog does nothing";
}

TEST_F(PetDirectingTest, CompleteGenesScoreAHundredPercentAndUnlockTheSpecies)
{
    EnterGame();
    DragonInfo dragon = *player.GetDragons().front();
    std::vector<GeneHelpEntry> help;
    ASSERT_TRUE(Game().GetGeneHelp(dragon.type, help));
    ASSERT_FALSE(help.empty());
    ASSERT_TRUE(dialog.Init(&achieving, &Renderer()));

    dragon.genome = Extreme(dragon.genome, dragon.type, true);
    ASSERT_TRUE(dialog.Show({dragon}));
    EXPECT_FLOAT_EQ(dialog.Completion().percent, 100.0f);
    // Without this, matched equal to best would also hold for zero against zero.
    EXPECT_GT(dialog.Completion().best, 0.0f);
    EXPECT_FLOAT_EQ(dialog.Completion().matched, dialog.Completion().best);
    ASSERT_NE(SpeciesAchievement(dragon.type), nullptr);
    EXPECT_EQ(Unlocked(achieving), std::vector<std::string>{SpeciesAchievement(dragon.type)});

    // One locus at its worst genotype costs percent and unlocks nothing.
    const std::size_t before = Unlocked(achieving).size();
    // Starts from the completed genome, so the first described locus is the one place where the
    // two dragons can differ.
    DragonInfo worse = dragon;
    worse.genome = Extreme(dragon.genome, dragon.type, false, 0);
    GeneCompletion completion;
    ASSERT_TRUE(ComputeGeneCompletion(worse.genome, worse.type, completion));
    // If the genotypes of that locus share one factor, the worst equals the best and there is no
    // loss to observe; the checks run only when there is one.
    if (completion.matched < completion.best) {
        ASSERT_TRUE(dialog.Show({worse}));
        EXPECT_LT(dialog.Completion().percent, 100.0f);
        // The percentage is rounded half up to a whole number: 7 matched of 8 is 87.5, shown as
        // 88.
        EXPECT_EQ(dialog.Completion().percent,
                  std::floor(dialog.Completion().matched / dialog.Completion().best * 100.0f + 0.5f));
        EXPECT_EQ(Unlocked(achieving).size(), before);
    }
}

TEST(PetDirectingAchievements, EverySpeciesHasItsStoreNameAndOthersNone)
{
    // The second number in a name is the type less one: type 1 has 0, type 9 has 8 and type 25 has
    // 24. Types 0 and 26, just outside the range, give null.
    EXPECT_STREQ(SpeciesAchievement(1), "ACHIEVEMENT_1_0_GURI");
    EXPECT_STREQ(SpeciesAchievement(9), "ACHIEVEMENT_1_8_SUCCUBUS");
    EXPECT_STREQ(SpeciesAchievement(25), "ACHIEVEMENT_1_24_SNAIL_MAIDEN");
    EXPECT_EQ(SpeciesAchievement(0), nullptr);
    EXPECT_EQ(SpeciesAchievement(26), nullptr);
}

} // namespace
} // namespace Lumra::PetViewTest
