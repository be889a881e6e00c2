#include "client/core/LevelUpText.h"

#include "gamedata/FormatText.h"
#include "gamedata/GameManager.h"

namespace Lumra {

namespace {
constexpr std::uint32_t kLevelUpBodyText = 80;
constexpr std::uint32_t kLevelUpHeadingText = 1516;
} // namespace

LevelUpText BuildLevelUpText(const char16_t* headingFormat, const char16_t* bodyText,
                             const std::vector<std::u16string>& descriptions, std::uint32_t oldLevel,
                             std::uint32_t newLevel)
{
    LevelUpText text;
    if (bodyText != nullptr) {
        text.body = bodyText;
    }
    if (!descriptions.empty()) {
        text.body += u'\n';
        for (std::size_t i = 0; i < descriptions.size(); ++i) {
            if (i != 0) {
                text.body += u'\n';
            }
            text.body += u"* ";
            text.body += descriptions[i];
        }
    }
    cTextStream stream;
    FormatText(stream, headingFormat, oldLevel, newLevel);
    text.heading = stream.str();
    return text;
}

LevelUpText BuildLevelUpText(cGameManager& game, std::uint32_t oldLevel, std::uint32_t newLevel)
{
    std::vector<std::u16string> descriptions;
    game.GetAssistantLevelDesc(oldLevel, newLevel, descriptions);
    return BuildLevelUpText(game.GetString(kLevelUpHeadingText), game.GetString(kLevelUpBodyText), descriptions,
                            oldLevel, newLevel);
}

} // namespace Lumra
