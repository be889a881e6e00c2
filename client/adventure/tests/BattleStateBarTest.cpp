// One battle unit on the built game data: its dragon placed with the box, the
// bars following damage and healing, the floating numbers and lines with
// their timing, and the actions the playback asks of it.

#include "client/adventure/tests/BattleFixture.h"

#include "graphics/SkelAnimBone.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace Lumra::BattleTest {
namespace {

// Checks one battle unit at a time, built by the fixture as a monster or a friend's dragon, with
// no battle screen around it. Tests set hit points or a position, or ask for an action, then read
// the unit's bars, texts, model and effects directly. Time is a clock in the fixture, so a started
// action or fading text is carried on by stepping the unit. Positions come in two spaces: boxes
// are placed in screen pixels, while dragon roots and cast targets use world coordinates centred
// on the screen with y upward.
class BattleUnitTest : public BattleFixture {};

TEST(BattleNumberText, SignIsAlwaysWrittenAndZeroCountsAsAGain)
{
    // The lowest 32-bit value is written as a subtraction because 2147483648 alone does not fit an
    // int. It has no positive counterpart, so a text made by negating the value and adding a minus
    // sign would overflow on it.
    const std::pair<std::int32_t, std::u16string> cases[] = {
        {0, u"+0"}, {7, u"+7"}, {-12, u"-12"}, {1000000, u"+1000000"}, {-2147483647 - 1, u"-2147483648"}};
    for (const auto& [value, text] : cases) {
        EXPECT_EQ(BattleNumberText(value), text) << value;
    }
}

TEST_F(BattleUnitTest, AMonsterStandsAsItsReferenceDragonFacingTheParty)
{
    auto unit = Monster(1);
    ASSERT_NE(unit->Model(), nullptr);
    cPet& model = *unit->Model();
    EXPECT_TRUE(model.IsBuilt());
    EXPECT_EQ(model.GetPetType(), 4) << "monster 1 is the Sprig Wyrmling of reference dragon 10";
    // The box made at 256 x 175, scaled twice over.
    EXPECT_EQ(unit->GetWidth(), 512u);
    EXPECT_EQ(unit->GetHeight(), 350u);
    EXPECT_FALSE(unit->RetireMark().IsVisible());
    EXPECT_TRUE(unit->HpBar().IsVisible());
    EXPECT_FALSE(unit->IsPartySide());
    const cSkelAnimBone* main = model.Skin().MainSkeleton();
    ASSERT_NE(main, nullptr);
    // Bit 0x80 on the root bone is what turns the whole dragon round. It is set for a monster and
    // clear for a party unit, as the next test checks.
    EXPECT_EQ(main->FindBone(u"root")->flipFlags & 0x80, 0x80) << "drawn facing right, turned to face the party";
    EXPECT_FALSE(unit->VictoryLines().empty());
    EXPECT_FALSE(unit->FallLines().empty());
    EXPECT_FALSE(unit->EvadeLines().empty());
    // The offset counts from the dragon's root and is negative upward. Being below minus both bar
    // heights, it puts even the lower edge of the MP bar, which hangs under the HP bar, above the
    // root.
    EXPECT_LT(unit->GetBarOffset(), -std::int32_t(unit->HpBar().GetHeight() + unit->MpBar().GetHeight()))
        << "the bars float above the dragon's head";
    // The model's parts are drawn among the unit's boxes.
    for (const auto& part : model.Skin().Parts()) {
        // Sharing the retire mark's depth keeps the dragon in the unit's own layer, so it is
        // sorted against other boxes together with them.
        EXPECT_EQ(part->depth, unit->RetireMark().GetDepth());
    }
}

TEST_F(BattleUnitTest, APartyUnitFacesRightAndAUnitWithoutItsModelIsRefused)
{
    auto ally = Friend(3);
    const cSkelAnimBone* main = ally->Model()->Skin().MainSkeleton();
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->FindBone(u"root")->flipFlags & 0x80, 0) << "the party faces right as drawn";
    EXPECT_TRUE(ally->IsPartySide());

