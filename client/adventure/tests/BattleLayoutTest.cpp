// The battlefield's geometry: the layout values, where each slot of each
// side stands, the shake tables and the slide-in's path.

#include "client/adventure/BattleLayout.h"

#include <gtest/gtest.h>

namespace Lumra {
namespace {

TEST(BattleLayout, ValuesFollowTheScreenWidth)
{
    const BattleLayout wide = ComputeBattleLayout(1280);
    EXPECT_FLOAT_EQ(wide.scale, 1280.0f / 710.0f);
    EXPECT_EQ(wide.backWidth, 1280u);
    EXPECT_EQ(wide.backHeight, 992u);
    EXPECT_EQ(wide.sideOffset, 508);
    EXPECT_EQ(wide.baseRow, 210);
    EXPECT_EQ(wide.columnStep, -150);
    EXPECT_EQ(wide.rowStep, 198);

    // At the background's own size the grid is its own: a x 1.1, b x 2.117.
    const BattleLayout own = ComputeBattleLayout(710);
    EXPECT_EQ(own.backHeight, 550u);
    EXPECT_EQ(own.sideOffset, 282);
    EXPECT_EQ(own.baseRow, 116);
    EXPECT_EQ(own.columnStep, -83);
    EXPECT_EQ(own.rowStep, 110);
}

TEST(BattleLayout, BackgroundSitsBetweenTheMenuBarAndTheSkipBar)
{
    EXPECT_EQ(BattleBackgroundY(960, 0, 40, 992), 470 - 496);
    EXPECT_EQ(BattleBackgroundY(960, 60, 40, 550), 60 + (880 / 2 - 275));
}

TEST(BattleLayout, EverySlotOfEitherSideStandsInItsColumnAndRow)
{
    const BattleLayout layout = ComputeBattleLayout(1280);
    const std::int32_t backY = -26, w = 256;
    const std::int32_t base = backY + 210;
    struct Case {
        std::uint8_t position;
        BattlePoint party;
        BattlePoint other;
    } const cases[] = {
        // Slot 0 nearest the centre and a little low (high on the right), slot 3 furthest out,
        // half a column in from the side's base column.
        {0, {640 - 128 - 508 + 300, base + 198 + 39}, {640 - 128 + 508 - 300, base + 198 - 39}},
        {1, {640 - 128 - 508 + 150, base}, {640 - 128 + 508 - 150, base}},
        {2, {640 - 128 - 508 + 150, base + 2 * 198}, {640 - 128 + 508 - 150, base + 2 * 198}},
        {3, {640 - 128 - 508 + 75, base + 198 - 39}, {640 - 128 + 508 - 75, base + 198 + 39}},
        // Any other byte: the side's base column, row 0, no shift.
        {4, {640 - 128 - 508, base}, {640 - 128 + 508, base}},
        {255, {640 - 128 - 508, base}, {640 - 128 + 508, base}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PlaceBattleUnit(layout, c.position, true, w, 1280, backY), c.party) << int(c.position);
        EXPECT_EQ(PlaceBattleUnit(layout, c.position, false, w, 1280, backY), c.other) << int(c.position);
    }
    // The sides mirror each other about the centre.
    for (std::uint8_t p = 0; p < 4; ++p) {
        const BattlePoint a = PlaceBattleUnit(layout, p, true, w, 1280, backY);
        const BattlePoint b = PlaceBattleUnit(layout, p, false, w, 1280, backY);
        EXPECT_EQ(a.x + w / 2 - 640, 640 - (b.x + w / 2)) << int(p);
    }
}

TEST(BattleLayout, ShakeTablesComeBackToWhereTheyStarted)
{
    for (std::int32_t mode : {0, 1, -1}) {
        BattlePoint sum;
        for (const BattlePoint& step : BattleShakeTable(mode)) {
            sum.x += step.x;
            sum.y += step.y;
        }
        EXPECT_EQ(sum, (BattlePoint{0, 0})) << mode;
    }
    EXPECT_EQ(BattleShakeTable(0)[0], (BattlePoint{2, 8}));
    EXPECT_EQ(BattleShakeTable(1)[0], (BattlePoint{0, 4}));
    EXPECT_EQ(BattleShakeTable(-1)[1], (BattlePoint{0, -4}));
}

TEST(BattleLayout, SlideInRoundsAlongTheWayAndEndsOnTheTarget)
{
    const BattlePoint start{-640, 100}, target{0, 300};
    EXPECT_EQ(BattleSlidePoint(start, target, 0), start);
    EXPECT_EQ(BattleSlidePoint(start, target, 100), (BattlePoint{-480, 150}));
    EXPECT_EQ(BattleSlidePoint(start, target, 399), (BattlePoint{-2, 300}));
    EXPECT_EQ(BattleSlidePoint(start, target, 400), target);
    EXPECT_EQ(BattleSlidePoint(start, target, 100000), target);
}

} // namespace
} // namespace Lumra
