// A dragon's idle motion as its state machine: the idle cycle, the reaction
// chosen by level and two draws of the game's generator, the unwell loop, the
// played sequence, and the player model running every record.

#include "client/core/PetIdleMotion.h"
#include "client/core/Player.h"
#include "framework/GameRandom.h"

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <vector>

namespace Lumra {
namespace {

// Steps idle-motion records by hand with scripted doubles. Handles carry their index, a fake
// player logs each index it is asked to play, and a scripted generator hands out draws in order. A
// test sets the draws, marks the running animation as ended, calls Update once and compares the
// log with the expected indices. The fixture installs its generator globally before each test. The
// last test hands the record to the player model, which runs and then releases it.
struct Clip final : cPetMotionHandle {
    explicit Clip(std::size_t i) : index(i) {}
    std::size_t index;
};

// Records what it was asked to play; a test says when the animation ends.
class cFakeMotionPlayer final : public cPetMotionPlayer {
public:
    explicit cFakeMotionPlayer(std::vector<std::size_t>& log) : m_log(log) {}
    bool Play(const cPetMotionHandle& handle) override
    {
        // The cast holds because MakeMotion fills the handle list with Clip objects and nothing
        // else.
        m_log.push_back(static_cast<const Clip&>(handle).index);
        // Starting a clip clears the end flag, so an Update that follows sees it running until a
        // test raises the flag again.
        ended = false;
        return true;
    }
    bool IsEnded() const override { return ended; }
    bool ended = false;

private:
    std::vector<std::size_t>& m_log;
};

// Draws from a script, in order.
class cScriptedRandom final : public cRandomSource {
public:
    int Next() override
    {
        // An unscripted draw fails the test but still returns 0, so the step can finish. Tests
        // with an empty script rely on this to prove that nothing was drawn.
        if (draws.empty()) {
            ADD_FAILURE() << "an unexpected draw";
            return 0;
        }
        const int next = draws.front();
        draws.pop_front();
        return next;
    }
    std::deque<int> draws;
};

class PetIdleMotionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetGameRandomSource(&random);
        ASSERT_TRUE(player.ResetDragonList(1));
        dragon = player.GetDragons()[0].get();
        dragon->id = 501;
        dragon->status.level = 3;
        motion = MakeMotion(2);
    }
    // The generator is a fixture member, so the global pointer must be cleared before it is
    // destroyed.
    void TearDown() override { SetGameRandomSource(nullptr); }

    // Builds a record with one Clip per handle slot and repoints fakePlayer at the new record's
    // player. EndAndStep therefore works only on the record made last; an earlier one would not
    // see its clip end.
    std::unique_ptr<PetIdleMotion> MakeMotion(std::int32_t kind)
    {
        auto made = std::make_unique<PetIdleMotion>();
        made->petKey = 501;
        made->kind = kind;
        for (std::size_t i = 0; i < PetIdleMotion::kHandleCount; ++i) {
            made->handles.push_back(std::make_unique<Clip>(i));
        }
        auto fake = std::make_unique<cFakeMotionPlayer>(played);
        fakePlayer = fake.get();
        made->model = std::move(fake);
        return made;
    }
    // The current animation ends and the record takes its step.
    bool EndAndStep(PetIdleMotion& m)
    {
        fakePlayer->ended = true;
        return m.Update(player);
    }

    cScriptedRandom random;
    cPlayer player;
    DragonInfo* dragon = nullptr;
    std::vector<std::size_t> played;
    cFakeMotionPlayer* fakePlayer = nullptr;
    std::unique_ptr<PetIdleMotion> motion;
};

