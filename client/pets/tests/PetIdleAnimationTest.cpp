// A shown dragon of the player moving on its own: the shipped model with its
// reaction sets, driven by the game clock and the seeded game generator
// through the player model's Update.

#include "client/core/Player.h"
#include "client/pets/Pet.h"
#include "client/pets/PetIdleAnimation.h"
#include "framework/GameRandom.h"
#include "framework/SingleTone.h"
#include "framework/testkit/FakeClock.h"
#include "framework/testkit/TempDir.h"
#include "gamedata/GameManager.h"
#include "graphics/SkelAnimBone.h"
#include "ui/testkit/RecordingRenderer.h"

#include <gtest/gtest.h>

#include <vector>

namespace Lumra {
namespace {

constexpr std::uint32_t kDragon = 31;
// About 30 frames a second, the rate at which the set lengths below are counted.
constexpr std::uint32_t kFrameMs = 33;

class PetIdleAnimationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The script text is shared by the whole process, so it is emptied before and after each
        // test to keep one test's text out of the next.
        PetScriptText().clear();
        SeedGameRandom(20261215);
        ASSERT_TRUE(player.ResetDragonList(1));
        dragon = player.GetDragons()[0].get();
        dragon->id = kDragon;
        dragon->type = 1;
        // Despite the name, 1 marks a hatched dragon; the egg test below sets 0.
        dragon->is_hatching = 1;
        dragon->status.level = 7;
        pet.SetPlayer(&player);
        ASSERT_TRUE(pet.Init(&renderer, kDragon, true, nullptr, 0));
        ASSERT_TRUE(pet.CreateModel(0));
    }
    void TearDown() override
    {
        player.PetMotions().clear();
        PetScriptText().clear();
        SeedGameRandom(1);
    }

    struct Play {
        std::uint32_t at;
        std::size_t set;
    };
    // Frames of 33 ms for `ms`; every animation started, with its time.
    void Run(std::uint32_t ms, std::vector<Play>& plays)
    {
        // The reference is taken once for the whole run, so the motion must be attached before Run
        // and must not be replaced during it.
        const cPetAnimationPlayer& model = Model();
        // The last frame may pass the limit: 10000 ms takes 304 frames, 10032 ms of clock time.
        for (std::uint32_t t = 0; t < ms; t += kFrameMs) {
            clock.Advance(kFrameMs);
            // Compares the count of starts rather than the current set, because an idle cycle
            // followed by another idle leaves the set unchanged.
            const std::int32_t before = model.Plays();
            ASSERT_TRUE(pet.Update());
            ASSERT_TRUE(player.Update());
            if (model.Plays() != before) {
                plays.push_back({clock.Now(), model.CurrentSet()});
            }
        }
    }
    const cPetAnimationPlayer& Model()
    {
        // The cast is unchecked: it needs an attached motion at the front of the list, with a
        // cPetAnimationPlayer as its model.
        return static_cast<const cPetAnimationPlayer&>(*player.PetMotions().front()->model);
    }

    // Declared first, so the game directory is the working directory while the later members are
    // built and destroyed.
    TestKit::cScopedCwd cwd{WYRM_GAME_DIR};
    TestKit::cFakeClock clock;
    cRecordingRenderer renderer{640, 480};
    cPlayer player{cSingleTone<cGameManager>::GetInstance()};
    // Borrowed from the player's list; do not use it once the dragon has been deleted from the
    // player.
    DragonInfo* dragon = nullptr;
    cPet pet;
};

