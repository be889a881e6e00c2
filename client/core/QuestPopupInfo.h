#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Lumra {

// One reward slot of the quest-complete popup.
struct QuestPopupReward {
    enum : std::uint8_t { kExp = 0, kGold = 1, kCash = 2, kItem = 3, kDragon = 4 };
    std::int32_t amount = 0;
    // Item id for items, pet type (low 16 bits) for a new dragon.
    std::uint32_t id = 0;
    std::uint8_t kind = kExp;
    bool operator==(const QuestPopupReward&) const = default;
};

// What the popup shows under its title.
struct QuestPopupInfo {
    std::u16string text; // second line; may be empty
    std::vector<QuestPopupReward> rewards;
    std::uint32_t textFontSize = 20;
    // Said where the rewards would stand when there are none; 0 says nothing.
    std::uint32_t noRewardsText = 0;
};

// The game-state manager's quest-complete popup: modal, blocks until its one
// button is pressed. The screens' library supplies it; tests script it.
class cRewardPopup {
public:
    virtual ~cRewardPopup() = default;
    // 0 once the button was pressed, 1 when already open, -1 when it could
    // not be shown, 0 too when a reward slot could not be built.
    virtual int ShowRewards(const std::u16string& title, const QuestPopupInfo& info, std::uint32_t colour) = 0;
    // Characters of a reward name kept before "..." when it is cut.
    virtual void SetNameLength(std::uint32_t length) = 0;
};

} // namespace Lumra