    // One object goes through every attempt, so a refused Init must leave it fit for another. The
    // calls without a genome, without the app and with the missing bar image each differ from the
    // last, accepted call in one argument, which pins the refusal on that argument.
    cBattleStateBar unit;
    const char16_t* bar = u"ResourceFiles/Battle/battle_hp_bar_v2.lsf";
    EXPECT_FALSE(
        unit.Init(app.get(), &Renderer(), u"x", bar, bar, bar, 10, 10, kBattleOtherDragon, 5, true, 1.0f, nullptr, 1))
        << "another keeper's dragon needs its genome";
    EXPECT_FALSE(
        unit.Init(app.get(), &Renderer(), u"x", bar, bar, bar, 10, 10, kBattleMonster, 99, false, 1.0f, nullptr, 0))
        << "an unknown monster";
    DnaRecord genome;
    EXPECT_FALSE(
        unit.Init(nullptr, &Renderer(), u"x", bar, bar, bar, 10, 10, kBattleOtherDragon, 5, true, 1.0f, &genome, 1));
    EXPECT_FALSE(unit.Init(app.get(), &Renderer(), u"x", u"ResourceFiles/Battle/none.lsf", bar, bar, 10, 10,
                           kBattleOtherDragon, 5, true, 1.0f, &genome, 1))
        << "a bar image that does not load";
    EXPECT_TRUE(
        unit.Init(app.get(), &Renderer(), u"x", bar, bar, bar, 10, 10, kBattleOtherDragon, 5, true, 1.0f, &genome, 1));
}

TEST_F(BattleUnitTest, TheDragonStandsAtTheBoxCentreWithItsBarsOverItsHead)
{
    auto unit = Monster(2);
    ASSERT_TRUE(unit->SetPosition(700, 300));
    EXPECT_EQ(unit->GetX(), 700);
    EXPECT_EQ(unit->RetireMark().GetX(), 700);
    float rx = 0, ry = 0;
    ASSERT_TRUE(unit->GetRootPosition(rx, ry));
    // The world has its origin at the screen centre and y upward.
    EXPECT_NEAR(rx, 700 + 256 - 640, 0.5f);
    EXPECT_NEAR(ry, -(300 + 175 - 480), 0.5f);
    // Back from world to screen, rounding down before the origin is applied: a root at 316, 5
    // gives 956, 475. The bars are placed in whole pixels, so the exact comparisons below depend
    // on this same rounding.
    const std::int32_t sx = 640 + std::int32_t(std::floor(rx));
    const std::int32_t sy = 480 - std::int32_t(std::floor(ry));
    const std::int32_t hw = std::int32_t(unit->HpBar().GetWidth());
    const std::int32_t iw = std::int32_t(unit->Icon().GetWidth());
    EXPECT_GT(iw, 0) << "the Pebble Drakelet is of wood";
    EXPECT_EQ(unit->HpBar().GetY(), sy + unit->GetBarOffset());
    // Icon and bar form one strip, centred on the root, in which they overlap by 3 pixels. With a
    // bar of 100 and an icon of 23 the strip is 120 wide: the icon starts at sx - 60 and the bar
    // 20 further on, at sx - 40.
    EXPECT_EQ(unit->HpBar().GetX(), sx - (hw + iw - 3) / 2 + iw - 3);
    EXPECT_EQ(unit->MpBar().GetY(), unit->HpBar().GetY() + std::int32_t(unit->HpBar().GetHeight()));
    EXPECT_EQ(unit->Icon().GetX(), sx - (hw + iw - 3) / 2);
    // Floating texts start over the upper half of the box.
    EXPECT_EQ(unit->TextPop().GetX(), 700 + 256);
    // Whole-number division makes this 300 + 87 = 387, above the spoken line, which starts at the
    // box centre, 475.
    EXPECT_EQ(unit->TextPop().GetY(), 300 + 350 / 4);
    EXPECT_EQ(unit->Speech().GetY(), 300 + 350 / 2);

    // A fallen unit's box moves, its dragon stays where it fell.
    unit->SetHP(0);
    ASSERT_TRUE(unit->SetPosition(100, 100));
    float fx = 0, fy = 0;
    ASSERT_TRUE(unit->GetRootPosition(fx, fy));
    EXPECT_FLOAT_EQ(fx, rx);
    EXPECT_FLOAT_EQ(fy, ry);
    EXPECT_EQ(unit->RetireMark().GetX(), 100);
}

