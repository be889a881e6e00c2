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
class cQuestPopup : public cMessageBox, public cRewardPopup {
public:
    static constexpr std::int32_t kWidth = 816;
    static constexpr std::int32_t kHeight = 858;

    cQuestPopup();
    ~cQuestPopup() override;

    // The frame from its layout with the OK button, closed until shown.
    bool Create(cMessageBoxHost* host, cRenderer* renderer, const char16_t* okLabel);

    void SetRewards(const std::u16string& title, const QuestPopupInfo& info, std::uint32_t colour) override;
    // Shows the rewards set, over the dimmed screen; false when they cannot
    // be shown (or a reward slot cannot be built: closed again at once).
    bool Open() override;
    using cMessageBox::Update;
    bool Update(const UIInputEvent* events, int count) override;
    bool Render() override { return cMessageBox::Render(); }
    bool Closed() const override { return !m_open; }
    // Hides it when still unanswered; its answer is then -1.
    void Close() override;
    void WaitModal() override;
    int Answer() const override { return m_answer; }
    bool ClearRewards();

    bool Release() override;
    bool Layout() override;

    void SetNameLength(std::uint32_t length) override { m_nameLength = length; }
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
    // What the next Open shows.
    std::u16string m_rewardTitle;
    QuestPopupInfo m_rewardInfo;
    std::uint32_t m_rewardTitleColour = 0xFFFFFFFFu;
    // Opened and not yet closed by Close.
    bool m_waiting = false;
    int m_answer = -1;
    std::u16string m_text;
    std::vector<QuestPopupSlot> m_slots;
};

} // namespace Lumra
