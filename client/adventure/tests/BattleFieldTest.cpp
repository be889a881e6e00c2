// The battle screen's look on the built game data: the controls, the region's
// background, the parties placed for one to four units a side, their
// panels, the slide-in, and the banner, sound and shake of blows.

#include "client/adventure/tests/BattleFixture.h"

#include "client/pets/PetSelectView.h"

namespace Lumra::BattleTest {
namespace {

// Drives one cBattleMode through its field calls and compares what its parts report with expected
// pixels, frames and counts. Every test but the first calls LayoutBackground before anything else,
// because units, panels, lines and banner take their Y from the back picture. Parties then fills
// side A with dragons and side B with monsters, and Frame moves the fake clock and runs one
// UpdateField, so slides and shakes advance by exact milliseconds. The mode and the clock come
// from the base fixtures and are set up for each test.
class BattleFieldTest : public BattleModeTest<BattleFixture> {
protected:
    // Friends' dragons from reference dragons 0..3 on side A, monsters on side B.
    void Parties(std::size_t partyCount, std::size_t enemyCount, bool keepEnemies = false)
    {
        std::vector<BattleMonsterEntry> a, b;
        std::vector<BattleUnitLook> looks, others;
        for (std::size_t i = 0; i < partyCount; ++i) {
            // AddFriend asserts inside itself, which ends just that helper; the wrapper makes such
            // a failure end Parties too, before a half-filled party reaches CreateUnits.
            ASSERT_NO_FATAL_FAILURE(AddFriend(a, looks, std::uint32_t(i % 4), std::uint8_t(i), u"Friend", 50, 50, 20));
        }
        for (std::size_t i = 0; i < enemyCount; ++i) {
            // Monster ids cycle through 1, 2, 3, so four enemies are 1, 2, 3, 1. The last argument
            // is the position byte and puts unit i on slot i.
            b.push_back(BattleEntry(kBattleMonster, 1 + std::uint32_t(i % 3), std::uint8_t(i)));
            BattleUnitLook kept;
            // 7 of 40 is a wound no fresh monster has, so a test can tell from the HP whether the
            // look's status was used or passed over.
            kept.status.current_hp = 7;
            kept.status.max_hp = 40;
            others.push_back(kept);
        }
        // Side A is created first, and tests that index Units() count on it: with two units a
        // side, indexes 0 and 1 are A and 2 and 3 are B.
        ASSERT_TRUE(mode.CreateUnits(kBattleSideA, a, looks, keepEnemies));
        ASSERT_TRUE(mode.CreateUnits(kBattleSideB, b, others, keepEnemies));
    }