TEST_F(BattleUnitTest, BarsFollowDamageAndHealingWithinTheirBounds)
{
    auto unit = Monster(1); // 40 HP, 10 MP
    // With animation on, the gauge reports its new value at once, 30 / 40 = 0.75, while the drawn
    // bar is still travelling. The direction tells which way it travels.
    unit->HpBar().SetAnimate(true);
    unit->MpBar().SetAnimate(true);
    ASSERT_TRUE(unit->AddHP(-10));
    EXPECT_EQ(unit->GetHP(), 30);
    EXPECT_FLOAT_EQ(unit->HpBar().GetValue(), 0.75f);
    EXPECT_EQ(unit->HpBar().GetDirection(), cGageBox::kDecreasing);

    // Lets the drain finish before healing, so that the direction read next belongs to the healing
    // alone. The bound of 100 steps keeps a gauge that never settles from hanging the test.
    for (int i = 0; i < 100 && unit->HpBar().IsAnimating(); ++i) {
        Step(*unit, 30);
    }
    ASSERT_TRUE(unit->AddHP(5));
    EXPECT_EQ(unit->GetHP(), 35);
    EXPECT_EQ(unit->HpBar().GetDirection(), cGageBox::kIncreasing);

    struct Case {
        std::int32_t delta;
        std::int32_t hp;
    } const cases[] = {{1000, 40}, {-39, 1}, {-2147483647, 0}, {2147483647, 40}};
    for (const Case& c : cases) {
        ASSERT_TRUE(unit->AddHP(c.delta));
        EXPECT_EQ(unit->GetHP(), c.hp) << c.delta;
    }
    // Setting is bounded like adding: -5 is held at 0, and the 50 added next stops at the maximum
    // of 10, a full bar.
    ASSERT_TRUE(unit->SetMP(-5));
    EXPECT_EQ(unit->GetMP(), 0);
    ASSERT_TRUE(unit->AddMP(50));
    EXPECT_EQ(unit->GetMP(), 10);
    EXPECT_FLOAT_EQ(unit->MpBar().GetValue(), 1.0f);

    // No HP: the bars and the icon go, and come back with the first point.
    ASSERT_TRUE(unit->SetHP(0));
    EXPECT_FALSE(unit->HpBar().IsVisible());
    EXPECT_FALSE(unit->MpBar().IsVisible());
    EXPECT_FALSE(unit->Icon().IsVisible());
    // The bars return through the change of hit points itself, with no call to ApplyRetireState in
    // between.
    ASSERT_TRUE(unit->AddHP(3));
    EXPECT_TRUE(unit->HpBar().IsVisible());
    EXPECT_TRUE(unit->Icon().IsEnable());
}

TEST_F(BattleUnitTest, RetireStateShowsTheMarkAndSoundsOnlyWhenAsked)
{
    auto unit = Monster(1);
    // Counts the playback calls in the sound device's log. The log also holds what came before, so
    // the checks compare with a count taken first rather than with zero.
    auto playing = [&] {
        return std::count_if(device.Calls().begin(), device.Calls().end(),
                             [](const std::string& call) { return call.rfind("Play ", 0) == 0; });
    };
    const auto before = playing();
    unit->SetHP(0);
    ASSERT_TRUE(unit->ApplyRetireState(true));
    EXPECT_TRUE(unit->RetireMark().IsVisible());
    EXPECT_FALSE(unit->Model()->IsVisible());
    EXPECT_FALSE(unit->Model()->IsEnable());
    EXPECT_EQ(playing(), before) << "silent";
    // The unit is already retired here and the sound still plays: it follows the argument, not a
    // change of state. A caller that applies the state again without asking for silence is heard
    // again.
    ASSERT_TRUE(unit->ApplyRetireState(false));
    EXPECT_EQ(playing(), before + 1) << "the fall sound";

    // Revived: the dragon is back, the mark gone.
    unit->AddHP(10);
    ASSERT_TRUE(unit->ApplyRetireState(false));
    EXPECT_FALSE(unit->RetireMark().IsVisible());
    EXPECT_TRUE(unit->Model()->IsVisible());
}

