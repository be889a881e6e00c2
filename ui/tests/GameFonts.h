#pragma once

#include <string>

namespace Lumra::TestKit {

// The game's fonts, relative to the game directory.
inline const std::string kLatinFont = "ResourceFiles/Fonts/DejaVuSans.ttf";
inline const std::string kJapaneseFont = "ResourceFiles/Fonts/NotoSansCJKjp-Regular.otf";

} // namespace Lumra::TestKit
