#pragma once

// The smallest window the game takes. The screen (1280 x 960) is drawn
// scaled into the window; at three quarters of its size its smallest text (a
// bar's caption, 13 px tall with its outline) still stands taller than
// 9 px, where at half its size (a 900 x 500 window) it stood 7 px tall and
// could not be read. It is also the largest 4:3 window a 1280 x 800 desktop
// holds, and lets a 1280 x 720 window be.

#include <cstdint>

namespace Lumra {

inline constexpr std::uint32_t kSmallestWindowWidth = 960;
inline constexpr std::uint32_t kSmallestWindowHeight = 720;
// The smallest text stands taller than this, in window pixels, in the
// smallest window.
inline constexpr std::uint32_t kIllegibleTextHeight = 9;

} // namespace Lumra