TEST_F(BattleUnitTest, NumbersPopAtOnceOrAfterABurstAndFadeByTheClock)
{
    auto unit = Monster(1);
    ASSERT_TRUE(unit->PlayAction(kBattleHit, nullptr, 12, false));
    ASSERT_EQ(unit->TextPop().Entries().size(), 1u);
    EXPECT_EQ(unit->TextPop().Entries()[0].startTime, clock.now);

    // The last argument asks for a burst first. It adds two entries, the burst at once and the
    // number 200 ms later, to the one from the plain hit, whose own number starts immediately.
    ASSERT_TRUE(unit->PlayAction(kBattleHit, nullptr, 30, true));
    ASSERT_EQ(unit->TextPop().Entries().size(), 3u) << "an empty burst, then the number";
    EXPECT_EQ(unit->TextPop().Entries()[1].startTime, clock.now);
    EXPECT_EQ(unit->TextPop().Entries()[2].startTime, clock.now + 200);

    // Gains and losses alike: every pop is gone once its 15 frames have played.
    ASSERT_TRUE(unit->PlayAction(kBattleGain, nullptr, 5, false));
    // The plain gain adds one entry and the loss with its burst adds two, which takes the count
    // from 3 to 6. The clock has not moved since the first hit, so all six are still alive.
    ASSERT_TRUE(unit->PlayAction(kBattleLoss, nullptr, 5, true));
    EXPECT_EQ(unit->TextPop().Entries().size(), 6u);
    Step(*unit, 20);
    EXPECT_EQ(unit->TextPop().Entries().size(), 6u) << "still playing";
    // Together with the step above this is 1220 ms. That leaves 1020 ms for the 15 frames of the
    // numbers that were held back 200 ms behind their burst.
    for (int i = 0; i < 60; ++i) {
        Step(*unit, 20);
    }
    EXPECT_TRUE(unit->TextPop().Entries().empty());
}

TEST_F(BattleUnitTest, AnEvadeShowsMissAndALineThatSlowsEachTime)
{
    auto unit = Monster(3);
    // Read before the first evade, because each evade stretches the line's keys by half and leaves
    // them so: 12 becomes 18, then 18 becomes 27. Read later, it would no longer show the starting
    // length.
    const std::int32_t last = unit->Speech().GetLastFrame();
    ASSERT_TRUE(unit->PlayAction(kBattleEvade, nullptr, 50, false));
    ASSERT_EQ(unit->TextPop().Entries().size(), 1u) << "no number, only the miss text";
    ASSERT_EQ(unit->Speech().Entries().size(), 1u);
    EXPECT_EQ(unit->Speech().GetLastFrame(), 18) << "12 frames x 1.5";
    ASSERT_TRUE(unit->PlayAction(kBattleEvade, nullptr, 50, false));
    EXPECT_EQ(unit->Speech().GetLastFrame(), 27) << "the keys stay scaled";
    EXPECT_EQ(last, 12);
}

TEST_F(BattleUnitTest, VictoryLinesWaitARandomMomentBelow350Ms)
{
    auto unit = Monster(1);
    // The delay is random, so one play would prove little; twelve sample it. The clock stands
    // still throughout, and the newest entry is measured against the very moment it was asked for.
    for (int i = 0; i < 12; ++i) {
        ASSERT_TRUE(unit->PlayAction(kBattleVictory, nullptr, 0, false));
        const auto& entries = unit->Speech().Entries();
        ASSERT_FALSE(entries.empty());
        EXPECT_LT(entries.back().startTime - clock.now, 350u);
    }
}