    void Frame(std::uint32_t ms = 20)
    {
        // The clock moves before the update, so this very call sees the ms as elapsed. No input
        // events are passed.
        clock.now += ms;
        ASSERT_TRUE(mode.UpdateField(nullptr, 0));
    }
};

TEST_F(BattleFieldTest, ControlsStartHiddenWhereTheScreenWantsThem)
{
    EXPECT_FALSE(mode.ResultWindow().IsVisible());
    EXPECT_EQ(mode.ResultWindow().GetWidth(), 496u);
    // Half of the 496 width is 248, which centres the window on the 1280 wide screen: it runs from
    // 392 to 888.
    EXPECT_EQ(mode.ResultWindow().GetX(), 640 - 248);
    EXPECT_FALSE(mode.Banner().IsVisible());
    EXPECT_FALSE(mode.OkButton().IsVisible());
    EXPECT_FALSE(mode.DimLayer().IsVisible());
    EXPECT_EQ(mode.DimLayer().GetDrawColor() >> 24, 0x8Cu);
    EXPECT_FALSE(mode.SkipBar().IsVisible());
    EXPECT_EQ(mode.SkipBar().GetWidth(), 1281u);
    // One pixel wider than the screen and starting at -1, the bar reaches exactly to 1280 and
    // leaves no gap at either edge.
    EXPECT_EQ(mode.SkipBar().GetX(), -1);
    EXPECT_EQ(mode.SkipBar().GetY(), 960 - std::int32_t(mode.SkipBar().GetHeight()));
    EXPECT_EQ(mode.Banner().GetImageCount(), 2);
    for (std::int32_t i = 0; i < 6; ++i) {
        EXPECT_NE(mode.Sound(i), nullptr) << i;
    }
    for (std::int32_t side : {kBattleSideA, kBattleSideB}) {
        cPetSelectView* panel = mode.PartyPanel(side);
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->GetKind(), kPetViewParty);
        EXPECT_FALSE(panel->IsVisible());
        EXPECT_FALSE(panel->IsActive());
        EXPECT_FALSE(panel->Options().fillFromPlayer);
        EXPECT_TRUE(panel->Options().modalDetail);
    }
}

TEST_F(BattleFieldTest, TheRegionsBattleFileGivesTheBackgroundAndEverythingFollowsIt)
{
    for (std::uint16_t region : {0, 1, 2, 3}) {
        ASSERT_TRUE(mode.LayoutBackground(region)) << region;
    }
    // A region without data makes the layout fail, and the call after it shows that the mode can
    // still be laid out afterwards.
    EXPECT_FALSE(mode.LayoutBackground(77)) << "no such region";

    ASSERT_TRUE(mode.LayoutBackground(1));
    const cImageBox& back = *mode.BackBackground();
    const cImageBox& front = *mode.FrontBackground();
    EXPECT_EQ(back.GetWidth(), 1280u);
    // The picture is scaled by 1280 / 710, about 1.803; its 550 rows become 991.5, rounded to 992.
    EXPECT_EQ(back.GetHeight(), 992u);
    const std::int32_t quick = std::int32_t(manager->GetQuickBarHeight());
    // The expected Y is worked out from the live bar heights, so it holds when a bar's picture
    // changes. With a quick bar of 0 and a skip bar of 40 it would be 470 - 496 = -26: the picture
    // may start above the screen's top.
    const std::int32_t backY =
        BattleBackgroundY(960, quick, std::int32_t(mode.SkipBar().GetHeight()), std::int32_t(back.GetHeight()));
    EXPECT_EQ(back.GetY(), backY);
    EXPECT_EQ(back.GetX(), 0);
    // The front picture is aligned by its bottom edge, so its own height may differ from the
    // back's.
    EXPECT_EQ(front.GetY() + std::int32_t(front.GetHeight()), backY + 992);
    // The two lines touch the back picture from outside: the upper one ends at its first row and
    // the lower one starts right below its last.
    EXPECT_EQ(mode.UpperLine().GetY() + std::int32_t(mode.UpperLine().GetHeight()), backY);
    EXPECT_EQ(mode.LowerLine().GetY(), backY + 992);
    EXPECT_EQ(mode.UpperLine().GetWidth(), 1280u);
    // The banner at its picture's size, centred on the field.
    EXPECT_EQ(mode.Banner().GetWidth(), 710u);
    EXPECT_EQ(mode.Banner().GetX() + std::int32_t(mode.Banner().GetWidth()) / 2, 640);
    EXPECT_EQ(mode.Banner().GetY() + std::int32_t(mode.Banner().GetHeight()) / 2, backY + 496);
    EXPECT_EQ(mode.EffectText().GetX(), 640);
    EXPECT_EQ(mode.EffectText().GetY(), backY + 496);
    EXPECT_EQ(mode.Layout().sideOffset, 508);
}

TEST_F(BattleFieldTest, OneToFourUnitsASideStandOnTheirSlots)
{
    ASSERT_TRUE(mode.LayoutBackground(0));
    const std::int32_t backY = mode.BackBackground()->GetY();
    for (std::size_t count = 1; count <= 4; ++count) {
        mode.ClearUnits();
        // The rounds are 1 against 4, 2 against 3, 3 against 2 and 4 against 1, so each side is
        // tried at each size while the total stays five.
        Parties(count, 5 - count);
        ASSERT_EQ(mode.SideUnits(kBattleSideA).size(), count);
        ASSERT_EQ(mode.SideUnits(kBattleSideB).size(), 5 - count);
        EXPECT_EQ(mode.Units().size(), 5u);
        EXPECT_TRUE(mode.SideHoldsParty(kBattleSideA));
        EXPECT_FALSE(mode.SideHoldsParty(kBattleSideB));
        for (std::int32_t side : {kBattleSideA, kBattleSideB}) {
            const auto& units = mode.SideUnits(side);
            for (std::size_t i = 0; i < units.size(); ++i) {
                // The unit's own width goes in because a slot fixes the unit's centre, not its
                // left edge. A 256 wide party unit on slot 1 gets x = 640 - 128 - 508 + 150 = 154.
                const BattlePoint at = PlaceBattleUnit(mode.Layout(), std::uint8_t(i), side == kBattleSideA,
                                                       std::int32_t(units[i]->GetWidth()), 1280, backY);
                EXPECT_EQ((BattlePoint{units[i]->GetX(), units[i]->GetY()}), at)
                    << count << " side " << side << " " << i;
                EXPECT_EQ(units[i]->IsPartySide(), side == kBattleSideA);
            }
        }
    }
    // A position byte past the four slots: the side's base column, row 0.
    mode.ClearUnits();
    ASSERT_TRUE(mode.CreateUnits(kBattleSideB, {BattleEntry(kBattleMonster, 1, 4)}, {}, false));
    EXPECT_EQ(mode.SideUnits(kBattleSideB)[0]->GetY(), backY + mode.Layout().baseRow);
    // 256 is half the monster's width, so with the offset of 508 the left edge lies at 892.
    EXPECT_EQ(mode.SideUnits(kBattleSideB)[0]->GetX(), 640 - 256 + mode.Layout().sideOffset);
}

TEST_F(BattleFieldTest, UnitsTakeTheirStatusAndNamesByKind)
{
    ASSERT_TRUE(mode.LayoutBackground(0));
    Parties(1, 2);
    const cBattleStateBar& ally = *mode.SideUnits(kBattleSideA)[0];
    EXPECT_EQ(ally.GetName(), u"Friend");
    EXPECT_EQ(ally.GetHP(), 50);
    EXPECT_EQ(ally.GetMaxMP(), 20);
    // A monster comes in fresh from the monster table.
    const cBattleStateBar& sprig = *mode.SideUnits(kBattleSideB)[0];
    // The look handed over said 7 HP; with keepEnemies false it is ignored and the table's full
    // value is used.
    EXPECT_EQ(sprig.GetHP(), 40);
    EXPECT_EQ(sprig.GetMaxHP(), 40);
    EXPECT_EQ(sprig.GetMP(), 10);
    std::u16string name;
    ASSERT_TRUE(game->GetMonsterName(1, name));
    EXPECT_EQ(sprig.GetName(), name);

    // Later battles of a stage keep the monsters' wounds.
    mode.ClearUnits();
    Parties(1, 2, true);
    // The unit is fetched again because ClearUnits dropped the earlier ones; references taken
    // before it must not be used here.
    EXPECT_EQ(mode.SideUnits(kBattleSideB)[0]->GetHP(), 7);
    EXPECT_EQ(mode.SideUnits(kBattleSideB)[0]->GetMaxHP(), 40);

    // A fallen unit is placed fallen.
    mode.ClearUnits();
    std::vector<BattleUnitLook> looks(1);
    ReferencePetInfo refer;
    ASSERT_TRUE(game->GetReferencePet(3, refer));
    looks[0].genome = refer.genome;
    looks[0].type = refer.type;
    // Only the maximum is set. Current HP stays at zero, and that is what makes the unit fallen.
    looks[0].status.max_hp = 30;
    ASSERT_TRUE(mode.CreateUnits(kBattleSideA, {BattleEntry(0x80 | kBattleOtherDragon, 5, 0)}, looks, false));
    EXPECT_TRUE(mode.SideUnits(kBattleSideA)[0]->RetireMark().IsVisible());
    EXPECT_EQ(mode.SideUnits(kBattleSideA)[0]->GetName(), game->GetString(332)) << "a look without a name";

    EXPECT_FALSE(mode.CreateUnits(kBattleSideB, {BattleEntry(0x20, 1, 0)}, {}, false)) << "an unknown kind";
}

TEST_F(BattleFieldTest, PartyPanelsHoldTheSidesAndStayHidden)
{
    ASSERT_TRUE(mode.LayoutBackground(0));
    Parties(3, 2);
    ASSERT_TRUE(mode.FillPartyPanels(0));
    const cPetSelectView& a = *mode.PartyPanel(kBattleSideA);
    const cPetSelectView& b = *mode.PartyPanel(kBattleSideB);
    ASSERT_EQ(a.PetRecords().size(), 3u);
    ASSERT_EQ(b.PetRecords().size(), 2u);
    // The panel shows the placed unit's HP, 40, and not the 7 from the look, so the units must
    // exist before the panels are filled.
    EXPECT_EQ(b.PetRecords()[0].status.current_hp, 40);
    // Filling a panel makes it active but does not show it; the two states are separate.
    EXPECT_TRUE(a.IsActive());
    EXPECT_FALSE(a.IsVisible());
    const std::int32_t backY = mode.BackBackground()->GetY();
    EXPECT_EQ(a.GetX(), -9);
    EXPECT_EQ(a.GetY(), backY + 992 - 21);
    // Side B's panel is placed from the right by the span of its buttons, which varies with the
    // party, so its buttons end 23 pixels inside the edge.
    EXPECT_EQ(b.GetX(), 1280 - b.GetButtonsSpan() - 23);
    EXPECT_EQ(b.GetY(), backY - 178);
}

TEST_F(BattleFieldTest, SlideInBringsEachSideFromItsEdgeAndLeavesTheFallenWhereTheyLie)
{
    ASSERT_TRUE(mode.LayoutBackground(0));
    Parties(2, 2);
    cBattleStateBar& fallen = *mode.SideUnits(kBattleSideB)[1];
    // HP must reach zero before BeginSlideIn, which decides there which units are moved out to the
    // edge.
    fallen.SetHP(0);
    std::vector<BattlePoint> targets;
    // The resting places are recorded before the slide displaces anything; they are both the
    // path's ends and the base for the offsets below.
    for (const auto& unit : mode.Units()) {
        targets.push_back({unit->GetX(), unit->GetY()});
    }
    mode.BeginSlideIn(0);
    EXPECT_TRUE(mode.IsSlideInActive());
    EXPECT_EQ(mode.SideUnits(kBattleSideA)[0]->GetX(), targets[0].x - 640);
    EXPECT_EQ(mode.SideUnits(kBattleSideB)[0]->GetX(), targets[2].x + 640);
    EXPECT_EQ(fallen.GetX(), targets[3].x);
    Frame(200);
    // The slide lasts 400 ms, so after 200 ms half of the 640 pixels is left. The second 200 ms
    // lands exactly on the target.
    EXPECT_EQ(mode.SideUnits(kBattleSideA)[0]->GetX(), targets[0].x - 320);
    Frame(200);
    EXPECT_FALSE(mode.IsSlideInActive());
    for (std::size_t i = 0; i < targets.size(); ++i) {
        EXPECT_EQ((BattlePoint{mode.Units()[i]->GetX(), mode.Units()[i]->GetY()}), targets[i]) << i;
    }

    // Keeping the enemies, only the party comes in.
    mode.BeginSlideIn(1);
    EXPECT_EQ(mode.SideUnits(kBattleSideB)[0]->GetX(), targets[2].x);
    EXPECT_EQ(mode.SideUnits(kBattleSideA)[1]->GetX(), targets[1].x - 640);
}

TEST_F(BattleFieldTest, ABlowShowsItsBannerShakesTheFieldAndPutsItBack)
{
    ASSERT_TRUE(mode.LayoutBackground(0));
    Parties(1, 1);
    const BattlePoint back = {mode.BackBackground()->GetX(), mode.BackBackground()->GetY()};
    const BattlePoint unit = {mode.Units()[0]->GetX(), mode.Units()[0]->GetY()};
    // The sound is seen through the fake device: its list of recorded calls must grow during the
    // effect.
    const std::size_t calls = device.Calls().size();
    ASSERT_TRUE(mode.ScreenEffect(0, false));
    EXPECT_TRUE(mode.Banner().IsVisible());
    EXPECT_EQ(mode.Banner().GetImageFrame(), 0);
    EXPECT_TRUE(mode.IsShakeActive());
    EXPECT_GT(device.Calls().size(), calls) << "the critical sound";
    EXPECT_TRUE(mode.FootLine().Entries().empty()) << "a banner describes nothing";

    Frame(30);
    EXPECT_EQ(mode.GetShakeStep(), 0) << "48 ms between steps";
    // Now 60 ms have passed, more than the 48 needed, so one step is taken: the first entry of
    // shake table 0, which is 2 right and 8 down.
    Frame(30);
    EXPECT_EQ(mode.GetShakeStep(), 1);
    EXPECT_EQ(mode.BackBackground()->GetX(), back.x + 2);
    EXPECT_EQ(mode.BackBackground()->GetY(), back.y + 8);
    EXPECT_EQ(mode.Units()[0]->GetY(), unit.y + 8);
    EXPECT_EQ(mode.UpperLine().GetY() + std::int32_t(mode.UpperLine().GetHeight()), back.y + 8);
    for (int i = 0; i < 2; ++i) {
        Frame(50);
    }
    EXPECT_FALSE(mode.Banner().IsVisible()) << "hidden after the third step";
    for (int i = 0; i < 3; ++i) {
        Frame(50);
    }
    EXPECT_FALSE(mode.IsShakeActive());
    // The steps of a shake table add up to zero, so the field returns to the exact pixel with no
    // drift.
    EXPECT_EQ((BattlePoint{mode.BackBackground()->GetX(), mode.BackBackground()->GetY()}), back);
    EXPECT_EQ((BattlePoint{mode.Units()[0]->GetX(), mode.Units()[0]->GetY()}), unit);
}

TEST_F(BattleFieldTest, EvadedBlowsOnlySoundAndOneDescriptionShowsAtATime)
{
    ASSERT_TRUE(mode.LayoutBackground(0));
    ASSERT_TRUE(mode.ScreenEffect(-1, true));
    EXPECT_FALSE(mode.Banner().IsVisible());
    EXPECT_FALSE(mode.IsShakeActive());
    ASSERT_TRUE(mode.DescribeSkill(1));
    EXPECT_EQ(mode.FootLine().Entries().size(), 1u) << "Flame Breath's description";
    // The back picture runs on under the skip bar: the description keeps
    // 32 pixels above the bar, where the field is seen.
    ASSERT_GT(mode.BackBackground()->GetY() + std::int32_t(mode.BackBackground()->GetHeight()), mode.SkipBar().GetY());
    EXPECT_EQ(mode.FootLine().GetY(), mode.SkipBar().GetY() - 32);
    // The next description takes its place; Strike (type 0x2000) has none.
    ASSERT_TRUE(mode.DescribeSkill(1));
    // A skill without a description still returns true and leaves the earlier entry standing, so
    // the count stays at one.
    ASSERT_TRUE(mode.DescribeSkill(0));
    EXPECT_EQ(mode.FootLine().Entries().size(), 1u);

    ASSERT_TRUE(mode.ScreenEffect(1, false));
    EXPECT_TRUE(mode.Banner().IsVisible());
    EXPECT_EQ(mode.Banner().GetImageFrame(), 1);

    // A second effect restarts the shake from the displaced background.
    Frame(60);
    ASSERT_EQ(mode.GetShakeStep(), 1);
    const BattlePoint moved = {mode.BackBackground()->GetX(), mode.BackBackground()->GetY()};
    ASSERT_TRUE(mode.ScreenEffect(-1, false));
    EXPECT_EQ(mode.GetShakeStep(), 0);
    // The base is the place the field had been shaken to, 4 pixels down after the first step of
    // table 1, and not its resting place.
    EXPECT_EQ(mode.GetShakeBase(), moved);
    EXPECT_FALSE(mode.Banner().IsVisible());

    mode.SetAnimationsEnabled(false);
    ASSERT_TRUE(mode.ScreenEffect(0, false));
    EXPECT_EQ(mode.GetShakeStep(), 0) << "skipping: no effect at all";
}

// A skill's description pops small; the next battle's start text is big again.
TEST_F(BattleFieldTest, TheNextBattlesStartTextIsBigAgainAfterADescription)
{
    ASSERT_TRUE(mode.LayoutBackground(0));
    EXPECT_EQ(mode.EffectText().GetFontSize(), 46);
    ASSERT_TRUE(mode.DescribeSkill(1));
    ASSERT_EQ(mode.FootLine().GetFontSize(), 18) << "Flame Breath's description";
    ASSERT_TRUE(mode.LayoutBackground(0));
    EXPECT_EQ(mode.EffectText().GetFontSize(), 46);
}

TEST_F(BattleFieldTest, TheStartTextPopsAndTheFieldDrawsInOrder)
{
    ASSERT_TRUE(mode.LayoutBackground(2));
    Parties(3, 3);
    ASSERT_TRUE(mode.ShowStartText());
    EXPECT_EQ(mode.EffectText().Entries().size(), 1u);
    mode.BeginSlideIn(0);
    // Thirty frames of 20 ms make 600 ms, past the 400 ms slide, so the order is checked with the
    // units on their slots.
    for (int i = 0; i < 30; ++i) {
        Frame();
    }
    ASSERT_TRUE(mode.RenderField());
    // Higher on the screen first.
    const auto& order = mode.DrawList();
    ASSERT_EQ(order.size(), 6u);
    for (std::size_t i = 1; i < order.size(); ++i) {
        EXPECT_LE(order[i - 1]->GetSortKeyY(), order[i]->GetSortKeyY());
        // One pixel of slack is allowed between sort key and position: a unit at 101 may be drawn
        // before one at 100, but one at 102 may not.
        EXPECT_LE(order[i - 1]->GetY(), order[i]->GetY() + 1);
    }
}

} // namespace
} // namespace Lumra::BattleTest
