#pragma once

#include <string>

namespace Lumra::TestKit {

// The game's fonts, relative to the game directory.
inline const std::string kLatinFont = "ResourceFiles/Fonts/DejaVuSans.ttf";
inline const std::string kJapaneseFont = "ResourceFiles/Fonts/NotoSansCJKjp-Regular.otf";
// The same fonts by their full paths, for tests that keep their own working
// directory.
inline const std::string kLatinFontPath = std::string(WYRM_GAME_DIR) + "/" + kLatinFont;
inline const std::string kJapaneseFontPath = std::string(WYRM_GAME_DIR) + "/" + kJapaneseFont;

} // namespace Lumra::TestKit