TEST_F(BattleUnitTest, ACastLungesAtItsTargetAndEndsInTheIdlePose)
{
    auto attacker = Friend(0);
    auto target = Monster(1);
    ASSERT_TRUE(attacker->SetPosition(200, 400));
    ASSERT_TRUE(target->SetPosition(800, 380));
    // The target is handed over as its root in world coordinates, the space the lunge is worked
    // out in. Box coordinates would send the attacker elsewhere.
    float at[2] = {0, 0};
    ASSERT_TRUE(target->GetRootPosition(at[0], at[1]));
    // For a cast the number after the target is the skill's index, not an amount as it is for
    // hits, gains and losses.
    ASSERT_TRUE(attacker->PlayAction(kBattleCast, at, 0, false)); // Strike: close range
    EXPECT_TRUE(attacker->IsBusy());
    EXPECT_EQ(attacker->GetAction(), kBattleCast);
    cSkelAnimSkin& skin = attacker->Model()->Skin();
    EXPECT_EQ(skin.GetMainSkeletonIndex(), std::size_t(kMotionAttack)) << "a blow is the roaring lunge";
    const cSkelAnimBone* main = skin.MainSkeleton();
    const SkelBone* root = main->FindBone(u"root");
    float own[2] = {0, 0};
    ASSERT_TRUE(attacker->GetRootPosition(own[0], own[1]));
    // Moved 120 short of the target at the peak of the lunge.
    bool peak = false;
    // Root keys are offsets from where the attacker stands, so the target's place is taken
    // relative to its own root. Roots 600 apart give a key of 600 - 120 = 480 at frame 13. The
    // flag makes the test fail if no key sits on that frame, since the loop would otherwise check
    // nothing.
    for (const PositionKey& key : root->tracks.position) {
        if (key.frame == 13) {
            EXPECT_NEAR(key.x, std::floor(at[0] - own[0] - 120 + 0.5f), 1.0f);
            peak = true;
        }
    }
    EXPECT_TRUE(peak);
    EXPECT_FALSE(main->IsLoop()) << "the attack plays once";
    EXPECT_EQ(attacker->TextPop().Entries().size(), 0u) << "Strike's name is not shown";

    ASSERT_TRUE(RunUntilIdle(*attacker));
    EXPECT_EQ(skin.GetMainSkeletonIndex(), 0u);
    EXPECT_TRUE(skin.MainSkeleton()->IsLoop()) << "idle loops again";
    // The idle motion's root must hold no key at frame 13, or the dragon would keep lunging while
    // it stands. Other bones, and a root without position keys, pass by the first two conditions.
    for (const auto& bone : skin.MainSkeleton()->Bones()) {
        EXPECT_TRUE(bone->tracks.position.empty() || bone->name != u"root" ||
                    std::none_of(bone->tracks.position.begin(), bone->tracks.position.end(),
                                 [](const PositionKey& k) { return k.frame == 13; }));
    }
}

TEST_F(BattleUnitTest, ARangedCastStepsTowardTheFoeOnEitherSide)
{
    auto ally = Friend(0);
    auto foe = Monster(3);
    float at[2] = {0, 0};
    for (auto* unit : {ally.get(), foe.get()}) {
        ASSERT_TRUE(unit->PlayAction(kBattleCast, at, 1, false)); // Flame Breath: ranged
        const SkelBone* root = unit->Model()->Skin().MainSkeleton()->FindBone(u"root");
        // The expected step takes nothing from the target's position: a ranged cast moves a fixed
        // 100 toward the opposing side, right for the party and left for the monsters.
        const float expected = unit->IsPartySide() ? 100.0f : -100.0f;
        bool found = false;
        for (const PositionKey& key : root->tracks.position) {
            if (key.frame == 13) {
                EXPECT_FLOAT_EQ(key.x, expected);
                found = true;
            }
        }
        EXPECT_TRUE(found);
        ASSERT_EQ(unit->TextPop().Entries().size(), 1u) << "the skill's name pops";
        // On its burst, stretched to the name's length rather than cutting it.
        const cSkelAnimSkin& pop = *unit->TextPop().Entries()[0].skin;
        // The first part carries the name, so its image must be at least as wide as the text
        // measured on that same bone. The exclamation mark is counted too, as it is part of what
        // is shown.
        ASSERT_FALSE(pop.Parts().empty());
        const std::u16string name = game->Skills()[1].skill_name + u"!";
        const std::int32_t width = const_cast<cSkelAnimSkin&>(pop).MeasureBoneText(pop.Parts()[0]->name, name);
        EXPECT_GE(pop.Parts()[0]->imageBox->GetFrame(0)->width, width);
    }
}

TEST_F(BattleUnitTest, AFallFadesTheDragonOutAndLeavesTheMark)
{
    auto unit = Monster(1);
    // Hit points go to zero before the action is asked for. The fall then shows its number and
    // line with the dragon still visible, and reaches the retired look by itself when it ends,
    // without a call to ApplyRetireState.
    unit->SetHP(0);
    ASSERT_TRUE(unit->PlayAction(kBattleFall, nullptr, 40, false));
    EXPECT_TRUE(unit->IsBusy());
    EXPECT_EQ(unit->TextPop().Entries().size(), 1u);
    EXPECT_EQ(unit->Speech().Entries().size(), 1u) << "a fall line";
    EXPECT_TRUE(unit->Model()->IsVisible());
    ASSERT_TRUE(RunUntilIdle(*unit));
    EXPECT_TRUE(unit->RetireMark().IsVisible());
    EXPECT_FALSE(unit->Model()->IsVisible());
    EXPECT_FALSE(unit->HpBar().IsVisible());
}

