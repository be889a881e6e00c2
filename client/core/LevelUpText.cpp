/*
 * Composes the heading and body of the level-up popup: the overload taking the game manager
 * gathers the texts, the level descriptions and the summed stat gains, then hands them to the
 * overload that only joins strings.
 */
#include "client/core/LevelUpText.h"

#include "gamedata/FormatText.h"
#include "gamedata/GameManager.h"

namespace Lumra {

namespace {
constexpr std::uint32_t kLevelUpBodyText = 80;
constexpr std::uint32_t kLevelUpHeadingText = 1516;
constexpr std::uint32_t kLevelUpGainsText = 1572;
} // namespace

LevelUpText BuildLevelUpText(const char16_t* headingFormat, const char16_t* bodyText,
                             const std::vector<std::u16string>& descriptions, std::uint32_t oldLevel,
                             std::uint32_t newLevel)
{
    LevelUpText text;
    if (bodyText != nullptr) {
        text.body = bodyText;
    }
    // The break after the body text is written only when a description follows; two of them, a and
    // b, add the lines "* a" and "* b" with no break after the last.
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
    // What the levels gained add: each row past the first holds one level's gains.
    std::uint32_t hp = 0, mp = 0, attack = 0, defence = 0, agility = 0;
    for (const AssistantLevelStat& row : game.AssistantLevels()) {
        // The old level is excluded and the new one included: going from 3 to 5 sums rows 4 and 5.
        if (row.level > oldLevel && row.level <= newLevel && row.level > 1) {
            hp += std::uint32_t(row.hp);
            mp += std::uint32_t(row.mp);
            attack += std::uint32_t(row.striking_power);
            defence += std::uint32_t(row.defensive_power);
            agility += std::uint32_t(row.agility);
        }
    }
    std::u16string body = game.GetString(kLevelUpBodyText) != nullptr ? game.GetString(kLevelUpBodyText) : u"";
    cTextStream gains;
    // The gains line needs both a rise in level and a format that succeeds; otherwise the body
    // stays the bare text.
    if (newLevel > oldLevel && FormatText(gains, game.GetString(kLevelUpGainsText), hp, mp, attack, defence, agility)) {
        body += u'\n' + gains.str();
    }
    return BuildLevelUpText(game.GetString(kLevelUpHeadingText), body.c_str(), descriptions, oldLevel, newLevel);
}

} // namespace Lumra
