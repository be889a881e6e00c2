#pragma once

#include <array>
#include <cstdint>

namespace Lumra {

// Where the battlefield's pieces go on a screen of a given logical size. The
// background is drawn for 710 x 550 and scaled to the screen's width; the
// unit grid follows the same scale.
struct BattleLayout {
    float scale = 1.0f;          // W / 710
    std::uint32_t backWidth = 0; // the back background once scaled
    std::uint32_t backHeight = 0;
    std::int32_t sideOffset = 0; // from the centre to a side's base column
    std::int32_t baseRow = 0;    // from the background's top to row 0
    std::int32_t columnStep = 0; // negative: a column nearer the centre
    std::int32_t rowStep = 0;
};

struct BattlePoint {
    std::int32_t x = 0;
    std::int32_t y = 0;
    bool operator==(const BattlePoint&) const = default;
};

inline constexpr std::uint32_t kBattleBackWidth = 710;
inline constexpr std::uint32_t kBattleBackHeight = 550;

// The layout values for a screen `screenWidth` wide.
BattleLayout ComputeBattleLayout(std::uint32_t screenWidth);

// The back background's top: centred in the room between the menu bar's
// bottom bar (`quickBarHeight`) and the middle of the skip bar.
std::int32_t BattleBackgroundY(std::int32_t screenHeight, std::int32_t quickBarHeight, std::int32_t skipBarHeight,
                               std::int32_t backHeight);

// The top-left corner of a unit box `unitWidth` wide standing on slot
// `position` of its half; the party stands on the left.
BattlePoint PlaceBattleUnit(const BattleLayout& layout, std::uint8_t position, bool partySide, std::int32_t unitWidth,
                            std::int32_t screenWidth, std::int32_t backY);

// The five steps of a screen shake: mode 0 (a critical blow) shakes both ways,
// every other mode only up and down. Each table adds up to (0, 0).
const std::array<BattlePoint, 5>& BattleShakeTable(std::int32_t mode);

// The slide-in's point `elapsedMs` after its start (400 ms to the target).
BattlePoint BattleSlidePoint(BattlePoint start, BattlePoint target, std::uint32_t elapsedMs);

inline constexpr std::uint32_t kBattleSlideMs = 400;
inline constexpr std::uint32_t kBattleShakeStepMs = 48;

} // namespace Lumra