TEST_F(BattleUnitTest, SteppedActionsEndAfterSevenStepsAndDisabledActionsDoNothing)
{
    auto unit = Monster(1);
    ASSERT_TRUE(unit->SetPosition(500, 200));
    ASSERT_TRUE(unit->PlayAction(kBattleIdle, nullptr, 0, false));
    int frames = 0;
    // Each 65 ms step is long enough to finish one of the action's seven steps, so the frames
    // counted equal the steps. The limit of 100 ends the loop should the unit stay busy.
    while (unit->IsBusy() && frames < 100) {
        Step(*unit, 65);
        ++frames;
    }
    EXPECT_EQ(frames, 7);
    EXPECT_EQ(unit->GetX(), 500) << "the steps stand still";

    unit->SetActionsEnabled(false);
    // A disabled action still reports success, so a caller cannot tell from the result that
    // nothing was started.
    ASSERT_TRUE(unit->PlayAction(kBattleHit, nullptr, 5, false));
    EXPECT_FALSE(unit->IsBusy());
    EXPECT_TRUE(unit->TextPop().Entries().empty());
}

TEST_F(BattleUnitTest, SettleEndsEveryActionAtOnce)
{
    auto unit = Friend(1);
    float at[2] = {300, 0};
    ASSERT_TRUE(unit->PlayAction(kBattleCast, at, 0, false));
    // Called in the middle of a cast with no time stepped: the unit must drop the attack and be
    // back in its first motion, already playing, by the time the call returns.
    ASSERT_TRUE(unit->Settle());
    EXPECT_FALSE(unit->IsBusy());
    EXPECT_EQ(unit->Model()->Skin().GetMainSkeletonIndex(), 0u);
    EXPECT_TRUE(unit->Model()->Skin().MainSkeleton()->playing);
}

TEST_F(BattleUnitTest, AMissingSkillEffectIsDroppedAndEffectsCanBeSwitchedOff)
{
    // The game directory without its effects: every other picture still loads.
    namespace fs = std::filesystem;
    const fs::path built = fs::path(WYRM_GAME_DIR) / "ResourceFiles";
    // Removing a symbolic link leaves its target alone, and a directory that is not empty would
    // make this throw. A real directory then takes its place, holding a link to each entry of the
    // built data except the effects. Link targets resolve from the link's own directory, so the
    // built path has to be absolute.
    fs::remove("ResourceFiles");
    fs::create_directory("ResourceFiles");
    for (const auto& entry : fs::directory_iterator(built)) {
        if (entry.path().filename() != "Effect") {
            fs::create_symlink(entry.path(), fs::path("ResourceFiles") / entry.path().filename());
        }
    }
    auto unit = Monster(1);
    EXPECT_FALSE(unit->PlaySkillEffect(0)) << "no effect file for Strike";
    EXPECT_TRUE(unit->SkillEffects().empty());
    EXPECT_FALSE(unit->PlaySkillEffect(9999));
    unit->SetEffectsEnabled(false);
    // With effects off the same skill succeeds although its file is absent: the switch is honoured
    // before a missing picture can count as a failure.
    EXPECT_TRUE(unit->PlaySkillEffect(0));
    EXPECT_TRUE(unit->SkillEffects().empty());
}

