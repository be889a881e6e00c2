#pragma once

#include "client/core/ClientEventView.h"

#include <string>

namespace Lumra {

class cGameStateManager;

// The client events shown through the game-state manager until the talk bar
// exists: each talk line in the manager's modal message box, a finished quest
// in the manager's quest popup, the rewards applied to the manager's player.
class cManagerEventView final : public cClientEventView, public cClientEventHost {
public:
    explicit cManagerEventView(cGameStateManager& manager) : m_manager(manager) {}

    void Talk(const std::u16string& text, std::uint32_t portrait, std::uint32_t emotion) override;
    void EndTalk() override;
    bool IsTalkClickedThrough(std::uint32_t portrait) override;
    int ShowMessageBox(const std::u16string& text, int buttons) override;
    void ShowQuestComplete(const std::u16string& heading, const std::u16string& name,
                           const std::vector<QuestPopupReward>& rewards, std::uint32_t colour) override;

    void StartEvent(std::int32_t kind) override;
    bool IsInEvent() const override;
    void RefreshAlarms() override;
    void ApplyReward(const std::vector<InvenSlot>& slots, std::int32_t gold) override;
    void SetAssistantInfo(const AssistantUpdate& growth) override;
    void ApplyMoney(std::int32_t gold, std::int32_t cash) override;
    bool TakeExplainedFailure() override;
    bool IsLineBeingWritten() const override;

    // The rewards as message-box text: heading, name, then one line per reward.
    static std::u16string QuestCompleteText(const std::u16string& heading, const std::u16string& name,
                                            const std::vector<QuestPopupReward>& rewards);

    const std::u16string& TalkLine() const { return m_line; }
    bool IsTalking() const { return m_talking; }

private:
    cGameStateManager& m_manager;
    std::u16string m_line;
    bool m_talking = false;
};

} // namespace Lumra
