#pragma once

#include "gamedata/Event.h"

#include <cstdint>
#include <string>

namespace Lumra {

class cClientEventManager;

// The client's view of one event: its script (for texts, conditions and
// rewards), the row the client acts on and the progress of its condition. The
// server decides every outcome; the client only shows rows and answers.
class cClientEvent : public cEvent {
public:
    explicit cClientEvent(cClientEventManager& manager);
    ~cClientEvent() override;

    bool Reset() override;
    // Runs the handler of the action a packet set, not the row's.
    bool ParseRow() override;

    bool SetEvent() override { return true; }
    bool Talk() override;
    // A break, a condition, the end and a jump stop the run here; the server
    // carries the event on.
    bool Break() override { return StopRunning(); }
    bool SetCondition() override { return StopRunning(); }
    bool CheckCondition() override { return true; }
    bool Compleat() override { return StopRunning(); }
    bool JumpAndAutoUpdate(std::uint32_t) override { return true; }
    bool JumpAndBreak() override { return StopRunning(); }
    // The client's part of these rows comes by packet.
    bool EventOpen() override { return true; }
    bool Reward() override { return true; }
    bool EventPopupYesNo() override { return true; }
    bool EventPopup() override { return true; }
    bool AdventureModeOpen() override { return true; }
    bool CharExp() override { return true; }
    bool Money() override { return true; }
    bool CheckAction() override;
    bool SetEventPC(std::uint32_t row) override;
    bool SetStateID(std::uint32_t) override { return true; }
    void SetConditionPC(std::uint32_t row) override;

    // Shows the current row as a talk line; false when it is no talk row.
    bool TalkRow();

    std::u16string GetNameText() const;
    std::u16string GetDescriptionText() const;
    const std::u16string& GetTitleText();
    const std::u16string& GetGoalText();
    bool HasConditionRow() const;
    // Column 2 of the condition row.
    std::int32_t GetConditionKind() const;
    bool IsConditionRow(std::uint32_t row) const { return IsRowOfType(row, kActionSetCondition); }
    // Whether the script still has a screen step of this kind at or after the
    // current row.
    bool HasCheckActionAhead(std::int32_t kind) const;

    std::int32_t GetAction() const { return m_action; }
    void SetAction(std::int32_t action) { m_action = action; }
    void SetRunning(bool running) { m_running = running; }
    void SetCurrentRow(std::uint32_t row) { m_eventPC = row; }
    std::uint32_t GetEndRow() const { return m_endRow; }
    void SetEndRow(std::uint32_t row) { m_endRow = row; }
    std::uint32_t GetPortraitIndex() const { return m_portrait; }
    bool HasMoreRows() const { return m_moreRows; }
    bool IsTalking() const { return m_talking; }
    void SetTalking(bool talking) { m_talking = talking; }
    bool IsWaitingForScreen() const { return m_waitingForScreen; }
    void SetWaitingForScreen(bool waiting) { m_waitingForScreen = waiting; }
    bool IsConditionMet() const { return m_conditionMet; }
    void SetConditionMet(bool met) { m_conditionMet = met; }
    std::int32_t GetConditionCount() const { return m_conditionCount; }
    void SetConditionCount(std::int32_t count) { m_conditionCount = count; }
    std::uint32_t GetConditionStart() const { return m_conditionStart; }
    void SetConditionStart(std::uint32_t start) { m_conditionStart = start; }

private:
    bool StopRunning()
    {
        m_running = false;
        return true;
    }
    std::u16string Text(std::uint32_t row, std::uint32_t column) const;
    // " (text)" naming whether the stage condition lies in the second world.
    std::u16string StageSuffix(std::uint32_t conditionRow) const;
    // The condition row the title speaks of: the set one, else the first
    // stage condition of the script; -1 for none.
    std::int64_t TitleConditionRow() const;
    void ResetClientState();

    cClientEventManager& m_manager;
    std::int32_t m_action = -1;
    std::uint32_t m_portrait = 0;
    std::uint32_t m_endRow = 0;
    std::uint32_t m_conditionStart = 0;
    std::int32_t m_conditionCount = 0;
    bool m_moreRows = false;
    bool m_talking = false;
    bool m_waitingForScreen = false;
    bool m_conditionMet = false;
    std::u16string m_title;
    std::u16string m_goal;
};

} // namespace Lumra