// Each skill's effect plays once over the unit, five times its picture's
// size (an effect behind the dragon wider), mirrored on the monsters' side, in front of the dragon or behind it
// as its row says, with its sound; a second use replays the same effect.
TEST_F(BattleUnitTest, ASkillEffectPlaysOnceOverTheUnitAndHides)
{
    struct Case {
        std::uint32_t skill;
        bool monster;
        bool behind;
        std::int32_t width, height; // its canvas holds the whole picture
    };
    // Flame Breath lands on a target; Soothing Hum glows behind the healed dragon.
    for (const Case c :
         {Case{1, true, false, 320, 400}, Case{7, false, true, 400, 480}, Case{0, false, false, 240, 400}}) {
        SCOPED_TRACE(c.skill);
        auto unit = c.monster ? Monster(1) : Friend(0);
        ASSERT_TRUE(unit->SetPosition(300, 200));
        ASSERT_TRUE(unit->PlaySkillEffect(c.skill));
        ASSERT_EQ(unit->SkillEffects().size(), 1u);
        const cBattleStateBar::SkillEffect& effect = unit->SkillEffects().front();
        EXPECT_EQ(effect.behind, c.behind);
        EXPECT_NE(effect.sound, nullptr);
        // This reference is used again after the second play. It holds because a repeated skill
        // reuses its stored effect and box instead of making new ones, which is why the count must
        // stay at 1.
        cAnimationBox& box = *effect.box;
        EXPECT_TRUE(box.IsVisible());
        EXPECT_FALSE(box.IsLoop());
        ASSERT_GE(box.GetFrameCount(), 2u);
        for (std::size_t i = 0; i < box.GetFrameCount(); ++i) {
            EXPECT_EQ(box.GetFrame(i)->width, c.width) << "wide enough to show around the dragon";
            EXPECT_EQ(box.GetFrame(i)->height, c.height);
            EXPECT_EQ(box.GetFrame(i)->flipped, c.monster);
        }
        EXPECT_EQ(box.GetX() + box.GetWidth() / 2, 300 + std::int32_t(unit->GetWidth()) / 2) << "centred on the unit";
        int ms = 0;
        // The effect hides its own box when its single run is over. The 2000 ms limit lies well
        // past the 1000 ms allowed below, so an effect that never hides fails the checks instead
        // of hanging the test.
        while (box.IsVisible() && ms < 2000) {
            Step(*unit, 20);
            ms += 20;
        }
        EXPECT_FALSE(box.IsVisible());
        EXPECT_GT(ms, 200);
        EXPECT_LT(ms, 1000) << "a short effect";
        ASSERT_TRUE(unit->PlaySkillEffect(c.skill));
        EXPECT_EQ(unit->SkillEffects().size(), 1u);
        EXPECT_TRUE(box.IsVisible());
        // A replay starts from the first picture, not from the last one, where the earlier run
        // stopped.
        EXPECT_EQ(box.GetCurrentFrameIndex(), 0u);
    }
}

} // namespace
} // namespace Lumra::BattleTest

namespace Lumra::BattleTest {
namespace {

// A monster high on the field lunges down at a party dragon below it, and a
// party dragon up at a monster: at the blow each stands nearer its target.
TEST_F(BattleUnitTest, LungesCloseInOnTheTargetFromEitherSide)
{
    struct Case {
        bool monsterAttacks;
    };
    for (const Case c : {Case{true}, Case{false}}) {
        SCOPED_TRACE(c.monsterAttacks ? "monster" : "party");
        auto monster = Monster(1);
        auto party = Friend(0);
        ASSERT_TRUE(monster->SetPosition(850, 250));
        ASSERT_TRUE(party->SetPosition(250, 600));
        cBattleStateBar& attacker = c.monsterAttacks ? *monster : *party;
        cBattleStateBar& target = c.monsterAttacks ? *party : *monster;
        float own[2] = {0, 0}, at[2] = {0, 0};
        ASSERT_TRUE(attacker.GetRootPosition(own[0], own[1]));
        ASSERT_TRUE(target.GetRootPosition(at[0], at[1]));
        // The straight distance is taken while both stand still. Boxes of equal size put the roots
        // 600 across and 350 down from each other, about 695 apart, so the lunge has to come
        // within about 347.
        const float before = std::hypot(at[0] - own[0], at[1] - own[1]);
        ASSERT_TRUE(attacker.PlayAction(kBattleCast, at, 0, false));
        float nearest = before;
        // The attacker is back at its place when the action ends, so its root is read after every
        // step and the smallest distance kept. Measuring height as well as width catches a lunge
        // that goes up where it should go down.
        for (int i = 0; i < 200 && attacker.IsBusy(); ++i) {
            Step(attacker);
            float now[2] = {0, 0};
            ASSERT_TRUE(attacker.GetRootPosition(now[0], now[1]));
            nearest = std::min(nearest, std::hypot(at[0] - now[0], at[1] - now[1]));
        }
        EXPECT_LT(nearest, before * 0.5f) << "own " << own[0] << "," << own[1] << " target " << at[0] << "," << at[1];
    }
}

} // namespace
} // namespace Lumra::BattleTest