TEST_F(PetIdleMotionTest, IdleWaitsForTheEndOfTheCycleThenRollsOneInTen)
{
    ASSERT_TRUE(motion->SetState(0, 0));
    EXPECT_EQ(played, (std::vector<std::size_t>{0}));
    ASSERT_TRUE(motion->Update(player));
    EXPECT_EQ(played.size(), 1u) << "nothing while the idle plays";

    // The roll counts modulo 100 and reacts below 10: 110 leaves 10 and replays the idle, 100
    // leaves 0 and reacts. Only a reacting roll takes a second draw, hence the extra script entry.
    struct Case {
        int roll;
        bool reacts;
    } const cases[] = {{10, false}, {99, false}, {110, false}, {9, true}, {100, true}, {0, true}};
    for (const Case& c : cases) {
        played.clear();
        random.draws = {c.roll};
        if (c.reacts) {
            random.draws.push_back(0); // slot 0: the first reaction
        }
        ASSERT_TRUE(EndAndStep(*motion)) << c.roll;
        ASSERT_EQ(played.size(), 1u) << c.roll;
        EXPECT_EQ(played[0], c.reacts ? 1u : 0u) << "roll " << c.roll;
        EXPECT_EQ(motion->state, 0) << "the state stays idle";
        EXPECT_TRUE(random.draws.empty()) << c.roll;
    }
}

// The first draw, 0, forces a reaction and the second picks it. At level 3 the cases fit a draw
// taken modulo 12: below 5 plays handle 1, below 10 plays 2, and 10 or 11 plays 14, so 22 leaves
// 10 and plays 14. Kind 1 plays nothing in those last two slots. At level 0 parity decides: even
// plays 2, odd plays 1.
TEST_F(PetIdleMotionTest, TheReactionFollowsLevelAndKind)
{
    struct Case {
        std::int32_t kind;
        std::uint32_t level;
        int draw;
        int handle; // -1: nothing plays
    } const cases[] = {
        {2, 3, 0, 1},  {2, 3, 4, 1},   {2, 3, 5, 2},   {2, 3, 9, 2},     {2, 3, 10, 14}, {2, 3, 11, 14},
        {2, 3, 12, 1}, {2, 3, 22, 14}, {1, 3, 10, -1}, {1, 3, 11, -1},   {1, 3, 17, 2},  {2, 0, 0, 2},
        {2, 0, 10, 2}, {2, 0, 1, 1},   {1, 0, 11, 1},  {2, 0, 32766, 2},
    };
    for (const Case& c : cases) {
        auto m = MakeMotion(c.kind);
        dragon->status.level = c.level;
        played.clear();
        random.draws = {0, c.draw};
        ASSERT_TRUE(EndAndStep(*m));
        const std::vector<std::size_t> expected =
            c.handle < 0 ? std::vector<std::size_t>{} : std::vector<std::size_t>{std::size_t(c.handle)};
        EXPECT_EQ(played, expected) << "kind " << c.kind << " level " << c.level << " draw " << c.draw;
    }
}

TEST_F(PetIdleMotionTest, AKindOneExtraRollPlaysNothingAndRollsAgainAtTheNextEnd)
{
    auto m = MakeMotion(1);
    // 5 passes the one-in-ten roll and 10 lands on the slot that kind 1 leaves silent. With no
    // Play call, the end flag stays raised.
    random.draws = {5, 10};
    ASSERT_TRUE(EndAndStep(*m));
    EXPECT_TRUE(played.empty());
    // The idle that ended is still the current animation: the next frame rolls again.
    random.draws = {50};
    ASSERT_TRUE(m->Update(player));
    EXPECT_EQ(played, (std::vector<std::size_t>{0}));
}

TEST_F(PetIdleMotionTest, AnUnwellDragonSlumpsInALoopWithoutDrawing)
{
    dragon->health = 4;
    for (std::int32_t kind : {1, 2}) {
        auto m = MakeMotion(kind);
        played.clear();
        ASSERT_TRUE(EndAndStep(*m));
        EXPECT_EQ(m->state, 6);
        // This step does not raise the end flag itself. Four steps leave just three plays, so the
        // loop is not restarted on every frame.
        ASSERT_TRUE(m->Update(player));
        ASSERT_TRUE(EndAndStep(*m));
        ASSERT_TRUE(EndAndStep(*m));
        const std::size_t unwell = kind == 1 ? 11 : 12;
        EXPECT_EQ(played, (std::vector<std::size_t>{unwell, unwell, unwell})) << kind;
    }
    EXPECT_TRUE(random.draws.empty());
}