TEST_F(PetIdleAnimationTest, IdlesAndNowAndThenReactsWhenTheIdleCycleEnds)
{
    const std::uint32_t start = clock.Now();
    // Seeds again right before attaching, so both runs of this test begin from the same generator
    // state whatever SetUp drew.
    SeedGameRandom(20261215);
    PetIdleMotion* motion = AttachIdleMotion(player, pet);
    ASSERT_NE(motion, nullptr);
    EXPECT_EQ(motion->kind, 2) << "level 7 roars";
    EXPECT_EQ(Model().CurrentSet(), kPetSetIdle);
    ASSERT_EQ(player.PetMotions().size(), 1u);

    std::vector<Play> plays;
    // An idle cycle lasts 47 * 1000 / 30 = 1566 ms, so three minutes hold roughly 115 cycles,
    // enough to count the rare reactions.
    Run(180000, plays);
    ASSERT_GT(plays.size(), 40u);
    int reactions = 0;
    std::uint32_t last = start;
    std::size_t lastSet = kPetSetIdle;
    // One cycle of a once-played set at 30 frames a second, less a frame of slack.
    const auto lengthMs = [](std::size_t set) -> std::uint32_t {
        switch (set) {
        case kPetSetIdle:
            return 47 * 1000 / 30;
        case kPetSetHop:
            return 35 * 1000 / 30;
        case kPetSetFlap:
            return 39 * 1000 / 30;
        case kPetSetRoar:
            return 47 * 1000 / 30;
        default:
            return 0;
        }
    };
    for (const Play& play : plays) {
        EXPECT_TRUE(play.set == kPetSetIdle || play.set == kPetSetHop || play.set == kPetSetFlap ||
                    play.set == kPetSetRoar)
            << play.set;
        // Each animation runs to its end before the next begins.
        EXPECT_GE(play.at - last + 2 * kFrameMs, lengthMs(lastSet)) << "at " << play.at;
        // For an idle cycle of 1566 ms the next start must come between 1500 and 1665 ms later.
        // The lower check adds its slack to the elapsed time, since subtracting it from an
        // unsigned length of 0 would wrap.
        EXPECT_LE(play.at - last, lengthMs(lastSet) + 3 * kFrameMs) << "at " << play.at;
        reactions += play.set != kPetSetIdle ? 1 : 0;
        last = play.at;
        lastSet = play.set;
    }
    // About one cycle in ten reacts.
    EXPECT_GE(reactions, 3);
    EXPECT_LE(reactions, std::int32_t(plays.size()) / 4);

    // The same seed plays the same reactions at the same times.
    DetachIdleMotion(player, kDragon);
    SeedGameRandom(20261215);
    AttachIdleMotion(player, pet);
    std::vector<Play> again;
    Run(180000, again);
    ASSERT_EQ(again.size(), plays.size());
    for (std::size_t i = 0; i < plays.size(); ++i) {
        EXPECT_EQ(again[i].set, plays[i].set) << i;
    }
}

TEST_F(PetIdleAnimationTest, AnUnwellDragonSlumpsOnceTheIdleEnds)
{
    const std::uint32_t start = clock.Now();
    AttachIdleMotion(player, pet);
    // The health drops after the idle has begun, so the running cycle is finished first and the
    // slump follows it.
    dragon->health = 2;
    std::vector<Play> plays;
    Run(10000, plays);
    ASSERT_GE(plays.size(), 3u);
    for (const Play& play : plays) {
        EXPECT_EQ(play.set, kPetSetUnwell);
    }
    EXPECT_EQ(player.PetMotions().front()->state, PetIdleMotion::kStateUnwell);
    // The first slump is due within 1566 + 66 = 1632 ms of the start.
    EXPECT_LE(plays.front().at, start + 47 * 1000 / 30 + 2 * kFrameMs) << "at the end of the first idle";
}

TEST_F(PetIdleAnimationTest, EggsStayStillAndYoungDragonsHaveNoRoar)
{
    dragon->status.level = 2;
    EXPECT_EQ(AttachIdleMotion(player, pet)->kind, 1);
    dragon->is_hatching = 0;
    // The model is built again because the dragon has just become an egg, and the motion attached
    // next must go with the egg's model.
    ASSERT_TRUE(pet.CreateModel(0));
    PetIdleMotion* egg = AttachIdleMotion(player, pet);
    EXPECT_EQ(egg->kind, 0);
    EXPECT_EQ(player.PetMotions().size(), 1u) << "attaching again replaces the record";
    std::vector<Play> plays;
    Run(10000, plays);
    EXPECT_TRUE(plays.empty());

    EXPECT_TRUE(DetachIdleMotion(player, kDragon));
    // The first call removed the record, so a second finds nothing and reports false.
    EXPECT_FALSE(DetachIdleMotion(player, kDragon));
    EXPECT_TRUE(player.PetMotions().empty());
}

TEST_F(PetIdleAnimationTest, ADragonThatLeavesThePlayerFailsThePlayersUpdate)
{
    AttachIdleMotion(player, pet);
    ASSERT_TRUE(player.DeleteDragon(kDragon));
    bool failed = false;
    // A hundred frames are 3300 ms, more than two idle cycles, so a failure due at the end of the
    // first falls well inside the loop.
    for (int i = 0; i < 100 && !failed; ++i) {
        clock.Advance(kFrameMs);
        // The pet's own update keeps succeeding after the dragon has left; the failure comes from
        // the player's.
        ASSERT_TRUE(pet.Update());
        failed = !player.Update();
    }
    EXPECT_TRUE(failed) << "at the end of the idle cycle";
}

} // namespace
} // namespace Lumra
