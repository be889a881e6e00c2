#pragma once

#include "client/core/Dialog.h"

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

// The game-state manager's quest-complete popup, a dialog like the others:
// set with its rewards, opened, and waited on until its one button is
// pressed. The screens' library supplies it; tests script it.
class cRewardPopup : public cDialog {
public:
    // What the next Open shows: the title in `colour`, the text and the slots.
    virtual void SetRewards(const std::u16string& title, const QuestPopupInfo& info, std::uint32_t colour) = 0;
    // Characters of a reward name kept before "..." when it is cut.
    virtual void SetNameLength(std::uint32_t length) = 0;
    // Steps the application (messages and drawing, no game update), the
    // popup updated each step, until it is answered or the application stops.
    virtual void WaitModal() = 0;
    // The popup last opened: the button's index once pressed; -1 when it
    // could not be shown or went unanswered; 0 when a reward slot could not
    // be built and it closed again at once.
    virtual int Answer() const = 0;

    // The modal step: opened with the rewards, waited on, closed. 1 at once,
    // the open one unchanged, when one is already open.
    int ShowRewards(const std::u16string& title, const QuestPopupInfo& info, std::uint32_t colour)
    {
        if (!Closed()) {
            return 1;
        }
        SetRewards(title, info, colour);
        if (Open()) {
            WaitModal();
            Close();
        }
        return Answer();
    }
};

} // namespace Lumra
