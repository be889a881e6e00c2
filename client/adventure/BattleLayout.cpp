/*
 * Works out where the battlefield's background and units stand and how they move, keeping no state
 * between calls. ComputeBattleLayout scales a grid measured on the 710 x 550 picture to the
 * screen's width, and PlaceBattleUnit turns that grid into a unit's corner, mirrored about the
 * screen's centre for the two sides. PlaceBattleUnit also needs the background's top, so
 * BattleBackgroundY's result has to be known first.
 */
#include "client/adventure/BattleLayout.h"

#include "gamedata/CharacterRecords.h"

#include <algorithm>
#include <cmath>

namespace Lumra {

namespace {

std::int32_t Round(double value)
{
    // Halves go up, below zero too: 82.5 becomes 83 and -2.5 becomes -2.
    return std::int32_t(std::floor(value + 0.5));
}

} // namespace

BattleLayout ComputeBattleLayout(std::uint32_t screenWidth)
{
    constexpr double w0 = kBattleBackWidth;
    constexpr double h0 = kBattleBackHeight;
    // The grid in the background's own pixels.
    const std::int32_t a = Round(w0 * 0.36);
    const std::int32_t b = Round(h0 * 0.1);
    // With a = 256, c is 198 / 2.4 = 82.5, rounded to 83.
    const std::int32_t c = Round((w0 - 2.0 * a) / 2.4);
    const std::int32_t d = Round((h0 - 2.0 * b) * 0.25);

    BattleLayout layout;
    layout.scale = float(screenWidth) / float(kBattleBackWidth);
    layout.backWidth = screenWidth;
    layout.backHeight = std::uint32_t(std::max(0, Round(550.0 * double(layout.scale))));
    const double sx = layout.scale;
    // Taken from the rounded height, so rows match the picture as drawn: a width of 1000 gives 775
    // / 550.
    const double sy = double(layout.backHeight) / h0;
    layout.sideOffset = Round(a * 1.1 * sx);
    layout.baseRow = Round(b * 2.117 * sy);
    layout.columnStep = -Round(c * sx);
    layout.rowStep = Round(d * sy);
    return layout;
}

std::int32_t BattleBackgroundY(std::int32_t screenHeight, std::int32_t quickBarHeight, std::int32_t skipBarHeight,
                               std::int32_t backHeight)
{
    return quickBarHeight + ((screenHeight - skipBarHeight / 2 - quickBarHeight) / 2 - backHeight / 2);
}

BattlePoint PlaceBattleUnit(const BattleLayout& layout, std::uint8_t position, bool partySide, std::int32_t unitWidth,
                            std::int32_t screenWidth, std::int32_t backY)
{
    std::int32_t column = 0, row = 0, shift = 0;
    switch (position) {
    case kDeckFront:
        column = 2 * layout.columnStep;
        row = 1;
        shift = layout.rowStep / 5;
        break;
    case kDeckUpperFlank:
        column = layout.columnStep;
        break;
    case kDeckLowerFlank:
        column = layout.columnStep;
        row = 2;
        break;
    case kDeckBack:
        // Half a column in from the side: on the side's own column a long
        // tail ran off the screen's edge.
        column = layout.columnStep / 2;
        row = 1;
        shift = -(layout.rowStep / 5);
        break;
    default:
        break;
    }
    BattlePoint at;
    if (partySide) {
        // columnStep is negative, so subtracting it moves the party right, towards the centre; the
        // other side adds it and moves left.
        at.x = screenWidth / 2 - unitWidth / 2 - layout.sideOffset - column;
    } else {
        at.x = screenWidth / 2 - unitWidth / 2 + layout.sideOffset + column;
        // Mirrored as well: the party's front slot stands a fifth of a row lower, the other side's
        // a fifth higher.
        shift = -shift;
    }
    at.y = backY + row * layout.rowStep + layout.baseRow + shift;
    return at;
}

const std::array<BattlePoint, 5>& BattleShakeTable(std::int32_t mode)
{
    static const std::array<BattlePoint, 5> critical = {{{2, 8}, {-2, -8}, {1, 4}, {-1, -4}, {0, 0}}};
    static const std::array<BattlePoint, 5> plain = {{{0, 4}, {0, -4}, {0, 2}, {0, -2}, {0, 0}}};
    return mode == 0 ? critical : plain;
}

BattlePoint BattleSlidePoint(BattlePoint start, BattlePoint target, std::uint32_t elapsedMs)
{
    // Past the end the target itself is returned, so a late frame cannot overshoot.
    if (elapsedMs >= kBattleSlideMs) {
        return target;
    }
    const double t = double(elapsedMs) / double(kBattleSlideMs);
    return {Round(start.x + (target.x - start.x) * t), Round(start.y + (target.y - start.y) * t)};
}

} // namespace Lumra
