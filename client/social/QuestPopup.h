#pragma once

#include "client/core/QuestPopupInfo.h"
#include "ui/MessageBox.h"
#include "ui/StaticText.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Lumra {

// One reward of the popup: the slot image with the reward's name, and the
// icon with its amount.
struct QuestPopupSlot {
    QuestPopupReward reward;
    std::u16string name;   // as shown, cut when too wide
    std::u16string amount; // "+" and the amount
    std::unique_ptr<cStaticText> slot;
    std::unique_ptr<cStaticText> icon;
};

// The modal popup announcing a finished quest, a level-up or a cleared stage:
// a title, an optional line of text and a row of reward slots above one OK
// button. The game-state manager keeps one.
class cQuestPopup : public cMessageBox {
public:
    static constexpr std::int32_t kWidth = 816;
    static constexpr std::int32_t kHeight = 858;

    cQuestPopup();
    ~cQuestPopup() override;

    // The frame from its layout with the OK button, closed until shown.
    bool Create(cMessageBoxHost* host, cRenderer* renderer, const char16_t* okLabel);

    // Blocks until the button is pressed: the button's index (0); 1 when
    // already open; -1 when it cannot be shown or drawn; 0 when a reward slot
    // cannot be built (the popup is then closed again).
    int ShowRewards(const std::u16string& title, const QuestPopupInfo& info, std::uint32_t colour);
    bool ClearRewards();

    bool Update() override;
    bool Release() override;
    bool Layout() override;

    void SetNameLength(std::uint32_t length) { m_nameLength = length; }
    std::uint32_t GetNameLength() const { return m_nameLength; }
    const std::u16string& Text() const { return m_text; }
    const std::vector<QuestPopupSlot>& Slots() const { return m_slots; }

    // A reward's icon image and name; false for an unknown kind, item or type.
    static bool DescribeReward(const QuestPopupReward& reward, std::u16string& icon, std::u16string& name);
    // "+" and the amount read unsigned, in groups of three.
    static std::u16string AmountLabel(std::int32_t amount);

protected:
    // The frame, its button and the reward slots.
    bool QueuePieces() override;

private:
    bool BuildSlot(QuestPopupSlot& slot);
    // Hides a popup that could not be finished and lowers the manager's flag.
    void Abandon();

    std::uint32_t m_nameLength = 7;
    std::u16string m_text;
    std::vector<QuestPopupSlot> m_slots;
};

} // namespace Lumra
