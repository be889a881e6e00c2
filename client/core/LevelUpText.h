#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Lumra {

class cGameManager;

// The assistant's level-up popup: a heading naming both levels and a body
// listing what the new levels bring.
struct LevelUpText {
    std::u16string heading;
    std::u16string body;
};

// Texts given directly: `bodyText` heads the body, each description follows
// on its own line after "* ".
LevelUpText BuildLevelUpText(const char16_t* headingFormat, const char16_t* bodyText,
                             const std::vector<std::u16string>& descriptions, std::uint32_t oldLevel,
                             std::uint32_t newLevel);
// The same from the game data: texts 1516 and 80 and the descriptions of the
// levels above `oldLevel` up to `newLevel`.
LevelUpText BuildLevelUpText(cGameManager& game, std::uint32_t oldLevel, std::uint32_t newLevel);

} // namespace Lumra