TEST_F(PetIdleMotionTest, KindZeroChangesStatesButNeverPlays)
{
    auto m = MakeMotion(0);
    for (std::int32_t s : {0, 1, 2, 3, 4, 6}) {
        ASSERT_TRUE(m->SetState(s, s));
        EXPECT_EQ(m->state, s);
    }
    ASSERT_TRUE(m->SetState(0, 0));
    random.draws = {0, 0};
    ASSERT_TRUE(EndAndStep(*m));
    EXPECT_TRUE(played.empty());
}

TEST_F(PetIdleMotionTest, ThePlayedSequenceRunsItsAnimationsThenRaisesDone)
{
    ASSERT_TRUE(motion->SetState(2, 2));
    ASSERT_TRUE(motion->Update(player));
    // Six ends cover the whole run: clip 4, clip 5 three times and clip 6, with state 4 and the
    // done flag reached after them.
    for (int i = 0; i < 6; ++i) {
        ASSERT_TRUE(EndAndStep(*motion));
    }
    EXPECT_EQ(played, (std::vector<std::size_t>{4, 5, 5, 5, 6}));
    EXPECT_EQ(motion->state, 4);
    EXPECT_EQ(motion->done, 1);

    played.clear();
    ASSERT_TRUE(motion->SetState(1, 1));
    EXPECT_EQ(motion->done, 0);
    ASSERT_TRUE(motion->Update(player));
    EXPECT_EQ(motion->done, 0) << "not before the end";
    ASSERT_TRUE(EndAndStep(*motion));
    EXPECT_EQ(motion->done, 1);
    EXPECT_EQ(played, (std::vector<std::size_t>{3}));

    for (std::int32_t resting : {5, 7, 8, 9}) {
        played.clear();
        ASSERT_TRUE(motion->SetState(resting, resting));
        ASSERT_TRUE(EndAndStep(*motion));
        EXPECT_TRUE(played.empty()) << resting;
        EXPECT_EQ(motion->state, resting);
    }
}

TEST_F(PetIdleMotionTest, DisabledOrModelLessRecordsDoNothing)
{
    motion->enabled = 0;
    ASSERT_TRUE(EndAndStep(*motion));
    EXPECT_TRUE(played.empty());
    motion->enabled = 1;
    // Resetting the model destroys the fake, so Update is called directly; EndAndStep would write
    // through the dangling fakePlayer.
    motion->model.reset();
    EXPECT_TRUE(motion->Update(player));
}

TEST_F(PetIdleMotionTest, ThePlayerRunsEveryRecordAndADepartedDragonFailsItsUpdate)
{
    motion->SetState(0, 0);
    fakePlayer->ended = true;
    player.PetMotions().push_back(std::move(motion));
    random.draws = {50};
    EXPECT_TRUE(player.Update());
    EXPECT_EQ(played, (std::vector<std::size_t>{0, 0}));

    // The dragon leaves the list: the idle step fails, and the player's Update with it.
    ASSERT_TRUE(player.DeleteDragon(501));
    fakePlayer->ended = true;
    EXPECT_FALSE(player.Update());

    PetIdleMotion& record = *player.PetMotions().front();
    // Non-default values let the checks after Release prove a reset. The reference is read again
    // afterwards, so Release must empty the record in place and not remove it from the list.
    record.namedEntries.push_back({u"tail", 3});
    record.extra = std::make_unique<cRoot>();
    record.state = 6;
    record.repeatCounter = 2;
    EXPECT_TRUE(player.Release());
    EXPECT_EQ(record.model, nullptr);
    EXPECT_TRUE(record.handles.empty());
    EXPECT_EQ(record.extra, nullptr);
    EXPECT_TRUE(record.namedEntries.empty());
    EXPECT_EQ(record.state, 0);
    EXPECT_EQ(record.repeatCounter, 0);
}

} // namespace
} // namespace Lumra
